// The run's events in the saving page's words: what the page shows at the start and the end of
// a single-source and a list run, the folder bar and captions of a folder, the status rows,
// the completion dialog, and sources shown under the names the user gave them.
#include "ui/pages/run_wording.h"

#include <gtest/gtest.h>

#include "ui/pages/run_facts.h"
#include "ui/pages/run_texts.h"

namespace ostrel::ui {
namespace {

struct NullBar : ProgressTarget {
  // Keeps only the last position and text it was given; it always claims to be visible.
  void SetPos(int pos) override { last = pos; }
  void SetText(std::u16string_view text) override { this->text = text; }
  bool IsVisible() const override { return true; }
  int last = -1;
  std::u16string text;
};

// Keeps the calls of the page as lines of text.
struct LoggingView : RunView {
  // bars is indexed by the RunBar value, so it holds one NullBar for each of the three bars.
  ProgressTarget& Bar(RunBar bar) override { return bars[static_cast<int>(bar)]; }
  void ShowBar(RunBar bar, bool shown) override {
    Log("bar " + std::to_string(static_cast<int>(bar)) + (shown ? " shown" : " hidden"));
  }
  void SetCaption(std::u16string_view text) override { captions.emplace_back(text); }
  void ShowCaption(bool) override {}
  void ShowStatusList(bool shown) override { Log(shown ? "list shown" : "list hidden"); }
  void ClearStatusRows() override { rows.clear(); }
  void AddStatusRow(std::u16string_view file, std::u16string_view status,
                    std::u16string_view server) override {
    rows.push_back(std::u16string(file) + u"|" + std::u16string(status) + u"|" + std::u16string(server));
  }
  // Replaces the whole row string with the status alone, so later checks compare rows with bare
  // status texts.
  void SetStatus(int row, std::u16string_view status) override {
    rows.at(static_cast<std::size_t>(row)) = std::u16string(status);
  }
  void ShowRunButtons(bool running) override { Log(running ? "running" : "idle"); }
  void SetStepNumber(int step) override { Log("step " + std::to_string(step)); }
  // Never offers a new destination when a path is too long.
  std::optional<NewDestination> AskPathTooLong(std::u16string_view) override { return std::nullopt; }
  void ShowCompletion(std::u16string_view title, std::u16string_view folder,
                      const CompletionFacts& shown) override {
    completion = std::u16string(title) + u" -> " + std::u16string(folder);
    facts = shown;
  }
  void Log(const std::string& line) { log.push_back(line); }

