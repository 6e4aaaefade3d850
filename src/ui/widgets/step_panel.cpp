#include "ui/widgets/step_panel.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRect>

#include "ui/widgets/icons.h"

namespace ostrel::ui {

namespace {

constexpr int kPitch = 85;
const QColor kBorder(173, 178, 173);
const QColor kGrey(136, 136, 136);

// The current step's mark: a red disc with a white arrow pointing at the step.
void PaintCurrentMark(QPainter& painter, const QRectF& box) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 40, 40));
  painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
  QPainterPath arrow;
  const QPointF c = box.center();
  arrow.moveTo(c.x() - 3, c.y() - 4.5);
  arrow.lineTo(c.x() + 4.5, c.y());
  arrow.lineTo(c.x() - 3, c.y() + 4.5);
  arrow.closeSubpath();
  painter.setBrush(Qt::white);
  painter.drawPath(arrow);
}

// A finished step's mark: a green disc with a white tick.
void PaintFinishedMark(QPainter& painter, const QRectF& box) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 130, 0));
  painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
  QPen tick(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(tick);
  painter.setBrush(Qt::NoBrush);
  const QPointF o = box.topLeft();
  painter.drawPolyline(QPolygonF({o + QPointF(4, 8.5), o + QPointF(7, 11.5), o + QPointF(12, 5)}));
}

}  // namespace

StepState StateOfStep(int step, int current) {
  if (step == current) return StepState::Current;
  return step < current ? StepState::Finished : StepState::Later;
}

QColor CaptionColor(StepState state) {
  switch (state) {
    case StepState::Current: return {255, 0, 0};
    case StepState::Finished: return {0, 91, 0};
    case StepState::Later: break;
  }
  return kGrey;
}

QColor DescriptionColor(StepState state) {
  switch (state) {
    case StepState::Current: return {0, 0, 255};
    case StepState::Finished: return Qt::black;
    case StepState::Later: break;
  }
  return kGrey;
}

QRect CaptionRect(int step) { return QRect(QPoint(50, 20 + kPitch * step), QPoint(179, 49 + kPitch * step)); }
QRect DescriptionRect(int step) {
  return QRect(QPoint(50, 40 + kPitch * step), QPoint(179, 114 + kPitch * step));
}
QRect MarkRect(int step) { return QRect(20, 27 + kPitch * step, 16, 16); }

void PaintStepPanel(QPainter& painter, const QRect& client, const std::vector<WizardStep>& steps,
                    int current) {
  painter.save();
  const QRect page(QPoint(100, 0), client.bottomRight());
  QLinearGradient gradient(page.topLeft(), page.bottomLeft());
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, QColor(255, 254, 239));
  painter.fillRect(page, gradient);
  painter.setPen(kBorder);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(page.adjusted(0, 0, -1, -1));

  const QRect panel(0, 0, 200, client.height());
  painter.fillRect(panel, Qt::white);
  painter.drawRect(panel.adjusted(0, 0, -1, -1));

  QFont regular = painter.font();
  QFont bold = regular;
  bold.setBold(true);
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (int k = 0; k < static_cast<int>(steps.size()); ++k) {
    const StepState state = StateOfStep(k, current);
    painter.setFont(bold);
    painter.setPen(CaptionColor(state));
    painter.drawText(CaptionRect(k), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
                     steps[k].caption);
    painter.setFont(regular);
    painter.setPen(DescriptionColor(state));
    painter.drawText(DescriptionRect(k), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip,
                     steps[k].description);
    if (state == StepState::Current) PaintCurrentMark(painter, MarkRect(k));
    if (state == StepState::Finished) PaintFinishedMark(painter, MarkRect(k));
  }

  constexpr int kLogoSize = 64;
  const QRect logo(5, client.height() - 20 - kLogoSize, kLogoSize, kLogoSize);
  ProductIcon().paint(&painter, logo);
  painter.restore();
}

}  // namespace ostrel::ui
