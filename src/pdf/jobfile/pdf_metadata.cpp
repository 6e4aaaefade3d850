/*
 * Checks that an item's date has the ISO form the metadata asks for, with each field in range, and
 * rewrites it as a PDF date. PdfDateOf relies on IsIsoDateTime to guarantee the first 19
 * characters and the zone layout it indexes.
 */
#include "pdf/jobfile/pdf_metadata.h"

namespace ostrel {

namespace {

// The number of the digits at date[at, at + count), or -1 when they are not all digits.
int Number(std::string_view date, std::size_t at, std::size_t count) {
  int n = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    // The size check makes a field that runs past a short string count as not digits instead of
    // reading beyond it.
    if (i >= date.size() || date[i] < '0' || date[i] > '9') return -1;
    n = n * 10 + (date[i] - '0');
  }
  return n;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

bool IsIsoDateTime(std::string_view d) {
  // YYYY-MM-DDThh:mm:ss
  if (d.size() < 19 || d[4] != '-' || d[7] != '-' || d[10] != 'T' || d[13] != ':' || d[16] != ':')
    return false;
  // Each field is checked only against its own range.
  if (!InRange(Number(d, 0, 4), 1, 9999) || !InRange(Number(d, 5, 2), 1, 12) ||
      !InRange(Number(d, 8, 2), 1, 31) || !InRange(Number(d, 11, 2), 0, 23) ||
      !InRange(Number(d, 14, 2), 0, 59) || !InRange(Number(d, 17, 2), 0, 59))
    return false;
  const std::string_view zone = d.substr(19);
  if (zone.empty() || zone == "Z") return true;
  return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':' &&
         InRange(Number(zone, 1, 2), 0, 23) && InRange(Number(zone, 4, 2), 0, 59);
}

std::string PdfDateOf(std::string_view iso) {
  if (!IsIsoDateTime(iso)) return {};
  std::string date = "D:";
  // Only the digits of the first 19 characters are kept, dropping "-", "T" and ":". Example:
  // "0001-02-03T04:05:06-07:30" gives "D:00010203040506-07'30'".
  for (std::size_t i = 0; i < 19; ++i)
    if (iso[i] >= '0' && iso[i] <= '9') date += iso[i];
  const std::string_view zone = iso.substr(19);
  if (zone == "Z")
    date += 'Z';
  else if (!zone.empty())
    date += std::string(zone.substr(0, 3)) + "'" + std::string(zone.substr(4, 2)) + "'";
  return date;
}

}  // namespace ostrel
