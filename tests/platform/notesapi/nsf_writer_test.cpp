// The piecewise form of NsfWriter: values handed over in pieces, damaged attachment sizes,
// and notes abandoned half-written.
#include <gtest/gtest.h>

#include "notes_fixture.h"
#include "support/test_env.h"

namespace ostrel::test {
namespace {

// A value made up on the fly, larger than the writer's copy buffer.
class PatternSource : public NsfValueSource {
 public:
  explicit PatternSource(std::int64_t size) : size_(size) {}
  std::int64_t Size() const override { return size_; }
  // Fills the buffer from the running position and returns false once that position passes Size().
  // A writer told 9000 bytes of a 5000-byte source therefore sees a failure when it reads past
  // byte 5000.
  bool Read(char* buffer, std::size_t n) override {
    for (std::size_t i = 0; i < n; ++i) buffer[i] = Byte(at_++);
    return at_ <= size_;
  }
  // The i / 251 term keeps positions i and i + 256 from matching. For example, Byte(251) = (1757 +
  // 1) & 0xFF = 222 rather than 221.
  static char Byte(std::int64_t i) { return static_cast<char>((i * 7 + i / 251) & 0xFF); }
  std::string All() const {
    std::string s;
    for (std::int64_t i = 0; i < size_; ++i) s.push_back(Byte(i));
    return s;
  }

 private:
  std::int64_t size_, at_ = 0;
};

class NsfWriterTest : public NotesTest {};

TEST_F(NsfWriterTest, PiecewiseNotesKeepTheirBytesAndAbandonedNotesLeaveNothing) {
  const std::string path = MakeTempFolder("writer") + "/w.nsf";
  NsfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(path, &error)) << error;

  writer.BeginNote();
  writer.AddItem(TextItem("Subject", {"abandoned"}));
  PatternSource lost(1000);
  // Nothing of this note, its attachment included, may show up in the finished file.
  writer.AddAttachment("lost.bin", 1000, lost);
  writer.AbandonNote();

  writer.BeginNote();
  writer.AddItem(TextItem("Subject", {"kept"}));
  const std::string markup = "<richtext><par>" + std::string(200000, 'x') + "</par></richtext>";
  // Holds a reference, so markup must outlive body. Read always succeeds and copies the next n
  // bytes from its running offset.
  class MarkupSource : public NsfValueSource {
   public:
    explicit MarkupSource(const std::string& s) : s_(s) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(s_.size()); }
    bool Read(char* b, std::size_t n) override {
      s_.copy(b, n, at_);
      at_ += n;
      return true;
    }
    const std::string& s_;
    std::size_t at_ = 0;
  } body(markup);
  writer.AddItem("Body", LNITEMTYPE_RICHTEXT, body);
  PatternSource whole(300000), damaged(5000);
  writer.AddAttachment("whole.bin", whole.Size(), whole);
  // Recorded as 9000 bytes although the source holds only 5000, so the writer's reads past 5000
  // fail.
  writer.AddAttachment("damaged.bin", 9000, damaged);
  const LNNOTEID id = writer.EndNote();
  writer.AddView("($Inbox)", true, {id});
  ASSERT_TRUE(writer.Finish(&error)) << error;
  EXPECT_EQ(id, 0x8FAu);  // the abandoned note's ID, used again

  LNDatabase db = OpenDatabase(path);
  LNDocument doc;
  ASSERT_EQ(db.GetDocument(id, &doc), LNNOERROR);
  ASSERT_EQ(doc.Open(0), LNNOERROR);
  LNText subject;
  ASSERT_EQ(doc.GetItem("Subject", &subject), LNNOERROR);
  EXPECT_EQ(std::string(subject[0].operator LNString().GetBuf()), "kept");
  LNRichText rt;
  ASSERT_EQ(doc.GetItem("Body", &rt), LNNOERROR);
  // 200000 is the count of x characters; the tags add no text.
  EXPECT_EQ(rt.GetTextLength(), 200000);

  LNItemArray attachments;
  ASSERT_EQ(doc.GetAttachments(&attachments), LNNOERROR);
  ASSERT_EQ(attachments.GetCount(), 2);
  const std::string dir = MakeTempFolder("detach");
  // Relies on the attachments coming back in the order they were added: whole.bin, then
  // damaged.bin.
  LNAttachment first = attachments[0], second = attachments[1];
  ASSERT_EQ(first.Detach((dir + "/whole").c_str()), LNNOERROR);
  EXPECT_EQ(ReadFile(dir + "/whole"), PatternSource(300000).All());
  // The recorded size differs from the bytes: the reader writes the bytes that are there and
  // reports a damaged attachment.
  EXPECT_EQ(second.GetFileSize(), 9000);
  EXPECT_EQ(second.Detach((dir + "/damaged").c_str()), LNNOERROR);
  EXPECT_EQ(second.IsDamaged(), TRUE);
}

}  // namespace
}  // namespace ostrel::test
