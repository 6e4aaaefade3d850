#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <regex>
#include <sstream>

namespace ostrel::cli {

const char kUsageText[] =
    "Usage: ostrelconv --convert SOURCE... --dest DIR [OPTION]...\n"
    "  or:  ostrelconv --convert SOURCE --folder NAME [--folder NAME]... --dest DIR [OPTION]...\n"
    "  or:  ostrelconv --list-folders SOURCE [--server NAME] [--show-views]\n"
    "  or:  ostrelconv --list-servers\n"
    "  or:  ostrelconv --list-databases SERVER\n"
    "  or:  ostrelconv --plan PLAN.json --convert SOURCE.nsf... --dest DIR [OPTION]... [--tasks N]\n"
    "  or:  ostrelconv --slurm-script PLAN.json\n"
    "  or:  ostrelconv --run-task PLAN.json --task K [--jobs N]\n"
    "  or:  ostrelconv --merge PLAN.json\n"
    "Converts the items of Notes mail databases (e-mails, calendar entries, tasks, journal\n"
    "entries, contacts) into one PDF per item: the item's fields in a header block above its\n"
    "body, its attachments in a folder beside the PDF, one folder per source and mailbox\n"
    "folder below DIR.\n"
    "\n"
    "Commands:\n"
    "  --convert             convert every SOURCE, all its folders, to DIR/<SOURCE NAME>/...;\n"
    "                        with --folder, the named folders of one SOURCE, in the given\n"
    "                        order, to DIR/ConvertedItems (or ConvertedItems0, 1, ... when\n"
    "                        that exists)\n"
    "  --list-folders        print the folders (and the views worth converting) of SOURCE\n"
    "  --list-servers        print the Domino servers the Notes client knows\n"
    "  --list-databases SERVER\n"
    "                        print the databases of SERVER (\"\" for the local data directory)\n"
    "  --plan PLAN.json      with --convert: cut the conversion into tasks for a batch\n"
    "                        engine and write the plan (see below)\n"
    "  --slurm-script PLAN.json\n"
    "                        print the script that runs the plan as a Slurm job array\n"
    "                        (sbatch SCRIPT)\n"
    "  --run-task PLAN.json --task K\n"
    "                        convert task K (0, 1, ...) of the plan as an ordinary run,\n"
    "                        with its report in DIR.tasks; run again, it goes on where it\n"
    "                        was ended and converts nothing twice\n"
    "  --merge PLAN.json     merge the reports of the plan's tasks into DIR.report.jsonl\n"
    "                        and print the summary of the whole run, naming the tasks\n"
    "                        that never ran or did not finish\n"
    "  -h, --help            print this help\n"
    "  --version             print the version\n"
    "\n"
    "A SOURCE is a mailbox (.nsf), or Domino DXL exports: a .dxl or .xml file, or a folder\n"
    "of them (Inbox.dxl fills the Inbox, Projects/2009.dxl the folder Projects\\2009). They\n"
    "are imported into a temporary mailbox named after them, which is converted and removed;\n"
    "items the import marks damaged are named and make the exit status 1. nsfimport keeps\n"
    "such a mailbox.\n"
    "\n"
    "Options:\n"
    "  --dest DIR            where the PDFs go\n"
    "  --folder NAME         a folder or view of the one SOURCE to convert ('($Inbox)',\n"
    "                        'Projects\\2009'); repeat it for more, in their order\n"
    "  --server NAME         the sources are databases on this Domino server\n"
    "  --mode text|rtf|rtf-best\n"
    "                        body saved as plain text (default, fastest), as RTF through\n"
    "                        the API's export, or as RTF through the best-quality filter\n"
    "  --show-views          also convert/list every view, not only folders and mail views\n"
    "  --paper A4|letter     paper size of the PDFs (default A4)\n"
    "  --encrypt             encrypt the PDFs\n"
    "  --open-password-file F\n"
    "                        the open password is the first line of F; without it a\n"
    "                        terminal asks for one (empty for none)\n"
    "  --deny print,copy,modify,annotate\n"
    "                        withdraw these permissions (needs a permission password)\n"
    "  --permission-password-file F\n"
    "                        the permission password is the first line of F; without it a\n"
    "                        terminal asks for it\n"
    "  --encryption rc4|aes256\n"
    "                        how --encrypt encrypts: RC4 128-bit (default) or AES-256\n"
    "  --embed-attachments   also embed each attachment in its item's PDF (the attachment\n"
    "                        folder is written as before)\n"
    "  --engine chain|direct\n"
    "                        what makes the PDFs: the print chain through the virtual\n"
    "                        printer and Ghostscript (default), or the direct engine, which\n"
    "                        lays out the same pages in ostrelconv itself, many times\n"
    "                        faster, with document information and clickable links, and\n"
    "                        needs no printer\n"
    "  --jobs N              convert with N worker processes at once (default: one per\n"
    "                        core); see below\n"
    "  --unfiled NAME        also convert the documents of ($All) that no converted folder\n"
    "                        or view holds, into a folder NAME (the summary counts them)\n"
    "  --report FILE         write one record per item to FILE as the item ends: source,\n"
    "                        folder, note ID, kind, subject, sender, date, the PDF (path\n"
    "                        below DIR, size, pages, SHA-256), the attachments written and\n"
    "                        the status (converted, failed with the reason, or not reached\n"
    "                        when the run was stopped); CSV when FILE ends in .csv, JSON\n"
    "                        Lines otherwise\n"
    "  --resume FILE         continue the run whose report FILE is: items recorded as\n"
    "                        converted whose PDF is still there unchanged are skipped\n"
    "                        (\"already converted\"), all others are converted; the report\n"
    "                        goes on in FILE (or in the --report FILE)\n"
    "  -q, --quiet           show only errors and the summary\n"
    "  -v, --verbose         show every step of the run instead of one progress line\n"
    "Passwords are never taken from the command line.\n"
    "\n"
    "Progress goes to standard error: on a terminal one line, updated in place (items done\n"
    "of all, items per second, time left, the source and folder being converted); otherwise\n"
    "one line per folder and source. The status of every source and a summary (items\n"
    "converted, items already converted, items that got no PDF or not everything whole,\n"
    "folders skipped or not read whole, documents in no converted folder, time taken) go to\n"
    "standard output. Ctrl-C stops the run after the current item (the report then names the items\n"
    "not reached); a second Ctrl-C ends it at once. A run ended any way at all, even by\n"
    "kill -9, continues with --resume.\n"
    "\n"
    "With more than one worker the sources of a list run are spread over the workers\n"
    "and a single source is split by folders (folders that share their first output\n"
    "level stay together, each converted by one worker in the given order). The tree\n"
    "of PDFs is that of one worker, except that every worker numbers default names\n"
    "(EmailName0, ContectName0, ...) for itself, so an unnamed item may get another\n"
    "number (and, should that number meet an equal name, other uniqueness digits).\n"
    "Use --jobs 1 for the numbering of a one-worker run.\n"
    "\n"
    "A plan converts whole mailbox files into DIR/<SOURCE NAME>/..., as a list run does, cut\n"
    "into at most N tasks (--tasks N; default one per output folder); --jobs is then the\n"
    "workers of each task (default 1; --run-task --jobs N overrides it). The tasks keep\n"
    "their state in DIR.tasks beside DIR. --merge exits with 0 only when every task ran to\n"
    "its end and every item came out whole.\n"
    "A plan names the password files (which must be readable by their owner only, mode\n"
    "0600) and never holds a password.\n"
    "(ostrelconv --worker is how a run starts its workers; it is not for use by hand.)\n"
    "\n"
    "Exit status: 0 when every source completed and every folder and item came out\n"
    "whole, 1 otherwise, 2 for usage errors.\n";

const char kVersionText[] = "ostrelconv (Ostrel) " OSTREL_VERSION "\n";

namespace {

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
  for (const std::string& a : args) {
    if (a == "--") break;
    const std::string name = a.substr(0, a.find('='));
    if (name == "--open-password-file" || name == "--permission-password-file") continue;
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

// CLI11's message for an option without its value ("--dest: 1 required TEXT missing") in the
// words of this program.
std::string ParseErrorText(const CLI::ParseError& e) {
  static const std::regex missing("^(-[-A-Za-z]+): .*(required|missing).*");
  std::smatch m;
  const std::string what = e.what();
  if (std::regex_match(what, m, missing)) return m[1].str() + " needs a value";
  return what;
}

// A plan's tasks run where nobody can answer a prompt, keep their reports in the plan's state
// folder, and a source must be a file whose changes can be seen.
bool CheckPlan(const CliOptions& o, std::string* error) {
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

bool Check(CliOptions& o, bool list_databases, std::string* error) {
  const bool denies = o.deny_print || o.deny_copy || o.deny_modify || o.deny_annotate;
  // The commands that read a plan hold its file in o.plan too.
  const bool reads_plan =
      o.command == Command::SlurmScript || o.command == Command::RunTask || o.command == Command::Merge;
  if (!o.plan.empty() && !reads_plan) {
    if (o.command != Command::Usage && o.command != Command::Convert) {
      *error = "--plan works with --convert";
      return false;
    }
    o.command = Command::Plan;
    if (o.sources.empty()) {
      *error = "--plan needs --convert SOURCE.nsf... --dest DIR";
      return false;
    }
    if (!CheckPlan(o, error)) return false;
  }
  if (o.tasks != 0 && o.command != Command::Plan) {
    *error = "--tasks works with --plan";
    return false;
  }
  if (o.task.has_value() != (o.command == Command::RunTask)) {
    *error = o.task ? "--task works with --run-task" : "--run-task needs --task K";
    return false;
  }
  const bool takes_sources =
      o.command == Command::Convert || o.command == Command::Plan || o.command == Command::ListFolders;
  if (!takes_sources && !o.sources.empty()) {
    *error = o.command == Command::Usage || list_databases
                 ? "unknown argument \"" + o.sources[0] + "\""
                 : "\"" + o.sources[0] + "\": only --convert and --list-folders take a SOURCE";
    return false;
  }
  if (o.command == Command::Convert || o.command == Command::Plan) {
    if (o.sources.empty())
      *error = "--convert needs at least one SOURCE.nsf";
    else if (o.dest.empty())
      *error = "--convert needs --dest DIR";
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
  if (!RefusePasswordArguments(args, error)) return std::nullopt;
  CliOptions o;
  CLI::App app("ostrelconv");
  app.set_help_flag();
  app.allow_extras();  // named by our own message below

  bool help = false, version = false, convert = false, list_folders = false, list_servers = false,
       worker = false, quiet = false, verbose = false;
  std::string mode, paper, jobs, tasks, task, deny, report, resume, open_file, permission_file, unfiled,
      engine, encryption, slurm_script, run_task, merge;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  app.add_flag("--convert", convert);
  app.add_flag("--list-folders", list_folders);
  app.add_flag("--list-servers", list_servers);
  CLI::Option* list_databases = app.add_option("--list-databases", o.server);
  app.add_flag("--worker", worker);
  CLI::Option* slurm_script_option = app.add_option("--slurm-script", slurm_script);
  app.add_option("--plan", o.plan);
  CLI::Option* tasks_option = app.add_option("--tasks", tasks);
  CLI::Option* run_task_option = app.add_option("--run-task", run_task);
  CLI::Option* task_option = app.add_option("--task", task);
  CLI::Option* merge_option = app.add_option("--merge", merge);
  app.add_option("--folder", o.folders)->allow_extra_args(false);
  app.add_option("--dest", o.dest);
  app.add_option("--server", o.server);
  CLI::Option* mode_option = app.add_option("--mode", mode);
  app.add_flag("--show-views", o.show_views);
  CLI::Option* paper_option = app.add_option("--paper", paper);
  app.add_flag("--encrypt", o.encrypt);
  CLI::Option* open_option = app.add_option("--open-password-file", open_file);
  CLI::Option* deny_option = app.add_option("--deny", deny);
  CLI::Option* permission_option = app.add_option("--permission-password-file", permission_file);
  CLI::Option* jobs_option = app.add_option("--jobs", jobs);
  CLI::Option* unfiled_option = app.add_option("--unfiled", unfiled);
  CLI::Option* engine_option = app.add_option("--engine", engine);
  CLI::Option* encryption_option = app.add_option("--encryption", encryption);
  app.add_flag("--embed-attachments", o.embed_attachments);
  CLI::Option* report_option = app.add_option("--report", report);
  CLI::Option* resume_option = app.add_option("--resume", resume);
  app.add_flag("-q,--quiet", quiet);
  app.add_flag("-v,--verbose", verbose);
  app.add_option("operands", o.sources);

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    *error = ParseErrorText(e);
    return std::nullopt;
  }
  for (const std::string& extra : app.remaining()) {
    if (extra == "--") continue;
    *error = "unknown argument \"" + extra + "\"";
    return std::nullopt;
  }

  const std::pair<bool, Command> commands[] = {{help, Command::Help},
                                               {version, Command::Version},
                                               {convert, Command::Convert},
                                               {list_folders, Command::ListFolders},
                                               {list_servers, Command::ListServers},
                                               {list_databases->count() > 0, Command::ListDatabases},
                                               {worker, Command::Worker},
                                               {slurm_script_option->count() > 0, Command::SlurmScript},
                                               {run_task_option->count() > 0, Command::RunTask},
                                               {merge_option->count() > 0, Command::Merge}};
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
  if (o.command == Command::Help || o.command == Command::Version) return o;
  if (o.command == Command::SlurmScript) o.plan = slurm_script;
  if (o.command == Command::RunTask) o.plan = run_task;
  if (o.command == Command::Merge) o.plan = merge;
  if (task_option->count()) {
    // Only the form is checked here; the plan says how many tasks there are.
    char* end = nullptr;
    const long k = std::strtol(task.c_str(), &end, 10);
    if (task.empty() || *end != '\0' || k < 0 || k >= kMaxTasks) {
      *error = "--task takes a task number (0, 1, ...), not \"" + task + "\"";
      return std::nullopt;
    }
    o.task = static_cast<std::size_t>(k);
  }

  if (mode_option->count() && !TakeMode(mode, o, error)) return std::nullopt;
  if (paper_option->count()) {
    if (paper != "A4" && paper != "letter") {
      *error = "--paper takes A4 or letter, not \"" + paper + "\"";
      return std::nullopt;
    }
    o.paper = paper;
  }
  if (jobs_option->count() && !TakeCount("--jobs", jobs, kMaxJobs, &o.jobs, error)) return std::nullopt;
  if (tasks_option->count() && !TakeCount("--tasks", tasks, kMaxTasks, &o.tasks, error)) return std::nullopt;
  if (unfiled_option->count()) {
    if (unfiled.empty()) {
      *error = "--unfiled needs a folder name";
      return std::nullopt;
    }
    o.unfiled = unfiled;
  }
  if (engine_option->count() && !TakeEngine(engine, o, error)) return std::nullopt;
  if (encryption_option->count() && !TakeEncryption(encryption, o, error)) return std::nullopt;
  if (deny_option->count() && !TakeDeny(deny, o, error)) return std::nullopt;
  if (open_option->count()) o.open_password_file = open_file;
  if (permission_option->count()) o.permission_password_file = permission_file;
  if (report_option->count()) o.report = report;
  if (resume_option->count()) o.resume = resume;
  if (quiet && verbose) {
    *error = "give only one of --quiet and --verbose";
    return std::nullopt;
  }
  o.verbosity = quiet ? Verbosity::Quiet : verbose ? Verbosity::Verbose : Verbosity::Normal;
  if (!Check(o, list_databases->count() > 0, error)) return std::nullopt;
  return o;
}

}  // namespace ostrel::cli
