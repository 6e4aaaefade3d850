// The direct engine end to end: an item document and its header in, the PDF at its final name
// out, read back with pdftotext, pdfinfo, pdffonts and qpdf.
#include "pdf/direct/direct_engine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "pdf/job/header_document.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using test::FileExists;
using test::RunCapture;

constexpr char kRtfBody[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n"
    "\\f0\\fs24 First paragraph of the message body.\\par\n"
    "Greek \\u954?\\u945?\\u955?\\u951?\\u956?\\u941?\\u961?\\u945?, Cyrillic "
    "\\u1087?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090?, Japanese \\u26085?\\u26412?\\u35486?.\\par\n}";

// An email header: a first line naming the kind of item, then Label: value lines, all CR LF
// separated. The first line, E-mail, is absent from the PDF text expected below.
constexpr char16_t kEmailHeader[] =
    u"E-mail\r\nSubject: Quarterly report\r\nFrom: Ann Smith\r\nSendTo: Bob Jones\r\nMailDate: 03/04/2009 "
    u"10:15:00\r\n";

// Single-quotes a path for the shell commands run through RunCapture, since PDF names such as
// "Quarterly report.pdf" contain spaces.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class DirectEngine : public ::testing::Test {
 protected:
  // Each test starts from a fresh output folder and a request for the RTF body (kind 1) under the
  // email header, composed as a Fields header, on A4.
  void SetUp() override {
    out_ = test::MakeTempFolder("out") + "/";
    request_.body = kRtfBody;
    request_.kind = 1;
    request_.header = ComposeHeaderDocument(kEmailHeader, HeaderForm::Fields);
    request_.output_folder = W(out_);
    request_.pdf_name = u"Quarterly report";
    request_.settings.paper_size = u"A4";
  }

  // Runs the direct engine once with the shared buffer_ and records a failure carrying the
  // engine's error. It also checks the work folder is empty afterwards, then returns the PDF path,
  // or "" on failure.
  std::string Produce() {
    std::string error;
    const auto path = ProduceDirectPdf(request_, buffer_, &error);
    EXPECT_TRUE(path) << error;
    EXPECT_TRUE(WorkFolderIsEmpty());
    return path.value_or("");
  }

  static bool WorkFolderIsEmpty() { return std::filesystem::is_empty(WorkFolder()); }

  // qpdf --check must exit 0; a password, when given, is passed so encrypted files can be checked
  // too.
  static void ExpectValid(const std::string& pdf, const std::string& password = "") {
    int code = -1;
    const std::string check = RunCapture(
        "qpdf --check " + (password.empty() ? "" : "--password='" + password + "' ") + Quoted(pdf) + " 2>&1",
        &code);
    EXPECT_EQ(code, 0) << check;
  }

  std::string out_;
  DirectRequest request_;
  std::string buffer_;  // kept from item to item, as the PDF job keeps it
};

TEST_F(DirectEngine, ItemUnderItsHeaderTableWithMetadata) {
  // The fields are title, author, subject and an ISO date, as the pdfinfo lines below read them
  // back.
  request_.metadata = {u"Quarterly report", u"Ann Smith", u"E-mail", "2009-03-04T10:15:00Z"};
  const std::string pdf = Produce();
  EXPECT_EQ(pdf, out_ + "Quarterly report.pdf");
  ExpectValid(pdf);
  // In the extracted text MailDate follows Subject, though it is the last line of the header text.
  EXPECT_EQ(test::NormalizedPdfText(pdf),
            "Subject: Quarterly report MailDate: 03/04/2009 10:15:00 From: Ann Smith SendTo: Bob Jones "
            "First paragraph of the message body. Greek καλημέρα, Cyrillic привет, Japanese 日本語.");
  const std::string info = RunCapture("pdfinfo -isodates " + Quoted(pdf));
  for (const char* line :
       {"Title:           Quarterly report\n", "Subject:         E-mail\n", "Author:          Ann Smith\n",
        "Creator:         Ostrel\n", "CreationDate:    2009-03-04T10:15:00Z\n", "Pages:           1\n",
        "Page size:       595 x 842 pts (A4)\n", "Encrypted:       no\n"})
    EXPECT_NE(info.find(line), std::string::npos) << line << info;
  const std::string fonts = RunCapture("pdffonts " + Quoted(pdf));
  // No embedded font may be of Type 3.
  EXPECT_EQ(fonts.find("Type 3"), std::string::npos) << fonts;
  // The header's first label starts at the one-inch margin.
  const std::string boxes = RunCapture("pdftotext -bbox " + Quoted(pdf) + " - | grep -m1 'Subject:'");
  // The header's first label must start within 2 points of 72, the one-inch margin; its top is
  // allowed 6 points.
  EXPECT_NEAR(std::stod(boxes.substr(boxes.find("xMin=\"") + 6)), 72.0, 2.0) << boxes;
  EXPECT_NEAR(std::stod(boxes.substr(boxes.find("yMin=\"") + 6)), 72.0, 6.0) << boxes;
}

