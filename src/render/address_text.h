// Text rules for names and address lists in header fields.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// "CN=Ann Lee/O=Org" -> "Ann Lee": when the text begins with "CN=" and contains "/O=", the part
// before the first "/O=" with every "CN=" deleted; any other text unchanged.
std::u16string ToCommonName(std::u16string_view text);

// Deletes " .", ". ", "CN=", "O=", "OU=" and ".;" (each, in this order, until none is left);
// a result longer than 32 characters then gets " ; " for every ";".
std::u16string CleanAddressList(std::u16string_view text);

// CleanAddressList of each text; the longest wins, the earlier one on equal lengths.
std::u16string LongestOf(std::u16string_view first, std::u16string_view second, std::u16string_view third);

// TAB, CR, LF and U+0081 become blanks; the length is unchanged.
std::u16string ToSingleLine(std::u16string_view text);

// The texts of the nine recipient items of a document, as the item text reader returns them
// (with its fallbacks: an empty "SendTo" already reads as "InetSendTo", and so on).
struct RecipientItems {
  std::u16string SendTo{}, InetSendTo{}, EnterSendTo{};
  std::u16string CopyTo{}, InetCopyTo{}, EnterCopyTo{};
  std::u16string BlindCopyTo{}, InetBlindCopyTo{}, EnterBlindCopyTo{};
};

// The SendTo field of the e-mail, calendar, task and journal records. A group of three items
// counts when one of its values is neither empty nor ".". Each group gives one line
// (LongestOf of the group, made single-line by ToSingleLine), so the only line breaks are those
// put between the groups. The recipients (the send group) come first; a "CC:" line and a "BCC:" line (prefix,
// no blank, LongestOf of the group) follow, each after CR LF. Without recipients the result is the copy lines
// alone, without the leading CR LF: "Ann Lee\r\nCC:Bo Yu", "BCC:Cy Po".
std::u16string BuildRecipientBlock(const RecipientItems& items);

}  // namespace ostrel
