// The framing that the one-worker and the many-worker run share: what the view shows at the
// start and the end, the source rows, and the completion folder.
#include "conversion/run_frame.h"

#include <gtest/gtest.h>

#include "conversion/run_texts.h"
#include "conversion/source_names_view.h"

namespace ostrel {
namespace {

struct NullBar : ProgressTarget {
  void SetPos(int pos) override { last = pos; }
  void SetText(std::u16string_view) override {}
  bool IsVisible() const override { return true; }
  int last = -1;
};

// Keeps the calls of the view as lines of text.
struct LoggingView : RunView {
  ProgressTarget& Bar(RunBar bar) override { return bars[static_cast<int>(bar)]; }
  void ShowBar(RunBar bar, bool shown) override {
    Log("bar " + std::to_string(static_cast<int>(bar)) + (shown ? " shown" : " hidden"));
  }
  void SetCaption(std::u16string_view text) override { captions.emplace_back(text); }
  void ShowCaption(bool) override {}
  void ShowStatusList(bool shown) override { Log(shown ? "list shown" : "list hidden"); }
  void ClearStatusRows() override { rows.clear(); }
  void AddStatusRow(std::u16string_view file, std::u16string_view status, std::u16string_view server) override {
    rows.push_back(std::u16string(file) + u"|" + std::u16string(status) + u"|" + std::u16string(server));
  }
  void SetStatus(int row, std::u16string_view status) override {
    rows.at(static_cast<std::size_t>(row)) = std::u16string(status);
  }
  void ShowRunButtons(bool running) override { Log(running ? "running" : "idle"); }
  std::optional<NewDestination> AskPathTooLong(std::u16string_view) override { return std::nullopt; }
  void ShowCompletion(std::u16string_view title, std::u16string_view folder) override {
    completion = std::u16string(title) + u" -> " + std::u16string(folder);
  }
  void Log(const std::string& line) { log.push_back(line); }

  NullBar bars[3];
  std::vector<std::string> log;
  std::vector<std::u16string> captions;
  std::vector<std::u16string> rows;
  std::u16string completion;
};

TEST(RunFrame, ASingleSourceRunPointsAtItsOutputFolder) {
  RunInputs inputs;
  inputs.source_path = u"/m/jdoe.nsf";
  inputs.destination_root = u"/out";
  inputs.output_folder_name = u"ConvertedItems";
  LoggingView view;
  RunResult result;
  StopFlag stop;
  RunFrame frame(inputs, view, result, stop);
  NotesEngine engine;  // no database open: no unfiled documents to find
  frame.Open();
  frame.ShowBars();
  frame.ListSources(engine);
  frame.SetSourceStatus(0, kStatusCompleted);
  frame.Close();

  EXPECT_EQ(view.log, (std::vector<std::string>{"running", "bar 0 hidden", "bar 1 hidden", "bar 2 hidden",
                                                "bar 0 shown", "bar 1 shown", "bar 2 shown", "list hidden",
                                                "bar 0 hidden", "bar 1 hidden", "bar 2 hidden", "list hidden",
                                                "idle"}));
  EXPECT_EQ(view.captions, (std::vector<std::u16string>{std::u16string(kCaptionInitializing),
                                                        std::u16string(kCaptionComplete)}));
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ(view.completion, u"Saving Complete -> /out\\ConvertedItems");
  ASSERT_EQ(result.sources.size(), 1u);
  EXPECT_EQ(result.sources[0].path, u"/m/jdoe.nsf");
  EXPECT_EQ(result.sources[0].status, kStatusCompleted);
  EXPECT_EQ(result.completion_folder, u"/out\\ConvertedItems");
  EXPECT_FALSE(result.stopped);
}

TEST(RunFrame, AListRunShowsARowPerSourceAndAStopPointsAtTheDestinationRoot) {
  RunInputs inputs;
  inputs.source_mode = SourceMode::List;
  inputs.source_list = {u"/m/a.nsf", u"/m/b.nsf", u"c.nsf"};
  inputs.server_list = {u"", u"Alpha"};  // shorter than the source list: no server
  inputs.destination_root = u"/out";
  inputs.list_destination_root = u"/out";
  LoggingView view;
  RunResult result;
  StopFlag stop;
  RunFrame frame(inputs, view, result, stop);
  NotesEngine engine;  // no database open: no unfiled documents to find
  frame.Open();
  frame.ListSources(engine);
  EXPECT_EQ(view.rows, (std::vector<std::u16string>{u"/m/a.nsf|Pending|", u"/m/b.nsf|Pending|Alpha",
                                                    u"c.nsf|Pending|"}));
  EXPECT_EQ(frame.SourceCount(), 3u);
  frame.SetSourceStatus(1, kStatusCancelled);
  stop.Request();
  frame.Close();

  EXPECT_EQ(view.rows[1], kStatusCancelled);
  EXPECT_EQ(result.sources[1].status, kStatusCancelled);
  EXPECT_EQ(result.sources[2].status, kStatusPending);
  EXPECT_EQ(view.captions.back(), kCaptionAborted);
  EXPECT_EQ(view.completion, u"Process aborted by user -> /out");
  EXPECT_TRUE(result.stopped);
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

TEST(SourceNamesView, ShowsEveryReportedPathUnderItsName) {
  LoggingView view;
  SourceNamesView named(view, {{u"/run/import0/Inbox.nsf", u"/home/ann/Inbox.dxl"}, {u"/run/import1/x.nsf", u"/x.dxl"}});
  named.AddStatusRow(u"/run/import0/Inbox.nsf", u"Pending", u"");
  named.AddStatusRow(u"/mail/jdoe.nsf", u"Pending", u"");
  named.SetCaption(u"Getting Folders from File : /run/import1/x.nsf");
  named.SetCaption(u"/run/import0/Inbox.nsf and /run/import0/Inbox.nsf");
  named.SetCaption(u"Saving Folder Inbox...");
  named.ShowCompletion(u"Saving Complete", u"/out");
  EXPECT_EQ(view.rows, (std::vector<std::u16string>{u"/home/ann/Inbox.dxl|Pending|", u"/mail/jdoe.nsf|Pending|"}));
  EXPECT_EQ(view.captions, (std::vector<std::u16string>{u"Getting Folders from File : /x.dxl",
                                                        u"/home/ann/Inbox.dxl and /home/ann/Inbox.dxl",
                                                        u"Saving Folder Inbox..."}));
  EXPECT_EQ(view.completion, u"Saving Complete -> /out");
}

}  // namespace
}  // namespace ostrel
