// Concurrent conversions through the real print chain: two ostrelconv runs at once as the same
// user, and runs with several workers (--jobs), checked against nsfgen's summaries and against
// one-worker runs.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "conversion/run_driver.h"
#include "e2e_support.h"
#include "expected_tree.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/text.h"
#include "platform/notesapi/nsf_writer.h"
#include "report/report_reader.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<nsfgen::SummaryView> BenchMailbox(const std::string& path, int items, std::uint32_t seed) {
  nsfgen::Options options;
  options.profile = "bench";
  options.items = items;
  options.seed = seed;
  std::vector<nsfgen::SummaryView> summary;
  std::string error;
  EXPECT_TRUE(nsfgen::Generate(options, path, &summary, &error)) << error;
  return summary;
}

// The views a list run converts, in its order: every listed one but the "$All" views.
std::vector<std::string> ConvertedViews(const std::string& nsf) {
  const CommandResult listed = RunOstrelconv("--list-folders " + Quote(nsf));
  EXPECT_EQ(listed.exit_code, 0) << listed.err;
  std::vector<std::string> views;
  std::istringstream in(listed.out);
  for (std::string line; std::getline(in, line);)
    if (!Contains(line, "$All")) views.push_back(line);
  return views;
}

// The tree below root is exactly the expected one: every PDF and folder, and the number of
// files in every attachment folder.
void ExpectTree(const std::string& root, const ExpectedTree& expected) {
  std::set<std::string> actual;
  std::map<std::string, int> attachment_files;
  for (const std::string& path : TreeBelow(root)) {
    const auto folder =
        std::find_if(expected.attachment_folders.begin(), expected.attachment_folders.end(),
                     [&](const auto& f) { return path != f.first && path.rfind(f.first, 0) == 0; });
    if (folder != expected.attachment_folders.end())
      ++attachment_files[folder->first];
    else
      actual.insert(path);
  }
  std::set<std::string> wanted = expected.entries;
  for (const auto& [folder, count] : expected.attachment_folders) {
    wanted.insert(folder);
    EXPECT_EQ(attachment_files[folder], count) << root << folder;
  }
  EXPECT_EQ(actual, wanted) << root;
}

// Every e-mail's PDF shows its own subject, the text its file is named after: an item printed
// under another item's header or name breaks this.
void ExpectEmailsShowTheirNames(const std::string& root, const ExpectedTree& expected) {
  int checked = 0;
  for (const auto& [path, kind] : expected.kinds) {
    if (kind != "email") continue;
    std::string stem = fs::path(path).stem().string();
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back()))) stem.pop_back();
    EXPECT_TRUE(Contains(PdfText(root + path), stem)) << root << path;
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

// The tree with the numbers of default names (and any uniqueness digits after them) replaced
// by "#": what a run with several workers must share with a one-worker run.
std::multiset<std::string> TreeWithoutDefaultNumbers(const std::string& root) {
  static const std::regex numbered("(EmailName|CalenderName|TaskName|ContectName|JournalName)[0-9]+");
  std::multiset<std::string> tree;
  for (const std::string& path : TreeBelow(root)) tree.insert(std::regex_replace(path, numbered, "$1#"));
  return tree;
}

std::vector<std::string> RunFoldersLeft() {
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(RuntimeFolder()))
    if (e.path().filename().string().rfind("run-", 0) == 0) left.push_back(e.path().string());
  return left;
}

struct Started {
  std::optional<Process> process;
  std::string out, err;
  std::string Out() const { return test::ReadFile(out); }
  std::string Err() const { return test::ReadFile(err); }
};

Started StartOstrelconv(const std::vector<std::string>& args) {
  const std::string folder = test::MakeTempFolder("cmd");
  Started s{{}, folder + "/out", folder + "/err"};
  SpawnOptions options;
  options.stdout_path = s.out;
  options.stderr_path = s.err;
  std::string error;
  s.process = Process::Start(test::BinPath("ostrelconv"), args, options, &error);
  EXPECT_TRUE(s.process.has_value()) << error;
  return s;
}

