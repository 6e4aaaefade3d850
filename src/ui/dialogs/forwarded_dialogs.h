// The main frame's UserDialogs as the run's worker calls them (the messages of the PDF hand-off,
// the refusal of an import): each call first passes the page's pause gate, then runs on the GUI
// thread while the worker waits for its answer. Once the forwarder is closed (the page is
// going), a message is dropped, a question answered No, a chooser answers nothing and nothing
// is opened.
#pragma once

#include <functional>

#include "platform/os/user_dialogs.h"

namespace ostrel::ui {

class GuiForwarder;
class PauseGate;

class ForwardedDialogs : public UserDialogs {
 public:
  // None is owned; all must outlive this object.
  ForwardedDialogs(UserDialogs& dialogs, GuiForwarder& forwarder, PauseGate& gate);

  void ShowMessage(std::u16string_view text, MessageIcon icon) override;
  Answer Ask(std::u16string_view text) override;
  std::vector<std::u16string> ChooseFiles(const FileChoice& choice) override;
  std::optional<std::u16string> ChooseFolder(std::u16string_view title, std::u16string_view start) override;
  bool OpenUrl(std::u16string_view url) override;
  bool OpenFolder(std::u16string_view path) override;

 private:
  template <class T>
  T OnGuiThread(std::function<T(UserDialogs&)> call, T fallback);

  UserDialogs& dialogs_;
  GuiForwarder& forwarder_;
  PauseGate& gate_;
};

}  // namespace ostrel::ui
