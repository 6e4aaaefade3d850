#include "cli/terminal_view.h"

#include "naming/backslash_path.h"
#include "platform/os/control_text.h"
#include "platform/os/text.h"

namespace ostrel::cli {

TerminalView::TerminalView(std::ostream& progress, bool overwrite_lines)
    : out_(progress), overwrite_(overwrite_lines) {}

ProgressTarget& TerminalView::Bar(RunBar bar) {
  switch (bar) {
    case RunBar::Folder: return folder_bar_;
    case RunBar::Item: return item_bar_;
    case RunBar::Body: break;
  }
  return body_bar_;
}

void TerminalView::TextBar::SetText(std::u16string_view text) {
  if (shows_text_) view_.Line(text, &view_.item_bar_ == this);
}

void TerminalView::Line(std::u16string_view text, bool transient) {
  if (overwrite_ && pending_transient_) out_ << "\r\033[K";
  // Folder and source names come from the mail: their control characters are shown escaped.
  out_ << Printable(text);
  pending_transient_ = overwrite_ && transient;
  if (!pending_transient_) out_ << '\n';
  out_.flush();
}

void TerminalView::SetCaption(std::u16string_view text) {
  if (text == last_caption_) return;
  last_caption_ = text;
  Line(text, false);
}

void TerminalView::SetStatus(int row, std::u16string_view status) {
  const std::size_t index = static_cast<std::size_t>(row);
  Line(std::u16string(status) + (index < rows_.size() ? u" : " + rows_[index] : u""), false);
}

std::optional<NewDestination> TerminalView::AskPathTooLong(std::u16string_view folder_name) {
  Line(u"ostrelconv: the output path of folder " + std::u16string(folder_name) +
           u" would be longer than 244 characters: the folder is skipped (choose a shorter --dest)",
       false);
  return std::nullopt;
}

void TerminalView::ShowCompletion(std::u16string_view title, std::u16string_view folder) {
  completion_title_ = title;
  completion_folder_ = Utf8ToUtf16(ToDiskPath(folder));
  if (pending_transient_) {
    out_ << '\n';
    pending_transient_ = false;
  }
}

}  // namespace ostrel::cli
