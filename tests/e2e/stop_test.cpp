// A stop request during a list run: the source being saved finishes its current item and is
// cancelled, the sources before it completed, those after it stay pending; the run ends as a
// stopped run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "conversion/conversion_run.h"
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

// Records the run's events; asks the run to stop (its stop flag and the engine's, as the Stop
// button does) when the items progress first moves while source stop_source is being read or
// converted.
class StoppingEvents : public RunEvents {
 public:
  StoppingEvents(std::size_t stop_source, StopFlag& stop, NotesEngine& engine)
      : stop_source_(stop_source), stop_(stop), engine_(engine) {}

  void RunStarted(const RunStart& start) override {
    states.assign(start.sources.size(), SourceState::Pending);
  }
  void SourceStarted(std::size_t index) override { current_ = index; }
  void SourceEnded(std::size_t index, const SourceStatus& status) override {
    states.at(index) = status.status;
  }
  void RunEnded(const RunResult& result) override {
    ended = true;
    stopped = result.stopped;
    completion_folder = result.completion_folder;
  }
  ProgressTarget* ItemsProgress() override { return &items_; }

  std::vector<SourceState> states;
  bool ended = false, stopped = false;
  std::u16string completion_folder;

 private:
  std::size_t stop_source_;
  StopFlag& stop_;
  NotesEngine& engine_;
  std::size_t current_ = 0;
  ostrel::e2e::Bar items_{[this](std::u16string_view) {
    if (current_ == stop_source_ && !stop_.Requested()) {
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
  StoppingEvents events(1, stop, engine);
  std::ostringstream messages;
  StreamDialogs dialogs(messages);
  ConversionRun run(engine, inputs, events, dialogs, stop);
  EXPECT_EQ(run.RunConversion(), 1);

  EXPECT_EQ(events.states, (std::vector<SourceState>{SourceState::Completed, SourceState::Cancelled,
                                                     SourceState::Pending, SourceState::Pending}));
  EXPECT_TRUE(events.ended);
  EXPECT_TRUE(events.stopped);
  EXPECT_EQ(events.completion_folder, inputs.list_destination_root);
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
