// Inline CSS and presentational attributes, read only for formatting.
#include "platform/mime/css_style.h"

#include "platform/mime/ascii.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace mime {

namespace {

// Reads a leading number and returns what follows it as the unit, so "12pt" gives 12 and "pt".
// Returns -1 when no number starts the text. Callers treat any negative result as "no number".
double Number(std::string_view s, std::string_view* unit) {
  const std::string text(s);
  char* end = nullptr;
  const double n = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return -1;
  *unit = s.substr(static_cast<std::size_t>(end - text.c_str()));
  return n;
}

// Sizes are in half points. Anything under 2 half points (1pt), and NaN, gives 0, which callers
// take to mean "no size". Anything above 400 half points (200pt) is capped at 400.
int ClampHalfPoints(double half_points) {
  if (!(half_points >= 2)) return 0;
  return static_cast<int>(std::lround(std::min(half_points, 400.0)));
}

}  // namespace

// Accepts #rgb, #rrggbb, rgb() or rgba() with plain or percentage components, and the named
// colours in the table. The result is 0xRRGGBB; any alpha value is ignored.
bool ParseCssColor(std::string_view value, std::uint32_t* color) {
  static constexpr std::pair<std::string_view, std::uint32_t> kNames[] = {
      {"black", 0x000000},    {"white", 0xFFFFFF},     {"red", 0xFF0000},       {"green", 0x008000},
      {"lime", 0x00FF00},     {"blue", 0x0000FF},      {"yellow", 0xFFFF00},    {"fuchsia", 0xFF00FF},
      {"magenta", 0xFF00FF},  {"aqua", 0x00FFFF},      {"cyan", 0x00FFFF},      {"gray", 0x808080},
      {"grey", 0x808080},     {"maroon", 0x800000},    {"navy", 0x000080},      {"olive", 0x808000},
      {"purple", 0x800080},   {"teal", 0x008080},      {"silver", 0xC0C0C0},    {"orange", 0xFFA500},
      {"darkblue", 0x00008B}, {"darkred", 0x8B0000},   {"darkgreen", 0x006400}, {"darkgray", 0xA9A9A9},
      {"darkgrey", 0xA9A9A9}, {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3}, {"brown", 0xA52A2A}};
  const std::string v = AsciiLower(TrimWhite(value));
  if (v.size() > 1 && v[0] == '#') {
    const std::string hex = v.substr(1);
    if ((hex.size() != 3 && hex.size() != 6) || !std::all_of(hex.begin(), hex.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c));
        }))
      return false;
    unsigned long n = std::strtoul(hex.c_str(), nullptr, 16);
    // Each short-form digit is repeated. For example, "#1a2" becomes 0x11AA22.
    if (hex.size() == 3) {
      const unsigned long r = (std::strtoul(hex.substr(0, 1).c_str(), nullptr, 16)) * 0x11;
      const unsigned long g = (std::strtoul(hex.substr(1, 1).c_str(), nullptr, 16)) * 0x11;
      const unsigned long b = (std::strtoul(hex.substr(2, 1).c_str(), nullptr, 16)) * 0x11;
      n = r << 16 | g << 8 | b;
    }
    *color = static_cast<std::uint32_t>(n);
    return true;
  }
  if (v.starts_with("rgb(") || v.starts_with("rgba(")) {
    const std::size_t open = v.find('(');
    std::string_view rest = std::string_view(v).substr(open + 1);
    std::uint32_t c = 0;
    for (int k = 0; k < 3; ++k) {
      std::string_view unit;
      double n = Number(TrimWhite(rest), &unit);
      if (n < 0) return false;
      // A percentage is scaled to 0..255 and then clamped. For example, "rgb(255, 0, 50%)" gives
      // 255, 0 and 127, which is 0xFF007F.
      if (TrimWhite(unit).starts_with("%")) n = n * 255 / 100;
      c = c << 8 | static_cast<std::uint32_t>(std::clamp(n, 0.0, 255.0));
      // Components may be separated by commas or by spaces.
      const std::size_t comma = rest.find_first_of(", ");
      if (k < 2) {
        if (comma == std::string_view::npos) return false;
        rest = TrimWhite(rest.substr(comma + 1));
        // With "255 , 0", the space is found before the comma, so the comma that is left over is
        // skipped here.
        if (!rest.empty() && rest.front() == ',') rest = TrimWhite(rest.substr(1));
      }
    }
    *color = c;
    return true;
  }
  for (const auto& [name, c] : kNames) {
    if (v == name) {
      *color = c;
      return true;
    }
  }
  return false;
}

// Returns the new size in half points, or 0 when the value is not understood. Relative units scale
// from current, or from 24 (12pt) when current is not set.
int CssFontSize(std::string_view value, int current) {
  const int base = current > 0 ? current : 24;
  static constexpr std::pair<std::string_view, int> kKeywords[] = {
      {"xx-small", 14}, {"x-small", 16}, {"small", 20},    {"medium", 24},
      {"large", 28},    {"x-large", 36}, {"xx-large", 48}, {"xxx-large", 72}};
  const std::string v = AsciiLower(TrimWhite(value));
  for (const auto& [name, half] : kKeywords)
    if (v == name) return half;
  // With a base of 24, "smaller" gives 20 and "larger" gives 29.
  if (v == "smaller") return ClampHalfPoints(base / 1.2);
  if (v == "larger") return ClampHalfPoints(base * 1.2);
  std::string_view unit;
  const double n = Number(v, &unit);
  if (n <= 0) return 0;
  unit = TrimWhite(unit);
  if (unit == "pt") return ClampHalfPoints(n * 2);
  // One pixel is three quarters of a point, which is 1.5 half points. So 16px gives 24, and a bare
  // number is read as pixels.
  if (unit == "px" || unit.empty()) return ClampHalfPoints(n * 1.5);
  if (unit == "em" || unit == "rem") return ClampHalfPoints(n * base);
  if (unit == "%") return ClampHalfPoints(n * base / 100);
  return 0;
}

