/*
 * Gives the end-to-end tests shell-driven helpers. They install the printer once per process,
 * write nsfgen mailboxes, run ostrelconv and capture its output and exit status through files,
 * list output trees, read PDF text with pdftotext, and read contact full names through the Notes
 * C++ API. Every path or value put on a shell command line goes through Quote.
 */
#include "e2e_support.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/notesapi/lncppapi.h"
#include "support/test_env.h"

namespace ostrel::e2e {

namespace fs = std::filesystem;

void InstallPrinter() {
  // Set only after the script succeeds. A failed ASSERT_EQ returns early, so the next call runs
  // the script again.
  static bool installed = false;
  if (installed) return;
  int rc = -1;
  const std::string log =
      test::RunCapture("OSTREL_BIN_DIR=" + Quote(OSTREL_BIN_DIR) + " " +
                           Quote(std::string(OSTREL_SOURCE_DIR) + "/scripts/install-printer.sh") + " 2>&1",
                       &rc);
  ASSERT_EQ(rc, 0) << log;
  installed = true;
}

std::vector<nsfgen::SummaryView> GenerateMailbox(const std::string& profile, const std::string& path,
                                                 int items, std::uint32_t seed) {
  nsfgen::Options options;
  options.profile = profile;
  options.seed = seed;
  // A count of zero or less leaves nsfgen's own item count in place.
  if (items > 0) options.items = items;
  std::vector<nsfgen::SummaryView> summary;
  std::string error;
  // EXPECT rather than ASSERT: a failed generation is recorded, but the summary, possibly empty,
  // is still returned.
  EXPECT_TRUE(nsfgen::Generate(options, path, &summary, &error)) << error;
  return summary;
}

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  return out + "'";
}

CommandResult RunOstrelconv(const std::string& args, const std::string& env_prefix) {
  const std::string folder = test::MakeTempFolder("cmd");
  CommandResult r;
  // Stdout, stderr and the exit status each go to a file in a fresh folder. Stdin comes from
  // /dev/null so the tool never waits for input.
  test::RunCapture(env_prefix + Quote(test::BinPath("ostrelconv")) + " " + args + " >" +
                       Quote(folder + "/out") + " 2>" + Quote(folder + "/err") + " </dev/null; echo $? >" +
                       Quote(folder + "/rc"),
                   nullptr);
  r.out = test::ReadFile(folder + "/out");
  r.err = test::ReadFile(folder + "/err");
  // The "0" prefix turns an empty rc file into 0 instead of making stoi throw; "3\n" becomes
  // "03\n", which gives 3.
  r.exit_code = std::stoi("0" + test::ReadFile(folder + "/rc"));
  return r;
}

std::set<std::string> TreeBelow(const std::string& dir) {
  std::set<std::string> tree;
  // A missing folder gives an empty set instead of letting the iterator throw.
  if (!fs::exists(dir)) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string rel = fs::relative(entry.path(), dir).string();
    tree.insert(entry.is_directory() ? rel + "/" : rel);
  }
  return tree;
}

std::string PdfText(const std::string& path, const std::string& password) {
  const std::string pw = password.empty() ? "" : " -upw " + Quote(password);
  return test::RunCapture("pdftotext -q" + pw + " " + Quote(path) + " - 2>/dev/null");
}

std::map<LNNOTEID, std::string> ContactFullNames(const std::string& nsf_path) {
  std::map<LNNOTEID, std::string> names;
  LNNotesSession session;
  if (session.Initialize() != LNNOERROR) return names;
  LNDatabase db;
  if (session.GetDatabase(LNString(nsf_path), &db) == LNNOERROR && db.Open() == LNNOERROR) {
    LNViewFolder contacts;
    if (db.GetViewFolder("My Contacts", &contacts) == LNNOERROR && contacts.Open() == LNNOERROR) {
      for (LNINT i = 0; i < contacts.GetEntryCount(); ++i) {
        LNVFEntry entry;
        LNDocument doc;
        // If any of the three calls returns a non-zero status, that entry is skipped and gets no
        // map slot.
        if (contacts.GetEntry(i, &entry) || entry.GetDocument(&doc) || doc.Open()) continue;
        LNText text;
        LNString value;
        // A contact without a readable FullNameInput still gets an entry, an empty one.
        if (doc.GetItem("FullNameInput", &text) == LNNOERROR && text.GetText(&value) == LNNOERROR)
          names[entry.GetNoteID()] = value.Native();
        else
          names[entry.GetNoteID()] = "";
      }
    }
    db.Close();
  }
  session.Term();
  return names;
}

}  // namespace ostrel::e2e
