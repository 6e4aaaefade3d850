// The main frame's key filter, installed on the application. For the main window and its
// controls (dialogs keep their keys): a right mouse button press is consumed (no context
// menus, no toolbar menu); a key typed into a text field goes to the field; other key and
// mouse input first goes to the page that holds its target; then H opens the help and X
// closes the window, Alt+H and Alt+X likewise, nothing happens while F5 is held, Ctrl+S and
// Ctrl+N are dropped, and every other key goes to the wizard host as UWM_KEY. A key no page
// acts on still does what it does in any Qt application: Alt with a menu's underlined letter
// and F10 open the menus, the arrow and page keys and Space work the focused list or tree,
// Ctrl+C copies and Ctrl+A selects all.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace ostrel::ui {

class CMainFrame;

class CKeyFilter : public QObject {
  Q_OBJECT

 public:
  explicit CKeyFilter(CMainFrame& frame);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // True when the key was used up; false lets the focused control have it.
  bool FrameKey(QKeyEvent* event);

  CMainFrame& frame_;
};

// A control that takes typed text: a line edit, an editable text edit, a spin box or an
// editable combo box.
bool TakesText(const QWidget* widget);

}  // namespace ostrel::ui
