// The whole print chain for one item: PdfJob writes the job settings file and the header
// document and runs rtfprint, which prints to "Vantor PS Printer"; the printer's port runs
// psconv, Ghostscript writes the PDF, and rtfprint moves it to its final name. Read back with
// pdftotext, pdffonts, pdfinfo and qpdf.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "pdf/job/header_document.h"
#include "pdf/job/pdf_job.h"
#include "pdf/jobfile/job_settings.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/registry/registry.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using test::FileExists;
using test::RunCapture;

constexpr char kRtfBody[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n"
    "\\f0\\fs24 First paragraph of the message body.\\par\n"
    "Second paragraph with caf\\'e9 and \\u954?\\u945?\\u955?\\u951?\\u956?\\u941?\\u961?\\u945?.\\par\n}";

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::string PdfText(const std::string& pdf) {
  return RunCapture("pdftotext -layout " + Quoted(pdf) + " - 2>&1");
}

// True when every piece occurs in text, each after the one before.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& pieces) {
  std::size_t at = 0;
  for (const std::string& piece : pieces) {
    const std::size_t found = text.find(piece, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "\"" << piece << "\" missing (in order) from:\n" << text;
    at = found + piece.size();
  }
  return ::testing::AssertionSuccess();
}

class PdfChain : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The product's printer setup, as a user runs it once.
    int code = 0;
    const std::string out =
        RunCapture("OSTREL_PRNINST_PAUSE_MS=0 OSTREL_BIN_DIR=" + Quoted(OSTREL_BIN_DIR) + " " +
                       Quoted(std::string(OSTREL_SOURCE_DIR) + "/scripts/install-printer.sh") + " 2>&1",
                   &code);
    ASSERT_EQ(code, 0) << out;
  }

  void SetUp() override {
    // The converter hands over backslash paths: "\" between the levels below the destination.
    const std::string destination = test::MakeTempFolder("out");
    out_ = destination + "/Inbox/";
    MakeFolders(out_);
    job_.SetHelperPath(test::BinPath("rtfprint"));
    job_.SetOutputFolder(W(destination) + u"\\Inbox\\");
    settings_.paper_size = u"A4";
  }

  // Writes the item document and runs the item through the chain as the renderers do.
  bool Produce(BodyKind kind, const std::string& document, std::u16string_view header,
               std::u16string_view name, HeaderForm form = HeaderForm::Fields) {
    const std::string path = TempFolder() + (kind == BodyKind::Rtf ? "NewRtf1.rtf" : "NewTxt1.txt");
    test::WriteFile(path, document);
    PdfRequest request;
    request.document_path = W(path);
    request.body_kind = kind;
    request.header_text = header;
    request.header_form = form;
    request.pdf_name = name;
    request.settings = settings_;
    request.attachments = attachments_;
    const bool done = job_.ProducePdf(request);
    ::unlink(path.c_str());
    return done;
  }

  std::string out_;
  PdfSettings settings_;
  std::vector<EmbeddedFile> attachments_;
  ScriptedDialogs dialogs_;
  PdfJob job_{dialogs_};
};

TEST_F(PdfChain, RtfItemWithHeaderBecomesAPdf) {
  ASSERT_TRUE(Produce(BodyKind::Rtf, kRtfBody,
                      u"E-mail\r\nSubject: Quarterly report\r\nFrom: Ann Smith\r\nSendTo: Bob Jones\r\n"
                      u"MailDate: 03/04/2009 10:15:00\r\n",
                      u"Quarterly report"))
      << job_.LastError();
  const std::string pdf = out_ + "Quarterly report.pdf";
  ASSERT_TRUE(FileExists(pdf));
  EXPECT_TRUE(InOrder(
      PdfText(pdf), {"Subject:", "Quarterly report", "MailDate:", "03/04/2009 10:15:00", "From:", "Ann Smith",
                     "SendTo:", "Bob Jones", "First paragraph of the message body.",
                     "Second paragraph with café and καλημέρα."}));
  // Every script stays real text: no Type 3 bitmap font in the PDF.
  EXPECT_EQ(RunCapture("pdffonts " + Quoted(pdf)).find("Type 3"), std::string::npos)
      << RunCapture("pdffonts " + Quoted(pdf));
  EXPECT_NE(RunCapture("pdfinfo " + Quoted(pdf)).find("pts (A4)"), std::string::npos);
  // The header's first label starts at the one-inch margin.
  const std::string boxes = RunCapture("pdftotext -bbox " + Quoted(pdf) + " - | grep -m1 'Subject:'");
  const double x = std::stod(boxes.substr(boxes.find("xMin=\"") + 6));
  const double y = std::stod(boxes.substr(boxes.find("yMin=\"") + 6));
  EXPECT_NEAR(x, 72.0, 2.0) << boxes;
  EXPECT_NEAR(y, 72.0, 6.0) << boxes;
  EXPECT_FALSE(FileExists(JobSettingsPath()));
  EXPECT_FALSE(FileExists(TempPdfPath()));
}

