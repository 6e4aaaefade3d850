// Detaching attachments: names made safe for the file system and unique without losing an
// extension, and the attachments that do not come out whole named in the item's outcome.
#include "render/attachments.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// Uses the EngineTest fixture's engine_, OpenNote and temp folders unchanged.
class AttachmentsTest : public EngineTest {};

// A repeated name gets a counter before its last extension, so the second and third
// "report.tar.tar" become report.tar0.tar and report.tar1.tar. CR, LF, the bell character and the
// three-byte sequence after "x" each become one underscore.
TEST_F(AttachmentsTest, NamesAreSafeAndUniqueWithEveryExtension) {
  NsfNote note;
  note.attachments = {{"report.tar.tar", "1"},
                      {"report.tar.tar", "2"},
                      {"report.tar.tar", "3"},
                      {"x\xE2\x80\xAE"
                       "txt.exe",
                       "4"},
                      {"two\r\nlines.txt", "5"},
                      {"bell\x07.txt", "6"}};
  const LNDocument doc = OpenNote(note);
  const std::string folder = MakeTempFolder("att");
  ItemRecord outcome;
  // One entry is returned per saved attachment, and no damage is recorded when all six come out.
  EXPECT_EQ(SaveAttachments(EngineRenderContext(engine_), doc, W(folder), &outcome).size(), 6u);
  const struct {
    const char* file;
    const char* data;
  } expected[] = {{"report.tar.tar", "1"}, {"report.tar0.tar", "2"}, {"report.tar1.tar", "3"},
                  {"x_txt.exe", "4"},      {"two__lines.txt", "5"},  {"bell_.txt", "6"}};
  for (const auto& e : expected) EXPECT_EQ(ReadFile(folder + "/" + e.file), e.data) << e.file;
  EXPECT_TRUE(outcome.damage.empty());
}

// With Stop requested first, nothing is saved; each attachment is named both in
// damaged_attachments and in a damage message giving the reason.
TEST_F(AttachmentsTest, AStopLeavesTheRestNamedAsNotSaved) {
  NsfNote note;
  note.attachments = {{"a.txt", "a"}, {"b.txt", "b"}};
  const LNDocument doc = OpenNote(note);
  engine_.RequestStop();
  ItemRecord outcome;
  EXPECT_TRUE(SaveAttachments(EngineRenderContext(engine_), doc, W(MakeTempFolder("att")), &outcome).empty());
  EXPECT_EQ(outcome.damaged_attachments, (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(outcome.damage,
            (std::vector<std::string>{"attachment \"a.txt\" not saved: the conversion was stopped",
                                      "attachment \"b.txt\" not saved: the conversion was stopped"}));
}

}  // namespace
}  // namespace ostrel::test
