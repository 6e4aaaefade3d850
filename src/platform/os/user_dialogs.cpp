/*
 * Writes dialog text to a terminal stream for StreamDialogs and records every call for
 * ScriptedDialogs. Both classes answer chooser requests themselves. ForTerminal turns CR LF lines
 * into LF lines, and TakeFront hands out the scripted answers in the order the test queued them.
 */
#include "platform/os/user_dialogs.h"

#include <ostream>

#include "platform/os/control_text.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

// Message texts use CR LF between lines, as the design writes them; a terminal wants LF. Any
// other control character (a message may quote names from the mail) is shown escaped.
std::string ForTerminal(std::u16string_view text) {
  std::string out;
  std::size_t start = 0;
  // The <= bound still yields a last line after the final LF, so "a\r\nb" prints "a\nb", empty
  // text prints nothing, and a trailing LF is kept once.
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(start, end - start);
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    out += Printable(line);
    if (end < text.size()) out.push_back('\n');
    start = end + 1;
  }
  return out;
}

// An empty queue returns the fallback; otherwise the front element is moved out before pop_front
// destroys it.
template <typename T>
T TakeFront(std::deque<T>& queue, T empty) {
  if (queue.empty()) return empty;
  T front = std::move(queue.front());
  queue.pop_front();
  return front;
}

}  // namespace

void StreamDialogs::ShowMessage(std::u16string_view text, MessageIcon icon) {
  if (icon == MessageIcon::Error) out_ << error_prefix_;
  out_ << ForTerminal(text) << '\n';
  out_.flush();
}

// Prints the question and returns the fixed answer without reading any input.
Answer StreamDialogs::Ask(std::u16string_view text) {
  out_ << ForTerminal(text) << '\n';
  out_.flush();
  return answer_;
}

std::vector<std::u16string> StreamDialogs::ChooseFiles(const FileChoice&) { return {}; }

std::optional<std::u16string> StreamDialogs::ChooseFolder(std::u16string_view, std::u16string_view) {
  return std::nullopt;
}

bool StreamDialogs::OpenUrl(std::u16string_view) { return false; }
bool StreamDialogs::OpenFolder(std::u16string_view) { return false; }

void ScriptedDialogs::ShowMessage(std::u16string_view text, MessageIcon icon) {
  messages.push_back({std::u16string(text), icon});
}

Answer ScriptedDialogs::Ask(std::u16string_view text) {
  questions.emplace_back(text);
  return TakeFront(answers, Answer::No);
}

std::vector<std::u16string> ScriptedDialogs::ChooseFiles(const FileChoice& choice) {
  file_requests.push_back(choice);
  return TakeFront(file_choices, std::vector<std::u16string>{});
}

// Only the title is recorded; the start folder is ignored.
std::optional<std::u16string> ScriptedDialogs::ChooseFolder(std::u16string_view title, std::u16string_view) {
  folder_requests.emplace_back(title);
  return TakeFront(folder_choices, std::optional<std::u16string>{});
}

bool ScriptedDialogs::OpenUrl(std::u16string_view url) {
  opened_urls.emplace_back(url);
  return true;
}

bool ScriptedDialogs::OpenFolder(std::u16string_view path) {
  opened_folders.emplace_back(path);
  return true;
}

}  // namespace ostrel
