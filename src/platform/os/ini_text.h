// The reader of the INI-style text files the system keeps: the installer's configuration file
// and the Notes stand-in's notes.ini. Per line, after trimming blanks: empty lines and lines
// starting with one of the comment characters are ignored; "[name]" starts a section;
// "name=value" is an entry of the current section (the empty section before the first
// "[...]"), the name trimmed and the value everything after the first "=" trimmed of blanks on
// the left only when trim_values is set; any other line is ignored. Text of any character type
// (single-byte files are decoded to UTF-16 first, notes.ini is read as UTF-8).
#pragma once

#include <string_view>

namespace ostrel {

struct IniSyntax {
  std::string_view comment_starts;  // e.g. ";#"; empty: no comment lines
  bool trim_values = false;         // trim the value on both sides
};

// Calls entry(section, name, value) for every entry and section(name) for every section line,
// in file order; the views point into text.
template <class Char, class OnSection, class OnEntry>
void ReadIniText(std::basic_string_view<Char> text, const IniSyntax& syntax, OnSection&& section,
                 OnEntry&& entry) {
  using View = std::basic_string_view<Char>;
  auto is_blank = [](Char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
  };
  auto trim = [&](View s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
  };
  View current{};
  while (!text.empty()) {
    const std::size_t end = text.find(Char('\n'));
    View line = trim(text.substr(0, end));
    text.remove_prefix(end == View::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    if (line.front() < 0x80 &&
        syntax.comment_starts.find(static_cast<char>(line.front())) != std::string_view::npos)
      continue;
    if (line.size() >= 2 && line.front() == Char('[') && line.back() == Char(']')) {
      current = trim(line.substr(1, line.size() - 2));
      section(current);
      continue;
    }
    const std::size_t eq = line.find(Char('='));
    if (eq == View::npos || eq == 0) continue;
    View value = line.substr(eq + 1);
    entry(current, trim(line.substr(0, eq)), syntax.trim_values ? trim(value) : value);
  }
}

}  // namespace ostrel