// Reads the HTML font size attribute. Values from 1 to 7 pick from the table, and a signed value
// counts from 3. So "+1" gives 28, "9" is clamped to 7 and gives 72, and "-5" is clamped to 1 and
// gives 16.
int HtmlFontSize(std::string_view value) {
  static constexpr int kSizes[] = {16, 20, 24, 28, 36, 48, 72};  // sizes 1..7 in half points
  const std::string v(TrimWhite(value));
  if (v.empty()) return 0;
  const bool relative = v[0] == '+' || v[0] == '-';
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  if (end == v.c_str()) return 0;
  const long size = std::clamp(relative ? 3 + n : n, 1L, 7L);
  return kSizes[size - 1];
}

// Only the first family in the list is used, with its quotes removed, so "'Segoe UI', Arial" gives
// Segoe UI. Generic families are mapped to common concrete fonts. An empty result means the font
// is left as it is.
std::string CssFontFamily(std::string_view value) {
  std::string_view first = value.substr(0, value.find(','));
  first = TrimWhite(first);
  if (first.size() >= 2 && (first.front() == '"' || first.front() == '\''))
    first = first.substr(1, first.size() - 2);
  first = TrimWhite(first);
  const std::string lower = AsciiLower(first);
  if (lower == "monospace") return "Courier New";
  if (lower == "serif") return "Times New Roman";
  if (lower == "sans-serif" || lower == "system-ui") return "Arial";
  if (lower == "inherit" || lower == "initial") return "";
  if (first.size() > 64) return "";
  return std::string(first);
}

// Returns 0 for left, 1 for center, 2 for right, 3 for justify, and -1 for anything else, which
// callers ignore.
int ParseAlign(std::string_view value) {
  const std::string v = AsciiLower(TrimWhite(value));
  if (v == "left" || v == "start") return 0;
  if (v == "center" || v == "middle") return 1;
  if (v == "right" || v == "end") return 2;
  if (v == "justify") return 3;
  return -1;
}

// Applies each "name: value" declaration in order, so when a property appears twice the later one
// wins. A null align or border_px means those properties are skipped.
void ApplyInlineStyle(std::string_view css, RunStyle& run, int* align, int* border_px) {
  std::size_t pos = 0;
  while (pos < css.size()) {
    std::size_t end = css.find(';', pos);
    if (end == std::string_view::npos) end = css.size();
    const std::string_view decl = css.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t colon = decl.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = AsciiLower(TrimWhite(decl.substr(0, colon)));
    std::string_view value = TrimWhite(decl.substr(colon + 1));
    // Everything from "!" on, such as "!important", is dropped before the value is read.
    if (const std::size_t important = value.find('!'); important != std::string_view::npos)
      value = TrimWhite(value.substr(0, important));
    const std::string v = AsciiLower(value);
    if (name == "font-weight") {
      if (v == "bold" || v == "bolder")
        run.bold = true;
      else if (v == "normal" || v == "lighter")
        run.bold = false;
      else if (std::isdigit(static_cast<unsigned char>(v.empty() ? 'x' : v[0])))
        run.bold = std::atoi(v.c_str()) >= 600;
    } else if (name == "font-style") {
      // Any value other than italic or oblique, "normal" included, turns italic off.
      run.italic = v == "italic" || v == "oblique";
    } else if (name == "text-decoration" || name == "text-decoration-line") {
      // "none" clears underline and strike first, and the checks below can then set them again.
      if (v.find("none") != std::string::npos) run.underline = run.strike = false;
      if (v.find("underline") != std::string::npos) run.underline = true;
      if (v.find("line-through") != std::string::npos) run.strike = true;
    } else if (name == "color") {
      std::uint32_t c = 0;
      if (ParseCssColor(value, &c)) {
        run.has_color = true;
        run.color = c;
      }
    } else if (name == "font-size") {
      // A result of 0 leaves the size as it was. The current size serves as the base for em, rem
      // and % values.
      if (const int size = CssFontSize(value, run.half_points)) run.half_points = size;
    } else if (name == "font-family") {
      const std::string family = CssFontFamily(value);
      if (!family.empty()) run.font = family;
    } else if (name == "text-align" && align) {
      if (const int a = ParseAlign(value); a >= 0) *align = a;
    } else if ((name == "border" || name == "border-width") && border_px) {
      if (v.find("none") != std::string::npos || v.find("hidden") != std::string::npos) {
        *border_px = 0;
      } else {
        std::string_view unit;
        const double n = Number(v, &unit);
        if (n >= 0)
          *border_px = static_cast<int>(std::clamp(std::lround(n), 0L, 4L));
        else if (v.find("thin") != std::string::npos || v.find("solid") != std::string::npos)
          *border_px = 1;
      }
    }
  }
}

}  // namespace mime
