/*
 * Implements the item handles over ItemData values that LoadNoteState builds from a stored note:
 * one ItemData per item row, text, date and number lists decoded up front, and a MIME Body linked
 * to its converted form. The typed classes bind through IfType only when the stored type matches,
 * and stay null otherwise. Rich text is parsed lazily, once per ItemData. Dates go through
 * LNDatetime::Parse and GetText, numbers through strtod and to_chars. Detach takes attachment
 * bytes from a conversion's in-memory attachments when there is one, and from the store otherwise.
 */
#include "platform/notesapi/lnitem.h"

#include <strings.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/notesapi/handles.h"
#include "platform/notesapi/schema.h"
#include "platform/notesapi/status.h"
#include "platform/notesapi/write_file.h"
#include "platform/os/text.h"

namespace lnapi {

// std::call_once makes concurrent readers share one parse. A MIME body parses the converted rich
// text instead of its stored value, and every later call reuses doc.
const RichDocument& ItemData::Rich() {
  std::call_once(parsed, [this] { ParseRichText(mime ? mime->Converted()->richtext : row.value, &doc); });
  return doc;
}

// A reload replaces every item, and the earlier MIME presentation is passed back to
// PresentMimeNote. Only a rich-text item named Body, in any case, is linked to that presentation.
// Rich text and attachments keep only their row, with no decoded values.
LNSTATUS LoadNoteState(NoteState& state) {
  NoteRow row;
  if (LNSTATUS st = state.store->LoadNote(state.id, &row)) return st;
  state.size = row.size;
  state.items.clear();
  state.mime =
      HasMimeBody(row.items) ? PresentMimeNote(row.items, *state.store, state.id, state.mime) : nullptr;
  for (ItemRow& r : row.items) {
    auto data = std::make_shared<ItemData>();
    data->store = state.store;
    data->noteId = state.id;
    if (state.mime && r.type == LNITEMTYPE_RICHTEXT && ::strcasecmp(r.name.c_str(), "Body") == 0)
      data->mime = state.mime;
    if (r.type == LNITEMTYPE_TEXT || r.type == LNITEMTYPE_DATETIMES || r.type == LNITEMTYPE_NUMBERS)
      data->values = DecodeList(r.value);
    // The row is moved only after its type and name have been read above.
    data->row = std::move(r);
    state.items.push_back(std::move(data));
  }
  return LNNOERROR;
}

}  // namespace lnapi

