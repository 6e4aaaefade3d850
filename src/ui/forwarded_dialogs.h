// UserDialogs for worker threads: every call is carried to the GUI thread and answered there
// by the dialogs given, while the worker waits. Called on the GUI thread it runs at once. When
// the forwarder is closed first, messages are dropped, questions answer No, choosers nothing.
#pragma once

#include "platform/os/user_dialogs.h"

namespace ostrel::ui {

class GuiForwarder;

class ForwardedDialogs : public UserDialogs {
 public:
  ForwardedDialogs(UserDialogs& dialogs, GuiForwarder& forwarder) : dialogs_(dialogs), forwarder_(forwarder) {}

  void ShowMessage(std::u16string_view text, MessageIcon icon) override;
  Answer Ask(std::u16string_view text) override;
  std::vector<std::u16string> ChooseFiles(const FileChoice& choice) override;
  std::optional<std::u16string> ChooseFolder(std::u16string_view title, std::u16string_view start) override;
  bool OpenUrl(std::u16string_view url) override;
  bool OpenFolder(std::u16string_view path) override;

 private:
  UserDialogs& dialogs_;
  GuiForwarder& forwarder_;
};

}  // namespace ostrel::ui
