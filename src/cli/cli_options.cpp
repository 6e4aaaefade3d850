/*
 * Turns the argument list into CliOptions. Password arguments are refused first; then CLI11 parses
 * the options that DeclareOptions sets up into raw values, and each raw value is checked and
 * converted into o. Only one command flag may be given, sources without one mean --convert, and
 * the commands that read a plan take its path from their own option. Check then enforces which
 * options go with which command, turning --plan with --convert into the Plan command. Every error
 * uses this program's own wording, never CLI11's.
 */
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "cli/option_table.h"

namespace ostrel::cli {

namespace {

// Splits the list on commas, each word setting one deny flag; a repeated word is harmless. An
// unknown word or an empty one, as in "print,,copy", is an error, and an empty list sets nothing
// and fails.
bool TakeDeny(const std::string& list, CliOptions& o, std::string* error) {
  std::stringstream in(list);
  std::string word;
  bool any = false;
  while (std::getline(in, word, ',')) {
    if (word == "print")
      o.deny_print = true;
    else if (word == "copy")
      o.deny_copy = true;
    else if (word == "modify")
      o.deny_modify = true;
    else if (word == "annotate")
      o.deny_annotate = true;
    else {
      *error = "--deny takes print, copy, modify and annotate, not \"" + word + "\"";
      return false;
    }
    any = true;
  }
  if (!any) *error = "--deny needs at least one of print, copy, modify, annotate";
  return any;
}

bool TakeMode(const std::string& v, CliOptions& o, std::string* error) {
  const std::optional<SavingMode> mode = SavingModeFromWord(v);
  if (!mode) {
    *error = "--mode takes text, rtf or rtf-best, not \"" + v + "\"";
    return false;
  }
  o.mode = *mode;
  return true;
}

bool TakeEngine(const std::string& v, CliOptions& o, std::string* error) {
  if (v == "chain")
    o.engine = PdfEngine::Chain;
  else if (v == "direct")
    o.engine = PdfEngine::Direct;
  else {
    *error = "--engine takes chain or direct, not \"" + v + "\"";
    return false;
  }
  return true;
}

bool TakeEncryption(const std::string& v, CliOptions& o, std::string* error) {
  if (v == "rc4")
    o.encryption = EncryptionMethod::Rc4;
  else if (v == "aes256")
    o.encryption = EncryptionMethod::Aes256;
  else {
    *error = "--encryption takes rc4 or aes256, not \"" + v + "\"";
    return false;
  }
  return true;
}

// A whole number from 1 to most for the option name; *n untouched on an error.
template <typename Number>
bool TakeCount(const char* name, const std::string& v, long most, Number* n, std::string* error) {
  // With most 16, "8" gives 8 while "8x", "0", "-3", "" and "17" fail; strtol clamps an
  // overflowing number to the long range, so it fails the range check too.
  char* end = nullptr;
  const long value = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || value < 1 || value > most) {
    *error =
        std::string(name) + " takes a whole number from 1 to " + std::to_string(most) + ", not \"" + v + "\"";
    return false;
  }
  *n = static_cast<Number>(value);
  return true;
}

// A password given on the command line is refused before anything else: every user of the
// machine could read it there.
bool RefusePasswordArguments(const std::vector<std::string>& args, std::string* error) {
  // Only arguments before "--" are examined, and anything after '=' is dropped, so both "--x=v"
  // and "--x v" are caught by the option's name.
  for (const std::string& a : args) {
    if (a == "--") break;
    const std::string name = a.substr(0, a.find('='));
    if (name == "--open-password-file" || name == "--permission-password-file") continue;
    // Any name starting with --open-password or --permission-password, and --password itself, is
    // refused; the message names the matching file option.
    const bool open = name.rfind("--open-password", 0) == 0;
    if (open || name.rfind("--permission-password", 0) == 0 || name == "--password") {
      *error = std::string("passwords are not taken from the command line; use ") +
               (open || name == "--password" ? "--open-password-file" : "--permission-password-file") +
               " or answer the prompt";
      return false;
    }
  }
  return true;
}

// The option of a CLI11 message ("--dest: 1 required TEXT missing") in the words of this
// program: CLI11's own texts never reach the user.
std::string ParseErrorText(const CLI::App& app, const CLI::ParseError& e) {
  // The regex takes the first token of one or two dashes and a letter, at the start or after a
  // space; a message with no such token gets the generic text.
  static const std::regex named("(?:^|\\s)(-{1,2}[A-Za-z][-A-Za-z]*)");
  std::smatch m;
  const std::string what = e.what();
  if (!std::regex_search(what, m, named)) return "the command line cannot be read";
  const std::string name = m[1].str();
  const CLI::Option* option = app.get_option_no_throw(name);
  // An option that takes no value is reported as such; every other named option is said to need a
  // value.
  if (option && option->get_expected_max() == 0) return name + " takes no value";
  return name + " needs a value";
}

// The number of single-character edits between a and b.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // Levenshtein distance kept in a single row: row[j] is the distance from a's first i characters
  // to b's first j, and diagonal holds the previous row's row[j-1]. "--dets" against "--dest" is
  // 2, two substitutions.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// An argument nobody takes; an option close to one of ours is answered with its name.
std::string UnknownArgumentText(const std::string& argument) {
  // A bare word or a lone dash is not compared with the options.
  if (argument.size() < 2 || argument[0] != '-') return "unknown argument \"" + argument + "\"";
  const std::string name = argument.substr(0, argument.find('='));
  std::string nearest;
  std::size_t best = 3;  // farther than two edits is no longer a typing slip
  for (const OptionName& option : VisibleOptions())
    for (const std::string& known : option.names) {
      // Names of two characters or fewer, such as -o, get best as their distance and so are never
      // suggested; on a tie the option found first is kept.
      const std::size_t d = known.size() > 2 ? EditDistance(name, known) : best;
      if (d < best) best = d, nearest = known;
    }
  std::string text = "unknown option \"" + name + "\"";
  if (!nearest.empty()) text += "; did you mean " + nearest + "?";
  return text;
}

// A plan's tasks run where nobody can answer a prompt, keep their reports in the plan's state
// folder, and a source must be a file whose changes can be seen.
bool CheckPlan(const CliOptions& o, std::string* error) {
  // The checks run in a fixed order, and only the first failure is reported.
  const bool denies = o.deny_print || o.deny_copy || o.deny_modify || o.deny_annotate;
  if (!o.folders.empty())
    *error = "--plan converts whole sources; --folder does not go with it";
  else if (!o.server.empty())
    *error = "--plan takes mailbox files; databases on a server cannot be planned";
  else if (o.encrypt && !o.open_password_file)
    *error = "--plan with --encrypt needs --open-password-file (an empty file for none): a task cannot ask";
  else if (denies && !o.permission_password_file)
    *error = "--plan with --deny needs --permission-password-file: a task cannot ask";
  else if (o.report || o.resume)
    *error = "--plan keeps the reports of its tasks beside DIR; --report and --resume do not go with it";
  else if (!o.unfiled.empty())
    *error = "--plan does not take --unfiled: convert the unfiled documents with a run of their own";
  else
    return true;
  return false;
}

// Errors are checked in a fixed order, so when several apply the earliest one is reported;
// o.command may be changed from Usage or Convert to Plan here.
bool Check(CliOptions& o, bool list_databases, std::string* error) {
  const bool denies = o.deny_print || o.deny_copy || o.deny_modify || o.deny_annotate;
  // The commands that read a plan hold its file in o.plan too.
  const bool reads_plan =
      o.command == Command::SlurmScript || o.command == Command::RunTask || o.command == Command::Merge;
  // A plan path set together with a plan-reading command came from that command's option; any
  // other plan path came from --plan.
  if (!o.plan.empty() && !reads_plan) {
    if (o.command != Command::Usage && o.command != Command::Convert) {
      *error = "--plan works with --convert";
      return false;
    }
    // From here on a plan counts as a conversion, so the --convert checks below apply to it as
    // well.
    o.command = Command::Plan;
    if (o.sources.empty()) {
      *error = "--plan needs --convert SOURCE.nsf... --dest DIR";
      return false;
    }
    if (!CheckPlan(o, error)) return false;
  }
  if (o.dry_run && o.command != Command::Convert) {
    *error = "--dry-run works with --convert";
    return false;
  }
  const bool lists = o.command == Command::ListFolders || o.command == Command::ListServers ||
                     o.command == Command::ListDatabases;
  if (o.json && o.command != Command::Convert && !lists) {
    *error = "--json works with --convert, --list-folders, --list-servers and --list-databases";
    return false;
  }
  if (o.tasks != 0 && o.command != Command::Plan) {
    *error = "--tasks works with --plan";
    return false;
  }
  // --task and --run-task must come together; either one without the other fails.
  if (o.task.has_value() != (o.command == Command::RunTask)) {
    *error = o.task ? "--task works with --run-task" : "--run-task needs --task K";
    return false;
  }
  const bool takes_sources =
      o.command == Command::Convert || o.command == Command::Plan || o.command == Command::ListFolders;
  // With no command, or with --list-databases, a stray source is reported as an unknown argument.
  if (!takes_sources && !o.sources.empty()) {
    *error = o.command == Command::Usage || list_databases
                 ? "unknown argument \"" + o.sources[0] + "\""
                 : "\"" + o.sources[0] + "\": only --convert and --list-folders take a SOURCE";
    return false;
  }
  // For Convert and Plan the function ends in this block, so the checks below apply only to the
  // other commands.
  if (o.command == Command::Convert || o.command == Command::Plan) {
    if (o.sources.empty())
      *error = "--convert needs at least one SOURCE.nsf";
    else if (o.dest.empty())
      *error = "--convert needs --dest DIR (or -o DIR)";
    else if (!o.folders.empty() && o.sources.size() != 1)
      *error = "--folder works with exactly one source";
    else if (!o.encrypt && (denies || o.open_password_file || o.permission_password_file))
      *error = "--deny and the password files need --encrypt";
    else if (!o.encrypt && o.encryption)
      *error = "--encryption needs --encrypt";
    else if (o.permission_password_file && !denies)
      *error = "--permission-password-file needs --deny (with every permission allowed there is none)";
    else
      return true;
    return false;
  }
  if (o.jobs != 0 && o.command != Command::RunTask) {
    *error = "--jobs works with --convert and --run-task";
    return false;
  }
  if (!o.unfiled.empty()) {
    *error = "--unfiled works with --convert";
    return false;
  }
  if (o.report || o.resume) {
    *error = std::string(o.report ? "--report" : "--resume") + " works with --convert";
    return false;
  }
  // Chain is the default engine, so any other engine means --engine was given.
  if (o.engine != PdfEngine::Chain || o.encryption || o.embed_attachments) {
    *error = "--engine, --encryption and --embed-attachments work with --convert";
    return false;
  }
  if (o.command == Command::ListFolders && o.sources.size() != 1) {
    *error = "--list-folders needs exactly one SOURCE.nsf";
    return false;
  }
  return true;
}

}  // namespace

