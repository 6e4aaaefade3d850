#include "platform/richedit/picture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ostrel {

namespace {

unsigned Be16(std::string_view d, std::size_t at) {
  return (static_cast<unsigned char>(d[at]) << 8) | static_cast<unsigned char>(d[at + 1]);
}

unsigned Be32(std::string_view d, std::size_t at) {
  return (Be16(d, at) << 16) | Be16(d, at + 2);
}

bool SizeAllowed(long long w, long long h) {
  return w > 0 && h > 0 && w * h <= kMaxPicturePixels;
}

struct PngSource {
  std::string_view data;
  std::size_t at = 0;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* src = static_cast<PngSource*>(closure);
  if (src->data.size() - src->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, src->data.data() + src->at, length);
  src->at += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* DecodePng(std::string_view data) {
  // Signature, then the IHDR chunk: check the size before cairo allocates the pixels.
  if (data.size() < 24 || data.substr(0, 8) != "\x89PNG\r\n\x1a\n" ||
      data.substr(12, 4) != "IHDR") {
    return nullptr;
  }
  if (!SizeAllowed(Be32(data, 16), Be32(data, 20))) return nullptr;
  PngSource src{data};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &src);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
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
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      if (at + 9 > data.size()) return false;
      height = Be16(data, at + 5);
      width = Be16(data, at + 7);
      return true;
    }
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
}

cairo_surface_t* WrapJpeg(std::string_view data) {
  unsigned width = 0, height = 0;
  if (!JpegSize(data, width, height) || !SizeAllowed(width, height)) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                        static_cast<int>(height));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto* copy = static_cast<unsigned char*>(std::malloc(data.size()));
  if (copy == nullptr) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  std::memcpy(copy, data.data(), data.size());
  cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, copy, data.size(), std::free, copy);
  return surface;
}

}  // namespace

cairo_surface_t* DecodePicture(const RichPicture& picture) {
  switch (picture.kind) {
    case RichPicture::Kind::Png: return DecodePng(picture.data);
    case RichPicture::Kind::Jpeg: return WrapJpeg(picture.data);
    case RichPicture::Kind::Other: return nullptr;
  }
  return nullptr;
}

}  // namespace ostrel
