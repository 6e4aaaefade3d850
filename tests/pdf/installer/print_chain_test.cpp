// The whole print chain: the printer set up by the product's setup script, a document printed
// through the spooler to "Vantor PS Printer", psconv with Ghostscript writing "TempPdfFile".
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include "pdf/gsdetect/ghostscript_registry.h"
#include "pdf/jobfile/job_settings.h"
#include "platform/os/paths.h"
#include "platform/spooler/printer_dc.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

TEST(PrintChain, PrintedDocumentArrivesAsPdfInTheWorkFolder) {
  int rc = -1;
  const std::string setup = test::RunCapture(std::string("OSTREL_BIN_DIR='") + OSTREL_BIN_DIR + "' '" +
                                                 OSTREL_SOURCE_DIR + "/scripts/install-printer.sh' 2>&1",
                                             &rc);
  ASSERT_EQ(rc, 0);
  ASSERT_NE(setup.find("Vantor PS Printer installation complete."), std::string::npos) << setup;
  // Run again, the program finds the installation complete.
  EXPECT_EQ(test::RunCapture(std::string("'") + OSTREL_BIN_DIR + "/prninst' dmxqa", &rc),
            "OS :x64\n\nVantor PS Printer installation complete.\n");

  const GhostscriptSearch gs = FindGhostscript();
  ASSERT_TRUE(gs.installation);
  JobSettings settings;
  settings.library_path = gs.installation->dll;
  settings.library_dirs = gs.installation->lib;
  settings.pdf.paper_size = u"A4";
  ASSERT_TRUE(WriteJobSettings(settings));

  std::string error;
  auto dc = spooler::PrinterDC::Create(u"Vantor PS Printer", &error);
  ASSERT_TRUE(dc) << error;
  EXPECT_EQ(dc->Dpi(), 600);
  EXPECT_EQ(dc->PageWidth(), 4958);  // A4 from OEM.PPD: 595 x 842 points at 600 dpi
  EXPECT_EQ(dc->PageHeight(), 7017);
  const int job = dc->StartDoc(u"(Untitled)");
  ASSERT_GT(job, 0) << dc->LastError();
  for (const char* text : {"First page of the item", "Second page of the item"}) {
    ASSERT_TRUE(dc->StartPage());
    cairo_t* cr = dc->Cairo();
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 100);  // device units: 12 points at 600 dpi
    cairo_move_to(cr, 600, 600);
    cairo_show_text(cr, text);
    ASSERT_TRUE(dc->EndPage());
  }
  ASSERT_EQ(dc->EndDoc(), job) << dc->LastError();
  const auto result = dc->WaitForJob(std::chrono::seconds(60));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->job_id, job);
  EXPECT_EQ(result->exit_code, 0);
  dc.reset();
  // Drops cairo's and fontconfig's caches (held for the process's life otherwise; leak
  // checkers would report them).
  cairo_debug_reset_static_data();
  FcFini();

  const std::string pdf = TempPdfPath();
  ASSERT_TRUE(test::FileExists(pdf));
  const std::string text = test::RunCapture("pdftotext '" + pdf + "' -");
  EXPECT_NE(text.find("First page of the item"), std::string::npos) << text;
  EXPECT_NE(text.find("Second page of the item"), std::string::npos) << text;
  const std::string info = test::RunCapture("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("595 x 842"), std::string::npos) << info;
}

}  // namespace
}  // namespace ostrel
