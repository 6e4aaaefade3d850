#include "ui/key_filter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "ui/pages/common_base_view.h"
#include "ui/main_frame.h"
#include "ui/wizard_host.h"

namespace ostrel::ui {

CKeyFilter::CKeyFilter(CMainFrame& frame) : QObject(&frame), frame_(frame) {}

bool CKeyFilter::FrameKey(QEvent* event) {
  auto* key_event = static_cast<QKeyEvent*>(event);
  const int key = key_event->key();
  const Qt::KeyboardModifiers mods = key_event->modifiers();
  const bool alt = mods & Qt::AltModifier;
  if (key == Qt::Key_H) {
    frame_.OnlineHelp();
  } else if (key == Qt::Key_X) {
    frame_.close();
  } else if (alt) {
    frame_.Host()->OnKey(KeyKind::SysKeyDown, key);
  } else if (key == Qt::Key_F5 || ((mods & Qt::ControlModifier) && (key == Qt::Key_S || key == Qt::Key_N))) {
    // dropped
  } else {
    frame_.Host()->OnKey(KeyKind::KeyDown, key);
  }
  return true;
}

bool CKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != &frame_ || !frame_.Host()) return false;
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Taken as a key press below, so no shortcut or menu mnemonic acts on it.
      event->accept();
      return true;
    case QEvent::ContextMenu: return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel: break;
    default: return false;
  }
  if (CMeskCommonBaseView* page = frame_.Host()->PageContaining(widget);
      page && page->PreTranslateInput(event))
    return true;
  if (event->type() == QEvent::KeyPress) return FrameKey(event);
  return false;
}

}  // namespace ostrel::ui
