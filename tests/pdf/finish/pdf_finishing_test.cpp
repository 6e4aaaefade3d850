/*
 * Tests FinishPdf and FinishPdfFile, which take a PDF as bytes, or as a path plus password,
 * together with a PdfFinishing of attachments and optional protection, and write a finished file.
 * Inputs are built with cairo and qpdf. Results are checked through the qpdf and pdftotext
 * command-line tools and a helper that lists embedded files. The cases cover attachments with
 * clashing names, keeping or replacing the source's encryption, and failures that must leave no
 * output file.
 */
#include "pdf/finish/pdf_finishing.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include "platform/os/text.h"
#include "support/pdf_probe.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

using test::RunCapture;

// A one-page PDF saying text, as cairo writes it.
std::string SmallPdf(const std::string& text) {
  // cairo writes the PDF through the callback into this string, which is passed to it as the
  // closure.
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        // Returning success each time lets cairo keep writing; the string is complete only once
        // the surface is destroyed.
        return CAIRO_STATUS_SUCCESS;
      },
      &pdf, 200, 100);
  cairo_t* cr = cairo_create(surface);
  cairo_move_to(cr, 10, 50);
  cairo_show_text(cr, text.c_str());
  cairo_destroy(cr);
  // Destroying the surface finishes the PDF and flushes its last bytes into pdf, so the return has
  // to come after it.
  cairo_surface_destroy(surface);
  return pdf;
}

std::string ShowEncryption(const std::string& pdf, const std::string& password) {
  // Paths and passwords are single-quoted for the shell, and stderr is merged so qpdf's errors
  // appear in failing assertions.
  return RunCapture("qpdf --show-encryption --password='" + password + "' '" + pdf + "' 2>&1");
}

TEST(FinishPdf, EmbedsAttachmentsAndEncrypts) {
  const std::string dir = test::MakeTempFolder();
  test::WriteFile(dir + "/a.txt", "first");
  test::WriteFile(dir + "/b.txt", "second");
  PdfFinishing finishing;
  // Two attachments that show the same name keep both, the second under a name of its own.
  finishing.attachments = {{dir + "/a.txt", u"same.txt"}, {dir + "/b.txt", u"same.txt"}};
  // The qpdf report checked below shows what this permission number gives with RC4: revision 3 and
  // low-resolution printing refused.
  finishing.protection = PdfProtection{u"user", u"owner", 65528, EncryptionMethod::Rc4};
  std::string error;
  // FinishPdf takes the PDF bytes themselves rather than a path.
  ASSERT_TRUE(FinishPdf(SmallPdf("hello"), finishing, dir + "/out.pdf", &error)) << error;
  const auto files = test::PdfEmbeddedFiles(dir + "/out.pdf", "user");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], (std::pair<std::string, std::string>{"same.txt", "first"}));
  // The second attachment named "same.txt" comes back as "same.txt (2)" with b.txt's contents, and
  // the order of attachments is kept.
  EXPECT_EQ(files[1], (std::pair<std::string, std::string>{"same.txt (2)", "second"}));
  // The encryption report is read with the owner password; "R = 3" is qpdf's line for the security
  // handler revision.
  const std::string info = ShowEncryption(dir + "/out.pdf", "owner");
  EXPECT_NE(info.find("R = 3\n"), std::string::npos) << info;
  EXPECT_NE(info.find("print low resolution: not allowed\n"), std::string::npos) << info;
  // Finding the text with the user password shows that the page content survives encryption.
  EXPECT_NE(RunCapture("pdftotext -upw user '" + dir + "/out.pdf' -").find("hello"), std::string::npos);
}

TEST(FinishPdfFile, KeepsTheSourcesEncryptionUnlessToldOtherwise) {
  const std::string dir = test::MakeTempFolder();
  test::WriteFile(dir + "/plain.pdf", SmallPdf("kept"));
  // An RC4 file with the permission number Ghostscript writes (65532 - 16: no copying).
  int code = -1;
  // qpdf needs --allow-weak-crypto to write 128-bit RC4; extraction is turned off and AES is not
  // used.
  RunCapture("qpdf --allow-weak-crypto --encrypt user owner 128 --extract=n --use-aes=n -- '" + dir +
                 "/plain.pdf' '" + dir + "/rc4.pdf'",
             &code);
  ASSERT_EQ(code, 0);
  const std::string before = ShowEncryption(dir + "/rc4.pdf", "owner");
  test::WriteFile(dir + "/att.bin", "data");
  PdfFinishing finishing;
  finishing.attachments = {{dir + "/att.bin", u"att.bin"}};
  std::string error;
  // With no protection set, the output's whole qpdf encryption report must equal the source's.
  ASSERT_TRUE(FinishPdfFile(dir + "/rc4.pdf", "owner", finishing, dir + "/kept.pdf", &error)) << error;
  EXPECT_EQ(ShowEncryption(dir + "/kept.pdf", "owner"), before);
  EXPECT_EQ(test::PdfEmbeddedFiles(dir + "/kept.pdf", "user").size(), 1u);

  // Setting protection replaces the source's RC4 with AES-256, which qpdf reports as revision 6
  // with extraction refused and high-resolution printing allowed.
  finishing.protection = PdfProtection{u"user", u"owner", 65532 - 16, EncryptionMethod::Aes256};
  ASSERT_TRUE(FinishPdfFile(dir + "/rc4.pdf", "owner", finishing, dir + "/aes.pdf", &error)) << error;
  const std::string after = ShowEncryption(dir + "/aes.pdf", "owner");
  EXPECT_NE(after.find("R = 6\n"), std::string::npos) << after;
  EXPECT_NE(after.find("extract for any purpose: not allowed\n"), std::string::npos) << after;
  EXPECT_NE(after.find("print high resolution: allowed\n"), std::string::npos) << after;
}

TEST(FinishPdfFile, FailuresLeaveNoOutput) {
  const std::string dir = test::MakeTempFolder();
  test::WriteFile(dir + "/bad.pdf", "%PDF-1.4 not really");
  std::string error;
  PdfFinishing finishing;
  // A file with only a PDF header fails, and the error names that input file.
  EXPECT_FALSE(FinishPdfFile(dir + "/bad.pdf", "", finishing, dir + "/out.pdf", &error));
  EXPECT_NE(error.find("bad.pdf"), std::string::npos) << error;
  test::WriteFile(dir + "/good.pdf", SmallPdf("x"));
  // A missing attachment also fails, and the error names the attachment.
  finishing.attachments = {{dir + "/missing.bin", u"missing.bin"}};
  EXPECT_FALSE(FinishPdfFile(dir + "/good.pdf", "", finishing, dir + "/out.pdf", &error));
  EXPECT_NE(error.find("missing.bin"), std::string::npos) << error;
  // Neither failure leaves out.pdf behind.
  EXPECT_FALSE(test::FileExists(dir + "/out.pdf"));
}

}  // namespace
}  // namespace ostrel
