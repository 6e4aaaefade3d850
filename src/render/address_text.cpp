/*
 * Turns the nine recipient items into header text. Each group must hold a real value, is reduced
 * to its longest cleaned variant and is flattened to one line. The two copy groups get a "CC:" or
 * "BCC:" prefix and are joined to the recipients with CR LF.
 */
#include "render/address_text.h"

#include "platform/os/text_edit.h"

namespace ostrel {

namespace {

constexpr std::size_t kSpacedListLength = 32;

// A lone "." counts as no value, just like an empty text.
bool HasValue(std::u16string_view value) { return !value.empty() && value != u"."; }

bool GroupPresent(std::u16string_view a, std::u16string_view b, std::u16string_view c) {
  return HasValue(a) || HasValue(b) || HasValue(c);
}

// LongestOf of a group on one line: a recipient holding a line break must not begin a line
// of its own, where a label such as "CC:" would make a header row of it.
std::u16string GroupLine(std::u16string_view a, std::u16string_view b, std::u16string_view c) {
  return ToSingleLine(LongestOf(a, b, c));
}

// prefix + GroupLine of the group, or empty when the group is absent or gives nothing.
std::u16string CopyLine(std::u16string_view prefix, std::u16string_view a, std::u16string_view b,
                        std::u16string_view c) {
  if (!GroupPresent(a, b, c)) return {};
  std::u16string line = std::u16string(prefix) + GroupLine(a, b, c);
  // A present group can still clean down to nothing. For example, a CopyTo of "CN=" leaves only
  // "CC:", and then no line is made.
  if (line == prefix) return {};
  return line;
}

}  // namespace

std::u16string ToCommonName(std::u16string_view text) {
  if (!text.starts_with(u"CN=")) return std::u16string(text);
  const std::size_t org = text.find(u"/O=");
  if (org == std::u16string_view::npos) return std::u16string(text);
  return ReplaceAll(text.substr(0, org), u"CN=", u"");
}

std::u16string CleanAddressList(std::u16string_view text) {
  std::u16string out(text);
  for (std::u16string_view what : {u" .", u". ", u"CN=", u"O=", u"OU=", u".;"}) {
    out = EraseUntilNone(out, what);
  }
  // The length test uses the cleaned text. A 33-character list gets spaced separators; a
  // 32-character one keeps bare ';'.
  if (out.size() > kSpacedListLength) out = ReplaceAll(out, u";", u" ; ");
  return out;
}

std::u16string LongestOf(std::u16string_view first, std::u16string_view second, std::u16string_view third) {
  std::u16string best = CleanAddressList(first);
  for (std::u16string_view other : {second, third}) {
    std::u16string cleaned = CleanAddressList(other);
    if (cleaned.size() > best.size()) best = std::move(cleaned);
  }
  return best;
}

std::u16string ToSingleLine(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) {
    if (c == u'\t' || c == u'\r' || c == u'\n' || c == 0x81) c = u' ';
  }
  return out;
}

std::u16string BuildRecipientBlock(const RecipientItems& items) {
  std::u16string cc = CopyLine(u"CC:", items.CopyTo, items.InetCopyTo, items.EnterCopyTo);
  const std::u16string bcc =
      CopyLine(u"BCC:", items.BlindCopyTo, items.InetBlindCopyTo, items.EnterBlindCopyTo);
  // CR LF goes between the copy lines only when both exist, so a lone "BCC:Cy Po" has no break.
  if (!cc.empty() && !bcc.empty()) cc += u"\r\n";
  const std::u16string extra = cc.empty() && bcc.empty() ? u"" : u"\r\n" + cc + bcc;
  const std::u16string to = GroupPresent(items.SendTo, items.InetSendTo, items.EnterSendTo)
                                ? GroupLine(items.SendTo, items.InetSendTo, items.EnterSendTo)
                                : std::u16string();
  // A send group that is present but cleans to empty is treated like an absent one. Only the copy
  // lines are returned then, without the leading CR LF.
  return to.empty() ? cc + bcc : to + extra;
}

}  // namespace ostrel
