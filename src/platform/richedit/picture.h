// Turns the picture data of a document into cairo surfaces for drawing.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <list>

#include "platform/richedit/rich_document.h"

namespace ostrel {

inline constexpr long long kMaxPicturePixels = 40LL * 1000 * 1000;

// Pictures are printed at no more than this many pixels per inch of their printed size.
inline constexpr double kPictureDpi = 300.0;

// Returns a new surface showing the picture, or nullptr when it cannot be shown (an
// unsupported format, damaged data, or more than kMaxPicturePixels pixels); the caller
// then draws a placeholder box. PNG data is decoded by cairo and, when it has more pixels
// than max_width x max_height, scaled down to that size at once, so only the printed size
// stays in memory. JPEG data is never decoded: the surface is a one-pixel white image
// carrying the JPEG itself as its source data, which cairo's PDF and PostScript surfaces embed
// as is, at the size it is drawn (other surfaces show white). The caller owns the surface
// (cairo_surface_destroy).
cairo_surface_t* DecodePicture(const RichPicture& picture, int max_width, int max_height);

// The pictures of one layout, each decoded once at the size it is printed, kept while their
// memory stays within kBudgetBytes (the least recently drawn go first).
class PictureCache {
 public:
  static constexpr std::size_t kBudgetBytes = std::size_t{64} << 20;

  PictureCache() = default;
  ~PictureCache() { Clear(); }
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The surface of picture drawn width x height points, or nullptr when it cannot be shown.
  // The surface is borrowed: it stays valid until the next call (take a reference to keep it).
  cairo_surface_t* Get(const RichPicture& picture, double width, double height);
  void Clear();

 private:
  struct Entry {
    const RichPicture* picture;
    int width, height;  // the pixel limit it was decoded for
    cairo_surface_t* surface;
    std::size_t bytes;
  };
  std::list<Entry> entries_;  // most recently used first
  std::size_t bytes_ = 0;
};

}  // namespace ostrel
