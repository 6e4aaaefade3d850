// ostrelconv end to end: generated mailboxes through the real print chain (rtfprint, the
// virtual printer, psconv, Ghostscript), checked against nsfgen's summary and against golden
// files, and read back with pdftotext and qpdf.
#include <gtest/gtest.h>

#include <sstream>

#include "e2e_support.h"
#include "expected_tree.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A golden file of tests/e2e/golden: expected output written down and reviewed by hand, so a
// changed golden file is a reviewed change.
std::string Golden(const std::string& name) {
  return test::ReadFile(std::string(OSTREL_SOURCE_DIR) + "/tests/e2e/golden/" + name);
}

// The tree as a plain listing: one path per line, folders ending in "/", in byte order.
std::string Listing(const std::set<std::string>& tree) {
  std::string text;
  for (const std::string& path : tree) text += path + "\n";
  return text;
}

// Splits the actual tree into the entries outside attachment folders and the file count of
// each attachment folder.
void CheckTree(const std::string& root, const ExpectedTree& expected) {
  std::set<std::string> outside;
  std::map<std::string, int> attachments;
  for (const std::string& path : TreeBelow(root)) {
    bool inside = false;
    for (const auto& [folder, count] : expected.attachment_folders) {
      if (path.rfind(folder, 0) == 0 && path != folder) {
        ++attachments[folder];
        inside = true;
      }
    }
    if (!inside) outside.insert(path);
  }
  std::set<std::string> wanted = expected.entries;
  for (const auto& [folder, count] : expected.attachment_folders) wanted.insert(folder);
  std::vector<std::string> missing, unexpected;
  for (const std::string& p : wanted)
    if (!outside.count(p)) missing.push_back(p);
  for (const std::string& p : outside)
    if (!wanted.count(p)) unexpected.push_back(p);
  EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);
  EXPECT_TRUE(unexpected.empty()) << "unexpected: " << ::testing::PrintToString(unexpected);
  for (const auto& [folder, count] : expected.attachment_folders)
    EXPECT_EQ(attachments[folder], count) << folder;
}

class ListRunInEverySavingMode : public ::testing::TestWithParam<const char*> {};

