// The record of one item: where it comes from, what it is, where its files went and how it
// ended. The folder item loop fills it while it saves the item and hands it to the run's
// ItemOutcomeSink (save_target.h); a worker process sends it to its parent as it is (the JSON
// of the record); the report (`ostrelconv --report FILE`) writes it through its view (see
// report/record_view.h), which makes its paths relative to the destination and names the source
// as the user named it. Texts are UTF-8.
//
// Its fields are listed once, in VisitItemFields: that list gives the record's JSON (the
// worker protocol's), the report's JSON Lines fields, its CSV columns and the reading of both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "naming/item_kind.h"

namespace ostrel {

// The words of ItemStatus in records.
inline constexpr std::string_view kStatusConvertedRecord = "converted";
inline constexpr std::string_view kStatusNotWholeRecord = "converted, not whole";
inline constexpr std::string_view kStatusFailedRecord = "failed";
inline constexpr std::string_view kStatusNotReachedRecord = "not reached";

// How an item ended: its PDF and everything with it whole; its PDF with something missing or
// damaged (see ItemRecord::damage); no PDF at all; or not at all, as the run ended before it
// (stopped, or its folder was skipped), which is also what a record is until its item ends.
enum class ItemStatus { NotReached, Converted, NotWhole, Failed };

// True for the statuses under which the item's PDF was made.
inline bool CountsAsConverted(ItemStatus status) {
  return status == ItemStatus::Converted || status == ItemStatus::NotWhole;
}

// Where an item comes from: the source (in the run, the database path as the run holds it; in
// a report, as the user named it: a local path made absolute, or the database path on server),
// the server ("" for a local file), the view or folder as --list-folders prints it (no trailing
// "\"), the 1-based entry in it and the note ID (0 when the entry names no readable note); and
// what identifies it wherever the mailbox goes: the database's replica ID and the note's UNID
// (hexadecimal digits; "" when the mailbox has none, and in reports written before they were
// recorded). See IdentityOf in report/resume.h.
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

// A folder name as keys hold it: without the trailing "\" the run's folder names carry.
std::string KeyFolder(std::string folder);

// One attachment detached beside the PDF.
struct AttachmentRecord {
  std::string name;  // its name in the document
  std::string path;  // the detached file
  bool operator==(const AttachmentRecord&) const = default;
};

struct ItemRecord {
  ItemKey key;
  std::optional<ItemKind> kind;  // nullopt when the item was not read
  std::string subject;           // the item's own name as read ("Subject", a contact's name)
  std::string sender;            // "From" (the chair of a calendar entry, ...); may be empty
  std::string date;              // the item's date as its header shows it; may be empty
  bool default_name = false;     // named by the kind's counter (EmailName3)
  // The PDF: where it is once made, or where it was about to go (ItemStarting); "" when the
  // item has none.
  std::string pdf;
  // Facts of the PDF as the report read them (size in bytes, pages, lower-case hex SHA-256).
  std::uint64_t size = 0;
  int pages = 0;
  std::string sha256;
  std::string attachment_folder;  // "" when the item has none
  std::vector<AttachmentRecord> attachments;
  ItemStatus status = ItemStatus::NotReached;  // set by End
  std::string reason;                          // why the item is not converted; "" when it is
  // What did not come out whole, one text each, whether or not the PDF arrived: a damaged
  // body, an attachment written incomplete or not at all, a mark of the DXL import; and the
  // attachments concerned (names as stored).
  std::vector<std::string> damage;
  std::vector<std::string> damaged_attachments;

  // What only the run needs of an item; reports do not carry them.
  std::string name;           // the item name after the naming rules (the PDF's name)
  std::string output_folder;  // backslash path of the folder that should receive the PDF
  // Skipped by a resumed run: converted by an earlier run, its PDF still there unchanged.
  bool already_converted = false;

  // Ends the item: failed for why_no_pdf when it is not empty, else converted, whole or not as
  // damage says. The one place an item's status is set once it ends.
  void End(std::string why_no_pdf);

