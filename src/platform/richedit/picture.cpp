/*
 * Turns PNG and JPEG bytes into cairo surfaces and keeps them for reuse. For both formats the
 * pixel size is read from the header first, and data over kMaxPicturePixels is refused before
 * anything is allocated. PNG is decoded through cairo's stream reader and then shrunk to the pixel
 * size its printed box needs, while JPEG only gets a one-pixel surface carrying the original
 * bytes. PictureCache sits in front of DecodePicture, keyed by picture address and pixel size, and
 * drops the least recently used surfaces once their byte total passes its budget.
 */
#include "platform/richedit/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ostrel {

namespace {

unsigned Be16(std::string_view d, std::size_t at) {
  return (static_cast<unsigned char>(d[at]) << 8) | static_cast<unsigned char>(d[at + 1]);
}

unsigned Be32(std::string_view d, std::size_t at) { return (Be16(d, at) << 16) | Be16(d, at + 2); }

bool SizeAllowed(long long w, long long h) { return w > 0 && h > 0 && w * h <= kMaxPicturePixels; }

struct PngSource {
  std::string_view data;
  std::size_t at = 0;
};

// cairo's read callback must deliver exactly length bytes, so a short tail of data fails the
// decode instead of handing cairo partial input; at never passes the data's size, so the
// subtraction cannot wrap.
cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* src = static_cast<PngSource*>(closure);
  if (src->data.size() - src->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, src->data.data() + src->at, length);
  src->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The surface scaled down to at most width x height pixels; the original is released.
cairo_surface_t* ScaledDown(cairo_surface_t* surface, int width, int height) {
  const int sw = cairo_image_surface_get_width(surface), sh = cairo_image_surface_get_height(surface);
  // Each side is clamped on its own to [1, source size], so the picture is only shrunk, never
  // enlarged, and its aspect follows the box: a 4000 x 3000 source with limits 1250 x 5000 becomes
  // 1250 x 3000.
  width = std::clamp(width, 1, sw);
  height = std::clamp(height, 1, sh);
  if (width == sw && height == sh) return surface;
  cairo_surface_t* scaled =
      cairo_image_surface_create(cairo_image_surface_get_format(surface), width, height);
  if (cairo_surface_status(scaled) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(scaled);
    return surface;  // no memory for the smaller copy: the picture is still shown
  }
  cairo_t* cr = cairo_create(scaled);
  cairo_scale(cr, static_cast<double>(width) / sw, static_cast<double>(height) / sh);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return scaled;
}

cairo_surface_t* DecodePng(std::string_view data, int max_width, int max_height) {
  // Signature, then the IHDR chunk: check the size before cairo allocates the pixels.
  if (data.size() < 24 || data.substr(0, 8) != "\x89PNG\r\n\x1a\n" || data.substr(12, 4) != "IHDR") {
    return nullptr;
  }
  if (!SizeAllowed(Be32(data, 16), Be32(data, 20))) return nullptr;
  PngSource src{data};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &src);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return ScaledDown(surface, max_width, max_height);
}

// The size of a JPEG, from its first start-of-frame marker.
bool JpegSize(std::string_view data, unsigned& width, unsigned& height) {
  if (data.size() < 4 || Be16(data, 0) != 0xFFD8) return false;
  std::size_t at = 2;
  while (at + 4 <= data.size()) {
    if (static_cast<unsigned char>(data[at]) != 0xFF) return false;
    const unsigned marker = static_cast<unsigned char>(data[at + 1]);
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const unsigned length = Be16(data, at + 2);
    // Markers C0 to CF are start-of-frame markers except C4, C8 and CC; a frame holds one
    // precision byte, then 16-bit height and width.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > data.size()) return false;
      height = Be16(data, at + 5);
      width = Be16(data, at + 7);
      return true;
    }
    // A segment's length counts its own two bytes; a smaller value would keep at from moving past
    // the marker.
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
}

cairo_surface_t* WrapJpeg(std::string_view data) {
  unsigned width = 0, height = 0;
  if (!JpegSize(data, width, height) || !SizeAllowed(width, height)) return nullptr;
  // The pixels are never used by the PDF and PostScript surfaces, which take the JPEG itself
  // and scale it to where the one pixel is drawn.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  // cairo keeps the mime data after this call, so it gets its own heap copy, released with
  // std::free when the surface lets it go.
  auto* copy = static_cast<unsigned char*>(std::malloc(data.size()));
  if (copy == nullptr) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  std::memcpy(copy, data.data(), data.size());
  cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, copy, data.size(), std::free, copy);
  return surface;
}

// Row stride times height, padding included; a JPEG surface counts only its one row, so its
// embedded bytes do not count toward the budget.
std::size_t SurfaceBytes(cairo_surface_t* surface) {
  return static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
         static_cast<std::size_t>(cairo_image_surface_get_height(surface));
}

// Points to pixels at kPictureDpi, rounded up and kept in [1, 1e6]: 72 points give 300 pixels,
// 10.1 points give ceil(42.08) = 43.
int PixelsFor(double points) {
  return static_cast<int>(std::clamp(std::ceil(points * kPictureDpi / 72.0), 1.0, 1.0e6));
}

}  // namespace

cairo_surface_t* DecodePicture(const RichPicture& picture, int max_width, int max_height) {
  switch (picture.kind) {
    case RichPicture::Kind::Png: return DecodePng(picture.data, max_width, max_height);
    case RichPicture::Kind::Jpeg: return WrapJpeg(picture.data);
    case RichPicture::Kind::Other: return nullptr;
  }
  return nullptr;
}

cairo_surface_t* PictureCache::Get(const RichPicture& picture, double width, double height) {
  const int w = PixelsFor(width), h = PixelsFor(height);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->picture == &picture && it->width == w && it->height == h) {
      entries_.splice(entries_.begin(), entries_, it);
      return entries_.front().surface;
    }
  }
  // A failed decode is stored too, as nullptr with zero bytes, so a picture that cannot be shown
  // is not decoded again while its entry lasts.
  cairo_surface_t* surface = DecodePicture(picture, w, h);
  const std::size_t bytes = surface ? SurfaceBytes(surface) : 0;
  entries_.push_front(Entry{&picture, w, h, surface, bytes});
  bytes_ += bytes;
  // Older pictures go while the memory is over budget; the new one always stays.
  while (bytes_ > kBudgetBytes && entries_.size() > 1) {
    // Eviction destroys the surface, so a surface returned by an earlier call can go here.
    Entry& last = entries_.back();
    bytes_ -= last.bytes;
    if (last.surface) cairo_surface_destroy(last.surface);
    entries_.pop_back();
  }
  return surface;
}

void PictureCache::Clear() {
  for (Entry& entry : entries_) {
    if (entry.surface) cairo_surface_destroy(entry.surface);
  }
  entries_.clear();
  bytes_ = 0;
}

}  // namespace ostrel
