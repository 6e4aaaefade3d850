// Imports Domino DXL exports of a mail database into a mailbox of our format
// (docs/dxl-import.md): the documents of every file, listed in the folders the file fills,
// each document stored once, and the views "($All)" and those named by the files.
//
// The files are read as streams and large values (attachments, rich text) go through
// temporary files into the database, so memory stays bounded whatever the size of an
// export. The mailbox is written under a temporary name and renamed into place at the end:
// after a failure nothing is left at the target, and a file there before is untouched.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dxlimport/dxl_sources.h"

namespace ostrel::dxl {

struct DxlProgress {
  std::size_t file = 0, files = 0;  // the file being read (from 0) and how many there are
  std::string path;
  std::uint64_t bytes = 0;      // read of this file so far
  std::uint64_t fileBytes = 0;  // its size (0 when not known, as for a pipe)
  std::uint64_t documents = 0;  // documents stored so far, in all files
};

struct DxlImportOptions {
  // The mailbox title; empty: the title of the first exported database, else the target's
  // file name without its extension.
  std::string title;
  const std::atomic<bool>* stop = nullptr;  // polled while reading; set: the import fails
  std::function<void(const DxlProgress&)> progress;
  // Each item stored marked damaged: "FILE:LINE: document "SUBJECT": ITEM: reason", with
  // control characters escaped.
  std::function<void(const std::string&)> damaged;
  // Each document stored as a conflict copy (its UNID met before with other content):
  // "FILE:LINE: document "SUBJECT": ...", with control characters escaped.
  std::function<void(const std::string&)> conflict;
};

struct DxlImportSummary {
  std::uint64_t documents = 0;     // documents stored
  std::uint64_t repeated = 0;      // documents met again (same UNID) and listed there too
  std::uint64_t conflicts = 0;     // documents of a UNID met before with other content, kept too
  std::uint64_t damagedItems = 0;  // items stored marked damaged
  std::size_t folders = 0;         // views and folders written
};

// Imports files into a new mailbox at out. False with a message (naming the file and line
// for faults of an export) when an export cannot be imported, when out exists and is not a
// mailbox (it is never replaced then), or when the mailbox cannot be written.
bool ImportDxl(const std::vector<DxlFile>& files, const std::string& out, const DxlImportOptions& options,
               DxlImportSummary* summary, std::string* error);

}  // namespace ostrel::dxl
