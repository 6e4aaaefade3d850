#include "import_fixture.h"

namespace ostrel::test {

std::string DxlData(const std::string& relative) {
  return std::string(OSTREL_SOURCE_DIR) + "/tests/platform/dxlimport/data/" + relative;
}

ImportResult Import(const std::vector<dxl::DxlSource>& sources, const std::string& out) {
  ImportResult result;
  std::vector<dxl::DxlFile> files;
  if (!dxl::ExpandSources(sources, &files, &result.error)) return result;
  dxl::DxlImportOptions options;
  options.damaged = [&result](const std::string& m) { result.damaged.push_back(m); };
  result.ok = dxl::ImportDxl(files, out, options, &result.summary, &result.error);
  return result;
}

void ImportedMailboxTest::SetUp() { ASSERT_EQ(session_.Initialize(), LNNOERROR); }

void ImportedMailboxTest::TearDown() { session_.Term(0); }

LNDatabase ImportedMailboxTest::Open(const std::string& path) {
  LNDatabase db;
  EXPECT_EQ(session_.GetDatabase(path.c_str(), &db), LNNOERROR);
  EXPECT_EQ(db.Open(), LNNOERROR);
  return db;
}

std::vector<std::pair<std::string, bool>> ImportedMailboxTest::Views(const LNDatabase& db) {
  LNViewFolderArray views;
  EXPECT_EQ(db.GetViewFolders(&views), LNNOERROR);
  std::vector<std::pair<std::string, bool>> out;
  for (LNINT i = 0; i < views.GetCount(); ++i) {
    LNViewFolder vf = views[i];
    vf.Open(0);
    out.emplace_back(vf.GetName().GetBuf(), vf.IsFolder() == TRUE);
  }
  return out;
}

std::vector<LNNOTEID> ImportedMailboxTest::NoteIds(const LNDatabase& db, const std::string& view) {
  LNViewFolder vf;
  EXPECT_EQ(db.GetViewFolder(view.c_str(), &vf), LNNOERROR) << view;
  vf.Open(0);
  std::vector<LNNOTEID> ids;
  for (LNINT i = 0; i < vf.GetEntryCount(); ++i) ids.push_back(vf[i].GetNoteID());
  return ids;
}

std::vector<std::string> ImportedMailboxTest::Subjects(const LNDatabase& db, const std::string& view) {
  std::vector<std::string> subjects;
  for (LNNOTEID id : NoteIds(db, view)) subjects.push_back(Text(Document(db, id), "Subject"));
  return subjects;
}

LNDocument ImportedMailboxTest::Document(const LNDatabase& db, LNNOTEID id) {
  LNDocument doc;
  EXPECT_EQ(db.GetDocument(id, &doc), LNNOERROR);
  EXPECT_EQ(doc.Open(0), LNNOERROR);
  return doc;
}

LNDocument ImportedMailboxTest::Find(const LNDatabase& db, const std::string& view,
                                     const std::string& subject) {
  for (LNNOTEID id : NoteIds(db, view)) {
    LNDocument doc = Document(db, id);
    if (Text(doc, "Subject") == subject) return doc;
  }
  ADD_FAILURE() << "no document \"" << subject << "\" in " << view;
  return LNDocument();
}

std::string ImportedMailboxTest::Text(const LNDocument& doc, const char* item) {
  LNText text;
  LNString s;
  if (doc.GetItem(item, &text) || text.GetText(&s)) return "";
  return s.GetBuf();
}

std::string ImportedMailboxTest::Dates(const LNDocument& doc, const char* item) {
  LNDatetimes dates;
  LNString s;
  if (doc.GetItem(item, &dates) || dates.GetText(&s)) return "";
  return s.GetBuf();
}

std::string ImportedMailboxTest::Numbers(const LNDocument& doc, const char* item) {
  LNNumbers numbers;
  LNString s;
  if (doc.GetItem(item, &numbers) || numbers.GetText(&s)) return "";
  return s.GetBuf();
}

std::string ImportedMailboxTest::Rich(const LNDocument& doc, const char* item, LNSTATUS* status) {
  LNRichText rt;
  LNRTCursor at, end;
  LNSTATUS st = doc.GetItem(item, &rt);
  if (!st) st = rt.GetCursor(&at);
  if (!st) st = rt.GetEndCursor(&end);
  std::string text;
  while (!st) {
    LNString piece;
    st = rt.GetText(at, end, &piece, &at);
    text += piece.GetBuf();
    if (st == LNWARN_TOO_MUCH_TEXT)
      st = LNNOERROR;
    else
      break;
  }
  if (status) *status = st;
  return st ? "" : text;
}

}  // namespace ostrel::test
