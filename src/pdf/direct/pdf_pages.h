// The pages of one item drawn onto cairo's PDF surface, collected in memory.
#pragma once

#include <cairo.h>

#include <string>

#include "pdf/compose/page_loop.h"
#include "pdf/compose/page_setup.h"
#include "pdf/jobfile/pdf_metadata.h"

namespace ostrel {

class PdfPages : public PageSurface {
 public:
  // A PDF of pages of paper's size with metadata as its document information. With links set,
  // the pages are wrapped in one document structure element, which cairo 1.16 needs to write
  // the structure of link annotations whole. The PDF is assembled in out, which is emptied first
  // and must outlive the pages.
  PdfPages(const PaperSize& paper, const PdfMetadata& metadata, bool links, std::string& out);
  ~PdfPages() override;
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  cairo_t* StartPage() override;
  // Points: 72 user units per inch.
  double UnitsPerInch() const override { return 72.0; }
  bool EndPage() override;
  std::string LastError() const override { return error_; }

  // Ends the document, whose bytes are then all in out; false (see LastError) when cairo failed.
  bool Finish();

 private:
  static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length);

  std::string& pdf_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool links_ = false;
  bool in_page_ = false;
  std::string error_;
};

}  // namespace ostrel