TEST(ConcurrentRuns, TwoMailboxesConvertedAtOnceKeepEveryItemInItsOwnTree) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("two");
  const std::vector<std::string> names = {"north", "south"};
  std::vector<ExpectedTree> expected;
  std::vector<Started> runs;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string nsf = work + "/" + names[i] + ".nsf";
    const auto summary = BenchMailbox(nsf, 30, static_cast<std::uint32_t>(11 + i));
    expected.push_back(ComputeExpectedTree(summary, ConvertedViews(nsf), ContactFullNames(nsf)));
  }
  // Both at once, one worker each: the same fixed work-file names in both print chains.
  for (const std::string& name : names)
    runs.push_back(StartOstrelconv(
        {"--convert", work + "/" + name + ".nsf", "--dest", work + "/out-" + name, "--jobs", "1"}));
  for (Started& run : runs) ASSERT_TRUE(run.process.has_value());
  for (Started& run : runs) EXPECT_EQ(run.process->Wait(), 0) << run.Out() << run.Err();

  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string out = runs[i].Out();
    EXPECT_TRUE(Contains(out, "Process Completed : " + work + "/" + names[i] + ".nsf")) << out;
    EXPECT_TRUE(Contains(out, "Items converted: " + std::to_string(expected[i].kinds.size()) + "\n")) << out;
    EXPECT_TRUE(Contains(out, "Items without PDF: 0\n")) << out;
    std::string upper = names[i];
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string root = work + "/out-" + names[i] + "/" + upper + "/";
    ExpectTree(root, expected[i]);
    ExpectEmailsShowTheirNames(root, expected[i]);
  }
  EXPECT_TRUE(RunFoldersLeft().empty()) << ::testing::PrintToString(RunFoldersLeft());
}

TEST(Jobs, ListRunWithWorkersGivesTheTreeOfOneWorker) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("jobs");
  BenchMailbox(work + "/east.nsf", 10, 21);
  BenchMailbox(work + "/west.nsf", 10, 22);
  GenerateMailbox("edge", work + "/edge.nsf");
  const std::string sources =
      Quote(work + "/east.nsf") + " " + Quote(work + "/edge.nsf") + " " + Quote(work + "/west.nsf");
  // The edge mailbox's damaged body makes the status 1 in both.
  const CommandResult one =
      RunOstrelconv("--convert " + sources + " --dest " + Quote(work + "/one") + " --jobs 1");
  ASSERT_EQ(one.exit_code, 1) << one.out << one.err;
  const CommandResult three =
      RunOstrelconv("--convert " + sources + " --dest " + Quote(work + "/three") + " --jobs 3 --verbose");
  ASSERT_EQ(three.exit_code, 1) << three.out << three.err;

  for (const char* folder : {"EAST", "EDGE", "WEST"}) {
    const auto a = TreeWithoutDefaultNumbers(work + "/one/" + folder);
    EXPECT_GT(a.size(), 10u) << folder;
    EXPECT_EQ(a, TreeWithoutDefaultNumbers(work + "/three/" + folder)) << folder;
  }
  // The same statuses in source order, the same counts, the same item named as damaged.
  const auto summary = [](const std::string& out) { return out.substr(0, out.find("Time taken:")); };
  std::string expected = summary(one.out);
  for (std::size_t at; (at = expected.find(work + "/one")) != std::string::npos;)
    expected.replace(at, work.size() + 4, work + "/three");
  EXPECT_TRUE(Contains(expected, "/three/EDGE/Inbox/Damaged rich text - converted with a damaged body\n"))
      << expected;
  EXPECT_EQ(summary(three.out), expected);
  for (const std::string source : {"east", "edge", "west"}) {
    const std::string path = work + "/" + source + ".nsf";
    EXPECT_LT(three.err.find("Processing... : " + path), three.err.find("Process Completed : " + path))
        << three.err;
  }
  EXPECT_TRUE(Contains(three.err, "Saving Folder Inbox...")) << three.err;
  EXPECT_TRUE(RunFoldersLeft().empty()) << ::testing::PrintToString(RunFoldersLeft());
}

