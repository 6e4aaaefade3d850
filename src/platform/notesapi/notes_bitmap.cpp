/*
 * Decodes a Notes bitmap, given as a stream of records, into RGB pixels. DecodeNotesBitmap walks
 * the records with NextRecord: the header record creates a Decoder that sizes the output and fills
 * it white, colour table records fill its palette, and segment records run-length decode scan
 * lines into rows in order. Tables and segments before the header are ignored, and a second header
 * fails. The result counts only when every row was filled and no segment was damaged; on failure
 * the bitmap may already hold its size and some rows.
 */
#include "platform/notesapi/notes_bitmap.h"

#include <cstdint>
#include <memory>

#include "platform/notesapi/picture_png.h"

namespace lnapi {

namespace {

// These kinds are matched against the low byte of each record's signature.
constexpr unsigned kBitmapHeader = 149, kBitmapSegment = 150, kColorTable = 151;

unsigned Le16(std::string_view d, std::size_t at) {
  return static_cast<unsigned char>(d[at]) | (static_cast<unsigned char>(d[at + 1]) << 8);
}

unsigned long Le32(std::string_view d, std::size_t at) {
  return Le16(d, at) | (static_cast<unsigned long>(Le16(d, at + 2)) << 16);
}

// One record: its kind and its bytes after the header.
struct Record {
  unsigned kind = 0;
  std::string_view body;
};

// Reads the record at *at and moves past it (records start on even offsets); false at the end
// or when the record's length runs past the data.
bool NextRecord(std::string_view d, std::size_t* at, Record* record) {
  // The high byte of the signature picks the length form, and the length counts the header too: a
  // high byte of 0x10 makes a two-byte-header record of 16 bytes with a 14-byte body.
  if (*at + 2 > d.size()) return false;
  const unsigned signature = Le16(d, *at);
  const unsigned high = signature >> 8;
  std::size_t header = 0, length = 0;
  if (high == 0) {  // a long record: a four-byte length
    if (*at + 6 > d.size()) return false;
    header = 6;
    length = Le32(d, *at + 2);
  } else if (high == 0xFF) {  // a word record: a two-byte length
    if (*at + 4 > d.size()) return false;
    header = 4;
    length = Le16(d, *at + 2);
  } else {  // a byte record: the length is the signature's high byte
    header = 2;
    length = high;
  }
  // Odd lengths are padded to keep records on even offsets: a length of 7 moves at by 8.
  if (length < header || length > d.size() - *at) return false;
  record->kind = signature & 0xFF;
  record->body = d.substr(*at + header, length - header);
  *at += length + (length & 1);
  return true;
}

class Decoder {
 public:
  Decoder(int width, int height, int bits, NotesBitmap* out)
      : width_(width), bytes_per_pixel_(bits == 16 ? 2 : 1), bits_(bits), out_(out) {
    // 1-bit rows pack eight pixels per byte rounded up, so a width of 10 needs 2 bytes.
    row_bytes_ = bits == 1 ? (width + 7) / 8 : width * bytes_per_pixel_;
    out->width = width;
    out->height = height;
    out->rgb.assign(static_cast<std::size_t>(width) * height * 3, 255);
  }

  void SetColors(std::string_view table) {
    // Triplets are red, green, blue; later tables append until 256 entries, and a trailing partial
    // triplet is ignored.
    for (std::size_t i = 0; i + 3 <= table.size() && colors_.size() < 256; i += 3)
      colors_.push_back(Rgb{static_cast<unsigned char>(table[i]), static_cast<unsigned char>(table[i + 1]),
                            static_cast<unsigned char>(table[i + 2])});
  }

