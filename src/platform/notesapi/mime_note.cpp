/*
 * Rebuilds the Internet message held in a note's MIME part items and reshapes those items into
 * what the API's readers see. RebuildMessage joins the decoded records in two passes (header
 * items, then "Body" parts) and reads part bodies kept in attachment objects from the Store.
 * PresentMimeNote builds on that rebuild: it reuses an earlier MimeBody when nothing changed,
 * drops the objects holding part bodies, folds the "Body" run into one rich-text row and turns
 * each header item into text or a date through PresentHeader. MimeBody converts the message at
 * most once, and its attachment items share that conversion.
 */
#include "platform/notesapi/mime_note.h"

#include <strings.h>

#include <cstdio>
#include <set>

#include "platform/notesapi/handles.h"
#include "platform/notesapi/lnitem.h"
#include "platform/notesapi/lnmime.h"
#include "platform/notesapi/mime_part.h"
#include "platform/notesapi/schema.h"
#include "platform/os/text.h"

namespace lnapi {

namespace {

bool NameIs(const std::string& name, const char* what) { return ::strcasecmp(name.c_str(), what) == 0; }

// Both tests must hold: header items are MIME parts under other names, and a text item named
// "Body" is not a MIME body.
bool IsMimeBodyItem(const ItemRow& row) {
  return row.type == LNITEMTYPE_MIME_PART && NameIs(row.name, "Body");
}

bool InObject(const MimePart& part) { return (part.flags & kMimeBodyInObject) != 0; }

// The attachment row of the note named name, or null.
const ItemRow* FindObject(const std::vector<ItemRow>& rows, const std::string& name) {
  // Only rows with a non-negative attachmentSeq match, because that sequence is what
  // RebuildMessage passes to Store::AttachmentData; with duplicate names the first row wins.
  for (const ItemRow& row : rows)
    if (row.type == LNITEMTYPE_ATTACHMENT && row.attachmentSeq >= 0 && row.attachmentName == name)
      return &row;
  return nullptr;
}

// The value of a header field "Name: value" with its folding undone and blanks trimmed.
std::string FieldValue(std::string_view field) {
  // Everything after the first colon is the value, and dropping CR and LF joins folded lines, so
  // "To: a,\r\n b\r\n" gives "a, b" after trimming.
  const std::size_t colon = field.find(':');
  if (colon == std::string_view::npos) return {};
  std::string value;
  for (char c : field.substr(colon + 1))
    if (c != '\r' && c != '\n') value += c;
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

bool IsAddressItem(const std::string& name) {
  for (const char* n : {"From", "SendTo", "CopyTo", "BlindCopyTo", "ReplyTo", "Principal", "Sender"})
    if (NameIs(name, n)) return true;
  return false;
}

bool IsDateItem(const std::string& name) {
  return NameIs(name, "PostedDate") || NameIs(name, "DeliveredDate");
}

// The stored date form with its zone: "YYYY-MM-DDThh:mm:ss+hh:mm".
std::string StoredDate(const mime::DateTimeZone& d) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
  std::string out = buf;
  if (d.has_zone) {
    const int z = d.zone_minutes < 0 ? -d.zone_minutes : d.zone_minutes;
    // The sign comes from zone_minutes and the hours wrap at 24, so -330 minutes gives "-05:30".
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", d.zone_minutes < 0 ? '-' : '+', z / 60 % 24, z % 60);
    out += buf;
  }
  return out;
}

// An itemised header as the text (or date) item the API hands out.
void PresentHeader(ItemRow& row) {
  const std::optional<MimePart> part = DecodeMimePart(row.value);
  if (!part || InObject(*part)) return;  // kept as it is stored: its bytes as text
  // The header line may sit in the boundary, headers or body field of the record, so all three are
  // joined before the value is taken.
  const std::string value = FieldValue(part->boundary + part->headers + part->body);
  std::vector<std::string> values;
  // A date becomes LNITEMTYPE_DATETIMES only when it parses as a MIME date and its stored form
  // also passes LNDatetime::Parse; otherwise values stays empty and the fallback below makes it
  // text.
  row.type = LNITEMTYPE_TEXT;
  if (IsDateItem(row.name)) {
    const std::optional<mime::DateTimeZone> date = mime::ParseDate(value);
    LNDatetime check;
    if (date && LNDatetime::Parse(StoredDate(*date), &check)) {
      row.type = LNITEMTYPE_DATETIMES;
      values.push_back(StoredDate(*date));
    }
  } else if (IsAddressItem(row.name)) {
    for (std::string& address : mime::DecodeAddresses(value)) values.push_back(ostrel::ValidUtf8(address));
  }
  // Fallback for plain headers, unparsable dates and address headers that yielded no address: one
  // value with encoded words decoded and made valid UTF-8.
  if (values.empty()) values.push_back(ostrel::ValidUtf8(mime::DecodeHeaderText(value)));
  row.value = EncodeList(values);
}

}  // namespace

const std::shared_ptr<const mime::Conversion>& MimeBody::Converted() {
  // call_once runs the conversion once even with concurrent callers; every later call returns the
  // same pointer.
  std::call_once(converted_, [this] {
    conversion_ = std::make_shared<const mime::Conversion>(mime::ConvertMessage(message));
  });
  return conversion_;
}

const std::vector<std::shared_ptr<ItemData>>& MimeBody::Attachments() {
  std::call_once(listed_, [this] {
    // Each attachment item holds the shared conversion, so its bytes stay alive as long as the
    // item does, whatever happens to this MimeBody.
    const std::shared_ptr<const mime::Conversion>& conversion = Converted();
    for (std::size_t i = 0; i < conversion->attachments.size(); ++i) {
      const mime::Attachment& a = conversion->attachments[i];
      auto data = std::make_shared<ItemData>();
      data->row.name = "$FILE";
      data->row.type = LNITEMTYPE_ATTACHMENT;
      // attachmentSeq is the index into conversion->attachments; unnamed ones are numbered from 1,
      // so the third becomes "attachment-3".
      data->row.attachmentSeq = static_cast<std::int64_t>(i);
      data->row.attachmentName =
          a.file_name.empty() ? "attachment-" + std::to_string(i + 1) : ostrel::ValidUtf8(a.file_name);
      data->row.attachmentSize = data->row.attachmentDataSize = static_cast<std::int64_t>(a.data.size());
      data->conversion = conversion;
      attachments_.push_back(std::move(data));
    }
  });
  return attachments_;
}

std::vector<std::string> MimeBody::NotWhole() {
  // Calling this forces the conversion if it has not run yet.
  std::vector<std::string> reasons = faults;
  for (const std::string& r : Converted()->not_whole) reasons.push_back(r);
  return reasons;
}

bool HasMimeBody(const std::vector<ItemRow>& items) {
  for (const ItemRow& row : items)
    if (IsMimeBodyItem(row)) return true;
  return false;
}

std::shared_ptr<MimeBody> RebuildMessage(const std::vector<ItemRow>& items, Store& store, LNNOTEID id) {
  auto body = std::make_shared<MimeBody>();
  // Header items go into the first pass and "Body" items into the second, so the headers precede
  // the body whatever the item order; within a pass note order holds.
  for (const bool bodyPass : {false, true}) {
    for (const ItemRow& row : items) {
      if (row.type != LNITEMTYPE_MIME_PART || IsMimeBodyItem(row) != bodyPass) continue;
      const std::optional<MimePart> part = DecodeMimePart(row.value);
      // An unreadable record is recorded as a fault and skipped, so its bytes are missing from the
      // message while the rest is still joined.
      if (!part) {
        body->faults.push_back("MIME part of " + row.name + " not readable");
        continue;
      }
      body->message += part->boundary;
      body->message += part->headers;
      if (!InObject(*part)) {
        body->message += part->body;
        continue;
      }
      // Boundary and headers were already appended, so when the object cannot be read they stay in
      // the message without their body.
      std::string bytes;
      const ItemRow* object = FindObject(items, part->body);
      if (object == nullptr || store.AttachmentData(id, object->attachmentSeq, &bytes) != LNNOERROR) {
        body->faults.push_back("MIME part of " + row.name + " not readable");
        continue;
      }
      body->message += bytes;
    }
  }
  return body;
}

std::shared_ptr<MimeBody> PresentMimeNote(std::vector<ItemRow>& rows, Store& store, LNNOTEID id,
                                          std::shared_ptr<MimeBody> previous) {
  std::shared_ptr<MimeBody> body = RebuildMessage(rows, store, id);
  // Keeping the earlier MimeBody when message and faults match saves converting again and keeps
  // the attachment items already handed out.
  if (previous && previous->message == body->message && previous->faults == body->faults) body = previous;

  // The objects that hold part bodies are no attachments of the message.
  std::set<std::string> objects;
  // Only objects named by "Body" parts flagged kMimeBodyInObject are collected; attachments of the
  // note under other names stay visible.
  for (const ItemRow& row : rows) {
    if (!IsMimeBodyItem(row)) continue;
    const std::optional<MimePart> part = DecodeMimePart(row.value);
    if (part && InObject(*part)) objects.insert(part->body);
  }
  std::vector<ItemRow> kept;
  bool bodyPlaced = false;
  for (ItemRow& row : rows) {
    if (row.type == LNITEMTYPE_ATTACHMENT && objects.count(row.attachmentName)) continue;
    if (IsMimeBodyItem(row)) {
      // The first "Body" item becomes one rich-text row without a value at its place; every later
      // "Body" item is dropped.
      if (bodyPlaced) continue;
      bodyPlaced = true;
      ItemRow rich;
      rich.name = row.name;
      rich.type = LNITEMTYPE_RICHTEXT;
      kept.push_back(std::move(rich));
      continue;
    }
    // Any MIME part item left here is an itemised header.
    if (row.type == LNITEMTYPE_MIME_PART) PresentHeader(row);
    kept.push_back(std::move(row));
  }
  rows = std::move(kept);
  return body;
}

}  // namespace lnapi

std::vector<std::string> GetMimeNotWholeReasons(const LNItem& body) {
  // An item without data, or one whose note has no MIME body, reports no reasons.
  return body.Data() && body.Data()->mime ? body.Data()->mime->NotWhole() : std::vector<std::string>();
}