TEST(Jobs, SingleSourceIsSplitByFoldersThatKeepTheirOrder) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("split");
  const std::string nsf = work + "/edge.nsf";
  GenerateMailbox("edge", nsf);
  const std::string folders =
      " --folder 'Projects\\2009' --folder 'My Contacts' --folder 'Проекты'"
      " --folder Projects --folder 'Archive: 2010?' --folder '($Meetings)'";
  const CommandResult one =
      RunOstrelconv("--convert " + Quote(nsf) + folders + " --dest " + Quote(work + "/one") + " --jobs 1");
  ASSERT_EQ(one.exit_code, 0) << one.out << one.err;
  const CommandResult two = RunOstrelconv("--convert " + Quote(nsf) + folders + " --dest " +
                                          Quote(work + "/two") + " --jobs 2 --verbose");
  ASSERT_EQ(two.exit_code, 0) << two.out << two.err;
  EXPECT_EQ(TreeWithoutDefaultNumbers(work + "/one/ConvertedItems"),
            TreeWithoutDefaultNumbers(work + "/two/ConvertedItems"));
  EXPECT_TRUE(Contains(two.out, "Output folder: " + work + "/two/ConvertedItems\n")) << two.out;
  // "Projects\2009" and "Projects" share their output folder: one worker, in the given order.
  EXPECT_LT(two.err.find("Saving Folder Projects\\2009\\..."), two.err.find("Saving Folder Projects\\..."))
      << two.err;
  for (int k = 1; k <= 6; ++k)
    EXPECT_TRUE(Contains(two.err, "Saving Folder " + std::to_string(k) + " of 6 ...")) << two.err;
}

// A mailbox whose folder "Big" holds 480 items: four subjects over and over (an attachment
// with every eighth), every fifth without a subject and every 21st a task without one; "Small"
// holds ten. Each body names its entry, so that a PDF made under another item's name shows.
void WriteSplitMailbox(const std::string& path) {
  NsfWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(path, &error)) << error;
  const char* subjects[] = {"Weekly report", "Lunch", "Budget", "Re: Budget"};
  std::vector<LNNOTEID> big, small;
  for (int i = 0; i < 480; ++i) {
    NsfNote n;
    n.items = {TextItem("Form", {"Memo"}), TextItem("From", {"CN=Ann Lee/O=Acme"}),
               TextItem("Body", {"Body of entry " + std::to_string(i + 1)})};
    if (i % 21 == 20)
      n.items.push_back(DateItem("DueDate", {"2009-01-02"}));
    else if (i % 5 != 4)
      n.items.push_back(TextItem("Subject", {subjects[i % 4]}));
    if (i % 8 == 2) n.attachments = {{"note.txt", "attached to entry " + std::to_string(i + 1)}};
    big.push_back(writer.AddNote(n));
  }
  for (int i = 0; i < 10; ++i) {
    NsfNote n;
    n.items = {TextItem("Subject", {"Small " + std::to_string(i % 3)}), TextItem("Body", {"small"})};
    small.push_back(writer.AddNote(n));
  }
  writer.AddView("Big", true, big);
  writer.AddView("Small", true, small);
  ASSERT_TRUE(writer.Finish(&error)) << error;
}

// Every PDF below root has the text of the PDF at its path below reference.
void ExpectTextsOf(const std::string& reference, const std::string& root) {
  for (const std::string& path : TreeBelow(reference))
    if (path.ends_with(".pdf"))
      EXPECT_EQ(PdfText(root + "/" + path), PdfText(reference + "/" + path)) << path;
}