  // Decodes the scan lines of one segment; false when its data is damaged.
  bool Segment(std::string_view body) {
    // The segment's own 12-byte header holds the line count at offset 8 and the data size at
    // offset 10.
    if (body.size() < 12) return false;
    const unsigned lines = Le16(body, 8), size = Le16(body, 10);
    if (size > body.size() - 12) return false;
    std::string_view data = body.substr(12, size);
    std::size_t at = 0;
    for (unsigned l = 0; l < lines; ++l) {
      // Lines past the image height are ignored rather than failing the segment.
      if (row_ >= out_->height) return true;
      std::vector<unsigned char> line;
      line.reserve(static_cast<std::size_t>(row_bytes_));
      while (static_cast<int>(line.size()) < row_bytes_) {
        if (at >= data.size()) return false;
        // The top two bits of the run byte give its kind and the low six its count; kinds 1 and 2
        // add a second count byte, so 0x81 0x02 is a kind-2 repeat of 258 pixels.
        const unsigned flag = static_cast<unsigned char>(data[at]) >> 6;
        std::size_t count = static_cast<unsigned char>(data[at]) & 0x3F;
        ++at;
        if (flag == 2 || flag == 1) {
          if (at >= data.size()) return false;
          count = (count << 8) | static_cast<unsigned char>(data[at++]);
        }
        if (flag == 1) return false;  // pattern table runs: not written by the API, not read
        const std::size_t pel = static_cast<std::size_t>(bytes_per_pixel_);
        if (flag == 0) {  // count raw pixels
          // Comparing against the bytes left keeps the copy inside data.
          if (count * pel > data.size() - at) return false;
          line.insert(line.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                      data.begin() + static_cast<std::ptrdiff_t>(at + count * pel));
          at += count * pel;
        } else {  // one pixel repeated count times
          if (pel > data.size() - at) return false;
          for (std::size_t k = 0; k < count; ++k)
            line.insert(line.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                        data.begin() + static_cast<std::ptrdiff_t>(at + pel));
          at += pel;
        }
        // Runs must end exactly at the end of a row; one that crosses it fails the whole decode.
        if (static_cast<int>(line.size()) > row_bytes_) return false;  // a run past the line's end
      }
      PutLine(line);
    }
    return true;
  }

  bool Complete() const { return row_ == out_->height; }

 private:
  struct Rgb {
    unsigned char r, g, b;
  };

  void PutLine(const std::vector<unsigned char>& line) {
    unsigned char* px = out_->rgb.data() + static_cast<std::size_t>(row_) * width_ * 3;
    for (int x = 0; x < width_; ++x, px += 3) {
      Rgb c{0, 0, 0};
      if (bits_ == 1) {
        // A set bit is the foreground (black), a clear one the background (white).
        const bool set = (line[static_cast<std::size_t>(x / 8)] >> (7 - x % 8)) & 1;
        c = set ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
      } else if (bits_ == 8) {
        const unsigned index = line[static_cast<std::size_t>(x)];
        // Indexes beyond the table use the standard colours, wrapping by index & 15, so 20 gives
        // the colour at 4.
        c = index < colors_.size() ? colors_[index] : StandardColor(index);
      } else {
        // Pixels are little-endian 16-bit with five bits per channel, red highest; Scale5
        // stretches 0..31 to 0..255, so 16 becomes 131.
        const unsigned v =
            line[static_cast<std::size_t>(x) * 2] | (line[static_cast<std::size_t>(x) * 2 + 1] << 8);
        c = Rgb{Scale5(v >> 10), Scale5(v >> 5), Scale5(v)};
      }
      px[0] = c.r;
      px[1] = c.g;
      px[2] = c.b;
    }
    ++row_;
  }

  static unsigned char Scale5(unsigned v) { return static_cast<unsigned char>((v & 31) * 255 / 31); }

  // Without a colour table an 8-bit bitmap uses the 16 standard Windows colours.
  static Rgb StandardColor(unsigned index) {
    static const Rgb kColors[16] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    return kColors[index & 15];
  }

  int width_, bytes_per_pixel_, bits_, row_bytes_ = 0, row_ = 0;
  NotesBitmap* out_;
  std::vector<Rgb> colors_;
};

}  // namespace

bool DecodeNotesBitmap(std::string_view records, NotesBitmap* bitmap) {
  std::size_t at = 0;
  Record record;
  std::unique_ptr<Decoder> decoder;
  while (NextRecord(records, &at, &record)) {
    if (record.kind == kBitmapHeader) {
      const std::string_view h = record.body;
      // The header needs 32 bytes: width at offset 16, height at 18 and bits per pixel at 20.
      if (h.size() < 32 || decoder) return false;
      const int width = static_cast<int>(Le16(h, 16)), height = static_cast<int>(Le16(h, 18));
      const unsigned bits = Le16(h, 20);
      if (bits != 1 && bits != 8 && bits != 16) return false;
      // The pixel cap bounds the RGB buffer the Decoder allocates.
      if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxConvertedPixels)
        return false;
      decoder = std::make_unique<Decoder>(width, height, static_cast<int>(bits), bitmap);
    } else if (record.kind == kColorTable && decoder) {
      decoder->SetColors(record.body);
    } else if (record.kind == kBitmapSegment && decoder) {
      if (!decoder->Segment(record.body)) return false;
    }
  }
  // Fails when no header came or the segments left rows unwritten.
  return decoder && decoder->Complete();
}

}  // namespace lnapi
