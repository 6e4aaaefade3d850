/*
 * Draws a progress bar with a text. The setters repaint only on change, and paintEvent fills the
 * clamped share of the bar and draws Label over it.
 */
#include "ui/widgets/text_progress_bar.h"

#include <QLinearGradient>
#include <QPainter>

namespace ostrel::ui {

CTextProgressCtrl::CTextProgressCtrl(QWidget* parent) : QWidget(parent) {}

void CTextProgressCtrl::SetRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  update();
}

void CTextProgressCtrl::SetPos(int pos) {
  // An unchanged position costs no repaint.
  if (pos == pos_) return;
  pos_ = pos;
  update();
}

void CTextProgressCtrl::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

int CTextProgressCtrl::Percent() const {
  if (upper_ < 1) return 0;
  // The 64-bit product avoids overflow; position 1 of upper 3 gives 33.
  return static_cast<int>(static_cast<long long>(pos_) * 100 / upper_);
}

QString CTextProgressCtrl::Label() const { return QString::number(Percent()) + QStringLiteral("% ") + text_; }

QSize CTextProgressCtrl::sizeHint() const { return {200, fontMetrics().height() + 6}; }

void CTextProgressCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect outline = rect().adjusted(0, 0, -1, -1);
  painter.setPen(palette().color(QPalette::Mid));
  painter.setBrush(Qt::white);
  painter.drawRect(outline);

  const QRect inner = rect().adjusted(1, 1, -1, -1);
  // The clamp keeps a position above the upper limit or below zero inside the bar.
  const int percent = std::clamp(Percent(), 0, 100);
  // A 198-pixel inner width at 33 percent fills 65 pixels.
  const QRect filled(inner.left(), inner.top(), inner.width() * percent / 100, inner.height());
  if (filled.width() > 0) {
    QLinearGradient gradient(filled.topLeft(), filled.topRight());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, QColor(0, 255, 0));
    painter.fillRect(filled, gradient);
  }
  painter.setPen(Qt::black);
  painter.drawText(inner, Qt::AlignCenter | Qt::TextWordWrap, Label());
}

}  // namespace ostrel::ui