TEST_F(DirectEngine, PlainTextItemOnLetterPaperAcrossPages) {
  std::u16string body;
  // 70 lines of plain text, sent as UTF-16LE with kind 0, which with the task header must fill
  // exactly two letter pages.
  for (int i = 1; i <= 70; ++i) body += u"Line " + W(std::to_string(i)) + u" of the task\r\n";
  request_.body = test::Utf16Le(body);
  request_.kind = 0;
  request_.settings.paper_size = u"letter";
  request_.header =
      ComposeHeaderDocument(u"Task\r\nSubject: Call the bank\r\nDueDate: 05/06/2009\r\n", HeaderForm::Fields);
  request_.pdf_name = u"Call the bank";
  // An empty author leaves no Author line in pdfinfo, and an empty date is accepted.
  request_.metadata = {u"Call the bank", u"", u"Task", ""};
  const std::string pdf = Produce();
  const std::string info = RunCapture("pdfinfo " + Quoted(pdf));
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
  EXPECT_EQ(info.find("Author:"), std::string::npos) << info;
  const std::string text = test::NormalizedPdfText(pdf);
  EXPECT_TRUE(text.starts_with("Subject: Call the bank DueDate: 05/06/2009 Line 1 of the task Line 2"))
      << text;
  EXPECT_TRUE(text.ends_with("Line 69 of the task Line 70 of the task")) << text;
}

TEST_F(DirectEngine, LinksOfTheBodyAreLinkAnnotationsOnTheirPages) {
  std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Start at "
      "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/start\"}}{\\fldrslt{\\ul home}}}.\\par\n";
  // 60 filler paragraphs push the table onto page 2, so the mailto link's annotation must be on
  // page 2 while the first link stays on page 1.
  for (int i = 0; i < 60; ++i) rtf += "Filler line " + std::to_string(i) + "\\par\n";
  rtf +=
      "\\trowd\\cellx3000\\cellx6000\\intbl Mail\\cell "
      "{\\field{\\*\\fldinst{HYPERLINK \"mailto:bob@example.org\"}}{\\fldrslt "
      "bob@example.org}}\\cell\\row\\pard\\par}";
  request_.body = rtf;
  const std::string pdf = Produce();
  ExpectValid(pdf);
  const std::vector<test::PdfLink> links = test::PdfLinks(pdf);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].page, 1);
  EXPECT_EQ(links[0].uri, "https://example.org/start");
  EXPECT_EQ(links[1].page, 2);
  EXPECT_EQ(links[1].uri, "mailto:bob@example.org");
  // The field's underlined result "home" is printed as ordinary text, with the period right after
  // it.
  EXPECT_NE(test::NormalizedPdfText(pdf).find("Start at home. Filler line 0"), std::string::npos);
}

