// text/plain, fixed or flowed, to paragraphs.
#include "platform/mime/plain_text.h"

#include <string>

namespace mime {

namespace {

// The next line of text from *pos, without its line end.
std::string_view NextLine(std::string_view text, std::size_t* pos) {
  // pos moves past the line feed; on a last line without one it becomes size+1, which ends the
  // callers' pos <= size loops.
  const std::size_t start = *pos;
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  *pos = end + 1;
  std::string_view line = text.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

void WriteFlowed(std::string_view text, bool delsp, MarkupWriter& writer) {
  std::string paragraph;
  int paragraph_depth = -1;  // -1: no paragraph being joined
  const auto flush = [&] {
    if (paragraph_depth < 0) return;
    ParStyle style;
    style.indent = paragraph_depth;
    writer.StartParagraph(style);
    writer.Text(paragraph, RunStyle{});
    writer.EndParagraph();
    paragraph.clear();
    paragraph_depth = -1;
  };
  std::size_t pos = 0;
  while (pos <= text.size()) {
    // Reached only when the text ended in a line feed: a soft-broken paragraph still open reads
    // one empty final line that closes it, otherwise nothing is left to write.
    if (pos == text.size() && paragraph_depth < 0) break;
    std::string_view line = NextLine(text, &pos);
    int depth = 0;
    while (!line.empty() && line.front() == '>') {
      ++depth;
      line.remove_prefix(1);
    }
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);  // space-stuffing
    // A soft break continues the paragraph of the same depth; the signature line "-- " does not.
    if (paragraph_depth >= 0 && depth != paragraph_depth) flush();
    const bool soft = !line.empty() && line.back() == ' ' && line != "-- ";
    // Worked: "Hello \nworld" becomes "Hello world", and with delsp "Helloworld".
    if (soft && delsp) line.remove_suffix(1);
    paragraph.append(line);
    paragraph_depth = depth;
    if (!soft) flush();
  }
  flush();
}

}  // namespace

void WritePlainText(std::string_view text, bool flowed, bool delsp, MarkupWriter& writer) {
  // Only one final line end is removed, so "a\n" gives one paragraph while "a\n\n" gives "a" and
  // an empty one.
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (text.empty()) return;
  if (flowed) {
    WriteFlowed(text, delsp, writer);
    return;
  }
  std::size_t pos = 0;
  // Every line, empty ones too, becomes its own paragraph.
  while (pos <= text.size()) {
    const std::string_view line = NextLine(text, &pos);
    writer.StartParagraph(ParStyle{});
    writer.Text(line, RunStyle{});
    writer.EndParagraph();
  }
}

}  // namespace mime
