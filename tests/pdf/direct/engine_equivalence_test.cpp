// The two engines of the PDF job on the same items: the print chain (rtfprint, the virtual
// printer, psconv, Ghostscript) and the direct engine give the same pages and the same text.
#include <gtest/gtest.h>

#include "pdf/job/pdf_job.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using test::RunCapture;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The "Pages:" and "Page size:" lines of pdfinfo.
std::string Pages(const std::string& pdf) {
  const std::string info = RunCapture("pdfinfo " + Quoted(pdf));
  std::string out;
  for (const char* key : {"Pages:", "Page size:"}) {
    const std::size_t at = info.find(key);
    if (at != std::string::npos) out += info.substr(at, info.find('\n', at) - at + 1);
  }
  return out;
}

struct Item {
  const char* name;
  BodyKind kind;
  std::string body;
  std::u16string header;
  HeaderForm header_form;
  const char* paper;
};

std::vector<Item> Items() {
  std::string long_rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs22 ";
  for (int i = 0; i < 120; ++i) {
    long_rtf += "Paragraph " + std::to_string(i) + " with {\\b bold} and {\\i italic} words";
    if (i % 9 == 0) long_rtf += " that run on long enough to wrap onto a second line of the page";
    long_rtf += "\\par\n";
    if (i == 60)
      long_rtf += "\\trowd\\trgaph108\\cellx2500\\cellx6000\\intbl Cell one\\cell {\\f1 Cell two}\\cell\\row\\pard ";
  }
  long_rtf += "}";
  std::u16string text;
  for (int i = 0; i < 90; ++i) text += u"Line " + W(std::to_string(i)) + u": Ελληνικά, Русский, 日本語\r\n";
  return {
      {"rtf over pages", BodyKind::Rtf, long_rtf,
       u"E-mail\r\nSubject: Quarterly report\r\nFrom: Ann Smith\r\nSendTo: Bob Jones\r\nCC: Carol\r\n"
       u"MailDate: 03/04/2009 10:15:00\r\nAttachment: a.xls\r\n",
       HeaderForm::Fields, "A4"},
      {"text on letter", BodyKind::Text, test::Utf16Le(text), u"Task\r\nSubject: Call the bank\r\nDueDate: 05/06/2009\r\n",
       HeaderForm::Fields, "letter"},
      {"contact", BodyKind::Rtf, "{\\rtf1 Notes on the contact.\\par}",
       u"Contact\r\nSubject: Ann Smith\r\n\nBusiness\n\r\nCompany: Example Ltd\r\n", HeaderForm::Complete, "A4"},
      {"wide header", BodyKind::Rtf, "{\\rtf1 Body.\\par}", u"E-mail\r\nSubject: Καλημέρα — 日本語\r\nFrom: Ἀθηνᾶ\r\n",
       HeaderForm::Fields, "A4"},
  };
}

class EngineEquivalence : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int code = 0;
    const std::string out = RunCapture("OSTREL_PRNINST_PAUSE_MS=0 OSTREL_BIN_DIR=" + Quoted(OSTREL_BIN_DIR) + " " +
                                           Quoted(std::string(OSTREL_SOURCE_DIR) + "/scripts/install-printer.sh") + " 2>&1",
                                       &code);
    ASSERT_EQ(code, 0) << out;
  }
};

TEST_F(EngineEquivalence, SamePagesAndTextForEachItem) {
  ScriptedDialogs dialogs;
  PdfJob job(dialogs);
  job.SetHelperPath(test::BinPath("rtfprint"));
  const std::string chain_out = test::MakeTempFolder("chain") + "/";
  const std::string direct_out = test::MakeTempFolder("direct") + "/";
  for (const Item& item : Items()) {
    SCOPED_TRACE(item.name);
    PdfRequest request;
    request.body_kind = item.kind;
    request.header_text = item.header;
    request.header_form = item.header_form;
    request.pdf_name = W(item.name);
    request.settings.paper_size = W(item.paper);
    // The print chain reads the body from its work file, the direct engine takes its bytes.
    const std::string document = TempFolder() + (item.kind == BodyKind::Rtf ? "NewRtf1.rtf" : "NewTxt1.txt");
    test::WriteFile(document, item.body);
    request.document_path = W(document);
    job.SetOutputFolder(W(chain_out));
    ASSERT_TRUE(job.ProducePdf(request)) << job.LastError();

    request.document_path.clear();
    request.body = item.body;
    request.settings.engine = PdfEngine::Direct;
    job.SetOutputFolder(W(direct_out));
    ASSERT_TRUE(job.ProducePdf(request)) << job.LastError();

    const std::string chain = chain_out + item.name + ".pdf", direct = direct_out + item.name + ".pdf";
    ASSERT_NE(Pages(chain).find("Page size:"), std::string::npos) << chain;
    EXPECT_EQ(Pages(direct), Pages(chain));
    const std::string text = test::NormalizedPdfText(chain);
    EXPECT_NE(text.find("Subject:"), std::string::npos) << text;
    EXPECT_EQ(test::NormalizedPdfText(direct), text);
  }
}

}  // namespace
}  // namespace ostrel
