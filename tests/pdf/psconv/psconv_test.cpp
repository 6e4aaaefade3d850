// The job runner with the real Ghostscript library, read back with qpdf, pdfinfo and pdftotext.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pdf/gsdetect/ghostscript_registry.h"
#include "pdf/jobfile/document_info.h"
#include "pdf/jobfile/job_settings.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

// Two pages of text without a page size of their own.
constexpr char kJob[] =
    "%!PS\n/Helvetica findfont 24 scalefont setfont\n"
    "72 720 moveto (Hello Ostrel page one) show showpage\n"
    "72 720 moveto (Second page text) show showpage\n";

// Fixture that finds an installed Ghostscript and writes the settings file for it. It then runs
// the psconv binary with a job on standard input and inspects the PDF at TempPdfPath() and the log
// in RunFolder().
class PsConvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const GhostscriptSearch gs = FindGhostscript();
    // A machine without Ghostscript fails every test here rather than skipping them.
    ASSERT_TRUE(gs.installation) << "Ghostscript must be installed";
    settings_.library_path = gs.installation->dll;
    settings_.library_dirs = gs.installation->lib;
    settings_.pdf.paper_size = u"A4";
  }

  // Each call writes the job into a fresh temporary folder and returns psconv's exit code. The
  // tests expect 0 even for failed jobs, whose failure shows only in the log and in the missing
  // PDF.
  int Run(const std::string& job) {
    const std::string input = test::MakeTempFolder("job") + "/job.ps";
    test::WriteFile(input, job);
    SpawnOptions options;
    options.stdin_path = input;
    return RunProcess(test::BinPath("psconv"), {}, options);
  }

  // The current settings_ are written first, so changes a test makes take effect at its next
  // Convert.
  int Convert(const std::string& job = kJob) {
    EXPECT_TRUE(WriteJobSettings(settings_));
    return Run(job);
  }

  static std::string Pdf() { return TempPdfPath(); }
  static std::string Log() { return JoinPath(RunFolder(), "psconv.log"); }
  // Runs qpdf on the output PDF with stderr merged into the returned text. rc receives the exit
  // code when given.
  static std::string Qpdf(const std::string& args, int* rc = nullptr) {
    return test::RunCapture("qpdf " + args + " '" + Pdf() + "' 2>&1", rc);
  }

  JobSettings settings_;
};

TEST_F(PsConvTest, WritesTheTextOfEveryPage) {
  ASSERT_EQ(Convert(), 0);
  ASSERT_TRUE(test::FileExists(Pdf()));
  const std::string text = test::RunCapture("pdftotext '" + Pdf() + "' -");
  EXPECT_NE(text.find("Hello Ostrel page one"), std::string::npos);
  EXPECT_NE(text.find("Second page text"), std::string::npos);
  // Version 1.4 matches the -dCompatibilityLevel=1.4 line of the settings.
  EXPECT_NE(test::RunCapture("pdfinfo '" + Pdf() + "'").find("PDF version:     1.4"), std::string::npos);
  int rc = 0;
  Qpdf("--requires-password", &rc);
  EXPECT_EQ(rc, 2);  // not encrypted
  // A good job leaves no log file.
  EXPECT_FALSE(test::FileExists(Log()));
}

TEST_F(PsConvTest, PaperChoiceIsTheSizeOfPagesThatSetNone) {
  // pdfinfo reports A4 as 595 x 842 points and letter as 612 x 792.
  for (const auto& [paper, size] : {std::pair{u"A4", "595 x 842"}, std::pair{u"letter", "612 x 792"}}) {
    settings_.pdf.paper_size = paper;
    ASSERT_EQ(Convert(), 0);
    EXPECT_NE(test::RunCapture("pdfinfo '" + Pdf() + "'").find(size), std::string::npos);
  }
  // A job with its own page size keeps it.
  ASSERT_EQ(Convert("%!PS\n<< /PageSize [300 400] >> setpagedevice\nshowpage\n"), 0);
  EXPECT_NE(test::RunCapture("pdfinfo '" + Pdf() + "'").find("300 x 400"), std::string::npos);
}