  NullBar bars[3];
  std::vector<std::string> log;
  std::vector<std::u16string> captions;
  std::vector<std::u16string> rows;
  std::u16string completion;
  CompletionFacts facts;
};

TEST(PageRunWording, ASingleSourceRunShowsItsFoldersAndPointsAtItsOutputFolder) {
  LoggingView view;
  PageRunWording wording(view);
  wording.RunStarted({false, {{u"/m/jdoe.nsf", u"", SourceState::Pending, {}}}});
  // Folder 1 of 3 sets the folder bar to 33, that is 1 * 100 / 3 in integer division, and writes
  // the count into its text.
  wording.SourceConverting(0);
  wording.FolderStarted({u"/m/jdoe.nsf", u"Projects\\2009\\", 1, 3});
  EXPECT_EQ(view.bars[0].last, 33);
  EXPECT_EQ(view.bars[0].text, u"Saving Folder 1 of 3 ...");
  wording.SourceEnded(0, {u"/m/jdoe.nsf", u"", SourceState::Completed, {}});
  RunResult result;
  result.completion_folder = u"/out\\ConvertedItems";
  wording.RunEnded(result);

  // The page starts running and hides all three bars. Converting shows them, hides the status list
  // and moves to step 3. The end hides everything and goes idle.
  EXPECT_EQ(view.log, (std::vector<std::string>{"running", "bar 0 hidden", "bar 1 hidden", "bar 2 hidden",
                                                "bar 0 shown", "bar 1 shown", "bar 2 shown", "list hidden",
                                                "step 3", "bar 0 hidden", "bar 1 hidden", "bar 2 hidden",
                                                "list hidden", "idle"}));
  EXPECT_EQ(view.captions,
            (std::vector<std::u16string>{
                std::u16string(kCaptionInitializing), std::u16string(kCaptionInitializingSource),
                u"Saving Folder Projects\\2009\\...", std::u16string(kCaptionComplete)}));
  EXPECT_TRUE(view.rows.empty());
  EXPECT_EQ(view.completion, u"Saving Complete -> /out\\ConvertedItems");
  EXPECT_EQ(view.facts.lines, (std::vector<std::u16string>{u"Items converted: 0", u"Items without PDF: 0"}));
  EXPECT_TRUE(view.facts.report.empty()) << "a run without a report offers none";
  // The item and body progress the run reports go to bars 1 and 2; bar 0 stays the folder bar.
  EXPECT_EQ(wording.ItemsProgress(), &view.bars[1]);
  EXPECT_EQ(wording.BodyProgress(), &view.bars[2]);
}

TEST(PageRunWording, AListRunShowsARowPerSourceAndAStopShowsTheAbortedRun) {
  LoggingView view;
  PageRunWording wording(view);
  wording.RunStarted({true,
                      {{u"/m/a.nsf", u"", SourceState::Pending, {}},
                       {u"/m/b.nsf", u"Alpha", SourceState::Pending, {}},
                       {u"c.nsf", u"", SourceState::Pending, {}}}});
  // A list run adds one row per source. The row reads path, state text and server name, and the
  // server part is empty when none was given.
  EXPECT_EQ(view.rows, (std::vector<std::u16string>{u"/m/a.nsf|Pending|", u"/m/b.nsf|Pending|Alpha",
                                                    u"c.nsf|Pending|"}));
  wording.SourceStarted(0);
  EXPECT_EQ(view.rows[0], kStatusProcessing);
  EXPECT_EQ(view.captions.back(), u"Getting Folders from File : /m/a.nsf");
  const std::pair<SourceState, std::u16string_view> ends[] = {{SourceState::Completed, kStatusCompleted},
                                                              {SourceState::Failed, kStatusFailed},
                                                              {SourceState::Cancelled, kStatusCancelled}};
  // Each ending overwrites row 1 with its state's text, so only the last state stays.
  for (const auto& [state, text] : ends) {
    wording.SourceEnded(1, {u"/m/b.nsf", u"Alpha", state, {}});
    EXPECT_EQ(view.rows[1], text);
  }
  RunResult result;
  result.stopped = true;
  result.completion_folder = u"/out";
  wording.RunEnded(result);

  // After a stop, a source that never started keeps its Pending row, and the caption and
  // completion title say the run was aborted.
  EXPECT_EQ(view.rows[2], u"c.nsf|Pending|");
  EXPECT_EQ(view.captions.back(), kCaptionAborted);
  EXPECT_EQ(view.completion, u"Process aborted by user -> /out");
}

TEST(PageRunWording, ShowsEveryReportedPathUnderItsName) {
  LoggingView view;
  // Maps the run's import paths to the paths the user chose. Paths without an entry, such as
  // /mail/jdoe.nsf, are shown as they are, both in rows and in captions.
  PageRunWording wording(
      view, {{u"/run/import0/Inbox.nsf", u"/home/ann/Inbox.dxl"}, {u"/run/import1/x.nsf", u"/x.dxl"}});
  wording.RunStarted({true,
                      {{u"/run/import0/Inbox.nsf", u"", SourceState::Pending, {}},
                       {u"/mail/jdoe.nsf", u"", SourceState::Pending, {}},
                       {u"/run/import1/x.nsf", u"", SourceState::Pending, {}}}});
  wording.SourceStarted(2);
  wording.FolderStarted({u"/run/import1/x.nsf", u"Inbox\\", 1, 1});
  RunResult result;
  result.completion_folder = u"/out";
  wording.RunEnded(result);
  EXPECT_EQ(view.rows, (std::vector<std::u16string>{u"/home/ann/Inbox.dxl|Pending|",
                                                    u"/mail/jdoe.nsf|Pending|", u"Processing..."}));
  EXPECT_EQ(view.captions, (std::vector<std::u16string>{
                               std::u16string(kCaptionInitializing), u"Getting Folders from File : /x.dxl",
                               u"Saving Folder Inbox\\...", std::u16string(kCaptionComplete)}));
  EXPECT_EQ(view.completion, u"Saving Complete -> /out");
}

// With worker processes several folders are converted at once: the caption and the folder bar
// stay with the folder whose items the item bar counts until the run brings another into view.
TEST(PageRunWording, WithWorkersTheCaptionAndFolderBarFollowTheFolderInView) {
  LoggingView view;
  PageRunWording wording(view);
  wording.RunStarted({false, {{u"/m/jdoe.nsf", u"", SourceState::Pending, {}}}});
  wording.FolderStarted({u"/m/jdoe.nsf", u"($Inbox)\\", 1, 4});
  // A second folder started while the first is still counted leaves the caption and folder bar on
  // the first. 1 of 4 gives 25.
  wording.FolderStarted({u"/m/jdoe.nsf", u"($Sent)\\", 2, 4, true, false});
  EXPECT_EQ(view.captions.back(), u"Saving Folder Inbox...");
  EXPECT_EQ(view.bars[0].last, 25);
  EXPECT_EQ(view.bars[0].text, u"Saving Folder 1 of 4 ...");
  // Once the run brings the Sent folder into view, the caption shows its plain name and the bar
  // moves to 2 of 4, which is 50.
  wording.FolderInView({u"/m/jdoe.nsf", u"($Sent)\\", 2, 4, true, false});
  EXPECT_EQ(view.captions.back(), u"Saving Folder Sent...");
  EXPECT_EQ(view.bars[0].last, 50);
  EXPECT_EQ(view.bars[0].text, u"Saving Folder 2 of 4 ...");
}

// The completion's facts, written out by hand from the result: every kind of fact, sources
// under the names the user gave them, control characters from the mail escaped.
TEST(RunFactLines, NameEverythingThatDidNotComeOutWhole) {
  RunResult result;
  result.sources = {{u"/run/import0/a.nsf", u"", SourceState::Completed, {}, 3},
                    {u"/m/b.nsf", u"Hub", SourceState::Failed, u"Database not found", 0},
                    {u"/m/c.nsf", u"", SourceState::Cancelled, {}, 1}};
  result.items_converted = 7;
  result.items_already_converted = 2;
  result.damaged_items = {{u"/out\\A\\Inbox\\",
                           u"Budget\x1b[2J.pdf",
                           {"converted with a damaged body", "attachment x.bin not saved"}}};
  result.unsaved_items = {{u"/out\\A\\Sent\\", u"Plan.pdf", "the PDF was not made"}};
  result.skipped_folders = {
      {u"/run/import0/a.nsf", u"Projects\\2009\\", "the output path would be too long"}};
  result.incomplete_folders = {{u"/m/c.nsf", u"($Inbox)\\", "3 entries could not be read"}};
  result.unfiled_folder = u"Unfiled";
  // Stands in for the user's names: only the import path gets another name.
  auto named = [](const std::u16string& path) {
    return path == u"/run/import0/a.nsf" ? std::u16string(u"/home/ann/a.dxl") : path;
  };
  // The 5 passed in becomes "Items not reached". The 4 unfiled documents match the sources' last
  // counts, 3, 0 and 1, added up. Output paths print with forward slashes, folder paths keep their
  // backslashes, and the escape character in a file name is written as \x1b.
  EXPECT_EQ(
      RunFactLines(result, 5, named),
      (std::vector<std::u16string>{
          u"Fail to save : /m/b.nsf (server Hub) - Database not found",
          u"Items converted: 7",
          u"Items already converted: 2",
          u"Items converted, but not whole: 1",
          u"  /out/A/Inbox/Budget\\x1b[2J.pdf - converted with a damaged body; attachment x.bin not saved",
          u"Items without PDF: 1",
          u"  /out/A/Sent/Plan.pdf - the PDF was not made",
          u"Items not reached: 5",
          u"Folders skipped: 1",
          u"  Projects\\2009\\ of /home/ann/a.dxl - the output path would be too long",
          u"Folders not read whole: 1",
          u"  ($Inbox)\\ of /m/c.nsf - 3 entries could not be read",
          u"Documents in no converted folder: 4 (converted into Unfiled)",
      }));

  // A whole run lists only the converted count and the zero "without PDF" line.
  RunResult whole;
  whole.sources = {{u"/m/a.nsf", u"", SourceState::Completed, {}, 0}};
  whole.items_converted = 3;
  EXPECT_EQ(RunFactLines(whole, 0, named),
            (std::vector<std::u16string>{u"Items converted: 3", u"Items without PDF: 0"}));
}

}  // namespace
}  // namespace ostrel::ui
