// The page of one item: the paper the user chose and the text area on it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/richedit/rich_layout.h"

namespace ostrel {

struct PaperSize {
  double width_pt = 0;
  double height_pt = 0;
};

// The resolution of the virtual printer, at which the print helper measures its page.
inline constexpr int kPrinterDpi = 600;

// The papers of the virtual printer's description, by the names the PDF settings use ("A4",
// "letter"; compared without case). nullopt for any other name.
std::optional<PaperSize> PaperOf(std::u16string_view name);

// The paper laid out when the settings name none: the printer's default, A4.
PaperSize DefaultPaper();

// Where the text goes on a page, in twips.
struct PageGeometry {
  TwipsRect page;  // counted in whole inches of the page
  TwipsRect text;  // the page less one inch of margin on every side
};

// The geometry of a page of the given size measured at dpi: the page in device pixels
// (rounded), divided into whole inches, with one-inch margins.
PageGeometry PageGeometryOf(double width_pt, double height_pt, int dpi);

}  // namespace ostrel
