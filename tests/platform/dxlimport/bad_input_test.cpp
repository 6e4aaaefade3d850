// Bad exports: faults of a file end the import with the file and line named and nothing
// written; faults of single items keep the document with the item marked damaged.
#include <atomic>
#include <filesystem>

#include "import_fixture.h"
#include "platform/dxlimport/dxl_file_reader.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct Fatal {
  const char* what;
  std::string dxl;
  int line;
  const char* message;
};

TEST(DxlBadInput, FaultsOfAFileNameFileAndLineAndWriteNothing) {
  std::string deep = "<database>";
  for (int i = 0; i < 300; ++i) deep += "<a>";
  const std::vector<Fatal> cases = {
      {"malformed", "<database>\n<document>\n<item name='a'><text>x</item>\n</document></database>", 3,
       "not well-formed XML: mismatched tag"},
      {"cut short", "<database>\n<document><item name='Subject'><text>cut", 2, "not well-formed XML"},
      {"empty", "", 1, "not well-formed XML: no element found"},
      {"external entity",
       "<?xml version='1.0'?>\n<!DOCTYPE database [\n<!ENTITY secret SYSTEM 'file:///etc/passwd'>\n]>\n"
       "<database><document><item name='a'><text>&secret;</text></item></document></database>",
       3, "declares the entity \"secret\""},
      {"external parameter entity",
       "<!DOCTYPE database [\n<!ENTITY % remote SYSTEM "
       "'http://127.0.0.1:9/evil.dtd'>\n%remote;\n]>\n<database/>",
       2, "declares the entity \"remote\""},
      {"entity bomb",
       "<!DOCTYPE database [\n<!ENTITY a 'aaaaaaaaaa'>\n<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>\n"
       "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'>\n]>\n<database>&c;</database>",
       2, "declares the entity \"a\""},
      {"undeclared entity",
       "<!DOCTYPE database SYSTEM 'xmlschemas/domino_9_0_1.dtd'>\n<database>\n<document><item name='a'>"
       "<text>&nbsp;</text></item></document></database>",
       3, "reference to the undeclared entity \"nbsp\""},
      {"design only",
       "<database title='Mail'>\n<databaseinfo/>\n<form name='Memo'/>\n<view name='($Inbox)'/>\n</database>",
       5, "design elements (the first, <form>, at line 3) and no documents"},
      {"design note alone",
       "<note class='form' xmlns='http://www.lotus.com/dxl'>\n<item name='$TITLE'><text>Memo</text>"
       "</item>\n</note>",
       3, "design elements (the first, <note class='form'>, at line 1) and no documents"},
      {"design notes only",
       "<database>\n<note class='form'>\n<item name='$TITLE'><text>Memo</text></item>\n</note>\n<note "
       "class='view'/>\n"
       "</database>",
       6, "design elements (the first, <note class='form'>, at line 2) and no documents"},
      {"not DXL", "<html>\n<body/></html>", 1,
       "the root element is <html>, not <database>, <document> or <note>"},
      {"nested too deep", deep, 1, "nested more than 256 deep"},
  };
  for (const Fatal& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempFolder("fatal");
    WriteFile(dir + "/Inbox.dxl", c.dxl);
    const ImportResult r = Import({{dir + "/Inbox.dxl", ""}}, dir + "/out.nsf");
    EXPECT_FALSE(r.ok);
    const std::string where = dir + "/Inbox.dxl:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(r.error.substr(0, where.size()), where) << r.error;
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    EXPECT_EQ(Listing(dir), std::vector<std::string>{"Inbox.dxl"});
  }
}

TEST(DxlBadInput, OneTagLongerThanTheLimitIsRefused) {
  const std::string dir = MakeTempFolder("tag");
  WriteFile(dir + "/Inbox.dxl", "<database title='" + std::string(5 << 20, 'a') + "'/>");
  const ImportResult r = Import({{dir + "/Inbox.dxl", ""}}, dir + "/out.nsf");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("longer than 4 MiB"), std::string::npos) << r.error.substr(0, 200);
  EXPECT_FALSE(FileExists(dir + "/out.nsf"));
}

