// Pictures of rich text in formats that RTF cannot carry, turned into PNG so that every
// reader of the RTF export draws them.
#pragma once

#include <string>
#include <string_view>

namespace lnapi {

// The most pixels a converted picture may have; larger ones are not decoded.
inline constexpr long long kMaxConvertedPixels = 40LL * 1000 * 1000;

// The PNG form of a picture in format "gif", "bmp" or "notesbitmap" (the bitmap records of a
// Notes rich text: header, colour table, segments); empty when the format is another one, the
// data is damaged or the picture is larger than kMaxConvertedPixels.
std::string PictureAsPng(std::string_view format, std::string_view data);

}  // namespace lnapi