namespace {

// Binds to item's data when its type fits the target class.
std::shared_ptr<lnapi::ItemData> IfType(const LNItem& item, LNITEMTYPE type) {
  // A null handle or a type mismatch gives nullptr, so the typed object reports IsNull.
  return item.Data() && item.Data()->row.type == type ? item.Data() : nullptr;
}

// Parts ["a","b","c"] with ";" give "a;b;c", and no parts give "". A null text pointer fails
// before anything is joined.
LNSTATUS Join(const std::vector<std::string>& parts, const LNString& separator, LNString* text) {
  if (text == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator.Native();
    out += parts[i];
  }
  return text->Setup(out.data(), static_cast<LNINT>(out.size()));
}

// The negative test comes first, so the cast to size_t never sees a negative index.
bool InRange(LNINT index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

}  // namespace

// LNItem, LNItemArray

LNString LNItem::GetName() const { return data_ ? LNString(data_->row.name) : LNString(); }

LNITEMTYPE LNItem::GetType() const { return data_ ? data_->row.type : LNITEMTYPE_NONE; }

// For a MIME body the size is that of the converted rich text, not of the stored row.
LNINT LNItem::GetValueSize() const {
  if (!data_) return 0;
  if (data_->mime) return static_cast<LNINT>(data_->mime->Converted()->richtext.size());
  return static_cast<LNINT>(data_->row.value.size());
}

// For rich text this runs the lazy parse. An attachment with a negative attachmentSeq is not
// reported as damaged here; GetAttachmentName and GetFileSize report it instead.
LNBOOL LNItem::IsDamaged() const {
  if (!data_) return FALSE;
  switch (data_->row.type) {
    case LNITEMTYPE_RICHTEXT: return data_->Rich().damaged ? TRUE : FALSE;
    case LNITEMTYPE_ATTACHMENT:
      return data_->row.attachmentSeq >= 0 && data_->row.attachmentSize != data_->row.attachmentDataSize
                 ? TRUE
                 : FALSE;
    default: return FALSE;
  }
}

// Numbers go through LNNumbers built from this same item, so both give identical text.
LNSTATUS LNItem::GetValueText(LNString* text, const LNString& separator) const {
  if (!data_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (text == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  switch (data_->row.type) {
    case LNITEMTYPE_TEXT: return Join(data_->values, separator, text);
    case LNITEMTYPE_NUMBERS: return LNNumbers(*this).GetText(text, separator);
    case LNITEMTYPE_RICHTEXT: {
      const std::string& plain = data_->Rich().plain;
      return text->Setup(plain.data(), static_cast<LNINT>(plain.size()));
    }
    case LNITEMTYPE_ATTACHMENT: return lnapi::Fail(LNERR_ITEM_WRONG_TYPE);
    // Each value that parses is given in its text form. Unlike LNDatetimes::GetText, an unreadable
    // value does not fail the call: it comes out as its stored text with invalid UTF-8 replaced.
    case LNITEMTYPE_DATETIMES: {
      std::vector<std::string> parts;
      for (const std::string& v : data_->values) {
        LNDatetime d;
        LNString s;
        if (LNDatetime::Parse(v, &d) && d.GetText(&s) == LNNOERROR)
          parts.push_back(s.Native());
        else
          parts.push_back(ostrel::ValidUtf8(v));
      }
      return Join(parts, separator, text);
    }
    // For a type this API does not know, the stored value is split as a list and each part is made
    // valid UTF-8.
    default: {
      std::vector<std::string> parts;
      for (const std::string& v : lnapi::DecodeList(data_->row.value)) parts.push_back(ostrel::ValidUtf8(v));
      return Join(parts, separator, text);
    }
  }
}

LNItem LNItemArray::operator[](LNINT index) const {
  if (!InRange(index, items_.size())) {
    lnapi::Fail(LNERR_INDEX_OUT_OF_RANGE);
    return LNItem();
  }
  return items_[static_cast<std::size_t>(index)];
}

// Text

LNSTATUS LNTextElement::GetText(LNString* text) const {
  if (text == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  return text->Setup(text_.data(), static_cast<LNINT>(text_.size()));
}

LNText::LNText(const LNItem& item) { data_ = IfType(item, LNITEMTYPE_TEXT); }

LNINT LNText::GetCount() const { return data_ ? static_cast<LNINT>(data_->values.size()) : 0; }

// The status tells a null handle (LNERR_NULL_OBJECT) from a bad index (LNERR_INDEX_OUT_OF_RANGE);
// either way an empty element comes back.
LNTextElement LNText::operator[](LNINT index) const {
  if (!data_ || !InRange(index, data_->values.size())) {
    lnapi::Fail(data_ ? LNERR_INDEX_OUT_OF_RANGE : LNERR_NULL_OBJECT);
    return LNTextElement();
  }
  return LNTextElement(data_->values[static_cast<std::size_t>(index)]);
}

LNSTATUS LNText::GetText(LNString* text, const LNString& separator) const {
  if (!data_) return lnapi::Fail(LNERR_NULL_OBJECT);
  return Join(data_->values, separator, text);
}

// The fresh ItemData has no store or note. The encoded row and the decoded values are kept in
// step, so GetValueSize and GetText agree.
void LNText::SetValues(std::vector<std::string> values) {
  auto data = std::make_shared<lnapi::ItemData>();
  data->row.type = LNITEMTYPE_TEXT;
  data->row.value = lnapi::EncodeList(values);
  data->values = std::move(values);
  data_ = std::move(data);
}

// Dates and times

bool LNDatetime::Parse(const std::string& s, LNDatetime* out) {
  // For "2014-08-08T13:18:33-04:00" the date fills positions 0-9, s[10] is 'T', so timeAt is 11.
  // The time fills 11-18, zoneAt is 19, and the size 25 equals zoneAt + 6, which gives
  // zoneMinutes_ -240. For "13:18:33", timeAt is 0. The num helper succeeds only when from_chars
  // consumes exactly len characters.
  LNDatetime d;
  auto num = [&s](std::size_t pos, std::size_t len, LNINT* v) {
    if (pos + len > s.size()) return false;
    const auto r = std::from_chars(s.data() + pos, s.data() + pos + len, *v);
    return r.ec == std::errc() && r.ptr == s.data() + pos + len;
  };
  std::size_t timeAt = std::string::npos;
  if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
    if (!num(0, 4, &d.year_) || !num(5, 2, &d.month_) || !num(8, 2, &d.day_)) return false;
    if (d.month_ < 1 || d.month_ > 12 || d.day_ < 1 || d.day_ > 31) return false;
    d.hasDate_ = true;
    // A date-only value must be exactly 10 characters long.
    if (s.size() == 10) {
      *out = d;
      return true;
    }
    if (s[10] != 'T') return false;
    timeAt = 11;
  } else {
    timeAt = 0;
  }
  // The time needs 8 characters from timeAt, with ':' at offsets 2 and 5.
  if (s.size() < timeAt + 8 || s[timeAt + 2] != ':' || s[timeAt + 5] != ':') return false;
  if (!num(timeAt, 2, &d.hour_) || !num(timeAt + 3, 2, &d.minute_) || !num(timeAt + 6, 2, &d.second_))
    return false;
  if (d.hour_ > 23 || d.minute_ > 59 || d.second_ > 59) return false;
  d.hasTime_ = true;
  // A time may name its zone after the seconds, "Z" or "+hh:mm" / "-hh:mm" (Internet mail and
  // DXL keep the zone a time was written in); the value is the wall-clock time of that zone.
  const std::size_t zoneAt = timeAt + 8;
  if (s.size() != zoneAt) {
    LNINT zh = 0, zm = 0;
    // "Z" leaves zh and zm at 0, which gives hasZone_ with an offset of 0.
    const bool utc = s.size() == zoneAt + 1 && s[zoneAt] == 'Z';
    if (!utc && (s.size() != zoneAt + 6 || (s[zoneAt] != '+' && s[zoneAt] != '-') || s[zoneAt + 3] != ':' ||
                 !num(zoneAt + 1, 2, &zh) || !num(zoneAt + 4, 2, &zm) || zh > 23 || zm > 59))
      return false;
    d.hasZone_ = true;
    d.zoneMinutes_ = (s[zoneAt] == '-' ? -1 : 1) * (zh * 60 + zm);
  }
  *out = d;
  return true;
}

// Hour 13 gives h12 1 and "01:18:33 PM", hour 0 gives "12:… AM", and hour 12 gives "12:… PM". An
// offset of -240 appends " -04:00". A null value gives "".
LNSTATUS LNDatetime::GetText(LNString* text) const {
  if (text == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  char buf[64];
  std::string out;
  if (hasDate_) {
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month_, day_, year_);
    out = buf;
  }
  if (hasTime_) {
    const int h12 = hour_ % 12 == 0 ? 12 : hour_ % 12;
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d %s", h12, minute_, second_, hour_ < 12 ? "AM" : "PM");
    if (!out.empty()) out += " ";
    out += buf;
  }
  if (hasZone_) {
    const int minutes = zoneMinutes_ < 0 ? -zoneMinutes_ : zoneMinutes_;
    std::snprintf(buf, sizeof buf, " %c%02d:%02d", zoneMinutes_ < 0 ? '-' : '+', minutes / 60, minutes % 60);
    out += buf;
  }
  return text->Setup(out.data(), static_cast<LNINT>(out.size()));
}

LNDatetimes::LNDatetimes(const LNItem& item) { data_ = IfType(item, LNITEMTYPE_DATETIMES); }

LNINT LNDatetimes::GetCount() const { return data_ ? static_cast<LNINT>(data_->values.size()) : 0; }

LNDatetime LNDatetimes::operator[](LNINT index) const {
  LNDatetime d;
  if (!data_ || !InRange(index, data_->values.size())) {
    lnapi::Fail(data_ ? LNERR_INDEX_OUT_OF_RANGE : LNERR_NULL_OBJECT);
    return d;
  }
  // The result of Parse is ignored: an unreadable stored value gives a null LNDatetime.
  LNDatetime::Parse(data_->values[static_cast<std::size_t>(index)], &d);
  return d;
}

LNSTATUS LNDatetimes::GetText(LNString* text, const LNString& separator) const {
  if (!data_) return lnapi::Fail(LNERR_NULL_OBJECT);
  std::vector<std::string> parts;
  for (const std::string& v : data_->values) {
    LNDatetime d;
    LNString s;
    // The first value that cannot be parsed fails the whole call with LNERR_DATABASE_CORRUPT, and
    // nothing is written to text.
    if (!LNDatetime::Parse(v, &d)) return lnapi::Fail(LNERR_DATABASE_CORRUPT);
    d.GetText(&s);
    parts.push_back(s.Native());
  }
  return Join(parts, separator, text);
}

// Numbers

LNNumbers::LNNumbers(const LNItem& item) { data_ = IfType(item, LNITEMTYPE_NUMBERS); }

LNINT LNNumbers::GetCount() const { return data_ ? static_cast<LNINT>(data_->values.size()) : 0; }

double LNNumbers::operator[](LNINT index) const {
  if (!data_ || !InRange(index, data_->values.size())) {
    lnapi::Fail(data_ ? LNERR_INDEX_OUT_OF_RANGE : LNERR_NULL_OBJECT);
    return 0;
  }
  // strtod gives 0 for text it cannot read.
  return std::strtod(data_->values[static_cast<std::size_t>(index)].c_str(), nullptr);
}

LNSTATUS LNNumbers::GetText(LNString* text, const LNString& separator) const {
  if (!data_) return lnapi::Fail(LNERR_NULL_OBJECT);
  std::vector<std::string> parts;
  for (const std::string& v : data_->values) {
    char buf[64];
    // to_chars without a format writes the shortest form that reads back to the same double, so
    // "2.50" becomes "2.5".
    const auto r = std::to_chars(buf, buf + sizeof buf, std::strtod(v.c_str(), nullptr));
    parts.emplace_back(buf, r.ptr);
  }
  return Join(parts, separator, text);
}

// Attachments

LNAttachment::LNAttachment(const LNItem& item) { data_ = IfType(item, LNITEMTYPE_ATTACHMENT); }

// A negative attachmentSeq is reported as LNERR_ATTACHMENT_CORRUPT and gives an empty name.
LNString LNAttachment::GetAttachmentName() const {
  if (!data_ || data_->row.attachmentSeq < 0) {
    lnapi::Fail(data_ ? LNERR_ATTACHMENT_CORRUPT : LNERR_NULL_OBJECT);
    return LNString();
  }
  return LNString(data_->row.attachmentName);
}

LNINT LNAttachment::GetFileSize() const {
  if (!data_ || data_->row.attachmentSeq < 0) {
    lnapi::Fail(data_ ? LNERR_ATTACHMENT_CORRUPT : LNERR_NULL_OBJECT);
    return 0;
  }
  return static_cast<LNINT>(data_->row.attachmentSize);
}

// The thread and path checks come before any data is read. A conversion supplies the bytes
// directly, indexed by attachmentSeq. Otherwise the item needs a non-negative attachmentSeq and a
// store, and the bytes are read whole before the file is written.
LNSTATUS LNAttachment::Detach(const LNString& path) const {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (!data_) return lnapi::Fail(LNERR_NULL_OBJECT);
  if (path.IsNull()) return lnapi::Fail(LNERR_INVALID_PATH);
  if (data_->conversion) {
    const auto index = static_cast<std::size_t>(data_->row.attachmentSeq);
    if (!lnapi::WriteWholeFile(path.GetBuf(), data_->conversion->attachments.at(index).data))
      return lnapi::Fail(LNERR_FILE_WRITE);
    return LNNOERROR;
  }
  if (data_->row.attachmentSeq < 0 || !data_->store) return lnapi::Fail(LNERR_ATTACHMENT_CORRUPT);
  std::string bytes;
  if (LNSTATUS st = data_->store->AttachmentData(data_->noteId, data_->row.attachmentSeq, &bytes))
    return lnapi::Fail(st);
  if (!lnapi::WriteWholeFile(path.GetBuf(), bytes)) return lnapi::Fail(LNERR_FILE_WRITE);
  return LNNOERROR;
}