// A folder far larger than the rest is split between two workers, which convert its parts at
// once: the names (repeated subjects, default names, attachment folders), the texts and the
// report are those of one process, and the folder is told once.
TEST(Jobs, ALargeFolderSplitBetweenWorkersGetsTheNamesAndTextsOfOneProcess) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("bigsplit");
  const std::string nsf = work + "/split.nsf";
  WriteSplitMailbox(nsf);
  const std::string common = " --mode text --engine direct --dest ";
  const CommandResult one =
      RunOstrelconv("--convert " + Quote(nsf) + common + Quote(work + "/one") + " --jobs 1");
  ASSERT_EQ(one.exit_code, 0) << one.out << one.err;
  const std::string report = work + "/r.jsonl";
  const CommandResult two = RunOstrelconv("--convert " + Quote(nsf) + common + Quote(work + "/two") +
                                          " --jobs 2 --verbose --report " + Quote(report));
  ASSERT_EQ(two.exit_code, 0) << two.out << two.err;

  const std::set<std::string> tree = TreeBelow(work + "/one/SPLIT");
  // Written down by hand from the mailbox: the first items of each name, the last unnamed ones.
  for (const char* path :
       {"Big/Weekly report.pdf", "Big/Weekly report0.pdf", "Big/Lunch.pdf", "Big/Budget.pdf",
        "Big/BudgetAttachments/note.txt", "Big/Re_ Budget.pdf", "Big/EmailName0.pdf", "Big/TaskName0.pdf",
        "Big/TaskName21.pdf", "Big/EmailName91.pdf", "Small/Small 2.pdf", "Small/Small 00.pdf"})
    EXPECT_TRUE(tree.count(path)) << path;
  EXPECT_EQ(tree.size(), 2 + 490 + 2 * 60u);
  EXPECT_EQ(TreeBelow(work + "/two/SPLIT"), tree);
  ExpectTextsOf(work + "/one/SPLIT", work + "/two/SPLIT");
  EXPECT_TRUE(Contains(PdfText(work + "/two/SPLIT/Big/EmailName91.pdf"), "Body of entry 480"))
      << "the last one";

  // One folder start and end each; the parts ran at once: a later part's items end before the
  // first part's last.
  EXPECT_TRUE(Contains(two.out, "Items converted: 490\n")) << two.out;
  EXPECT_TRUE(Contains(two.err, "Saving Folder 2 of 2 ...")) << two.err;
  EXPECT_FALSE(Contains(two.err, "Saving Folder 3 of")) << two.err;
  for (const std::string line : {"Saving Folder 1 of 2 ...", "Saving Folder 2 of 2 ..."})
    EXPECT_EQ(two.err.find(line), two.err.rfind(line)) << line << "\n" << two.err;
  std::string error;
  const std::optional<Report> read = ReadReport(report, &error);
  ASSERT_TRUE(read) << error;
  std::set<long> entries;
  long last_of_first_part = -1, later_part_first = -1, at = 0;
  for (const ItemRecord& r : read->items) {
    ++at;
    if (!r.key.folder.starts_with("Big")) continue;
    EXPECT_TRUE(entries.insert(r.key.entry).second) << r.key.entry;
    EXPECT_EQ(r.status, ItemStatus::Converted) << r.key.entry;
    EXPECT_TRUE(tree.count(r.pdf.substr(6))) << r.pdf;
    if (r.key.entry == 240) last_of_first_part = at;
    if (r.key.entry == 241) later_part_first = at;
  }
  EXPECT_EQ(entries.size(), 480u);
  EXPECT_LT(later_part_first, last_of_first_part) << "the folder was converted in one piece";
  EXPECT_TRUE(RunFoldersLeft().empty()) << ::testing::PrintToString(RunFoldersLeft());
}