TEST(DxlBadInput, AFailedImportLeavesWhatWasAtTheTargetAndNeverReplacesOtherFiles) {
  const std::string dir = MakeTempFolder("target");
  const std::string good = DxlData("mailbox/To Do.dxl");
  WriteFile(dir + "/bad.dxl", "<database><document>");
  // A mailbox there survives a failed import, and is replaced by a good one.
  ASSERT_TRUE(Import({{good, ""}}, dir + "/out.nsf").ok);
  const std::string before = ReadFile(dir + "/out.nsf");
  EXPECT_FALSE(Import({{good, ""}, {dir + "/bad.dxl", ""}}, dir + "/out.nsf").ok);
  EXPECT_TRUE(ReadFile(dir + "/out.nsf") == before);
  EXPECT_TRUE(Import({{DxlData("mailbox/Inbox.dxl"), ""}}, dir + "/out.nsf").ok);
  EXPECT_FALSE(ReadFile(dir + "/out.nsf") == before);
  // A file that is not a mailbox (a DXL export named as the target by mistake) is kept.
  const ImportResult r = Import({{good, ""}}, dir + "/bad.dxl");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, dir + "/bad.dxl exists and is not a mailbox; it is left as it is");
  EXPECT_EQ(ReadFile(dir + "/bad.dxl"), "<database><document>");
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"bad.dxl", "out.nsf"}));
}

TEST(DxlBadInput, MissingSourcesAndFoldersWithoutExportsAreNamed) {
  const std::string dir = MakeTempFolder("sources");
  ImportResult r = Import({{dir + "/nope.dxl", ""}}, dir + "/out.nsf");
  EXPECT_EQ(r.error, dir + "/nope.dxl: no such file or folder");
  std::filesystem::create_directories(dir + "/empty/sub");
  WriteFile(dir + "/empty/notes.txt", "no export");
  r = Import({{dir + "/empty", ""}}, dir + "/out.nsf");
  EXPECT_EQ(r.error, dir + "/empty: the folder holds no DXL files (*.dxl, *.xml)");
}

TEST(DxlBadInput, AStopRequestEndsTheImportWithNothingWritten) {
  const std::string dir = MakeTempFolder("stop");
  std::atomic<bool> stop{true};
  std::vector<dxl::DxlFile> files;
  std::string error;
  ASSERT_TRUE(dxl::ExpandSources({{DxlData("mailbox"), ""}}, &files, &error));
  dxl::DxlImportOptions options;
  options.stop = &stop;
  dxl::DxlImportSummary summary;
  EXPECT_FALSE(dxl::ImportDxl(files, dir + "/out.nsf", options, &summary, &error));
  EXPECT_NE(error.find(": stopped"), std::string::npos) << error;
  EXPECT_TRUE(Listing(dir).empty());
}

class DamagedItemsTest : public ImportedMailboxTest {};

