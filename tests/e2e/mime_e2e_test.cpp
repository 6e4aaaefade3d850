// Internet (MIME) mail end to end: hand-written DXL exports in both of Domino's MIME forms
// and a generated mailbox, imported and converted by the direct engine and the print chain;
// the PDFs, their pictures and links, the detached attachments and the summary are read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e_support.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

std::string Data(const std::string& relative) {
  return std::string(OSTREL_SOURCE_DIR) + "/tests/platform/dxlimport/data/" + relative;
}

bool Contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

int ImageCount(const std::string& pdf) {
  const std::string list = test::RunCapture("pdfimages -list " + Quote(pdf) + " 2>/dev/null");
  return static_cast<int>(std::count(list.begin(), list.end(), '\n')) - 2;  // less the two heading lines
}

class MimeEndToEnd : public ::testing::TestWithParam<const char*> {};

// Both engines print the same mail: header fields, body text, table cells, list numbers; the
// inline picture is drawn, the attachment detached byte for byte, the encrypted mail named.
TEST_P(MimeEndToEnd, DxlExportsOfInternetMailConvertWhole) {
  InstallPrinter();
  const std::string engine = GetParam();
  const std::string work = test::MakeTempFolder("mime-" + engine);
  int code = -1;
  const std::string log =
      test::RunCapture(Quote(test::BinPath("nsfimport")) + " " + Quote(work + "/jdoe.nsf") + " " +
                           Quote(Data("mime")) + " 2>&1",
                       &code);
  ASSERT_EQ(code, 0) << log;
  const CommandResult run =
      RunOstrelconv("--convert " + Quote(work + "/jdoe.nsf") + " --dest " + Quote(work + "/out") +
                    " --mode rtf-best --engine " + engine + " --report " + Quote(work + "/run.jsonl"));
  EXPECT_EQ(run.exit_code, 1) << run.out << run.err;  // one mail is not whole
  const std::string inbox = work + "/out/JDOE/Inbox/";
  EXPECT_TRUE(Contains(run.out, "Items converted: 3\nItems converted, but not whole: 1\n  " + inbox +
                                    "Salary letter - encrypted body\n"))
      << run.out;

  const std::string budget = PdfText(inbox + "Café budget review.pdf");
  for (const char* text :
       {"Ann Lee", "Jane Doe", "Carl Berg", "Café budget review", "03/12/2009", "Hello Jane", "Coffee",
        "1,200", "Cakes", "640", "1.", "Approve the coffee", "2.", "Cut the cakes"})
    EXPECT_TRUE(Contains(budget, text)) << text << "\n" << budget;
  if (engine == "direct") {
    const std::vector<test::PdfLink> links = test::PdfLinks(inbox + "Café budget review.pdf");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].uri, "https://intranet.acme.example/budget");
  }

  const std::string site = inbox + "Site photo and minutes.pdf";
  EXPECT_TRUE(Contains(PdfText(site), "The site today")) << PdfText(site);
  EXPECT_EQ(ImageCount(site), 1);
  EXPECT_EQ(test::ReadFile(inbox + "Site photo and minutesAttachments/minutes.txt"),
            test::ReadFile(Data("mime/minutes.txt")));

  const std::string salary = PdfText(inbox + "Salary letter.pdf");
  EXPECT_TRUE(Contains(salary, "Carl Berg")) << salary;
  const std::string report = test::ReadFile(work + "/run.jsonl");
  EXPECT_TRUE(Contains(report, "\"converted, not whole\"")) << report;
  EXPECT_TRUE(Contains(report, "encrypted body")) << report;
}

INSTANTIATE_TEST_SUITE_P(Engines, MimeEndToEnd, ::testing::Values("direct", "chain"));

// The sample's Internet mail through the direct engine in text mode: decoded subjects and
// charsets, and the attachments with their RFC 2231 names.
TEST(MimeSample, GeneratedInternetMailPrintsItsText) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("mime-sample");
  GenerateMailbox("sample", work + "/sample.nsf");
  const CommandResult run =
      RunOstrelconv("--convert " + Quote(work + "/sample.nsf") + " --dest " + Quote(work + "/out") +
                    " --engine direct --mode text --folder '($Inbox)'");
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::string inbox = work + "/out/ConvertedItems/Inbox/";
  struct Expect {
    const char* pdf;
    const char* text;
  };
  for (const Expect& e : {Expect{"Invoice 2009-114 (café order).pdf", "€12.50"},
                          Expect{"議事録.pdf", "会議の議事録をお送りします"},
                          Expect{"Re_ Team lunch on Friday.pdf", "Who is in?"},
                          Expect{"Quarterly update from the webmail.pdf", "Quarterly update"}}) {
    SCOPED_TRACE(e.pdf);
    EXPECT_TRUE(Contains(PdfText(inbox + e.pdf), e.text)) << PdfText(inbox + e.pdf);
  }
  const std::set<std::string> tree = TreeBelow(inbox);
  EXPECT_TRUE(tree.count("Résumé and referencesAttachments/Résumé 2009.pdf")) << run.out;
  EXPECT_TRUE(tree.count("Résumé and referencesAttachments/Referenz Müller.txt")) << run.out;
}

}  // namespace
}  // namespace ostrel::e2e
