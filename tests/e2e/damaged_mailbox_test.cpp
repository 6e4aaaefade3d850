// A small hand-made mailbox with the damage and the odd names real mail databases hold, through
// the real print chain with one and with two workers: every item, attachment and folder that
// does not come out whole is named in the summary and makes the status 1; damaged bodies keep
// their text; no header row is forged; created names hold no control characters; two folders
// of one name are each converted once; the documents that no folder holds are counted and,
// with --unfiled, converted; names from the mail reach the terminal escaped; the report names
// what did not come out whole item by item.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "e2e_support.h"
#include "platform/notesapi/import_damage.h"
#include "report/report_reader.h"
#include "support/test_env.h"
#include "test_database.h"

namespace ostrel::e2e {
namespace {

NsfNote Mail(const std::string& subject, std::vector<NsfItem> body) {
  NsfNote n;
  n.items = {TextItem("Subject", {subject}), TextItem("From", {"Ann Lee"}), TextItem("SendTo", {"Bo Yu"})};
  for (NsfItem& item : body) n.items.push_back(std::move(item));
  return n;
}

NsfItem Rich(const std::string& markup) { return RichTextItem("Body", markup); }

// Writes the mailbox; returns its path.
std::string WriteMailbox(const std::string& folder) {
  const std::string path = folder + "/mail.nsf";
  NsfNote attachments = Mail("Attachments", {Rich("<richtext><par>See the files.</par></richtext>")});
  attachments.attachments = {{"report.tar.tar", "first"},
                             {"report.tar.tar", "second"},
                             {"x\xE2\x80\xAE"
                              "txt.exe",
                              "reversed"},
                             {"short\x1b.bin", "abc"}};
  NsfNote calendar = Mail("Line one\r\nLine two", {Rich("<richtext><par>Agenda</par></richtext>")});
  calendar.items.push_back(TextItem("Location", {"Room 1"}));
  NsfNote unfiled = Mail("Calendar only", {Rich("<richtext><par>Dentist at nine</par></richtext>")});
  unfiled.items.push_back(TextItem("Location", {"Surgery"}));
  const std::vector<NsfNote> notes = {
      Mail("Whole mail", {Rich("<richtext><par>Everything is here.</par></richtext>")}),  // 0
      Mail("Damaged body", {Rich("<richtext><par>Recovered words <run>still here")}),     // 1
      Mail("Numbers as body", {NumberItem("Body", {"42"})}),                              // 2
      Mail("Forged\r\nFrom:Mallory", {TextItem("Body", {"Forged body"})}),                // 3
      attachments,                                                                        // 4
      calendar,                                                                           // 5
      Mail("Imported",
           {Rich("<richtext><par>Imported text</par></richtext>"),
            TextItem(kImportDamagedItem, {"CopyTo: a date that cannot be read (Inbox.dxl line 44)"})}),  // 6
      Mail("First projects mail", {Rich("<richtext><par>one</par></richtext>")}),                        // 7
      Mail("Second projects mail", {Rich("<richtext><par>two</par></richtext>")}),                       // 8
      unfiled,                                                                                           // 9
  };
  test::WriteTestDatabase(path, notes,
                          {{"($Inbox)", true, {0, 1, 2, 3, 4, 5, 6, 0}},
                           {"Projects", true, {7}},
                           {"Projects2", true, {8}},
                           {"Evil", true, {0}},
                           {"($All)", false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                           {"($Calendar)", false, {5, 9}}},
                          true);
  // The last Inbox entry names no note; the short attachment's stored size is more than its
  // data; the second "Projects" is the same name stored as bytes (a row of its own); a folder
  // name holds an escape sequence that would retitle a terminal.
  test::AlterTestDatabase(
      path,
      "UPDATE view_entries SET note_id = 'x' WHERE view_id = (SELECT view_id FROM views WHERE name = "
      "'($Inbox)') "
      "AND position = (SELECT MAX(position) FROM view_entries WHERE view_id = (SELECT view_id FROM views "
      "WHERE name = '($Inbox)'));"
      "UPDATE attachments SET size = 10 WHERE name = 'short' || char(27) || '.bin';"
      "UPDATE views SET name = CAST('Projects' AS BLOB) WHERE name = 'Projects2';"
      "UPDATE views SET name = 'Evil' || char(27) || ']0;owned' || char(7) WHERE name = 'Evil'");
  return path;
}

// The summary without its last line (the time taken), with the destination written as DEST.
std::string Summary(const std::string& out, const std::string& dest) {
  std::string s = out.substr(0, out.find("Time taken:"));
  for (std::size_t at; (at = s.find(dest)) != std::string::npos;) s.replace(at, dest.size(), "DEST");
  return s;
}

std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(DamagedMailbox, EverythingThatDidNotComeOutWholeIsNamedWithOneOrTwoWorkers) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("damaged");
  const std::string nsf = WriteMailbox(work);

  const CommandResult listed = RunOstrelconv("--list-folders " + Quote(nsf));
  EXPECT_EQ(listed.out, "($Inbox)\nProjects\nProjects\nEvil\\x1b]0;owned\\x07\n($All)\n") << listed.err;

  const std::string dest = work + "/one";
  const CommandResult one = RunOstrelconv("--convert " + Quote(nsf) + " --dest " + Quote(dest) +
                                          " --jobs 1 --unfiled Unfiled --report " + Quote(work + "/one.csv"));
  EXPECT_EQ(one.exit_code, 1) << one.out << one.err;
  const std::string summary =
      "Process Completed : " + nsf +
      "\n"
      "Run complete\n"
      "Output folder: DEST/MAIL\n"
      "Items converted: 11\n"
      "Items converted, but not whole: 4\n"
      "  DEST/MAIL/Inbox/Damaged body - converted with a damaged body\n"
      "  DEST/MAIL/Inbox/Numbers as body - converted with a damaged body\n"
      "  DEST/MAIL/Inbox/Attachments - damaged attachment \"short\\x1b.bin\": 3 of 10 bytes written\n"
      "  DEST/MAIL/Inbox/Imported - marked damaged by the import: CopyTo: a date that cannot be read "
      "(Inbox.dxl line 44)\n"
      "Items without PDF: 1\n"
      "  DEST/MAIL/Inbox/(entry 8) - the document cannot be opened: The entry of the view or folder is "
      "damaged\n"
      "Documents in no converted folder: 1 (converted into Unfiled)\n";
  EXPECT_EQ(Summary(one.out, dest), summary);
  // Names from the mail reach the terminal with their control characters escaped.
  EXPECT_NE(one.err.find("  Evil\\x1b]0;owned\\x07 of mail.nsf: 1 item\n"), std::string::npos) << one.err;
  EXPECT_EQ(one.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(one.err.find('\x1b'), std::string::npos);

  const std::string mail = dest + "/MAIL/";
  const std::set<std::string> tree = {"Evil_]0;owned_/",
                                      "Evil_]0;owned_/Whole mail.pdf",
                                      "Inbox/",
                                      "Inbox/Attachments.pdf",
                                      "Inbox/AttachmentsAttachments/",
                                      "Inbox/AttachmentsAttachments/report.tar.tar",
                                      "Inbox/AttachmentsAttachments/report.tar0.tar",
                                      "Inbox/AttachmentsAttachments/short_.bin",
                                      "Inbox/AttachmentsAttachments/x_txt.exe",
                                      "Inbox/Damaged body.pdf",
                                      "Inbox/Forged  From_Mallory.pdf",
                                      "Inbox/Imported.pdf",
                                      "Inbox/Line one__Line two.pdf",
                                      "Inbox/Numbers as body.pdf",
                                      "Inbox/Whole mail.pdf",
                                      "Projects/",
                                      "Projects/First projects mail.pdf",
                                      "Projects0/",
                                      "Projects0/Second projects mail.pdf",
                                      "Unfiled/",
                                      "Unfiled/Calendar only.pdf"};
  EXPECT_EQ(TreeBelow(mail), tree);

  // The report: one record per item, with the status and damage of each.
  std::string error;
  const std::optional<Report> report = ReadReport(work + "/one.csv", &error);
  ASSERT_TRUE(report) << error;
  std::map<std::string, const ItemRecord*> by_item;  // folder/subject
  for (const ItemRecord& r : report->items) by_item[r.key.folder + "/" + r.subject] = &r;
  ASSERT_EQ(report->items.size(), 12u);
  ASSERT_EQ(by_item.size(), 12u);
  const struct {
    const char* subject;  // folder/subject
    const char* status;
    std::vector<std::string> damaged_attachments;
  } expected[] = {{"($Inbox)/Damaged body", "converted, not whole", {}},
                  {"($Inbox)/Attachments", "converted, not whole", {"short\x1b.bin"}},
                  {"($Inbox)/Imported", "converted, not whole", {}},
                  {"($Inbox)/Whole mail", "converted", {}},
                  {"Unfiled/Calendar only", "converted", {}},
                  {"($Inbox)/", "failed", {}}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.subject);
    ASSERT_TRUE(by_item.count(e.subject));
    const ItemRecord& r = *by_item[e.subject];
    EXPECT_EQ(r.status, e.status);
    EXPECT_EQ(r.damage.empty(), std::string(e.status) != "converted, not whole");
    EXPECT_EQ(r.damaged_attachments, e.damaged_attachments);
  }
  EXPECT_EQ(by_item["($Inbox)/Attachments"]->damage,
            std::vector<std::string>{"damaged attachment \"short\x1b.bin\": 3 of 10 bytes written"});
  EXPECT_EQ(by_item["($Inbox)/"]->key.entry, 8);

  EXPECT_EQ(test::ReadFile(mail + "Inbox/AttachmentsAttachments/report.tar0.tar"), "second");
  EXPECT_EQ(test::ReadFile(mail + "Inbox/AttachmentsAttachments/short_.bin"), "abc");
  // Damaged bodies keep their text.
  EXPECT_NE(PdfText(mail + "Inbox/Damaged body.pdf").find("Recovered words still here"), std::string::npos);
  EXPECT_NE(PdfText(mail + "Inbox/Numbers as body.pdf").find("\n42\n"), std::string::npos);
  // The subject stays on its row; the sender row is the real sender's.
  const std::string forged = PdfText(mail + "Inbox/Forged  From_Mallory.pdf");
  EXPECT_EQ(forged.rfind("Subject:\nFrom:\nSendTo:\n", 0), 0u) << forged;
  EXPECT_NE(forged.find("\nForged From:Mallory\nAnn Lee\nBo Yu\n"), std::string::npos) << forged;

  // Two workers: the same summary, the items in the order the workers report them.
  const std::string two_dest = work + "/two";
  const CommandResult two = RunOstrelconv("--convert " + Quote(nsf) + " --dest " + Quote(two_dest) +
                                          " --jobs 2 --unfiled Unfiled --verbose");
  EXPECT_EQ(two.exit_code, 1) << two.out << two.err;
  EXPECT_NE(two.err.find("Saving Folder Evil\\x1b]0;owned\\x07\\..."), std::string::npos) << two.err;
  EXPECT_EQ(two.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(SortedLines(Summary(two.out, two_dest)), SortedLines(summary));
  EXPECT_EQ(TreeBelow(two_dest + "/MAIL/"), tree);
}

}  // namespace
}  // namespace ostrel::e2e
