// A stop request during a list run: the source being saved finishes its current item and is
// "Saving cancelled by user", the sources before it are "Process Completed", those after it
// stay "Pending"; the run ends with the captions and completion dialog of a stopped run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "conversion/conversion_run.h"
#include "conversion/run_texts.h"
#include "e2e_support.h"
#include "platform/os/stop_flag.h"
#include "platform/os/text.h"
#include "platform/os/user_dialogs.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

namespace fs = std::filesystem;

class Bar : public ProgressTarget {
 public:
  explicit Bar(std::function<void(std::u16string_view)> on_text = {}) : on_text_(std::move(on_text)) {}
  void SetPos(int pos) override { positions.push_back(pos); }
  void SetText(std::u16string_view text) override {
    texts.emplace_back(text);
    if (on_text_) on_text_(text);
  }
  bool IsVisible() const override { return true; }
  std::vector<int> positions;
  std::vector<std::u16string> texts;

 private:
  std::function<void(std::u16string_view)> on_text_;
};

// Records what the run shows; asks the run to stop (its stop flag and the engine's, as the
// Stop button does) when the item bar first moves while the row stop_row is being processed.
class StoppingView : public RunView {
 public:
  StoppingView(int stop_row, StopFlag& stop, NotesEngine& engine)
      : stop_row_(stop_row), stop_(stop), engine_(engine) {}

  ProgressTarget& Bar(RunBar bar) override {
    return bar == RunBar::Folder ? folder_ : bar == RunBar::Item ? item_ : body_;
  }
  void ShowBar(RunBar, bool) override {}
  void SetCaption(std::u16string_view text) override { captions.emplace_back(text); }
  void ShowCaption(bool) override {}
  void ShowStatusList(bool) override {}
  void ClearStatusRows() override { rows.clear(); }
  void AddStatusRow(std::u16string_view, std::u16string_view status, std::u16string_view) override {
    rows.emplace_back(status);
  }
  void SetStatus(int row, std::u16string_view status) override {
    rows.at(static_cast<std::size_t>(row)) = status;
    if (status == kStatusProcessing) processing_ = row;
  }
  void ShowRunButtons(bool) override {}
  std::optional<NewDestination> AskPathTooLong(std::u16string_view) override { return std::nullopt; }
  void ShowCompletion(std::u16string_view title, std::u16string_view folder) override {
    completion_title = title;
    completion_folder = folder;
  }

  std::vector<std::u16string> rows;
  std::vector<std::u16string> captions;
  std::u16string completion_title, completion_folder;

 private:
  int stop_row_;
  StopFlag& stop_;
  NotesEngine& engine_;
  int processing_ = -1;
  ostrel::e2e::Bar folder_, body_;
  ostrel::e2e::Bar item_{[this](std::u16string_view) {
    if (processing_ == stop_row_ && !stop_.Requested()) {
      stop_.Request();
      engine_.RequestStop();
    }
  }};
};

long CountPdfs(const std::string& dir) {
  if (!fs::exists(dir)) return 0;
  long n = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().extension() == ".pdf") ++n;
  return n;
}

TEST(ListRunStop, StopDuringTheSecondOfFourSources) {
  InstallPrinter();
  ::setenv("OSTREL_RTFPRINT", test::BinPath("rtfprint").c_str(), 1);
  const std::string work = test::MakeTempFolder("stop");
  RunInputs inputs;
  inputs.source_mode = SourceMode::List;
  for (const char* name : {"one", "two", "three", "four"}) {
    const std::string path = work + "/" + name + ".nsf";
    GenerateMailbox("bench", path, 3);
    inputs.source_list.push_back(Utf8ToUtf16(path));
    inputs.server_list.emplace_back();
  }
  inputs.list_destination_root = Utf8ToUtf16(work + "/out");
  inputs.pdf_settings.paper_size = u"A4";

  NotesEngine engine;
  ASSERT_EQ(engine.Initialize(), 1);
  StopFlag stop;
  StoppingView view(1, stop, engine);
  std::ostringstream messages;
  StreamDialogs dialogs(messages);
  ConversionRun run(engine, inputs, view, dialogs, stop);
  EXPECT_EQ(run.RunConversion(), 1);

  EXPECT_EQ(view.rows, (std::vector<std::u16string>{std::u16string(kStatusCompleted), std::u16string(kStatusCancelled),
                                                    std::u16string(kStatusPending), std::u16string(kStatusPending)}));
  EXPECT_EQ(view.captions.back(), kCaptionAborted);
  EXPECT_EQ(view.completion_title, kCompletionTitleAborted);
  EXPECT_EQ(view.completion_folder, inputs.list_destination_root);
  EXPECT_FALSE(run.Running());

  const RunResult& result = run.Result();
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.AllSaved());
  // Source one complete; of source two only the item being saved when the stop came.
  const long first = CountPdfs(work + "/out/ONE");
  EXPECT_GT(first, 0);
  EXPECT_EQ(CountPdfs(work + "/out/TWO"), 1);
  EXPECT_FALSE(fs::exists(work + "/out/THREE"));
  EXPECT_EQ(result.items_converted, first + 1);
  EXPECT_TRUE(result.unsaved_items.empty());
  EXPECT_EQ(messages.str(), "");
}

}  // namespace
}  // namespace ostrel::e2e