TEST_F(DamagedItemsTest, TheDocumentIsKeptWithItsDamagedItemsMarked) {
  const std::string dir = MakeTempFolder("damaged");
  const ImportResult r = Import({{DxlData("damaged"), ""}}, dir + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.documents, 1u);
  EXPECT_EQ(r.summary.damagedItems, 5u);
  const std::string file = DxlData("damaged") + "/Inbox.dxl";
  const std::string doc = "document \"Damaged but readable\": ";
  EXPECT_EQ(r.damaged,
            (std::vector<std::string>{
                file + ":9: " + doc +
                    "DeliveredDate: \"2009-03-02 yesterday\" is not a DXL date/time; the value is left out",
                file + ":10: " + doc + "Body: a paragraph inside a paragraph",
                file + ":11: " + doc +
                    "$FILE \"broken.txt\": its data is not valid base64; the bytes before the fault are kept",
                file + ":13: " + doc + "$FILE \"short.txt\": declared as 100 bytes, but its data holds 6",
                file + ":15: " + doc + "MIMEBody: values of the DXL type <rawitemdata> are not imported"}));

  const LNDatabase db = Open(dir + "/out.nsf");
  const LNDocument mail = Document(db, NoteIds(db, "($Inbox)")[0]);
  EXPECT_EQ(Text(mail, kImportDamagedItem),
            "DeliveredDate: \"2009-03-02 yesterday\" is not a DXL date/time; the value is left out (" + file +
                " line 9);Body: a paragraph inside a paragraph (" + file +
                " line 10);$FILE \"broken.txt\": its data is not valid base64; the bytes before the fault "
                "are kept (" +
                file + " line 11);$FILE \"short.txt\": declared as 100 bytes, but its data holds 6 (" + file +
                " line 13);MIMEBody: values of the DXL type <rawitemdata> are not imported (" + file +
                " line 15)");
  // Good items are whole.
  EXPECT_EQ(Dates(mail, "PostedDate"), "03/02/2009 09:15:00 AM +01:00");
  EXPECT_EQ(mail.GetItemType("DeliveredDate"), LNITEMTYPE_DATETIMES);
  EXPECT_EQ(Dates(mail, "DeliveredDate"), "");
  // The reader reports the damaged rich text and attachments as it does damaged data: the text
  // and bytes that are there are read, and the items say they are damaged.
  LNSTATUS status = 0;
  Rich(mail, "Body", &status);
  EXPECT_EQ(status, LNNOERROR);
  LNRichText body;
  ASSERT_EQ(mail.GetItem("Body", &body), LNNOERROR);
  EXPECT_EQ(body.IsDamaged(), TRUE);
  LNItemArray attachments;
  ASSERT_EQ(mail.GetAttachments(&attachments), LNNOERROR);
  ASSERT_EQ(attachments.GetCount(), 2);
  LNAttachment broken = attachments[0], shortened = attachments[1];
  EXPECT_EQ(broken.GetFileSize(), 22);  // what the 29 symbols of its text stand for
  EXPECT_EQ(shortened.GetFileSize(), 100);
  EXPECT_EQ(broken.Detach((dir + "/a").c_str()), LNNOERROR);
  EXPECT_EQ(shortened.Detach((dir + "/b").c_str()), LNNOERROR);
  EXPECT_EQ(broken.IsDamaged(), TRUE);
  EXPECT_EQ(shortened.IsDamaged(), TRUE);
  EXPECT_EQ(ReadFile(dir + "/b").size(), 6u);
  // Items of unknown types keep their name and Notes type, without a value; the client's own
  // items ("$Signature") are not reported.
  EXPECT_EQ(mail.GetItemType("MIMEBody"), 0x19);
  EXPECT_EQ(mail.GetItemType("$Signature"), 0x08);
}

struct ItemCase {
  const char* what;
  std::string item;
  const char* reason;
};

