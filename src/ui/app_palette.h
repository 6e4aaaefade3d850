// The wizard's colours come from the desktop's palette. For screenshots and tests of a dark
// desktop without one, OSTREL_PALETTE=dark makes the program use a dark palette of its own.
#pragma once

#include <QPalette>

namespace ostrel::ui {

// A dark palette in the manner of the dark desktop themes: dark grey windows and fields,
// light text, a blue highlight.
QPalette DarkPalette();

// Sets the dark palette (and the Fusion style that draws it) on the application when
// OSTREL_PALETTE is "dark"; anything else leaves the desktop's palette.
void ApplyPaletteFromEnvironment();

}  // namespace ostrel::ui
