// A printer device context: drawing through cairo's PostScript surface, which stands in for
// the PostScript printer driver. The page size and resolution come from the printer's device
// settings and the printer description (PPD) that its driver names as data file.
//
// Drawing happens between StartPage and EndPage on Cairo(), in device units: one unit is one
// device pixel at Dpi() dots per inch, (0, 0) the top left corner of the page. EndDoc spools
// the complete job and hands it to the port's monitor; WaitForJob waits until the monitor and
// the port's program have finished with it.
#pragma once

#include <cairo.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/spooler/print_job.h"
#include "platform/spooler/spool_file.h"
#include "platform/spooler/spooler.h"

namespace ostrel::spooler {

class PrinterDC {
 public:
  // A device context for the printer with its own device settings, or with devmode when given.
  // Null with error when the printer, its driver or its printer description cannot be read.
  static std::unique_ptr<PrinterDC> Create(std::u16string_view printer, std::string* error,
                                           const DevMode* devmode = nullptr);
  ~PrinterDC();
  PrinterDC(const PrinterDC&) = delete;
  PrinterDC& operator=(const PrinterDC&) = delete;

  int Dpi() const { return dpi_; }
  // The page in device units (pixels) and in points.
  int PageWidth() const;
  int PageHeight() const;
  double PageWidthPoints() const { return width_pt_; }
  double PageHeightPoints() const { return height_pt_; }
  const std::string& PaperName() const { return paper_name_; }

  // Starts a job titled doc_name; returns its job id, 0 on failure (see LastError).
  int StartDoc(std::u16string_view doc_name);
  bool StartPage();
  // The drawing context of the open page; null outside StartPage/EndPage.
  cairo_t* Cairo() const { return in_page_ ? cr_ : nullptr; }
  // Makes the rectangle (x0, y0)-(x1, y1) of the open page, in points from its top left
  // corner, a link to uri in the PDF made from the job (see page_marks.h).
  void MarkLink(double x0, double y0, double x1, double y1, std::string_view uri);
  bool EndPage();
  // The texts of glyphs drawn under names of their own, by name, for the PDF made from the
  // job (see font_glyph_texts.h). Given before EndDoc.
  void NameGlyphs(std::map<std::string, std::u16string> texts) { additions_.glyph_texts = std::move(texts); }
  // Finishes the job and hands it to the port. Returns the job id, 0 on failure.
  int EndDoc();
  // Drops the job started by StartDoc without printing it.
  void AbortDoc();

  // Waits for the job of the last EndDoc (see PrintJob::Wait).
  std::optional<JobResult> WaitForJob(std::chrono::milliseconds timeout);

  const std::string& LastError() const { return error_; }

 private:
  PrinterDC() = default;
  void CloseSurface();

  std::u16string port_;
  int dpi_ = 600;
  double width_pt_ = 0;
  double height_pt_ = 0;
  std::string paper_name_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool in_page_ = false;
  JobAdditions additions_;
  std::optional<PrintJob> job_;
  std::string error_;
};

}  // namespace ostrel::spooler
