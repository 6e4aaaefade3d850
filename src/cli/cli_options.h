// The command line of ostrelconv: what to do and with which inputs. Parsing only; nothing is
// opened or read here (password files and reports are read by the caller).
//
// Options may stand before or after the operands (the SOURCEs), take their value as the next
// argument or after "=" (--dest=DIR), and "--" ends the options: what follows is a SOURCE even
// when it starts with "-". SOURCEs without a command are converted (ostrelconv SOURCE... -o DIR).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/job_count.h"
#include "notes/saving_mode.h"
#include "pdf/jobfile/pdf_settings.h"

namespace ostrel::cli {

enum class Command {
  Usage,
  Help,
  Version,
  Convert,
  ListFolders,
  ListServers,
  ListDatabases,
  Worker,
  Plan,
  SlurmScript,
  RunTask,
  Merge,
  Completion  // --completion bash|zsh: the shell completion script
};

// How much a conversion shows on standard error: Quiet only errors, Normal one progress line
// (or one line per folder and source when standard error is not a terminal), Verbose every
// caption and bar text of the run.
enum class Verbosity { Quiet, Normal, Verbose };

struct CliOptions {
  Command command = Command::Usage;
  std::vector<std::string> sources;  // operands of --convert / --list-folders
  std::vector<std::string> folders;  // --folder, in order: a single-source run
  std::string dest;
  std::string server;                     // --server, or the SERVER of --list-databases
  SavingMode mode = SavingMode::RtfBest;  // tables, pictures and links kept
  bool show_views = false;
  bool encrypt = false;
  std::optional<std::string> open_password_file;
  std::optional<std::string> permission_password_file;
  bool deny_print = false, deny_copy = false, deny_modify = false, deny_annotate = false;
  std::string paper = "A4";
  int jobs = 0;                                // --jobs; 0: one worker per core (1 per task in a plan)
  PdfEngine engine = PdfEngine::Chain;         // --engine
  std::optional<EncryptionMethod> encryption;  // --encryption (needs --encrypt)
  bool embed_attachments = false;              // --embed-attachments
  Verbosity verbosity = Verbosity::Normal;
  std::optional<std::string> report;  // --report FILE
  std::optional<std::string> resume;  // --resume FILE
  std::string plan;                   // the plan file of --plan (with --convert), --slurm-script,
                                      // --run-task or --merge
  std::optional<std::size_t> task;    // --task K of --run-task
  std::size_t tasks = 0;              // --tasks; 0: one per output folder
  std::string unfiled;                // --unfiled: the folder of the unfiled documents; "": none
  bool dry_run = false;               // -n, --dry-run: print what a conversion would do, convert nothing
  bool json = false;                  // --json: lists and the summary as JSON on standard output
  std::string shell;                  // --completion: bash or zsh
};

// The most tasks --tasks takes.
inline constexpr long kMaxTasks = 100000;

// Parses argv[1..]. On a usage error returns nullopt with *error saying what is wrong.
std::optional<CliOptions> ParseCommandLine(const std::vector<std::string>& args, std::string* error);

// The text of --help (also the source of the manual page).
extern const char kUsageText[];

// The text of --version.
extern const char kVersionText[];

}  // namespace ostrel::cli