std::optional<CliOptions> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
  // Checked before parsing, so a password argument is refused whatever else is wrong on the line.
  if (!RefusePasswordArguments(args, error)) return std::nullopt;
  CLI::App app("ostrelconv");
  OptionValues v;
  DeclareOptions(app, v);
  CliOptions& o = v.o;

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    *error = ParseErrorText(app, e);
    return std::nullopt;
  }
  // The first leftover argument other than "--" becomes the error.
  for (const std::string& extra : app.remaining()) {
    if (extra == "--") continue;
    *error = UnknownArgumentText(extra);
    return std::nullopt;
  }

  const std::pair<bool, Command> commands[] = {{v.help, Command::Help},
                                               {v.version, Command::Version},
                                               {v.convert, Command::Convert},
                                               {v.list_folders, Command::ListFolders},
                                               {v.list_servers, Command::ListServers},
                                               {app.count("--list-databases") > 0, Command::ListDatabases},
                                               {v.worker, Command::Worker},
                                               {app.count("--slurm-script") > 0, Command::SlurmScript},
                                               {app.count("--run-task") > 0, Command::RunTask},
                                               {app.count("--merge") > 0, Command::Merge},
                                               {app.count("--completion") > 0, Command::Completion}};
  // Any second command flag fails, whatever order the flags were given in.
  for (const auto& [given, command] : commands) {
    if (!given) continue;
    if (o.command != Command::Usage) {
      *error =
          "give only one of --convert, --list-folders, --list-servers, --list-databases, --slurm-script, "
          "--run-task, --merge, --help, --version";
      return std::nullopt;
    }
    o.command = command;
  }
  // Sources without a command are converted: "ostrelconv SOURCE... -o DIR".
  if (o.command == Command::Usage && !o.sources.empty()) o.command = Command::Convert;
  // Help and version return before the checks below, so other options given with them are not
  // examined.
  if (o.command == Command::Help || o.command == Command::Version) return o;
  if (o.command == Command::Completion) {
    if (v.completion != "bash" && v.completion != "zsh") {
      *error = "--completion takes bash or zsh, not \"" + v.completion + "\"";
      return std::nullopt;
    }
    o.shell = v.completion;
    return o;
  }
  if (o.command == Command::SlurmScript) o.plan = v.slurm_script;
  if (o.command == Command::RunTask) o.plan = v.run_task;
  if (o.command == Command::Merge) o.plan = v.merge;
  // A task number must be from 0 to kMaxTasks-1: "-1" and "2x" fail.
  if (app.count("--task")) {
    // Only the form is checked here; the plan says how many tasks there are.
    char* end = nullptr;
    const long k = std::strtol(v.task.c_str(), &end, 10);
    if (v.task.empty() || *end != '\0' || k < 0 || k >= kMaxTasks) {
      *error = "--task takes a task number (0, 1, ...), not \"" + v.task + "\"";
      return std::nullopt;
    }
    o.task = static_cast<std::size_t>(k);
  }

  // Each value option is checked only when given, and the first bad value ends parsing.
  if (app.count("--mode") && !TakeMode(v.mode, o, error)) return std::nullopt;
  if (app.count("--paper")) {
    if (v.paper != "A4" && v.paper != "letter") {
      *error = "--paper takes A4 or letter, not \"" + v.paper + "\"";
      return std::nullopt;
    }
    o.paper = v.paper;
  }
  if (app.count("--jobs") && !TakeCount("--jobs", v.jobs, kMaxJobs, &o.jobs, error)) return std::nullopt;
  if (app.count("--tasks") && !TakeCount("--tasks", v.tasks, kMaxTasks, &o.tasks, error)) return std::nullopt;
  if (app.count("--unfiled")) {
    if (v.unfiled.empty()) {
      *error = "--unfiled needs a folder name";
      return std::nullopt;
    }
    o.unfiled = v.unfiled;
  }
  if (app.count("--engine") && !TakeEngine(v.engine, o, error)) return std::nullopt;
  if (app.count("--encryption") && !TakeEncryption(v.encryption, o, error)) return std::nullopt;
  if (app.count("--deny") && !TakeDeny(v.deny, o, error)) return std::nullopt;
  if (app.count("--open-password-file")) o.open_password_file = v.open_file;
  if (app.count("--permission-password-file")) o.permission_password_file = v.permission_file;
  if (app.count("--report")) o.report = v.report;
  if (app.count("--resume")) o.resume = v.resume;
  if (v.quiet && v.verbose) {
    *error = "give only one of --quiet and --verbose";
    return std::nullopt;
  }
  o.verbosity = v.quiet ? Verbosity::Quiet : v.verbose ? Verbosity::Verbose : Verbosity::Normal;
  // Check runs last, on fully filled options; the list_databases flag decides how a stray source
  // is worded.
  if (!Check(o, app.count("--list-databases") > 0, error)) return std::nullopt;
  return o;
}

}  // namespace ostrel::cli
