// The options of ostrelconv, declared once on a CLI11 parser: the parsing reads them, and the
// shell completion is written from the same declarations, so the two never disagree.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace ostrel::cli {

// Where the parser puts what it read: CliOptions directly where the value is taken as it is,
// the raw words where the parsing checks them afterwards.
struct OptionValues {
  CliOptions o;
  bool help = false, version = false, convert = false, list_folders = false, list_servers = false,
       worker = false, quiet = false, verbose = false;
  std::string mode, paper, jobs, tasks, task, deny, report, resume, open_file, permission_file, unfiled,
      engine, encryption, slurm_script, run_task, merge, completion;
};

// The group of options not shown to users (the worker's entry, the completion's generator).
inline constexpr char kHiddenGroup[] = "";

// Declares every option on app, bound to values. Each value option's type name says what it
// takes: a list of words ("text|rtf|rtf-best"), or FILE, DIR, N or NAME.
void DeclareOptions(CLI::App& app, OptionValues& values);

// The long (and short) names of the options users see, for suggestions and completion.
struct OptionName {
  std::vector<std::string> names;  // "--dest", "-o"
  std::string takes;               // the type name; "" for a flag
};
std::vector<OptionName> VisibleOptions();

}  // namespace ostrel::cli
