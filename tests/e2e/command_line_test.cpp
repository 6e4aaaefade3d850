// ostrelconv's command line: usage errors, failing sources, single-source runs with the
// "ConvertedItems" folder rule and encryption, over-long paths and untrusted names.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_support.h"
#include "platform/notesapi/nsf_writer.h"
#include "platform/os/paths.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

// Matches part anywhere in text, so a message is checked by a fragment and may carry more text
// around it.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One command line, the exit code it must end with, and a fragment of the message it must print.
struct UsageCase {
  std::string args;
  int exit_code;
  const char* message;  // expected on standard error (standard output for exit code 0)
};

TEST(CommandLine, UsageErrorsAreClearAndExitWithTwo) {
  const std::string work = test::MakeTempFolder("usage");
  const std::string nsf = work + "/tiny.nsf";
  // A real two-item mailbox, named only by the last two cases.
  GenerateMailbox("bench", nsf, 2);
  const std::string d = " --dest " + Quote(work + "/out");
  const std::string tiny = Quote(nsf);
  // The earlier cases name a.nsf, which is never created, so their errors must come from the
  // arguments alone. The last two open the real mailbox: one names a folder it lacks, the other
  // asks to encrypt and deny printing without a permission password file.
  const std::vector<UsageCase> cases = {
      {"", 2, "Usage: ostrelconv SOURCE... -o DIR"},
      {"--help", 0, "--list-databases SERVER"},
      {"--convert", 2, "--convert needs at least one SOURCE.nsf"},
      {"--convert a.nsf", 2, "--convert needs --dest DIR"},
      {"--convert a.nsf --dest d --mode pdf", 2, "--mode takes text, rtf or rtf-best"},
      {"--convert a.nsf --dest d --open-password secret", 2, "passwords are not taken from the command line"},
      {"--convert a.nsf --dest d --deny print", 2, "need --encrypt"},
      {"--convert a.nsf --dest d --encrypt --deny fly", 2, "--deny takes print, copy, modify and annotate"},
      {"--convert a.nsf b.nsf --folder X --dest d", 2, "--folder works with exactly one source"},
      {"--convert a.nsf --dest d --list-servers", 2, "give only one of"},
      {"--bogus", 2, "unknown option \"--bogus\""},
      {"--convert a.nsf --dest d --paper A3", 2, "--paper takes A4 or letter"},
      {"--convert " + tiny + " --folder Nowhere" + d, 2, "no view or folder \"Nowhere\""},
      {"--convert " + tiny + d + " --encrypt --deny print", 2, "Please enter the Permission Password."},
  };
  // The message is searched on standard output for exit code 0 and on standard error otherwise.
  for (const UsageCase& c : cases) {
    const CommandResult r = RunOstrelconv(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args << "\n" << r.err;
    EXPECT_TRUE(Contains(c.exit_code == 0 ? r.out : r.err, c.message)) << c.args << "\n" << r.out << r.err;
  }
  // None of the refused runs may leave a ConvertedItems folder in the destination.
  EXPECT_FALSE(test::FileExists(work + "/out/ConvertedItems"));
}

TEST(CommandLine, ASourceThatFailsIsReportedAndTheOthersAreConverted) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("fail");
  // The mixed-case name shows the output folder, TINY below, is the file's stem in upper case.
  const std::string nsf = work + "/Tiny.Nsf";
  GenerateMailbox("bench", nsf, 2);
  // The missing source comes first, so the run has to go on to the real one after the failure.
  const CommandResult r = RunOstrelconv("--convert " + Quote(work + "/missing.nsf") + " " + Quote(nsf) +
                                        " --dest " + Quote(work + "/out"));
  // Exit code 1 because one source failed, though the other was converted.
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Fail to save : " + work + "/missing.nsf - ")) << r.out;
  EXPECT_TRUE(Contains(r.out, "Process Completed : " + nsf)) << r.out;
  EXPECT_TRUE(Contains(r.out, "Output folder: " + work + "/out\n")) << r.out;
  EXPECT_TRUE(Contains(r.out, "Items without PDF: 0")) << r.out;
  EXPECT_TRUE(std::filesystem::is_directory(work + "/out/TINY")) << r.out;
}

TEST(CommandLine, ItemsThatGetNoPdfAreNamedAndFailTheRun) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("nopdf");
  const std::string nsf = work + "/sample.nsf";
  GenerateMailbox("sample", nsf);
  // A print helper that ends without producing anything.
  const CommandResult r =
      RunOstrelconv("--convert " + Quote(nsf) + " --folder 'My Contacts' --dest " + Quote(work + "/out"),
                    "OSTREL_RTFPRINT=/bin/false ");
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Process Completed : " + nsf)) << r.out;  // the status text stays
  // All three contacts of the folder end without a PDF and are counted in that total.
  EXPECT_TRUE(Contains(r.out, "Items converted: 0\nItems without PDF: 3\n")) << r.out;
  for (const char* name : {"David Okafor", "Eva Novak", "Farid Haddad"})
    EXPECT_TRUE(
        Contains(r.out, "  " + work + "/out/ConvertedItems/My Contacts/" + name + " - rtfprint ended"))
        << name << "\n"
        << r.out;
}