  bool operator==(const ItemRecord&) const = default;
};

// Where a field of the record goes: into reports and the worker protocol, or only into the
// protocol (what the run needs of an item that a report does not carry).
enum class FieldReach { Report, Run };

// The fields of an item record by name, in the order records write them (its key's first, as
// VisitKeyFields lists them): the one list that the record's JSON, the report's JSON Lines
// fields and CSV columns, and the reading of all of them are made from. visit(name, field,
// reach) is called for each field of r (an ItemRecord, or a const one); VisitKeyFields calls
// visit(name, field) for each field of a key. A new field of the record is added here, and
// nowhere else.
template <typename Key, typename Visit>
void VisitKeyFields(Key& k, Visit&& visit) {
  visit("source", k.source);
  visit("server", k.server);
  visit("folder", k.folder);
  visit("entry", k.entry);
  visit("note_id", k.note_id);
  visit("replica_id", k.replica_id);
  visit("unid", k.unid);
}
template <typename Record, typename Visit>
void VisitItemFields(Record& r, Visit&& visit) {
  constexpr FieldReach kReport = FieldReach::Report;
  VisitKeyFields(r.key, [&](const char* name, auto& field) { visit(name, field, kReport); });
  visit("kind", r.kind, kReport);
  visit("subject", r.subject, kReport);
  visit("sender", r.sender, kReport);
  visit("date", r.date, kReport);
  visit("default_name", r.default_name, kReport);
  visit("pdf", r.pdf, kReport);
  visit("size", r.size, kReport);
  visit("pages", r.pages, kReport);
  visit("sha256", r.sha256, kReport);
  visit("attachment_folder", r.attachment_folder, kReport);
  visit("attachments", r.attachments, kReport);
  visit("status", r.status, kReport);
  visit("reason", r.reason, kReport);
  visit("damage", r.damage, kReport);
  visit("damaged_attachments", r.damaged_attachments, kReport);
  visit("name", r.name, FieldReach::Run);
  visit("output_folder", r.output_folder, FieldReach::Run);
  visit("already_converted", r.already_converted, FieldReach::Run);
}

// The kind's word in records ("" for none), and back (nullopt for a word of no kind).
std::string_view KindWord(ItemKind kind);
std::string_view KindWord(const std::optional<ItemKind>& kind);
std::optional<ItemKind> KindOfWord(std::string_view word);
// The status's word in records, and back (nullopt for a word of no status).
std::string_view StatusWord(ItemStatus status);
std::optional<ItemStatus> StatusOfWord(std::string_view word);

// The JSON forms. A kind is its word ("" for none; a word of no kind reads as none); a status
// is its word (another word that begins with "converted" reads as NotWhole, any other word is a
// type_error). A record is an object of all its fields by
// name (see VisitItemFields); reading ignores fields it does not know and throws nlohmann's
// type_error for a field of another type.
template <typename Json>
void to_json(Json& j, const std::optional<ItemKind>& kind) {
  j = std::string(KindWord(kind));
}
template <typename Json>
void from_json(const Json& j, std::optional<ItemKind>& kind) {
  kind = KindOfWord(j.template get<std::string>());
}
template <typename Json>
void to_json(Json& j, ItemStatus status) {
  j = std::string(StatusWord(status));
}
template <typename Json>
void from_json(const Json& j, ItemStatus& status) {
  const std::string word = j.template get<std::string>();
  if (const std::optional<ItemStatus> read = StatusOfWord(word))
    status = *read;
  else if (word.starts_with(kStatusConvertedRecord))
    status = ItemStatus::NotWhole;  // a later version's form of "converted": made, not known whole
  else
    throw Json::type_error::create(302, "an item status is one of its words", &j);
}
template <typename Json>
void to_json(Json& j, const ItemKey& k) {
  j = Json::object();
  VisitKeyFields(k, [&](const char* name, const auto& field) { j[name] = field; });
}
template <typename Json>
void from_json(const Json& j, ItemKey& k) {
  VisitKeyFields(k, [&](const char* name, auto& field) { j.at(name).get_to(field); });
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

// The fields of r that reach as far as reach into the object j: all of them for FieldReach::Run
// (the worker protocol), those reports carry for FieldReach::Report.
template <typename Json>
void PutItemFields(Json& j, const ItemRecord& r, FieldReach reach) {
  VisitItemFields(r, [&](const char* name, const auto& field, FieldReach field_reach) {
    if (reach == FieldReach::Run || field_reach == FieldReach::Report) j[name] = field;
  });
}
// The same fields of r from the object j. The whole record (FieldReach::Run) has every field
// (nlohmann's out_of_range for one missing); a report's record reads on without those it lacks
// (absent or null ones stay empty), so that reports of other versions still read.
template <typename Json>
void TakeItemFields(const Json& j, ItemRecord& r, FieldReach reach) {
  if (!j.is_object()) throw Json::type_error::create(302, "an item record is an object", &j);
  VisitItemFields(r, [&](const char* name, auto& field, FieldReach field_reach) {
    if (reach == FieldReach::Run) {
      j.at(name).get_to(field);
      return;
    }
    if (field_reach != FieldReach::Report) return;
    const auto found = j.find(name);
    if (found != j.end() && !found->is_null()) found->get_to(field);
  });
}
template <typename Json>
void to_json(Json& j, const ItemRecord& r) {
  j = Json::object();
  PutItemFields(j, r, FieldReach::Run);
}
template <typename Json>
void from_json(const Json& j, ItemRecord& r) {
  TakeItemFields(j, r, FieldReach::Run);
}

}  // namespace ostrel
