// ostrelconv's command line in this process: RunCommandLine with string streams and a scripted
// password prompt, its exact texts and exit statuses. Conversions through the real print chain
// are the subprocess tests of tests/e2e.
#include "cli/run_command_line.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <sstream>

#include "batch/plan_file.h"
#include "report/report_reader.h"
#include "cli/cli_run.h"
#include "mailbox.h"
#include "platform/os/paths.h"
#include "support/test_env.h"

namespace ostrel::cli {
namespace {

// Exit status and the full text written to each stream by one in-process run.
struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// A password prompt that answers from a queue (nullopt once it is empty: no terminal) and
// records every question.
struct ScriptedPrompt {
  // Answers are used in order. An empty queue and a nullopt entry both mean no answer, as without
  // a terminal.
  std::deque<std::optional<std::u16string>> answers;
  // Every question asked, answered or not, in order.
  std::vector<std::string> asked;

  // The hook captures this, so the ScriptedPrompt has to outlive every call of the hook it
  // returned.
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

// Without a prompt, the local empty one answers nullopt to every question. It lives until
// RunCommandLine has returned.
Outcome RunCli(const std::vector<std::string>& args, ScriptedPrompt* prompt = nullptr) {
  ScriptedPrompt unused;
  std::ostringstream out, err;
  Outcome o;
  o.exit_code = RunCommandLine(args, out, err, (prompt ? prompt : &unused)->Hook());
  o.out = out.str();
  o.err = err.str();
  return o;
}

// The exact standard error of a usage error: the program prefix, the message and a hint line.
std::string UsageError(const std::string& message) {
  return "ostrelconv: " + message + "\nTry 'ostrelconv --help'.\n";
}

// --help asks for the usage (standard output, status 0); no arguments at all reach the command line
// only when there is no display for the wizard, which is a usage error (standard error, status 2).
TEST(CliInProcess, HelpAndNoArgumentsPrintTheUsage) {
  // No arguments first, then the two spellings of help.
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--help"}, {"-h"}}) {
    Outcome o = RunCli(args);
    const bool asked = !args.empty();
    // --help and -h succeed with 0. No arguments is a usage error with 2.
    EXPECT_EQ(o.exit_code, asked ? 0 : 2);
    // For no arguments the usage goes to standard error. Swapping the streams lets the same checks
    // read it, and what went to standard output must then be empty.
    if (!asked) std::swap(o.out, o.err);
    EXPECT_TRUE(o.out.starts_with(
        "Usage: ostrelconv SOURCE... -o DIR [OPTION]...\n"
        "  or:  ostrelconv --convert SOURCE... --dest DIR [OPTION]...\n"
        "  or:  ostrelconv --convert SOURCE --folder NAME [--folder NAME]... --dest DIR [OPTION]...\n"))
        << o.out;
    // The usage ends with the exit statuses that the other tests check.
    EXPECT_TRUE(
        o.out.ends_with("Exit status:\n"
                        "  0    everything came out whole\n"
                        "  1    something did not come out whole (named in the summary)\n"
                        "  2    usage error\n"
                        "  3    a dependency or set-up is missing (the printer, Ghostscript, a writable\n"
                        "       destination)\n"
                        "  4    no source could be read\n"
                        "  130  stopped by Ctrl-C\n"))
        << o.out;
    EXPECT_EQ(o.err, "");
  }
}

TEST(CliInProcess, VersionNamesTheProgramAndItsVersion) {
  const Outcome o = RunCli({"--version"});
  EXPECT_EQ(o.exit_code, 0);
  // OSTREL_VERSION is joined to the literal at compile time, so it must be a string literal.
  EXPECT_EQ(o.out, "ostrelconv (Ostrel) " OSTREL_VERSION "\n");
  EXPECT_EQ(o.err, "");
}

TEST(CliInProcess, UsageErrorsSayWhatIsWrongAndExitWithTwo) {
  // Each entry pairs arguments with the exact message. Short options are named by their long names
  // (-o as --dest), near misses of known options get a suggestion while --bogus gets none, and
  // --jobs refuses 0 and 2x. Passwords are never taken as arguments, and a backslash in --dest is
  // refused.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--convert"}, "--convert needs at least one SOURCE.nsf"},
      {{"--convert", "a.nsf", "--dest"}, "--dest needs a value"},
      {{"a.nsf", "-o"}, "--dest needs a value"},
      {{"--convert", "a.nsf"}, "--convert needs --dest DIR (or -o DIR)"},
      {{"a.nsf"}, "--convert needs --dest DIR (or -o DIR)"},
      {{"a.nsf", "-o", "d", "-j", "many"}, "--jobs takes a whole number from 1 to 64, not \"many\""},
      {{"a.nsf", "--dst", "d"}, "unknown option \"--dst\"; did you mean --dest?"},
      {{"a.nsf", "-o", "d", "--jbos=2"}, "unknown option \"--jbos\"; did you mean --jobs?"},
      {{"--list-folder", "a.nsf"}, "unknown option \"--list-folder\"; did you mean --list-folders?"},
      {{"a.nsf", "-o", "d", "--convert=x"}, "--convert takes no value"},
      {{"--list-servers", "--dry-run"}, "--dry-run works with --convert"},
      {{"--plan", "p.json", "--convert", "a.nsf", "--dest", "d", "-n"}, "--dry-run works with --convert"},
      {{"--merge", "p.json", "--json"},
       "--json works with --convert, --list-folders, --list-servers and --list-databases"},
      {{"--completion", "fish"}, "--completion takes bash or zsh, not \"fish\""},
      {{"--convert", "a.nsf", "--dest", "d", "--mode", "pdf"},
       "--mode takes text, rtf or rtf-best, not \"pdf\""},
      {{"--convert", "a.nsf", "--dest", "d", "--paper", "A3"}, "--paper takes A4 or letter, not \"A3\""},
      {{"--convert", "a.nsf", "--dest", "d", "--jobs", "0"},
       "--jobs takes a whole number from 1 to 64, not \"0\""},
      {{"--convert", "a.nsf", "--dest", "d", "--jobs", "2x"},
       "--jobs takes a whole number from 1 to 64, not \"2x\""},
      {{"--list-servers", "--jobs", "2"}, "--jobs works with --convert and --run-task"},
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
      {{"--convert", "a.nsf", "--dest", "d", "--deny", "print"},
       "--deny and the password files need --encrypt"},
      {{"--convert", "a.nsf", "--dest", "d", "--encrypt", "--deny", "print,fly"},
       "--deny takes print, copy, modify and annotate, not \"fly\""},
      {{"--convert", "a.nsf", "--dest", "d", "--encrypt", "--deny", ""},
       "--deny needs at least one of print, copy, modify, annotate"},
      {{"--convert", "a.nsf", "--dest", "d", "--encrypt", "--permission-password-file", "f"},
       "--permission-password-file needs --deny (with every permission allowed there is none)"},
      {{"--convert", "a.nsf", "b.nsf", "--folder", "X", "--dest", "d"},
       "--folder works with exactly one source"},
      {{"--convert", "a.nsf", "--dest", "d", "--list-servers"},
       "give only one of --convert, --list-folders, --list-servers, --list-databases, --slurm-script, "
       "--run-task, --merge, --help, "
       "--version"},
      {{"--list-servers", "a.nsf"}, "\"a.nsf\": only --convert and --list-folders take a SOURCE"},
      {{"--list-servers", "--report", "r.jsonl"}, "--report works with --convert"},
      {{"--convert", "a.nsf", "--dest", "d", "-q", "--verbose"}, "give only one of --quiet and --verbose"},
      {{"--convert", "a.nsf", "--dest", "d", "--resume", "r.jsonl", "--report", "other.jsonl"},
       "a resumed run goes on in its report: give --report the FILE of --resume, or leave it out"},
      {{"--list-folders", "a.nsf", "b.nsf"}, "--list-folders needs exactly one SOURCE.nsf"},
      {{"--list-databases"}, "--list-databases needs a value"},
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"--convert", "a.nsf", "--dest", "/out\\put"}, "--dest must not contain \"\\\""},
  };
  // Every case must exit 2 with exactly its message on standard error and nothing on standard
  // output.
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
  // Each test gets a fresh folder and the two-item mailbox. A failed write stops the test before
  // its body runs.
  void SetUp() override {
    work_ = test::MakeTempFolder("cli");
    nsf_ = work_ + "/tiny.nsf";
    ASSERT_EQ(WriteTinyMailbox(nsf_), "");
  }

  // A single-source run of a folder the mailbox does not have: everything before the run is
  // checked (passwords included), and the run itself never starts.
  std::vector<std::string> NoSuchFolder(std::vector<std::string> more) const {
    // The folder Nowhere makes the run stop at the folder check, after the option and password
    // checks have passed.
    std::vector<std::string> args = {"--convert", nsf_, "--folder", "Nowhere", "--dest", work_ + "/out"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string NoSuchFolderError() const {
    // The message names the folder and the source and shows the command that lists the source's
    // folders.
    return UsageError("no view or folder \"Nowhere\" in " + nsf_ + " ('ostrelconv --list-folders " + nsf_ +
                      "' lists them)");
  }

  std::string work_;
  std::string nsf_;
};

TEST_F(CliWithMailbox, ListFoldersPrintsFoldersAndViewsInDatabaseOrder) {
  const Outcome o = RunCli({"--list-folders", nsf_});
  EXPECT_EQ(o.exit_code, 0) << o.err;
  // The whole listing, one name per line, each followed by a newline, in exactly this order.
  EXPECT_EQ(
      o.out,
      "($Inbox)\n($Sent)\n($Drafts)\n($All)\n($Trash)\n($JunkMail)\n($Meetings)\n($ToDo)\n($Journal)\n"
      "($Follow-Up)\nMy Contacts\nMail By Category\nBy Diary Date\nProjects\nProjects\\2009\nEmpty Folder\n");
  EXPECT_EQ(o.err, "");
}

TEST_F(CliWithMailbox, SourcesThatCannotBeReadFailWithFourServersWithOne) {
  // A source that cannot be read exits with 4, the status the usage gives for no readable source,
  // and writes nothing to standard output.
  const Outcome missing = RunCli({"--list-folders", work_ + "/missing.nsf"});
  EXPECT_EQ(missing.exit_code, 4);
  EXPECT_EQ(missing.err, "ostrelconv: cannot read " + work_ + "/missing.nsf: File does not exist\n");
  EXPECT_EQ(missing.out, "");

  // Listing the databases of an empty server name finds none and exits with 1.
  const Outcome no_files = RunCli({"--list-databases", ""});
  EXPECT_EQ(no_files.exit_code, 1);
  EXPECT_EQ(no_files.err, "ostrelconv: No file found in selected server\n");
}

TEST_F(CliWithMailbox, AFolderTheSourceDoesNotHaveIsAUsageError) {
  const Outcome o = RunCli(NoSuchFolder({}));
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.err, NoSuchFolderError());
  // The check comes before any output, so the ConvertedItems folder is never made.
  EXPECT_FALSE(std::filesystem::exists(work_ + "/out/ConvertedItems"));
}

