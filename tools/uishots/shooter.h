// Screenshots of the wizard's windows: each window is grabbed as Qt draws it on the display it
// runs on, with a caption strip above it that carries its title (a bare X server has no window
// manager to draw one), and written as NAME.png.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "platform/os/user_dialogs.h"
#include "ui/dialogs/dialog_runner.h"

namespace ostrel::uishots {

class Shooter {
 public:
  // only: the names to write; empty writes every picture.
  Shooter(QString folder, QStringList only) : folder_(std::move(folder)), only_(std::move(only)) {}
  // Lets the window settle (layout, paint), then writes folder/name.png.
  void Shoot(QWidget& window, const QString& name);

 private:
  QString folder_;
  QStringList only_;
};

// A step of the walk through one dialog: what to do before the picture, its name (none: no
// picture), and what to do after it (clicking OK, for example). The dialog counts as accepted when it is no
// longer shown after the step.
struct DialogStep {
  std::function<void(QDialog&)> before;
  QString name;
  std::function<void(QDialog&)> after;
};

// Shows the wizard's own dialogs without a modal loop and photographs them, step by step.
class ShotRunner : public ui::DialogRunner {
 public:
  explicit ShotRunner(Shooter& shooter) : shooter_(shooter) {}
  std::deque<DialogStep> steps;
  int Exec(QDialog& dialog) override;

 private:
  Shooter& shooter_;
};

// Real message boxes and questions, photographed and answered from the queue; the choosers
// answer with the files and folder set here; nothing is opened.
class ShotDialogs : public UserDialogs {
 public:
  explicit ShotDialogs(Shooter& shooter) : shooter_(shooter) {}
  std::deque<QString> box_names;
  std::deque<Answer> answers;
  std::vector<std::u16string> files;
  std::optional<std::u16string> folder;

  void ShowMessage(std::u16string_view text, MessageIcon icon) override;
  Answer Ask(std::u16string_view text) override;
  std::vector<std::u16string> ChooseFiles(const FileChoice&) override { return files; }
  std::optional<std::u16string> ChooseFolder(std::u16string_view, std::u16string_view) override {
    return folder;
  }
  bool OpenUrl(std::u16string_view) override { return true; }
  bool OpenFolder(std::u16string_view) override { return true; }

 private:
  QString NextName();
  Shooter& shooter_;
};

}  // namespace ostrel::uishots
