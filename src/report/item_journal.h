// The journal beside a report (FILE.journal): before an item's files are made, the process
// that makes them notes there where they will go: the PDF's unique path and the attachment
// folder. An item killed after its files appeared but before its record was written leaves
// its note without a record naming those files; a resumed run removes them, so that the item
// comes out again under the same names and not as a twin (N0.pdf) of itself.
//
// Notes are JSON lines {"pdf": path, "attachment_folder": path} (paths on disk), each written
// with one write to a file opened for appending, so the workers of a parallel run can share it.
//
// A resumed run also notes there the items whose files it has set aside until they are
// converted again (see HeldItem in resume.h): {"held": record, "pdf": path, "attachment_folder":
// path}, the record as the report had it and the paths relative to the destination. A run
// killed before it settled them leaves the next resume what it needs to put them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/item_record.h"

namespace ostrel {

struct JournalNote {
  std::string pdf;                // on disk; "" when the item gets no PDF job
  std::string attachment_folder;  // on disk; "" when the item has no attachments
  bool operator==(const JournalNote&) const = default;
};

// An item a resumed run converts again while its earlier files wait under other names, so that
// nothing is lost when it cannot be converted again.
struct HeldItem {
  ItemRecord record;              // as the report had it
  std::string pdf;                // where its PDF waits, relative to the destination; "" for none
  std::string attachment_folder;  // where its attachment folder waits; "" for none
  bool operator==(const HeldItem&) const = default;
};

struct Journal {
  std::vector<JournalNote> notes;
  std::vector<HeldItem> held;
};

// No line of ours comes near this size; reading stops at a longer one.
inline constexpr std::size_t kMaxJournalLineBytes = 1 << 20;

// FILE.journal for the report FILE.
std::string JournalPathOf(const std::string& report_path);

class ItemJournal {
 public:
  // Opens (creates) the journal for appending. nullopt with *error when it cannot be.
  static std::optional<ItemJournal> Open(const std::string& path, std::string* error);

  ItemJournal(ItemJournal&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
    other.fd_ = -1;
  }
  ItemJournal& operator=(ItemJournal&&) = delete;
  ItemJournal(const ItemJournal&) = delete;
  ~ItemJournal();

  // Notes where an item's files will go. False when the note could not be written.
  bool Note(const JournalNote& note);
  // Notes an item whose files wait aside. False when the note could not be written.
  bool NoteHeld(const HeldItem& held);

 private:
  ItemJournal(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

// Makes the journal at path afresh (through a temporary file, then renamed) holding the notes
// of held and nothing else. False with *error when it cannot.
bool RestartJournal(const std::string& path, const std::vector<HeldItem>& held, std::string* error);

// The time of the file system's clock now (ns since the epoch), as file times are stamped.
std::int64_t FileClockNow();

// The complete notes of the journal at path; none when it does not exist. Lines that do not
// read as notes (one cut short by a kill) are passed over, and reading stops at a line longer
// than kMaxJournalLineBytes. nullopt with *error when the journal is there but cannot be read
// or is not a regular file (a FIFO, a device).
std::optional<Journal> ReadJournal(const std::string& path, std::string* error);

}  // namespace ostrel
