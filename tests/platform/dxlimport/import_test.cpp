// The hand-written exports of a mail database imported: folders and views, every item type,
// rich text, attachments with their exact bytes, and a document in two folders stored once.
#include <sqlite3.h>

#include "import_fixture.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

using ViewList = std::vector<std::pair<std::string, bool>>;
using Strings = std::vector<std::string>;

class MailboxImportTest : public ImportedMailboxTest {
 protected:
  void SetUp() override {
    ImportedMailboxTest::SetUp();
    dir_ = MakeTempFolder("import");
    const ImportResult r = Import({{DxlData("mailbox"), ""}}, dir_ + "/jdoe.nsf");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.summary.documents, 6u);
    EXPECT_EQ(r.summary.repeated, 1u);
    EXPECT_EQ(r.summary.damagedItems, 0u);
    EXPECT_TRUE(r.damaged.empty());
    db_ = Open(dir_ + "/jdoe.nsf");
  }

  std::string Detach(const LNDocument& doc, LNINT index) {
    LNItemArray attachments;
    EXPECT_EQ(doc.GetAttachments(&attachments), LNNOERROR);
    LNAttachment a = attachments[index];
    const std::string path = dir_ + "/detached" + std::to_string(index);
    EXPECT_EQ(a.Detach(path.c_str()), LNNOERROR);
    return ReadFile(path);
  }

  std::string dir_;
  LNDatabase db_;
};

TEST_F(MailboxImportTest, FilesFillTheMailViewsAndRelativePathsNameFolders) {
  EXPECT_EQ(Views(db_), (ViewList{{"($Inbox)", true},
                                  {"($All)", false},
                                  {"($Calendar)", false},
                                  {"($Meetings)", false},
                                  {"($ToDo)", false},
                                  {"My Contacts", false},
                                  {"Projects\\2009", true}}));
  EXPECT_EQ(Subjects(db_, "($Inbox)"), (Strings{"Budget review: agenda & figures", "Project archive 2009"}));
  EXPECT_EQ(Subjects(db_, "Projects\\2009"), (Strings{"Project archive 2009", "Kick-off notes 2009"}));
  EXPECT_EQ(Subjects(db_, "($Meetings)"), (Strings{"Budget review with New York"}));
  EXPECT_EQ(Subjects(db_, "($Calendar)"), (Strings{"Budget review with New York"}));
  EXPECT_EQ(Subjects(db_, "($ToDo)"), (Strings{"Prepare the budget slides"}));
  EXPECT_EQ(NoteIds(db_, "My Contacts").size(), 1u);
  // Every mail document once, contacts left out, in the order they were met.
  EXPECT_EQ(Subjects(db_, "($All)"),
            (Strings{"Budget review with New York", "Budget review: agenda & figures", "Project archive 2009",
                     "Kick-off notes 2009", "Prepare the budget slides"}));
  // The document of two files is one note, listed in both folders.
  EXPECT_EQ(NoteIds(db_, "($Inbox)")[1], NoteIds(db_, "Projects\\2009")[0]);
}

TEST_F(MailboxImportTest, AnEmailKeepsItsItemsRichTextAndAttachment) {
  const LNDocument mail = Find(db_, "($Inbox)", "Budget review: agenda & figures");
  EXPECT_EQ(Text(mail, "Form"), "Memo");
  EXPECT_EQ(Text(mail, "From"), "CN=Robert Miller/O=Acme");
  EXPECT_EQ(Text(mail, "SendTo"), "CN=Jane Doe/O=Acme;CN=Ann Lee/O=Acme");
  EXPECT_EQ(Text(mail, "CopyTo"), "CN=Bo Yu/O=Acme");
  EXPECT_EQ(Text(mail, "Categories"), "Finance;Reports");
  EXPECT_EQ(Text(mail, "$MessageID"), "<OF6B2E3A1C.7D4F5E6A@acme.example>");
  EXPECT_EQ(Dates(mail, "PostedDate"), "03/02/2009 09:15:00 AM +01:00");
  const std::string body = Rich(mail, "Body");
  EXPECT_EQ(
      body,
      "Hello Jane,\r\nhere are the figures for the review:\r\nQuarter\r\nRevenue\r\nQ1\r\n1200\r\nQ2\r\n"
      "1350\r\nDetails are on the budget page.\r\n\r\nThe agenda is attached: \r\nRegards,\r\nRobert");
  // The picture and the link reach the filter export.
  LNRichText rt;
  ASSERT_EQ(mail.GetItem("Body", &rt), LNNOERROR);
  LNRTCursor start, end;
  rt.GetCursor(&start);
  rt.GetEndCursor(&end);
  ASSERT_EQ(rt.Export((dir_ + "/body.rtf").c_str(), "nxrtf2.dll", start, end, "RTF"), LNNOERROR);
  const std::string rtf = ReadFile(dir_ + "/body.rtf");
  EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
  EXPECT_NE(rtf.find("HYPERLINK \"https://intranet.acme.example/budget\""), std::string::npos);
  EXPECT_NE(rtf.find("\\trowd"), std::string::npos);
  EXPECT_EQ(Detach(mail, 0), ReadFile(DxlData("attachments/agenda.txt")));
}

