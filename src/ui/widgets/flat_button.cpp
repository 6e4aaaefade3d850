/*
 * Builds an auto-raised tool button with its text beside its icon, focusable by tab and click;
 * parent owns it.
 */
#include "ui/widgets/flat_button.h"

namespace ostrel::ui {

QToolButton* NewFlatButton(const QString& caption, const QIcon& icon, const QString& tool_tip,
                           QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setText(caption);
  button->setIcon(icon);
  button->setToolTip(tool_tip);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}

}  // namespace ostrel::ui
