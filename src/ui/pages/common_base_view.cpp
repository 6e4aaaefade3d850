#include "ui/pages/common_base_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "ui/widgets/icons.h"
#include "ui/main_frame.h"

namespace ostrel::ui {

namespace {

constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
// The top strip of the wizard that opens the product's web page: 33 pixels high, reaching this
// far in from the right edge.
constexpr int kHotStripHeight = 33;
constexpr int kHotStripWidth = 120;

struct ButtonSpec {
  const char* caption;
  const char* icon;
  QStyle::StandardPixmap fallback;
  bool visible;
};

constexpr std::array<ButtonSpec, 5> kButtons = {{
    {"&Next", "go-next", QStyle::SP_ArrowForward, true},
    {"&Back", "go-previous", QStyle::SP_ArrowBack, true},
    {"E&xit", "application-exit", QStyle::SP_DialogCloseButton, true},
    {"S&top", "process-stop", QStyle::SP_BrowserStop, true},
    {"&Preview", "document-print-preview", QStyle::SP_FileDialogContentsView, false},
}};

std::size_t Slot(StepButton id) { return static_cast<std::size_t>(id) - 1; }

}  // namespace

CMeskCommonBaseView::CMeskCommonBaseView(CMainFrame& frame, QWidget* parent)
    : QWidget(parent), frame_(frame) {
  QFont bold = font();
  bold.setBold(true);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = new QPushButton(ThemeIcon(kButtons[i].icon, kButtons[i].fallback),
                                   QString::fromLatin1(kButtons[i].caption), this);
    button->setFont(bold);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setVisible(kButtons[i].visible);
    buttons_[i] = button;
  }
  connect(Button(StepButton::Next), &QPushButton::clicked, this, [this] { OnNextStep(); });
  connect(Button(StepButton::Back), &QPushButton::clicked, this, [this] { OnBackStep(); });
  connect(Button(StepButton::Exit), &QPushButton::clicked, this, [this] { OnExitStep(); });
  connect(Button(StepButton::Stop), &QPushButton::clicked, this, [this] { OnStopStep(); });
  connect(Button(StepButton::Preview), &QPushButton::clicked, this, [this] { OnPreviewStep(); });

  AddStep(QStringLiteral("Step 1"),
          QStringLiteral("Please select NSF file(s) or Domino file(s) to convert "));
  AddStep(QStringLiteral("Step 2"),
          QStringLiteral("Preview Items of NSF database (in case of single NSF file selection only)"));
  AddStep(QStringLiteral("Step 3"), QStringLiteral("Select Destination & Saving mode"));
}

int CMeskCommonBaseView::OnKey(KeyKind, int) { return 0; }

bool CMeskCommonBaseView::PreTranslateInput(QEvent*) { return false; }

QPushButton* CMeskCommonBaseView::Button(StepButton id) const { return buttons_[Slot(id)]; }

void CMeskCommonBaseView::ShowButton(StepButton id, bool shown) {
  Button(id)->setVisible(shown);
  if (id == StepButton::Back || id == StepButton::Next) back_next_shown_ = shown;
  LayoutButtons();
}

void CMeskCommonBaseView::AddStep(const QString& caption, const QString& description) {
  steps_.push_back({caption, description});
  update();
}

void CMeskCommonBaseView::SetCurrentStep(int index) {
  current_step_ = index;
  update();
}

int CMeskCommonBaseView::ButtonWidth(std::initializer_list<StepButton> ids) const {
  int width = kButtonWidth;
  for (StepButton id : ids) width = std::max(width, Button(id)->sizeHint().width());
  return width;
}

void CMeskCommonBaseView::LayoutButtons() {
  // Slots from the right edge, 20 pixels apart and 20 from the edge: Next or Stop, then Back
  // or Preview, then Exit, which takes the second slot while Back is hidden. Buttons are
  // 100 x 30, wider when a caption needs it.
  const int top = height() - 50;
  auto place = [&](std::initializer_list<StepButton> ids, int right) {
    const int w = ButtonWidth(ids);
    for (StepButton id : ids) Button(id)->setGeometry(right - w, top, w, kButtonHeight);
    return right - w - 20;  // the right edge of the next slot
  };
  const int second = place({StepButton::Next, StepButton::Stop}, width() - 20);
  const int third = place({StepButton::Back, StepButton::Preview}, second);
  place({StepButton::Exit}, Button(StepButton::Back)->isVisibleTo(this) ? third : second);
}

void CMeskCommonBaseView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintStepPanel(painter, rect(), steps_, current_step_);
  PaintPage(painter);
}

void CMeskCommonBaseView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutButtons();
  LayoutPage(size());
}

void CMeskCommonBaseView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && at.y() < kHotStripHeight && at.x() >= width() - kHotStripWidth)
    frame_.OpenProductPage();
  QWidget::mousePressEvent(event);
}

}  // namespace ostrel::ui
