/*
 * Converts a DXL date-time such as "T101530,25+0130" into the stored form "10:15:30+01:30". It
 * accepts an optional eight-digit date, an optional time part with six digits, optional hundredths
 * and an optional zone. The result is kept only when LNDatetime::Parse accepts it.
 */
#include "platform/dxlimport/dxl_datetime.h"

#include <cctype>

#include "platform/notesapi/lnitem.h"

namespace ostrel::dxl {

namespace {

// Out-of-range positions fail instead of being read.
bool Digits(std::string_view s, std::size_t pos, std::size_t count) {
  if (pos + count > s.size()) return false;
  for (std::size_t i = pos; i < pos + count; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// Checks the part after the seconds (optional hundredths, optional zone) and gives the zone in
// its stored form ("" when there is none).
bool ValidTail(std::string_view tail, std::string* zone) {
  std::size_t pos = 0;
  // Hundredths, after "," or ".", are only checked to have at least one digit; they are not
  // carried into the stored form.
  if (pos < tail.size() && (tail[pos] == ',' || tail[pos] == '.')) {
    ++pos;
    const std::size_t start = pos;
    while (pos < tail.size() && std::isdigit(static_cast<unsigned char>(tail[pos]))) ++pos;
    if (pos == start) return false;
  }
  tail.remove_prefix(pos);
  zone->clear();
  if (tail.empty()) return true;
  if (tail == "Z") {
    *zone = "+00:00";
    return true;
  }
  if (tail[0] != '+' && tail[0] != '-') return false;
  const char sign = tail[0];
  tail.remove_prefix(1);
  std::string_view minutes;
  // The zone may be given as "+HH", "+HHMM" or "+HH:MM", and each becomes "+HH:MM"; any other
  // length is refused.
  if (tail.size() == 2 && Digits(tail, 0, 2))
    minutes = "00";
  else if (tail.size() == 4 && Digits(tail, 0, 4))
    minutes = tail.substr(2);
  else if (tail.size() == 5 && tail[2] == ':' && Digits(tail, 0, 2) && Digits(tail, 3, 2))
    minutes = tail.substr(3);
  else
    return false;
  zone->push_back(sign);
  zone->append(tail.substr(0, 2)).append(":").append(minutes);
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

bool StoredDatetime(std::string_view dxl, std::string* stored) {
  const std::string_view s = Trim(dxl);
  std::string out;
  std::size_t timeAt;
  if (Digits(s, 0, 8)) {
    out.append(s.substr(0, 4)).append("-").append(s.substr(4, 2)).append("-").append(s.substr(6, 2));
    // A bare date is stored as "YYYY-MM-DD" without any time or zone.
    if (s.size() == 8) {
      LNDatetime check;
      if (!LNDatetime::Parse(out, &check)) return false;
      *stored = out;
      return true;
    }
    out += "T";
    timeAt = 8;
  } else {
    // Without a leading date, the text must start with the "T" of a time.
    timeAt = 0;
  }
  std::string zone;
  // The six time digits follow the "T", and everything after them must pass ValidTail.
  if (timeAt >= s.size() || s[timeAt] != 'T' || !Digits(s, timeAt + 1, 6) ||
      !ValidTail(s.substr(timeAt + 7), &zone))
    return false;
  out.append(s.substr(timeAt + 1, 2))
      .append(":")
      .append(s.substr(timeAt + 3, 2))
      .append(":")
      .append(s.substr(timeAt + 5, 2));
  out += zone;
  LNDatetime check;
  if (!LNDatetime::Parse(out, &check)) return false;
  *stored = out;
  return true;
}

}  // namespace ostrel::dxl