TEST(CommandLine, DatabasesOnAServerAreListedAndConverted) {
  InstallPrinter();
  const std::string notes = MachineRoot() + "/notes";
  std::filesystem::create_directories(notes + "/data");
  std::filesystem::create_directories(notes + "/alpha/mail");
  // notes.ini names a local data directory and one server, Alpha, whose databases sit under the
  // alpha directory.
  test::WriteFile(notes + "/notes.ini", "[Notes]\nDirectory=data\nServer1=Alpha\nServer1_Directory=alpha\n");
  GenerateMailbox("bench", notes + "/alpha/mail/jdoe.nsf", 2);

  const CommandResult servers = RunOstrelconv("--list-servers");
  EXPECT_EQ(servers.exit_code, 0) << servers.err;
  EXPECT_EQ(servers.out, "Alpha\n");
  const CommandResult databases = RunOstrelconv("--list-databases Alpha");
  EXPECT_EQ(databases.exit_code, 0) << databases.err;
  // Each database is listed as its path relative to the server directory, a tab, then its file
  // name.
  EXPECT_EQ(databases.out, "mail/jdoe.nsf\tjdoe.nsf\n");
  // An empty server name looks in the local data directory, which holds no database, so the
  // listing ends with exit code 1.
  const CommandResult local = RunOstrelconv("--list-databases ''");
  EXPECT_EQ(local.exit_code, 1);
  EXPECT_TRUE(Contains(local.err, "No file found in selected server")) << local.err;

  const std::string dest = test::MakeTempFolder("server");
  // The source is named relative to the server's directory, not as a file path.
  const CommandResult run = RunOstrelconv("--convert mail/jdoe.nsf --server Alpha --dest " + Quote(dest));
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "Process Completed : mail/jdoe.nsf (server Alpha)")) << run.out;
  EXPECT_TRUE(std::filesystem::is_directory(dest + "/JDOE")) << run.out;
}

TEST(CommandLine, SingleSourceRunSavesTheNamedFoldersEncryptedIntoConvertedItems) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("single");
  const std::string nsf = work + "/edge.nsf";
  GenerateMailbox("edge", nsf);
  // Both password files end with a newline. qpdf accepting "opensesame" below shows that the
  // newline is not read as part of the password.
  test::WriteFile(work + "/open.txt", "opensesame\n");
  test::WriteFile(work + "/perm.txt", "ownerword\n");
  // The folder names hold a colon, a question mark, Cyrillic letters and a trailing backslash,
  // which is dropped from the output folder.
  const std::string args =
      "--convert " + Quote(nsf) + " --folder 'Archive: 2010?' --folder 'Проекты\\'" + " --dest " +
      Quote(work + "/out") + " --mode rtf --encrypt" + " --open-password-file " + Quote(work + "/open.txt") +
      " --deny print,copy --permission-password-file " + Quote(work + "/perm.txt") +
      " --jobs 1 --verbose";  // one worker: the folders one after another, in the given order
  const CommandResult first = RunOstrelconv(args);
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_LT(first.err.find("Saving Folder Archive: 2010?\\..."), first.err.find("Saving Folder Проекты\\..."))
      << first.err;
  EXPECT_TRUE(Contains(first.out, "Items converted: 2")) << first.out;

  const std::string base = work + "/out/ConvertedItems/";
  EXPECT_EQ(TreeBelow(base), (std::set<std::string>{
                                 "Archive: 2010?/",
                                 "Archive: 2010?/Attachments of every sort.pdf",
                                 "Archive: 2010?/Attachments of every sortAttachments/",
                                 "Archive: 2010?/Attachments of every sortAttachments/README.",
                                 "Archive: 2010?/Attachments of every sortAttachments/a_b_.txt",
                                 "Archive: 2010?/Attachments of every sortAttachments/report.pdf",
                                 "Archive: 2010?/Attachments of every sortAttachments/report0.pdf",
                                 "Проекты/",
                                 "Проекты/Grüße – Привет – 日本語 😀.pdf",
                             }));
  const std::string pdf = base + "Archive: 2010?/Attachments of every sort.pdf";
  int rc = -1;
  // With --requires-password, qpdf exits 0 only when the file is encrypted and needs a password to
  // open.
  test::RunCapture("qpdf --requires-password " + Quote(pdf), &rc);
  EXPECT_EQ(rc, 0);  // an open password is needed
  const std::string as_user = test::RunCapture("qpdf --show-encryption --password=opensesame " + Quote(pdf));
  // Denying print and copy leaves annotation allowed, as each line of qpdf's report shows.
  for (const char* t : {"Supplied password is user password", "print high resolution: not allowed",
                        "extract for any purpose: not allowed", "modify annotations: allowed"})
    EXPECT_TRUE(Contains(as_user, t)) << t << "\n" << as_user;
  EXPECT_TRUE(Contains(test::RunCapture("qpdf --show-encryption --password=ownerword " + Quote(pdf)),
                       "Supplied password is owner password"));
  EXPECT_TRUE(Contains(PdfText(pdf, "opensesame"), "Attachments of every sort"));
  // Without the open password, no text can be read from the PDF.
  EXPECT_EQ(PdfText(pdf), "");

  // The destination now holds ConvertedItems: the next run goes to ConvertedItems0.
  const CommandResult second = RunOstrelconv(args);
  EXPECT_EQ(second.exit_code, 0) << second.err;
  // Only the Cyrillic folder's PDF is checked in the second tree.
  EXPECT_TRUE(test::FileExists(work + "/out/ConvertedItems0/Проекты/Grüße – Привет – 日本語 😀.pdf"));
}

