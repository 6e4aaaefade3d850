/*
 * Handles the command-line run view's shared parts: a too-long folder path is reported and
 * skipped, and source indexes and run paths become the names the user gave, or the run's own path
 * when there are none.
 */
#include "cli/command_line_view.h"

#include "platform/os/control_text.h"

namespace ostrel::cli {

std::optional<NewDestination> CommandLineView::AskPathTooLong(std::u16string_view folder_name) {
  Message(u"ostrelconv: the output path of folder " + std::u16string(folder_name) +
          u" would be longer than 244 characters: the folder is skipped (choose a shorter --dest)");
  return std::nullopt;
}

void CommandLineView::ItemEnded(const ItemRecord& outcome) {
  if (observer_) observer_->ItemSaved(outcome);
  ShowItem(outcome);
}

void CommandLineView::Message(std::u16string_view text) {
  out_ << Printable(text) << '\n';
  // Flushed so each message shows at once.
  out_.flush();
}

std::u16string CommandLineView::SourceFile(std::size_t index) const {
  return index < sources_.size() ? SourceName(sources_[index].path) : std::u16string();
}

std::u16string CommandLineView::SourceName(std::u16string_view run_path) const {
  return names_ ? (*names_)(run_path) : std::u16string(run_path);
}

}  // namespace ostrel::cli