TEST_F(PsConvTest, Encryption) {
  struct Case {
    const char* name;
    std::u16string open, perm;
    int requires_password;       // qpdf: 0 needs one, 2 not encrypted, 3 encrypted without one
    const char* owner_password;  // opens with owner rights
    const char* p_value;
  } cases[] = {
      {"both", u"open pw", u"perm;pw", 0, "perm;pw", "P = 65532"},
      {"permission only", u"", u"perm", 3, "perm", "P = 65532"},
      {"open only", u"open", u"", 0, "open", "P = -4"},
      {"both empty", u"", u"", 2, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings_.pdf.encrypt = true;
    settings_.pdf.open_password = c.open;
    settings_.pdf.permission_password = c.perm;
    ASSERT_EQ(Convert(), 0);
    int rc = -1;
    Qpdf("--requires-password", &rc);
    EXPECT_EQ(rc, c.requires_password);
    // qpdf opens as user with the open password when there is one, and with no password otherwise.
    const std::string user =
        c.open.empty() ? "" : " '--password=" + std::string(c.open.begin(), c.open.end()) + "'";
    // pdftotext must read the text in every case, given the open password where one is set.
    const std::string text = test::RunCapture("pdftotext -upw '" + std::string(c.open.begin(), c.open.end()) +
                                              "' '" + Pdf() + "' - 2>&1");
    EXPECT_NE(text.find("Hello Ostrel page one"), std::string::npos);
    // The both-empty case gives an unencrypted PDF, so there is no encryption to inspect.
    if (!c.owner_password) continue;
    const std::string as_user = Qpdf("--show-encryption" + user);
    // R = 3 and 128 bits match -dEncryptionR=3 and -dKeyLength=128. The open-only case, written
    // without -dPermissions, shows P = -4.
    EXPECT_NE(as_user.find("R = 3"), std::string::npos) << as_user;
    EXPECT_NE(as_user.find(c.p_value), std::string::npos) << as_user;
    EXPECT_NE(Qpdf("--show-encryption '--password=" + std::string(c.owner_password) + "'")
                  .find("is owner password"),
              std::string::npos);
    EXPECT_NE(Qpdf("--json --json-key=encrypt" + user).find("\"bits\": 128"), std::string::npos);
    if (!c.open.empty()) {
      EXPECT_NE(Qpdf("--show-encryption --password=wrong").find("Incorrect password supplied"),
                std::string::npos);
    }
  }
}

TEST_F(PsConvTest, PermissionNumbersAreHonoured) {
  struct Case {
    bool print, modify, copy, annotate;
    const char* number;
  } cases[] = {{true, true, true, true, "65532"},  {false, true, true, true, "65528"},
               {true, false, true, true, "65524"}, {true, true, false, true, "65516"},
               {true, true, true, false, "65500"}, {false, false, false, false, "65472"}};
  const auto allowed = [](bool yes) { return yes ? std::string(": allowed") : std::string(": not allowed"); };
  settings_.pdf.encrypt = true;
  settings_.pdf.permission_password = u"owner";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    settings_.pdf.allow_print = c.print;
    settings_.pdf.allow_modify = c.modify;
    settings_.pdf.allow_copy = c.copy;
    settings_.pdf.allow_annotate = c.annotate;
    ASSERT_EQ(Convert(), 0);
    const std::string enc = Qpdf("--show-encryption");
    // Each number from the settings test must reach the PDF, and qpdf's wording for every right
    // must match its flag. The print flag governs both low and high resolution printing.
    EXPECT_NE(enc.find("P = " + std::string(c.number)), std::string::npos) << enc;
    EXPECT_NE(enc.find("print low resolution" + allowed(c.print) + "\n"), std::string::npos) << enc;
    EXPECT_NE(enc.find("print high resolution" + allowed(c.print) + "\n"), std::string::npos) << enc;
    EXPECT_NE(enc.find("modify other" + allowed(c.modify) + "\n"), std::string::npos) << enc;
    EXPECT_NE(enc.find("extract for any purpose" + allowed(c.copy) + "\n"), std::string::npos) << enc;
    EXPECT_NE(enc.find("modify annotations" + allowed(c.annotate) + "\n"), std::string::npos) << enc;
  }
}

TEST_F(PsConvTest, TheSettingsFileGoesAsSoonAsItIsRead) {
  // The job arrives through a pipe: while psconv still waits for the rest of it, the settings
  // (passwords and all) must already be gone.
  settings_.pdf.encrypt = true;
  settings_.pdf.open_password = u"open";
  ASSERT_TRUE(WriteJobSettings(settings_));
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  SpawnOptions options;
  options.stdin_fd = pipe_fds[0];
  auto psconv = Process::Start(test::BinPath("psconv"), {}, options);
  ::close(pipe_fds[0]);
  ASSERT_TRUE(psconv);
  const std::string job = kJob;
  // Only the first 20 bytes are sent. The loop then polls up to 500 times 10 ms, which is 5 s, for
  // the settings file to vanish while psconv waits for more input.
  ASSERT_EQ(::write(pipe_fds[1], job.data(), 20), 20);
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    gone = !test::FileExists(JobSettingsPath());
    if (!gone) ::usleep(10000);
  }
  EXPECT_TRUE(gone);
  ASSERT_EQ(::write(pipe_fds[1], job.data() + 20, job.size() - 20), static_cast<ssize_t>(job.size() - 20));
  ::close(pipe_fds[1]);
  EXPECT_EQ(psconv->Wait(), 0);
  // The PDF is still encrypted, so the settings were read before the file was removed.
  EXPECT_NE(Qpdf("--password=open --show-encryption").find("R = 3"), std::string::npos)
      << Qpdf("--password=open --show-encryption");
}

