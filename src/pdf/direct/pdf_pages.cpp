/*
 * Collects an item's PDF in the caller's string: cairo's stream surface writes through Append,
 * StartPage and EndPage bracket each page with a save and restore, and Finish closes the tag,
 * flushes and reports the status. Calls go constructor, page pairs, then Finish.
 */
#include "pdf/direct/pdf_pages.h"

#include <cairo-pdf.h>

#include "platform/os/text.h"

namespace ostrel {

namespace {

constexpr char kDocumentElement[] = "Document";

void SetText(cairo_surface_t* surface, cairo_pdf_metadata_t key, std::u16string_view text) {
  // An empty field sets no entry.
  if (!text.empty()) cairo_pdf_surface_set_metadata(surface, key, Utf16ToUtf8(text).c_str());
}

}  // namespace

PdfPages::PdfPages(const PaperSize& paper, const PdfMetadata& metadata, bool links, std::string& out)
    : pdf_(out), links_(links) {
  pdf_.clear();
  surface_ = cairo_pdf_surface_create_for_stream(&PdfPages::Append, this, paper.width_pt, paper.height_pt);
  SetText(surface_, CAIRO_PDF_METADATA_TITLE, metadata.title);
  SetText(surface_, CAIRO_PDF_METADATA_AUTHOR, metadata.author);
  SetText(surface_, CAIRO_PDF_METADATA_SUBJECT, metadata.subject);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, kPdfCreator);
  // The creation date is set only when it passes IsIsoDateTime; any other text is left out of the
  // document information.
  if (IsIsoDateTime(metadata.creation_date))
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, metadata.creation_date.c_str());
  cr_ = cairo_create(surface_);
  if (links_) cairo_tag_begin(cr_, kDocumentElement, nullptr);
}

PdfPages::~PdfPages() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

cairo_status_t PdfPages::Append(void* closure, const unsigned char* data, unsigned int length) {
  // Every chunk cairo emits is appended and reported as written; the string grows as needed.
  static_cast<PdfPages*>(closure)->pdf_.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

cairo_t* PdfPages::StartPage() {
  // A second StartPage before EndPage, or a context already in error, returns null with the reason
  // in error_.
  if (in_page_ || cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    error_ = in_page_ ? "a page is already started" : cairo_status_to_string(cairo_status(cr_));
    return nullptr;
  }
  cairo_save(cr_);
  in_page_ = true;
  return cr_;
}

bool PdfPages::EndPage() {
  if (!in_page_) return false;
  cairo_restore(cr_);
  cairo_show_page(cr_);
  in_page_ = false;
  if (cairo_status(cr_) == CAIRO_STATUS_SUCCESS) return true;
  error_ = cairo_status_to_string(cairo_status(cr_));
  return false;
}

bool PdfPages::Finish() {
  if (in_page_) EndPage();
  if (links_) cairo_tag_end(cr_, kDocumentElement);
  cairo_destroy(cr_);
  // cr_ and surface_ are nulled once destroyed, so the destructor frees nothing twice.
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  const cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (status != CAIRO_STATUS_SUCCESS) {
    error_ = std::string("cannot write the PDF: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}

}  // namespace ostrel
