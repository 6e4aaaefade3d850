// The main frame's key filter, installed on the application. For the main window and its
// controls (dialogs keep their keys): a right mouse button press is consumed (no context
// menus, no toolbar menu); key and mouse input first goes to the page that holds its target;
// then H opens the help and X closes the window, Alt+H and Alt+X likewise, nothing happens
// while F5 is held, Ctrl+S and Ctrl+N are dropped, and every other key goes to the wizard
// host as UWM_KEY. Every key press of the main window is consumed, so controls get keys only
// through the pages' own handling.
#pragma once

#include <QObject>

namespace ostrel::ui {

class CMainFrame;

class CKeyFilter : public QObject {
  Q_OBJECT

 public:
  explicit CKeyFilter(CMainFrame& frame);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool FrameKey(QEvent* event);

  CMainFrame& frame_;
};

}  // namespace ostrel::ui