TEST_F(DirectEngine, EncryptionAsTheChainsJobSettingsGiveIt) {
  struct Case {
    const char* name;
    std::u16string open, permission;
    bool print, copy, modify, annotate;
    EncryptionMethod method;
    std::vector<std::string> expected;  // lines of qpdf --show-encryption, opened with the owner password
  } cases[] = {
      {"rc4",
       u"open sesame",
       u"owner;pw",
       false,
       true,
       false,
       true,
       EncryptionMethod::Rc4,
       {"R = 3", "extract for any purpose: allowed", "print low resolution: not allowed",
        "print high resolution: not allowed", "modify other: not allowed", "modify annotations: allowed",
        "modify document assembly: allowed", "extract for accessibility: allowed"}},
      {"aes",
       u"open sesame",
       u"owner;pw",
       true,
       false,
       true,
       false,
       EncryptionMethod::Aes256,
       {"R = 6", "stream encryption method: AESv3", "print high resolution: allowed",
        "extract for any purpose: not allowed", "modify annotations: not allowed", "modify other: allowed"}},
      // Without a permission password the open password is the owner's and everything is allowed.
      {"open-only",
       u"open sesame",
       u"",
       false,
       false,
       false,
       false,
       EncryptionMethod::Rc4,
       {"R = 3", "print high resolution: allowed", "extract for any purpose: allowed",
        "modify anything: allowed"}},
      {"permission-only",
       u"",
       u"owner;pw",
       true,
       true,
       true,
       false,
       EncryptionMethod::Aes256,
       {"R = 6", "modify annotations: not allowed", "print high resolution: allowed"}},
  };
  // Every case reuses request_, so each setting is assigned anew. pdf_name is the case name, so
  // each case writes its own file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PdfSettings& s = request_.settings;
    s.encrypt = true;
    s.open_password = c.open;
    s.permission_password = c.permission;
    s.allow_print = c.print;
    s.allow_copy = c.copy;
    s.allow_modify = c.modify;
    s.allow_annotate = c.annotate;
    s.encryption_method = c.method;
    request_.pdf_name = W(c.name);
    const std::string pdf = Produce();
    // The owner password is the permission password, or the open password when there is no
    // permission password.
    const std::string owner = N(c.permission.empty() ? c.open : c.permission);
    int code = -1;
    RunCapture("qpdf --requires-password " + Quoted(pdf), &code);
    // qpdf exits 0 when a password is needed to open the file and 3 when it is encrypted but opens
    // without one, as in the permission-only case.
    EXPECT_EQ(code, c.open.empty() ? 3 : 0) << "exit 0: a password is needed to open it";
    const std::string info =
        RunCapture("qpdf --show-encryption --password='" + owner + "' " + Quoted(pdf) + " 2>&1");
    for (const std::string& line : c.expected)
      EXPECT_NE(info.find(line + "\n"), std::string::npos) << line << "\n" << info;
    ExpectValid(pdf, owner);
    // Text is extracted with the open password, which is empty in the permission-only case.
    EXPECT_NE(test::NormalizedPdfText(pdf, N(c.open)).find("First paragraph of the message body."),
              std::string::npos);
  }
}

TEST_F(DirectEngine, NoPasswordMeansNoEncryption) {
  // encrypt is set but both passwords are left empty, so the file must come out unencrypted.
  request_.settings.encrypt = true;
  request_.settings.encryption_method = EncryptionMethod::Aes256;
  const std::string pdf = Produce();
  EXPECT_NE(RunCapture("qpdf --show-encryption " + Quoted(pdf)).find("File is not encrypted"),
            std::string::npos);
}

TEST_F(DirectEngine, AttachmentsAreEmbeddedWhenAsked) {
  const std::string folder = test::MakeTempFolder("att");
  // The content holds a NUL byte, so the length of 14 is given explicitly.
  test::WriteFile(folder + "/report.xlsx", std::string("PK\x03\x04\x00\xff binary", 14));
  test::WriteFile(folder + "/Ελληνικά.txt", "Greek name\n");
  request_.attachments = {{folder + "/report.xlsx", u"report.xlsx"},
                          {folder + "/Ελληνικά.txt", u"Ελληνικά.txt"}};
  request_.pdf_name = u"not asked";
  // embed_attachments is not set yet, so the listed attachments must be ignored.
  EXPECT_TRUE(test::PdfEmbeddedFiles(Produce()).empty());

  request_.settings.embed_attachments = true;
  // Embedding must also work under AES-256. The files are read back with the open password, in the
  // order of the request.
  request_.settings.encrypt = true;
  request_.settings.open_password = u"pw";
  request_.settings.encryption_method = EncryptionMethod::Aes256;
  request_.pdf_name = u"asked";
  const std::string pdf = Produce();
  const auto files = test::PdfEmbeddedFiles(pdf, "pw");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].first, "report.xlsx");
  EXPECT_EQ(files[0].second, std::string("PK\x03\x04\x00\xff binary", 14));
  EXPECT_EQ(files[1].first, "Ελληνικά.txt");
  EXPECT_EQ(files[1].second, "Greek name\n");
  ExpectValid(pdf, "pw");
}

