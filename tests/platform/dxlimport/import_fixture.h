// Shared pieces of the DXL import tests: the hand-written exports, an import call, and
// reading the imported mailbox back through the Notes API.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dxlimport/dxl_import.h"
#include "platform/notesapi/lncppapi.h"

namespace ostrel::test {

// The folder of the hand-written exports and attachments (tests/platform/dxlimport/data).
std::string DxlData(const std::string& relative);

struct ImportResult {
  bool ok = false;
  std::string error;
  dxl::DxlImportSummary summary;
  std::vector<std::string> damaged;  // the messages of the damaged callback
};

// Imports sources (paths, each with an optional folder) into out.
ImportResult Import(const std::vector<dxl::DxlSource>& sources, const std::string& out);

// Starts the Notes session for each test and reads imported mailboxes.
class ImportedMailboxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  LNDatabase Open(const std::string& path);
  // The views and folders of the database in order, as (name, is folder).
  std::vector<std::pair<std::string, bool>> Views(const LNDatabase& db);
  // The note IDs and the subjects of a view's entries.
  std::vector<LNNOTEID> NoteIds(const LNDatabase& db, const std::string& view);
  std::vector<std::string> Subjects(const LNDatabase& db, const std::string& view);
  LNDocument Document(const LNDatabase& db, LNNOTEID id);
  // The first document of view whose subject is subject.
  LNDocument Find(const LNDatabase& db, const std::string& view, const std::string& subject);

  // Item values as text (values joined with ";"), "" when missing or of another type.
  static std::string Text(const LNDocument& doc, const char* item);
  static std::string Dates(const LNDocument& doc, const char* item);
  static std::string Numbers(const LNDocument& doc, const char* item);
  // The plain text of a rich-text item; the status of the read in *status.
  static std::string Rich(const LNDocument& doc, const char* item, LNSTATUS* status = nullptr);

  LNNotesSession session_;
};

}  // namespace ostrel::test
