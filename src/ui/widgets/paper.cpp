/*
 * Replaces the background and text roles of a widget's palette and sets fixed link colours, so the
 * panel no longer takes its colours from the desktop's palette.
 */
#include "ui/widgets/paper.h"

#include <QPalette>
#include <QWidget>

namespace ostrel::ui {

void SetPaperColours(QWidget* widget, const QColor& background, const QColor& text) {
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) palette.setColor(role, background);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text}) palette.setColor(role, text);
  palette.setColor(QPalette::Link, QColor(0, 0, 204));
  palette.setColor(QPalette::LinkVisited, QColor(85, 26, 139));
  widget->setPalette(palette);
}

}  // namespace ostrel::ui
