// CMeskCommonBaseView: the common base of the three wizard pages. It owns the page's button
// row (Next, Back, Exit, Stop, Preview), the step panel at its left, and the virtual step
// operations that the buttons and the wizard host call; a page reacts only through its
// overrides. Everything is placed by layouts, so texts stay whole at any font size and scale.
#pragma once

#include <QWidget>
#include <array>
#include <initializer_list>
#include <vector>

#include "ui/key_kind.h"

class QPushButton;
class QVBoxLayout;

namespace ostrel::ui {

class CMainFrame;
class CStepPanel;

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
  // Shows or hides a button; the row closes up around hidden ones. Showing Back or Next sets
  // the back/next-shown flag, hiding one of them clears it.
  void ShowButton(StepButton id, bool shown);
  bool BackNextShown() const { return back_next_shown_; }

  void SetCurrentStep(int index);
  CStepPanel* StepPanel() const { return steps_; }

  CMainFrame& Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Where a page puts its own controls: the area right of the step panel, above the button
  // row. Each page sets its margins.
  QVBoxLayout* ContentLayout() const { return content_; }
  // Tab (or Shift+Tab backwards) moves the focus along the page's cycle; the position in the
  // cycle persists across presses, and hidden or disabled controls are passed over.
  void MoveFocusInCycle(std::initializer_list<QWidget*> cycle, bool backwards);

 private:
  CMainFrame& frame_;
  CStepPanel* steps_;
  QVBoxLayout* content_;
  std::array<QPushButton*, 5> buttons_{};
  bool back_next_shown_ = true;
  int cycle_position_ = -1;
};

}  // namespace ostrel::ui