TEST_F(MailboxImportTest, EveryByteOfAnAttachmentSurvives) {
  const LNDocument mail = Find(db_, "Projects\\2009", "Project archive 2009");
  LNItemArray attachments;
  ASSERT_EQ(mail.GetAttachments(&attachments), LNNOERROR);
  ASSERT_EQ(attachments.GetCount(), 1);
  EXPECT_EQ(std::string(LNAttachment(attachments[0]).GetAttachmentName().GetBuf()), "all-bytes.bin");
  EXPECT_EQ(LNAttachment(attachments[0]).GetFileSize(), 256);
  EXPECT_EQ(Detach(mail, 0), ReadFile(DxlData("attachments/all-bytes.bin")));
}

TEST_F(MailboxImportTest, DatesKeepTheWallClockTimeAndZoneOfTheExport) {
  const LNDocument meeting = Find(db_, "($Meetings)", "Budget review with New York");
  // 17:00 and 23:30 at -05:00 stay 5 PM and 11:30 PM of the same day, at -05:00.
  EXPECT_EQ(Dates(meeting, "STARTDATETIME"), "03/10/2009 05:00:00 PM -05:00");
  EXPECT_EQ(Dates(meeting, "EndDateTime"), "03/10/2009 11:30:00 PM -05:00");
  EXPECT_EQ(Dates(meeting, "CalendarDateTime"),
            "03/10/2009 05:00:00 PM -05:00;03/17/2009 05:00:00 PM -05:00");
  EXPECT_EQ(Numbers(meeting, "AppointmentType"), "3");
  EXPECT_EQ(Text(meeting, "Location"), "Room 12, New York office");
  const LNDocument task = Find(db_, "($ToDo)", "Prepare the budget slides");
  EXPECT_EQ(Dates(task, "STARTDATETIME"), "03/04/2009");
  EXPECT_EQ(Dates(task, "DueDate"), "03/11/2009");
  EXPECT_EQ(Numbers(task, "Priority"), "2");
}

TEST_F(MailboxImportTest, AContactKeepsLineBreaksListsAndItsForm) {
  const LNDocument contact = Document(db_, NoteIds(db_, "My Contacts")[0]);
  EXPECT_EQ(Text(contact, "Form"), "Person");
  EXPECT_EQ(Text(contact, "FullNameInput"), "Alice M Wong");
  EXPECT_EQ(Text(contact, "OfficeStreetAddress"), "12 Harbour Road\r\nBuilding B");
  EXPECT_EQ(Text(contact, "FullName"), "CN=Alice Wong/O=Acme;Alice Wong");
  EXPECT_EQ(Dates(contact, "Birthday"), "04/12/1975");
}

