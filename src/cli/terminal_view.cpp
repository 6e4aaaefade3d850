#include "cli/terminal_view.h"

#include "conversion/run_texts.h"
#include "platform/os/control_text.h"

namespace ostrel::cli {

TerminalView::TerminalView(std::ostream& progress, bool overwrite_lines)
    : CommandLineView(progress), overwrite_(overwrite_lines) {}

ProgressTarget& TerminalView::Bar(RunBar bar) {
  switch (bar) {
    case RunBar::Folder: return folder_bar_;
    case RunBar::Item: return item_bar_;
    case RunBar::Body: break;
  }
  return CommandLineView::Bar(bar);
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
  // The wizard's last words point at its Next and Exit buttons, which a terminal does not have.
  if (text == last_caption_ || text == kCaptionComplete || text == kCaptionAborted) return;
  last_caption_ = text;
  Line(text, false);
}

void TerminalView::SetStatus(int row, std::u16string_view status) {
  const std::u16string file = RowFile(row);
  Line(std::u16string(status) + (file.empty() ? u"" : u" : " + file), false);
}

void TerminalView::Finish() {
  if (!pending_transient_) return;
  out_ << '\n';
  pending_transient_ = false;
}

}  // namespace ostrel::cli
