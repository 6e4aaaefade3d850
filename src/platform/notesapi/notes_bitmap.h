// The bitmap of Notes rich text: its composite-data records (a bitmap header, an optional
// colour table, scan line segments compressed by runs) decoded into RGB pixels.
#pragma once

#include <string_view>
#include <vector>

namespace lnapi {

struct NotesBitmap {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // width * height * 3 bytes, rows from the top
};

// Decodes the records; false when there is no bitmap header, the header is not one of the
// kinds Notes writes (1, 8 or 16 bits per pixel), the size is out of range, or the segments
// are damaged or use a pattern table. Records of other kinds are skipped.
bool DecodeNotesBitmap(std::string_view records, NotesBitmap* bitmap);

}  // namespace lnapi
