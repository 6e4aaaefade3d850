// What ostrelconv tells about a conversion, in this process: what a run needs is checked before
// the first item and told once, on standard error, with its remedy; the exit status says how
// the run ended; the summary never claims what did not happen.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <nlohmann/json.hpp>

#include "cli/cli_run.h"
#include "support/test_env.h"

namespace ostrel::cli {
namespace {

namespace fs = std::filesystem;

long CountPdfs(const std::string& dir) {
  if (!fs::exists(dir)) return 0;
  long n = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) n += e.path().extension() == ".pdf";
  return n;
}

std::string DxlData(const std::string& relative) {
  return std::string(OSTREL_SOURCE_DIR) + "/tests/platform/dxlimport/data/" + relative;
}

// A mailbox of two items: one in Sent, one in Projects.
class CliOutcomes : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = test::MakeTempFolder("outcomes");
    nsf_ = work_ + "/tiny.nsf";
    out_ = work_ + "/out";
    ASSERT_EQ(WriteTinyMailbox(nsf_), "");
  }
  std::string work_, nsf_, out_;
};

// A typo in a source name: nothing to convert, said once with the system's reason, no summary
// claiming a location, no destination made.
TEST_F(CliOutcomes, WhenNoSourceCanBeReadNothingIsMadeAndTheExitStatusIsFour) {
  const std::string typo = work_ + "/sampel.nsf", other = work_ + "/other.nsf";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{typo, "-o", out_}, "ostrelconv: cannot read " + typo + ": File does not exist\n"},
      {{"--convert", typo, "--dest", out_, "--engine", "direct"},
       "ostrelconv: cannot read " + typo + ": File does not exist\n"},
      {{typo, other, "-o", out_},
       "ostrelconv: cannot read " + typo + ": File does not exist\nostrelconv: cannot read " + other +
           ": File does not exist\n"},
      {{"--convert", typo, "--folder", "($Inbox)", "--dest", out_},
       "ostrelconv: cannot read " + typo + ": File does not exist\n"},
      {{typo, "-n", "-o", out_}, "ostrelconv: cannot read " + typo + ": File does not exist\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CliOutcome o = RunCliQuietly(c.args);
    EXPECT_EQ(o.exit_code, 4);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(fs::exists(out_));
  }
}

// The test process has no printer installed: the print chain stops before its first item, once,
// naming both remedies; the direct engine needs no printer.
TEST_F(CliOutcomes, ThePrintChainWithoutItsPrinterStopsBeforeTheFirstItemWithThree) {
  const CliOutcome o = RunCliQuietly({nsf_, "-o", out_, "-j", "1"});
  EXPECT_EQ(o.exit_code, 3);
  EXPECT_EQ(o.err,
            "ostrelconv: the printer \"Vantor PS Printer\" is not installed: set it up with "
            "scripts/install-printer.sh, or convert with --engine direct, which needs neither printer nor "
            "Ghostscript\n");
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(CountPdfs(out_), 0);

  const CliOutcome direct = RunCliQuietly({nsf_, "-o", out_, "-j", "1", "--engine", "direct", "-q"});
  EXPECT_EQ(direct.exit_code, 0) << direct.err;
  EXPECT_EQ(CountPdfs(out_), 2);
}

// A source that cannot be read beside one that can: told once on standard error, named in the
// summary, the other converted; not everything came out, so the status is 1.
TEST_F(CliOutcomes, ASourceThatCannotBeReadBesideOthersIsToldOnceAndNamedInTheSummary) {
  const std::string typo = work_ + "/sampel.nsf";
  const CliOutcome o = RunCliQuietly({nsf_, typo, "-o", out_, "-j", "1", "--engine", "direct", "-q"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_EQ(o.err, "ostrelconv: cannot read " + typo + ": File does not exist\n");
  EXPECT_TRUE(o.out.starts_with("Process Completed : " + nsf_ + "\nFail to save : " + typo +
                                " - File does not exist\nRun complete\nOutput folder: " + out_ +
                                "\nItems converted: 2\nItems without PDF: 0\n"))
      << o.out;
  EXPECT_FALSE(fs::exists(out_ + "/SAMPEL"));
}

TEST_F(CliOutcomes, ASourceNamedTwiceIsConvertedOnceWithAWarning) {
  const std::string again = work_ + "/./tiny.nsf";
  const CliOutcome o = RunCliQuietly({nsf_, again, "-o", out_, "-j", "1", "--engine", "direct", "-q"});
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.err, "ostrelconv: " + again + " is named more than once; it is converted once\n");
  EXPECT_TRUE(o.out.starts_with("Process Completed : " + nsf_ + "\nRun complete\nOutput folder: " + out_ +
                                "/TINY\nItems converted: 2\n"))
      << o.out;
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(out_)) made.push_back(e.path().filename().string());
  EXPECT_EQ(made, std::vector<std::string>{"TINY"});
}

