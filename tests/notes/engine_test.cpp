/*
 * Tests NotesEngine start-up without the fixture. A notes.ini that is a folder makes Initialize
 * return 0 and set an error text, and that text survives a later successful start. A stop
 * requested beforehand fails the start until ClearStop. A fresh engine's defaults are also
 * checked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine_fixture.h"
#include "platform/os/paths.h"

namespace ostrel::test {
namespace {

TEST(EngineStartTest, UnusableInstallationFailsAndTheTextOutlivesALaterSuccess) {
  const std::string ini = JoinPath(MachineRoot(), "notes/notes.ini");
  // Creating a folder at the ini's path means it cannot be read as a file.
  std::filesystem::create_directories(ini);  // a notes.ini that cannot be read
  NotesEngine engine;
  EXPECT_EQ(engine.Initialize(), 0);
  EXPECT_FALSE(engine.SessionStarted());
  EXPECT_EQ(engine.LastErrorText(), u"Unable to initlise lotus notes");

  // Removing the folder lets the next Initialize succeed.
  std::filesystem::remove_all(JoinPath(MachineRoot(), "notes"));
  EXPECT_EQ(engine.Initialize(), 1);
  EXPECT_TRUE(engine.SessionStarted());
  // A successful start does not clear the earlier error text.
  EXPECT_EQ(engine.LastErrorText(), u"Unable to initlise lotus notes");
  engine.Close();
  EXPECT_FALSE(engine.SessionStarted());
}

TEST(EngineStartTest, StopFlagSetBeforeStartFailsTheStart) {
  NotesEngine engine;
  engine.RequestStop();
  EXPECT_EQ(engine.Initialize(), 0);
  EXPECT_FALSE(engine.SessionStarted());
  engine.ClearStop();
  EXPECT_EQ(engine.Initialize(), 1);
}

TEST(EngineStartTest, StartsWithTheDocumentedDefaults) {
  NotesEngine engine;
  EXPECT_FALSE(engine.StopRequested());
  EXPECT_FALSE(engine.DatabaseOpen());
  EXPECT_EQ(engine.ItemBar(), nullptr);
  EXPECT_EQ(engine.BodyBar(), nullptr);
  EXPECT_EQ(engine.FolderTree(), nullptr);
  EXPECT_EQ(engine.ScanWait(), nullptr);
  // Both preview settings are atomics that start at 1.
  EXPECT_EQ(engine.LargePreviewAsk().load(), 1);
  EXPECT_EQ(engine.LargePreviewShow().load(), 1);
  EXPECT_FALSE(engine.ShowAllViews());
}

}  // namespace
}  // namespace ostrel::test