TEST(CommandLine, AFolderWhosePathIsTooLongIsSkippedAndReported) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("long");
  const std::string nsf = work + "/edge.nsf";
  GenerateMailbox("edge", nsf);
  std::string dest = work;
  while (dest.size() < 225) dest += "/" + std::string(std::min<std::size_t>(40, 225 - dest.size() - 1), 'd');
  const CommandResult r =
      RunOstrelconv("--convert " + Quote(nsf) + " --folder 'Empty Folder' --dest " + Quote(dest));
  EXPECT_EQ(r.exit_code, 1) << r.out << r.err;
  EXPECT_TRUE(Contains(r.err, "the output path of folder Empty Folder\\ would be longer than 244 characters"))
      << r.err;
  EXPECT_TRUE(Contains(r.out, "Folders skipped: 1")) << r.out;
  // The folder is skipped before anything is created for it.
  EXPECT_FALSE(std::filesystem::exists(dest + "/ConvertedItems/Empty Folder"));
}

TEST(CommandLine, UntrustedNamesStayInsideTheirFolders) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("names");
  const std::string nsf = work + "/names.nsf";
  {
    NsfWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Create(nsf, &error)) << error;
    std::vector<LNNOTEID> ids;
    // Subjects made only of dots, or holding slashes, would name paths outside the folder if used
    // as they stand.
    for (const char* subject : {"..", ".", "../../escape"}) {
      NsfNote note;
      note.items.push_back(TextItem("Subject", {subject}));
      note.items.push_back(TextItem("Body", {"body"}));
      ids.push_back(writer.AddNote(note));
    }
    NsfNote files;
    files.items.push_back(TextItem("Subject", {"files"}));
    // Attachment names of dots, a relative climb and an absolute path, each with its own contents.
    files.attachments = {{"..", "a"}, {".", "b"}, {"../../up.txt", "c"}, {"/etc/passwd", "d"}};
    ids.push_back(writer.AddNote(files));
    writer.AddView("..\\.", true, ids);  // two levels: ".." and "."
    ASSERT_TRUE(writer.Finish(&error)) << error;
  }
  // dest sits two levels below work/a, so anything written through "../.." would still land inside
  // the tree checked below.
  const std::string dest = work + "/a/b/out";
  const CommandResult r = RunOstrelconv("--convert " + Quote(nsf) + " --dest " + Quote(dest));
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // Names made only of dots become one underscore per dot, and slashes become underscores while
  // the dots beside them stay. Attachment names without an extension gain a trailing dot. Nothing
  // appears outside b/out/NAMES.
  EXPECT_EQ(TreeBelow(work + "/a"), (std::set<std::string>{
                                        "b/",
                                        "b/out/",
                                        "b/out/NAMES/",
                                        "b/out/NAMES/__/",
                                        "b/out/NAMES/__/_/",
                                        "b/out/NAMES/__/_/__.pdf",
                                        "b/out/NAMES/__/_/_.pdf",
                                        "b/out/NAMES/__/_/.._.._escape.pdf",
                                        "b/out/NAMES/__/_/files.pdf",
                                        "b/out/NAMES/__/_/filesAttachments/",
                                        "b/out/NAMES/__/_/filesAttachments/__.",
                                        "b/out/NAMES/__/_/filesAttachments/_.",
                                        "b/out/NAMES/__/_/filesAttachments/.._.._up.txt",
                                        "b/out/NAMES/__/_/filesAttachments/_etc_passwd.",
                                    }))
      << r.out << r.err;
}

}  // namespace
}  // namespace ostrel::e2e
