// Internal: how the stand-in hands native MIME mail to its readers, as the Notes API does when
// it converts MIME to Notes rich text on open.
//
// A note whose "Body" is held in MIME part items (see mime_part.h) is read as follows: the
// message is rebuilt from its MIME part items in note order; the "Body" items give way to one
// rich-text "Body" whose markup is the conversion of the message (made on first use, and kept
// while the note is read again unchanged); the other MIME part items (the itemised headers)
// read as text items with their words decoded (address headers as one value per address), and
// PostedDate and DeliveredDate as dates keeping their zone; the message's attachments are the
// note's attachments, and the "$FILE" objects that only hold large MIME part bodies are not.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mime/mime_message.h"
#include "platform/notesapi/store.h"

namespace lnapi {

struct ItemData;

struct MimeBody {
  std::string message;              // the rebuilt RFC 5322 message
  std::vector<std::string> faults;  // what the rebuild could not read

  // The conversion, made on first use (attachment items share it).
  const std::shared_ptr<const mime::Conversion>& Converted();
  // The message's attachments as "$FILE" items, made on first use.
  const std::vector<std::shared_ptr<ItemData>>& Attachments();
  // What of the message did not come out whole: the rebuild's faults, then the conversion's.
  std::vector<std::string> NotWhole();

 private:
  std::once_flag converted_, listed_;
  std::shared_ptr<const mime::Conversion> conversion_;
  std::vector<std::shared_ptr<ItemData>> attachments_;
};

// Whether the items hold a MIME body (a "Body" item of type LNITEMTYPE_MIME_PART).
bool HasMimeBody(const std::vector<ItemRow>& items);

// The message kept in the note's MIME part items, in item order: the itemised headers, then
// the "Body" parts; bodies kept in "$FILE" objects are read from store.
std::shared_ptr<MimeBody> RebuildMessage(const std::vector<ItemRow>& items, Store& store, LNNOTEID id);

// Replaces the MIME part items of rows as described above; previous, when it holds the same
// message, is kept instead of converting again. Returns the note's MimeBody.
std::shared_ptr<MimeBody> PresentMimeNote(std::vector<ItemRow>& rows, Store& store, LNNOTEID id,
                                          std::shared_ptr<MimeBody> previous);

}  // namespace lnapi