TEST_F(DamagedItemsTest, EachItemFaultIsNamed) {
  const std::vector<ItemCase> cases = {
      {"formula", "<item name='Calc'><formula>@Now</formula></item>",
       "Calc: values of the DXL type <formula> are not imported"},
      {"two types", "<item name='Mixed'><text>a</text><number>1</number></item>",
       "Mixed: holds values of two types; the <number> is left out"},
      {"two bodies",
       "<item name='Body'><richtext><par>one</par></richtext><richtext><par>two</par></richtext></item>",
       "Body: holds a second <richtext>, which is left out"},
      {"no name", "<item><text>x</text></item>", "(an item without a name): left out"},
      {"bad number",
       "<item name='N'><numberlist><number>12abc</number><number>7</number></numberlist></item>",
       "N: \"12abc\" is not a number; the value is left out"},
      {"compressed",
       "<item name='$FILE'><object><file name='c.zip' "
       "compression='lz1'><filedata>QUJD</filedata></file></object></item>",
       "$FILE \"c.zip\": stored compressed (lz1), which cannot be read; export with UncompressAttachments"},
      {"cell outside a row",
       "<item name='Body'><richtext><table><tablecell><par>x</par></tablecell></table></richtext></item>",
       "Body: a table cell outside a table row"},
      {"bad picture",
       "<item name='Body'><richtext><par><picture><png>iVBOR*w0</png></picture></par></richtext></item>",
       "Body: picture data that is not valid base64"},
      {"long text", "<item name='Long'><text>" + std::string((16 << 20) + 10, 'x') + "</text></item>",
       "Long: holds more than 16 MiB; the rest is cut off"},
      {"countless values",
       "<item name='Many'><textlist>" +
           [] {
             std::string many;
             for (int i = 0; i < 600000; ++i) many += "<text/>";
             return many;
           }() +
           "</textlist></item>",
       "Many: holds more than 16 MiB; the rest is cut off"},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempFolder("item");
    WriteFile(dir + "/Inbox.dxl",
              "<database><document form='Memo'>\n<item name='Subject'><text>s</text></item>\n" + c.item +
                  "</document></database>");
    const ImportResult r = Import({{dir + "/Inbox.dxl", ""}}, dir + "/out.nsf");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.damaged.size(), 1u);
    EXPECT_EQ(r.damaged[0], dir + "/Inbox.dxl:3: document \"s\": " + c.reason);
    const LNDatabase db = Open(dir + "/out.nsf");
    const LNDocument doc = Document(db, NoteIds(db, "($Inbox)")[0]);
    EXPECT_EQ(Text(doc, kImportDamagedItem), std::string(c.reason) + " (" + dir + "/Inbox.dxl line 3)");
  }
}

TEST_F(DamagedItemsTest, WhatADamagedItemStillHoldsIsKept) {
  const std::string dir = MakeTempFolder("kept");
  WriteFile(dir + "/Inbox.dxl",
            "<database><document form='Memo'>"
            "<item name='Mixed'><text>a</text><number>1</number></item>"
            "<item name='Body'><richtext><par>one</par></richtext><richtext><par>two</par></richtext></item>"
            "<item name='N'><numberlist><number>12abc</number><number>7</number></numberlist></item>"
            "<item name='Long'><text>" +
                std::string((16 << 20) + 10, 'x') +
                "</text></item>"
                "</document></database>");
  const ImportResult r = Import({{dir + "/Inbox.dxl", ""}}, dir + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  const LNDatabase db = Open(dir + "/out.nsf");
  const LNDocument doc = Document(db, NoteIds(db, "($Inbox)")[0]);
  EXPECT_EQ(Text(doc, "Mixed"), "a");
  EXPECT_EQ(Rich(doc, "Body"), "one");
  EXPECT_EQ(Numbers(doc, "N"), "7");
  EXPECT_EQ(Text(doc, "Long").size(), std::size_t{16} << 20);
}

TEST_F(DamagedItemsTest, TheListOfADocumentsDamagedItemsIsBounded) {
  const std::string dir = MakeTempFolder("bounded");
  std::string items;
  for (int i = 0; i < 150; ++i) items += "<item><text>x</text></item>\n";
  WriteFile(dir + "/Inbox.dxl", "<database>\n<document form='Memo'>\n" + items + "</document></database>");
  const ImportResult r = Import({{dir + "/Inbox.dxl", ""}}, dir + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.damagedItems, 150u);
  ASSERT_EQ(r.damaged.size(), 101u);
  EXPECT_EQ(r.damaged.back(), dir + "/Inbox.dxl:2: document \"\": and 50 more damaged items");
  const LNDatabase db = Open(dir + "/out.nsf");
  LNText notes;
  ASSERT_EQ(Document(db, NoteIds(db, "($Inbox)")[0]).GetItem(kImportDamagedItem, &notes), LNNOERROR);
  EXPECT_EQ(notes.GetCount(), 101);
}

}  // namespace
}  // namespace ostrel::test
