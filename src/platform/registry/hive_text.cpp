#include "platform/registry/hive_text.h"

#include <cstdio>
#include <vector>

#include "platform/os/text.h"

namespace ostrel::registry {

namespace {

// ParseHive requires the first line to equal this exactly, after dropping a trailing "\r"; any
// other first line fails the whole parse.
constexpr std::string_view kHeader = "Ostrel registry hive 1";

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendQuoted(std::string& out, std::u16string_view text) {
  out.push_back('"');
  // plain_from marks the start of the unescaped run not yet copied. flush converts each run in one
  // call, so a valid surrogate pair reaches Utf16ToUtf8 as a whole.
  std::size_t plain_from = 0;
  auto flush = [&](std::size_t to) { out += Utf16ToUtf8(text.substr(plain_from, to - plain_from)); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      // Skipping the low half keeps both halves inside the current plain run.
      ++i;  // a valid pair is plain UTF-8
      continue;
    }
    const char* esc = c == u'\\'   ? "\\\\"
                      : c == u'"'  ? "\\\""
                      : c == u'\n' ? "\\n"
                      : c == u'\r' ? "\\r"
                      : c == u'\t' ? "\\t"
                                   : nullptr;
    const bool hex = !esc && (c < 0x20 || c == 0x7F || IsHigh(c) || IsLow(c));
    if (!esc && !hex) continue;
    // Copies the run up to, but not including, the unit being escaped; the next run starts just
    // after it.
    flush(i);
    plain_from = i + 1;
    if (esc) {
      out += esc;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  flush(text.size());
  out.push_back('"');
}

void AppendKey(std::string& out, const RegNode& node, const std::u16string& path) {
  out.push_back('[');
  AppendQuoted(out, path);
  out += "]\n";
  for (const auto& v : node.values) {
    AppendQuoted(out, v.name);
    out.push_back('=');
    if (v.is_number) {
      char buf[16];
      // Always exactly eight lowercase hex digits, because ParseValue accepts no other width. For
      // example, 300 is written as "dword:0000012c".
      std::snprintf(buf, sizeof buf, "dword:%08x", v.number);
      out += buf;
    } else {
      AppendQuoted(out, v.text);
    }
    out.push_back('\n');
  }
  // The root's path is empty, so its children's paths are just their names; deeper keys get
  // "parent\child", such as "SOFTWARE\GPL Ghostscript".
  for (const auto& child : node.children)
    AppendKey(out, *child, path.empty() ? child->name : path + u"\\" + child->name);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted string at line[pos]; pos ends after the closing quote.
bool ReadQuoted(std::string_view line, std::size_t& pos, std::u16string& out, std::string& why) {
  // The comma expression stores the reason and yields false; every failure in this file reports
  // this way.
  if (pos >= line.size() || line[pos] != '"') return why = "expected a quoted string", false;
  ++pos;
  std::string plain;
  auto flush = [&]() {
    const std::u16string wide = Utf8ToUtf16(plain);
    // Bytes that do not convert back to themselves are rejected, because a later SerialiseHive
    // would write different bytes.
    if (Utf16ToUtf8(wide) != plain) return false;  // invalid UTF-8 would not survive a rewrite
    out += wide;
    plain.clear();
    return true;
  };
  while (pos < line.size() && line[pos] != '"') {
    const char c = line[pos++];
    if (c != '\\') {
      plain.push_back(c);
      continue;
    }
    // The plain run is flushed before each escape so that plain and escaped units stay in their
    // original order.
    if (!flush()) return why = "invalid UTF-8", false;
    // A backslash that ends the line leaves the loop and is then reported as an unterminated
    // string.
    if (pos >= line.size()) break;
    const char e = line[pos++];
    switch (e) {
      case '\\': out.push_back(u'\\'); break;
      case '"': out.push_back(u'"'); break;
      case 'n': out.push_back(u'\n'); break;
      case 'r': out.push_back(u'\r'); break;
      case 't': out.push_back(u'\t'); break;
      case 'u': {
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
          const int d = pos < line.size() ? HexDigit(line[pos++]) : -1;
          if (d < 0) return why = "bad \\u escape", false;
          v = v * 16 + static_cast<unsigned>(d);
        }
        out.push_back(static_cast<char16_t>(v));
        break;
      }
      default: return why = std::string("unknown escape \\") + e, false;
    }
  }
  if (pos >= line.size()) return why = "unterminated string", false;
  ++pos;
  if (!flush()) return why = "invalid UTF-8", false;
  return true;
}

// Empty parts are kept so ParseSection can reject them. For example, "A\\B" with a doubled
// separator splits into {"A", "", "B"}; on the last part, sep is npos and substr takes the rest.
std::vector<std::u16string> SplitKeyPath(const std::u16string& path) {
  std::vector<std::u16string> parts;
  if (path.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t sep = path.find(u'\\', start);
    parts.push_back(path.substr(start, sep - start));
    if (sep == std::u16string::npos) return parts;
    start = sep + 1;
  }
}

bool ParseSection(std::string_view line, RegNode& root, RegNode*& current, std::string& why) {
  std::size_t pos = 1;
  std::u16string path;
  if (!ReadQuoted(line, pos, path, why)) return false;
  // The closing "]" must be the last character of the line.
  if (pos + 1 != line.size() || line[pos] != ']') return why = "text after the key", false;
  current = &root;
  for (auto& part : SplitKeyPath(path)) {
    if (part.empty()) return why = "empty key name in path", false;
    RegNode* next = current->Child(part);
    // A key named in an earlier section is reused, so a later section with the same path in
    // another case adds to the first node and keeps the first spelling. The path [""] splits into
    // no parts and leaves current at the root.
    current = next ? next : &current->AddChild(std::move(part));
  }
  return true;
}

bool ParseValue(std::string_view line, RegNode* current, std::string& why) {
  // current stays null until the first section line, so no value can exist without a key.
  if (!current) return why = "value before the first key", false;
  std::size_t pos = 0;
  RegValue value;
  if (!ReadQuoted(line, pos, value.name, why)) return false;
  if (pos >= line.size() || line[pos] != '=') return why = "expected \"=\" after the value name", false;
  ++pos;
  const std::string_view dword = "dword:";
  if (line.substr(pos, dword.size()) == dword) {
    const std::string_view digits = line.substr(pos + dword.size());
    if (digits.size() != 8) return why = "a dword needs 8 hex digits", false;
    for (char c : digits) {
      const int d = HexDigit(c);
      if (d < 0) return why = "a dword needs 8 hex digits", false;
      // Eight digits of 4 bits each fill exactly 32 bits, so value.number cannot overflow.
      value.number = value.number * 16 + static_cast<std::uint32_t>(d);
    }
    value.is_number = true;
  } else {
    if (!ReadQuoted(line, pos, value.text, why)) return false;
    if (pos != line.size()) return why = "text after the value", false;
  }
  // A repeated name, compared without case, fails the parse rather than letting the later line
  // win.
  if (current->Value(value.name)) return why = "the value is given twice", false;
  current->values.push_back(std::move(value));
  return true;
}

}  // namespace

std::string SerialiseHive(const RegNode& root) {
  std::string out(kHeader);
  out.push_back('\n');
  AppendKey(out, root, u"");
  return out;
}

bool ParseHive(std::string_view text, RegNode& root, std::string& error) {
  // Only an empty text counts as a new hive; any non-empty text must begin with the header.
  if (text.empty()) return true;  // a new, empty hive
  RegNode* current = nullptr;
  std::size_t line_no = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Moving past the "\n" also handles a last line that has no line end, because end was set to
    // text.size().
    start = end + 1;
    ++line_no;
    // CRLF line ends are accepted and read the same as LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string why;
    bool ok = true;
    if (line_no == 1)
      ok = line == kHeader || (why = "not an Ostrel registry hive", false);
    else if (line.empty() || line[0] == ';')
      continue;
    else if (line[0] == '[')
      ok = ParseSection(line, root, current, why);
    else
      ok = ParseValue(line, current, why);
    if (!ok) {
      error = "line " + std::to_string(line_no) + ": " + why;
      return false;
    }
  }
  return true;
}

}  // namespace ostrel::registry
