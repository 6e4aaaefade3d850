// Colours of a panel that keeps the design's light background whatever the desktop's palette:
// the background always comes with dark text and links that read on it, so a dark palette
// never puts its light text on the panel.
#pragma once

#include <QColor>

class QWidget;

namespace ostrel::ui {

// Window and Base become background; WindowText and Text text; links a dark blue.
void SetPaperColours(QWidget* widget, const QColor& background = Qt::white, const QColor& text = Qt::black);

}  // namespace ostrel::ui
