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

#include <nlohmann/json.hpp>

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

// Where an item comes from: the source as the user named it (a local path made absolute, or the
// database path on server), the view or folder (as --list-folders prints it), the 1-based entry
// in it and the note ID; and what identifies it wherever the mailbox goes: the database's
// replica ID and the note's UNID ("" when the mailbox has none, and in reports written before
// they were recorded). See IdentityOf in resume.h.
struct ItemKey {
  std::string source;
  std::string server;
  std::string folder;
  long entry = 0;
  std::uint32_t note_id = 0;
  std::string replica_id;
  std::string unid;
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
  std::string sha256;  // lower-case hex
  std::string attachment_folder;
  std::vector<AttachmentRecord> attachments;
  std::string status;
  std::string reason;  // why the item is not converted; "" when it is
  // What did not come out whole (a damaged body, an attachment written incomplete or not at
  // all, a mark of the DXL import), one text each; and the attachments concerned.
  std::vector<std::string> damage;
  std::vector<std::string> damaged_attachments;
  bool operator==(const ItemRecord&) const = default;
};

// The fields of an item record by name, in the order a report writes them: the one list that
// the JSON form, the CSV columns and the reading of both are made from. visit(name, field) is
// called for each field of record (an ItemRecord, or a const one). A new field of the record
// is added here, and nowhere else.
template <typename Record, typename Visit>
void VisitItemFields(Record& r, Visit&& visit) {
  visit("source", r.key.source);
  visit("server", r.key.server);
  visit("folder", r.key.folder);
  visit("entry", r.key.entry);
  visit("note_id", r.key.note_id);
  visit("replica_id", r.key.replica_id);
  visit("unid", r.key.unid);
  visit("kind", r.kind);
  visit("subject", r.subject);
  visit("sender", r.sender);
  visit("date", r.date);
  visit("default_name", r.default_name);
  visit("pdf", r.pdf);
  visit("size", r.size);
  visit("pages", r.pages);
  visit("sha256", r.sha256);
  visit("attachment_folder", r.attachment_folder);
  visit("attachments", r.attachments);
  visit("status", r.status);
  visit("reason", r.reason);
  visit("damage", r.damage);
  visit("damaged_attachments", r.damaged_attachments);
}

// The record's JSON: its fields by name (see VisitItemFields). Reading takes the fields it knows
// and ignores others, leaves absent (or null) ones empty, and throws nlohmann's type_error for
// a field of another type.
template <typename Json>
void to_json(Json& j, const ItemRecord& r) {
  j = Json::object();
  VisitItemFields(r, [&](const char* name, const auto& field) { j[name] = field; });
}
template <typename Json>
void from_json(const Json& j, ItemRecord& r) {
  if (!j.is_object()) throw Json::type_error::create(302, "an item record is an object", &j);
  VisitItemFields(r, [&](const char* name, auto& field) {
    const auto found = j.find(name);
    if (found != j.end() && !found->is_null()) found->get_to(field);
  });
}
template <typename Json>
void to_json(Json& j, const AttachmentRecord& a) {
  j = Json{{"name", a.name}, {"path", a.path}};
}
template <typename Json>
void from_json(const Json& j, AttachmentRecord& a) {
  a.name = j.value("name", std::string());
  a.path = j.value("path", std::string());
}

// The kind's word in records, and back (nullopt for a word of no kind).
std::string_view KindWord(ItemKind kind);
std::optional<ItemKind> KindOfWord(std::string_view word);

}  // namespace ostrel
