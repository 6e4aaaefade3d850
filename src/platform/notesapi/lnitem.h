// Items of a note: the LNItem base and the typed item classes (text, dates, numbers,
// attachments), the standalone LNDatetime and LNTextElement values, and LNItemArray.
//
// Item objects are handles: copies share the same item value. A typed class accepts only
// items of its type; LNNote::GetItem into the wrong class fails with LNERR_ITEM_WRONG_TYPE.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/notesapi/lnglobal.h"
#include "platform/notesapi/lnstring.h"

namespace lnapi {
struct ItemData;
}

class LNItem {
 public:
  LNItem() = default;
  virtual ~LNItem() = default;
  LNItem(const LNItem&) = default;
  LNItem& operator=(const LNItem&) = default;

  LNBOOL IsNull() const { return data_ ? FALSE : TRUE; }
  LNString GetName() const;
  LNITEMTYPE GetType() const;
  // Size in bytes of the stored value (for rich text: its DXL markup).
  LNINT GetValueSize() const;

  // Beyond the real API: TRUE when the stored value could not be read as it was meant to be
  // stored, so that a caller can say an item did not come out whole. Rich text whose markup is
  // not well-formed (read leniently: its text, cursors and exports give what was recovered);
  // an attachment whose stored size differs from the length of its data (Detach writes the
  // data there is).
  LNBOOL IsDamaged() const;

  // Beyond the real API: the value as text, whatever the item's type, for a value stored under
  // a type its reader did not expect (a body stored as dates, say). Texts joined with
  // separator; dates and numbers in their text form (a date that cannot be read as its stored
  // text); rich text as its plain text; a value of a type this API does not know as its stored
  // bytes read as UTF-8 (invalid bytes as U+FFFD, the NULs between values as separator).
  // Attachments have no text: LNERR_ITEM_WRONG_TYPE.
  LNSTATUS GetValueText(LNString* text, const LNString& separator = ";") const;

  // Whether this class can hold an item of the given type (used by LNNote::GetItem).
  virtual bool Accepts(LNITEMTYPE) const { return true; }

  // Internal: binds the handle to an item value.
  void Bind(std::shared_ptr<lnapi::ItemData> data) { data_ = std::move(data); }
  const std::shared_ptr<lnapi::ItemData>& Data() const { return data_; }

 protected:
  std::shared_ptr<lnapi::ItemData> data_;
};

class LNItemArray {
 public:
  LNINT GetCount() const { return static_cast<LNINT>(items_.size()); }
  // Index 0 .. count - 1; out of range fails with LNERR_INDEX_OUT_OF_RANGE (a null item when
  // throw-all-errors is off).
  LNItem operator[](LNINT index) const;
  void Append(const LNItem& item) { items_.push_back(item); }
  void Clear() { items_.clear(); }

 private:
  std::vector<LNItem> items_;
};

// One value of a text item.
class LNTextElement {
 public:
  LNTextElement() = default;
  explicit LNTextElement(std::string text) : text_(std::move(text)) {}
  LNSTATUS GetText(LNString* text) const;
  operator LNString() const { return LNString(text_); }  // NOLINT

 private:
  std::string text_;
};

// A text item (type 0x501): one or more texts.
class LNText : public LNItem {
 public:
  LNText() = default;
  LNText(const LNItem& item);  // NOLINT: null unless item is a text item
  bool Accepts(LNITEMTYPE type) const override { return type == LNITEMTYPE_TEXT; }
  LNINT GetCount() const;
  LNTextElement operator[](LNINT index) const;
  // All values joined with separator.
  LNSTATUS GetText(LNString* text, const LNString& separator = ";") const;

  // Internal: a text value that belongs to no note (server lists).
  void SetValues(std::vector<std::string> values);
};

// One date/time. Text form: "MM/DD/YYYY hh:mm:ss AM" (date-only values "MM/DD/YYYY",
// time-only values "hh:mm:ss AM"); a value that carries its zone adds the zone's offset from
// UTC: "08/08/2014 01:18:33 PM -04:00". A value without a zone is a wall-clock time.
class LNDatetime {
 public:
  LNDatetime() = default;
  LNBOOL IsNull() const { return !hasDate_ && !hasTime_ ? TRUE : FALSE; }
  LNSTATUS GetText(LNString* text) const;
  LNINT GetYear() const { return year_; }
  LNINT GetMonth() const { return month_; }
  LNINT GetDay() const { return day_; }
  LNINT GetHour() const { return hour_; }
  LNINT GetMinute() const { return minute_; }
  LNINT GetSecond() const { return second_; }
  // Whether the value carries the zone it was written in, and that zone's offset from UTC in
  // minutes (-04:00 is -240; 0 without a zone). The time itself is the wall-clock time in
  // that zone.
  LNBOOL HasZone() const { return hasZone_ ? TRUE : FALSE; }
  LNINT GetZoneOffset() const { return zoneMinutes_; }

  // Internal: parses the stored form "YYYY-MM-DD", "YYYY-MM-DDThh:mm:ss" or "hh:mm:ss", the
  // forms with a time optionally followed by the zone as "Z", "+hh:mm" or "-hh:mm"
  // (docs/notes-database-format.md).
  static bool Parse(const std::string& stored, LNDatetime* out);

 private:
  bool hasDate_ = false, hasTime_ = false, hasZone_ = false;
  LNINT year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0, zoneMinutes_ = 0;
};

// A date/time item (type 0x401): one or more dates/times.
class LNDatetimes : public LNItem {
 public:
  LNDatetimes() = default;
  LNDatetimes(const LNItem& item);  // NOLINT
  bool Accepts(LNITEMTYPE type) const override { return type == LNITEMTYPE_DATETIMES; }
  LNINT GetCount() const;
  LNDatetime operator[](LNINT index) const;
  LNSTATUS GetText(LNString* text, const LNString& separator = ";") const;
};

// A number item (type 0x301): one or more numbers.
class LNNumbers : public LNItem {
 public:
  LNNumbers() = default;
  LNNumbers(const LNItem& item);  // NOLINT
  bool Accepts(LNITEMTYPE type) const override { return type == LNITEMTYPE_NUMBERS; }
  LNINT GetCount() const;
  double operator[](LNINT index) const;
  // Values in shortest decimal form, joined with separator.
  LNSTATUS GetText(LNString* text, const LNString& separator = ";") const;
};

// A file attachment ("$FILE" item, type 3).
class LNAttachment : public LNItem {
 public:
  LNAttachment() = default;
  LNAttachment(const LNItem& item);  // NOLINT
  bool Accepts(LNITEMTYPE type) const override { return type == LNITEMTYPE_ATTACHMENT; }
  LNString GetAttachmentName() const;
  // The size as stored with the attachment (see IsDamaged when it differs from the data).
  LNINT GetFileSize() const;
  // Writes the attachment's bytes to path (created or replaced): all the data that is stored,
  // also when its length differs from the stored size (IsDamaged). LNERR_FILE_WRITE when the
  // file cannot be written, LNERR_ATTACHMENT_CORRUPT when there is no data at all; no file is
  // left behind on failure.
  LNSTATUS Detach(const LNString& path) const;
};
