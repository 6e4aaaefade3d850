/*
 * Turns a paper name into its size in points, and a size into the twips rectangles that the layout
 * fills.
 */
#include "pdf/compose/page_setup.h"

#include <cmath>

#include "platform/os/text.h"

namespace ostrel {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kMargin = kTwipsPerInch;
constexpr double kPointsPerInch = 72.0;

constexpr PaperSize kA4{595, 842};
constexpr PaperSize kLetter{612, 792};

// Whole inches of a page side of points measured at dpi, in twips.
int WholeInches(double points, int dpi) {
  // For A4's width at 600 dpi, 595 * 600 / 72 = 4958.3 rounds to 4958 pixels, which is 8 whole
  // inches (the 0.26 remainder is dropped), so 11520 twips.
  const long pixels = std::lround(points * dpi / kPointsPerInch);
  return static_cast<int>(pixels / dpi) * kTwipsPerInch;
}

}  // namespace

std::optional<PaperSize> PaperOf(std::u16string_view name) {
  if (EqualsNoCase(name, u"A4")) return kA4;
  if (EqualsNoCase(name, u"letter")) return kLetter;
  return std::nullopt;
}

PaperSize DefaultPaper() { return kA4; }

PageGeometry PageGeometryOf(double width_pt, double height_pt, int dpi) {
  PageGeometry g;
  const int width = dpi > 0 ? WholeInches(width_pt, dpi) : 0;
  const int height = dpi > 0 ? WholeInches(height_pt, dpi) : 0;
  g.page = {0, 0, width, height};
  // For A4 this gives a text area from 1440 to 10080 across and from 1440 to 14400 down.
  g.text = {kMargin, kMargin, width - kMargin, height - kMargin};
  return g;
}

}  // namespace ostrel
