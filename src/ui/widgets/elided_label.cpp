/*
 * Keeps the whole text in full_ and shows an elided copy, recomputed on each SetFullText and each
 * resize. The size hints ask for the full text's width and at least the ellipsis's width, margins
 * included.
 */
#include "ui/widgets/elided_label.h"

#include <QResizeEvent>

namespace ostrel::ui {

namespace {

const QString kEllipsis = QStringLiteral("…");

}  // namespace

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

void CElidedLabel::SetFullText(const QString& text) {
  full_ = text;
  // updateGeometry lets layouts take up the new sizeHint width.
  updateGeometry();
  Elide();
}

QSize CElidedLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(full_) + m.left() + m.right() + 2 * margin(),
          QLabel::minimumSizeHint().height()};
}

QSize CElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(kEllipsis) + m.left() + m.right() + 2 * margin(),
          QLabel::minimumSizeHint().height()};
}

void CElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void CElidedLabel::Elide() {
  const QString shown =
      fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width() - 2 * margin());
  // The text is set only when it changed; the tool tip is cleared whenever the whole text fits.
  if (shown != text()) setText(shown);
  setToolTip(shown == full_ ? QString() : full_);
}

}  // namespace ostrel::ui
