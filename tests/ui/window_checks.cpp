/*
 * Implements the window checks by first gathering a window's visible texts (labels with text or a
 * picture, and buttons) and then testing each one for fit, or each pair for overlap. Every failure
 * becomes one string naming the widget's class, text and size, so a test's message shows which
 * widget failed. TextContrast works apart from the widgets, on the pixels of an image a test has
 * grabbed.
 */
#include "window_checks.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QWidget>
#include <cmath>

#include "ui/widgets/elided_label.h"

namespace ostrel::ui::test {

namespace {

// Only labels and buttons give a text; any other widget shows empty quotes. For example, an 80 by
// 24 QPushButton captioned OK gives: QPushButton "OK" 80x24.
QString Name(const QWidget* widget) {
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
  return QStringLiteral("%1 \"%2\" %3x%4")
      .arg(QString::fromLatin1(widget->metaObject()->className()), text)
      .arg(widget->width())
      .arg(widget->height());
}

bool Shows(const QWidget* widget, const QWidget& window) {
  // A widget with no width counts as hidden, so it is never reported as cut or overlapping.
  if (!widget->isVisibleTo(&window) || widget->width() <= 0) return false;
  if (const auto* label = qobject_cast<const QLabel*>(widget))
    return !label->text().isEmpty() || !label->pixmap().isNull();
  return qobject_cast<const QAbstractButton*>(widget) != nullptr;
}

std::vector<QWidget*> Texts(QWidget& window) {
  std::vector<QWidget*> texts;
  for (QWidget* widget : window.findChildren<QWidget*>())
    if (Shows(widget, window)) texts.push_back(widget);
  return texts;
}

// Relative luminance: each channel is linearised and then weighted, so white gives 1 and black
// gives 0.
double Luminance(QRgb rgb) {
  auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double x = Luminance(a) + 0.05;
  const double y = Luminance(b) + 0.05;
  // The brighter colour is always divided by the darker, so the ratio is at least 1. White on
  // black gives 1.05 / 0.05 = 21.
  return x > y ? x / y : y / x;
}

}  // namespace

QStringList CutTexts(QWidget& window) {
  QStringList cut;
  for (QWidget* widget : Texts(window)) {
    const QSize box = widget->size();
    if (const auto* elided = qobject_cast<const CElidedLabel*>(widget)) {
      // An eliding label is judged only by whether its tool tip restores the full text, never by
      // its box.
      if (elided->text() != elided->FullText() && elided->toolTip() != elided->FullText())
        cut << Name(widget) + QStringLiteral(" cut without a tool tip");
      continue;
    }
    const auto* label = qobject_cast<const QLabel*>(widget);
    if (label && label->wordWrap()) {
      if (label->heightForWidth(box.width()) > box.height()) cut << Name(widget);
      continue;
    }
    // A button needs its caption's width with its icon and frame, and the caption's height.
    const int height = label ? widget->sizeHint().height() : widget->fontMetrics().height();
    if (widget->sizeHint().width() > box.width() || height > box.height()) cut << Name(widget);
  }
  return cut;
}

QStringList OverlappingTexts(QWidget& window) {
  QStringList overlaps;
  const std::vector<QWidget*> texts = Texts(window);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const QRect a(texts[i]->mapTo(&window, QPoint(0, 0)), texts[i]->size());
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      // A parent and its child are skipped, because the child lies inside its parent by design.
      if (texts[i]->isAncestorOf(texts[j]) || texts[j]->isAncestorOf(texts[i])) continue;
      const QRect b(texts[j]->mapTo(&window, QPoint(0, 0)), texts[j]->size());
      if (a.intersects(b)) overlaps << Name(texts[i]) + QStringLiteral(" over ") + Name(texts[j]);
    }
  }
  return overlaps;
}

double TextContrast(const QImage& image, const QRect& rect) {
  const QRect area = rect.intersected(image.rect());
  if (area.isEmpty()) return 1;
  QHash<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
  QRgb background = 0;
  int most = -1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    if (it.value() > most) std::tie(background, most) = std::pair{it.key(), it.value()};
  // Starting at 1 means an area of a single colour returns 1.
  double best = 1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it)
    best = std::max(best, Contrast(background, it.key()));
  return best;
}

}  // namespace ostrel::ui::test
