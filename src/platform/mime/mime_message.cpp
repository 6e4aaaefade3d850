// Placeholder until the MIME library lands: the body's bytes as one paragraph.
#include "platform/mime/mime_message.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace mime {

namespace {

// Escapes <, & and >, and drops every carriage return and every other byte below 0x20 except line
// feed, tab included; bytes from 0x80 up pass unchanged.
std::string Escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '&') out += "&amp;";
    else if (c == '>') out += "&gt;";
    else if (c != '\r' && (static_cast<unsigned char>(c) >= 0x20 || c == '\n')) out += c;
  }
  return out;
}

}  // namespace

Conversion ConvertMessage(std::string_view message) {
  Conversion c;
  // The body starts after the first CRLF CRLF; without one (bare LF line ends, or no blank line)
  // the body is empty and the result is "<richtext><par></par></richtext>".
  std::size_t at = message.find("\r\n\r\n");
  std::string_view body = at == std::string_view::npos ? std::string_view() : message.substr(at + 4);
  c.richtext = "<richtext><par>" + Escape(body) + "</par></richtext>";
  return c;
}

std::string DecodeHeaderText(std::string_view raw) { return std::string(raw); }

// Splits at every comma and trims spaces at both ends; empty pieces are dropped, so "a@x, ,b@y"
// gives two entries and an empty value gives none.
std::vector<std::string> DecodeAddresses(std::string_view raw) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= raw.size()) {
    std::size_t comma = raw.find(',', start);
    if (comma == std::string_view::npos) comma = raw.size();
    std::string_view one = raw.substr(start, comma - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (!one.empty()) out.emplace_back(one);
    start = comma + 1;
  }
  return out;
}

std::optional<DateTimeZone> ParseDate(std::string_view raw) {
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string s(raw);
  if (std::size_t comma = s.find(','); comma != std::string::npos) s = s.substr(comma + 1);
  DateTimeZone d{};
  char month[4] = {};
  char zone[8] = {};
  // Day, month, year and the three time fields must all be read; the zone is optional.
  if (std::sscanf(s.c_str(), "%d %3s %d %d:%d:%d %7s", &d.day, month, &d.year, &d.hour, &d.minute,
                  &d.second, zone) < 6)
    return std::nullopt;
  for (int m = 0; m < 12; ++m)
    if (std::strcmp(month, kMonths[m]) == 0) d.month = m + 1;
  // d was zero-filled, so month 0 means no name in kMonths matched, with case counting.
  if (d.month == 0) return std::nullopt;
  if ((zone[0] == '+' || zone[0] == '-') && std::strlen(zone) == 5) {
    const int v = std::atoi(zone + 1);
    // Worked: "+0530" gives v = 530 and 5*60+30 = 330 minutes; a named zone such as "EST" fails
    // the sign test and leaves has_zone false.
    d.zone_minutes = (zone[0] == '-' ? -1 : 1) * (v / 100 * 60 + v % 100);
    d.has_zone = true;
  }
  return d;
}

}  // namespace mime
