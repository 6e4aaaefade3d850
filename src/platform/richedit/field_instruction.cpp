/*
 * Finds the external target of an RTF HYPERLINK field. It splits the instruction into words,
 * quoted texts and switches, then skips switches and the arguments of \o and \t.
 */
#include "platform/richedit/field_instruction.h"

#include <vector>

#include "platform/os/text.h"

namespace ostrel {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

struct Token {
  std::u16string text;
  bool is_switch = false;
};

// Splits an instruction into words, quoted texts and switches ("\o").
std::vector<Token> Tokens(std::u16string_view s) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    if (IsBlank(s[i])) {
      ++i;
      continue;
    }
    Token token;
    if (s[i] == u'"') {
      for (++i; i < s.size() && s[i] != u'"'; ++i) {
        // Inside quotes only "\\" and "\"" are escapes; any other backslash is kept. For example,
        // "C:\\dir" gives C:\dir.
        if (s[i] == u'\\' && i + 1 < s.size() && (s[i + 1] == u'\\' || s[i + 1] == u'"')) ++i;
        token.text.push_back(s[i]);
      }
      // Steps past the closing quote; an unclosed quote takes the rest of the instruction.
      ++i;
    } else {
      // A word starting with "\" is a switch, and its text keeps the backslash, as in "\o".
      token.is_switch = s[i] == u'\\';
      for (; i < s.size() && !IsBlank(s[i]); ++i) token.text.push_back(s[i]);
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

}  // namespace

std::u16string HyperlinkTarget(std::u16string_view instruction) {
  const std::vector<Token> tokens = Tokens(instruction);
  // The first token must be the word HYPERLINK in any case.
  if (tokens.empty() || tokens[0].is_switch || !EqualsNoCase(tokens[0].text, u"HYPERLINK")) return {};
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (tokens[i].is_switch) {
      const std::u16string name = ToLowerAscii(tokens[i].text);
      // A \l switch appearing before the target makes the result empty.
      if (name == u"\\l") return {};              // a place in this document
      // The token after \o or \t is skipped as that switch's argument.
      if (name == u"\\o" || name == u"\\t") ++i;  // the switch's argument
      continue;
    }
    // Only the first non-switch token is tried; if it is empty or longer than kMaxLinkLength, the
    // field is not a link.
    if (tokens[i].text.empty() || tokens[i].text.size() > kMaxLinkLength) return {};
    return tokens[i].text;
  }
  return {};
}

}  // namespace ostrel
