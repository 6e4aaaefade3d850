#include "pdf/job/header_templates.h"

namespace ostrel {

namespace {

// Every cell border is a single 5-twip line in white (colour 2), so the grid does not show.
constexpr const char* kCellBorders =
    "\\clbrdrt\\brdrs\\brdrw5\\brdrcf2\\clbrdrl\\brdrs\\brdrw5\\brdrcf2"
    "\\clbrdrb\\brdrs\\brdrw5\\brdrcf2\\clbrdrr\\brdrs\\brdrw5\\brdrcf2";

// First column 1,548 twips (left edge -108, right edge 1,440); second column 7,308 twips
// (right edge 8,748).
std::string Row(int k) {
  const std::string n = std::to_string(k);
  std::string row = "\\trowd\\trgaph108\\trleft-108";
  row += kCellBorders;
  row += "\\cellx1440";
  row += kCellBorders;
  row += "\\cellx8748\n";
  row += "\\pard\\intbl\\plain\\f0\\fs22\\b\\cf1 Col1Row" + n + "\\cell";
  row += "\\pard\\intbl\\plain\\f0\\fs22 Col2Row" + n + "\\cell\\row\n";
  return row;
}

}  // namespace

std::optional<std::string> HeaderTemplate(int rows) {
  if (rows < 1 || rows > kMaxHeaderRows) return std::nullopt;
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
      "{\\colortbl ;\\red0\\green51\\blue102;\\red255\\green255\\blue255;}\n";
  for (int k = 1; k <= rows; ++k) rtf += Row(k);
  rtf += "\\pard\\plain\\f0\\fs22\\par\n}";
  return rtf;
}

}  // namespace ostrel
