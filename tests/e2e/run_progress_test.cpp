// What a single-source run tells: each folder as it starts (its number of the count), the items
// progress before each item, how the source and the run ended, and the completion folder
// "ConvertedItems"; with worker processes, the items progress as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "conversion/conversion_run.h"
#include "conversion/run_driver.h"
#include "e2e_support.h"
#include "naming/output_folders.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

// Keeps every position and text in the order the run gives them, and always reports itself
// visible.
struct RecordingBar : ProgressTarget {
  void SetPos(int pos) override { positions.push_back(pos); }
  void SetText(std::u16string_view text) override { texts.emplace_back(text); }
  bool IsVisible() const override { return true; }
  std::vector<int> positions;
  std::vector<std::u16string> texts;
};

// The defaults list_run = true and stopped = true are the opposite of what this single-source run
// should report, so a RunStarted or RunEnded that never arrives makes the checks below fail.
struct RecordingEvents : RunEvents {
  void RunStarted(const RunStart& start) override {
    list_run = start.list_run;
    sources = start.sources.size();
  }
  void SourceConverting(std::size_t) override { ++converting; }
  void SourceEnded(std::size_t, const SourceStatus& status) override { ended.push_back(status.status); }
  void FolderStarted(const FolderStart& folder) override {
    // Each folder is kept as "number/count name", for example "2/3 Empty Folder\\".
    folders.push_back(std::to_string(folder.number) + "/" + std::to_string(folder.count) + " " +
                      N(folder.folder));
  }
  void RunEnded(const RunResult& result) override {
    run_ended = true;
    stopped = result.stopped;
    completion_folder = result.completion_folder;
  }
  // The items bar and the body bar are separate objects, so each one's history can be checked on
  // its own.
  ProgressTarget* ItemsProgress() override { return &item; }
  ProgressTarget* BodyProgress() override { return &body; }
  RecordingBar item, body;
  bool list_run = true;
  std::size_t sources = 0;
  int converting = 0;
  std::vector<SourceState> ended;
  std::vector<std::string> folders;
  bool run_ended = false, stopped = true;
  std::u16string completion_folder;
};

TEST(SingleSourceRun, FoldersItemsAndCompletion) {
  InstallPrinter();
  ::setenv("OSTREL_RTFPRINT", test::BinPath("rtfprint").c_str(), 1);
  const std::string work = test::MakeTempFolder("progress");
  const std::string nsf = work + "/sample.nsf";
  GenerateMailbox("sample", nsf);

  NotesEngine engine;
  ASSERT_EQ(engine.Initialize(), 1);
  RunInputs inputs;
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = Utf8ToUtf16(nsf);
  std::vector<std::u16string> scanned;
  // The mailbox is scanned before the run, the same way the preview does it, and the scan must
  // return 1.
  ASSERT_EQ(engine.ScanMailbox(inputs.source_path, u"", scanned, true), 1);  // as the preview does
  // The expected texts below show that My Contacts holds three items, Empty Folder none and
  // Projects\2009 one, which makes four in total.
  inputs.folder_list = {{u"My Contacts\\"}, {u"Empty Folder\\"}, {u"Projects\\2009\\"}};
  inputs.destination_root = Utf8ToUtf16(work + "/out");
  inputs.output_folder_name = ConvertedItemsFolderName(inputs.destination_root);
  // Letter paper is checked at the end through pdfinfo, as 612 x 792 points.
  inputs.pdf_settings.paper_size = u"letter";

  RecordingEvents events;
  std::ostringstream messages;
  StreamDialogs dialogs(messages);
  // Nothing ever requests this flag, so the run goes on to its end.
  const StopFlag stop;
  ConversionRun run(engine, inputs, events, dialogs, stop);
  EXPECT_EQ(run.RunConversion(), 1);

  EXPECT_EQ(events.folders,
            (std::vector<std::string>{"1/3 My Contacts\\", "2/3 Empty Folder\\", "3/3 Projects\\2009\\"}));
  // Item i of n sets i*100/n, truncated: 1/3 gives 33, 2/3 gives 66, 3/3 gives 100 and 1/1 gives
  // 100. The empty folder adds no entry.
  EXPECT_EQ(events.item.positions, (std::vector<int>{33, 66, 100, 100}));
  EXPECT_EQ(events.item.texts,
            (std::vector<std::u16string>{u"Saving Item 1 of 3 ...", u"Saving Item 2 of 3 ...",
                                         u"Saving Item 3 of 3 ...", u"Saving Item 1 of 1 ..."}));
  EXPECT_EQ(events.body.positions.back(), 100);
  EXPECT_FALSE(events.list_run);
  EXPECT_EQ(events.sources, 1u);
  EXPECT_EQ(events.converting, 1);
  EXPECT_EQ(events.ended, std::vector<SourceState>{SourceState::Completed});
  EXPECT_TRUE(events.run_ended);
  EXPECT_FALSE(events.stopped);
  // The completion folder is the destination root, then a backslash, then the name from
  // ConvertedItemsFolderName.
  EXPECT_EQ(events.completion_folder, Utf8ToUtf16(work + "/out") + u"\\ConvertedItems");

  const RunResult& result = run.Result();
  EXPECT_TRUE(result.AllSaved());
  EXPECT_EQ(result.items_converted, 4);
  ASSERT_EQ(result.sources.size(), 1u);
  EXPECT_EQ(result.sources[0].status, SourceState::Completed);
  // The empty folder is still created in the output.
  EXPECT_TRUE(test::FileExists(work + "/out/ConvertedItems/Empty Folder"));
  const std::string info = test::RunCapture(
      "pdfinfo " + Quote(work + "/out/ConvertedItems/Projects/2009/Project archive 2009.pdf"));
  EXPECT_NE(info.find("612 x 792"), std::string::npos) << info;  // letter
  // Any dialog the run raised would have been written to messages.
  EXPECT_EQ(messages.str(), "");
}

