// GIF and BMP are decoded by gdk-pixbuf, Notes bitmaps by notes_bitmap.cpp; gdk-pixbuf writes
// the PNG.
#include "platform/notesapi/picture_png.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/notesapi/notes_bitmap.h"

namespace lnapi {

namespace {

// Little-endian reads; callers check that d is long enough before calling.
unsigned Le16(std::string_view d, std::size_t at) {
  return static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8);
}

// The int32_t cast keeps the sign, so the bytes FF FF FF FF read as -1, which is how a top-down
// BMP height appears.
long Le32(std::string_view d, std::size_t at) {
  return static_cast<std::int32_t>(Le16(d, at) | (static_cast<std::uint32_t>(Le16(d, at + 2)) << 16));
}

// Computed in long long, so 65535 × 65535 cannot overflow.
bool SizeAllowed(long long w, long long h) { return w > 0 && h > 0 && w * h <= kMaxConvertedPixels; }

// The picture's size as its header gives it, checked before anything is decoded.
bool HeaderAllows(std::string_view format, std::string_view d) {
  if (format == "gif")
    return d.size() >= 10 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a") &&
           SizeAllowed(Le16(d, 6), Le16(d, 8));
  if (format == "bmp") {
    if (d.size() < 26 || d.substr(0, 2) != "BM") return false;
    // A 12-byte header has 16-bit sizes at 18 and 20; the others have 32-bit sizes at 18 and 22,
    // where a negative height is taken by its absolute value.
    if (Le32(d, 14) == 12) return SizeAllowed(Le16(d, 18), Le16(d, 20));
    return SizeAllowed(Le32(d, 18), std::labs(Le32(d, 22)));
  }
  return false;
}

std::string SavePng(GdkPixbuf* pixbuf) {
  gchar* buffer = nullptr;
  gsize size = 0;
  std::string png;
  if (gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr)) png.assign(buffer, size);
  g_free(buffer);
  return png;
}

// The size is checked from the header before the loader decodes anything. The loader is closed
// even after a failed write, and the pixbuf it returns belongs to the loader.
std::string Decoded(std::string_view format, std::string_view data) {
  if (!HeaderAllows(format, data)) return {};
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(std::string(format).c_str(), nullptr);
  if (!loader) return {};
  const bool read =
      gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(data.data()), data.size(), nullptr);
  const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
  std::string png;
  if (read && closed) {
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) png = SavePng(pixbuf);
  }
  g_object_unref(loader);
  return png;
}

// The pixbuf borrows bitmap.rgb without a copy (no destroy function), with rows width × 3 bytes
// apart, so it is released before returning.
std::string FromRgb(const NotesBitmap& bitmap) {
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(bitmap.rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, bitmap.width,
                                               bitmap.height, bitmap.width * 3, nullptr, nullptr);
  if (!pixbuf) return {};
  std::string png = SavePng(pixbuf);
  g_object_unref(pixbuf);
  return png;
}

}  // namespace

std::string PictureAsPng(std::string_view format, std::string_view data) {
  if (format == "gif" || format == "bmp") return Decoded(format, data);
  // A Notes bitmap's size is known only after decoding, so its limit is checked afterwards.
  if (format == "notesbitmap") {
    NotesBitmap bitmap;
    if (DecodeNotesBitmap(data, &bitmap) && SizeAllowed(bitmap.width, bitmap.height)) return FromRgb(bitmap);
  }
  return {};
}

}  // namespace lnapi
