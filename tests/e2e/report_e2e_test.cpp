// The report of a run and resuming from it, through the real print chain: every item's
// record against the files (sha256sum, pdfinfo), a run killed with SIGKILL half-way and
// resumed, and a stopped run whose report names what it did not reach.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "e2e_support.h"
#include "expected_tree.h"
#include "report/report_reader.h"
#include "support/test_env.h"

namespace ostrel::e2e {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string Golden(const std::string& name) {
  return test::ReadFile(std::string(OSTREL_SOURCE_DIR) + "/tests/e2e/golden/" + name);
}

// The converted views of a list run: every listed one but the "$All" views.
std::vector<std::string> ListRunViews(const std::string& nsf) {
  const CommandResult listed = RunOstrelconv("--list-folders " + Quote(nsf));
  std::vector<std::string> views;
  std::istringstream in(listed.out);
  for (std::string line; std::getline(in, line);)
    if (!Contains(line, "$All")) views.push_back(line);
  return views;
}

// ostrelconv started in a process group of its own, so that SIGKILL reaches all it started.
struct GroupRun {
  pid_t pid = -1;
  std::string out, err;
  int Wait() const {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

GroupRun StartInGroup(const std::vector<std::string>& args) {
  const std::string folder = test::MakeTempFolder("group");
  GroupRun run{-1, folder + "/out", folder + "/err"};
  const std::string program = test::BinPath("ostrelconv");
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  run.pid = ::fork();
  if (run.pid == 0) {
    ::setpgid(0, 0);
    if (!std::freopen(run.out.c_str(), "w", stdout) || !std::freopen(run.err.c_str(), "w", stderr))
      ::_exit(126);
    ::execv(program.c_str(), const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  ::setpgid(run.pid, run.pid);
  return run;
}

// Lines of the report file (its records and, first, the run record).
std::size_t ReportLines(const std::string& path) {
  const std::string text = test::ReadFile(path);
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

void WaitForReportLines(const std::string& path, std::size_t lines) {
  for (int i = 0; i < 2400 && ReportLines(path) < lines; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_GE(ReportLines(path), lines) << test::ReadFile(path);
}

Report ReadBack(const std::string& path) {
  std::string error;
  const std::optional<Report> report = ReadReport(path, &error);
  EXPECT_TRUE(report) << error;
  return report.value_or(Report{});
}

// Every item at most once: no key twice.
void ExpectOneRecordPerItem(const Report& report) {
  std::set<ItemKey> keys;
  for (const ItemRecord& r : report.items)
    EXPECT_TRUE(keys.insert(r.key).second) << r.key.folder << " entry " << r.key.entry;
}

// The tree with the numbers of default names replaced by "#" (see tests/conversion).
std::multiset<std::string> WithoutDefaultNumbers(const std::vector<std::string>& paths) {
  static const std::regex numbered("(EmailName|CalenderName|TaskName|ContectName|JournalName)[0-9]+");
  std::multiset<std::string> tree;
  for (const std::string& path : paths) tree.insert(std::regex_replace(path, numbered, "$1#"));
  return tree;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The edge mailbox's items that come out as PDFs that are not whole, with their reasons: the
// damaged rich-text body and the broken MIME mails whose faults cannot be read past.
const std::map<std::string, std::vector<std::string>>& EdgeNotWhole() {
  static const std::map<std::string, std::vector<std::string>> items = {
      {"Damaged rich text", {"converted with a damaged body"}},
      {"MIME without closing boundary", {"damaged MIME: missing closing boundary"}},
      {"MIME with a 20 MB picture", {"picture not shown"}},
      {"MIME encrypted", {"encrypted body"}},
  };
  return items;
}

std::string EdgeStatus(const ItemRecord& r) {
  return EdgeNotWhole().count(r.subject) ? "converted, not whole" : "converted";
}

std::vector<std::string> Listing(const std::string& root) {
  const std::set<std::string> tree = TreeBelow(root);
  return {tree.begin(), tree.end()};
}

TEST(Report, TheEdgeMailboxHasOneRecordPerItemMatchingItsFiles) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("report");
  const std::string nsf = work + "/edge.nsf";
  const auto summary = GenerateMailbox("edge", nsf, 0, 1);
  const std::string dest = work + "/out";
  // Text mode: its statuses are those EdgeStatus gives (the best-quality RTF also names the
  // picture and the object it cannot show).
  const CommandResult run = RunOstrelconv("--convert " + Quote(nsf) + " --dest " + Quote(dest) +
                                          " --mode text --jobs 2 --report " + Quote(work + "/r.jsonl"));
  ASSERT_EQ(run.exit_code, 1) << run.out << run.err;  // the damaged body
  const ExpectedTree expected = ComputeExpectedTree(summary, ListRunViews(nsf), ContactFullNames(nsf));

  const Report report = ReadBack(work + "/r.jsonl");
  EXPECT_EQ(report.run.destination, dest);
  EXPECT_EQ(report.run.output_folder, "");
  ASSERT_EQ(report.items.size(), expected.kinds.size());
  ExpectOneRecordPerItem(report);
  EXPECT_FALSE(fs::exists(work + "/r.jsonl.journal"));

  std::map<std::pair<std::string, LNNOTEID>, const nsfgen::SummaryEntry*> entries;
  for (const nsfgen::SummaryView& view : summary)
    for (const nsfgen::SummaryEntry& e : view.entries) entries[{view.name, e.noteId}] = &e;
  std::set<std::string> pdfs_recorded, attachments_recorded;
  std::size_t damaged = 0;
  for (const ItemRecord& r : report.items) {
    SCOPED_TRACE(r.key.folder + " entry " + std::to_string(r.key.entry) + ": " + r.pdf);
    EXPECT_EQ(StatusWord(r.status), EdgeStatus(r));
    if (const auto not_whole = EdgeNotWhole().find(r.subject); not_whole != EdgeNotWhole().end()) {
      ++damaged;
      EXPECT_EQ(r.damage, not_whole->second);
    } else {
      EXPECT_TRUE(r.damage.empty()) << r.damage[0];
    }
    EXPECT_EQ(r.key.source, nsf);
    const auto entry = entries.find({r.key.folder, r.key.note_id});
    ASSERT_NE(entry, entries.end());
    EXPECT_EQ(KindWord(r.kind), entry->second->kind);
    if (r.kind == ItemKind::Email && !Contains(entry->second->subject, "\n"))
      EXPECT_EQ(r.subject, entry->second->subject);
    ASSERT_TRUE(r.pdf.starts_with("EDGE/")) << r.pdf;
    const std::string pdf = dest + "/" + r.pdf;
    pdfs_recorded.insert(r.pdf.substr(5));
    EXPECT_EQ(r.sha256 + "\n", test::RunCapture("sha256sum " + Quote(pdf) + " | cut -c1-64"));
    EXPECT_EQ(r.size, fs::file_size(pdf));
    const std::string info = test::RunCapture("pdfinfo " + Quote(pdf));
    EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +" + std::to_string(r.pages) + "\n"))) << info;
    EXPECT_GE(r.pages, 1);
    for (const AttachmentRecord& a : r.attachments) {
      EXPECT_TRUE(a.path.starts_with(r.attachment_folder + "/")) << a.path;
      EXPECT_TRUE(fs::is_regular_file(dest + "/" + a.path)) << a.path;
      attachments_recorded.insert(a.path.substr(5));
    }
  }
  // Every PDF of the tree is named by one record; every attachment file too.
  std::set<std::string> pdfs_on_disk, attachments_on_disk;
  for (const std::string& path : TreeBelow(dest + "/EDGE")) {
    if (std::regex_search(path, std::regex("Attachments[0-9]*/.")))
      attachments_on_disk.insert(path);
    else if (path.ends_with(".pdf"))
      pdfs_on_disk.insert(path);
  }
  EXPECT_EQ(pdfs_recorded, pdfs_on_disk);
  EXPECT_EQ(attachments_recorded, attachments_on_disk);
  EXPECT_FALSE(attachments_on_disk.empty());
  EXPECT_EQ(damaged, EdgeNotWhole().size());
}

class KilledAndResumed : public ::testing::TestWithParam<int> {};

TEST_P(KilledAndResumed, GivesTheTreeOfAnUninterruptedRunAndAReportOfEveryItem) {
  InstallPrinter();
  const int jobs = GetParam();
  const std::string work = test::MakeTempFolder("killed");
  const std::string nsf = work + "/edge.nsf";
  GenerateMailbox("edge", nsf, 0, 1);
  const std::string dest = work + "/out", report = work + "/r.csv";
  const std::vector<std::string> args = {"--convert", nsf,    "--dest", dest,
                                         "--mode",    "text", "--jobs", std::to_string(jobs)};
  std::vector<std::string> first = args;
  first.insert(first.end(), {"--report", report});
  const GroupRun killed = StartInGroup(first);
  WaitForReportLines(report, 2 + 30);  // column and run rows, then about half the items
  ASSERT_EQ(::kill(-killed.pid, SIGKILL), 0);
  EXPECT_EQ(killed.Wait(), 128 + SIGKILL);
  // Items recorded whole are skipped; the damaged one, should it be recorded, is converted again.
  std::size_t recorded = 0;
  for (const ItemRecord& r : ReadBack(report).items) recorded += r.status == ItemStatus::Converted;
  EXPECT_TRUE(fs::exists(report + ".journal"));

  std::vector<std::string> again = args;
  again.insert(again.end(), {"--resume", report});
  const GroupRun resumed = StartInGroup(again);
  ASSERT_EQ(resumed.Wait(), 1) << test::ReadFile(resumed.out) << test::ReadFile(resumed.err);
  const std::string out = test::ReadFile(resumed.out);
  EXPECT_TRUE(Contains(out, "Items already converted: " + std::to_string(recorded) + "\n")) << out;

  const std::vector<std::string> golden = Lines(Golden("edge_tree.txt"));
  if (jobs == 1)
    EXPECT_EQ(Listing(dest + "/EDGE"), golden);
  else
    EXPECT_EQ(WithoutDefaultNumbers(Listing(dest + "/EDGE")), WithoutDefaultNumbers(golden));

  const Report after = ReadBack(report);
  ExpectOneRecordPerItem(after);
  EXPECT_EQ(after.items.size(), 92u);
  for (const ItemRecord& r : after.items) {
    EXPECT_EQ(StatusWord(r.status), EdgeStatus(r)) << r.key.folder << " entry " << r.key.entry;
    EXPECT_TRUE(fs::is_regular_file(dest + "/" + r.pdf)) << r.pdf;
  }
  EXPECT_FALSE(fs::exists(report + ".journal"));
}

INSTANTIATE_TEST_SUITE_P(Jobs, KilledAndResumed, ::testing::Values(1, 2));

TEST(Report, AStoppedRunNamesWhatItDidNotReachAndResumesToTheEnd) {
  InstallPrinter();
  const std::string work = test::MakeTempFolder("stopped");
  const std::string nsf = work + "/sample.nsf";
  const auto summary = GenerateMailbox("sample", nsf);
  const std::vector<std::string> views = ListRunViews(nsf);
  std::size_t total = 0;
  for (const nsfgen::SummaryView& v : summary)
    if (std::find(views.begin(), views.end(), v.name) != views.end()) total += v.entries.size();
  const std::string dest = work + "/out", report = work + "/r.jsonl";
  const GroupRun stopped =
      StartInGroup({"--convert", nsf, "--dest", dest, "--jobs", "1", "--report", report});
  WaitForReportLines(report, 1 + 5);
  ::kill(stopped.pid, SIGINT);
  EXPECT_EQ(stopped.Wait(), 130);
  const std::string out = test::ReadFile(stopped.out);
  EXPECT_TRUE(Contains(out, "Run stopped\n")) << out;

  const Report first = ReadBack(report);
  ExpectOneRecordPerItem(first);
  ASSERT_EQ(first.items.size(), total);
  // The item the stop came in may have lost attachments not yet saved: it is not whole, and a
  // resumed run converts it again.
  std::size_t converted = 0, not_whole = 0, not_reached = 0;
  for (const ItemRecord& r : first.items) {
    if (r.status == ItemStatus::Converted) ++converted;
    if (r.status == ItemStatus::NotWhole) ++not_whole;
    if (r.status == ItemStatus::NotReached) {
      ++not_reached;
      EXPECT_EQ(r.reason, "the run was stopped before it");
      EXPECT_EQ(r.pdf, "");
    }
  }
  EXPECT_EQ(converted + not_whole + not_reached, total);
  EXPECT_LE(not_whole, 1u);
  EXPECT_GT(not_reached, 0u);
  EXPECT_TRUE(Contains(out, "Items not reached: " + std::to_string(not_reached) + "\n")) << out;

  const CommandResult resumed = RunOstrelconv("--convert " + Quote(nsf) + " --dest " + Quote(dest) +
                                              " --jobs 2 --resume " + Quote(report));
  EXPECT_EQ(resumed.exit_code, 0) << resumed.out << resumed.err;
  EXPECT_TRUE(Contains(resumed.out, "Items converted: " + std::to_string(not_reached + not_whole) +
                                        "\nItems already converted: " + std::to_string(converted) + "\n"))
      << resumed.out;
  const Report after = ReadBack(report);
  EXPECT_EQ(after.items.size(), total);
  for (const ItemRecord& r : after.items) EXPECT_EQ(StatusWord(r.status), "converted");
}

}  // namespace
}  // namespace ostrel::e2e