// The fonts of a PDF, as pdffonts lists them.
std::string Fonts(const std::string& pdf) { return RunCapture("pdffonts " + Quoted(pdf)); }

// Where the first word containing word starts on the page: "x y" in points from the top left.
std::pair<double, double> WordAt(const std::string& pdf, const std::string& word) {
  const std::string boxes = RunCapture("pdftotext -bbox " + Quoted(pdf) + " - | grep -m1 '" + word + "'");
  if (boxes.find("xMin=\"") == std::string::npos) return {-1, -1};
  return {std::stod(boxes.substr(boxes.find("xMin=\"") + 6)),
          std::stod(boxes.substr(boxes.find("yMin=\"") + 6))};
}

TEST_F(PdfChain, TextItemWithHeaderBecomesAPdf) {
  ASSERT_TRUE(Produce(
      BodyKind::Text,
      test::Utf16Le(u"Plain body line one.\r\nΕλληνικά and Русский and 日本語 in the body.\r\n"),
      u"Task\r\nSubject: Call the bank\r\nDueDate: 05/06/2009\r\nCategories: Finance\r\n", u"Call the bank"))
      << job_.LastError();
  const std::string pdf = out_ + "Call the bank.pdf";
  EXPECT_TRUE(
      InOrder(PdfText(pdf), {"Subject:", "Call the bank", "DueDate:", "05/06/2009", "Categories:", "Finance",
                             "Plain body line one.", "Ελληνικά and Русский and 日本語 in the body."}));
  EXPECT_EQ(Fonts(pdf).find("Type 3"), std::string::npos);
  // The body is set in the header's sans family: no serif font on the page.
  EXPECT_NE(Fonts(pdf).find("LiberationSans"), std::string::npos) << Fonts(pdf);
  EXPECT_EQ(Fonts(pdf).find("Serif"), std::string::npos) << Fonts(pdf);
}

TEST_F(PdfChain, ContactPagesAreSetInTheHeadersFamily) {
  ASSERT_TRUE(Produce(BodyKind::Text, "", u"Form: Person\r\n\nE-mail\nBusiness: ann@example.com\r\n", u"Ann",
                      HeaderForm::Complete))
      << job_.LastError();
  const std::string pdf = out_ + "Ann.pdf";
  EXPECT_TRUE(InOrder(PdfText(pdf), {"Form: Person", "E-mail", "Business: ann@example.com"}));
  EXPECT_EQ(Fonts(pdf).find("Serif"), std::string::npos) << Fonts(pdf);
}

TEST_F(PdfChain, WideHeaderTextKeepsTheTable) {
  ASSERT_TRUE(Produce(BodyKind::Rtf, kRtfBody,
                      u"E-mail\r\nSubject:Καλημέρα κόσμε — 日本語のテキスト\r\nFrom:Grüße {x}\r\n", u"Greek"))
      << job_.LastError();
  const std::string pdf = out_ + "Greek.pdf";
  EXPECT_TRUE(InOrder(PdfText(pdf), {"Subject:", "Καλημέρα κόσμε — 日本語のテキスト", "From:", "Grüße {x}",
                                     "First paragraph"}));
  // The value stands in the table's second column, not right after its label.
  EXPECT_NEAR(WordAt(pdf, "Subject:").first, 72.0, 2.0);
  EXPECT_NEAR(WordAt(pdf, "Grüße").first, 72.0 + (1440 + 108) / 20.0, 2.0);
  EXPECT_NE(Fonts(pdf).find("LiberationSans-Bold"), std::string::npos) << Fonts(pdf);
}

