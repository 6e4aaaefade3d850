// Internet mail in DXL exports: the MIME part items of the default export (rawitemdata of
// type 502) and the whole message of the MIME option "DXL" (<mime>) are imported as native
// MIME mail, without damage, and read back through the Notes API as text, dates and rich text.
#include "import_fixture.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

class MimeImportTest : public ImportedMailboxTest {
 protected:
  void SetUp() override {
    ImportedMailboxTest::SetUp();
    dir_ = MakeTempFolder("mime-import");
    const ImportResult r = Import({{DxlData("mime"), ""}}, dir_ + "/jdoe.nsf");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary.documents, 3u);
    EXPECT_EQ(r.summary.damagedItems, 0u);
    EXPECT_TRUE(r.damaged.empty());
    db_ = Open(dir_ + "/jdoe.nsf");
    ids_ = NoteIds(db_, "($Inbox)");
    ASSERT_EQ(ids_.size(), 3u);
  }

  std::string dir_;
  LNDatabase db_;
  std::vector<LNNOTEID> ids_;
};

TEST_F(MimeImportTest, RawMimePartsReadAsTheMailTheyHold) {
  const LNDocument doc = Document(db_, ids_[0]);
  EXPECT_EQ(Text(doc, "From"), "Ann Lee <ann.lee@example.net>");
  EXPECT_EQ(Text(doc, "SendTo"), "Jane Doe <jane.doe@acme.example>;bo.yu@acme.example");
  EXPECT_EQ(Text(doc, "CopyTo"), "Carl Berg <carl@example.net>");
  EXPECT_EQ(Dates(doc, "PostedDate"), "03/12/2009 02:05:09 PM +01:00");
  // Transport headers stay items of their own.
  EXPECT_NE(Text(doc, "Received").find("by notes01.acme.example"), std::string::npos);
  EXPECT_EQ(Text(doc, "X_Mailer"), "Webmail 2.3");
  EXPECT_EQ(Text(doc, "$ImportDamaged"), "");
  const std::string body = Rich(doc, "Body");
  for (const char* cell : {"Coffee", "1,200", "Cakes", "640"})
    EXPECT_NE(body.find(cell), std::string::npos) << cell;
}

TEST_F(MimeImportTest, AWholeMessageIsStoredAsNativeMime) {
  const LNDocument doc = Document(db_, ids_[1]);
  EXPECT_EQ(Text(doc, "$NoteHasNativeMIME"), "1");
  EXPECT_EQ(Text(doc, "Subject"), "Site photo and minutes");
  EXPECT_EQ(Text(doc, "From"), "Bo Yu <bo.yu@acme.example>");
  EXPECT_EQ(Dates(doc, "PostedDate"), "03/13/2009 08:30:00 AM -05:00");
  EXPECT_NE(Rich(doc, "Body").find("The site today"), std::string::npos);
  EXPECT_EQ(doc.GetItemType("Body"), LNITEMTYPE_RICHTEXT);
}

}  // namespace
}  // namespace ostrel::test
