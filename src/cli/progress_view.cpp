/*
 * Renders conversion progress either as one line redrawn in place on a terminal or as plain
 * per-source and per-folder lines elsewhere. The constructor turns the census into item counts per
 * folder and per source. FolderStarted and ShowItem update the current place and counters, and
 * Draw turns them into the line. Message and Finish clear the drawn line first, so other output
 * never mixes with it.
 */
#include "cli/progress_view.h"

#include <cmath>
#include <cstdio>

#include "naming/folder_names.h"
#include "platform/os/control_text.h"
#include "platform/os/text.h"

namespace ostrel::cli {

namespace {

// Redrawing more often than this shows nothing a reader could follow.
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

std::u16string ShownFolder(std::u16string_view folder) {
  std::u16string shown = DisplayFolderName(folder);
  if (!shown.empty() && shown.back() == u'\\') shown.pop_back();
  return shown;
}

std::u16string LastLevel(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"/\\");
  return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// The text cut to at most columns code points (every character taken as one column).
std::string CutToColumns(const std::string& text, std::size_t columns) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted, so the cut always falls before a lead byte
    // and never splits a character; with columns 3, "abcdé" is cut to "abc".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (count++ == columns) return text.substr(0, i);
  }
  return text;
}

std::string Counted(long n, const std::string& what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::string Duration(double seconds) {
  // Negative times count as zero; 59.6 rounds to 60 and gives "1:00", and 3725 gives "1:02:05".
  const long s = std::lround(std::max(0.0, seconds));
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
  return text;
}

std::string ProgressLine(long done, long total, std::optional<double> rate, std::string_view where,
                         std::size_t width) {
  // The percentage is an integer: 55 of 110 gives 50%, and an empty run shows 100%.
  const long percent = total > 0 ? (100 * done) / total : 100;
  std::string line =
      "[" + std::to_string(done) + "/" + std::to_string(total) + " " + std::to_string(percent) + "%] ";
  if (rate && *rate > 0) {
    char speed[32];
    std::snprintf(speed, sizeof speed, "%.1f", *rate);
    // The time left is the remaining items divided by the rate: 73 items left at 4.2 items/s is
    // 17.4 s, shown as "0:17".
    line += std::string(speed) + " items/s, " +
            Duration(static_cast<double>(std::max(0L, total - done)) / *rate) + " left";
  } else {
    line += "-.- items/s, -:-- left";
  }
  if (!where.empty()) line += " - " + std::string(where);
  // The cut leaves the terminal's last column unused; the erase sequence that Draw adds comes
  // after the cut and takes no columns.
  return width > 1 ? CutToColumns(line, width - 1) : line;
}

ProgressView::ProgressView(std::ostream& progress, const RunCensus& census, bool terminal, std::size_t width)
    : CommandLineView(progress), terminal_(terminal), width_(width) {
  total_ = census.Items();
  for (const CensusSource& s : census.sources) {
    long items = 0;
    for (const CensusFolder& f : s.folders) {
      folder_items_[{s.path, f.name}] = static_cast<long>(f.entries.size());
      items += static_cast<long>(f.entries.size());
    }
    source_sizes_[s.path] = {static_cast<long>(s.folders.size()), items};
  }
}

void ProgressView::FolderStarted(const FolderStart& folder) {
  if (!folder.converted) return;
  source_ = folder.source;
  folder_ = folder.folder;
  if (terminal_) {
    Draw(true);
    return;
  }
  if (announced_.insert(source_).second) {
    const auto [folders, items] = source_sizes_[source_];
    out_ << "Converting " << Printable(SourceName(source_)) << ": " << Counted(items, "item") << " in "
         << Counted(folders, "folder") << "\n";
  }
  out_ << "  " << Printable(ShownFolder(folder_)) << " of " << Printable(LastLevel(SourceName(source_)))
       << ": " << Counted(folder_items_[{source_, folder_}], "item") << "\n";
  out_.flush();
}

void ProgressView::ShowItem(const ItemRecord& outcome) {
  ++done_;
  // done_ counts every item, but converted_ counts only items converted in this run, so items
  // skipped as already converted do not raise the rate.
  if (!outcome.already_converted) ++converted_;
  if (!terminal_) return;
  // With several workers the folder started last stays shown, so the line does not flicker
  // between the folders of the workers.
  if (source_.empty()) {
    // The key holds the folder without the trailing "\" of the run's folder names.
    source_ = Utf8ToUtf16(outcome.key.source);
    folder_ = Utf8ToUtf16(outcome.key.folder) + u'\\';
  }
  // The last item always draws, so the final count shows despite the redraw limit.
  Draw(done_ == total_);
}

void ProgressView::Message(std::u16string_view text) {
  Clear();
  CommandLineView::Message(text);
  if (terminal_ && drawn_) Draw(true);
}

void ProgressView::Finish() {
  Clear();
  drawn_.reset();  // messages after the run stand alone
}

void ProgressView::Draw(bool force) {
  const Clock::time_point now = Clock::now();
  // Between forced draws, the line is rewritten at most once per kRedrawEvery.
  if (!force && drawn_ && now - *drawn_ < kRedrawEvery) return;
  drawn_ = now;
  const double seconds = std::chrono::duration<double>(now - started_).count();
  std::optional<double> rate;
  if (converted_ > 0 && seconds > 0) rate = converted_ / seconds;
  const std::string where = source_.empty()
                                ? std::string()
                                : Printable(LastLevel(SourceName(source_)) + u": " + ShownFolder(folder_));
  // The carriage return goes back to the start of the line, and the erase removes whatever a
  // longer previous line left behind.
  out_ << '\r' << ProgressLine(done_, total_, rate, where, width_) << "\033[K";
  out_.flush();
  shown_ = true;
}

void ProgressView::Clear() {
  if (!shown_) return;
  out_ << "\r\033[K";
  out_.flush();
  shown_ = false;
}

}  // namespace ostrel::cli
