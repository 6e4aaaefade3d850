// Picture recognition, size limits and placeholders.
#include "platform/mime/picture.h"

#include <cstdint>

namespace mime {

namespace {

// Beyond these a picture is attached instead of drawn: decoding it for the page would cost
// more memory than one item may use.
constexpr std::size_t kMaxPictureBytes = 16u << 20;
// A picture is too big when width times height exceeds this, or when either side exceeds kMaxSide.
constexpr std::int64_t kMaxPixels = 25'000'000;
constexpr int kMaxSide = 20000;

// Reads past the end give 0, so the header readers below never leave the buffer on short data.
unsigned Byte(std::string_view b, std::size_t i) {
  return i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
}
unsigned Be16(std::string_view b, std::size_t i) { return Byte(b, i) << 8 | Byte(b, i + 1); }
unsigned Le16(std::string_view b, std::size_t i) { return Byte(b, i) | Byte(b, i + 1) << 8; }
std::uint32_t Be32(std::string_view b, std::size_t i) { return Be16(b, i) << 16 | Be16(b, i + 2); }

// The frame size of a JPEG from its first start-of-frame marker.
void JpegSize(std::string_view b, PictureInfo& info) {
  // Scanning starts after the start-of-image marker; i+9 < size keeps a frame's height and width
  // bytes at i+5 to i+8 inside the data.
  std::size_t i = 2;
  while (i + 9 < b.size()) {
    if (Byte(b, i) != 0xFF) return;
    const unsigned marker = Byte(b, i + 1);
    // Fill bytes: a run of FF before a marker is stepped over one byte at a time.
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    // C0 to CF carry frame sizes except C4, C8 and CC, which the JPEG standard uses otherwise;
    // after the marker and the two-byte length come one precision byte, then height, then width.
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      info.height = static_cast<int>(Be16(b, i + 5));
      info.width = static_cast<int>(Be16(b, i + 7));
      return;
    }
    // These markers have no length field: start of image, the restarts and TEM.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;
      continue;
    }
    // Any other segment is skipped by its big-endian length, which counts its own two bytes; a
    // byte that is not FF ends the scan and leaves the size at 0.
    i += 2 + Be16(b, i + 2);
  }
}

void Framed(std::string_view text, Output& out) {
  out.writer.StartTable({100});
  out.writer.StartRow();
  out.writer.StartCell(1, 1, 1);
  RunStyle italic;
  italic.italic = true;
  out.writer.Text(text, italic);
  out.writer.EndTable();
}

// Rounds to the nearest unit: 1,572,864 bytes gives (1,572,864+524,288)>>20 = 2 MB, and 1,500
// bytes gives 2,012>>10 = 1 KB.
std::string SizeText(std::size_t bytes) {
  if (bytes >= (1u << 20)) return std::to_string((bytes + (1u << 19)) >> 20) + " MB";
  return std::to_string((bytes + 512) >> 10) + " KB";
}

}  // namespace

PictureInfo SniffPicture(std::string_view b) {
  PictureInfo info;
  if (b.size() >= 24 && b.substr(0, 8) == "\x89PNG\r\n\x1A\n") {
    info.format = "png";
    // The PNG header chunk holds width at offset 16 and height at 20; the top bit is masked so the
    // int stays non-negative.
    info.width = static_cast<int>(Be32(b, 16) & 0x7FFFFFFF);
    info.height = static_cast<int>(Be32(b, 20) & 0x7FFFFFFF);
  } else if (b.size() >= 10 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a")) {
    info.format = "gif";
    info.width = static_cast<int>(Le16(b, 6));
    info.height = static_cast<int>(Le16(b, 8));
  } else if (b.size() >= 4 && Byte(b, 0) == 0xFF && Byte(b, 1) == 0xD8 && Byte(b, 2) == 0xFF) {
    info.format = "jpeg";
    JpegSize(b, info);
  }
  return info;
}

void DrawPicture(std::string_view bytes, std::string_view content_type, std::string_view name, int width,
                 int height, Output& out) {
  const PictureInfo info = SniffPicture(bytes);
  const std::string type = content_type.empty() ? std::string("unknown type") : std::string(content_type);
  if (info.format.empty()) {
    Framed("[picture not shown: " + (bytes.empty() ? std::string("empty picture") : type) + "]", out);
    out.Reason("picture not shown");
    return;
  }
  // Checked on the picture's own size before any scaling, so the HTML width and height cannot lift
  // the limits.
  const bool too_big = bytes.size() > kMaxPictureBytes || info.width > kMaxSide || info.height > kMaxSide ||
                       static_cast<std::int64_t>(info.width) * info.height > kMaxPixels;
  if (too_big) {
    std::string file(name.empty() ? "picture." + info.format : std::string(name));
    Framed("[picture not shown: " + file + ", " + SizeText(bytes.size()) + ", attached]", out);
    out.attachments.push_back(Attachment{file, type, std::string(bytes)});
    out.Reason("picture not shown");
    return;
  }
  // One given side scales the other as a browser does.
  if (width > 0 && height <= 0 && info.width > 0) {
    // Worked: an 800x600 picture with width 400 given gets height 600*400/800 = 300; the 64-bit
    // product avoids overflow.
    height = static_cast<int>(static_cast<std::int64_t>(info.height) * width / info.width);
  } else if (height > 0 && width <= 0 && info.height > 0) {
    width = static_cast<int>(static_cast<std::int64_t>(info.width) * height / info.height);
  } else if (width <= 0 || height <= 0) {
    width = info.width;
    height = info.height;
  }
  // A scaled side can still pass the limit (a 1x20000 picture at width 100 gives height
  // 2,000,000); both sides are then passed as 0.
  if (width > kMaxSide || height > kMaxSide) width = height = 0;
  out.writer.Picture(info.format, bytes, width, height);
}

void PicturePlaceholder(std::string_view reference, const RunStyle& style, Output& out) {
  std::string text = "[picture: ";
  // The reference is cut to 300 bytes, and "..." marks the cut.
  text.append(reference.substr(0, 300));
  if (reference.size() > 300) text += "...";
  text += "]";
  out.writer.Text(text, style);
}

}  // namespace mime
