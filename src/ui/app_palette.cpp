/*
 * Builds a dark QPalette from fixed colours, and on request installs it with the Fusion style for
 * the whole application. Only the exact environment value "dark" switches it on; otherwise the
 * palette and style are not touched.
 */
#include "ui/app_palette.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>
#include <string_view>

namespace ostrel::ui {

QPalette DarkPalette() {
  const QColor window(53, 53, 53);
  const QColor base(35, 35, 35);
  const QColor text(230, 230, 230);
  const QColor disabled(127, 127, 127);
  // setColor without a colour group sets the colour for every group, so the disabled overrides
  // below must come after these calls.
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, window);
  palette.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, disabled);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::BrightText, Qt::red);
  palette.setColor(QPalette::Light, QColor(80, 80, 80));
  palette.setColor(QPalette::Midlight, QColor(66, 66, 66));
  palette.setColor(QPalette::Mid, QColor(45, 45, 45));
  palette.setColor(QPalette::Dark, QColor(25, 25, 25));
  palette.setColor(QPalette::Shadow, QColor(15, 15, 15));
  palette.setColor(QPalette::Link, QColor(110, 170, 255));
  palette.setColor(QPalette::LinkVisited, QColor(170, 140, 255));
  palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  // Only these three text roles get a grey in the Disabled group, so disabled labels, fields and
  // buttons look dimmed while their backgrounds stay as in the other groups.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabled);
  return palette;
}

void ApplyPaletteFromEnvironment() {
  const char* value = std::getenv("OSTREL_PALETTE");
  // An unset variable gives null, and any other spelling, even "Dark", leaves the desktop's
  // palette, since the comparison is exact.
  if (!value || std::string_view(value) != "dark") return;
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(DarkPalette());
}

}  // namespace ostrel::ui
