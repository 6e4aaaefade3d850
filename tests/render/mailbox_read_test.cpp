// Reads every item of generated mailboxes through the engine: scan, open each folder, classify
// and read the fields of each document, checked against the generator's own summary.
#include <gtest/gtest.h>

#include <map>

#include "engine_fixture.h"
#include "mailbox.h"
#include "platform/os/text.h"
#include "render/item_reader.h"
#include "render/record_reader.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

const std::map<std::string, ItemKind> kKinds = {{"email", ItemKind::Email},
                                                {"calendar", ItemKind::Calendar},
                                                {"task", ItemKind::Task},
                                                {"journal", ItemKind::Journal},
                                                {"contact", ItemKind::Contact}};

class MailboxReadTest : public EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MailboxReadTest, EveryItemIsClassifiedAndReadAsGenerated) {
  nsfgen::Options options;
  options.profile = GetParam();
  const std::string path = MakeTempFolder("mbx") + "/mail.nsf";
  std::vector<nsfgen::SummaryView> summary;
  std::string error;
  // The summary lists each view the generator wrote, with its entries in order, and is what every
  // later check compares against.
  ASSERT_TRUE(nsfgen::Generate(options, path, &summary, &error)) << error;

  engine_.SetShowAllViews(true);
  std::vector<std::u16string> folders;
  // A return value of 1 marks success; the loop below assumes the folders come back in the same
  // order as the summary's views.
  ASSERT_EQ(engine_.ScanMailbox(W(path), u"", folders, true), 1) << N(engine_.LastErrorText());
  ASSERT_EQ(folders.size(), summary.size());

  std::map<ItemKind, int> seen;
  for (std::size_t v = 0; v < summary.size(); ++v) {
    const nsfgen::SummaryView& view = summary[v];
    // Each folder name ends in a backslash, so the view "Inbox" is expected as "Inbox\".
    EXPECT_EQ(folders[v], W(view.name) + u"\\");
    bool listed = false;
    engine_.OpenFolderForList(folders[v], [&](LNViewFolder& folder) {
      listed = true;
      // An ASSERT inside the lambda returns only from the lambda, so it ends this folder's checks
      // while the loop goes on to the next view.
      ASSERT_EQ(folder.GetEntryCount(), static_cast<LNINT>(view.entries.size()));
      for (LNINT i = 0; i < folder.GetEntryCount(); ++i) {
        const nsfgen::SummaryEntry& expected = view.entries[static_cast<std::size_t>(i)];
        LNDocument doc;
        ASSERT_EQ(folder[i].GetDocument(&doc), LNNOERROR);
        ASSERT_EQ(doc.Open(0), LNNOERROR);
        const ItemKind kind = ClassifyItem(doc);
        EXPECT_EQ(kind, kKinds.at(expected.kind)) << view.name << " #" << i;
        ++seen[kind];
        EXPECT_EQ(ReadItemText(doc, u"Subject"), W(expected.subject));
        std::vector<std::u16string> names;
        switch (kind) {
          case ItemKind::Email: ReadEmailFields(doc, &names); break;
          case ItemKind::Calendar: ReadCalendarFields(doc, &names); break;
          case ItemKind::Task: ReadTaskFields(doc, &names); break;
          case ItemKind::Journal: ReadJournalFields(doc, &names); break;
          case ItemKind::Contact: ReadContactFields(doc, &names); break;
        }
        EXPECT_EQ(names.size(), static_cast<std::size_t>(expected.attachments)) << view.name << " #" << i;
        doc.Close();
      }
    });
    // Fails the view if OpenFolderForList never ran the callback, since then none of its entries
    // were checked.
    EXPECT_TRUE(listed) << view.name;
  }
  // Only the number of distinct kinds is checked, so each profile must hold at least one item of
  // every one of the five kinds.
  EXPECT_EQ(seen.size(), 5u) << "every kind occurs";
}

INSTANTIATE_TEST_SUITE_P(Profiles, MailboxReadTest, ::testing::Values("sample", "edge"));

}  // namespace
}  // namespace ostrel::test