TEST_F(PsConvTest, TheDocumentInformationOverridesTheJobsOwnAndGoesOnceRead) {
  PdfMetadata metadata;
  metadata.title = u"Καλημέρα (report) \\ 日本語";
  metadata.author = u"Bo Yu";
  metadata.subject = u"E-mail";
  metadata.creation_date = "2009-03-02T09:00:00Z";
  // psconv must use this file, delete it, and let its values replace the job's own %%Title and
  // %%Creator.
  ASSERT_TRUE(WriteDocumentInfo(metadata, DocumentInfoPath()));
  // A job with the header comments the print helper's PostScript has.
  ASSERT_EQ(Convert("%!PS-Adobe-3.0\n%%Creator: cairo 1.16.0\n%%Title: (Untitled)\n%%EndComments\n" +
                    std::string(kJob)),
            0);
  EXPECT_FALSE(test::FileExists(DocumentInfoPath()));
  const std::string info = test::RunCapture("pdfinfo -isodates '" + Pdf() + "'");
  // The parentheses, backslash, Greek and Japanese of the title must come through unchanged.
  for (const char* line :
       {"Title:           Καλημέρα (report) \\ 日本語\n", "Author:          Bo Yu\n",
        "Subject:         E-mail\n", "Creator:         Ostrel\n", "CreationDate:    2009-03-02T09:00:00Z\n"})
    EXPECT_NE(info.find(line), std::string::npos) << line << info;
  EXPECT_NE(test::RunCapture("pdftotext '" + Pdf() + "' -").find("Second page text"), std::string::npos);

  // The next job has no document information of its own: none is left over.
  ASSERT_EQ(Convert(), 0);
  EXPECT_EQ(test::RunCapture("pdfinfo '" + Pdf() + "'").find("Bo Yu"), std::string::npos);
}

TEST_F(PsConvTest, SkipsTheFileLineOfTheJob) {
  ASSERT_EQ(Convert("%%File: C:\\item.rtf\n" + std::string(kJob)), 0);
  EXPECT_NE(test::RunCapture("pdftotext '" + Pdf() + "' -").find("Second page text"), std::string::npos);
  // A %%File: line whose end lies beyond the first 520 bytes stops the conversion. Even the PDF
  // the previous Convert left must be gone, though psconv still exits 0.
  ASSERT_EQ(Convert("%%File: " + std::string(600, 'x') + "\n" + kJob), 0);
  EXPECT_FALSE(test::FileExists(Pdf()));
}

TEST_F(PsConvTest, FailedJobsLeaveNoPdfAndKeepGhostscriptsMessages) {
  struct Case {
    const char* name;
    std::string job;
    std::u16string library;
    const char* logged;
  } cases[] = {
      {"PostScript error", "%!PS\nfoo bar\n", u"", "Error: /undefined in foo"},
      {"empty job", "", u"", "the print job was empty"},
      {"no library", kJob, u"/nonexistent/libgs.so", "cannot load the Ghostscript library"},
      {"not Ghostscript", kJob, u"libc.so.6", "no entry point gsapi_new_instance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings s = settings_;
    if (!c.library.empty()) s.library_path = c.library;
    ASSERT_TRUE(WriteJobSettings(s));
    // A stale PDF is planted first, so each failure must remove it and not merely fail to write a
    // new one.
    test::WriteFile(Pdf(), "%PDF- left by an earlier job");
    EXPECT_EQ(Run(c.job), 0);
    EXPECT_FALSE(test::FileExists(Pdf()));
    const std::string log = test::ReadFile(Log());
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    struct stat st {};
    // The log holding Ghostscript's messages is created with mode 0600.
    ASSERT_EQ(::stat(Log().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  // The next good job clears the log.
  ASSERT_EQ(Convert(), 0);
  EXPECT_TRUE(test::FileExists(Pdf()));
  EXPECT_FALSE(test::FileExists(Log()));
}

TEST_F(PsConvTest, MissingSettingsFileEndsTheJob) {
  ::unlink(JobSettingsPath().c_str());
  ::unlink(Pdf().c_str());
  // Without a settings file psconv writes no PDF, logs the reason and still exits 0.
  EXPECT_EQ(Run(kJob), 0);
  EXPECT_FALSE(test::FileExists(Pdf()));
  EXPECT_NE(test::ReadFile(Log()).find("cannot read the job settings file"), std::string::npos);
}

}  // namespace
}  // namespace ostrel
