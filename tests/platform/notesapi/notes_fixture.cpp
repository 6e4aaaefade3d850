/*
 * Implements the Notes test fixture and the RTF check. Each test starts a session with thrown
 * errors off, so calls return status codes. Each MakeDatabase call writes its database into a new
 * temporary folder. RtfProblem scans an export byte by byte for a single 7-bit group with balanced
 * braces.
 */
#include "notes_fixture.h"

#include "platform/os/paths.h"
#include "support/test_env.h"

namespace ostrel::test {

void NotesTest::SetUp() {
  LNSetThrowAllErrorsGlobal(FALSE);
  ASSERT_EQ(session_.Initialize(), LNNOERROR);
}

void NotesTest::TearDown() {
  // Turned off here as well, because a test may switch throwing on, as ExportFailures does.
  LNSetThrowAllErrorsGlobal(FALSE);
  session_.Term(0);
}

std::string NotesTest::MakeDatabase(const std::vector<NsfNote>& notes, const std::vector<View>& views,
                                    bool readable) {
  const std::string path = MakeTempFolder("db") + "/test.nsf";
  ids_ = WriteTestDatabase(path, notes, views, readable);
  return path;
}

LNDatabase NotesTest::OpenDatabase(const std::string& path) {
  LNDatabase db;
  // EXPECT rather than ASSERT because gtest's ASSERT macros only work in void functions. A failure
  // is recorded and the handle is still returned.
  EXPECT_EQ(session_.GetDatabase(path.c_str(), &db), LNNOERROR);
  EXPECT_EQ(db.Open(), LNNOERROR);
  return db;
}

void NotesTest::WriteIni(const std::string& text) {
  WriteFile(JoinPath(MachineRoot(), "notes/notes.ini"), text);
}

std::string RtfProblem(const std::string& rtf) {
  if (rtf.rfind("{\\rtf1", 0) != 0) return "does not start with {\\rtf1";
  int depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(rtf[i]);
    if (c >= 0x80) return "byte beyond 7 bits at " + std::to_string(i);
    if (c == '\\') {
      ++i;  // an escaped character or the first letter of a control word
      // After a backslash, \' must be followed by two hex digits. Any other escaped character is
      // skipped, so \{ and \} never change the depth.
      if (i < rtf.size() && rtf[i] == '\'') {
        if (i + 2 >= rtf.size() || !std::isxdigit(static_cast<unsigned char>(rtf[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(rtf[i + 2])))
          return "bad \\' escape at " + std::to_string(i);
      }
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && --depth < 0) return "unbalanced } at " + std::to_string(i);
    // Once the outer group closes, only CR and LF may follow. For example, "{\rtf1}{x}" fails at
    // index 6, the first closing brace.
    if (depth == 0 && i + 1 < rtf.size() && rtf.find_first_not_of("\r\n", i + 1) != std::string::npos)
      return "text after the closing brace at " + std::to_string(i);
  }
  return depth == 0 ? "" : "unclosed group";
}

}  // namespace ostrel::test
