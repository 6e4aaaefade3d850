// Header helpers: decoded text, mailboxes and dates.
#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/mime/gmime_support.h"
#include "platform/mime/mime_message.h"

namespace mime {

namespace {

// The value with its folding line ends removed (the white space after them stays).
std::string Unfolded(std::string_view raw) {
  // Only CR, LF and NUL are removed, so "a\r\n b" becomes "a b" with the folding space kept.
  std::string out;
  out.reserve(raw.size());
  for (char c : raw)
    if (c != '\r' && c != '\n' && c != '\0') out.push_back(c);
  return out;
}

// Trims spaces only, not tabs. On an all-space string, the first erase empties it; npos + 1 then
// wraps to 0, so the second erase removes nothing.
std::string Trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// Whether the date's last word names a zone: "+hhmm" or "-hhmm" (but "-0000", which says the
// zone is not known) or one of the obsolete zone names.
bool HasZone(std::string_view date) {
  std::string text(date);
  // Text from the first '(' on is a comment and is cut away, so "+0100 (CET)" ends in "+0100".
  if (const std::size_t comment = text.find('('); comment != std::string::npos) text.resize(comment);
  std::istringstream words(text);
  std::string word, last, before_last;
  while (words >> word) {
    before_last = last;
    last = word;
  }
  // A last word holding ':' is the time, as in "... 10:00:00", so no zone follows it.
  if (last.empty() || last.find(':') != std::string::npos) return false;  // ends with the time
  if ((last[0] == '+' || last[0] == '-') && last.size() == 5 &&
      std::all_of(last.begin() + 1, last.end(),
                  [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return last != "-0000";
  std::string upper = last;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* zone : {"UT", "UTC", "GMT", "Z", "EST", "EDT", "CST", "CDT", "MST", "MDT", "PST", "PDT"})
    if (upper == zone) return true;
  return false;
}

// Flattens the list into display strings: "Name <addr>", the address alone or the name alone.
// Groups are entered only below depth 4, so nested groups cannot recurse without bound, and a pair
// with neither part is skipped.
void AddMailboxes(InternetAddressList* list, std::vector<std::string>& out, int depth) {
  const int n = internet_address_list_length(list);
  for (int i = 0; i < n; ++i) {
    InternetAddress* address = internet_address_list_get_address(list, i);
    if (INTERNET_ADDRESS_IS_GROUP(address)) {
      InternetAddressList* members = internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address));
      // before marks where this group's members begin, so the code can tell whether it added any.
      const std::size_t before = out.size();
      if (depth < 4 && members) AddMailboxes(members, out, depth + 1);
      // A group without members ("undisclosed-recipients:;") is named by its name.
      const char* name = internet_address_get_name(address);
      if (out.size() == before && name && !Trimmed(CleanText(name)).empty())
        out.push_back(Trimmed(CleanText(name)));
      continue;
    }
    if (!INTERNET_ADDRESS_IS_MAILBOX(address)) continue;
    const char* name_raw = internet_address_get_name(address);
    const char* addr_raw = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
    const std::string name = Trimmed(CleanText(name_raw ? name_raw : ""));
    const std::string addr = Trimmed(CleanText(addr_raw ? addr_raw : ""));
    if (addr.empty() && name.empty()) continue;
    if (name.empty())
      out.push_back(addr);
    else if (addr.empty())
      out.push_back(name);
    else
      out.emplace_back(name).append(" <").append(addr).append(">");
  }
}

}  // namespace

std::string DecodeHeaderText(std::string_view raw) {
  // New options on each call, so 8-bit text is read as UTF-8 and then Windows-1252. Encoded words
  // are undone by GMime, and the result is freed with g_free.
  const ParserOptionsPtr options = NewParserOptions();
  const std::string value = Unfolded(raw);
  char* decoded = g_mime_utils_header_decode_text(options.get(), value.c_str());
  std::string out = CleanText(decoded ? decoded : "");
  g_free(decoded);
  return Trimmed(out);
}

std::vector<std::string> DecodeAddresses(std::string_view raw) {
  const ParserOptionsPtr options = NewParserOptions();
  const std::string value = Unfolded(raw);
  std::vector<std::string> out;
  if (InternetAddressList* list = internet_address_list_parse(options.get(), value.c_str())) {
    AddMailboxes(list, out, 0);
    g_object_unref(list);
  }
  // When no mailbox or named group is found, the decoded header text stands as the one entry. So
  // an unparseable value still shows, and only a blank header gives an empty result.
  if (out.empty()) {
    std::string text = DecodeHeaderText(raw);
    if (!text.empty()) out.push_back(std::move(text));
  }
  return out;
}

std::optional<DateTimeZone> ParseDate(std::string_view raw) {
  EnsureGMime();
  const std::string value = Unfolded(raw);
  GDateTime* date = g_mime_utils_header_decode_date(value.c_str());
  if (!date) return std::nullopt;
  DateTimeZone out{};
  out.year = g_date_time_get_year(date);
  out.month = g_date_time_get_month(date);
  out.day = g_date_time_get_day_of_month(date);
  out.hour = g_date_time_get_hour(date);
  out.minute = g_date_time_get_minute(date);
  out.second = g_date_time_get_second(date);
  // The offset is a GTimeSpan in microseconds; dividing by G_TIME_SPAN_MINUTE gives minutes, so
  // "+0130" gives 90 and "-0500" gives -300.
  out.zone_minutes = static_cast<int>(g_date_time_get_utc_offset(date) / G_TIME_SPAN_MINUTE);
  // Whether a zone was written is read from the text itself, because the GDateTime carries an
  // offset either way.
  out.has_zone = HasZone(value);
  g_date_time_unref(date);
  return out;
}

}  // namespace mime
