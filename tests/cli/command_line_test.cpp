// ostrelconv's command line in this process: RunCommandLine with string streams and a scripted
// password prompt, its exact texts and exit statuses. Conversions through the real print chain
// are the subprocess tests of tests/e2e.
#include "cli/run_command_line.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <sstream>

#include "mailbox.h"
#include "platform/os/paths.h"
#include "support/test_env.h"

namespace ostrel::cli {
namespace {

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// A password prompt that answers from a queue (nullopt once it is empty: no terminal) and
// records every question.
struct ScriptedPrompt {
  std::deque<std::optional<std::u16string>> answers;
  std::vector<std::string> asked;

  PasswordPrompt Hook() {
    return [this](const std::string& question) -> std::optional<std::u16string> {
      asked.push_back(question);
      if (answers.empty()) return std::nullopt;
      std::optional<std::u16string> answer = answers.front();
      answers.pop_front();
      return answer;
    };
  }
};

Outcome RunCli(const std::vector<std::string>& args, ScriptedPrompt* prompt = nullptr) {
  ScriptedPrompt unused;
  std::ostringstream out, err;
  Outcome o;
  o.exit_code = RunCommandLine(args, out, err, (prompt ? prompt : &unused)->Hook());
  o.out = out.str();
  o.err = err.str();
  return o;
}

std::string UsageError(const std::string& message) {
  return "ostrelconv: " + message + "\nTry 'ostrelconv --help'.\n";
}

// --help asks for the usage (standard output, status 0); no arguments at all reach the command line
// only when there is no display for the wizard, which is a usage error (standard error, status 2).
TEST(CliInProcess, HelpAndNoArgumentsPrintTheUsage) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--help"}, {"-h"}}) {
    Outcome o = RunCli(args);
    const bool asked = !args.empty();
    EXPECT_EQ(o.exit_code, asked ? 0 : 2);
    if (!asked) std::swap(o.out, o.err);
    EXPECT_TRUE(o.out.starts_with(
        "Usage: ostrelconv --convert SOURCE... --dest DIR [OPTION]...\n"
        "  or:  ostrelconv --convert SOURCE --folder NAME [--folder NAME]... --dest DIR [OPTION]...\n"))
        << o.out;
    EXPECT_TRUE(o.out.ends_with("Exit status: 0 when every source completed and every folder and item came out\n"
                                "whole, 1 otherwise, 2 for usage errors.\n"))
        << o.out;
    EXPECT_EQ(o.err, "");
  }
}

TEST(CliInProcess, VersionNamesTheProgramAndItsVersion) {
  const Outcome o = RunCli({"--version"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out, "ostrelconv (Ostrel) " OSTREL_VERSION "\n");
  EXPECT_EQ(o.err, "");
}

TEST(CliInProcess, UsageErrorsSayWhatIsWrongAndExitWithTwo) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--convert"}, "--convert needs at least one SOURCE.nsf"},
      {{"--convert", "a.nsf", "--dest"}, "--dest needs a value"},
      {{"--convert", "a.nsf"}, "--convert needs --dest DIR"},
      {{"--convert", "a.nsf", "--dest", "d", "--mode", "pdf"}, "--mode takes text, rtf or rtf-best, not \"pdf\""},
      {{"--convert", "a.nsf", "--dest", "d", "--paper", "A3"}, "--paper takes A4 or letter, not \"A3\""},
      {{"--convert", "a.nsf", "--dest", "d", "--jobs", "0"}, "--jobs takes a whole number from 1 to 64, not \"0\""},
      {{"--convert", "a.nsf", "--dest", "d", "--jobs", "2x"}, "--jobs takes a whole number from 1 to 64, not \"2x\""},
      {{"--list-servers", "--jobs", "2"}, "--jobs works with --convert"},
      {{"--convert", "a.nsf", "--dest", "d", "--engine", "gs"}, "--engine takes chain or direct, not \"gs\""},
      {{"--convert", "a.nsf", "--dest", "d", "--encrypt", "--encryption", "aes128"},
       "--encryption takes rc4 or aes256, not \"aes128\""},
      {{"--convert", "a.nsf", "--dest", "d", "--encryption", "aes256"}, "--encryption needs --encrypt"},
      {{"--list-folders", "a.nsf", "--engine", "direct"},
       "--engine, --encryption and --embed-attachments work with --convert"},
      {{"--convert", "a.nsf", "--dest", "d", "--unfiled", ""}, "--unfiled needs a folder name"},
      {{"--list-folders", "a.nsf", "--unfiled", "Rest"}, "--unfiled works with --convert"},
      {{"--convert", "a.nsf", "--dest", "d", "--open-password", "secret"},
       "passwords are not taken from the command line; use --open-password-file or answer the prompt"},
      {{"--convert", "a.nsf", "--dest", "d", "--permission-password=secret"},
       "passwords are not taken from the command line; use --permission-password-file or answer the prompt"},
      {{"--convert", "a.nsf", "--dest", "d", "--deny", "print"}, "--deny and the password files need --encrypt"},
      {{"--convert", "a.nsf", "--dest", "d", "--encrypt", "--deny", "print,fly"},
       "--deny takes print, copy, modify and annotate, not \"fly\""},
      {{"--convert", "a.nsf", "--dest", "d", "--encrypt", "--deny", ""},
       "--deny needs at least one of print, copy, modify, annotate"},
      {{"--convert", "a.nsf", "--dest", "d", "--encrypt", "--permission-password-file", "f"},
       "--permission-password-file needs --deny (with every permission allowed there is none)"},
      {{"--convert", "a.nsf", "b.nsf", "--folder", "X", "--dest", "d"}, "--folder works with exactly one source"},
      {{"--convert", "a.nsf", "--dest", "d", "--list-servers"},
       "give only one of --convert, --list-folders, --list-servers, --list-databases, --help, --version"},
      {{"--list-servers", "a.nsf"}, "\"a.nsf\": only --convert and --list-folders take a SOURCE"},
      {{"a.nsf"}, "unknown argument \"a.nsf\""},
      {{"--list-servers", "--report", "r.jsonl"}, "--report works with --convert"},
      {{"--convert", "a.nsf", "--dest", "d", "-q", "--verbose"}, "give only one of --quiet and --verbose"},
      {{"--convert", "a.nsf", "--dest", "d", "--resume", "r.jsonl", "--report", "other.jsonl"},
       "a resumed run goes on in its report: give --report the FILE of --resume, or leave it out"},
      {{"--list-folders", "a.nsf", "b.nsf"}, "--list-folders needs exactly one SOURCE.nsf"},
      {{"--list-databases"}, "--list-databases needs a value"},
      {{"--bogus"}, "unknown argument \"--bogus\""},
      {{"--convert", "a.nsf", "--dest", "/out\\put"}, "--dest must not contain \"\\\""},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(o.err, UsageError(c.message));
    EXPECT_EQ(o.out, "");
  }
}

