/*
 * Checks the text form of a registry hive: SerialiseHive writes a RegNode tree as text, and
 * ParseHive reads it back into a fresh tree or reports the first fault as a message naming its
 * line. The tests round-trip awkward strings and both ends of the number range, and check the
 * fixed text an empty tree gets. They also compare the exact error for each kind of malformed
 * input, and show that comments, blank lines and CRLF line ends are read.
 */
#include "platform/registry/hive_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrel::registry {
namespace {

using namespace std::string_literals;

// Texts that are hard to store: the format's own quote and escape characters, line ends,
// control characters, zero, unpaired surrogates, a valid pair, non-ASCII letters.
const std::u16string kAwkward[] = {
    u"",
    u"C:\\gs\\bin;\"quoted\"",
    u"line1\nline2\r\nline3\ttab",
    u"nul\0inside\x01\x1f\x7f"s,
    u"\xD800 lone high, lone low \xDC00, end high \xDBFF",
    u"pair \U0001F600 and \u00e9\u4e2d\u6587",
    u"] = [\"\\u0041 not an escape",
    u"\\",
};

TEST(HiveText, AnyTextRoundTrips) {
  RegNode root;
  RegNode* key = &root.AddChild(u"SOFTWARE");
  int n = 0;
  for (const auto& text : kAwkward) {
    // The suffix makes every value name non-empty and distinct, e.g. the empty first text is
    // stored under "#a" and the second under its own text plus "#b".
    key->values.push_back(
        {text + u"#" + std::u16string(1, static_cast<char16_t>(u'a' + n++)), false, text, 0});
    // Texts holding a backslash are not used as key names, since the backslash separates names in
    // a key path; the empty text is skipped too, as an empty key name is refused.
    if (!text.empty() && text.find(u'\\') == std::u16string::npos) key->AddChild(text);
  }
  // 0xFFFFFFFF and 0 are the two ends of the 32-bit range that a dword holds as 8 hex digits.
  key->values.push_back({u"Delay", true, {}, 0xFFFFFFFFu});
  key->values.push_back({u"Zero", true, {}, 0});
  root.values.push_back({u"at root", false, u"r", 0});

  const std::string text = SerialiseHive(root);
  RegNode back;
  std::string error;
  // On failure the parser's message is shown with the whole text, so the named line can be found.
  ASSERT_TRUE(ParseHive(text, back, error)) << error << "\n" << text;
  // Writing the parsed tree again must give the same bytes, so reading keeps the order of values
  // and children.
  EXPECT_EQ(SerialiseHive(back), text);
  // Looked up in lower case: key names match without regard to case.
  const RegNode* k = back.Child(u"software");
  ASSERT_TRUE(k);
  ASSERT_EQ(k->values.size(), key->values.size());
  for (std::size_t i = 0; i < key->values.size(); ++i) {
    EXPECT_TRUE(k->values[i].name == key->values[i].name) << i;
    EXPECT_TRUE(k->values[i].text == key->values[i].text) << i;
    EXPECT_EQ(k->values[i].number, key->values[i].number) << i;
    EXPECT_EQ(k->values[i].is_number, key->values[i].is_number) << i;
  }
  ASSERT_EQ(k->children.size(), key->children.size());
  for (std::size_t i = 0; i < key->children.size(); ++i)
    EXPECT_TRUE(k->children[i]->name == key->children[i]->name) << i;
  // One line per key and per value: no raw line end inside a string.
  const auto lines = std::count(text.begin(), text.end(), '\n');
  // One line for the header, two for the root and SOFTWARE key lines, then one per child key and
  // per value; here 1 + 2 + 4 children + 10 values + 1 root value = 18.
  EXPECT_EQ(lines, 1 + 2 + static_cast<long>(key->children.size() + key->values.size() + root.values.size()));
}

TEST(HiveText, EmptyTextIsAnEmptyHive) {
  RegNode root;
  std::string error;
  // Empty input is accepted even without the header line that any other input needs.
  EXPECT_TRUE(ParseHive("", root, error));
  EXPECT_TRUE(root.children.empty());
  // Even an empty tree is written as the header line followed by the root key line, whose path is
  // empty.
  EXPECT_EQ(SerialiseHive(root), "Ostrel registry hive 1\n[\"\"]\n");
}

TEST(HiveText, MalformedTextIsRefusedWithItsLine) {
  const std::string head = "Ostrel registry hive 1\n";
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"REGEDIT4\n", "line 1: not an Ostrel registry hive"},
      {head + "\"v\"=\"x\"\n", "line 2: value before the first key"},
      {head + "[\"A\"]\n\"v\"=\"unterminated\n", "line 3: unterminated string"},
      {head + "[\"A\"]\n\"v\"=dword:12\n", "line 3: a dword needs 8 hex digits"},
      {head + "[\"A\"]\n\"v\"=dword:0000000g\n", "line 3: a dword needs 8 hex digits"},
      {head + "[\"A\"]\n\"v\"=\"\\q\"\n", "line 3: unknown escape \\q"},
      {head + "[\"A\"]\n\"v\"=\"\\u12\"\n", "line 3: bad \\u escape"},
      {head + "[\"A\"]\n\"v\"=\"\xff\xfe\"\n", "line 3: invalid UTF-8"},
      {head + "[\"A\"]\n\"v\"=\"1\"\n\"V\"=\"2\"\n", "line 4: the value is given twice"},
      {head + "[\"A\\\\\\\\B\"]\n", "line 2: empty key name in path"},
      {head + "[\"A\"] x\n", "line 2: text after the key"},
      {head + "[\"A\"]\n\"v\"\"x\"\n", "line 3: expected \"=\" after the value name"},
      {head + "[\"A\"]\n\"v\"=\"x\" y\n", "line 3: text after the value"},
  };
  for (const auto& c : cases) {
    RegNode root;
    std::string error;
    EXPECT_FALSE(ParseHive(c.text, root, error)) << c.text;
    EXPECT_EQ(error, c.expected) << c.text;
  }
}

TEST(HiveText, CommentsBlankLinesAndCrLfAreAccepted) {
  RegNode root;
  std::string error;
  // The key line's text is "A\\B", an escaped backslash, so it names key B under A; dword 0000012c
  // is 300.
  ASSERT_TRUE(ParseHive("Ostrel registry hive 1\r\n; note\r\n\r\n[\"A\\\\B\"]\r\n\"n\"=dword:0000012c\r\n",
                        root, error))
      << error;
  // Find takes the path as separate names and matches them without regard to case.
  const RegNode* b = root.Find({u"a", u"b"});
  ASSERT_TRUE(b);
  ASSERT_TRUE(b->Value(u"N"));
  EXPECT_EQ(b->Value(u"N")->number, 300u);
}

}  // namespace
}  // namespace ostrel::registry