// A run stopped while both workers convert parts of the large folder, resumed with two workers,
// leaves the tree of one uninterrupted process.
TEST(Jobs, AStopInASplitFolderResumesToTheTreeOfOneProcess) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("splitstop");
  const std::string nsf = work + "/split.nsf";
  WriteSplitMailbox(nsf);
  const CommandResult one = RunOstrelconv("--convert " + Quote(nsf) + " --mode text --engine direct --dest " +
                                          Quote(work + "/one") + " --jobs 1");
  ASSERT_EQ(one.exit_code, 0) << one.out << one.err;

  const std::string report = work + "/r.jsonl";
  const std::vector<std::string> args = {"--convert", nsf,           "--mode", "text", "--engine", "direct",
                                         "--dest",    work + "/two", "--jobs", "2",    "--report", report};
  Started run = StartOstrelconv(args);
  ASSERT_TRUE(run.process.has_value());
  // About 200 of the 480 items of "Big" reported: both parts are under way.
  const auto reported = [&] {
    const std::string text = test::ReadFile(report);
    return std::count(text.begin(), text.end(), '\n');
  };
  for (int i = 0; i < 6000 && reported() < 200; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ::kill(run.process->Pid(), SIGINT);
  EXPECT_EQ(run.process->Wait(), 130) << run.Err();
  EXPECT_TRUE(Contains(run.Out(), "Run stopped\n")) << run.Out();
  // Stopped in both parts: items of each converted, items of each not reached.
  std::string error;
  const std::optional<Report> stopped = ReadReport(report, &error);
  ASSERT_TRUE(stopped) << error;
  std::set<std::pair<bool, std::string>> seen;  // (later part, status)
  for (const ItemRecord& r : stopped->items)
    if (r.key.folder.starts_with("Big")) seen.insert({r.key.entry > 240, std::string(StatusWord(r.status))});
  for (bool later : {false, true})
    for (const char* status : {"converted", "not reached"})
      EXPECT_TRUE(seen.count({later, status})) << later << " " << status;

  std::vector<std::string> again = args;
  again.insert(again.end(), {"--resume", report});
  std::string line;
  for (const std::string& a : again) line += Quote(a) + " ";
  const CommandResult resumed = RunOstrelconv(line);
  ASSERT_EQ(resumed.exit_code, 0) << resumed.out << resumed.err;
  EXPECT_TRUE(Contains(resumed.out, "Items already converted: ")) << resumed.out;
  EXPECT_EQ(TreeBelow(work + "/two/SPLIT"), TreeBelow(work + "/one/SPLIT"));
  ExpectTextsOf(work + "/one/SPLIT", work + "/two/SPLIT");
}

// What a front end shows of a run with workers: the folder in view (its caption and folder
// bar) and the item and body bars it is given. Each moment of the item bar is kept with the
// folder then in view.
class ShownRun : public RunEvents {
 public:
  struct Moment {
    std::u16string folder;  // in view
    std::u16string text;    // "Saving Item k of n ..."
    int pos;
    bool folder_ended;
  };

  void FolderStarted(const FolderStart& folder) override {
    ++started;
    if (folder.in_view) shown = folder.folder;
  }
  void FolderInView(const FolderStart& folder) override { shown = folder.folder; }
  void FolderEnded(const FolderEnd& folder) override { ended.insert(folder.folder); }
  ProgressTarget* ItemsProgress() override { return &items; }
  ProgressTarget* BodyProgress() override { return &body; }

  struct ItemsBar : ProgressTarget {
    explicit ItemsBar(ShownRun& run) : run(run) {}
    void SetPos(int pos) override {
      run.moments.push_back({run.shown, text, pos, run.ended.count(run.shown) > 0});
    }
    void SetText(std::u16string_view t) override { text = t; }
    bool IsVisible() const override { return true; }
    ShownRun& run;
    std::u16string text;
  };
  struct BodyBar : ProgressTarget {
    void SetPos(int pos) override { positions.push_back(pos); }
    void SetText(std::u16string_view) override {}
    bool IsVisible() const override { return true; }
    std::vector<int> positions;
  };

  std::u16string shown;
  std::set<std::u16string> ended;
  long started = 0;
  std::vector<Moment> moments;
  ItemsBar items{*this};
  BodyBar body;
};

