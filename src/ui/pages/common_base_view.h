// CMeskCommonBaseView: the common base of the three wizard pages. It owns the page's button
// row (Next, Back, Exit, Stop, Preview) with its layout, the step panel it paints, and the
// virtual step operations that the buttons and the wizard host call; a page reacts only
// through its overrides.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "ui/key_kind.h"
#include "ui/widgets/step_panel.h"

class QPushButton;

namespace ostrel::ui {

class CMainFrame;

// The buttons of the row, by control id.
enum class StepButton { Next = 1, Back = 2, Exit = 3, Stop = 4, Preview = 5 };

class CMeskCommonBaseView : public QWidget {
  Q_OBJECT

 public:
  CMeskCommonBaseView(CMainFrame& frame, QWidget* parent);

  virtual void OnNextStep() {}
  virtual void OnBackStep() {}
  virtual void OnExitStep() {}
  virtual void OnStopStep() {}
  virtual void OnPreviewStep() {}
  virtual int OnPageActivated() { return 1; }
  // A key handed on by the main frame's key filter (UWM_KEY); 1 when the page acted on it.
  virtual int OnKey(KeyKind kind, int key);
  // A key or mouse event for this page or one of its controls, seen before the main frame's
  // key filter; true when the page took it.
  virtual bool PreTranslateInput(QEvent* event);

  QPushButton* Button(StepButton id) const;
  // Shows or hides a button and lays the row out again. Showing Back or Next sets the
  // back/next-shown flag, hiding one of them clears it.
  void ShowButton(StepButton id, bool shown);
  bool BackNextShown() const { return back_next_shown_; }

  void AddStep(const QString& caption, const QString& description);
  void SetCurrentStep(int index);
  int CurrentStepIndex() const { return current_step_; }
  const std::vector<WizardStep>& Steps() const { return steps_; }

  CMainFrame& Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // What a page paints over the frame and step panel.
  virtual void PaintPage(QPainter&) {}
  // Places the page's own controls for its client size, after the button row.
  virtual void LayoutPage(const QSize&) {}

 private:
  void LayoutButtons();
  int ButtonWidth(std::initializer_list<StepButton> ids) const;

  CMainFrame& frame_;
  std::array<QPushButton*, 5> buttons_{};
  bool back_next_shown_ = true;
  std::vector<WizardStep> steps_;
  int current_step_ = 0;
};

}  // namespace ostrel::ui
