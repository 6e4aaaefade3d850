// How the wizard shows its own modal dialogs (destination, PDF settings, saving mode,
// completion, ...). The real runner runs the dialog's modal loop; the test hook plays a
// scripted action on the dialog instead, so that no test ever waits on a modal dialog.
#pragma once

#include <QDialog>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace ostrel::ui {

class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  // Shows the dialog modally until it closes; QDialog::Accepted or QDialog::Rejected.
  virtual int Exec(QDialog& dialog) = 0;
};

class ModalDialogRunner : public DialogRunner {
 public:
  int Exec(QDialog& dialog) override { return dialog.exec(); }
};

// Test hook: each Exec shows the dialog without a modal loop, records its title and runs the
// next action, which works the dialog's controls as a user would (types, ticks, clicks OK).
// A dialog still open when its action returns counts as cancelled, and is hidden. With no
// action left the dialog is cancelled at once.
class ScriptedDialogRunner : public DialogRunner {
 public:
  using Action = std::function<void(QDialog&)>;

  std::deque<Action> actions;
  std::vector<QString> shown;  // window titles, in order

  int Exec(QDialog& dialog) override;
};

}  // namespace ostrel::ui