class CliWithMailbox : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = test::MakeTempFolder("cli");
    nsf_ = work_ + "/tiny.nsf";
    nsfgen::Options options;
    options.profile = "bench";
    options.items = 2;
    options.seed = 1;
    std::string error;
    ASSERT_TRUE(nsfgen::Generate(options, nsf_, nullptr, &error)) << error;
  }

  // A single-source run of a folder the mailbox does not have: everything before the run is
  // checked (passwords included), and the run itself never starts.
  std::vector<std::string> NoSuchFolder(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--convert", nsf_, "--folder", "Nowhere", "--dest", work_ + "/out"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string NoSuchFolderError() const {
    return UsageError("no view or folder \"Nowhere\" in " + nsf_ + " ('ostrelconv --list-folders " + nsf_ +
                      "' lists them)");
  }

  std::string work_;
  std::string nsf_;
};

TEST_F(CliWithMailbox, ListFoldersPrintsFoldersAndViewsInDatabaseOrder) {
  const Outcome o = RunCli({"--list-folders", nsf_});
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.out,
            "($Inbox)\n($Sent)\n($Drafts)\n($All)\n($Trash)\n($JunkMail)\n($Meetings)\n($ToDo)\n($Journal)\n"
            "($Follow-Up)\nMy Contacts\nMail By Category\nBy Diary Date\nProjects\nProjects\\2009\nEmpty Folder\n");
  EXPECT_EQ(o.err, "");
}

TEST_F(CliWithMailbox, SourcesAndServersThatCannotBeReadFailWithOne) {
  const Outcome missing = RunCli({"--list-folders", work_ + "/missing.nsf"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "ostrelconv: cannot read " + work_ + "/missing.nsf: File does not exist\n");
  EXPECT_EQ(missing.out, "");

  const Outcome no_files = RunCli({"--list-databases", ""});
  EXPECT_EQ(no_files.exit_code, 1);
  EXPECT_EQ(no_files.err, "ostrelconv: No file found in selected server\n");
}

TEST_F(CliWithMailbox, AFolderTheSourceDoesNotHaveIsAUsageError) {
  const Outcome o = RunCli(NoSuchFolder({}));
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.err, NoSuchFolderError());
  EXPECT_FALSE(std::filesystem::exists(work_ + "/out/ConvertedItems"));
}

