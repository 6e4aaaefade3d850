// Turns the picture data of a document into cairo surfaces for drawing.
#pragma once

#include <cairo.h>

#include "platform/richedit/rich_document.h"

namespace ostrel {

// Returns a new surface showing the picture, or nullptr when it cannot be shown (an
// unsupported format, damaged data, or more than kMaxPicturePixels pixels); the caller
// then draws a placeholder box. PNG data is decoded by cairo. JPEG data is not decoded: the
// surface is a white image of the JPEG's size carrying the JPEG itself as its source data,
// which cairo's PDF and PostScript surfaces embed as is (other surfaces show white).
// The caller owns the surface (cairo_surface_destroy).
cairo_surface_t* DecodePicture(const RichPicture& picture);

inline constexpr long long kMaxPicturePixels = 40LL * 1000 * 1000;

}  // namespace ostrel
