#include "cli/terminal_view.h"

#include "cli/run_words.h"
#include "naming/folder_names.h"
#include "platform/os/control_text.h"
#include "platform/os/text.h"

namespace ostrel::cli {

TerminalView::TerminalView(std::ostream& progress, bool overwrite_lines)
    : CommandLineView(progress), overwrite_(overwrite_lines) {}

void TerminalView::Line(std::u16string_view text, bool transient) {
  if (overwrite_ && pending_transient_) out_ << "\r\033[K";
  // Folder and source names come from the mail: their control characters are shown escaped.
  out_ << Printable(text);
  pending_transient_ = overwrite_ && transient;
  if (!pending_transient_) out_ << '\n';
  out_.flush();
}

void TerminalView::RunStarted(const RunStart& start) {
  CommandLineView::RunStarted(start);
  list_run_ = start.list_run;
}

// A list run's sources each get a line as they are reached and as they end.
void TerminalView::SourceLine(std::size_t index, SourceState state) {
  if (list_run_) Line(W(SourceStateWord(state)) + u" : " + SourceFile(index), false);
}

void TerminalView::SourceStarted(std::size_t index) { SourceLine(index, SourceState::Reading); }

void TerminalView::SourceEnded(std::size_t index, const SourceStatus& status) {
  SourceLine(index, status.status);
}

void TerminalView::FolderStarted(const FolderStart& folder) {
  Line(W("Saving Folder " + std::to_string(folder.number) + " of " + std::to_string(folder.count) + " ..."),
       false);
  Line(u"Saving Folder " + DisplayFolderName(folder.folder) + u"...", false);
}

void TerminalView::Finish() {
  if (!pending_transient_) return;
  out_ << '\n';
  pending_transient_ = false;
}

}  // namespace ostrel::cli