TEST_P(ListRunInEverySavingMode, TreeMatchesTheSummaryAndPdfsReadBack) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("e2e");
  const std::string nsf = work + "/edge.nsf";
  const auto summary = GenerateMailbox("edge", nsf, 0, 1);  // the seed of the golden files

  const CommandResult listed = RunOstrelconv("--list-folders " + Quote(nsf));
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  const std::vector<std::string> folders = Lines(listed.out);
  for (const char* f :
       {"($Inbox)", "Projects\\2009", "Проекты", "Archive: 2010?", "($Meetings)", "My Contacts"})
    EXPECT_NE(std::find(folders.begin(), folders.end(), f), folders.end()) << f;
  EXPECT_EQ(std::find(folders.begin(), folders.end(), "($Calendar)"), folders.end());

  const std::string dest = work + "/out";
  // One worker: default names are numbered in folder order, as the golden tree has them.
  const CommandResult run = RunOstrelconv("--convert " + Quote(nsf) + " --dest " + Quote(dest) + " --mode " +
                                          GetParam() + " --jobs 1 --verbose");
  // The items that are not whole are named and make the status 1; the two calendar entries
  // without invitees ("Dentist" and one without subject) live only in ($Calendar) and ($All).
  EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "Process Completed : " + nsf)) << run.out;
  // The damaged body and the broken MIME mails are named; only the best-quality RTF draws
  // pictures and objects, so only it names the picture and the object it cannot show.
  const std::string inbox = "\n  " + dest + "/EDGE/Inbox/";
  const bool best = std::string(GetParam()) == "rtf-best";
  const std::string not_whole =
      std::string("Items converted, but not whole: ") + (best ? "6" : "4") + inbox +
      "Damaged rich text - converted with a damaged body" +
      (best ? inbox + "Pictures of every format - picture not shown" + inbox +
                  "OLE object without a preview - object not shown"
            : "") +
      inbox + "MIME without closing boundary - damaged MIME: missing closing boundary" + inbox +
      "MIME with a 20 MB picture - picture not shown" + inbox + "MIME encrypted - encrypted body\n" +
      "Items without PDF: 0\nDocuments in no converted folder: 2\n";
  EXPECT_TRUE(Contains(run.out, not_whole)) << run.out;
  EXPECT_TRUE(Contains(run.out, "Output folder: " + dest + "/EDGE")) << run.out;
  EXPECT_TRUE(Contains(run.err, "Saving Folder 1 of ")) << run.err;
  EXPECT_TRUE(Contains(run.err, "Saving Folder Inbox...")) << run.err;

  std::vector<std::string> converted;
  for (const std::string& f : folders)
    if (!Contains(f, "$All")) converted.push_back(f);
  const ExpectedTree expected = ComputeExpectedTree(summary, converted, ContactFullNames(nsf));
  ASSERT_GT(expected.kinds.size(), 60u);
  EXPECT_TRUE(Contains(run.out, "Items converted: " + std::to_string(expected.kinds.size()) + "\n"))
      << run.out;
  const std::string out = dest + "/EDGE/";
  CheckTree(out, expected);
  // The saving mode changes no name.
  EXPECT_EQ(Listing(TreeBelow(out)), Golden("edge_tree.txt"));

  // Attachment names: duplicates, no extension, unsafe characters, the contact photo.
  const std::string files = out + "Inbox/Attachments of every sortAttachments/";
  for (const char* f : {"report.pdf", "report0.pdf", "README.", "a_b_.txt"})
    EXPECT_TRUE(test::FileExists(files + f)) << f;
  EXPECT_EQ(test::ReadFile(files + "README."), "Read me first.\n");
  EXPECT_TRUE(test::FileExists(out + "My Contacts/ContectName0Attachments/ContactPhoto.jpg"));

  // Header and body text.
  const std::string budget = PdfText(out + "Inbox/Budget 2009 first draft.pdf");
  for (const char* t : {"Subject:", "Budget 2009 first draft", "MailDate:", "From:", "SendTo:"})
    EXPECT_TRUE(Contains(budget, t)) << t << "\n" << budget;
  // The whole text of one e-mail (its date is fixed by the mailbox), header block and body.
  if (std::string(GetParam()) == "text") {
    EXPECT_EQ(budget, Golden("budget_email_text_mode.txt"));
  }
  const std::string dots = PdfText(out + "Inbox/Dot recipients.pdf");
  EXPECT_TRUE(Contains(dots, "Recipients are only dots.")) << dots;
  EXPECT_FALSE(Contains(dots, "SendTo:")) << dots;
  EXPECT_TRUE(Contains(PdfText(out + "Journals/JournalName0.pdf"), "DiaryDate:"));
  const std::string dot_location = PdfText(out + "Calendar/Location is a dot.pdf");
  EXPECT_TRUE(Contains(dot_location, "Location:")) << dot_location;
  const std::string contact = PdfText(out + "My Contacts/ContectName0.pdf");
  for (const char* t : {"Job Title: Project Manager", "Phone Numbers", "Company Name: Acme Ltd"})
    EXPECT_TRUE(Contains(contact, t)) << t << "\n" << contact;
  // Group titles stand on lines of their own.
  for (const char* t : {"\nPhone Numbers\n", "\nOther Information\n"})
    EXPECT_TRUE(Contains(contact, t)) << t << "\n" << contact;
  const std::string unicode = PdfText(out + "Проекты/Grüße – Привет – 日本語 😀.pdf");
  for (const char* t : {"Grüße", "Русский", "日本語のテキスト"})
    EXPECT_TRUE(Contains(unicode, t)) << t << "\n" << unicode;
  const std::string nested = PdfText(out + "Projects/2009/Project archive 2009.pdf");
  EXPECT_TRUE(Contains(nested, "Project archive 2009")) << nested;
  // A blank body gives way to the report's own fields; dates print with their zone.
  const std::string report = PdfText(out + "Inbox/Delivery failure report.pdf");
  EXPECT_TRUE(Contains(report,
                       "\nDeliveredDate: 08/08/2014 01:18:35 PM -04:00\n"
                       "FailureReason: User bob.gone not listed in Domino Directory\n"
                       "IntendedRecipient: bob.gone@acme.example\n"))
      << report;
  const std::string zoned = PdfText(out + "Inbox/Posted in New York.pdf");
  EXPECT_TRUE(Contains(zoned, "\nPosted in New York\n08/08/2014 01:18:33 PM -04:00\n")) << zoned;
  // An embedded object's storage is one attachment named after the object.
  EXPECT_EQ(test::ReadFile(out + "Inbox/OLE object with a previewAttachments/Budget 2014.ole"),
            "OLE storage of Budget 2014");
}

INSTANTIATE_TEST_SUITE_P(Modes, ListRunInEverySavingMode, ::testing::Values("text", "rtf", "rtf-best"),
                         [](const auto& info) {
                           return std::string(info.param) == "rtf-best" ? std::string("rtf_best")
                                                                        : std::string(info.param);
                         });

}  // namespace
}  // namespace ostrel::e2e
