/*
 * Reads a printer's settings and description to fix the page size and resolution, then drives a
 * cairo PostScript surface that writes to a PrintJob's spool file. Calls go StartDoc, then pairs
 * of StartPage and EndPage with drawing on the scaled context and optional MarkLink calls,
 * NameGlyphs before EndDoc, then EndDoc. EndDoc finishes the surface, has FinishSpoolFile add the
 * collected marks and glyph texts, and submits the job to the printer's port. AbortDoc, also run
 * by the destructor, drops an unsubmitted job. Failures set error_ and return 0 or false.
 */
#include "platform/spooler/printer_dc.h"

#include <cairo-ps.h>

#include <cmath>

#include "platform/os/text.h"
#include "platform/spooler/ppd.h"
#include "platform/spooler/page_marks.h"
#include "platform/spooler/spool_file.h"

namespace ostrel::spooler {

namespace {

constexpr double kPointsPerInch = 72.0;
// One point is 254/72, about 3.528 tenths of a millimetre, so an A4 width of 2100 tenths gives
// about 595.28 points.
constexpr double kTenthMmPerPoint = 254.0 / 72.0;

std::string DscText(std::u16string_view text) {
  // DSC comment lines are plain ASCII on one line.
  std::string out;
  for (char16_t c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  return out;
}

}  // namespace

std::unique_ptr<PrinterDC> PrinterDC::Create(std::u16string_view printer, std::string* error,
                                             const DevMode* devmode) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<PrinterDC> {
    if (error) *error = why;
    return nullptr;
  };
  PrinterHandle handle;
  if (const long rc = OpenPrinter(printer, PrinterAccess::Use, handle); rc != kErrorSuccess)
    return fail("cannot open printer " + N(printer) + ": " + N(SystemErrorText(rc)));
  PrinterInfo2 info;
  DriverInfo3 driver;
  long rc = GetPrinter(handle, info);
  if (rc == kErrorSuccess) rc = GetPrinterDriver(handle, driver);
  // The handle is closed before rc is checked, so it is closed on both paths.
  ClosePrinter(handle);
  if (rc != kErrorSuccess) return fail("cannot read printer " + N(printer) + ": " + N(SystemErrorText(rc)));
  PpdInfo ppd;
  const std::string ppd_path = DriverFilePath(driver, driver.data_file);
  if (ppd_path.empty() || !ReadPpd(ppd_path, ppd))
    return fail("cannot read the printer description " + N(driver.data_file) + " of " + N(printer));

