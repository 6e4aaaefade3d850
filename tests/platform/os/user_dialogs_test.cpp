/*
 * Tests the two non-interactive dialog implementations: StreamDialogs, which writes messages and
 * questions to a stream and gives one fixed answer, and ScriptedDialogs, which answers from queues
 * a test fills and records every request it gets.
 */
#include "platform/os/user_dialogs.h"

#include <gtest/gtest.h>

#include <sstream>

namespace ostrel {
namespace {

TEST(StreamDialogs, WritesMessagesAndQuestionsAsTerminalLinesAndAnswersAsSet) {
  std::ostringstream out;
  StreamDialogs dialogs(out, Answer::Yes);
  // CRLF in a message becomes LF, and each message or question ends with one newline.
  dialogs.ShowMessage(u"Ghostscript needs to be installed\r\nline two", MessageIcon::Error);
  EXPECT_EQ(dialogs.Ask(u"Stop?"), Answer::Yes);
  EXPECT_EQ(out.str(), "Ghostscript needs to be installed\nline two\nStop?\n");
  EXPECT_TRUE(dialogs.ChooseFiles({u"Select NSF File", u"NSF File(*.nsf)|*.nsf||", true}).empty());
  EXPECT_FALSE(dialogs.ChooseFolder(u"Select", u"/").has_value());
  EXPECT_FALSE(dialogs.OpenUrl(u"https://example.org"));
}

TEST(StreamDialogs, PutsTheErrorPrefixBeforeErrorMessagesOnly) {
  std::ostringstream out;
  // The third argument is written only before messages shown with the Error icon.
  StreamDialogs dialogs(out, Answer::No, "Error: ");
  dialogs.ShowMessage(u"Cannot create configuration file.", MessageIcon::Error);
  dialogs.ShowMessage(u"The printer already exists.", MessageIcon::Information);
  EXPECT_EQ(out.str(), "Error: Cannot create configuration file.\nThe printer already exists.\n");
}

TEST(ScriptedDialogs, AnswersFromItsQueuesInOrderThenTheEmptyAnswer) {
  ScriptedDialogs dialogs;
  dialogs.answers = {Answer::Yes, Answer::No};
  dialogs.file_choices = {{u"/a.nsf", u"/b.nsf"}};
  dialogs.folder_choices = {u"/out"};

  EXPECT_EQ(dialogs.Ask(u"first"), Answer::Yes);
  EXPECT_EQ(dialogs.Ask(u"second"), Answer::No);
  // The answer queue is used up, so Ask returns Answer::No; the file and folder queues behave
  // alike once empty, giving empty results.
  EXPECT_EQ(dialogs.Ask(u"third"), Answer::No);
  EXPECT_EQ(dialogs.ChooseFiles({u"t", u"f", true}), (std::vector<std::u16string>{u"/a.nsf", u"/b.nsf"}));
  EXPECT_TRUE(dialogs.ChooseFiles({u"t", u"f", true}).empty());
  EXPECT_EQ(dialogs.ChooseFolder(u"Select", u""), std::optional<std::u16string>(u"/out"));
  EXPECT_FALSE(dialogs.ChooseFolder(u"Select", u"").has_value());
  dialogs.ShowMessage(u"done", MessageIcon::Information);
  EXPECT_TRUE(dialogs.OpenFolder(u"/out"));

  EXPECT_EQ(dialogs.questions, (std::vector<std::u16string>{u"first", u"second", u"third"}));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, u"done");
  // Both file requests are recorded, including the one that got nothing.
  EXPECT_EQ(dialogs.file_requests.size(), 2u);
  EXPECT_EQ(dialogs.opened_folders, (std::vector<std::u16string>{u"/out"}));
}

}  // namespace
}  // namespace ostrel
