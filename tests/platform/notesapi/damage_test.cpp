// Damaged input never crashes the stand-in: mutated rich-text markup and databases with
// bytes flipped are read through the whole API; every call either works or fails with a
// status.
#include <gtest/gtest.h>

#include <random>

#include "notes_fixture.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// Covers paragraph definitions, a formatted run, an entity, a link, a break, a table with a
// picture, an attachment reference and non-ASCII bytes, so that mutations reach many element
// kinds.
const std::string kMarkup =
    "<richtext><pardef id='1' align='right'/><par def='1'>A <run><font size='9pt' color='red' "
    "style='bold'/>b&amp;c</run><urllink href='x'>l</urllink><break/></par><table><tablerow><tablecell>"
    "<par>c<picture width='2px'><png>iVBORw0KGgo=</png></picture></par></tablecell></tablerow></table>"
    "<par><attachmentref name='n'/>\xE6\x97\xA5</par></richtext>";

// Reads and exports everything the database offers; every export that works is well-formed.
void ReadEverything(const LNDatabase& db, const std::string& dir) {
  // A nonzero status is a failure: no view list ends the walk, and a view or document that fails
  // to open is skipped.
  LNViewFolderArray views;
  if (db.GetViewFolders(&views)) return;
  for (LNINT v = 0; v < views.GetCount(); ++v) {
    LNViewFolder vf = views[v];
    if (vf.Open(0)) continue;
    for (LNINT e = 0; e < vf.GetEntryCount(); ++e) {
      LNDocument doc;
      if (vf[e].GetDocument(&doc) || doc.Open(0)) continue;
      LNItemArray items;
      doc.GetItems(&items);
      // Every item is read through every item class whatever its real type, and their statuses are
      // ignored, since only a crash fails here.
      for (LNINT i = 0; i < items.GetCount(); ++i) {
        LNItem item = items[i];
        LNString s;
        LNText(item).GetText(&s);
        LNDatetimes(item).GetText(&s);
        LNNumbers(item).GetText(&s);
        LNAttachment(item).Detach((dir + "/att").c_str());
        LNRichText rt(item);
        LNRTCursor a, b;
        // Only rich text that gives both cursors is exported. That export must then succeed and
        // yield RTF for which RtfProblem finds nothing, through both Export overloads.
        if (rt.IsNull() || rt.GetCursor(&a) || rt.GetEndCursor(&b)) continue;
        rt.GetText(&s);
        EXPECT_EQ(rt.Export((dir + "/x.rtf").c_str(), "nxrtf2.dll", a, b, "RTF"), LNNOERROR);
        EXPECT_EQ(RtfProblem(ReadFile(dir + "/x.rtf")), "");
        rt.Export((dir + "/x.rtf").c_str(), a, b, "RTF");
        EXPECT_EQ(RtfProblem(ReadFile(dir + "/x.rtf")), "");
      }
    }
  }
}

TEST_F(NotesTest, MutatedRichTextMarkupNeverCrashes) {
  // A fixed seed makes the 300 mutated documents the same on every run.
  std::mt19937 rng(42);
  std::vector<NsfNote> notes;
  for (int round = 0; round < 300; ++round) {
    std::string dxl = kMarkup;
    // One to four edits each: overwrite a byte, erase up to 8 bytes, or insert a copy of up to 20
    // bytes from elsewhere.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int k = 0; k < edits; ++k) {
      const std::size_t at = rng() % dxl.size();
      switch (rng() % 3) {
        case 0: dxl[at] = static_cast<char>(rng() % 256); break;
        case 1: dxl.erase(at, 1 + rng() % 8); break;
        default: dxl.insert(at, dxl.substr(rng() % dxl.size(), 1 + rng() % 20));
      }
      // Replacing an empty result with "<" keeps dxl.size() above zero, so rng() % dxl.size()
      // never divides by zero.
      if (dxl.empty()) dxl = "<";
    }
    NsfNote n;
    n.items.push_back(RichTextItem("Body", dxl));
    notes.push_back(n);
  }
  std::vector<int> all(notes.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  // All 300 notes go into one view, indexes 0 to 299, so the walk reaches every one.
  LNDatabase db = OpenDatabase(MakeDatabase(notes, {{"($All)", false, all}}));
  ReadEverything(db, MakeTempFolder("mut"));
}

TEST_F(NotesTest, DatabasesWithDamagedBytesNeverCrash) {
  NsfNote n;
  // Three copies of one note hold text, date, number and rich-text items plus a 3000-byte
  // attachment. "($All)" lists all three, and F lists note 2, flagged true.
  n.items = {TextItem("Subject", {"a", "b"}), DateItem("DueDate", {"2009-01-02"}), NumberItem("N", {"1"}),
             RichTextItem("Body", kMarkup)};
  n.attachments = {{"f.bin", std::string(3000, 'x')}};
  const std::string good =
      ReadFile(MakeDatabase({n, n, n}, {{"($All)", false, {0, 1, 2}}, {"F", true, {2}}}));
  const std::string dir = MakeTempFolder("dmg");
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    std::string bytes = good;
    for (int k = 0; k < 20; ++k) {
      // Leave the 100-byte header alone so that SQLite itself meets the damage.
      const std::size_t at = 100 + rng() % (bytes.size() - 100);
      bytes[at] = static_cast<char>(rng() % 256);
    }
    const std::string path = dir + "/d" + std::to_string(round) + ".nsf";
    WriteFile(path, bytes);
    LNDatabase db;
    session_.GetDatabase(path.c_str(), &db);
    const LNSTATUS st = db.Open();
    // Opening must either work or fail as corrupt or without access. Only a database that opened
    // is walked.
    EXPECT_TRUE(st == LNNOERROR || st == LNERR_DATABASE_CORRUPT || st == LNERR_NO_ACCESS) << st;
    if (st == LNNOERROR) ReadEverything(db, dir);
  }
}

}  // namespace
}  // namespace ostrel::test
