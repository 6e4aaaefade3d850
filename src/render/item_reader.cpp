/*
 * Reads the header fields and kind of an open Notes document as UTF-16 text. Each reader catches
 * API exceptions itself, so callers see an empty text or nullopt and never an error. Has guards
 * every lookup, and ReadItemText falls back to an internet twin item when a recipient item is
 * empty. BuildRecipientBlock gathers the nine recipient items and hands them to the text builder
 * of address_text.
 */
#include "render/item_reader.h"

#include <array>

#include "notes/api_check.h"
#include "notes/ln_text.h"
#include "render/address_text.h"
#include "render/attachment_text.h"

namespace ostrel {
namespace {

bool Has(const LNDocument& document, const LNString& name) {
  try {
    // An exception from HasItem counts as the item being absent.
    return document.HasItem(name) != FALSE;
  } catch (const LNException&) {
    return false;
  }
}

// The internet twin read when an item is present but empty.
std::u16string_view FallbackName(std::u16string_view item_name) {
  // Only these three exact names have a twin. The twins themselves map to nothing, so the fallback
  // in ReadItemText recurses at most once.
  if (item_name == u"From") return u"INetFrom";
  if (item_name == u"CopyTo") return u"InetCopyTo";
  if (item_name == u"SendTo") return u"InetSendTo";
  return {};
}

}  // namespace

std::optional<std::u16string> ReadTextValues(const LNDocument& document, const LNString& name) {
  try {
    LNText text;
    Require(document.GetItem(name, &text));
    LNString value;
    Require(text.GetText(&value, ";"));
    return FromLNString(value);
  } catch (const LNException&) {
    return std::nullopt;
  }
}

// The first matching rule wins: a document with both "LastName" and "Location" is a Contact, and
// one with both "Location" and "DueDate" is a Calendar entry.
ItemKind ClassifyItem(const LNDocument& document) {
  static constexpr std::array<const char*, 6> kContactItems = {
      "MiddleInitial", "BusinessAddress", "CellPhoneNumber", "OfficePhoneNumber", "LastName", "FirstName"};
  for (const char* name : kContactItems)
    if (Has(document, name)) return ItemKind::Contact;
  if (Has(document, "Location")) return ItemKind::Calendar;
  if (Has(document, "DueDate")) return ItemKind::Task;
  if (Has(document, "DiaryDate")) return ItemKind::Journal;
  return ItemKind::Email;
}

std::u16string ReadItemText(const LNDocument& document, std::u16string_view item_name) {
  const LNString name = ToLNString(item_name);
  if (!Has(document, name)) return {};
  // An item that exists but cannot be read as text reads as empty, so it also takes the fallback.
  std::u16string text = ReadTextValues(document, name).value_or(u"");
  if (text.empty()) {
    const std::u16string_view fallback = FallbackName(item_name);
    // For example, an empty "SendTo" reads "InetSendTo"; when that item is absent, the result is
    // empty.
    if (!fallback.empty()) return ReadItemText(document, fallback);
  }
  return text;
}

std::vector<std::u16string> ReadItemTexts(const LNDocument& document, std::u16string_view item_name) {
  std::vector<std::u16string> values;
  const LNString name = ToLNString(item_name);
  if (!Has(document, name)) return values;
  try {
    LNText text;
    Require(document.GetItem(name, &text));
    for (LNINT i = 0; i < text.GetCount(); ++i) {
      LNString value;
      Require(text[i].GetText(&value));
      values.push_back(FromLNString(value));
    }
  } catch (const LNException&) {
  }
  return values;
}

std::u16string ReadItemDates(const LNDocument& document, std::u16string_view item_name) {
  const LNString name = ToLNString(item_name);
  if (!Has(document, name)) return {};
  try {
    LNDatetimes dates;
    Require(document.GetItem(name, &dates));
    LNString value;
    Require(dates.GetText(&value, ";"));
    return FromLNString(value);
  } catch (const LNException&) {
    return {};
  }
}

std::u16string ReadMailDate(const LNDocument& document) {
  const std::optional<LNDatetime> sent = ReadSentDate(document);
  // Without a sent date, the result is empty rather than a default date text.
  if (!sent) return {};
  try {
    LNString value;
    Require(sent->GetText(&value));
    return FromLNString(value);
  } catch (const LNException&) {
    return {};
  }
}

std::optional<LNDatetime> ReadFirstDate(const LNDocument& document, std::u16string_view item_name) {
  const LNString name = ToLNString(item_name);
  if (!Has(document, name)) return std::nullopt;
  try {
    LNDatetimes dates;
    Require(document.GetItem(name, &dates));
    // A date item that holds no values gives nullopt.
    if (dates.GetCount() < 1) return std::nullopt;
    return dates[0];
  } catch (const LNException&) {
    return std::nullopt;
  }
}

std::optional<LNDatetime> ReadSentDate(const LNDocument& document) {
  try {
    // The document is read through LNMailMessage; when GetDateSent fails, the result is nullopt.
    const LNMailMessage message(document);
    LNDatetime sent;
    Require(message.GetDateSent(&sent));
    return sent;
  } catch (const LNException&) {
    return std::nullopt;
  }
}

std::u16string ReadAttachmentList(const LNDocument& document, std::vector<std::u16string>* names,
                                  std::vector<std::u16string>* sizes) {
  LNItemArray attachments;
  try {
    Require(document.GetAttachments(&attachments));
  } catch (const LNException&) {
    // When the list cannot be read, the result is empty and names and sizes are left untouched.
    return {};
  }
  std::vector<AttachmentEntry> entries;
  const LNINT count = attachments.GetCount();
  for (LNINT i = 0; i < count; ++i) {
    try {
      const LNAttachment attachment = attachments[i];
      AttachmentEntry entry{FromLNString(attachment.GetAttachmentName()), 0};
      // The name is pushed before the size is read, so when GetFileSize throws, names gains an
      // entry that sizes and the list text lack.
      if (names) names->push_back(entry.name);
      entry.size = attachment.GetFileSize();
      if (sizes) sizes->push_back(AttachmentSizeText(entry.size));
      entries.push_back(std::move(entry));
    } catch (const LNException&) {
      // The rest of this attachment is skipped; the next one is read.
    }
  }
  return AttachmentListText(entries);
}

std::u16string BuildRecipientBlock(const LNDocument& document) {
  RecipientItems items;
  // An empty SendTo or CopyTo already reads its Inet twin through ReadItemText, so the same text
  // can arrive in two fields; the blind-copy and Enter items have no fallback.
  items.SendTo = ReadItemText(document, u"SendTo");
  items.InetSendTo = ReadItemText(document, u"InetSendTo");
  items.EnterSendTo = ReadItemText(document, u"EnterSendTo");
  items.CopyTo = ReadItemText(document, u"CopyTo");
  items.InetCopyTo = ReadItemText(document, u"InetCopyTo");
  items.EnterCopyTo = ReadItemText(document, u"EnterCopyTo");
  items.BlindCopyTo = ReadItemText(document, u"BlindCopyTo");
  items.InetBlindCopyTo = ReadItemText(document, u"InetBlindCopyTo");
  items.EnterBlindCopyTo = ReadItemText(document, u"EnterBlindCopyTo");
  return BuildRecipientBlock(items);
}

}  // namespace ostrel