TEST_F(CliWithMailbox, PasswordsNotInFilesAreAskedThroughThePrompt) {
  // Each case gives the prompt's answers, the questions it must be asked and the resulting error.
  // The permission password is asked for only when --deny names a permission, and an empty or
  // missing one is refused. An empty open password with nothing denied leaves nothing to encrypt.
  // Cases that end at the folder error show that the passwords were accepted.
  const struct {
    const char* what;
    std::vector<std::string> options;
    std::deque<std::optional<std::u16string>> answers;
    std::vector<std::string> asked;
    std::string err;
  } cases[] = {
      {"an empty open password and nothing denied: nothing to encrypt for",
       {"--encrypt"},
       {u""},
       {"Open password (empty for none): "},
       UsageError("--encrypt needs an open password or a permission to deny")},
      {"no terminal: no open password",
       {"--encrypt"},
       {},
       {"Open password (empty for none): "},
       UsageError("--encrypt needs an open password or a permission to deny")},
      {"an open password alone",
       {"--encrypt"},
       {u"opensesame"},
       {"Open password (empty for none): "},
       NoSuchFolderError()},
      {"no open password, a permission denied",
       {"--encrypt", "--deny", "print"},
       {u"", u"hunter2"},
       {"Open password (empty for none): ", "Permission password: "},
       NoSuchFolderError()},
      {"both passwords given",
       {"--encrypt", "--deny", "print,copy"},
       {u"opensesame", u"hunter2"},
       {"Open password (empty for none): ", "Permission password: "},
       NoSuchFolderError()},
      {"an empty permission password",
       {"--encrypt", "--deny", "print"},
       {u"opensesame", u""},
       {"Open password (empty for none): ", "Permission password: "},
       UsageError("Please enter the Permission Password. (--permission-password-file F)")},
      {"no terminal for the permission password",
       {"--encrypt", "--deny", "modify"},
       {u"opensesame"},
       {"Open password (empty for none): ", "Permission password: "},
       UsageError("Please enter the Permission Password. (--permission-password-file F)")},
      {"the same password twice",
       {"--encrypt", "--deny", "annotate"},
       {u"hunter2", u"hunter2"},
       {"Open password (empty for none): ", "Permission password: "},
       UsageError("Open Password and Permissions Password should not be the same.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPrompt prompt;
    prompt.answers = c.answers;
    // Every case exits with 2, either through a password error or through the folder check.
    const Outcome o = RunCli(NoSuchFolder(c.options), &prompt);
    EXPECT_EQ(o.exit_code, 2);
    // The exact questions, in order, show when each password was asked for.
    EXPECT_EQ(prompt.asked, c.asked);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.out, "");
  }
}

TEST_F(CliWithMailbox, PasswordFilesAreReadAndNeverAskedFor) {
  // One file ends with CRLF, the other with LF, and both are accepted.
  test::WriteFile(work_ + "/open.txt", "opensesame\r\n");
  test::WriteFile(work_ + "/perm.txt", "hunter2\n");
  ScriptedPrompt prompt;
  const Outcome read =
      RunCli(NoSuchFolder({"--encrypt", "--open-password-file", work_ + "/open.txt", "--deny", "print",
                           "--permission-password-file", work_ + "/perm.txt"}),
             &prompt);
  EXPECT_EQ(read.err, NoSuchFolderError());
  // When files are given, the prompt is never used.
  EXPECT_TRUE(prompt.asked.empty());

  const Outcome missing =
      RunCli(NoSuchFolder({"--encrypt", "--open-password-file", work_ + "/none.txt"}), &prompt);
  EXPECT_EQ(missing.exit_code, 2);
  // An unreadable password file is a usage error, and the prompt is not tried in its place.
  EXPECT_EQ(missing.err, UsageError("cannot read the password file " + work_ + "/none.txt"));
  EXPECT_TRUE(prompt.asked.empty());

  // A file holding the open password as the permission password too.
  const Outcome same =
      RunCli(NoSuchFolder({"--encrypt", "--open-password-file", work_ + "/perm.txt", "--deny", "copy",
                           "--permission-password-file", work_ + "/perm.txt"}),
             &prompt);
  // The same file for both gives the same password, which is refused just as when typed twice.
  EXPECT_EQ(same.err, UsageError("Open Password and Permissions Password should not be the same."));
}

// Tasks of a plan run without a terminal, so --encrypt needs an open password file and --deny
// needs a permission password file. --tasks ranges from 1 to 100000, and --task takes numbers from
// 0 up.
TEST(CliInProcess, PlanUsageErrorsExitWithTwo) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--plan", "p.json"}, "--plan needs --convert SOURCE.nsf... --dest DIR"},
      {{"--plan", "p.json", "--convert", "a.nsf"}, "--convert needs --dest DIR (or -o DIR)"},
      {{"--plan", "p.json", "--list-folders", "a.nsf"}, "--plan works with --convert"},
      {{"--plan", "p.json", "--convert", "a.nsf", "--folder", "X", "--dest", "d"},
       "--plan converts whole sources; --folder does not go with it"},
      {{"--plan", "p.json", "--convert", "a.nsf", "--server", "S", "--dest", "d"},
       "--plan takes mailbox files; databases on a server cannot be planned"},
      {{"--plan", "p.json", "--convert", "a.nsf", "--dest", "d", "--encrypt"},
       "--plan with --encrypt needs --open-password-file (an empty file for none): a task cannot ask"},
      {{"--plan", "p.json", "--convert", "a.nsf", "--dest", "d", "--encrypt", "--open-password-file", "o",
        "--deny", "print"},
       "--plan with --deny needs --permission-password-file: a task cannot ask"},
      {{"--plan", "p.json", "--convert", "a.nsf", "--dest", "d", "--unfiled", "Rest"},
       "--plan does not take --unfiled: convert the unfiled documents with a run of their own"},
      {{"--convert", "a.nsf", "--dest", "d", "--tasks", "2"}, "--tasks works with --plan"},
      {{"--plan", "p.json", "--convert", "a.nsf", "--dest", "d", "--tasks", "0"},
       "--tasks takes a whole number from 1 to 100000, not \"0\""},
      {{"--slurm-script"}, "--slurm-script needs a value"},
      {{"--run-task", "p.json"}, "--run-task needs --task K"},
      {{"--merge", "p.json", "--task", "1"}, "--task works with --run-task"},
      {{"--run-task", "p.json", "--task", "-1"}, "--task takes a task number (0, 1, ...), not \"-1\""},
      {{"--merge", "p.json", "--jobs", "2"}, "--jobs works with --convert and --run-task"},
      {{"--slurm-script", "p.json", "--convert", "a.nsf"},
       "give only one of --convert, --list-folders, --list-servers, --list-databases, --slurm-script, "
       "--run-task, --merge, --help, "
       "--version"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunCli(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(o.err, UsageError(c.message));
    EXPECT_EQ(o.out, "");
  }
}

// Plans of the fixture's mailbox (2 items) and one of 6 items: tiny.nsf's Inbox and Projects
// hold one entry each; six.nsf's Inbox, Sent and Drafts one each, Projects three and
// Projects\2009 one.
class CliPlans : public CliWithMailbox {
 protected:
  // The second mailbox comes from the same generator profile and seed, with 6 items.
  void SetUp() override {
    CliWithMailbox::SetUp();
    six_ = work_ + "/six.nsf";
    nsfgen::Options options;
    options.profile = "bench";
    options.items = 6;
    options.seed = 1;
    std::string error;
    ASSERT_TRUE(nsfgen::Generate(options, six_, nullptr, &error)) << error;
    // name[1] is the letter after the slash, so open.txt and perm.txt get different contents that
    // a leak search can find. Mode 0600 is used because plans refuse password files open to
    // others.
    for (const char* name : {"/open.txt", "/perm.txt"}) {
      test::WriteFile(work_ + name, name[1] == 'o' ? "Op3n-S3same\n" : "Perm-Secret\n");
      ::chmod((work_ + name).c_str(), 0600);
    }
  }
  std::vector<std::string> Plan(std::vector<std::string> more) const {
    // args[1] is the plan path; tiny.nsf is source 0 and six.nsf is source 1.
    std::vector<std::string> args = {"--plan", work_ + "/plan.json", "--convert", nsf_, six_,
                                     "--dest", work_ + "/out"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string six_;
};

TEST_F(CliPlans, APlanListsItsTasksAndNamesThePasswordFilesOnly) {
  const Outcome o = RunCli(
      Plan({"--tasks", "3", "--jobs", "2", "--mode", "rtf", "--encrypt", "--open-password-file",
            work_ + "/open.txt", "--deny", "print", "--permission-password-file", work_ + "/perm.txt"}));
  // Three tasks of 4, 3 and 2 items make up the 9 items of the summary.
  ASSERT_EQ(o.exit_code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  // six.nsf holds more than its share: split into its Projects group with five empty ones, and
  // the other eight groups (its Inbox, Sent and Drafts among them).
  EXPECT_EQ(o.out, "Plan written to " + work_ +
                       "/plan.json: 2 source(s), 9 item(s), 3 task(s)\n"
                       "task 0: 4 item(s): SIX (7 of its folders)\n"
                       "task 1: 3 item(s): SIX (8 of its folders)\n"
                       "task 2: 2 item(s): TINY\n"
                       "Task reports go to " +
                       work_ + "/out.tasks\n");
  // The plan file names the password files but holds neither password.
  const std::string text = test::ReadFile(work_ + "/plan.json");
  EXPECT_EQ(text.find("S3same"), std::string::npos);
  EXPECT_EQ(text.find("Perm-Secret"), std::string::npos);
  std::string error;
  const std::optional<BatchPlan> plan = ReadPlanFile(work_ + "/plan.json", &error);
  ASSERT_TRUE(plan) << error;
  EXPECT_EQ(plan->destination, work_ + "/out");
  EXPECT_EQ(plan->settings.open_password_file, work_ + "/open.txt");
  EXPECT_EQ(plan->settings.permission_password_file, work_ + "/perm.txt");
  EXPECT_EQ(plan->settings.jobs, 2);
  // --mode rtf is kept as RtfLow, and --deny print clears only allow_print.
  EXPECT_EQ(plan->settings.run.saving_mode, SavingMode::RtfLow);
  EXPECT_FALSE(plan->settings.run.pdf.allow_print);
  EXPECT_TRUE(plan->settings.run.pdf.allow_copy);
  ASSERT_EQ(plan->sources.size(), 2u);
  EXPECT_EQ(plan->sources[0].path, nsf_);
  EXPECT_EQ(plan->sources[0].items, 2);
  // The recorded size is the source's size on disk, compared again before a script or task is made
  // from the plan.
  EXPECT_EQ(plan->sources[1].size, std::filesystem::file_size(six_));
  // Largest first: Projects (four items) on task 0, then Inbox, Sent, Drafts and Trash (one each
  // by weight) on task 1, then the rest in turn, starting on task 0 with JunkMail.
  EXPECT_EQ(plan->tasks[0].folders.front().name, u"($JunkMail)\\");
  EXPECT_EQ(plan->tasks[1].folders.front().name, u"($Inbox)\\");
  // Planning creates the state folder where task reports will go.
  EXPECT_TRUE(std::filesystem::is_directory(work_ + "/out.tasks"));
}

TEST_F(CliPlans, PasswordFilesOpenToOthersAndUnreadableSourcesWriteNoPlan) {
  ::chmod((work_ + "/open.txt").c_str(), 0644);
  // Mode 0644 leaves the open password file readable by others. It is refused with a message
  // naming the mode and the chmod that fixes it.
  const Outcome open = RunCli(Plan({"--encrypt", "--open-password-file", work_ + "/open.txt"}));
  EXPECT_EQ(open.exit_code, 2);
  EXPECT_EQ(open.err, UsageError("the password file " + work_ +
                                 "/open.txt is open to others (mode 0644); make it "
                                 "private: chmod 600 " +
                                 work_ + "/open.txt"));
  const Outcome missing = RunCli(
      {"--plan", work_ + "/plan.json", "--convert", nsf_, work_ + "/gone.nsf", "--dest", work_ + "/out"});
  // A missing source is not a usage error; it exits with 1.
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "ostrelconv: " + work_ + "/gone.nsf is not a mailbox file\n");
  test::WriteFile(work_ + "/notes.nsf", "not a mailbox");
  const Outcome unreadable =
      RunCli({"--plan", work_ + "/plan.json", "--convert", work_ + "/notes.nsf", "--dest", work_ + "/out"});
  // A file of other text cannot be read as a mailbox and exits with 1; the reason after the colon
  // is not checked.
  EXPECT_EQ(unreadable.exit_code, 1);
  EXPECT_TRUE(unreadable.err.starts_with("ostrelconv: cannot read " + work_ + "/notes.nsf: "))
      << unreadable.err;
  test::WriteFile(work_ + "/jdoe.dxl", "<database/>");
  const Outcome dxl =
      RunCli({"--plan", work_ + "/plan.json", "--convert", work_ + "/jdoe.dxl", "--dest", work_ + "/out"});
  // A DXL export is a usage error that points to importing it first.
  EXPECT_EQ(dxl.exit_code, 2);
  EXPECT_EQ(dxl.err,
            UsageError(work_ + "/jdoe.dxl holds DXL exports; import them into a mailbox first (nsfimport) "
                               "and plan that"));
  test::WriteFile(work_ + "/blocked", "a file where the destination would go");
  const Outcome blocked =
      RunCli({"--plan", work_ + "/plan.json", "--convert", nsf_, "--dest", work_ + "/blocked/out"});
  // A destination under a regular file cannot be created, so the run exits with 1.
  EXPECT_EQ(blocked.exit_code, 1);
  EXPECT_TRUE(blocked.err.starts_with("ostrelconv: cannot create " + work_ + "/blocked/out")) << blocked.err;
  // None of these refusals leaves a plan file behind, and standard output stays empty for all of
  // them.
  EXPECT_FALSE(test::FileExists(work_ + "/plan.json"));
  EXPECT_EQ(open.out + missing.out + unreadable.out + dxl.out + blocked.out, "");
}

TEST_F(CliPlans, TheSlurmScriptComesOnlyFromAPlanOfThisVersionWithUnchangedSources) {
  ASSERT_EQ(RunCli(Plan({"--tasks", "2", "--jobs", "3"})).exit_code, 0);
  // Two tasks and three workers show up as an array of 0-1 with 3 CPUs per task. The plan path is
  // single-quoted for the shell.
  const Outcome script = RunCli({"--slurm-script", work_ + "/plan.json"});
  EXPECT_EQ(script.exit_code, 0) << script.err;
  EXPECT_TRUE(script.out.starts_with("#!/bin/sh\n")) << script.out;
  EXPECT_NE(script.out.find("\n#SBATCH --array=0-1\n#SBATCH --cpus-per-task=3\n"), std::string::npos)
      << script.out;
  EXPECT_NE(script.out.find("\nplan='" + work_ + "/plan.json'\n"), std::string::npos) << script.out;

  // Only the modification time moves, an hour back, and that alone makes the source changed. The
  // script is refused with exit 1 and a request to plan again.
  std::filesystem::last_write_time(six_, std::filesystem::last_write_time(six_) - std::chrono::hours(1));
  const Outcome changed = RunCli({"--slurm-script", work_ + "/plan.json"});
  EXPECT_EQ(changed.exit_code, 1);
  EXPECT_EQ(changed.err, "ostrelconv: " + six_ +
                             " has changed since it was planned (size or modification time)\n"
                             "ostrelconv: make the plan again\n");
  EXPECT_EQ(changed.out, "");

  std::string text = test::ReadFile(work_ + "/plan.json");
  // The 13 characters are the 12 of the version key text up to its opening quote, plus the first
  // character of the version, which becomes 7.
  text.replace(text.find("\"version\": \""), 13, "\"version\": \"7");
  test::WriteFile(work_ + "/other.json", text);
  const Outcome other = RunCli({"--slurm-script", work_ + "/other.json"});
  // A plan of another version is a usage error with exit 2, while changed sources exit with 1.
  EXPECT_EQ(other.exit_code, 2);
  EXPECT_NE(other.err.find("was made by ostrelconv 7"), std::string::npos) << other.err;
}

TEST_F(CliWithMailbox, AReportThatCannotBeResumedIsRefusedBeforeAnythingIsDone) {
  const std::string dest = work_ + "/out";
  // A valid run header for this destination and one converted item. The cases below damage or
  // change them.
  const std::string run =
      "{\"record\":\"run\",\"format\":\"ostrel-report\",\"version\":1,\"destination\":\"" + dest +
      "\",\"output_folder\":\"\"}\n";
  const std::string item = "{\"record\":\"item\",\"source\":\"" + nsf_ +
                           "\",\"folder\":\"($Inbox)\",\"entry\":1,"
                           "\"status\":\"converted\",\"pdf\":\"TINY/Inbox/a.pdf\"}\n";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> more;
    std::string why;
  } cases[] = {
      {"notours.jsonl", "Items converted: 3\n", {}, work_ + "/notours.jsonl is not a report of ostrelconv"},
      {"damaged.jsonl",
       run + item + "{\"record\":\"item\",\"entry\":\n" + item,
       {},
       work_ + "/damaged.jsonl is damaged: the record on line 3 cannot be read"},
      {"elsewhere.jsonl",
       run.substr(0, run.find(dest)) + "/somewhere/else" + run.substr(run.find(dest) + dest.size()),
       {},
       "the report is of a run into /somewhere/else, not into " + dest},
      {"outside.jsonl",
       run + item.substr(0, item.find("TINY")) + "../../etc/x.pdf\"}\n",
       {},
       "the report is damaged: the record of entry 1 of ($Inbox) names a path outside " + dest},
      {"escaped.jsonl",
       run.substr(0, run.find("\"output_folder\":\"")) + "\"output_folder\":\"../../ESCAPED\"}\n",
       {"--folder", "($Inbox)"},
       "the report is damaged: its output folder ../../ESCAPED is not a folder of " + dest},
      {"list.jsonl",
       run,
       {"--folder", "($Inbox)"},
       work_ + "/list.jsonl is the report of a run of whole sources (without --folder); resume it as it was "
               "started"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes its own report file and resumes from it.
    const std::string report = work_ + "/" + c.name;
    test::WriteFile(report, c.text);
    std::vector<std::string> args = {"--convert", nsf_, "--dest", dest, "--resume", report};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const Outcome o = RunCli(args);
    EXPECT_EQ(o.exit_code, 2);
    // Every refusal is a usage error that starts with "cannot resume: ".
    EXPECT_EQ(o.err, UsageError("cannot resume: " + c.why));
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(test::ReadFile(report), c.text);  // left as it was
    // No refusal creates the destination.
    EXPECT_FALSE(std::filesystem::exists(dest));
  }
  // A missing report is refused with the system's reason.
  const Outcome missing = RunCli({"--convert", nsf_, "--dest", dest, "--resume", work_ + "/none.jsonl"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err, UsageError("cannot resume: cannot read the report " + work_ +
                                    "/none.jsonl: No such file or directory"));
}

TEST_F(CliWithMailbox, AReportIsNeverWrittenOverASourceOrAFileOfTheUser) {
  const std::string dest = work_ + "/out";
  const std::string mailbox = test::ReadFile(nsf_);
  test::WriteFile(work_ + "/notes.txt", "mine\n");
  test::WriteFile(work_ + "/r.jsonl.journal", "mine too\n");  // a journal without its report is not ours
  // A symlink to the source is caught through its target.
  std::filesystem::create_symlink(nsf_, work_ + "/link.jsonl");
  const struct {
    // The refused reports: the source, a link to it, a user's text file, a name whose journal
    // belongs to the user, and a device.
    std::string report, why;
  } cases[] = {
      {nsf_, nsf_ + " is " + nsf_ + ", a source of the run; choose another file for the report"},
      {work_ + "/link.jsonl",
       work_ + "/link.jsonl is " + nsf_ + ", a source of the run; choose another file for the report"},
      {work_ + "/notes.txt",
       work_ +
           "/notes.txt exists and is not a report of ostrelconv; choose another file, or remove it first"},
      {work_ + "/r.jsonl",
       work_ + "/r.jsonl.journal exists and is not a report's journal of ostrelconv; choose another "
               "file, or remove it first"},
      {"/dev/zero",
       "/dev/zero exists and is not a report of ostrelconv; choose another file, or remove it first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    // Each path is given as --report for a fresh run.
    const Outcome o = RunCli({"--convert", nsf_, "--dest", dest, "--report", c.report});
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(o.err, UsageError(c.why));
    EXPECT_FALSE(std::filesystem::exists(dest));
  }
  // Nothing of the user's has been written over.
  EXPECT_EQ(test::ReadFile(nsf_), mailbox);
  EXPECT_EQ(test::ReadFile(work_ + "/notes.txt"), "mine\n");
  EXPECT_EQ(test::ReadFile(work_ + "/r.jsonl.journal"), "mine too\n");
}

// A FIFO with no writer blocks a plain open for ever; /dev/zero never ends. Both are refused.
TEST_F(CliWithMailbox, SpecialFilesAreRefusedAsReportsAndJournals) {
  const std::string dest = work_ + "/out";
  const std::string fifo = work_ + "/fifo.jsonl";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Both give the same message, naming the path as not a regular file.
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    const Outcome o = RunCli({"--convert", nsf_, "--dest", dest, "--resume", path});
    EXPECT_EQ(o.exit_code, 2);
    EXPECT_EQ(o.err,
              UsageError("cannot resume: cannot read the report " + path + ": it is not a regular file"));
  }
  // A report of ours whose journal is a FIFO: refused before anything is converted.
  const std::string report = work_ + "/r.jsonl";
  test::WriteFile(report,
                  "{\"record\":\"run\",\"format\":\"ostrel-report\",\"version\":1,\"destination\":\"" + dest +
                      "\",\"output_folder\":\"\"}\n");
  // The report itself is valid; only its journal is a FIFO.
  ASSERT_EQ(::mkfifo((report + ".journal").c_str(), 0600), 0);
  // The direct engine: this process has no printer, which the print chain would stop at first.
  const Outcome o = RunCli({"--convert", nsf_, "--dest", dest, "--resume", report, "--engine", "direct"});
  // Unlike the refused reports, a refused journal exits with 1 and is not reported as a usage
  // error.
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_EQ(o.err, "ostrelconv: cannot read the journal " + report + ".journal: it is not a regular file\n");
  EXPECT_EQ(o.out, "");
}

// The destination is checked before the first item; its fault is named once, with the system's
// reason, and no item is tried.
TEST_F(CliWithMailbox, ADestinationThatCannotTakeFilesIsNamedWithTheSystemsReason) {
  test::WriteFile(work_ + "/file", "x");
  // With a regular file as the parent, the run exits with 3 and the system's reason, Not a
  // directory.
  Outcome o = RunCli({"--convert", nsf_, "--dest", work_ + "/file/out"});
  EXPECT_EQ(o.exit_code, 3);
  EXPECT_EQ(o.err,
            "ostrelconv: cannot create the destination folder " + work_ + "/file/out: Not a directory\n");
  EXPECT_EQ(o.out, "");

  // A read-only file system, mounted in a mount namespace of a child of its own (root only).
  const std::string ro = work_ + "/ro";
  std::filesystem::create_directory(ro);
  // The runs happen in a child, so their results come back as text. nullopt means there is no
  // private mount namespace, and the test is skipped.
  const std::optional<std::string> results = test::InReadOnlyMount(ro, [&] {
    std::string text;
    // The existing read-only folder gives "cannot write into" and the missing folder under it
    // gives "cannot create". Both exit with 3 and the reason Read-only file system.
    for (const std::string& dest : {ro, ro + "/out"}) {
      const Outcome r = RunCli({"--convert", nsf_, "--dest", dest, "--engine", "direct"});
      text += std::to_string(r.exit_code) + "\n" + r.err + r.out;
    }
    return text;
  });
  if (!results) GTEST_SKIP() << "no private mount namespace here";
  EXPECT_EQ(*results, "3\nostrelconv: cannot write into the destination folder " + ro +
                          ": Read-only file system\n"
                          "3\nostrelconv: cannot create the destination folder " +
                          ro + "/out: Read-only file system\n");
}

TEST_F(CliPlans, APlanAndAMergedReportReplaceOnlyFilesOfOurs) {
  const std::string mailbox = test::ReadFile(six_);
  std::vector<std::string> args = Plan({});
  // The plan path is set to a source. This is refused, and the mailbox is left untouched.
  args[1] = six_;  // the plan named after a source
  Outcome o = RunCli(args);
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.err,
            UsageError(six_ + " is " + six_ + ", a source of the run; choose another file for the plan"));
  EXPECT_EQ(test::ReadFile(six_), mailbox);

  ASSERT_EQ(RunCli(Plan({})).exit_code, 0);
  // Making the plan again over a plan file of ours is allowed.
  ASSERT_EQ(RunCli(Plan({})).exit_code, 0);  // a plan of ours is made again
  // A user's file where the merged report would go blocks the merge and stays as it was.
  test::WriteFile(work_ + "/out.report.jsonl", "the user's notes\n");
  o = RunCli({"--merge", work_ + "/plan.json"});
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.err,
            UsageError(work_ + "/out.report.jsonl exists and is not a report of ostrelconv; choose another "
                               "file, or remove it first"));
  EXPECT_EQ(test::ReadFile(work_ + "/out.report.jsonl"), "the user's notes\n");
}

TEST_F(CliPlans, ATaskThatCannotRunAsPlannedConvertsNothing) {
  ASSERT_EQ(RunCli(Plan({"--tasks", "2"})).exit_code, 0);
  const std::string plan = work_ + "/plan.json";
  std::string text = test::ReadFile(plan);
  text.replace(text.find("\"version\": \""), 13, "\"version\": \"7");
  test::WriteFile(work_ + "/other.json", text);
  // The plan has tasks 0 and 1, so task 2 is out of range.
  const Outcome range = RunCli({"--run-task", plan, "--task", "2"});
  EXPECT_EQ(range.exit_code, 2);
  EXPECT_EQ(range.err, UsageError("the plan has no task 2: its tasks are 0 to 1"));
  const Outcome other = RunCli({"--run-task", work_ + "/other.json", "--task", "0"});
  EXPECT_EQ(other.exit_code, 2);
  EXPECT_NE(other.err.find("was made by ostrelconv 7"), std::string::npos) << other.err;

  // TINY is a task of its own; the other task (SIX) is not held up by TINY's change.
  std::string error;
  const std::optional<BatchPlan> read = ReadPlanFile(plan, &error);
  ASSERT_TRUE(read) << error;
  // TINY is source 0, so its task is the one holding exactly source 0.
  const std::size_t tiny_task = read->tasks[0].sources == std::vector<std::size_t>{0} ? 0 : 1;
  // Moving TINY's modification time an hour back makes only TINY's task refuse.
  std::filesystem::last_write_time(nsf_, std::filesystem::last_write_time(nsf_) - std::chrono::hours(1));
  const Outcome changed = RunCli({"--run-task", plan, "--task", std::to_string(tiny_task)});
  EXPECT_EQ(changed.exit_code, 1);
  EXPECT_EQ(changed.err, "ostrelconv: " + nsf_ +
                             " has changed since it was planned (size or modification time)\n"
                             "ostrelconv: make the plan again\n");

  std::filesystem::remove_all(work_ + "/out");
  // A file now stands where the destination folder was, so the other task cannot create the folder
  // and exits with 1.
  test::WriteFile(work_ + "/out", "a file where the destination was");
  // 1 - tiny_task is the other task, the one holding SIX.
  const Outcome blocked = RunCli({"--run-task", plan, "--task", std::to_string(1 - tiny_task)});
  EXPECT_EQ(blocked.exit_code, 1);
  EXPECT_TRUE(blocked.err.starts_with("ostrelconv: cannot create " + work_ + "/out: ")) << blocked.err;
  EXPECT_EQ(range.out + other.out + changed.out + blocked.out, "");
  // No refused task left a report in the state folder.
  EXPECT_TRUE(std::filesystem::is_empty(work_ + "/out.tasks"));
}

// The merge of hand-written task reports of the three-task plan (task 0: four items of SIX,
// task 1: three of SIX, task 2: TINY's two).
TEST_F(CliPlans, TheMergeNamesUnfinishedTasksAndItemsThatDidNotComeOutWhole) {
  ASSERT_EQ(RunCli(Plan({"--tasks", "3"})).exit_code, 0);
  // Task reports go to task-K.jsonl in the state folder beside the destination.
  const std::string dest = work_ + "/out", state = dest + ".tasks";
  const std::string run =
      "{\"record\":\"run\",\"format\":\"ostrel-report\",\"version\":1,\"destination\":\"" + dest +
      "\",\"output_folder\":\"\"}\n";
  // Entry e becomes subject S<e>, and only a converted item names a PDF.
  auto item = [&](const std::string& source, int entry, const std::string& status,
                  const std::string& reason = "") {
    return "{\"record\":\"item\",\"source\":\"" + source +
           "\",\"folder\":\"($Inbox)\",\"entry\":" + std::to_string(entry) + ",\"subject\":\"S" +
           std::to_string(entry) + "\",\"status\":\"" + status + "\",\"reason\":\"" + reason + "\"" +
           (status == "converted" ? ",\"pdf\":\"X/S" + std::to_string(entry) + ".pdf\"" : "") + "}\n";
  };
  std::string task0 = run;
  for (int e = 1; e <= 4; ++e) task0 += item(six_, e, "converted");
  test::WriteFile(state + "/task-0.jsonl", task0);
  // The .end file marks a finished task and holds its exit status. Task 1 has none, and task 2 has
  // no files at all.
  test::WriteFile(state + "/task-0.end", "exit status 0\n");
  // Killed after two items, the second of which failed.
  test::WriteFile(state + "/task-1.jsonl", run + item(six_, 5, "converted") +
                                               item(six_, 6, "failed", "the print helper \\u001b failed"));
  const Outcome partial = RunCli({"--merge", work_ + "/plan.json"});
  // 5 items are converted: 4 from task 0 and 1 from task 1. The failed item is listed with its
  // reason, where the JSON escape of the control character shows as \x1b.
  EXPECT_EQ(partial.exit_code, 1);
  EXPECT_EQ(partial.err, "");
  EXPECT_EQ(partial.out,
            "Tasks finished: 1 of 3\n"
            "  task 1: did not finish\n"
            "  task 2: never ran\n"
            "Items converted: 5\n"
            "Items not converted whole: 1\n"
            "  " +
                six_ +
                ", ($Inbox), entry 6 \"S6\": failed: the print helper \\x1b failed\n"
                "Report of the whole run: " +
                dest + ".report.jsonl\n");
  std::string error;
  std::optional<Report> merged = ReadReport(dest + ".report.jsonl", &error);
  ASSERT_TRUE(merged) << error;
  EXPECT_EQ(merged->run.destination, dest);
  EXPECT_EQ(merged->run.output_folder, "");
  ASSERT_EQ(merged->items.size(), 6u);
  // The merged report keeps the reason with the raw control character.
  EXPECT_EQ(merged->items[5].reason, "the print helper \x1b failed");

  // Every task ended; TINY's task has only one of its two items on record.
  test::WriteFile(state + "/task-1.jsonl",
                  run + item(six_, 5, "converted") + item(six_, 6, "converted") + item(six_, 7, "converted"));
  test::WriteFile(state + "/task-1.end", "exit status 0\n");
  test::WriteFile(state + "/task-2.jsonl", run + item(nsf_, 1, "converted"));
  test::WriteFile(state + "/task-2.end", "exit status 1\n");
  const Outcome short_task = RunCli({"--merge", work_ + "/plan.json"});
  EXPECT_EQ(short_task.exit_code, 1);
  EXPECT_EQ(short_task.out,
            "Tasks finished: 3 of 3\n"
            "  task 2: 1 item(s) without a record (see its log)\n"
            "Items converted: 8\n"
            "Items not converted whole: 0\n"
            "Report of the whole run: " +
                dest + ".report.jsonl\n");
  // With both of TINY's items, all 9 are converted and the merge exits with 0.
  test::WriteFile(state + "/task-2.jsonl", run + item(nsf_, 1, "converted") + item(nsf_, 2, "converted"));
  const Outcome whole = RunCli({"--merge", work_ + "/plan.json"});
  EXPECT_EQ(whole.exit_code, 0) << whole.out;
  EXPECT_TRUE(
      whole.out.starts_with("Tasks finished: 3 of 3\nItems converted: 9\nItems not converted whole: 0\n"))
      << whole.out;

  // A task report of another destination is not merged.
  test::WriteFile(state + "/task-2.jsonl",
                  "{\"record\":\"run\",\"format\":\"ostrel-report\",\"version\":1,"
                  "\"destination\":\"/elsewhere\",\"output_folder\":\"\"}\n");
  const Outcome foreign = RunCli({"--merge", work_ + "/plan.json"});
  EXPECT_EQ(foreign.exit_code, 1);
  EXPECT_NE(foreign.out.find("  task 2: the report is of a run into /elsewhere, not into " + dest + "\n"),
            std::string::npos)
      << foreign.out;
}

}  // namespace
}  // namespace ostrel::cli
