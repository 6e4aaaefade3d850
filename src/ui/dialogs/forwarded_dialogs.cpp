/*
 * Implements the forwarding: every UserDialogs override wraps its call in a lambda and hands it to
 * OnGuiThread, which passes the pause gate and then asks the forwarder to run the lambda on the
 * GUI thread, returning its answer or the fallback. String arguments are copied into owned strings
 * in the captures, so the lambda never depends on the caller's views while it waits to run on
 * another thread.
 */
#include "ui/dialogs/forwarded_dialogs.h"

#include "ui/gui_forwarder.h"
#include "ui/pause_gate.h"

namespace ostrel::ui {

ForwardedDialogs::ForwardedDialogs(UserDialogs& dialogs, GuiForwarder& forwarder, PauseGate& gate)
    : dialogs_(dialogs), forwarder_(forwarder), gate_(gate) {}

template <class T>
T ForwardedDialogs::OnGuiThread(std::function<T(UserDialogs&)> call, T fallback) {
  // The gate is passed before anything is queued for the GUI thread, so a held run waits here
  // without tying up the GUI thread.
  gate_.Pass();
  // The lambda holds a pointer to the wrapped dialogs, so it calls them directly on the GUI
  // thread.
  UserDialogs* dialogs = &dialogs_;
  return forwarder_.Ask<T>([dialogs, call = std::move(call)] { return call(*dialogs); }, std::move(fallback));
}

void ForwardedDialogs::ShowMessage(std::u16string_view text, MessageIcon icon) {
  // ShowMessage has no result, so it travels as a bool call that returns true; the result and the
  // fallback false are both discarded.
  OnGuiThread<bool>(
      [text = std::u16string(text), icon](UserDialogs& d) {
        d.ShowMessage(text, icon);
        return true;
      },
      false);
}

Answer ForwardedDialogs::Ask(std::u16string_view text) {
  return OnGuiThread<Answer>([text = std::u16string(text)](UserDialogs& d) { return d.Ask(text); },
                             Answer::No);
}

std::vector<std::u16string> ForwardedDialogs::ChooseFiles(const FileChoice& choice) {
  return OnGuiThread<std::vector<std::u16string>>([choice](UserDialogs& d) { return d.ChooseFiles(choice); },
                                                  {});
}

std::optional<std::u16string> ForwardedDialogs::ChooseFolder(std::u16string_view title,
                                                             std::u16string_view start) {
  return OnGuiThread<std::optional<std::u16string>>(
      [title = std::u16string(title), start = std::u16string(start)](UserDialogs& d) {
        return d.ChooseFolder(title, start);
      },
      std::nullopt);
}

bool ForwardedDialogs::OpenUrl(std::u16string_view url) {
  return OnGuiThread<bool>([url = std::u16string(url)](UserDialogs& d) { return d.OpenUrl(url); }, false);
}

bool ForwardedDialogs::OpenFolder(std::u16string_view path) {
  return OnGuiThread<bool>([path = std::u16string(path)](UserDialogs& d) { return d.OpenFolder(path); },
                           false);
}

}  // namespace ostrel::ui
