// The records of a run's report (`ostrelconv --report FILE`): one run record first (what the
// report is of), then one item record per item, each written as its item ends. Texts are
// UTF-8; paths are relative to the run's destination, with "/" between levels.
//
// A status is a text, so that new statuses need no new format: "converted", "converted, not
// whole" (the PDF is there, but something of the item is missing or damaged: see the record's
// damage), "failed" and "not reached" (the run ended before the item: stopped, or its folder
// was skipped).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "naming/item_kind.h"

namespace ostrel {

inline constexpr std::string_view kStatusConvertedRecord = "converted";
inline constexpr std::string_view kStatusNotWholeRecord = "converted, not whole";
inline constexpr std::string_view kStatusFailedRecord = "failed";
inline constexpr std::string_view kStatusNotReachedRecord = "not reached";

// True for every status under which the item's PDF was made ("converted", and the forms that
// begin with it).
bool CountsAsConverted(std::string_view status);

struct RunRecord {
  std::string destination;    // the run's destination, absolute
  std::string output_folder;  // a single-source run's output folder ("ConvertedItems0"); else ""
  // When the first run of this report began (ns since the epoch, the file system's clock); 0
  // when unknown. Whatever a run made was changed no earlier: a resume removes nothing older.
  std::int64_t started_ns = 0;
};

struct AttachmentRecord {
  std::string name;  // the attachment's name in the document
  std::string path;  // the detached file
  bool operator==(const AttachmentRecord&) const = default;
};

// Where an item comes from, its identity across runs: the source as the user named it (a local
// path made absolute, or the database path on server), the view or folder (as --list-folders
// prints it), the 1-based entry in it and the note ID.
struct ItemKey {
  std::string source;
  std::string server;
  std::string folder;
  long entry = 0;
  std::uint32_t note_id = 0;
  auto operator<=>(const ItemKey&) const = default;
};

struct ItemRecord {
  ItemKey key;
  std::string kind;  // "email", "calendar", "task", "journal", "contact"; "" when not read
  std::string subject;
  std::string sender;
  std::string date;
  bool default_name = false;  // named by the kind's counter (EmailName3)
  std::string pdf;            // "" when the item has no PDF
  std::uint64_t size = 0;
  int pages = 0;
  std::string sha256;         // lower-case hex
  std::string attachment_folder;
  std::vector<AttachmentRecord> attachments;
  std::string status;
  std::string reason;         // why the item is not converted; "" when it is
  // What did not come out whole (a damaged body, an attachment written incomplete or not at
  // all, a mark of the DXL import), one text each; and the attachments concerned.
  std::vector<std::string> damage;
  std::vector<std::string> damaged_attachments;
  bool operator==(const ItemRecord&) const = default;
};

// The kind's word in records, and back (nullopt for a word of no kind).
std::string_view KindWord(ItemKind kind);
std::optional<ItemKind> KindOfWord(std::string_view word);

}  // namespace ostrel
