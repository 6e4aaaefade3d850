// Pictures of a message drawn into the markup, or named by a placeholder where they cannot be.
#pragma once

#include <string>
#include <string_view>

#include "platform/mime/output.h"

namespace mime {

struct PictureInfo {
  std::string format;         // "png", "jpeg" or "gif" (what the markup draws); "" for anything else
  int width = 0, height = 0;  // pixels from the picture's header, 0 when not known
};

// Recognises a picture by its bytes (not by its declared type, which is often wrong).
PictureInfo SniffPicture(std::string_view bytes);

// Draws a picture of the message where it stands. width and height come from the HTML (0: not
// given; one of them given scales the other). A format the markup cannot draw, or a picture too
// big to draw safely, becomes a framed placeholder naming it, the reason "picture not shown",
// and (too big) an attachment named name, so that its bytes are not lost.
void DrawPicture(std::string_view bytes, std::string_view content_type, std::string_view name, int width,
                 int height, Output& out);

// A picture the message only references (a remote address, a missing part): a placeholder
// "[picture: <reference>]" in the text, never fetched.
void PicturePlaceholder(std::string_view reference, const RunStyle& style, Output& out);

}  // namespace mime
