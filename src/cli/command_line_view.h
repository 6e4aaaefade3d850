// The conversion run on the command line, the part every verbosity shares: the path-too-long
// question answered "skip the folder" with a message, the sources kept for naming them, and
// every item's end handed to an observer (the report). --quiet uses it as it is: it shows only
// messages.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/source_names.h"
#include "conversion/run_events.h"

namespace ostrel::cli {

class CommandLineView : public RunEvents {
 public:
  // Messages go to progress (standard error).
  explicit CommandLineView(std::ostream& progress) : out_(progress) {}

  void RunStarted(const RunStart& start) override { sources_ = start.sources; }
  void RunEnded(const RunResult&) override { Finish(); }
  // Non-interactive: the folder is skipped with a message (it is also named in the summary).
  std::optional<NewDestination> AskPathTooLong(std::u16string_view folder_name) override;
  void ItemEnded(const ItemRecord& outcome) final;

  // Learns every item's end before it is shown; not owned, may be null.
  void SetItemObserver(ItemOutcomeSink* observer) { observer_ = observer; }
  // How the user named the sources; not owned, may be null (the run's paths are shown).
  void SetSourceNames(const SourceNames* names) { names_ = names; }

 protected:
  // Shows text as a line of its own (mail data in it already made printable).
  virtual void Message(std::u16string_view text);
  virtual void ShowItem(const ItemRecord&) {}
  // The run has ended: whatever is shown in place is finished.
  virtual void Finish() {}

  // Source index of the run as the user named it ("" when there is none).
  std::u16string SourceFile(std::size_t index) const;
  // The user's name of the source the run reads at run_path.
  std::u16string SourceName(std::u16string_view run_path) const;

  std::ostream& out_;

 private:
  std::vector<SourceStatus> sources_;
  ItemOutcomeSink* observer_ = nullptr;
  const SourceNames* names_ = nullptr;
};

}  // namespace ostrel::cli
