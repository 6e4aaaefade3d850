// The journal beside a report (FILE.journal): before an item's files are made, the process
// that makes them notes there where they will go: the PDF's unique path and the attachment
// folder. An item killed after its files appeared but before its record was written leaves
// its note without a record naming those files; a resumed run removes them, so that the item
// comes out again under the same names and not as a twin (N0.pdf) of itself.
//
// Notes are JSON lines {"pdf": path, "attachment_folder": path} (paths on disk), each written
// with one write to a file opened for appending, so the workers of a parallel run can share it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

struct JournalNote {
  std::string pdf;                // on disk; "" when the item gets no PDF job
  std::string attachment_folder;  // on disk; "" when the item has no attachments
  bool operator==(const JournalNote&) const = default;
};

// FILE.journal for the report FILE.
std::string JournalPathOf(const std::string& report_path);

class ItemJournal {
 public:
  // Opens (creates) the journal for appending. nullopt with *error when it cannot be.
  static std::optional<ItemJournal> Open(const std::string& path, std::string* error);

  ItemJournal(ItemJournal&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) { other.fd_ = -1; }
  ItemJournal& operator=(ItemJournal&&) = delete;
  ItemJournal(const ItemJournal&) = delete;
  ~ItemJournal();

  // Notes where an item's files will go. False when the note could not be written.
  bool Note(const JournalNote& note);

 private:
  ItemJournal(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

// The complete notes of the journal at path; none when it does not exist. Lines that do not
// read as notes (one cut short by a kill) are passed over.
std::vector<JournalNote> ReadJournal(const std::string& path);

}  // namespace ostrel
