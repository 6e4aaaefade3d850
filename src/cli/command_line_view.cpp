#include "cli/command_line_view.h"

#include "naming/backslash_path.h"
#include "platform/os/control_text.h"
#include "platform/os/text.h"

namespace ostrel::cli {

ProgressTarget& CommandLineView::Bar(RunBar) { return bar_; }

std::optional<NewDestination> CommandLineView::AskPathTooLong(std::u16string_view folder_name) {
  Message(u"ostrelconv: the output path of folder " + std::u16string(folder_name) +
          u" would be longer than 244 characters: the folder is skipped (choose a shorter --dest)");
  return std::nullopt;
}

void CommandLineView::ShowCompletion(std::u16string_view title, std::u16string_view folder) {
  completion_title_ = title;
  completion_folder_ = Utf8ToUtf16(ToDiskPath(folder));
  Finish();
}

void CommandLineView::ItemEnded(const ItemOutcome& outcome) {
  if (observer_) observer_->ItemSaved(outcome);
  ShowItem(outcome);
}

void CommandLineView::Message(std::u16string_view text) {
  out_ << Printable(text) << '\n';
  out_.flush();
}

std::u16string CommandLineView::RowFile(int row) const {
  const std::size_t index = static_cast<std::size_t>(row);
  return row >= 0 && index < rows_.size() ? SourceName(rows_[index]) : std::u16string();
}

std::u16string CommandLineView::SourceName(std::u16string_view run_path) const {
  return names_ ? (*names_)(run_path) : std::u16string(run_path);
}

}  // namespace ostrel::cli
