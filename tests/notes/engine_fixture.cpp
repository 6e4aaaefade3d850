/*
 * Implements the EngineTest fixture. SetUp starts the engine before every test and fails it with
 * the engine's error text unless Initialize returns 1. MakeDatabase writes a test database and
 * keeps its note IDs in ids_. OpenNote builds on MakeDatabase to hand back one note as an opened
 * document.
 */
#include "engine_fixture.h"

#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel::test {

void EngineTest::SetUp() { ASSERT_EQ(engine_.Initialize(), 1) << N(engine_.LastErrorText()); }

std::string EngineTest::MakeDatabase(const std::vector<NsfNote>& notes, const std::vector<View>& views,
                                     bool readable, std::string path) {
  // An empty path puts mail.nsf in a fresh temporary folder named from "db".
  if (path.empty()) path = MakeTempFolder("db") + "/mail.nsf";
  ids_ = WriteTestDatabase(path, notes, views, readable);
  return path;
}

void EngineTest::WriteIni(const std::string& text) {
  // The ini lives under MachineRoot(), the same place engine_test makes unreadable.
  WriteFile(JoinPath(MachineRoot(), "notes/notes.ini"), text);
}

LNDocument EngineTest::OpenNote(const NsfNote& note) {
  const std::string path = MakeDatabase({note}, {});
  LNDatabase db;
  LNDocument doc;
  EXPECT_EQ(engine_.Session().GetDatabase(path.c_str(), &db), LNNOERROR);
  EXPECT_EQ(db.Open(0), LNNOERROR);
  // The database holds exactly one note, so ids_[0] is its ID.
  EXPECT_EQ(db.GetDocument(ids_[0], &doc), LNNOERROR);
  EXPECT_EQ(doc.Open(0), LNNOERROR);
  // The database is kept in open_ so it outlives this call along with the returned document.
  open_.push_back(db);
  return doc;
}

}  // namespace ostrel::test
