// Checks of what a window shows, as a user would judge it: whether each text is whole, whether
// texts are drawn over each other, and whether a text reads on what is drawn beneath it.
#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>

class QWidget;

namespace ostrel::ui::test {

// The visible labels and buttons of the window whose text does not fit their box: a
// word-wrapped label lower than its text needs, any other label or button narrower or lower
// than its text. An eliding label passes when it shows its whole text, or an ellipsis with the
// whole text as its tool tip.
QStringList CutTexts(QWidget& window);

// The pairs of visible labels and buttons of the window (with text or a picture) that overlap.
QStringList OverlappingTexts(QWidget& window);

// The contrast ratio (1 to 21, as WCAG defines it) between the most frequent colour of the
// image's rectangle (its background) and the colour in it that differs most from that (its
// text); 1 for an empty rectangle.
double TextContrast(const QImage& image, const QRect& rect);

}  // namespace ostrel::ui::test
