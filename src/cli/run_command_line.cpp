#include "cli/run_command_line.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/cli_options.h"
#include "cli/command_line_view.h"
#include "cli/import_report.h"
#include "cli/password_input.h"
#include "cli/progress_view.h"
#include "cli/run_report.h"
#include "cli/run_summary.h"
#include "cli/source_names.h"
#include "cli/terminal_view.h"
#include "conversion/imported_sources.h"
#include "conversion/job_count.h"
#include "conversion/run_census.h"
#include "conversion/run_driver.h"
#include "conversion/run_texts.h"
#include "conversion/worker.h"
#include "naming/backslash_path.h"
#include "naming/output_folders.h"
#include "platform/os/control_text.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/stop_signals.h"
#include "platform/os/text.h"
#include "report/item_journal.h"
#include "report/report_reader.h"
#include "report/report_writer.h"
#include "report/resume.h"

namespace ostrel::cli {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int UsageError(std::ostream& err, const std::string& message) {
  err << "ostrelconv: " << message << "\nTry 'ostrelconv --help'.\n";
  return kExitUsage;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return JoinPath(cwd, path);
}

// The path without "." and ".." levels, doubled "/" and a final "/": the one spelling of a
// destination that a report names.
std::string NormalPath(const std::string& path) {
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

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

// The PDF settings of the options: passwords from files or the terminal, with the checks of
// the PDF settings dialog. nullopt after a message on err (a usage error).
std::optional<PdfSettings> PdfSettingsOf(const CliOptions& o, const PasswordPrompt& prompt,
                                         std::ostream& err) {
  PdfSettings s;
  s.paper_size = Utf8ToUtf16(o.paper);
  s.encrypt = o.encrypt;
  s.allow_print = !o.deny_print;
  s.allow_copy = !o.deny_copy;
  s.allow_modify = !o.deny_modify;
  s.allow_annotate = !o.deny_annotate;
  s.encryption_method = o.encryption.value_or(EncryptionMethod::Rc4);
  s.embed_attachments = o.embed_attachments;
  s.engine = o.engine;
  if (!o.encrypt) return s;
  std::string error;
  auto read = [&](const std::optional<std::string>& file, const char* question,
                  std::optional<std::u16string>& into) {
    into = file ? ReadPasswordFile(*file, &error) : prompt(question);
    return into.has_value() || !file;
  };
  std::optional<std::u16string> open, permission;
  if (!read(o.open_password_file, "Open password (empty for none): ", open)) {
    UsageError(err, error);
    return std::nullopt;
  }
  s.open_password = open.value_or(u"");
  const bool denies = o.deny_print || o.deny_copy || o.deny_modify || o.deny_annotate;
  if (denies) {
    if (!read(o.permission_password_file, "Permission password: ", permission)) {
      UsageError(err, error);
      return std::nullopt;
    }
    s.permission_password = permission.value_or(u"");
    if (s.permission_password.empty()) {
      UsageError(err, "Please enter the Permission Password. (--permission-password-file F)");
      return std::nullopt;
    }
    if (s.permission_password == s.open_password) {
      UsageError(err, "Open Password and Permissions Password should not be the same.");
      return std::nullopt;
    }
  }
  return s;
}

// Replaces the sources that name DXL exports by the mailboxes imported from them, and notes how
// the user named each. False after a message on err.
bool ImportDxlSources(ImportedSources& imported, CliOptions& o, SourceNames& names, std::ostream& err) {
  try {
    for (std::string& source : o.sources) {
      const std::optional<std::string> mailbox = imported.MailboxFor(source, o.server);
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
std::string Shown(const SourceNames& names, const std::string& source) { return Printable(names(Utf8ToUtf16(source))); }

int ListFolders(NotesEngine& engine, CliOptions o, std::ostream& out, std::ostream& err) {
  ImportedSources imported(TerminalImportReport(err, false));
  SourceNames names;
  if (!ImportDxlSources(imported, o, names, err)) return kExitFailed;
  const std::u16string source = SourcePath(o.sources[0], o.server);
  std::vector<std::u16string> folders;
  if (!engine.ScanMailbox(source, Utf8ToUtf16(o.server), folders, true)) {
    err << "ostrelconv: cannot read " << Shown(names, o.sources[0]) << ": " << Printable(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  for (const std::u16string& f : folders) out << Printable(WithoutTrailingSeparator(f)) << "\n";
  return kExitOk;
}

int ListServers(NotesEngine& engine, std::ostream& out, std::ostream& err) {
  std::vector<std::u16string> names;
  if (!engine.ListServerNames(names)) {
    err << "ostrelconv: " << Printable(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  for (const std::u16string& n : names) out << Printable(n) << "\n";
  return kExitOk;
}

int ListDatabases(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<std::u16string> paths, names;
  if (!engine.ListServerDatabases(Utf8ToUtf16(o.server), paths, names)) {
    err << "ostrelconv: " << Printable(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  for (std::size_t i = 0; i < paths.size(); ++i)
    out << Printable(paths[i]) << "\t" << Printable(i < names.size() ? names[i] : u"") << "\n";
  return kExitOk;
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
    err << "ostrelconv: cannot read " << Shown(names, o.sources[0]) << ": " << Printable(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  for (const std::string& folder : o.folders) {
    // A name that two folders have converts both.
    const std::vector<SourceFolder> named = FoldersNamed(engine, Utf8ToUtf16(folder));
    if (named.empty())
      return UsageError(err, "no view or folder \"" + Printable(folder) + "\" in " + Shown(names, o.sources[0]) +
                                 " ('ostrelconv --list-folders " + Shown(names, o.sources[0]) + "' lists them)");
    inputs.folder_list.insert(inputs.folder_list.end(), named.begin(), named.end());
  }
  inputs.output_folder_name =
      resumed_folder.empty() ? ConvertedItemsFolderName(inputs.destination_root) : Utf8ToUtf16(resumed_folder);
  if (DestinationWithNameTooLong(inputs.destination_root, inputs.output_folder_name))
    return UsageError(err, "the destination path is too long for its output folder; choose a shorter --dest");
  return kExitOk;
}

// The report to resume from, checked before anything else is done: it must be ours, whole, of
// a run into this destination, and of the same kind of run (a single source with --folder, or
// a list). nullopt after a usage error on err (*status then holds it).
std::optional<Report> ReportToResume(const CliOptions& o, const std::string& dest, std::ostream& err, int* status) {
  std::string error;
  std::optional<Report> report = ReadReport(*o.resume, &error);
  if (report && !CheckReportFor(*report, dest, &error)) report.reset();
  if (report && report->run.output_folder.empty() != o.folders.empty()) {
    error = *o.resume + " is the report of " +
            (o.folders.empty() ? "a run of chosen folders (--folder)" : "a run of whole sources (without --folder)") +
            "; resume it as it was started";
    report.reset();
  }
  if (!report) *status = UsageError(err, "cannot resume: " + error);
  return report;
}

// The items of the kept records in the run's own terms: the source as the run reads it.
ResumeIndex IndexOf(const std::vector<ItemRecord>& kept, const SourceNames& names) {
  ResumeIndex index;
  for (const ItemRecord& r : kept) {
    ItemKey key = r.key;
    key.source = N(names.RunPath(W(r.key.source)));
    index.Add(key, {KindOfWord(r.kind).value_or(ItemKind::Email), r.default_name});
  }
  return index;
}

// The view of the run on standard error for the verbosity.
std::unique_ptr<CommandLineView> ViewFor(Verbosity verbosity, const RunCensus& census, std::ostream& err) {
  const bool terminal = ::isatty(2) == 1;
  switch (verbosity) {
    case Verbosity::Quiet: return std::make_unique<CommandLineView>(err);
    case Verbosity::Verbose: return std::make_unique<TerminalView>(err, terminal);
    case Verbosity::Normal: break;
  }
  struct winsize size {};
  const std::size_t width = terminal && ::ioctl(2, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
  return std::make_unique<ProgressView>(err, census, terminal, width);
}

bool AnySourceFailed(const RunResult& result) {
  return std::any_of(result.sources.begin(), result.sources.end(),
                     [](const SourceStatus& s) { return s.status == kStatusFailed; });
}

int Convert(NotesEngine& engine, CliOptions o, const PasswordPrompt& prompt, std::ostream& out,
            std::ostream& err) {
  const std::string dest = NormalPath(Absolute(o.dest));
  if (dest.find('\\') != std::string::npos) return UsageError(err, "--dest must not contain \"\\\"");
  if (o.resume && o.report && *o.report != *o.resume)
    return UsageError(err, "a resumed run goes on in its report: give --report the FILE of --resume, or leave it out");
  int status = kExitOk;
  std::optional<Report> resumed;
  if (o.resume && !(resumed = ReportToResume(o, dest, err, &status))) return status;
  const std::optional<PdfSettings> settings = PdfSettingsOf(o, prompt, err);
  if (!settings) return kExitUsage;
  RunInputs inputs;
  inputs.destination_root = Utf8ToUtf16(dest);
  if (DestinationRootTooLong(inputs.destination_root))
    return UsageError(err, "the destination path is too long (240 characters at most)");
  if (!MakeFolders(dest)) {
    err << "ostrelconv: cannot create the destination folder " << Printable(dest) << "\n";
    return kExitFailed;
  }
  // Read through the mailboxes imported from them; the sources' names name the output folders.
  ImportedSources imported(TerminalImportReport(err, o.verbosity == Verbosity::Quiet));
  SourceNames names;
  if (!ImportDxlSources(imported, o, names, err)) return kExitFailed;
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
  } else if ((status = PrepareSingleSource(engine, o, names, resumed ? resumed->run.output_folder : "", inputs, err)) !=
             kExitOk) {
    return status;
  }
  const RunCensus census = TakeCensus(engine, inputs);

  RunOptions options;
  options.jobs = o.jobs > 0 ? o.jobs : DefaultJobCount();
  options.worker_program = JoinPath(ExecutableFolder(), "ostrelconv");
  const std::string report_path = o.resume ? *o.resume : o.report.value_or("");
  std::optional<RunReport> report;
  ResumeIndex resume;
  if (!report_path.empty()) {
    std::vector<ItemRecord> kept;
    if (resumed) {
      const ResumeState state = PrepareResume(*resumed, ReadJournal(JournalPathOf(report_path)));
      for (const std::string& problem : state.unremovable)
        err << "ostrelconv: left as it is: " << Printable(problem) << "\n";
      kept = state.kept;
      resume = IndexOf(kept, names);
      options.resume = &resume;
    }
    const std::string run_folder = inputs.source_mode == SourceMode::Single ? N(inputs.output_folder_name) : "";
    std::string error;
    std::optional<ReportWriter> writer = ReportWriter::Start(report_path, RunRecord{dest, run_folder}, kept, &error);
    if (!writer) {
      err << "ostrelconv: " << error << "\n";
      return kExitFailed;
    }
    // The journal of the run before is done with: the report now holds all it had to keep.
    options.journal_path = JournalPathOf(report_path);
    ::unlink(options.journal_path.c_str());
    report.emplace(std::move(*writer), dest, N(settings->open_password), names, err);
  }

  const std::unique_ptr<CommandLineView> view = ViewFor(o.verbosity, census, err);
  view->SetSourceNames(&names);
  if (report) view->SetItemObserver(&*report);
  StreamDialogs dialogs(err);
  StopFlag stop;
  RunResult result;
  try {
    const StopSignals signals({&stop, &engine.Stop()}, {SIGINT, SIGTERM},
                              "\nostrelconv: stop requested, finishing the current item\n");
    result = ConvertSources(engine, inputs, *view, dialogs, stop, options);
  } catch (const std::runtime_error& e) {  // no private run folder, or no journal
    err << "ostrelconv: " << Printable(e.what()) << "\n";
    return kExitFailed;
  }
  long not_reached = 0;
  if (report) {
    not_reached = report->NameNotReached(census, result);
    // Every item has ended and is in the report; a worker that died may have left one that
    // has not, and its note stays for the next --resume.
    if (!AnySourceFailed(result)) ::unlink(options.journal_path.c_str());
  }
  PrintSummary(result, view->CompletionTitle(), view->CompletionFolder(), names, not_reached, out);
  // A damaged item came out incomplete even when its document got a PDF.
  if (imported.DamagedItems()) out << "Items marked damaged by the DXL import: " << imported.DamagedItems() << "\n";
  return result.AllSaved() && !imported.DamagedItems() ? kExitOk : kExitFailed;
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
    out << kUsageText;
    return kExitOk;
  }
  if (options->command == Command::Version) {
    out << kVersionText;
    return kExitOk;
  }
  // Nothing to do: without a display for the wizard, the program says how it is used.
  if (options->command == Command::Usage) {
    err << kUsageText;
    return kExitUsage;
  }
  NotesEngine engine;
  if (!engine.Initialize()) {
    err << "ostrelconv: " << Printable(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  engine.SetShowAllViews(options->show_views);
  switch (options->command) {
    case Command::ListFolders: return ListFolders(engine, *options, out, err);
    case Command::ListServers: return ListServers(engine, out, err);
    case Command::ListDatabases: return ListDatabases(engine, *options, out, err);
    case Command::Worker: return RunWorker(engine, std::cin, out, err);
    default: return Convert(engine, *options, prompt, out, err);
  }
}

}  // namespace ostrel::cli
