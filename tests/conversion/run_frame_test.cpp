// The framing that the one-worker and the many-worker run share: the events of the start and
// the end, the sources' states, and the completion folder.
#include "conversion/run_frame.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

// Keeps the run's events as lines of text.
struct LoggingEvents : RunEvents {
  void RunStarted(const RunStart& start) override {
    Log(std::string(start.list_run ? "list run" : "single run") + " of " +
        std::to_string(start.sources.size()));
    for (const SourceStatus& s : start.sources) EXPECT_EQ(s.status, SourceState::Pending);
  }
  void SourceEnded(std::size_t index, const SourceStatus& status) override {
    Log("source " + std::to_string(index) + " ended " + std::to_string(static_cast<int>(status.status)));
  }
  void RunEnded(const RunResult& result) override { Log(result.stopped ? "stopped" : "ended"); }
  void Log(const std::string& line) { log.push_back(line); }
  std::vector<std::string> log;
};

TEST(RunFrame, ASingleSourceRunPointsAtItsOutputFolder) {
  RunInputs inputs;
  inputs.source_path = u"/m/jdoe.nsf";
  inputs.destination_root = u"/out";
  inputs.output_folder_name = u"ConvertedItems";
  LoggingEvents events;
  RunResult result;
  StopFlag stop;
  RunFrame frame(inputs, events, result, stop);
  NotesEngine engine;  // no database open: no unfiled documents to find
  frame.Open(engine);
  frame.EndSource(0, SourceState::Completed);
  frame.Close();

  EXPECT_EQ(events.log, (std::vector<std::string>{"single run of 1", "source 0 ended 3", "ended"}));
  ASSERT_EQ(result.sources.size(), 1u);
  EXPECT_EQ(result.sources[0].path, u"/m/jdoe.nsf");
  EXPECT_EQ(result.sources[0].status, SourceState::Completed);
  EXPECT_EQ(result.completion_folder, u"/out\\ConvertedItems");
  EXPECT_FALSE(result.stopped);
}

TEST(RunFrame, AListRunHasEverySourceAndAStopPointsAtTheDestinationRoot) {
  RunInputs inputs;
  inputs.source_mode = SourceMode::List;
  inputs.source_list = {u"/m/a.nsf", u"/m/b.nsf", u"c.nsf"};
  inputs.server_list = {u"", u"Alpha"};  // shorter than the source list: no server
  inputs.destination_root = u"/out";
  inputs.list_destination_root = u"/out";
  LoggingEvents events;
  RunResult result;
  StopFlag stop;
  RunFrame frame(inputs, events, result, stop);
  NotesEngine engine;  // no database open: no unfiled documents to find
  frame.Open(engine);
  EXPECT_EQ(frame.SourceCount(), 3u);
  ASSERT_EQ(result.sources.size(), 3u);
  EXPECT_EQ(result.sources[1].server, u"Alpha");
  EXPECT_EQ(result.sources[2].server, u"");
  frame.EndSource(1, SourceState::Cancelled);
  stop.Request();
  frame.Close();

  EXPECT_EQ(events.log, (std::vector<std::string>{"list run of 3", "source 1 ended 5", "stopped"}));
  EXPECT_EQ(result.sources[1].status, SourceState::Cancelled);
  EXPECT_EQ(result.sources[2].status, SourceState::Pending);
  EXPECT_EQ(result.completion_folder, u"/out");
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.AllSaved());
}

TEST(RunFrame, OnlyAListRunLeavesOutTheAllViews) {
  RunInputs inputs;
  EXPECT_FALSE(SkippedInListRun(inputs, {u"($All)\\"}));
  inputs.source_mode = SourceMode::List;
  EXPECT_TRUE(SkippedInListRun(inputs, {u"($All)\\"}));
  EXPECT_TRUE(SkippedInListRun(inputs, {u"My $All\\"}));
  EXPECT_FALSE(SkippedInListRun(inputs, {u"All Documents\\"}));
  SourceFolder unfiled{u"Rest of $All\\"};
  unfiled.unfiled = true;
  EXPECT_FALSE(SkippedInListRun(inputs, unfiled));  // the unfiled documents, whatever their name
}

}  // namespace
}  // namespace ostrel
