// Exports in note form (the exporter's ForceNoteFormat): data notes are imported as documents,
// as the root of a file and inside <database>, design notes are passed over. The storage pages
// of an embedded OLE object become one attachment named after the object.
#include "import_fixture.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

using Strings = std::vector<std::string>;

class NoteFormImportTest : public ImportedMailboxTest {
 protected:
  void SetUp() override {
    ImportedMailboxTest::SetUp();
    dir_ = MakeTempFolder("noteform");
  }

  // The attachments of doc as (name, size, bytes, damaged).
  struct Attached {
    std::string name;
    LNINT size;
    std::string bytes;
    bool damaged;
    bool operator==(const Attached&) const = default;
  };
  std::vector<Attached> Attachments(const LNDocument& doc) {
    LNItemArray items;
    EXPECT_EQ(doc.GetAttachments(&items), LNNOERROR);
    std::vector<Attached> out;
    for (LNINT i = 0; i < items.GetCount(); ++i) {
      LNAttachment a = items[i];
      const std::string path = dir_ + "/detached" + std::to_string(i);
      a.Detach(path.c_str());
      out.push_back(
          {a.GetAttachmentName().GetBuf(), a.GetFileSize(), ReadFile(path), items[i].IsDamaged() != FALSE});
    }
    return out;
  }

  std::string dir_;
};

TEST_F(NoteFormImportTest, ADataNoteAsTheRootIsADocumentWithItsZonedDates) {
  const ImportResult r = Import({{DxlData("noteform/Delivery failure.dxl"), "($Inbox)"}}, dir_ + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.documents, 1u);
  EXPECT_EQ(r.summary.damagedItems, 0u);
  const LNDatabase db = Open(dir_ + "/out.nsf");
  const LNDocument report = Find(db, "($Inbox)", "DELIVERY FAILURE: bob.gone");
  EXPECT_EQ(Text(report, "Form"), "NonDelivery Report");
  EXPECT_EQ(Text(report, "FailureReason"), "User bob.gone not listed in Domino Directory");
  EXPECT_EQ(Text(report, "IntendedRecipient"), "bob.gone@acme.example");
  EXPECT_EQ(Dates(report, "PostedDate"), "08/08/2014 01:18:33 PM -04:00");
}

TEST_F(NoteFormImportTest, DataNotesInsideADatabaseAreDocumentsAndDesignNotesArePassedOver) {
  const ImportResult r = Import({{DxlData("noteform/Mail in note form.dxl"), ""}}, dir_ + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.documents, 2u);
  EXPECT_EQ(r.summary.damagedItems, 0u);
  const LNDatabase db = Open(dir_ + "/out.nsf");
  EXPECT_EQ(Subjects(db, "Mail in note form"), (Strings{"Minutes in note form", "Budget sheet embedded"}));
  EXPECT_EQ(Rich(Find(db, "Mail in note form", "Minutes in note form"), "Body"), "The minutes are below.");
  // The two storage pages, in the order met, are one attachment named after the object; the
  // ordinary attachment stays as it is.
  EXPECT_EQ(
      Attachments(Find(db, "Mail in note form", "Budget sheet embedded")),
      (std::vector<Attached>{{"notes.txt", 5, "notes", false}, {"Budget 2014.ole", 9, "OLE1-page", false}}));
}

TEST_F(NoteFormImportTest, StoragePagesAreNamedByTheObjectAndADamagedPageDamagesTheirAttachment) {
  auto document = [](const std::string& objectref, const std::string& pages) {
    return "<database>\n<document form='Memo'>\n<item name='Subject'><text>s</text></item>\n"
           "<item name='Body'><richtext><par>" +
           objectref + "</par></richtext></item>\n" + pages + "</document>\n</database>\n";
  };
  auto page = [](const std::string& name, const std::string& data, const std::string& size = "") {
    return "<item name='$FILE'><object><file name='" + name + "'" +
           (size.empty() ? "" : " size='" + size + "'") + "><filedata>" + data +
           "</filedata></file></object></item>\n";
  };
  const struct {
    const char* what;
    std::string dxl;
    std::vector<Attached> attachments;
    unsigned long damaged;
  } cases[] = {
      {"class, pages without dot",
       document("<objectref name='EXT1' class='Word.Document.8'/>",
                page("STG7", "YWI=") + page("stg8", "Y2Q=")),
       {{"Word.Document.8.ole", 4, "abcd", false}},
       0},
      {"no name, no object", document("", page("STG7.", "YWI=")), {{"object.ole", 2, "ab", false}}, 0},
      {"a name with separators",
       document("<objectref displayname='a/b\\c'/>", page("STG7.", "YWI=")),
       {{"a_b_c.ole", 2, "ab", false}},
       0},
      {"not pages",
       document("", page("STG.", "YWI=") + page("STG12x", "Y2Q=") + page("XSTG1", "ZQ==")),
       {{"STG.", 2, "ab", false}, {"STG12x", 2, "cd", false}, {"XSTG1", 1, "e", false}},
       0},
      // The joined storage keeps the size its pages should have, so it reads as damaged.
      {"a page shorter than declared",
       document("", page("STG7.", "YWI=") + page("STG8.", "Y2Q=", "5")),
       {{"object.ole", 7, "abcd", true}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = MakeTempFolder("ole");
    WriteFile(folder + "/Inbox.dxl", c.dxl);
    const ImportResult r = Import({{folder + "/Inbox.dxl", ""}}, folder + "/out.nsf");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary.damagedItems, c.damaged);
    const LNDatabase db = Open(folder + "/out.nsf");
    EXPECT_EQ(Attachments(Find(db, "($Inbox)", "s")), c.attachments);
  }
}

}  // namespace
}  // namespace ostrel::test