// Converts the mailbox nsf into folder/out with two workers, direct engine, text mode, and
// fails the test unless every item was saved; what the run showed goes to shown.
void RunShownWithTwoWorkers(const std::string& nsf, const std::string& folder, ShownRun& shown) {
  NotesEngine engine;
  ASSERT_TRUE(engine.Initialize());
  RunInputs inputs;
  inputs.source_mode = SourceMode::List;
  inputs.source_list = {W(nsf)};
  inputs.server_list = {u""};
  inputs.destination_root = inputs.list_destination_root = W(folder + "/out");
  inputs.saving_mode = SavingMode::Text;
  inputs.pdf_settings.engine = PdfEngine::Direct;
  StopFlag stop;
  std::ostringstream messages;
  StreamDialogs dialogs(messages);
  RunOptions options;
  options.jobs = 2;
  options.worker_program = test::BinPath("ostrelconv");
  const RunResult result = ConvertSources(engine, inputs, shown, dialogs, stop, options);
  ASSERT_TRUE(result.AllSaved()) << messages.str();
}

// With two workers converting two folders at once, the item bar counts only the items of the
// folder in view (their count is that folder's, their numbers go up) until that folder ends,
// and then another folder comes into view; the body bar moves in text mode too.
TEST(Jobs, TheProgressShownFollowsTheFolderInViewAndTheBodyBarMoves) {
  const std::string work = test::MakeTempFolder("shown");
  BenchMailbox(work + "/big.nsf", 60, 5);
  ShownRun shown;
  RunShownWithTwoWorkers(work + "/big.nsf", work, shown);
  if (::testing::Test::HasFatalFailure()) return;

  ASSERT_FALSE(shown.moments.empty());
  std::set<std::u16string> in_view;
  for (std::size_t i = 0; i < shown.moments.size(); ++i) {
    const ShownRun::Moment& m = shown.moments[i];
    SCOPED_TRACE(Utf16ToUtf8(m.folder + u" " + m.text));
    EXPECT_FALSE(m.folder_ended) << "the item bar counts a folder that has ended";
    in_view.insert(m.folder);
    if (i == 0 || shown.moments[i - 1].folder != m.folder) continue;
    const ShownRun::Moment& before = shown.moments[i - 1];
    // "Saving Item k of n ...": the same n, k not going back.
    const std::u16string of = m.text.substr(m.text.find(u" of "));
    EXPECT_EQ(before.text.substr(before.text.find(u" of ")), of);
    EXPECT_LE(std::stol(Utf16ToUtf8(before.text.substr(12))), std::stol(Utf16ToUtf8(m.text.substr(12))));
  }
  // How many folders come into view depends on the workers' pace (a folder converted whole while
  // another is in view never shows), but after the first one ends another always does.
  EXPECT_GE(in_view.size(), 2u) << "folders come into view one after another";
  EXPECT_NE(std::find(shown.body.positions.begin(), shown.body.positions.end(), 100),
            shown.body.positions.end())
      << "the body bar shows each body read";
}

// A folder split between two workers is shown as one folder: started and ended once, its item
// bar counting the items both workers have ended up to the folder's last.
TEST(Jobs, ASplitFolderIsShownAsOneFolderWhoseItemBarCountsBothWorkers) {
  const std::string work = test::MakeTempFolder("splitshown");
  WriteSplitMailbox(work + "/split.nsf");
  ShownRun shown;
  RunShownWithTwoWorkers(work + "/split.nsf", work, shown);
  if (::testing::Test::HasFatalFailure()) return;

  EXPECT_EQ(shown.started, 2);
  EXPECT_EQ(shown.ended, (std::set<std::u16string>{u"Big\\", u"Small\\"}));
  long last = 0;
  for (const ShownRun::Moment& m : shown.moments) {
    if (m.folder != u"Big\\") continue;
    SCOPED_TRACE(Utf16ToUtf8(m.text));
    EXPECT_FALSE(m.folder_ended);
    ASSERT_TRUE(m.text.ends_with(u" of 480 ..."));
    const long k = std::stol(Utf16ToUtf8(m.text.substr(12)));
    EXPECT_LE(last, k);
    EXPECT_EQ(m.pos, static_cast<int>(100 * k / 480));
    last = k;
  }
  EXPECT_GT(last, 470) << "the bar follows the folder to its end";
}

