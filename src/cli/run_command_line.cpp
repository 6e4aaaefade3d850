#include "cli/run_command_line.h"

#include <unistd.h>

#include <iostream>
#include <map>
#include <set>

#include "cli/batch_commands.h"
#include "cli/cli_options.h"
#include "cli/completion.h"
#include "cli/dry_run.h"
#include "cli/list_output.h"
#include "cli/preflight.h"
#include "cli/convert_options.h"
#include "cli/import_report.h"
#include "cli/password_input.h"
#include "cli/report_target.h"
#include "cli/reported_run.h"
#include "cli/source_names.h"
#include "conversion/imported_sources.h"
#include "conversion/run_census.h"
#include "conversion/source_folder.h"
#include "conversion/worker.h"
#include "naming/backslash_path.h"
#include "naming/output_folders.h"
#include "platform/os/control_text.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/system_error.h"
#include "platform/os/text.h"
#include "report/report_reader.h"
#include "report/resume.h"

namespace ostrel::cli {

namespace {

// A local source given relative to the working directory is taken from there; any other
// relative path is the Notes stand-in's (relative to its data directory).
std::u16string SourcePath(const std::string& source, const std::string& server) {
  if (server.empty() && ::access(source.c_str(), F_OK) == 0) return Utf8ToUtf16(Absolute(source));
  return Utf8ToUtf16(source);
}

std::u16string WithoutTrailingSeparator(std::u16string name) {
  if (!name.empty() && name.back() == kBackslash) name.pop_back();
  return name;
}

// Replaces the sources that name DXL exports by the mailboxes imported from them, and notes how
// the user named each. False after a message on err. With unreadable, a source that cannot be
// imported stays as it is, noted there with the reason, and the others go on.
bool ImportDxlSources(ImportedSources& imported, CliOptions& o, SourceNames& names, std::ostream& err,
                      std::map<std::u16string, std::u16string>* unreadable = nullptr) {
  try {
    for (std::string& source : o.sources) {
      const std::optional<std::string> mailbox = imported.MailboxFor(source, o.server);
      if (!mailbox && unreadable) {
        (*unreadable)[SourcePath(source, o.server)] = Utf8ToUtf16(imported.LastError());
        continue;
      }
      if (!mailbox) return false;
      if (*mailbox != source) names.Add(Utf8ToUtf16(*mailbox), SourcePath(source, o.server));
      source = *mailbox;
    }
  } catch (const PathError& e) {
    err << "ostrelconv: " << Printable(e.what()) << "\n";
    return false;
  }
  return true;
}

// A source of the command line as the user named it, for messages: DXL exports by their own
// path, never the temporary mailbox read for them.
std::string Shown(const SourceNames& names, const std::string& source) {
  return Printable(names(Utf8ToUtf16(source)));
}

int ListFolders(NotesEngine& engine, CliOptions o, std::ostream& out, std::ostream& err) {
  ImportedSources imported(TerminalImportReport(err, false));
  SourceNames names;
  if (!ImportDxlSources(imported, o, names, err)) return kExitNoSource;
  const std::u16string source = SourcePath(o.sources[0], o.server);
  std::vector<std::u16string> folders;
  if (!engine.ScanMailbox(source, Utf8ToUtf16(o.server), folders, true)) {
    err << "ostrelconv: cannot read " << Shown(names, o.sources[0]) << ": "
        << Printable(engine.LastErrorText()) << "\n";
    return kExitNoSource;
  }
  std::vector<std::vector<std::string>> rows;
  rows.reserve(folders.size());
  for (const std::u16string& f : folders) rows.push_back({Utf16ToUtf8(WithoutTrailingSeparator(f))});
  PrintList(rows, {"folder"}, o.json, out);
  return kExitOk;
}

int ListServers(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<std::u16string> names;
  if (!engine.ListServerNames(names)) {
    err << "ostrelconv: " << Printable(engine.LastErrorText()) << "\n";
    return kExitNotWhole;
  }
  std::vector<std::vector<std::string>> rows;
  rows.reserve(names.size());
  for (const std::u16string& n : names) rows.push_back({Utf16ToUtf8(n)});
  PrintList(rows, {"server"}, o.json, out);
  return kExitOk;
}

int ListDatabases(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<std::u16string> paths, names;
  if (!engine.ListServerDatabases(Utf8ToUtf16(o.server), paths, names)) {
    err << "ostrelconv: " << Printable(engine.LastErrorText()) << "\n";
    return kExitNotWhole;
  }
  std::vector<std::vector<std::string>> rows;
  for (std::size_t i = 0; i < paths.size(); ++i)
    rows.push_back({Utf16ToUtf8(paths[i]), Utf16ToUtf8(i < names.size() ? names[i] : u"")});
  PrintList(rows, {"path", "title"}, o.json, out);
  return kExitOk;
}

// The folders a --folder NAME means: by their Notes name ("($Inbox)", "Projects\2009"), or
// else by the name the output tree shows ("Inbox", "Projects/2009", "Projects0" for a second
// folder named "Projects").
std::vector<SourceFolder> FoldersCalled(NotesEngine& engine, const std::vector<std::u16string>& listed,
                                        std::u16string name) {
  std::vector<SourceFolder> named = FoldersNamed(engine, name);
  if (!named.empty()) return named;
  for (char16_t& c : name)
    if (c == u'/') c = kBackslash;
  while (!name.empty() && name.back() == kBackslash) name.pop_back();
  name += kBackslash;
  std::set<std::u16string> tried;
  for (const std::u16string& notes_name : listed) {
    if (!tried.insert(notes_name).second) continue;
    for (const SourceFolder& folder : FoldersNamed(engine, notes_name))
      if (OutputFolderName(engine, folder) == name) named.push_back(folder);
  }
  return named;
}

// Fills the single-source inputs: the source is scanned (which opens it in the engine, as the
// preview does) and every named folder must exist in it. The output folder is "ConvertedItems"
// (or the first free ConvertedItemsN), or that of the run being resumed.
int PrepareSingleSource(NotesEngine& engine, const CliOptions& o, const SourceNames& names,
                        const std::string& resumed_folder, RunInputs& inputs, std::ostream& err) {
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = SourcePath(o.sources[0], o.server);
  inputs.server_name = Utf8ToUtf16(o.server);
  std::vector<std::u16string> listed;
  if (!engine.ScanMailbox(inputs.source_path, inputs.server_name, listed, true)) {
    err << "ostrelconv: cannot read " << Shown(names, o.sources[0]) << ": "
        << Printable(engine.LastErrorText()) << "\n";
    return kExitNoSource;
  }
  for (const std::string& folder : o.folders) {
    // A name that two folders have converts both.
    const std::vector<SourceFolder> named = FoldersCalled(engine, listed, Utf8ToUtf16(folder));
    if (named.empty())
      return UsageError(err, "no view or folder \"" + Printable(folder) + "\" in " +
                                 Shown(names, o.sources[0]) + " ('ostrelconv --list-folders " +
                                 Shown(names, o.sources[0]) + "' lists them)");
    inputs.folder_list.insert(inputs.folder_list.end(), named.begin(), named.end());
  }
  inputs.output_folder_name = resumed_folder.empty() ? ConvertedItemsFolderName(inputs.destination_root)
                                                     : Utf8ToUtf16(resumed_folder);
  if (DestinationWithNameTooLong(inputs.destination_root, inputs.output_folder_name))
    return UsageError(err, "the destination path is too long for its output folder; choose a shorter --dest");
  return kExitOk;
}

// The report to resume from, checked before anything else is done: it must be ours, whole, of
// a run into this destination, and of the same kind of run (a single source with --folder, or
// a list). nullopt after a usage error on err (*status then holds it).
std::optional<Report> ReportToResume(const CliOptions& o, const std::string& dest, std::ostream& err,
                                     int* status) {
  std::string error;
  std::optional<Report> report = ReadReport(*o.resume, &error);
  if (report && !CheckReportFor(*report, dest, &error)) report.reset();
  if (report && report->run.output_folder.empty() != o.folders.empty()) {
    error = *o.resume + " is the report of " +
            (o.folders.empty() ? "a run of chosen folders (--folder)"
                               : "a run of whole sources (without --folder)") +
            "; resume it as it was started";
    report.reset();
  }
  if (!report) *status = UsageError(err, "cannot resume: " + error);
  return report;
}

// A source named twice would be converted twice, into twin folders: each is kept once, at
// its first place, with a warning.
void DropRepeatedSources(CliOptions& o, std::ostream& err) {
  std::set<std::string> seen;
  std::vector<std::string> kept;
  for (const std::string& source : o.sources) {
    const std::string key = o.server.empty() ? NormalPath(Absolute(source)) : source;
    if (seen.insert(key).second)
      kept.push_back(source);
    else
      err << "ostrelconv: " << Printable(source) << " is named more than once; it is converted once\n";
  }
  o.sources = std::move(kept);
}

// A list run's sources that cannot be read are told once each, here, and the run passes them
// over (the summary names them). False when not one of them can be read.
bool CheckListSources(NotesEngine& engine, const CliOptions& o, const SourceNames& names, RunInputs& inputs,
                      std::ostream& err) {
  for (std::size_t i = 0; i < inputs.source_list.size(); ++i) {
    const std::u16string& path = inputs.source_list[i];
    if (inputs.unreadable_sources.count(path)) continue;  // its import failed, and said so
    std::vector<std::u16string> folders;
    if (engine.ScanMailbox(path, inputs.server_list[i], folders, true)) continue;
    inputs.unreadable_sources[path] = engine.LastErrorText();
    err << "ostrelconv: cannot read " << Shown(names, Utf16ToUtf8(path)) << ": "
        << Printable(engine.LastErrorText()) << "\n";
  }
  return inputs.unreadable_sources.size() < inputs.source_list.size();
}

int Stop(const PreflightProblem& problem, std::ostream& err) {
  if (problem.status == kExitUsage) return UsageError(err, problem.message);
  err << "ostrelconv: " << problem.message << "\n";
  return problem.status;
}

// Everything before the first item is checked in the order a user fixes it: the options, the
// sources, the destination, then what the engine needs. A dry run stops after the sources.
int Convert(NotesEngine& engine, CliOptions o, const PasswordPrompt& prompt, std::ostream& out,
            std::ostream& err) {
  DropRepeatedSources(o, err);
  const std::optional<std::string> checked_dest = DestinationOf(o, err);
  if (!checked_dest) return kExitUsage;
  const std::string& dest = *checked_dest;
  if (o.resume && o.report && *o.report != *o.resume)
    return UsageError(
        err, "a resumed run goes on in its report: give --report the FILE of --resume, or leave it out");
  std::string error;
  if (o.report && !o.resume && !MayWriteReportAt(*o.report, o.sources, &error))
    return UsageError(err, Printable(error));
  int status = kExitOk;
  std::optional<Report> resumed;
  if (o.resume && !(resumed = ReportToResume(o, dest, err, &status))) return status;
  const std::optional<PdfSettings> settings = o.dry_run ? PdfSettings{} : PdfSettingsOf(o, prompt, err);
  if (!settings) return kExitUsage;
  if (o.server.empty()) {
    std::vector<std::string> local;
    for (const std::string& source : o.sources) local.push_back(NormalPath(Absolute(source)));
    if (const std::optional<PreflightProblem> problem = DestinationInsideSource(dest, local))
      return Stop(*problem, err);
  }
  RunInputs inputs;
  inputs.destination_root = Utf8ToUtf16(dest);
  // Read through the mailboxes imported from them; the sources' names name the output folders.
  ImportedSources imported(TerminalImportReport(err, o.verbosity == Verbosity::Quiet));
  SourceNames names;
  // A list run goes on past a source that cannot be read, as past a bad mailbox.
  const bool goes_on = o.folders.empty() && o.sources.size() > 1;
  if (!ImportDxlSources(imported, o, names, err, goes_on ? &inputs.unreadable_sources : nullptr))
    return kExitNoSource;
  inputs.saving_mode = o.mode;
  inputs.pdf_settings = *settings;
  inputs.unfiled_folder_name = Utf8ToUtf16(o.unfiled);
  engine.SetShowAllViews(o.show_views);
  if (o.folders.empty()) {
    inputs.source_mode = SourceMode::List;
    for (const std::string& source : o.sources) {
      inputs.source_list.push_back(SourcePath(source, o.server));
      inputs.server_list.push_back(Utf8ToUtf16(o.server));
    }
    inputs.list_destination_root = inputs.destination_root;
    if (!CheckListSources(engine, o, names, inputs, err)) return kExitNoSource;
  } else if ((status = PrepareSingleSource(engine, o, names, resumed ? resumed->run.output_folder : "",
                                           inputs, err)) != kExitOk) {
    return status;
  }
  if (o.dry_run) {
    PrintDryRun(TakeCensus(engine, inputs), inputs, names, o.json, out);
    return inputs.unreadable_sources.empty() ? kExitOk : kExitNotWhole;
  }
  try {
    PrepareWritableFolder(dest);
  } catch (const SystemError& e) {
    err << "ostrelconv: " << Printable(e.what()) << "\n";
    return kExitSetup;
  }
  if (const std::optional<PreflightProblem> problem = MissingForEngine(settings->engine))
    return Stop(*problem, err);
  ReportedRunOptions run;
  run.jobs = o.jobs;
  run.verbosity = o.verbosity;
  run.report_path = o.resume ? *o.resume : o.report.value_or("");
  run.resumed = resumed ? &*resumed : nullptr;
  run.json = o.json;
  run.import_damaged = imported.DamagedItems();
  const std::optional<RunResult> result = RunReported(engine, inputs, names, run, out, err);
  if (!result) return kExitNotWhole;
  return ExitStatusOf(*result, imported.DamagedItems());
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunCommandLine(args, out, err, PromptPassword);
}

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const PasswordPrompt& prompt) {
  std::string error;
  const std::optional<CliOptions> options = ParseCommandLine(args, &error);
  if (!options) return UsageError(err, error);
  if (options->command == Command::Help) {
    out << kUsageText << kExitStatusHelp;
    return kExitOk;
  }
  if (options->command == Command::Completion) {
    out << CompletionScript(options->shell);
    return kExitOk;
  }
  if (options->command == Command::Version) {
    out << kVersionText;
    return kExitOk;
  }
  // Nothing to do: without a display for the wizard, the program says how it is used.
  if (options->command == Command::Usage) {
    err << kUsageText << kExitStatusHelp;
    return kExitUsage;
  }
  if (options->command == Command::SlurmScript) return PrintSlurmScript(*options, out, err);
  if (options->command == Command::Merge) return MergeTaskReports(*options, out, err);
  NotesEngine engine;
  if (!engine.Initialize()) {
    err << "ostrelconv: " << Printable(engine.LastErrorText()) << "\n";
    return kExitSetup;
  }
  engine.SetShowAllViews(options->show_views);
  switch (options->command) {
    case Command::ListFolders: return ListFolders(engine, *options, out, err);
    case Command::ListServers: return ListServers(engine, *options, out, err);
    case Command::ListDatabases: return ListDatabases(engine, *options, out, err);
    case Command::Worker: return RunWorker(engine, std::cin, out, err);
    case Command::Plan: return WritePlan(engine, *options, out, err);
    case Command::RunTask: return RunPlanTask(engine, *options, out, err);
    default: return Convert(engine, *options, prompt, out, err);
  }
}

}  // namespace ostrel::cli
