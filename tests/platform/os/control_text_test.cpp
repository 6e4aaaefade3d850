/*
 * Tests Printable. Ordinary text and valid multi-byte UTF-8 pass unchanged. C0 and C1 controls,
 * DEL and invalid UTF-8 bytes become backslash-x hex escapes, and the right-to-left override
 * becomes a backslash-u escape.
 */
#include "platform/os/control_text.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(ControlText, ControlAndDirectionCharactersAreShownEscaped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Budget 2009", "Budget 2009"},
      {"Grüße – 日本語 😀", "Grüße – 日本語 😀"},
      {"a\x1b]0;owned\x07z", "a\\x1b]0;owned\\x07z"},
      {"line\r\nnext\ttab\x7f", "line\\x0d\\x0anext\\x09tab\\x7f"},
      {"x\xc2\x9b"
       "2J",
       "x\\x9b2J"},  // C1 control
      {"evil\xe2\x80\xae"
       "txt.exe",
       "evil\\u202etxt.exe"},  // right-to-left override
      {"bad \xff\xc3 utf8", "bad \\xff\\xc3 utf8"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Printable(in), out);
}

}  // namespace
}  // namespace ostrel
