/*
 * Lists a document's leftover items as text and puts that text into a blank body. OtherItemsText
 * walks the document's items in stored order and keeps those that are Shown and Readable for the
 * kind and whose value is not Blank, writing each as a "Name: value" line. WithOtherItems calls it
 * only when the body text is blank and the kind is not a contact. It then replaces the plain text
 * and, for an RTF body, adds the same lines as RTF paragraphs.
 */
#include "render/other_items_body.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "notes/ln_text.h"
#include "pdf/job/header_document.h"

namespace ostrel {

namespace {

// The items every header but a contact's reads (subject, sender and the nine recipient items),
// and "Form".
constexpr std::array<std::string_view, 13> kHeaderItems = {
    "Subject", "From",       "INetFrom",    "SendTo",      "InetSendTo",      "EnterSendTo",
    "CopyTo",  "InetCopyTo", "EnterCopyTo", "BlindCopyTo", "InetBlindCopyTo", "EnterBlindCopyTo",
    "Form"};

// Compares names ignoring ASCII case only: each letter A to Z is moved up by 32 to its lower-case
// form before comparing, so "SENDTO" matches "SendTo"; every other byte must be equal.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

// The dates and other items of the header of kind, beyond kHeaderItems.
bool InKindHeader(std::string_view name, ItemKind kind) {
  auto any = [name](std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [name](std::string_view n) { return SameName(name, n); });
  };
  switch (kind) {
    case ItemKind::Email: return any({"PostedDate"});
    case ItemKind::Calendar: return any({"Location", "STARTDATETIME", "EndDateTime"});
    case ItemKind::Task: return any({"STARTDATETIME", "DueDate"});
    case ItemKind::Journal: return any({"TimeCreated", "DiaryDate", "Categories"});
    // A contact counts every name as already shown in its header, so Shown keeps none of a
    // contact's items.
    case ItemKind::Contact: return true;
  }
  return false;
}

bool Shown(std::string_view name, ItemKind kind) {
  // Checked first, for every kind: an unnamed item, an item whose name starts with "$", and the
  // body items are never listed.
  if (name.empty() || name.front() == '$' || SameName(name, "Body") || SameName(name, "Comment"))
    return false;
  if (std::any_of(kHeaderItems.begin(), kHeaderItems.end(),
                  [name](std::string_view n) { return SameName(name, n); }))
    return false;
  return !InKindHeader(name, kind);
}

bool Readable(LNITEMTYPE type) {
  return type == LNITEMTYPE_TEXT || type == LNITEMTYPE_NUMBERS || type == LNITEMTYPE_DATETIMES ||
         type == LNITEMTYPE_RICHTEXT;
}

// Blank means only control characters, spaces and no-break spaces, so a body holding nothing but
// CR LF still counts as blank.
bool Blank(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' ' || c == u'\u00A0'; });
}

}  // namespace

std::u16string OtherItemsText(const LNDocument& document, ItemKind kind) {
  if (kind == ItemKind::Contact) return {};
  LNItemArray items;
  try {
    if (document.GetItems(&items) != LNNOERROR) return {};
  } catch (const LNException&) {
    return {};
  }
  std::u16string text;
  for (LNINT i = 0; i < items.GetCount(); ++i) {
    try {
      const LNItem item = items[i];
      const LNString name = item.GetName();
      if (!Shown(name.GetBuf(), kind) || !Readable(item.GetType())) continue;
      LNString value;
      if (item.GetValueText(&value, ";") != LNNOERROR) continue;
      const std::u16string shown = FromLNString(value);
      if (Blank(shown)) continue;
      text += FromLNString(name) + u": " + shown + u"\r\n";
    } catch (const LNException&) {
      // An item that cannot be read is left out; the others are still listed.
    }
  }
  return text;
}

ItemBody WithOtherItems(const LNDocument& document, ItemKind kind, const ItemBody& body) {
  if (!Blank(body.plainText) || kind == ItemKind::Contact) return body;
  const std::u16string others = OtherItemsText(document, kind);
  if (others.empty()) return body;
  ItemBody shown = body;
  // plainText is replaced for an RTF body too, so both forms of the body carry the lines.
  shown.plainText = others;
  if (body.isRtf) {
    std::u16string lines = u"\\pard\\plain ";
    std::u16string text;
    // CR is dropped and each LF closes a paragraph. Every line of OtherItemsText ends in CR LF, so
    // no text is left over after the loop. For "A: 1\r\nB: 2\r\n", lines becomes \pard\plain then
    // A: 1, \par, B: 2, \par.
    for (char16_t c : others) {
      if (c == u'\r') continue;
      if (c != u'\n') {
        text.push_back(c);
        continue;
      }
      AppendRtfText(lines, text);
      lines += u"\\par ";
      text.clear();
    }
    // The paragraphs go before the last "}", which closes the RTF document, so they stay inside
    // it; without a "}" they are appended at the end.
    const std::size_t end = shown.rtfText.rfind(u'}');
    shown.rtfText.insert(end == std::u16string::npos ? shown.rtfText.size() : end, lines);
  }
  return shown;
}

}  // namespace ostrel
