/*
 * Tests concurrent reads. ReadAll walks every view and joins each document's subject and body
 * text. The main thread's result serves as the reference. Four worker threads, each with its own
 * session and InitThread, read the database five times and must produce the same string.
 */
#include <gtest/gtest.h>

#include <thread>

#include "notes_fixture.h"

namespace ostrel::test {
namespace {

// Reads every document of every view: subjects and body texts joined.
std::string ReadAll(LNDatabase db) {
  std::string out;
  LNViewFolderArray views;
  // Any nonzero status is a failure, and the marker string then makes the final comparison fail.
  if (db.GetViewFolders(&views)) return "fail";
  for (LNINT v = 0; v < views.GetCount(); ++v) {
    LNViewFolder vf = views[v];
    vf.Open(0);
    for (LNINT e = 0; e < vf.GetEntryCount(); ++e) {
      LNDocument doc;
      // Open runs only when GetDocument succeeded, because || short-circuits.
      if (vf[e].GetDocument(&doc) || doc.Open(0)) return "fail";
      LNText subject;
      LNRichText body;
      LNString s;
      doc.GetItem("Subject", &subject);
      subject.GetText(&s);
      out += s.GetBuf();
      doc.GetItem("Body", &body);
      body.GetText(&s);
      out += s.GetBuf();
      doc.Close();
    }
  }
  return out;
}

TEST_F(NotesTest, TwoThreadsReadingAtOnceSeeTheSameContent) {
  std::vector<NsfNote> notes;
  for (int i = 0; i < 40; ++i) {
    NsfNote n;
    n.items.push_back(TextItem("Subject", {"Subject " + std::to_string(i)}));
    n.items.push_back(RichTextItem("Body", "<richtext><par>Body " + std::to_string(i) + "</par></richtext>"));
    notes.push_back(n);
  }
  std::vector<int> all(40), half(20);
  for (int i = 0; i < 40; ++i) all[static_cast<std::size_t>(i)] = i;
  for (int i = 0; i < 20; ++i) half[static_cast<std::size_t>(i)] = 2 * i;
  // Note 2i is also in the Even folder, so even documents are read twice, once for each view.
  const std::string path = MakeDatabase(notes, {{"($All)", false, all}, {"Even", true, half}});
  LNDatabase shared = OpenDatabase(path);
  const std::string expected = ReadAll(shared);
  // Requiring the last note in the reference keeps an empty read everywhere from passing.
  ASSERT_NE(expected.find("Body 39"), std::string::npos);

  std::string results[4];
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      LNNotesSession own;
      own.InitThread();
      // Two threads share the handle, two open their own.
      LNDatabase db = shared;
      // Threads 2 and 3 replace their copy of the shared handle with a database they opened
      // themselves.
      if (t >= 2) {
        own.GetDatabase(path.c_str(), &db);
        db.Open();
      }
      std::string got;
      // Only the last round's text is kept; the earlier rounds lengthen the time the threads
      // overlap.
      for (int round = 0; round < 5; ++round) got = ReadAll(db);
      results[t] = got;
      own.TermThread();
    });
  }
  for (std::thread& th : threads) th.join();
  for (const std::string& r : results) EXPECT_EQ(r, expected);
}

}  // namespace
}  // namespace ostrel::test