TEST_F(DirectEngine, NamesFollowThePrintChainsRules) {
  // N.pdf is taken, so the name becomes N0 and then N1. The characters : and ? are dropped from
  // "a:b?", and an empty name falls back to PdfFile.
  test::WriteFile(out_ + "N.pdf", "taken");
  request_.pdf_name = u"N";
  EXPECT_EQ(Produce(), out_ + "N0.pdf");
  EXPECT_EQ(Produce(), out_ + "N1.pdf");
  EXPECT_EQ(test::ReadFile(out_ + "N.pdf"), "taken");
  request_.pdf_name = u"a:b?";
  EXPECT_EQ(Produce(), out_ + "ab.pdf");
  request_.pdf_name = u"";
  EXPECT_EQ(Produce(), out_ + "PdfFile.pdf");
}

// The PDF is made in its output folder and renamed there: it gets the mode of any new file under
// the umask, and only the PDFs are left in the folder. A buffer that held a longer PDF before
// gives a whole, valid PDF.
TEST_F(DirectEngine, PdfTakesTheUmasksModeAndLeavesOnlyItself) {
  // Only the first round uses the long body and writes long.pdf. Rounds two and three write
  // short.pdf and short0.pdf with the same buffer_.
  const std::string long_body = "{\\rtf1\\ansi " + std::string(20000, 'x') + "\\par}";
  request_.body = long_body;
  request_.pdf_name = u"long";
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
    const mode_t old = ::umask(mask);
    const std::string pdf = Produce();
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(pdf.c_str(), &st), 0);
    // A new file's mode is 0666 without the umask's bits: 022 gives 0644, 027 gives 0640 and 077
    // gives 0600.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << pdf;
    request_.body = kRtfBody;
    request_.pdf_name = u"short";
  }
  ExpectValid(out_ + "short.pdf");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(out_))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  // Exactly the three PDFs remain, with no work or temporary files beside them.
  EXPECT_EQ(names, (std::vector<std::string>{"long.pdf", "short.pdf", "short0.pdf"}));
}

TEST_F(DirectEngine, FailuresLeaveNothingBehind) {
  struct Case {
    const char* name;
    std::function<void(DirectRequest&)> change;
    const char* reason;
  } cases[] = {
      {"missing folder", [&](DirectRequest& r) { r.output_folder = W(out_) + u"missing/"; }, "missing/"},
      {"folder that is a file",
       [&](DirectRequest& r) {
         test::WriteFile(test::TestRoot() + "/plain", "x");
         // TestRoot/plain is a file, so an output folder below it cannot be used.
         r.output_folder = W(test::TestRoot()) + u"/plain/";
       },
       "plain/"},
      {"missing attachment",
       [&](DirectRequest& r) {
         r.settings.embed_attachments = true;
         r.attachments = {{out_ + "gone.bin", u"gone.bin"}};
       },
       "gone.bin"},
      {"RC4 password beyond Latin-1",
       [&](DirectRequest& r) {
         r.settings.encrypt = true;
         // The encryption method is left as request_ has it, and the error must mention RC4.
         r.settings.open_password = u"пароль";
       },
       "RC4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case changes its own copy of request_, so changes never carry over to the next case.
    DirectRequest request = request_;
    c.change(request);
    std::string error;
    EXPECT_FALSE(ProduceDirectPdf(request, buffer_, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    // A failed run must also leave the work folder empty.
    EXPECT_TRUE(WorkFolderIsEmpty());
  }
  // After all four failures the output folder is still empty.
  EXPECT_TRUE(std::filesystem::is_empty(out_));
  // AES-256 carries any password.
  request_.settings.encrypt = true;
  request_.settings.open_password = u"пароль";
  request_.settings.encryption_method = EncryptionMethod::Aes256;
  // The same Cyrillic password is accepted once the method is AES-256, and opening with it gives
  // the document's text.
  EXPECT_NE(test::NormalizedPdfText(Produce(), "пароль").find("Quarterly report"), std::string::npos);
}

}  // namespace
}  // namespace ostrel