TEST_F(PdfChain, NoncharactersPrintAsReplacementCharacters) {
  ASSERT_TRUE(Produce(BodyKind::Text, test::Utf16Le(u"Body \uFDD0 and \U0010FFFF end.\r\n"),
                      u"E-mail\r\nSubject:Odd \uFFFF subject\r\n", u"Odd"))
      << job_.LastError();
  EXPECT_TRUE(InOrder(PdfText(out_ + "Odd.pdf"), {"Odd \uFFFD subject", "Body \uFFFD and \uFFFD end."}));
}

TEST_F(PdfChain, ExistingNamesGiveNumberedNamesAndAnEmptyNameGivesPdfFile) {
  test::WriteFile(out_ + "N.pdf", "taken");
  for (const char* expected : {"N0.pdf", "N1.pdf"}) {
    ASSERT_TRUE(Produce(BodyKind::Rtf, kRtfBody, u"E-mail\r\nSubject: N\r\n", u"N")) << job_.LastError();
    EXPECT_TRUE(FileExists(out_ + expected)) << expected;
  }
  EXPECT_EQ(test::ReadFile(out_ + "N.pdf"), "taken");
  ASSERT_TRUE(Produce(BodyKind::Rtf, kRtfBody, u"E-mail\r\nSubject: none\r\n", u"")) << job_.LastError();
  EXPECT_TRUE(InOrder(PdfText(out_ + "PdfFile.pdf"), {"Subject:", "none"}));
}

TEST_F(PdfChain, EncryptionSettingsReachThePdf) {
  settings_.paper_size = u"letter";
  settings_.encrypt = true;
  settings_.open_password = u"open sesame";
  settings_.permission_password = u"owner;pw";
  settings_.allow_print = false;
  settings_.allow_copy = true;
  settings_.allow_modify = false;
  settings_.allow_annotate = true;
  ASSERT_TRUE(Produce(BodyKind::Rtf, kRtfBody, u"E-mail\r\nSubject: Secret\r\n", u"Secret"))
      << job_.LastError();
  const std::string pdf = Quoted(out_ + "Secret.pdf");
  int code = -1;
  RunCapture("qpdf --requires-password " + pdf, &code);
  EXPECT_EQ(code, 0) << "an open password is required";
  const std::string info = RunCapture("qpdf --show-encryption --password='open sesame' " + pdf + " 2>&1");
  EXPECT_NE(info.find("R = 3"), std::string::npos) << info;
  EXPECT_NE(info.find("print low resolution: not allowed"), std::string::npos) << info;
  EXPECT_NE(info.find("modify other: not allowed"), std::string::npos) << info;
  EXPECT_NE(info.find("extract for any purpose: allowed"), std::string::npos) << info;
  EXPECT_NE(info.find("modify annotations: allowed"), std::string::npos) << info;
  EXPECT_NE(RunCapture("qpdf --show-encryption --password='owner;pw' " + pdf + " 2>&1").find("R = 3"),
            std::string::npos);
  // The user's paper choice is the page the item is laid out on.
  EXPECT_NE(RunCapture("pdfinfo -upw 'open sesame' " + pdf).find("612 x 792 pts (letter)"),
            std::string::npos);
  // The passwords do not stay on disk once the item is done.
  EXPECT_FALSE(FileExists(JobSettingsPath()));
}

