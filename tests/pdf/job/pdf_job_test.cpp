// PdfJob's own duties around the print helper: the header document, the single command-line
// argument, the removal of the job settings file and the reporting of the helper's result.
// The helper here is a small script; the real chain is exercised in pdf_chain_test.cpp.
#include "pdf/job/pdf_job.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include "pdf/jobfile/job_settings.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using test::FileExists;
using test::ReadFile;

class PdfJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = test::MakeTempFolder("helper");
    job_.SetOutputFolder(W(out_ + "/"));
  }
  void TearDown() override { ::unsetenv("OSTREL_HIDE_GHOSTSCRIPT"); }

  // A helper that records its arguments, whether the job settings file existed while it ran
  // and the header document, then writes "why" to standard error and exits with code.
  void UseHelper(int code) {
    const std::string script = out_ + "/helper.sh";
    test::WriteFile(script,
                    "#!/bin/sh\n"
                    "printf '%s|%s' \"$#\" \"$1\" > '" +
                        out_ +
                        "/args'\n"
                        "[ -f '" +
                        JobSettingsPath() + "' ] && touch '" + out_ +
                        "/settings-seen'\n"
                        "cp '" +
                        TempFolder() + "Element.rtf' '" + out_ +
                        "/header'\n"
                        "echo 'why it failed' >&2\n"
                        "exit " +
                        std::to_string(code) + "\n");
    ::chmod(script.c_str(), 0755);
    job_.SetHelperPath(script);
  }

  std::string out_;
  PdfRequest request_ = [] {
    PdfRequest request;
    request.document_path = u"/work/NewTxt1.txt";
    request.body_kind = BodyKind::Text;
    request.header_text = u"E-mail\r\nSubject: Hello\r\n";
    request.pdf_name = u"Report: 2";
    return request;
  }();
  ScriptedDialogs dialogs_;
  PdfJob job_{dialogs_};
};

TEST_F(PdfJobTest, StartsTheHelperWithOneArgumentAndRemovesTheJobSettingsFile) {
  UseHelper(0);
  EXPECT_TRUE(job_.ProducePdf(request_)) << job_.LastError();
  EXPECT_EQ(ReadFile(out_ + "/args"), "1|</work/NewTxt1.txt><" + out_ + "/> Report_ 2 0 ");
  EXPECT_TRUE(FileExists(out_ + "/settings-seen"));
  EXPECT_FALSE(FileExists(JobSettingsPath()));
  EXPECT_NE(ReadFile(out_ + "/header").find("\\b\\cf1 Subject:\\cell"), std::string::npos);
}

TEST_F(PdfJobTest, ReportsAFailedHelperWithItsMessage) {
  UseHelper(1);
  EXPECT_FALSE(job_.ProducePdf(request_));
  EXPECT_NE(job_.LastError().find("status 1: why it failed"), std::string::npos) << job_.LastError();
  EXPECT_FALSE(FileExists(JobSettingsPath()));
}

TEST_F(PdfJobTest, AMissingHelperIsAFailureNotAHang) {
  job_.SetHelperPath(out_ + "/no-such-helper");
  EXPECT_FALSE(job_.ProducePdf(request_));
  EXPECT_NE(job_.LastError().find("no-such-helper"), std::string::npos) << job_.LastError();
  EXPECT_FALSE(FileExists(JobSettingsPath()));
}

TEST_F(PdfJobTest, TheCompleteHeaderFormWritesTheHeaderTextAsItIs) {
  UseHelper(0);
  request_.header_text = u"{\\rtf1 Name: M\u00fcller\\par}";
  request_.header_form = HeaderForm::Complete;
  request_.document_path = u"/work/NewRtf1.rtf";
  request_.body_kind = BodyKind::Rtf;
  ASSERT_TRUE(job_.ProducePdf(request_));
  EXPECT_EQ(ReadFile(out_ + "/header"), "{\\rtf1 Name: M\xfcller\\par}");
}

TEST_F(PdfJobTest, PrepareJobWritesTheFoundLibraryAndFailsWithoutGhostscript) {
  ASSERT_TRUE(job_.PrepareJob(request_.settings));
  const std::string settings = ReadFile(JobSettingsPath());
  EXPECT_FALSE(job_.Ghostscript().dll.empty());
  EXPECT_TRUE(settings.starts_with(N(job_.Ghostscript().dll) + "\r\n")) << settings;
  EXPECT_TRUE(dialogs_.messages.empty());

  ::unlink(JobSettingsPath().c_str());
  ::setenv("OSTREL_HIDE_GHOSTSCRIPT", "1", 1);
  EXPECT_FALSE(job_.ProducePdf(request_));
  EXPECT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_FALSE(FileExists(JobSettingsPath()));
}

}  // namespace
}  // namespace ostrel
