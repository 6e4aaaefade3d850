/*
 * Builds the frame every wizard page shares: the step panel on the left with its three steps, a
 * content column for the page's own controls, and a button row whose clicks call the virtual step
 * operations. The buttons are made in kButtons order, which is also StepButton order, so Slot
 * turns an id straight into an array place. Painting covers only the area right of the step panel.
 * A left click near the top right opens the product page, and the press still goes on to QWidget.
 */
#include "ui/pages/common_base_view.h"

#include <QBoxLayout>
#include <QLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "ui/main_frame.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/step_panel.h"

namespace ostrel::ui {

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
// The top strip of the wizard that opens the product's web page: 33 pixels high, reaching this
// far in from the right edge.
constexpr int kHotStripHeight = 33;
constexpr int kHotStripWidth = 120;

// One button of the row: its caption with mnemonic, a theme icon name, the style pixmap used when
// the theme has none, and whether it starts shown. Only Preview starts hidden.
struct ButtonSpec {
  const char* caption;
  const char* icon;
  QStyle::StandardPixmap fallback;
  bool visible;
};

// Kept in StepButton order (Next = 1 to Preview = 5), because the constructor fills buttons_ by
// this index and Slot reads it back as id - 1.
constexpr std::array<ButtonSpec, 5> kButtons = {{
    {"&Next", "go-next", QStyle::SP_ArrowForward, true},
    {"&Back", "go-previous", QStyle::SP_ArrowBack, true},
    {"E&xit", "application-exit", QStyle::SP_DialogCloseButton, true},
    {"S&top", "process-stop", QStyle::SP_BrowserStop, true},
    {"&Preview", "document-print-preview", QStyle::SP_FileDialogContentsView, false},
}};

// Next (1) maps to slot 0 and Preview (5) to slot 4.
std::size_t Slot(StepButton id) { return static_cast<std::size_t>(id) - 1; }

// The page area's gradient runs from the palette's base colour down to that colour with a
// touch of the design's cream: white to RGB(255, 254, 239) in a light palette.
QColor CreamOf(const QColor& base) {
  return QColor::fromRgbF(base.redF(), base.greenF() * 254.0 / 255.0, base.blueF() * 239.0 / 255.0);
}

}  // namespace

CMeskCommonBaseView::CMeskCommonBaseView(CMainFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame) {
  steps_ = new CStepPanel(this);
  steps_->AddStep(QStringLiteral("Step 1"),
                  QStringLiteral("Please select NSF file(s) or Domino file(s) to convert "));
  steps_->AddStep(
      QStringLiteral("Step 2"),
      QStringLiteral("Preview Items of NSF database (in case of single NSF file selection only)"));
  steps_->AddStep(QStringLiteral("Step 3"), QStringLiteral("Select Destination & Saving mode"));

  QFont bold = font();
  bold.setBold(true);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = new QPushButton(ThemeIcon(kButtons[i].icon, kButtons[i].fallback),
                                   QString::fromLatin1(kButtons[i].caption), this);
    button->setFont(bold);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::StrongFocus);
    // 100 x 30, wider and higher when the caption needs it.
    button->setMinimumWidth(kButtonWidth);
    // With a 20-pixel font line the height is max(30, 20 + 14) = 34.
    button->setFixedHeight(std::max(kButtonHeight, button->fontMetrics().height() + 14));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setVisible(kButtons[i].visible);
    buttons_[i] = button;
  }
  connect(Button(StepButton::Next), &QPushButton::clicked, this, [this] { OnNextStep(); });
  connect(Button(StepButton::Back), &QPushButton::clicked, this, [this] { OnBackStep(); });
  connect(Button(StepButton::Exit), &QPushButton::clicked, this, [this] { OnExitStep(); });
  connect(Button(StepButton::Stop), &QPushButton::clicked, this, [this] { OnStopStep(); });
  connect(Button(StepButton::Preview), &QPushButton::clicked, this, [this] { OnPreviewStep(); });

  // The row from the right edge, 20 pixels apart and 20 from the edges: Next or Stop, then Back
  // or Preview, then Exit, which moves up when Back is hidden.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 20, 20);
  row->setSpacing(20);
  row->addStretch(1);
  for (StepButton id :
       {StepButton::Exit, StepButton::Back, StepButton::Preview, StepButton::Next, StepButton::Stop})
    row->addWidget(Button(id));
  content_ = new QVBoxLayout;
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(content_, 1);
  column->addLayout(row);
  auto* page = new QHBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(steps_);
  page->addLayout(column, 1);
}

// Base pages act on no key, so 0 tells the key filter the page did nothing.
int CMeskCommonBaseView::OnKey(KeyKind, int) { return 0; }

bool CMeskCommonBaseView::PreTranslateInput(QEvent*) { return false; }

QPushButton* CMeskCommonBaseView::Button(StepButton id) const { return buttons_[Slot(id)]; }

void CMeskCommonBaseView::ShowButton(StepButton id, bool shown) {
  Button(id)->setVisible(shown);
  // The flag follows the last call for either button, so hiding Next alone clears it even while
  // Back stays shown.
  if (id == StepButton::Back || id == StepButton::Next) back_next_shown_ = shown;
  layout()->activate();  // the row closes up at once, not at the next round of events
}

void CMeskCommonBaseView::SetCurrentStep(int index) { steps_->SetCurrentStep(index); }

void CMeskCommonBaseView::MoveFocusInCycle(std::initializer_list<QWidget*> cycle, bool backwards) {
  const std::vector<QWidget*> widgets(cycle);
  const int n = static_cast<int>(widgets.size());
  for (int step = 1; step <= n; ++step) {
    // Wraps both ways. From the starting position -1 with 7 controls, Tab gives (0 % 7 + 7) % 7 =
    // 0, the first control. From 0, Shift+Tab gives (-1 % 7 + 7) % 7 = 6, the last.
    const int at = ((cycle_position_ + (backwards ? -step : step)) % n + n) % n;
    QWidget* widget = widgets[static_cast<std::size_t>(at)];
    // Each control is tried at most once per press. When none can take focus, both the position
    // and the focus stay as they were.
    if (!widget->isVisibleTo(this) || !widget->isEnabled()) continue;
    cycle_position_ = at;
    widget->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return;
  }
}

void CMeskCommonBaseView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Starts at the step panel's width, so the panel keeps its own look and only the page area gets
  // the gradient and frame.
  const QRect area(QPoint(CStepPanel::kWidth, 0), rect().bottomRight());
  const QColor base = palette().color(QPalette::Base);
  QLinearGradient gradient(area.topLeft(), area.bottomLeft());
  gradient.setColorAt(0, base);
  gradient.setColorAt(1, CreamOf(base));
  painter.fillRect(area, gradient);
  painter.setPen(QColor(173, 178, 173));
  // Shrunk by one pixel so the right and bottom lines of the frame fall inside the area.
  painter.drawRect(area.adjusted(0, 0, -1, -1));
}

void CMeskCommonBaseView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // On an 800-pixel-wide page the strip covers x from 680 to 799 with y below 33.
  if (event->button() == Qt::LeftButton && at.y() < kHotStripHeight && at.x() >= width() - kHotStripWidth)
    frame_.OpenProductPage();
  QWidget::mousePressEvent(event);
}

}  // namespace ostrel::ui
