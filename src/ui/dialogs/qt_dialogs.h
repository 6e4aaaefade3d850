// UserDialogs with Qt: message boxes and questions (QMessageBox, titled with the product name),
// the file and folder choosers (QFileDialog), and web pages and folders opened with the
// desktop's handler (QDesktopServices, which runs xdg-open). Every call belongs to the GUI
// thread; boxes and choosers are modal over the window that is active at the time.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

#include "platform/os/user_dialogs.h"

namespace ostrel::ui {

class QtDialogs : public UserDialogs {
 public:
  void ShowMessage(std::u16string_view text, MessageIcon icon) override;
  Answer Ask(std::u16string_view text) override;
  std::vector<std::u16string> ChooseFiles(const FileChoice& choice) override;
  std::optional<std::u16string> ChooseFolder(std::u16string_view title, std::u16string_view start) override;
  // A web address ("https://...", "mailto:...") or the path of a local file.
  bool OpenUrl(std::u16string_view url) override;
  // A folder on disk.
  bool OpenFolder(std::u16string_view path) override;
};

// The boxes ShowMessage and Ask show, over the active window (for tools that show them
// without their modal loop).
std::unique_ptr<QMessageBox> NewMessageBox(std::u16string_view text, MessageIcon icon);
std::unique_ptr<QMessageBox> NewQuestionBox(std::u16string_view text);

// A filter in the design's form ("Mailboxes|*.nsf;*.dxl||") in QFileDialog's form
// ("Mailboxes (*.nsf *.dxl)"), filters separated by ";;". A label that already ends in its
// patterns in brackets ("NSF File(*.nsf)") is kept as it is.
QString QtFileFilter(std::u16string_view design_filter);

}  // namespace ostrel::ui
