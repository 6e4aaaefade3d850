// The conversion's progress on standard error, as a command-line user expects it.
//
// On a terminal: one line, rewritten in place as items end - items done of all, the rate,
// the time left, and the source and folder now converting:
//   [37/110 34%] 4.2 items/s, 0:17 left - edge.nsf: Inbox
// Messages (a folder skipped, ...) come out as lines of their own above it; at the end the
// line is cleared and the summary follows on standard output. The totals come from the run's
// census. With several workers the line is drawn by this one process from the items' ends,
// so workers never interleave.
//
// Elsewhere (a log file, a pipe): one plain line per source and per folder as it starts,
// without control characters.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "cli/command_line_view.h"
#include "conversion/run_census.h"

namespace ostrel::cli {

class ProgressView : public CommandLineView {
 public:
  // terminal: draw the line in place (width: the terminal's columns; 0 for no limit).
  ProgressView(std::ostream& progress, const RunCensus& census, bool terminal, std::size_t width);

  void FolderStarted(const FolderStart& folder) override;

 protected:
  void Message(std::u16string_view text) override;
  void ShowItem(const ItemRecord& outcome) override;
  void Finish() override;

 private:
  using Clock = std::chrono::steady_clock;
  void Draw(bool force);
  void Clear();

  bool terminal_;
  std::size_t width_;
  long total_ = 0;
  long done_ = 0;
  long converted_ = 0;  // in this run (not skipped as already converted)
  std::map<std::pair<std::u16string, std::u16string>, long> folder_items_;
  std::map<std::u16string, std::pair<long, long>> source_sizes_;  // folders, items
  std::set<std::u16string> announced_;
  std::u16string source_, folder_;
  Clock::time_point started_ = Clock::now();
  std::optional<Clock::time_point> drawn_;
  bool shown_ = false;
};

// The progress line: done of total with the percentage, the rate (items per second; none yet
// when rate is nullopt), the time left, and where the run is; cut to width columns (0: no
// limit).
std::string ProgressLine(long done, long total, std::optional<double> rate, std::string_view where,
                         std::size_t width);

// "M:SS", or "H:MM:SS" from an hour on.
std::string Duration(double seconds);

}  // namespace ostrel::cli