TEST_F(MailboxImportTest, TheTitleIsThatOfTheExportedDatabase) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir_ + "/jdoe.nsf").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM dbinfo WHERE name = 'title'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), "Mail of Jane Doe");
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST_F(ImportedMailboxTest, FolderOptionsNameTheFoldersOfSingleFiles) {
  const std::string dir = MakeTempFolder("folders");
  // A mail view by its Notes name, a nested user folder, and a file named after a view.
  const ImportResult r = Import({{DxlData("mailbox/To Do.dxl"), "($Inbox)"},
                                 {DxlData("mailbox/Inbox.dxl"), "Archive\\Old mail"},
                                 {DxlData("mailbox/Calendar.dxl"), ""}},
                                dir + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  const LNDatabase db = Open(dir + "/out.nsf");
  EXPECT_EQ(Views(db), (ViewList{{"($Inbox)", true},
                                 {"($All)", false},
                                 {"($Calendar)", false},
                                 {"($Meetings)", false},
                                 {"Archive\\Old mail", true}}));
  EXPECT_EQ(Subjects(db, "($Inbox)"), (Strings{"Prepare the budget slides"}));
  EXPECT_EQ(Subjects(db, "Archive\\Old mail").size(), 2u);
}

TEST_F(ImportedMailboxTest, TheSameExportTwiceStoresEachDocumentOnceAndListsItOnce) {
  const std::string dir = MakeTempFolder("twice");
  const std::string inbox = DxlData("mailbox/Inbox.dxl");
  const ImportResult r = Import({{inbox, ""}, {inbox, ""}, {inbox, "Copy"}}, dir + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.summary.documents, 2u);
  EXPECT_EQ(r.summary.repeated, 4u);
  const LNDatabase db = Open(dir + "/out.nsf");
  EXPECT_EQ(NoteIds(db, "($Inbox)"), NoteIds(db, "Copy"));
  EXPECT_EQ(NoteIds(db, "($Inbox)").size(), 2u);
  EXPECT_EQ(NoteIds(db, "($All)").size(), 2u);
}

// Notes keeps both sides of a replication conflict; so does the import, and it says so.
TEST_F(ImportedMailboxTest, ADocumentOfAKnownUnidWithOtherContentIsKeptAsAConflictCopy) {
  const std::string dir = MakeTempFolder("conflict");
  const auto memo = [](const std::string& subject) {
    return "<database>\n<document form='Memo'><noteinfo unid='" + std::string(32, 'A') +
           "'/><item name='Subject'><text>" + subject + "</text></item></document>\n</database>";
  };
  WriteFile(dir + "/Inbox.dxl", memo("Budget"));
  WriteFile(dir + "/Sent.dxl", memo("Budget, second draft"));
  WriteFile(dir + "/Drafts.dxl", memo("Budget"));  // the same document again
  std::vector<std::string> conflicts;
  dxl::DxlImportOptions options;
  options.conflict = [&](const std::string& message) { conflicts.push_back(message); };
  std::vector<dxl::DxlFile> files;
  std::string error;
  ASSERT_TRUE(dxl::ExpandSources(
      {{dir + "/Inbox.dxl", ""}, {dir + "/Sent.dxl", ""}, {dir + "/Drafts.dxl", ""}}, &files, &error))
      << error;
  dxl::DxlImportSummary summary;
  ASSERT_TRUE(dxl::ImportDxl(files, dir + "/out.nsf", options, &summary, &error)) << error;
  EXPECT_EQ(summary.documents, 2u);
  EXPECT_EQ(summary.repeated, 1u);
  EXPECT_EQ(summary.conflicts, 1u);
  EXPECT_EQ(conflicts,
            (Strings{dir + "/Sent.dxl:2: document \"Budget, second draft\": its UNID was met before with "
                           "other content; both are kept, this one as a conflict copy"}));
  const LNDatabase db = Open(dir + "/out.nsf");
  EXPECT_EQ(Subjects(db, "($Inbox)"), (Strings{"Budget"}));
  EXPECT_EQ(Subjects(db, "($Sent)"), (Strings{"Budget, second draft"}));
  EXPECT_EQ(NoteIds(db, "($Drafts)"), NoteIds(db, "($Inbox)"));
  EXPECT_EQ(NoteIds(db, "($All)").size(), 2u);
  // The UNID stays with the first; the conflict copy has none of its own.
  LNUNID unid;
  ASSERT_EQ(Find(db, "($Inbox)", "Budget").GetUniversalID(&unid), LNNOERROR);
  EXPECT_EQ(unid.Text(), std::string(32, 'A'));
  ASSERT_EQ(Find(db, "($Sent)", "Budget, second draft").GetUniversalID(&unid), LNNOERROR);
  EXPECT_TRUE(unid.IsNull());
}

// What recognises the mailbox and its documents in a later import of the same exports: the
// replica ID of the first export that names a valid one, and each document's UNID.
TEST_F(ImportedMailboxTest, TheReplicaIdAndTheUnidsOfTheExportsAreKept) {
  const std::string dir = MakeTempFolder("ids");
  WriteFile(dir + "/Drafts.dxl",
            "<database replicaid='not hex'><document form='Memo'><item name='Subject'><text>none</text>"
            "</item></document></database>");
  WriteFile(dir + "/Inbox.dxl",
            "<database replicaid='85257d5a0053b0e2'><document form='Memo'><noteinfo noteid='8fa' "
            "unid='0123456789abcdef0123456789abcdef'/><item name='Subject'><text>known</text></item>"
            "</document></database>");
  WriteFile(dir + "/Sent.dxl",
            "<database replicaid='1111111111111111'><document form='Memo'><item name='Subject'>"
            "<text>sent</text></item></document></database>");
  const ImportResult r = Import(
      {{dir + "/Drafts.dxl", ""}, {dir + "/Inbox.dxl", ""}, {dir + "/Sent.dxl", ""}}, dir + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  const LNDatabase db = Open(dir + "/out.nsf");
  LNString replica;
  ASSERT_EQ(db.GetReplicaID(&replica), LNNOERROR);
  EXPECT_STREQ(replica, "85257D5A0053B0E2");
  const struct {
    const char* folder;
    const char* subject;
    std::string unid;
  } cases[] = {
      {"($Inbox)", "known", "0123456789ABCDEF0123456789ABCDEF"},
      {"($Drafts)", "none", ""},
      {"($Sent)", "sent", ""},
  };
  for (const auto& c : cases) {
    LNUNID unid;
    ASSERT_EQ(Find(db, c.folder, c.subject).GetUniversalID(&unid), LNNOERROR) << c.subject;
    EXPECT_EQ(unid.Text(), c.unid) << c.subject;
  }
}

TEST_F(ImportedMailboxTest, TrashJunkAndContactsStayOutOfAllDocuments) {
  const std::string dir = MakeTempFolder("all");
  const char* forms[] = {"Memo", "Memo", "Person", "JournalEntry", "Memo"};
  const auto document = [&](int i) {
    return std::string("<document form='") + forms[i] + "'><noteinfo unid='" + std::string(31, '0') +
           std::to_string(i) + "'/><item name='Subject'><text>d" + std::to_string(i) +
           "</text></item></document>";
  };
  std::string doc = "<database>";
  for (int i = 0; i < 5; ++i) doc += document(i);
  doc += "</database>";
  WriteFile(dir + "/Trash.dxl", doc);
  WriteFile(dir + "/Junk Mail.dxl", doc);
  // Only the last document is also in a kept folder.
  WriteFile(dir + "/Inbox.dxl", "<database>" + document(4) + "</database>");
  const ImportResult r = Import(
      {{dir + "/Trash.dxl", ""}, {dir + "/Junk Mail.dxl", ""}, {dir + "/Inbox.dxl", ""}}, dir + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  const LNDatabase db = Open(dir + "/out.nsf");
  EXPECT_EQ(Subjects(db, "($All)"), (Strings{"d4"}));
  EXPECT_EQ(Subjects(db, "($Trash)").size(), 5u);
  EXPECT_EQ(Subjects(db, "($JunkMail)").size(), 5u);
}

TEST_F(ImportedMailboxTest, LargeAttachmentsAndBodiesPassThroughTemporaryFiles) {
  const std::string dir = MakeTempFolder("large");
  // 3 MiB of attachment and a body of 2 MB: both above what is held in memory.
  std::string bytes;
  for (int i = 0; i < 3 << 20; ++i) bytes.push_back(static_cast<char>((i * 131) ^ (i >> 9)));
  const std::string base64 = RunCapture("base64 -w 76 " + [&] {
    WriteFile(dir + "/big.bin", bytes);
    return dir + "/big.bin";
  }());
  std::string body;
  for (int i = 0; i < 20000; ++i) body += "<par>Paragraph " + std::to_string(i) + " of a long body.</par>";
  WriteFile(dir + "/Inbox.dxl",
            "<database><document form='Memo'><item name='Body'><richtext>" + body +
                "</richtext></item><item name='$FILE'><object><file name='big.bin'><filedata>" + base64 +
                "</filedata></file></object></item></document></database>");
  const ImportResult r = Import({{dir + "/Inbox.dxl", ""}}, dir + "/out.nsf");
  ASSERT_TRUE(r.ok) << r.error;
  const LNDatabase db = Open(dir + "/out.nsf");
  const LNDocument doc = Document(db, NoteIds(db, "($Inbox)")[0]);
  const std::string text = Rich(doc, "Body");
  EXPECT_EQ(text.substr(0, 32), "Paragraph 0 of a long body.\r\nPar");
  EXPECT_NE(text.find("Paragraph 19999 of a long body."), std::string::npos);
  LNItemArray attachments;
  ASSERT_EQ(doc.GetAttachments(&attachments), LNNOERROR);
  ASSERT_EQ(LNAttachment(attachments[0]).Detach((dir + "/back.bin").c_str()), LNNOERROR);
  EXPECT_TRUE(ReadFile(dir + "/back.bin") == bytes);
}

}  // namespace
}  // namespace ostrel::test
