/*
 * Exec presets Rejected, so an action that merely hides the dialog reads as cancelled; a dialog
 * left visible is hidden and returns Rejected.
 */
#include "ui/dialogs/dialog_runner.h"

namespace ostrel::ui {

int ScriptedDialogRunner::Exec(QDialog& dialog) {
  shown.push_back(dialog.windowTitle());
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  if (!actions.empty()) {
    Action action = std::move(actions.front());
    actions.pop_front();
    action(dialog);
  }
  if (dialog.isVisible()) {
    dialog.hide();
    return QDialog::Rejected;
  }
  return dialog.result();
}

}  // namespace ostrel::ui
