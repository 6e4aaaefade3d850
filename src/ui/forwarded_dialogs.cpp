/*
 * Implements each UserDialogs call as a lambda handed to GuiForwarder::Ask. The fallback is 0, No,
 * an empty list, nullopt or false, and a worker gets it when the forwarder closes first.
 */
#include "ui/forwarded_dialogs.h"

#include "ui/gui_forwarder.h"

namespace ostrel::ui {

void ForwardedDialogs::ShowMessage(std::u16string_view text, MessageIcon icon) {
  // Uses Ask rather than Post, so the worker waits until the message is dealt with; the int result
  // is discarded.
  forwarder_.Ask<int>(
      [this, text = std::u16string(text), icon] {
        dialogs_.ShowMessage(text, icon);
        return 0;
      },
      0);
}

Answer ForwardedDialogs::Ask(std::u16string_view text) {
  return forwarder_.Ask<Answer>([this, text = std::u16string(text)] { return dialogs_.Ask(text); }, Answer::No);
}

std::vector<std::u16string> ForwardedDialogs::ChooseFiles(const FileChoice& choice) {
  return forwarder_.Ask<std::vector<std::u16string>>([this, choice] { return dialogs_.ChooseFiles(choice); }, {});
}

std::optional<std::u16string> ForwardedDialogs::ChooseFolder(std::u16string_view title, std::u16string_view start) {
  return forwarder_.Ask<std::optional<std::u16string>>(
      [this, title = std::u16string(title), start = std::u16string(start)] { return dialogs_.ChooseFolder(title, start); },
      std::nullopt);
}

bool ForwardedDialogs::OpenUrl(std::u16string_view url) {
  return forwarder_.Ask<bool>([this, url = std::u16string(url)] { return dialogs_.OpenUrl(url); }, false);
}

bool ForwardedDialogs::OpenFolder(std::u16string_view path) {
  return forwarder_.Ask<bool>([this, path = std::u16string(path)] { return dialogs_.OpenFolder(path); }, false);
}

}  // namespace ostrel::ui