TEST_F(PdfChain, Aes256AndEmbeddedAttachmentsAreAddedBeforeThePdfIsMoved) {
  const std::string folder = test::MakeTempFolder("att");
  test::WriteFile(folder + "/notes.txt", "attached notes\n");
  attachments_ = {{folder + "/notes.txt", u"notes.txt"}};
  PdfSettings settings;
  settings.paper_size = u"A4";
  settings.encrypt = true;
  settings.open_password = u"open";
  settings.permission_password = u"perm";
  settings.allow_copy = false;
  settings.encryption_method = EncryptionMethod::Aes256;
  settings.embed_attachments = true;
  settings_ = settings;
  ASSERT_TRUE(Produce(BodyKind::Rtf, kRtfBody, u"E-mail\r\nSubject: Sealed\r\n", u"Sealed"))
      << job_.LastError();
  const std::string pdf = out_ + "Sealed.pdf";
  const std::string info = RunCapture("qpdf --show-encryption --password=perm " + Quoted(pdf) + " 2>&1");
  EXPECT_NE(info.find("R = 6\n"), std::string::npos) << info;
  EXPECT_NE(info.find("extract for any purpose: not allowed\n"), std::string::npos) << info;
  EXPECT_NE(info.find("print high resolution: allowed\n"), std::string::npos) << info;
  EXPECT_TRUE(InOrder(RunCapture("pdftotext -upw open " + Quoted(pdf) + " -"),
                      {"Subject:", "Sealed", "First paragraph"}));
  const auto files = test::PdfEmbeddedFiles(pdf, "open");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], (std::pair<std::string, std::string>{"notes.txt", "attached notes\n"}));
  // Nothing of the item stays in the work folder: no staged or temporary PDF, no passwords.
  EXPECT_TRUE(std::filesystem::is_empty(WorkFolder()));

  // RC4 too is added in memory after printing; the attachment is embedded all the same. qpdf
  // shows the permissions as the signed 32-bit number the file holds (-20 is 0xFFFFFFEC).
  settings.encryption_method = EncryptionMethod::Rc4;
  settings_ = settings;
  ASSERT_TRUE(Produce(BodyKind::Rtf, kRtfBody, u"E-mail\r\nSubject: Sealed\r\n", u"Rc4")) << job_.LastError();
  const std::string rc4 =
      RunCapture("qpdf --show-encryption --password=perm " + Quoted(out_ + "Rc4.pdf") + " 2>&1");
  EXPECT_NE(rc4.find("R = 3\nP = -20\n"), std::string::npos) << rc4;
  EXPECT_EQ(test::PdfEmbeddedFiles(out_ + "Rc4.pdf", "open").size(), 1u);
}

TEST_F(PdfChain, AMissingPrinterGivesNoPdfAndAFailure) {
  // A machine side without the printer: the helper must fail, not hang or report success.
  const std::string sysroot = ::getenv("OSTREL_SYSROOT");
  ::setenv("OSTREL_SYSROOT", test::MakeTempFolder("bare").c_str(), 1);
  const bool done = Produce(BodyKind::Rtf, kRtfBody, u"E-mail\r\nSubject: x\r\n", u"NoPrinter");
  ::setenv("OSTREL_SYSROOT", sysroot.c_str(), 1);
  EXPECT_FALSE(done);
  EXPECT_NE(job_.LastError().find("Vantor PS Printer"), std::string::npos) << job_.LastError();
  EXPECT_FALSE(FileExists(out_ + "NoPrinter.pdf"));
}

TEST_F(PdfChain, AGhostscriptFailureGivesNoPdfAndAFailure) {
  // A registered Ghostscript whose library is not a Ghostscript library.
  const std::string fake = test::MakeTempFolder("gs") + "/libgs.so";
  test::WriteFile(fake, "not a library");
  {
    RegistryKey key;
    ASSERT_EQ(key.Create(Hive::LocalMachine, u"SOFTWARE\\AFPL Ghostscript\\9.0"), kErrorSuccess);
    ASSERT_EQ(key.SetString(u"GS_DLL", W(fake)), kErrorSuccess);
    ASSERT_EQ(key.SetString(u"GS_LIB", u"/nowhere"), kErrorSuccess);
  }
  const bool done = Produce(BodyKind::Rtf, kRtfBody, u"E-mail\r\nSubject: x\r\n", u"NoGhostscript");
  RegistryKey afpl;
  ASSERT_EQ(afpl.Open(Hive::LocalMachine, u"SOFTWARE\\AFPL Ghostscript", RegAccess::All), kErrorSuccess);
  ASSERT_EQ(afpl.DeleteSubKey(u"9.0"), kErrorSuccess);
  afpl.Close();
  RegistryKey software;
  ASSERT_EQ(software.Open(Hive::LocalMachine, u"SOFTWARE", RegAccess::All), kErrorSuccess);
  ASSERT_EQ(software.DeleteSubKey(u"AFPL Ghostscript"), kErrorSuccess);

  EXPECT_FALSE(done);
  EXPECT_NE(job_.LastError().find("no PDF"), std::string::npos) << job_.LastError();
  EXPECT_FALSE(FileExists(out_ + "NoGhostscript.pdf"));
}

TEST_F(PdfChain, AMissingHeaderDocumentEndsTheHelperWithAMessage) {
  ::unlink((TempFolder() + "Element.rtf").c_str());
  int code = 0;
  const std::string err =
      RunCapture(Quoted(test::BinPath("rtfprint")) + " '</nowhere.rtf><" + out_ + "> x 1 ' 2>&1", &code);
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find("header document"), std::string::npos) << err;
}

}  // namespace
}  // namespace ostrel
