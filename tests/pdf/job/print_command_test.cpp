/*
 * Checks the one-line print command that BuildPrintCommand writes and ParsePrintCommand reads
 * back. The line holds the document path and the output folder in angle brackets, then a space,
 * the PDF name, the body kind number and a closing space. The name is cleaned and cut to 256
 * characters. The reader must return every field it was given and refuse malformed lines with a
 * reason.
 */
#include "pdf/job/print_command.h"

#include <gtest/gtest.h>

#include "pdf/rtfprint/print_command_reader.h"
#include "platform/os/text.h"

namespace ostrel {
namespace {

TEST(PrintCommand, HasTheDesignedShape) {
  // Rtf writes kind 1 and Text writes 0. An empty name leaves two spaces before the kind.
  EXPECT_EQ(N(BuildPrintCommand(u"/r/tmp/NewRtf1.rtf", u"/out/Inbox/", u"Report 2", BodyKind::Rtf)),
            "</r/tmp/NewRtf1.rtf></out/Inbox/> Report 2 1 ");
  EXPECT_EQ(N(BuildPrintCommand(u"/d", u"/o/", u"", BodyKind::Text)), "</d></o/>  0 ");
}

TEST(PrintCommand, NameFieldIsCleanedAndCut) {
  EXPECT_EQ(N(BuildPrintCommand(u"/d", u"/o\\", u"a:b", BodyKind::Rtf)), "</d></o\\> a_b 1 ");
  EXPECT_EQ(BuildPrintCommand(u"/d", u"/o/", std::u16string(300, u'n'), BodyKind::Rtf),
            u"</d></o/> " + std::u16string(256, u'n') + u" 1 ");
}

TEST(PrintCommand, TheHelperReadsBackWhatTheConverterWrote) {
  struct Case {
    std::u16string doc, folder, name;
    BodyKind kind;
    std::u16string expected_name;
  };
  // Angle brackets and non-ASCII letters in the folder, and spaces around the name, must survive
  // the round trip. Only the name is cleaned, so ':', '<' and '>' come back as '_'.
  const Case cases[] = {
      {u"/tmp/NewRtf1.rtf", u"/out/Inbox/", u"Report 2", BodyKind::Rtf, u"Report 2"},
      {u"/tmp/NewTxt1.txt", u"/out/Sent Items/", u"", BodyKind::Text, u""},
      {u"/tmp/d.rtf", u"/out/a<b>c/", u" spaced  ", BodyKind::Rtf, u" spaced  "},
      {u"/tmp/d.rtf", u"/out/Ελληνικά/", u"Θέμα: <x>", BodyKind::Text, u"Θέμα_ _x_"},
  };
  for (const Case& c : cases) {
    const std::u16string line = BuildPrintCommand(c.doc, c.folder, c.name, c.kind);
    SCOPED_TRACE(N(line));
    const auto request = ParsePrintCommand(line);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->document_path, c.doc);
    EXPECT_EQ(request->output_folder, c.folder);
    EXPECT_EQ(request->pdf_name, c.expected_name);
    EXPECT_EQ(request->kind, static_cast<int>(c.kind));
  }
}

TEST(PrintCommand, MalformedLinesAreRefusedWithAReason) {
  // Each line breaks the shape once: empty, no brackets, no closing space, a non-digit kind, a
  // missing '<', a space between the brackets, or a missing space before the name or before the
  // kind.
  for (std::u16string line : {u"", u"1 ", u"</d></o/> name 1", u"</d></o/> name x ", u"/d></o/> n 1 ",
                              u"</d> </o/> n 1 ", u"</d></o/>n 1 ", u"</d></o/> n1 "}) {
    std::string error;
    EXPECT_FALSE(ParsePrintCommand(line, &error)) << N(line);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace ostrel