TEST(SingleSourceRun, WorkerProcessesMoveTheItemBarAsOneWorkerDoes) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("progress-jobs");
  const std::string nsf = work + "/sample.nsf";
  GenerateMailbox("sample", nsf);
  NotesEngine engine;
  ASSERT_EQ(engine.Initialize(), 1);
  RunInputs inputs;
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = Utf8ToUtf16(nsf);
  std::vector<std::u16string> scanned;
  ASSERT_EQ(engine.ScanMailbox(inputs.source_path, u"", scanned, true), 1);
  inputs.folder_list = {{u"My Contacts\\"}, {u"Projects\\2009\\"}};
  inputs.destination_root = Utf8ToUtf16(work + "/out");
  inputs.output_folder_name = ConvertedItemsFolderName(inputs.destination_root);

  RecordingEvents events;
  std::ostringstream messages;
  StreamDialogs dialogs(messages);
  const StopFlag stop;
  const RunResult result =
      ConvertSources(engine, inputs, events, dialogs, stop, {2, test::BinPath("ostrelconv")});
  EXPECT_EQ(result.items_converted, 4);
  // The two folders go to two workers. The item bar follows the folder in view: a folder shows
  // from when it comes into view (one converted whole meanwhile never shows), and the folder in
  // view ends its bar full on its last item.
  const std::vector<int>& positions = events.item.positions;
  EXPECT_GE(std::count(positions.begin(), positions.end(), 100), 1);
  // Folders of three items and of one item can only give 33, 66 or 100.
  for (int position : positions) EXPECT_TRUE(position == 33 || position == 66 || position == 100) << position;
  const std::vector<std::u16string>& texts = events.item.texts;
  const std::vector<std::u16string> possible{u"Saving Item 1 of 1 ...", u"Saving Item 1 of 3 ...",
                                             u"Saving Item 2 of 3 ...", u"Saving Item 3 of 3 ..."};
  for (const std::u16string& text : texts)
    EXPECT_NE(std::find(possible.begin(), possible.end(), text), possible.end()) << Utf16ToUtf8(text);
  // At least one folder's last item must have been shown: 1 of 1 or 3 of 3.
  const bool a_folder_ended_in_view =
      std::find(texts.begin(), texts.end(), u"Saving Item 1 of 1 ...") != texts.end() ||
      std::find(texts.begin(), texts.end(), u"Saving Item 3 of 3 ...") != texts.end();
  EXPECT_TRUE(a_folder_ended_in_view);
  // The folders are counted over the source, whichever worker starts them.
  std::vector<std::string> folders = events.folders;
  // Either worker may report first, so the list is sorted; after that "1/2 ..." comes before "2/2
  // ...".
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0].substr(0, 4), "1/2 ");
  EXPECT_EQ(folders[1].substr(0, 4), "2/2 ");
}

}  // namespace
}  // namespace ostrel::e2e
