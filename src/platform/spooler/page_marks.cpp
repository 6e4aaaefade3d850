/*
 * Builds pdfmark link annotations and splices each page's marks into a finished PostScript job.
 * UriLinkMark writes the rectangle with two-decimal numbers and the URI as an escaped string
 * literal. InsertPageMarks walks the job's "%%EndPageSetup" lines in order, one per entry of
 * marks, and puts each page's text after its line, preceded by a line that defines pdfmark as
 * cleartomark where it is not defined.
 */
#include "platform/spooler/page_marks.h"

#include <algorithm>
#include <charconv>

namespace ostrel::spooler {

namespace {

constexpr std::string_view kPageContentStart = "%%EndPageSetup\n";
// Lets interpreters without pdfmark (printers) skip the marks.
constexpr std::string_view kPdfmarkFallback =
    "/pdfmark where {pop} {userdict /pdfmark /cleartomark load put} ifelse\n";

// Fixed notation with two decimals, so 595.2756 becomes "595.28" and no exponent form is written.
std::string Number(double v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
  return std::string(buf, end);
}

// A PostScript string literal: parentheses and backslashes escaped, other bytes outside
// printable ASCII as octal escapes.
std::string StringLiteral(std::string_view text) {
  std::string out = "(";
  for (unsigned char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      out += '\\';
      // Always three octal digits, so a following digit is not read as part of the escape: byte
      // 0xE9 (233) gives "\351".
      out += static_cast<char>('0' + (c >> 6));
      out += static_cast<char>('0' + ((c >> 3) & 7));
      out += static_cast<char>('0' + (c & 7));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + ")";
}

}  // namespace

std::string UriLinkMark(double x0, double y0, double x1, double y1, std::string_view uri) {
  return "[ /Rect [" + Number(x0) + " " + Number(y0) + " " + Number(x1) + " " + Number(y1) +
         "] /Border [0 0 0] /Action << /Subtype /URI /URI " + StringLiteral(uri) +
         " >> /Subtype /Link /ANN pdfmark\n";
}

bool InsertPageMarks(std::string& postscript, const std::vector<std::string>& marks) {
  std::size_t at = 0;
  for (auto page = marks.begin(); page != marks.end(); ++page) {
    // Searching on from just past the previous insertion keeps pages in order and never matches
    // inside inserted text.
    at = postscript.find(kPageContentStart, at);
    if (at == std::string::npos)
      return std::all_of(page, marks.end(), [](const std::string& m) { return m.empty(); });
    at += kPageContentStart.size();
    if (page->empty()) continue;
    const std::string inserted = std::string(kPdfmarkFallback) + *page;
    postscript.insert(at, inserted);
    at += inserted.size();
  }
  return true;
}

}  // namespace ostrel::spooler
