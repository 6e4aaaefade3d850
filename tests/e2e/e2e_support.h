// Helpers of the end-to-end tests: the printer set-up of this test process, running
// ostrelconv, listing an output tree and reading PDFs back.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mailbox.h"
#include "platform/notesapi/lnglobal.h"

namespace ostrel::e2e {

// Puts the driver files in place and runs prninst for this test process's machine folder.
void InstallPrinter();

// Writes the mailbox of the profile (nsfgen's seed) to path; returns nsfgen's summary of it.
std::vector<nsfgen::SummaryView> GenerateMailbox(const std::string& profile, const std::string& path,
                                                 int items = 0, std::uint32_t seed = 1);

std::string Quote(const std::string& text);

struct CommandResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};
// Runs build/bin/ostrelconv with the (already quoted) arguments; env_prefix ("NAME=value ")
// sets variables for it.
CommandResult RunOstrelconv(const std::string& args, const std::string& env_prefix = "");

// Relative paths of every regular file below dir, and of every directory (ending in "/").
std::set<std::string> TreeBelow(const std::string& dir);

// pdftotext of the PDF ("" when it cannot be read).
std::string PdfText(const std::string& path, const std::string& password = "");

// "FullNameInput" of every contact document of the database, by note ID.
std::map<LNNOTEID, std::string> ContactFullNames(const std::string& nsf_path);

}  // namespace ostrel::e2e
