// Shared pieces of the engine and reader tests: a started engine per test, small hand-made
// databases, documents opened from them, and recorders for the engine's progress targets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notes/notes_engine.h"
#include "platform/notesapi/nsf_writer.h"
#include "test_database.h"

namespace ostrel::test {

// A note of the given items.
inline NsfNote Note(std::vector<NsfItem> items) {
  NsfNote note;
  note.items = std::move(items);
  return note;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;

  using View = TestView;
  // Writes a database into a fresh folder (or at path when given); returns its path. The note
  // IDs land in ids_.
  std::string MakeDatabase(const std::vector<NsfNote>& notes, const std::vector<View>& views,
                           bool readable = true, std::string path = "");
  // Writes S/notes/notes.ini (the stand-in reads it on every server request).
  void WriteIni(const std::string& text);
  // One note as an opened document of a fresh database.
  LNDocument OpenNote(const NsfNote& note);

  NotesEngine engine_;
  std::vector<LNNOTEID> ids_;

 private:
  std::vector<LNDatabase> open_;  // keeps the databases of OpenNote open
};

// A progress bar that keeps every position and text it was given.
class BarRecorder : public ProgressTarget {
 public:
  void SetPos(int pos) override { positions.push_back(pos); }
  void SetText(std::u16string_view text) override { texts.emplace_back(text); }
  bool IsVisible() const override { return true; }
  std::vector<int> positions;
  std::vector<std::u16string> texts;
};

}  // namespace ostrel::test
