#include "ui/key_filter.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "ui/main_frame.h"
#include "ui/pages/common_base_view.h"
#include "ui/wizard_host.h"

namespace ostrel::ui {

namespace {

// Keys that move in or act on the focused list, tree or text: its own navigation.
bool IsNavigationKey(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
    case Qt::Key_Select: return true;
    default: return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll);
  }
}

}  // namespace

bool TakesText(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)) return true;
  if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return !edit->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  return false;
}

CKeyFilter::CKeyFilter(CMainFrame& frame) : QObject(&frame), frame_(frame) {}

bool CKeyFilter::FrameKey(QKeyEvent* event) {
  const int key = event->key();
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool alt = mods & Qt::AltModifier;
  if (key == Qt::Key_H) {
    frame_.OnlineHelp();
  } else if (key == Qt::Key_X) {
    frame_.close();
  } else if (alt) {
    // The page's Alt hot keys first; a letter no page uses opens the menu it underlines.
    if (!frame_.Host()->OnKey(KeyKind::SysKeyDown, key)) frame_.OpenMenu(key);
  } else if (key == Qt::Key_F10 && !(mods & (Qt::ControlModifier | Qt::ShiftModifier))) {
    frame_.OpenMenu(0);
  } else if (key == Qt::Key_F5 || ((mods & Qt::ControlModifier) && (key == Qt::Key_S || key == Qt::Key_N))) {
    // dropped
  } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
    return false;
  } else if (!frame_.Host()->OnKey(KeyKind::KeyDown, key)) {
    return !IsNavigationKey(event);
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
    case QEvent::KeyRelease: {
      // Letters typed into a text field are text, not hot keys; Tab and Alt keys stay the wizard's.
      const auto* key_event = static_cast<QKeyEvent*>(event);
      if (TakesText(widget) && !(key_event->modifiers() & Qt::AltModifier) &&
          key_event->key() != Qt::Key_Tab && key_event->key() != Qt::Key_Backtab)
        return false;
      break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel: break;
    default: return false;
  }
  if (CMeskCommonBaseView* page = frame_.Host()->PageContaining(widget);
      page && page->PreTranslateInput(event))
    return true;
  if (event->type() == QEvent::KeyPress) return FrameKey(static_cast<QKeyEvent*>(event));
  return false;
}

}  // namespace ostrel::ui
