/*
 * Appends JSON note lines to the journal through one append-only descriptor, and rewrites the
 * whole journal through a temporary file and a rename when a resume settles held items.
 * ReadJournal reads the journal back line by line: lines with a "held" key become HeldItems and
 * the rest plain notes. Lines that do not parse or lack the string paths are skipped, so a line
 * cut short by a kill does not stop the reading.
 */
#include "report/item_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/os/regular_file.h"
#include "platform/os/system_error.h"
#include "platform/os/write_all.h"
#include "report/report_format.h"

namespace ostrel {

using nlohmann::json;

std::string JournalPathOf(const std::string& report_path) { return report_path + ".journal"; }

std::optional<ItemJournal> ItemJournal::Open(const std::string& path, std::string* error) {
  // Not blocking on a FIFO; only a regular file is a journal.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
  struct stat st {};
  // fstat runs only once open succeeded; a descriptor that is not a regular file is closed and
  // refused.
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *error = "cannot write the journal " + path + ": " +
             (fd < 0 ? std::strerror(errno) : "it is not a regular file");
    if (fd >= 0) ::close(fd);
    return std::nullopt;
  }
  return ItemJournal(path, fd);
}

ItemJournal::~ItemJournal() {
  if (fd_ >= 0) ::close(fd_);
}

bool ItemJournal::Note(const JournalNote& note) {
  const json line = {{"pdf", note.pdf}, {"attachment_folder", note.attachment_folder}};
  // The replace handler turns invalid UTF-8 in a path into replacement characters instead of
  // throwing; the line and its newline go out in one WriteAll.
  return WriteAll(fd_, line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
}

bool ItemJournal::NoteHeld(const HeldItem& held) {
  // ordered_json keeps "held" first in the line, as written.
  const nlohmann::ordered_json line = {
      {"held", ItemJson(held.record)}, {"pdf", held.pdf}, {"attachment_folder", held.attachment_folder}};
  return WriteAll(fd_, line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n");
}

bool RestartJournal(const std::string& path, const std::vector<HeldItem>& held, std::string* error) {
  // The pid suffix keeps concurrent processes apart; a leftover file with the same name is removed
  // first.
  const std::string temporary = path + ".new" + std::to_string(::getpid());
  ::unlink(temporary.c_str());
  bool written = false;
  {
    // The scope closes the temporary journal before the rename.
    std::optional<ItemJournal> journal = ItemJournal::Open(temporary, error);
    written = journal.has_value();
    // Writing stops at the first failed note, and a failed Open is never dereferenced because of
    // the short-circuit.
    for (const HeldItem& h : held) written = written && journal->NoteHeld(h);
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  // An error that Open already set is kept; otherwise errno from the rename or from a failed write
  // is reported.
  if (error->empty()) *error = "cannot write the journal " + path + ": " + std::strerror(errno);
  ::unlink(temporary.c_str());
  return false;
}

std::int64_t FileClockNow() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  // For example, 2 s and 5 ns give 2000000005; the coarse clock ticks only as finely as the
  // kernel's timer.
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

namespace {

// The note of one journal line into journal; lines that are no note are passed over.
void AddNote(const std::string& line, Journal& journal) {
  // Parsing does not throw: malformed text gives a discarded value, which is not an object and so
  // is skipped.
  const nlohmann::ordered_json j = nlohmann::ordered_json::parse(line, nullptr, false);
  if (!j.is_object()) return;
  const auto pdf = j.find("pdf");
  const auto folder = j.find("attachment_folder");
  if (pdf == j.end() || folder == j.end() || !pdf->is_string() || !folder->is_string()) return;
  const auto held = j.find("held");
  if (held == j.end()) {
    journal.notes.push_back({pdf->get<std::string>(), folder->get<std::string>()});
    return;
  }
  // A held line whose record does not read as an ItemRecord is dropped.
  std::optional<ItemRecord> record = ItemFromJson(*held);
  if (record)
    journal.held.push_back({std::move(*record), pdf->get<std::string>(), folder->get<std::string>()});
}

}  // namespace

std::optional<Journal> ReadJournal(const std::string& path, std::string* error) {
  Journal journal;
  // Only a journal that does not exist reads as empty; any other access failure goes on to the
  // open, which reports it.
  if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return journal;
  std::optional<RegularFileStream> in;
  try {
    in.emplace(path);
  } catch (const SystemError& e) {
    *error = std::string("cannot read the journal ") + path + ": " + e.Reason();
    return std::nullopt;
  }
  std::string line;
  // Reading ends at the first result that is not a whole line: the end of the file, or a line over
  // the limit.
  for (LineRead read; (read = ReadBoundedLine(*in, line, kMaxJournalLineBytes)) == LineRead::Line;)
    AddNote(line, journal);
  return journal;
}

}  // namespace ostrel