// A second run into a folder of exports would import the first run's PDFs' folder as exports.
TEST_F(CliOutcomes, ADestinationInsideASourceFolderIsRefused) {
  const std::string exports = work_ + "/exports";
  fs::copy(DxlData("mailbox"), exports, fs::copy_options::recursive);
  for (const std::string& dest : {exports, exports + "/out", exports + "/./a/../out"}) {
    SCOPED_TRACE(dest);
    const CliOutcome o = RunCliQuietly({exports, "-o", dest, "--engine", "direct"});
    EXPECT_EQ(o.exit_code, 2);
    const std::string normal = dest == exports ? exports : exports + "/out";
    EXPECT_EQ(o.err, "ostrelconv: the destination " + normal + " is inside the source folder " + exports +
                         "; choose a destination outside it\nTry 'ostrelconv --help'.\n");
    EXPECT_EQ(o.out, "");
  }
  EXPECT_FALSE(fs::exists(exports + "/out"));
  // Beside the folder is fine.
  EXPECT_EQ(
      RunCliQuietly({exports, "-o", work_ + "/exports-out", "--engine", "direct", "-q", "-j", "1"}).exit_code,
      0);
}

TEST_F(CliOutcomes, ADryRunPrintsTheCensusAndMakesNothing) {
  const CliOutcome all = RunCliQuietly({nsf_, "-n", "-o", out_});
  EXPECT_EQ(all.exit_code, 0) << all.err;
  EXPECT_EQ(all.err, "");
  EXPECT_EQ(all.out,
            "Dry run: nothing is converted\n"
            "Source: " +
                nsf_ + " -> " + out_ +
                "/TINY\n"
                "  Inbox: 0 item(s)\n"
                "  Sent: 1 item(s)\n"
                "  Drafts: 0 item(s)\n"
                "  Trash: 0 item(s)\n"
                "  Junk Mails: 0 item(s)\n"
                "  Calendar: 0 item(s)\n"
                "  To Do: 0 item(s)\n"
                "  Journals: 0 item(s)\n"
                "  Follow Up: 0 item(s)\n"
                "  My Contacts: 0 item(s)\n"
                "  Mail By Category: 0 item(s)\n"
                "  By Diary Date: 0 item(s)\n"
                "  Projects: 1 item(s)\n"
                "  Projects\\2009: 0 item(s)\n"
                "  Empty Folder: 0 item(s)\n"
                "Items: 2 in 15 folder(s) of 1 source(s)\n"
                "Destination: " +
                out_ + "\n");
  EXPECT_FALSE(fs::exists(out_));

  // Folders by their Notes names or as the output tree shows them, alike.
  const std::string chosen =
      "Dry run: nothing is converted\n"
      "Source: " +
      nsf_ + " -> " + out_ +
      "/ConvertedItems\n"
      "  Sent: 1 item(s)\n"
      "  Projects\\2009: 0 item(s)\n"
      "Items: 1 in 2 folder(s) of 1 source(s)\n"
      "Destination: " +
      out_ + "\n";
  for (const auto& [sent, projects] : {std::pair<std::string, std::string>{"($Sent)", "Projects\\2009"},
                                       {"Sent", "Projects/2009"},
                                       {"Sent/", "Projects/2009/"}}) {
    SCOPED_TRACE(sent + " " + projects);
    const CliOutcome o =
        RunCliQuietly({"--convert", nsf_, "--folder", sent, "--folder", projects, "--dry-run", "-o", out_});
    EXPECT_EQ(o.exit_code, 0) << o.err;
    EXPECT_EQ(o.out, chosen);
  }
  const CliOutcome wrong = RunCliQuietly({"--convert", nsf_, "--folder", "Inbox/2009", "-n", "-o", out_});
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_EQ(wrong.err, "ostrelconv: no view or folder \"Inbox/2009\" in " + nsf_ +
                           " ('ostrelconv --list-folders " + nsf_ +
                           "' lists them)\nTry 'ostrelconv --help'.\n");
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(CliOutcomes, JsonFormsAreWholeJsonOnStandardOutput) {
  const CliOutcome folders = RunCliQuietly({"--list-folders", nsf_, "--json"});
  EXPECT_EQ(folders.exit_code, 0) << folders.err;
  EXPECT_EQ(folders.out,
            "[\n  \"($Inbox)\",\n  \"($Sent)\",\n  \"($Drafts)\",\n  \"($All)\",\n  \"($Trash)\",\n"
            "  \"($JunkMail)\",\n  \"($Meetings)\",\n  \"($ToDo)\",\n  \"($Journal)\",\n  \"($Follow-Up)\",\n"
            "  \"My Contacts\",\n  \"Mail By Category\",\n  \"By Diary Date\",\n  \"Projects\",\n"
            "  \"Projects\\\\2009\",\n  \"Empty Folder\"\n]\n");

  const CliOutcome census = RunCliQuietly({nsf_, "-n", "--json", "-o", out_});
  ASSERT_EQ(census.exit_code, 0) << census.err;
  const nlohmann::json plan = nlohmann::json::parse(census.out);
  EXPECT_EQ(plan["items"], 2);
  EXPECT_EQ(plan["destination"], out_);
  EXPECT_EQ(plan["sources"][0]["output_folder"], out_ + "/TINY");
  EXPECT_EQ(plan["sources"][0]["folders"][1], (nlohmann::json{{"folder", "Sent"}, {"items", 1}}));

  const CliOutcome run = RunCliQuietly({nsf_, "--json", "-o", out_, "--engine", "direct", "-j", "1", "-q"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const nlohmann::json summary = nlohmann::json::parse(run.out);
  EXPECT_EQ(summary["items_converted"], 2);
  EXPECT_EQ(summary["output_folder"], out_ + "/TINY");
  EXPECT_EQ(summary["sources"][0]["status"], "completed");
  EXPECT_EQ(summary["stopped"], false);
  EXPECT_TRUE(summary["items_without_pdf"].empty());
  EXPECT_TRUE(summary["items_not_whole"].empty());
}

// The completion bash reads: the options, and the words an option with a choice takes.
TEST(CliCompletion, BashCompletesOptionsAndTheirWords) {
  const CliOutcome script = RunCliQuietly({"--completion", "bash"});
  ASSERT_EQ(script.exit_code, 0);
  const std::string file = test::MakeTempFolder("completion") + "/ostrelconv";
  test::WriteFile(file, script.out);
  const struct {
    std::vector<std::string> words;  // after the program's name; the last one is completed
    std::string offered;
  } cases[] = {
      {{"--mo"}, "--mode"},
      {{"--list-f"}, "--list-folders"},
      {{"--mode", ""}, "text rtf rtf-best"},
      {{"a.nsf", "--engine", "d"}, "direct"},
      {{"--deny", "m"}, "modify"},
      {{"--paper", ""}, "A4 letter"},
      {{"-j", ""}, ""},
      {{"--work"}, ""},  // the worker's entry is not for users
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    std::string command =
        "bash -c 'source \"$1\"; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); _ostrelconv; "
        "echo \"${COMPREPLY[*]}\"' bash '" +
        file + "' ostrelconv";
    for (const std::string& word : c.words) command += " '" + word + "'";
    int code = -1;
    const std::string offered = test::RunCapture(command, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(offered, c.offered + "\n");
  }
}

// The completion zsh reads, found through fpath by compinit as _ostrelconv, and driven in one
// interactive zsh on a pseudo-terminal (zsh's zpty): what it offers for a line is what compadd
// is given after the Tab key.
TEST(CliCompletion, ZshCompletesOptionsTheirWordsAndFolders) {
  const CliOutcome script = RunCliQuietly({"--completion", "zsh"});
  ASSERT_EQ(script.exit_code, 0);
  const std::string dir = test::MakeTempFolder("zsh-completion");
  test::WriteFile(dir + "/_ostrelconv", script.out);
  std::filesystem::create_directories(dir + "/tree/inbox");
  std::filesystem::create_directories(dir + "/tree/invoices");
  test::WriteFile(dir + "/tree/index.txt", "");
  // capture.zsh DIR OUT LINE...: the words offered for the Nth line go to OUT.N. zsh drops keys
  // typed ahead of its prompt, so each step waits for the shell to answer.
  test::WriteFile(dir + "/capture.zsh", R"(zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "fpath=(${(q)1} \$fpath); autoload -U compinit; compinit -u -D"
zpty -w z "compadd () { builtin compadd -O __hits \"\$@\"; print -l -- \$__hits >> ${(q)2}; builtin compadd \"\$@\" }"
zpty -w z 'echo RE""ADY'
zpty -r z line '*READY*'
integer i=0
for typed in "${@[3,-1]}"; do
  zpty -n -w z "$typed"$'\t'
  zpty -w z $'\x15echo DO""NE'
  zpty -r z line '*DONE*'
  touch $2; mv $2 $2.$((i++))
done
zpty -d z
)");
  const struct {
    std::string line;  // typed before the Tab key
    std::string offered;
  } cases[] = {
      {"ostrelconv --mo", "--mode"},
      {"ostrelconv --list-f", "--list-folders"},
      {"ostrelconv --mode ", "rtf rtf-best text"},
      {"ostrelconv a.nsf --engine d", "direct"},
      {"ostrelconv --deny=m", "modify"},
      {"ostrelconv --paper ", "A4 letter"},
      {"ostrelconv --dest in", "inbox invoices"},  // folders only
      {"ostrelconv -o in", "inbox invoices"},
      {"ostrelconv --work", ""},  // the worker's entry is not for users
  };
  // In the folder whose entries a path is completed from.
  std::string command =
      "cd '" + dir + "/tree' && timeout 60 zsh -f ../capture.zsh '" + dir + "' '" + dir + "/offered'";
  for (const auto& c : cases) command += " '" + c.line + "'";
  int code = -1;
  test::RunCapture(command, &code);
  EXPECT_EQ(code, 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    std::set<std::string> words;
    std::istringstream lines(test::ReadFile(dir + "/offered." + std::to_string(i)));
    for (std::string word; std::getline(lines, word);)
      if (!word.empty()) words.insert(word);
    std::string offered;
    for (const std::string& word : words) offered += (offered.empty() ? "" : " ") + word;
    EXPECT_EQ(offered, cases[i].offered);
  }
}

}  // namespace
}  // namespace ostrel::cli