  const DevMode mode = devmode ? *devmode : info.devmode;
  std::unique_ptr<PrinterDC> dc(new PrinterDC());
  dc->port_ = info.port_name;
  // Resolution comes from the settings' print quality, else the description's default, else 600
  // dpi.
  dc->dpi_ = mode.print_quality > 0 ? mode.print_quality
                                    : (ppd.default_resolution > 0 ? ppd.default_resolution : 600);
  if (mode.paper_size == kPaperUser && mode.paper_width > 0 && mode.paper_length > 0) {
    dc->width_pt_ = mode.paper_width / kTenthMmPerPoint;
    dc->height_pt_ = mode.paper_length / kTenthMmPerPoint;
    dc->paper_name_ = "Custom";
  } else {
    // A paper the description does not list (or a user size without dimensions) falls back to
    // the description's default page size, as the PostScript driver does.
    std::string name = ::ostrel::spooler::PaperName(mode.paper_size);
    if (!ppd.papers.count(name)) name = ppd.default_page_size;
    // ReadPpd succeeds only with at least one paper, so begin() exists; this last fallback takes
    // the first name in sorted order.
    if (!ppd.papers.count(name)) name = ppd.papers.begin()->first;
    dc->width_pt_ = ppd.papers[name].width_pt;
    dc->height_pt_ = ppd.papers[name].height_pt;
    dc->paper_name_ = name;
  }
  return dc;
}

PrinterDC::~PrinterDC() { AbortDoc(); }

// Points to device pixels: 595.28 points at 600 dpi is 4960.67, rounded to 4961.
int PrinterDC::PageWidth() const { return static_cast<int>(std::lround(width_pt_ * dpi_ / kPointsPerInch)); }

int PrinterDC::PageHeight() const {
  return static_cast<int>(std::lround(height_pt_ * dpi_ / kPointsPerInch));
}

int PrinterDC::StartDoc(std::u16string_view doc_name) {
  if (surface_) {
    error_ = "a document is already started";
    return 0;
  }
  job_ = PrintJob::Create(&error_);
  if (!job_) return 0;
  // The surface is sized in points, while drawing uses the device units set up in StartPage.
  surface_ = cairo_ps_surface_create(job_->SpoolPath().c_str(), width_pt_, height_pt_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    error_ = std::string("cannot start the PostScript output: ") +
             cairo_status_to_string(cairo_surface_status(surface_));
    CloseSurface();
    job_.reset();
    return 0;
  }
  // The fallback resolution is used for any part cairo has to rasterize.
  cairo_surface_set_fallback_resolution(surface_, dpi_, dpi_);
  // Resetting keeps marks and glyph texts of an earlier document out of this one.
  additions_ = JobAdditions();
  cairo_ps_surface_dsc_comment(surface_, ("%%Title: " + DscText(doc_name)).c_str());
  cr_ = cairo_create(surface_);
  return job_->Id();
}

bool PrinterDC::StartPage() {
  if (!surface_ || in_page_) return false;
  cairo_ps_surface_set_size(surface_, width_pt_, height_pt_);
  cairo_save(cr_);
  // Scales device pixels to points: at 600 dpi one unit is 0.12 points. The save pairs with the
  // restore in EndPage.
  cairo_scale(cr_, kPointsPerInch / dpi_, kPointsPerInch / dpi_);
  // One new entry per page, so entry i holds the marks of page i + 1 as InsertPageMarks expects.
  additions_.page_marks.emplace_back();
  in_page_ = true;
  return true;
}

void PrinterDC::MarkLink(double x0, double y0, double x1, double y1, std::string_view uri) {
  if (!in_page_) return;
  // Flips y from the top left to PostScript's bottom left: on an 842-point page, y0 = 100 and y1 =
  // 120 give 722 to 742.
  additions_.page_marks.back() += UriLinkMark(x0, height_pt_ - y1, x1, height_pt_ - y0, uri);
}

bool PrinterDC::EndPage() {
  if (!in_page_) return false;
  // Restoring undoes the scale, so the next StartPage scales from points again.
  cairo_restore(cr_);
  cairo_show_page(cr_);
  in_page_ = false;
  return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
}

void PrinterDC::CloseSurface() {
  if (cr_) cairo_destroy(cr_);
  cr_ = nullptr;
  if (surface_) {
    // Finishing writes out the rest of the PostScript before the surface is destroyed.
    cairo_surface_finish(surface_);
    cairo_surface_destroy(surface_);
  }
  surface_ = nullptr;
  in_page_ = false;
}

int PrinterDC::EndDoc() {
  if (!surface_ || !job_) {
    error_ = "no document is started";
    return 0;
  }
  // An open page is ended first, so its content is in the job.
  if (in_page_) EndPage();
  cairo_surface_finish(surface_);
  // The status is read before CloseSurface destroys the surface.
  const cairo_status_t status = cairo_surface_status(surface_);
  CloseSurface();
  if (status != CAIRO_STATUS_SUCCESS) {
    error_ = std::string("cannot write the print job: ") + cairo_status_to_string(status);
    job_.reset();
    return 0;
  }
  if (!FinishSpoolFile(job_->SpoolPath(), additions_, &error_)) {
    job_.reset();
    return 0;
  }
  // On failure job_ stays, but Submit has already removed the spool file, and WaitForJob returns
  // nullopt as for a job that was not submitted.
  if (!job_->Submit(port_, &error_)) return 0;
  return job_->Id();
}

void PrinterDC::AbortDoc() {
  CloseSurface();
  // A submitted job is kept, so WaitForJob can still collect its result.
  if (job_ && !job_->Submitted()) job_.reset();
}

std::optional<JobResult> PrinterDC::WaitForJob(std::chrono::milliseconds timeout) {
  if (!job_) return std::nullopt;
  return job_->Wait(timeout);
}

}  // namespace ostrel::spooler