TEST_F(CliWithMailbox, PasswordsNotInFilesAreAskedThroughThePrompt) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::deque<std::optional<std::u16string>> answers;
    std::vector<std::string> asked;
    std::string err;
  } cases[] = {
      {"an empty open password is none", {"--encrypt"}, {u""}, {"Open password (empty for none): "},
       NoSuchFolderError()},
      {"no terminal: no open password", {"--encrypt"}, {}, {"Open password (empty for none): "},
       NoSuchFolderError()},
      {"both passwords given", {"--encrypt", "--deny", "print,copy"}, {u"opensesame", u"hunter2"},
       {"Open password (empty for none): ", "Permission password: "}, NoSuchFolderError()},
      {"an empty permission password", {"--encrypt", "--deny", "print"}, {u"opensesame", u""},
       {"Open password (empty for none): ", "Permission password: "},
       UsageError("Please enter the Permission Password. (--permission-password-file F)")},
      {"no terminal for the permission password", {"--encrypt", "--deny", "modify"}, {u"opensesame"},
       {"Open password (empty for none): ", "Permission password: "},
       UsageError("Please enter the Permission Password. (--permission-password-file F)")},
      {"the same password twice", {"--encrypt", "--deny", "annotate"}, {u"hunter2", u"hunter2"},
       {"Open password (empty for none): ", "Permission password: "},
       UsageError("Open Password and Permissions Password should not be the same.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPrompt prompt;
    prompt.answers = c.answers;
    const Outcome o = RunCli(NoSuchFolder(c.options), &prompt);
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(prompt.asked, c.asked);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "");
  }
}

TEST_F(CliWithMailbox, PasswordFilesAreReadAndNeverAskedFor) {
  test::WriteFile(work_ + "/open.txt", "opensesame\r\n");
  test::WriteFile(work_ + "/perm.txt", "hunter2\n");
  ScriptedPrompt prompt;
  const Outcome read = RunCli(NoSuchFolder({"--encrypt", "--open-password-file", work_ + "/open.txt", "--deny", "print",
                                         "--permission-password-file", work_ + "/perm.txt"}),
                           &prompt);
  EXPECT_EQ(read.err, NoSuchFolderError());
  EXPECT_TRUE(prompt.asked.empty());

  const Outcome missing = RunCli(NoSuchFolder({"--encrypt", "--open-password-file", work_ + "/none.txt"}), &prompt);
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err, UsageError("cannot read the password file " + work_ + "/none.txt"));
  EXPECT_TRUE(prompt.asked.empty());

  // A file holding the open password as the permission password too.
  const Outcome same = RunCli(NoSuchFolder({"--encrypt", "--open-password-file", work_ + "/perm.txt", "--deny", "copy",
                                         "--permission-password-file", work_ + "/perm.txt"}),
                           &prompt);
  EXPECT_EQ(same.err, UsageError("Open Password and Permissions Password should not be the same."));
}

TEST_F(CliWithMailbox, AReportThatCannotBeResumedIsRefusedBeforeAnythingIsDone) {
  const std::string dest = work_ + "/out";
  const std::string run = "{\"record\":\"run\",\"format\":\"ostrel-report\",\"version\":1,\"destination\":\"" + dest +
                          "\",\"output_folder\":\"\"}\n";
  const std::string item = "{\"record\":\"item\",\"source\":\"" + nsf_ + "\",\"folder\":\"($Inbox)\",\"entry\":1,"
                           "\"status\":\"converted\",\"pdf\":\"TINY/Inbox/a.pdf\"}\n";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> more;
    std::string why;
  } cases[] = {
      {"notours.jsonl", "Items converted: 3\n", {}, work_ + "/notours.jsonl is not a report of ostrelconv"},
      {"damaged.jsonl", run + item + "{\"record\":\"item\",\"entry\":\n" + item, {},
       work_ + "/damaged.jsonl is damaged: the record on line 3 cannot be read"},
      {"elsewhere.jsonl", run.substr(0, run.find(dest)) + "/somewhere/else" + run.substr(run.find(dest) + dest.size()), {},
       "the report is of a run into /somewhere/else, not into " + dest},
      {"outside.jsonl", run + item.substr(0, item.find("TINY")) + "../../etc/x.pdf\"}\n", {},
       "the report is damaged: the record of entry 1 of ($Inbox) names a path outside " + dest},
      {"list.jsonl", run, {"--folder", "($Inbox)"},
       work_ + "/list.jsonl is the report of a run of whole sources (without --folder); resume it as it was started"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string report = work_ + "/" + c.name;
    test::WriteFile(report, c.text);
    std::vector<std::string> args = {"--convert", nsf_, "--dest", dest, "--resume", report};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const Outcome o = RunCli(args);
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(o.err, UsageError("cannot resume: " + c.why));
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(test::ReadFile(report), c.text);  // left as it was
    EXPECT_FALSE(std::filesystem::exists(dest));
  }
  const Outcome missing = RunCli({"--convert", nsf_, "--dest", dest, "--resume", work_ + "/none.jsonl"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err, UsageError("cannot resume: cannot read the report " + work_ + "/none.jsonl"));
}

}  // namespace
}  // namespace ostrel::cli