TEST(Jobs, StopEndsEveryWorkerAfterItsItem) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("stop");
  BenchMailbox(work + "/big.nsf", 80, 5);
  Started run =
      StartOstrelconv({"--convert", work + "/big.nsf", "--dest", work + "/out", "--jobs", "2", "--verbose"});
  ASSERT_TRUE(run.process.has_value());
  for (int i = 0; i < 1200 && !Contains(run.Err(), "Saving Item 2 of"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(Contains(run.Err(), "Saving Item 2 of")) << run.Err();
  ::kill(run.process->Pid(), SIGTERM);
  EXPECT_EQ(run.process->Wait(), 130) << run.Err();
  const std::string out = run.Out();
  EXPECT_TRUE(Contains(out, "Saving cancelled by user : " + work + "/big.nsf")) << out;
  EXPECT_TRUE(Contains(out, "Run stopped\n")) << out;
  EXPECT_TRUE(Contains(out, "Items without PDF: 0\n")) << out;
  long pdfs = 0;
  for (const auto& e : fs::recursive_directory_iterator(work + "/out"))
    if (e.path().extension() == ".pdf") ++pdfs;
  EXPECT_TRUE(Contains(out, "Items converted: " + std::to_string(pdfs) + "\n")) << out;
  EXPECT_LT(pdfs, 60);
  // The workers have ended with the run: none left working, every run folder removed.
  EXPECT_TRUE(RunFoldersLeft().empty()) << ::testing::PrintToString(RunFoldersLeft());
}

TEST(Jobs, BadJobsAndHandStartedWorkersAreRefused) {
  struct Case {
    std::string args, message;
  };
  const std::vector<Case> cases = {
      {"--convert a.nsf --dest o --jobs 0", "--jobs takes a whole number from 1 to 64, not \"0\""},
      {"--convert a.nsf --dest o --jobs two", "--jobs takes a whole number"},
      {"--convert a.nsf --dest o --jobs 65", "not \"65\""},
      {"--convert a.nsf --dest o --jobs", "--jobs needs a value"},
      {"--list-folders a.nsf --jobs 2", "--jobs works with --convert"},
  };
  for (const Case& c : cases) {
    const CommandResult r = RunOstrelconv(c.args);
    EXPECT_EQ(r.exit_code, 2) << c.args;
    EXPECT_TRUE(Contains(r.err, c.message)) << c.args << "\n" << r.err;
  }
  for (const char* worker : {"ostrelconv --worker", "ostrelwork --worker", "ostrelwork"}) {
    int rc = -1;
    const std::string err =
        test::RunCapture("printf 'task\\tx\\n' | " + Quote(test::BinPath("")) + worker + " 2>&1", &rc);
    EXPECT_NE(rc, 0) << worker;
    EXPECT_TRUE(Contains(err, "not by hand")) << worker << ": " << err;
  }
  EXPECT_TRUE(RunFoldersLeft().empty());
}

// The worker program starts without the GUI libraries: it links no Qt.
TEST(Jobs, TheWorkerProgramLinksNoQt) {
  int rc = -1;
  const std::string libraries = test::RunCapture("ldd " + Quote(test::BinPath("ostrelwork")), &rc);
  EXPECT_EQ(rc, 0) << libraries;
  EXPECT_TRUE(Contains(libraries, "libcairo")) << libraries;
  EXPECT_FALSE(Contains(libraries, "libQt")) << libraries;
}

}  // namespace
}  // namespace ostrel::e2e
