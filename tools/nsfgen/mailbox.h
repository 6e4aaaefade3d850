// Synthetic mailboxes for tests, the demo and benchmarks: the standard mail folders and
// views, user folders, and items of all five kinds with the fields the converter reads.
// The same options always give the same content.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/notesapi/lnglobal.h"

namespace ostrel::nsfgen {

struct Options {
  std::string profile = "sample";  // "sample", "edge" or "bench"
  int items = 1000;                // bench only: number of items
  // bench only: "mixed" (items of every kind, some mail as MIME), "mime" (only MIME mail, half
  // of it HTML with an inline picture) or "richtext" (only rich-text mail, half of it with a
  // table, a link and a picture): the last two compare the cost of the two kinds of body.
  std::string mail = "mixed";
  std::uint32_t seed = 1;
  // Write the mailbox as a folder of Domino DXL exports, one file per folder and mail view
  // ("Inbox.dxl", "Projects/2009.dxl" ...), instead of a database (sample and bench only).
  bool dxl = false;
};

struct SummaryEntry {
  std::string kind;  // "email", "calendar", "task", "journal" or "contact"
  LNNOTEID noteId = 0;
  std::string subject;
  int attachments = 0;
};

struct SummaryView {
  std::string name;
  bool isFolder = false;
  std::vector<SummaryEntry> entries;
};

// Writes the mailbox to path (a folder for DXL exports). summary (when given) receives the
// views and folders in database order with their entries (databases only).
bool Generate(const Options& options, const std::string& path, std::vector<SummaryView>* summary,
              std::string* error);

// The summary as JSON: {"views":[{"name":..,"folder":..,"count":..,"entries":[..]}]}.
std::string SummaryToJson(const std::vector<SummaryView>& summary);

}  // namespace ostrel::nsfgen
