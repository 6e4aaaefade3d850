/*
 * Draws the wizard's step column. AddStep builds a row widget with a grid (mark, bold caption,
 * description below) and then recolours every row; SetCurrentStep stores the index and recolours
 * every row again. ShowStates derives each row's state from its index and current_, then sets the
 * caption and description colours and the mark. paintEvent draws only the border, and the white
 * background comes from the palette set in the constructor.
 */
#include "ui/widgets/step_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/widgets/icons.h"
#include "ui/widgets/paper.h"

namespace ostrel::ui {

namespace {

// A row grows beyond this when its wrapped texts need more room.
constexpr int kPitch = 85;  // the least height of a step's row
constexpr int kMarkSize = 16;
constexpr int kLogoSize = 64;
const QColor kBorder(173, 178, 173);
const QColor kGrey(136, 136, 136);

// The current step's mark: a red disc with a white arrow pointing at the step.
QPixmap CurrentMark() {
  QPixmap pixmap(kMarkSize, kMarkSize);
  // The transparent fill lets the panel show around the round disc.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box(0, 0, kMarkSize, kMarkSize);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(220, 40, 40));
  // The half-pixel inset keeps the antialiased edge of the disc inside the pixmap.
  painter.drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
  QPainterPath arrow;
  const QPointF c = box.center();
  // With the centre at (8, 8), the triangle runs from (5, 3.5) to (12.5, 8) to (5, 12.5), pointing
  // right.
  arrow.moveTo(c.x() - 3, c.y() - 4.5);
  arrow.lineTo(c.x() + 4.5, c.y());
  arrow.lineTo(c.x() - 3, c.y() + 4.5);
  arrow.closeSubpath();
  painter.setBrush(Qt::white);
  painter.drawPath(arrow);
  return pixmap;
}

// A finished step's mark: a green disc with a white tick.
QPixmap FinishedMark() {
  QPixmap pixmap(kMarkSize, kMarkSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 130, 0));
  painter.drawEllipse(QRectF(0, 0, kMarkSize, kMarkSize).adjusted(0.5, 0.5, -0.5, -0.5));
  painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The tick runs down from (4, 8.5) to (7, 11.5), then up to (12, 5), on a 16-pixel square.
  painter.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12, 5)}));
  return pixmap;
}

void SetTextColour(QLabel* label, const QColor& colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

}  // namespace

// With current 2, steps 0 and 1 are Finished, step 2 is Current and steps 3 on are Later.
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

CStepPanel::CStepPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("stepPanel"));
  setFixedWidth(kWidth);
  // The panel is white whatever the desktop's colours: its texts have colours of their own.
  setAutoFillBackground(true);
  SetPaperColours(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 20, 0, 20);
  layout->setSpacing(0);
  steps_ = new QVBoxLayout;
  steps_->setSpacing(0);
  layout->addLayout(steps_);
  layout->addStretch(1);
  auto* logo = new QLabel(this);
  logo->setPixmap(ProductIcon().pixmap(kLogoSize, kLogoSize));
  logo->setContentsMargins(5, 0, 0, 0);
  layout->addWidget(logo, 0, Qt::AlignLeft | Qt::AlignBottom);
}

void CStepPanel::AddStep(const QString& caption, const QString& description) {
  // Mark at x 20, texts from x 50 to 180; the description starts 20 pixels below the caption
  // at the design's font.
  auto* row = new QWidget(this);
  row->setMinimumHeight(kPitch);
  auto* grid = new QGridLayout(row);
  grid->setContentsMargins(20, 0, 20, 0);
  // 50 - 20 - 16 leaves 14 pixels, so the texts begin at x 20 + 16 + 14 = 50.
  grid->setHorizontalSpacing(50 - 20 - kMarkSize);
  grid->setVerticalSpacing(4);
  // The parts are in the order mark, caption, description, as Row declares them.
  Row parts{new QLabel(row), new QLabel(caption, row), new QLabel(description, row)};
  parts.mark->setFixedSize(kMarkSize, kMarkSize);
  QFont bold = parts.caption->font();
  bold.setBold(true);
  parts.caption->setFont(bold);
  for (QLabel* text : {parts.caption, parts.description}) {
    // Plain text keeps a caption from being read as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  grid->addWidget(parts.mark, 0, 0, Qt::AlignTop);
  grid->addWidget(parts.caption, 0, 1);
  grid->addWidget(parts.description, 1, 1);
  grid->setColumnStretch(1, 1);
  // The empty third row takes any extra height, so caption and description stay at the top.
  grid->setRowStretch(2, 1);
  steps_->addWidget(row);
  rows_.push_back(parts);
  // Recolouring at once gives the new row the right colours and mark before any call to
  // SetCurrentStep.
  ShowStates();
}

void CStepPanel::SetCurrentStep(int index) {
  // The index is not checked: one past the last step shows every step finished, and a negative
  // index shows all as later.
  current_ = index;
  ShowStates();
}

void CStepPanel::ShowStates() {
  // Each mark is drawn once per call and shared by the rows in that state.
  const QPixmap current = CurrentMark();
  const QPixmap finished = FinishedMark();
  for (int k = 0; k < StepCount(); ++k) {
    const Row& row = rows_[static_cast<std::size_t>(k)];
    const StepState state = StateOfStep(k, current_);
    SetTextColour(row.caption, CaptionColor(state));
    SetTextColour(row.description, DescriptionColor(state));
    if (state == StepState::Current) {
      row.mark->setPixmap(current);
    } else if (state == StepState::Finished) {
      row.mark->setPixmap(finished);
    } else {
      row.mark->clear();
    }
  }
}

void CStepPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(kBorder);
  // The inset of one pixel keeps the right and bottom lines inside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace ostrel::ui
