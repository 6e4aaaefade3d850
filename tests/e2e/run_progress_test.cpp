// What a single-source run shows: the folder bar before each folder, the item bar before each
// item, the captions, and the completion dialog pointing at the "ConvertedItems" folder; with
// worker processes, the item bar as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "conversion/conversion_run.h"
#include "conversion/run_driver.h"
#include "conversion/run_texts.h"
#include "e2e_support.h"
#include "naming/output_folders.h"
#include "platform/os/text.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

struct RecordingBar : ProgressTarget {
  void SetPos(int pos) override { positions.push_back(pos); }
  void SetText(std::u16string_view text) override { texts.emplace_back(text); }
  bool IsVisible() const override { return true; }
  std::vector<int> positions;
  std::vector<std::u16string> texts;
};

struct RecordingView : RunView {
  ProgressTarget& Bar(RunBar bar) override {
    return bar == RunBar::Folder ? folder : bar == RunBar::Item ? item : body;
  }
  void ShowBar(RunBar, bool) override {}
  void SetCaption(std::u16string_view text) override { captions.emplace_back(text); }
  void ShowCaption(bool) override {}
  void ShowStatusList(bool shown) override { status_list_shown = shown; }
  void ClearStatusRows() override {}
  void AddStatusRow(std::u16string_view, std::u16string_view, std::u16string_view) override { ++rows; }
  void SetStatus(int, std::u16string_view) override {}
  void ShowRunButtons(bool running) override { buttons.push_back(running); }
  std::optional<NewDestination> AskPathTooLong(std::u16string_view) override { return std::nullopt; }
  void ShowCompletion(std::u16string_view t, std::u16string_view f) override {
    title = t;
    completion_folder = f;
  }
  RecordingBar folder, item, body;
  std::vector<std::u16string> captions;
  std::vector<bool> buttons;
  bool status_list_shown = true;
  int rows = 0;
  std::u16string title, completion_folder;
};

TEST(SingleSourceRun, BarsCaptionsAndCompletion) {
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
  ASSERT_EQ(engine.ScanMailbox(inputs.source_path, u"", scanned, true), 1);  // as the preview does
  inputs.folder_list = {{u"My Contacts\\"}, {u"Empty Folder\\"}, {u"Projects\\2009\\"}};
  inputs.destination_root = Utf8ToUtf16(work + "/out");
  inputs.output_folder_name = ConvertedItemsFolderName(inputs.destination_root);
  inputs.pdf_settings.paper_size = u"letter";

  RecordingView view;
  std::ostringstream messages;
  StreamDialogs dialogs(messages);
  const StopFlag stop;
  ConversionRun run(engine, inputs, view, dialogs, stop);
  EXPECT_EQ(run.RunConversion(), 1);

  EXPECT_EQ(view.folder.positions, (std::vector<int>{0, 33, 66, 100}));
  EXPECT_EQ(view.folder.texts, (std::vector<std::u16string>{u"Saving Folder 1 of 3 ...", u"Saving Folder 2 of 3 ...",
                                                            u"Saving Folder 3 of 3 ..."}));
  EXPECT_EQ(view.item.positions, (std::vector<int>{0, 33, 66, 100, 100}));
  EXPECT_EQ(view.item.texts, (std::vector<std::u16string>{u"Saving Item 1 of 3 ...", u"Saving Item 2 of 3 ...",
                                                          u"Saving Item 3 of 3 ...", u"Saving Item 1 of 1 ..."}));
  EXPECT_EQ(view.body.positions.back(), 100);
  EXPECT_EQ(view.captions.front(), kCaptionInitializing);
  EXPECT_NE(std::find(view.captions.begin(), view.captions.end(), u"Saving Folder Empty Folder\\..."),
            view.captions.end());
  EXPECT_EQ(view.captions.back(), kCaptionComplete);
  EXPECT_EQ(view.buttons, (std::vector<bool>{true, false}));
  EXPECT_FALSE(view.status_list_shown);
  EXPECT_EQ(view.rows, 0);
  EXPECT_EQ(view.title, kCompletionTitleComplete);
  EXPECT_EQ(view.completion_folder, Utf8ToUtf16(work + "/out") + u"\\ConvertedItems");

  const RunResult& result = run.Result();
  EXPECT_TRUE(result.AllSaved());
  EXPECT_EQ(result.items_converted, 4);
  ASSERT_EQ(result.sources.size(), 1u);
  EXPECT_EQ(result.sources[0].status, kStatusCompleted);
  EXPECT_TRUE(test::FileExists(work + "/out/ConvertedItems/Empty Folder"));
  const std::string info = test::RunCapture("pdfinfo " + Quote(work + "/out/ConvertedItems/Projects/2009/Project archive 2009.pdf"));
  EXPECT_NE(info.find("612 x 792"), std::string::npos) << info;  // letter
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

  RecordingView view;
  std::ostringstream messages;
  StreamDialogs dialogs(messages);
  const StopFlag stop;
  const RunResult result = ConvertSources(engine, inputs, view, dialogs, stop, {2, test::BinPath("ostrelconv")});
  EXPECT_EQ(result.items_converted, 4);
  // The two folders go to two workers, whose items may come in any order.
  std::vector<int> positions = view.item.positions;
  std::sort(positions.begin(), positions.end());
  EXPECT_EQ(positions, (std::vector<int>{0, 33, 66, 100, 100}));
  std::vector<std::u16string> texts = view.item.texts;
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Saving Item 1 of 1 ...", u"Saving Item 1 of 3 ...",
                                                u"Saving Item 2 of 3 ...", u"Saving Item 3 of 3 ..."}));
}

}  // namespace
}  // namespace ostrel::e2e
