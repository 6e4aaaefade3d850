/*
 * Turns parsed options into one command: usage text, a listing (a source's folders, the servers, a
 * server's databases), a worker fed on standard input, or a conversion. A conversion first builds
 * the PDF settings and then resolves and creates the destination. It then fills the run inputs,
 * either as a list run over every source or, when folders are named, as a run over the first
 * source whose folders must exist. Finally it makes a private run folder, runs ParallelRun for
 * more than one job and ConversionRun otherwise, with Ctrl-C as the stop, and prints the summary.
 */
#include "conversion/cli/cli_main.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <optional>
#include <thread>

#include "conversion/cli/cli_options.h"
#include "conversion/cli/password_input.h"
#include "conversion/cli/terminal_view.h"
#include "conversion/conversion_run.h"
#include "naming/backslash_path.h"
#include "naming/output_folders.h"
#include "conversion/parallel/parallel_run.h"
#include "conversion/parallel/stop_signals.h"
#include "conversion/parallel/worker.h"
#include "conversion/run_texts.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/text.h"

namespace ostrel::cli {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Returns 2 after the message, so callers can return its result directly.
int UsageError(std::ostream& err, const std::string& message) {
  err << "ostrelconv: " << message << "\nTry 'ostrelconv --help'.\n";
  return kExitUsage;
}

// A path starting with '/' is kept; otherwise it is joined to the working directory, and when
// getcwd fails (for instance a directory longer than the 4096-byte buffer) the relative path is
// returned unchanged.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return JoinPath(cwd, path);
}

// A local source given relative to the working directory is taken from there; any other
// relative path is the Notes stand-in's (relative to its data directory).
std::u16string SourcePath(const std::string& source, const std::string& server) {
  // Only with no server and a path that exists from here: "mail.nsf" in the working directory
  // becomes its absolute path, otherwise it passes through relative.
  if (server.empty() && ::access(source.c_str(), F_OK) == 0) return Utf8ToUtf16(Absolute(source));
  return Utf8ToUtf16(source);
}

// Drops at most one trailing backslash: "Inbox\" gives "Inbox".
std::u16string WithoutTrailingSeparator(std::u16string name) {
  if (!name.empty() && name.back() == kBackslash) name.pop_back();
  return name;
}

// The PDF settings of the options: passwords from files or the terminal, with the checks of
// the PDF settings dialog. nullopt after a message on err (a usage error).
std::optional<PdfSettings> PdfSettingsOf(const CliOptions& o, std::ostream& err) {
  PdfSettings s;
  s.paper_size = Utf8ToUtf16(o.paper);
  s.encrypt = o.encrypt;
  s.allow_print = !o.deny_print;
  s.allow_copy = !o.deny_copy;
  s.allow_modify = !o.deny_modify;
  s.allow_annotate = !o.deny_annotate;
  // Without encryption no password is asked for.
  if (!o.encrypt) return s;
  std::string error;
  // read fails only when a password file was named and could not be read, with error set; a prompt
  // that yields nothing still succeeds and leaves an empty password.
  auto read = [&](const std::optional<std::string>& file, const char* prompt,
                  std::optional<std::u16string>& into) {
    into = file ? ReadPasswordFile(*file, &error) : PromptPassword(prompt);
    return into.has_value() || !file;
  };
  std::optional<std::u16string> open, permission;
  if (!read(o.open_password_file, "Open password (empty for none): ", open)) {
    UsageError(err, error);
    return std::nullopt;
  }
  s.open_password = open.value_or(u"");
  // A permission password is needed only when some permission is denied; it must then be non-empty
  // and differ from the open password.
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

int ListFolders(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err) {
  const std::u16string source = SourcePath(o.sources[0], o.server);
  std::vector<std::u16string> folders;
  if (!engine.ScanMailbox(source, Utf8ToUtf16(o.server), folders, true)) {
    err << "ostrelconv: cannot read " << o.sources[0] << ": " << Utf16ToUtf8(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  // Listed folder names may end in a backslash, which is stripped before printing.
  for (const std::u16string& f : folders) out << Utf16ToUtf8(WithoutTrailingSeparator(f)) << "\n";
  return kExitOk;
}

int ListServers(NotesEngine& engine, std::ostream& out, std::ostream& err) {
  std::vector<std::u16string> names;
  if (!engine.ListServerNames(names)) {
    err << "ostrelconv: " << Utf16ToUtf8(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  for (const std::u16string& n : names) out << Utf16ToUtf8(n) << "\n";
  return kExitOk;
}

int ListDatabases(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<std::u16string> paths, names;
  if (!engine.ListServerDatabases(Utf8ToUtf16(o.server), paths, names)) {
    err << "ostrelconv: " << Utf16ToUtf8(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  // Each path is printed with its name, tab-separated; a path without a matching name gets an
  // empty one.
  for (std::size_t i = 0; i < paths.size(); ++i)
    out << Utf16ToUtf8(paths[i]) << "\t" << Utf16ToUtf8(i < names.size() ? names[i] : u"") << "\n";
  return kExitOk;
}

void PrintSummary(const RunResult& result, const TerminalView& view, std::ostream& out) {
  for (const SourceStatus& s : result.sources) {
    // One line per source as "status : path", with the server and the error appended only when
    // they are non-empty.
    out << Utf16ToUtf8(s.status) << " : " << Utf16ToUtf8(s.path);
    if (!s.server.empty()) out << " (server " << Utf16ToUtf8(s.server) << ")";
    if (!s.error.empty()) out << " - " << Utf16ToUtf8(s.error);
    out << "\n";
  }
  out << Utf16ToUtf8(view.CompletionTitle()) << "\n"
      << Utf16ToUtf8(kCompletionText) << " " << Utf16ToUtf8(view.CompletionFolder()) << "\n";
  out << "Items converted: " << result.items_converted << "\n";
  out << "Items without PDF: " << result.unsaved_items.size() << "\n";
  for (const UnsavedItem& item : result.unsaved_items)
    out << "  " << ToDiskPath(item.folder) << Utf16ToUtf8(item.name) << " - " << item.reason << "\n";
  if (!result.skipped_folders.empty()) {
    out << "Folders skipped: " << result.skipped_folders.size() << "\n";
    for (const SkippedFolder& f : result.skipped_folders)
      out << "  " << Utf16ToUtf8(f.folder) << " of " << Utf16ToUtf8(f.source) << " - " << f.reason << "\n";
  }
  // Seconds to one decimal: an elapsed 1234 ms prints "1.2 s".
  const double seconds = std::chrono::duration<double>(result.elapsed).count();
  out << "Time taken: " << std::fixed << std::setprecision(1) << seconds << " s\n";
}

// One worker per core this process may run on.
int DefaultJobs() {
  cpu_set_t set;
  // The affinity mask counts the cores this process may use, which can be fewer than
  // hardware_concurrency; when it fails or is empty the hardware count is used, and 1 when that is
  // unknown (0).
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

// Runs the conversion (ConversionRun or ParallelRun) with Ctrl-C as its stop, then prints the
// summary; returns the exit status.
template <class Run>
int RunAndSummarize(Run& run, const TerminalView& view, std::ostream& out) {
  {
    // The signals object lives only for the conversion, so the Ctrl-C handling ends before the
    // summary is printed.
    StopSignals<Run> signals(run);
    run.RunConversion();
  }
  PrintSummary(run.Result(), view, out);
  // Exit 0 only when the result's AllSaved holds, else 1.
  return run.Result().AllSaved() ? kExitOk : kExitFailed;
}

// Fills the single-source inputs: the source is scanned (which opens it in the engine, as the
// preview does) and every named folder must exist in it.
int PrepareSingleSource(NotesEngine& engine, const CliOptions& o, RunInputs& inputs, std::ostream& err) {
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = SourcePath(o.sources[0], o.server);
  inputs.server_name = Utf8ToUtf16(o.server);
  std::vector<std::u16string> listed;
  if (!engine.ScanMailbox(inputs.source_path, inputs.server_name, listed, true)) {
    err << "ostrelconv: cannot read " << o.sources[0] << ": " << Utf16ToUtf8(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  for (const std::string& folder : o.folders) {
    const std::u16string name = WithoutTrailingSeparator(Utf8ToUtf16(folder));
    bool exists = false;
    try {
      // An engine exception during the lookup counts as a missing folder; a folder given as "\"
      // becomes empty and never exists.
      exists = !name.empty() && engine.Database().ViewFolderExists(ToLNString(name));
    } catch (const LNException&) {
    }
    if (!exists)
      return UsageError(err, "no view or folder \"" + folder + "\" in " + o.sources[0] +
                                 " ('ostrelconv --list-folders " + o.sources[0] + "' lists them)");
    // Each checked folder is stored with exactly one trailing backslash.
    inputs.folder_list.push_back(name + kBackslash);
  }
  // The output folder name is chosen for the root first, so that the root plus that name is what
  // gets checked against the length limit.
  inputs.output_folder_name = ConvertedItemsFolderName(inputs.destination_root);
  if (DestinationWithNameTooLong(inputs.destination_root, inputs.output_folder_name))
    return UsageError(err, "the destination path is too long for its output folder; choose a shorter --dest");
  return kExitOk;
}

int Convert(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err) {
  const std::optional<PdfSettings> settings = PdfSettingsOf(o, err);
  // PdfSettingsOf has already printed the message.
  if (!settings) return kExitUsage;
  const std::string dest = Absolute(o.dest);
  // Design paths are backslash-separated and ToDiskPath turns every backslash into a slash, so a
  // literal backslash in --dest could not survive.
  if (dest.find('\\') != std::string::npos) return UsageError(err, "--dest must not contain \"\\\"");
  RunInputs inputs;
  inputs.destination_root = Utf8ToUtf16(dest);
  // The length is checked before MakeFolders, so a rejected --dest creates nothing.
  if (DestinationRootTooLong(inputs.destination_root))
    return UsageError(err, "the destination path is too long (240 characters at most)");
  if (!MakeFolders(dest)) {
    err << "ostrelconv: cannot create the destination folder " << dest << "\n";
    return kExitFailed;
  }
  inputs.saving_mode = o.mode;
  inputs.pdf_settings = *settings;
  engine.SetShowAllViews(o.show_views);
  // Without --folder every source becomes a list entry paired with the same server; with folders,
  // only the first source is used.
  if (o.folders.empty()) {
    inputs.source_mode = SourceMode::List;
    for (const std::string& source : o.sources) {
      inputs.source_list.push_back(SourcePath(source, o.server));
      inputs.server_list.push_back(Utf8ToUtf16(o.server));
    }
    inputs.list_destination_root = inputs.destination_root;
  } else if (const int status = PrepareSingleSource(engine, o, inputs, err); status != kExitOk) {
    return status;
  }

  // Every conversion works in a private run folder of its own, so that two conversions at once
  // never share the work files of their print chains.
  std::optional<PrivateRunFolder> run_folder;
  try {
    // A failure to make the folder is reported as PathError; the optional keeps the folder alive
    // until Convert returns.
    run_folder.emplace();
  } catch (const PathError& e) {
    err << "ostrelconv: " << e.what() << "\n";
    return kExitFailed;
  }
  // Item lines overwrite each other only when standard error is a terminal.
  TerminalView view(err, ::isatty(2) == 1);
  // A positive --jobs is taken as given; otherwise the usable core count, capped by kMaxJobs.
  const int jobs = o.jobs > 0 ? o.jobs : std::min(DefaultJobs(), kMaxJobs);
  if (jobs > 1) {
    ParallelRun run(engine, inputs, view, jobs, JoinPath(ExecutableFolder(), "ostrelconv"));
    return RunAndSummarize(run, view, out);
  }
  // With one job the conversion runs in this process, its notifier writing to err.
  StreamNotifier notifier(err);
  ConversionRun run(engine, inputs, view, notifier);
  return RunAndSummarize(run, view, out);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<CliOptions> options = ParseCommandLine(args, &error);
  if (!options) return UsageError(err, error);
  // Usage and help are printed without starting the engine.
  if (options->command == Command::Usage || options->command == Command::Help) {
    out << kUsageText;
    return kExitOk;
  }
  NotesEngine engine;
  if (!engine.Initialize()) {
    err << "ostrelconv: " << Utf16ToUtf8(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  engine.SetShowAllViews(options->show_views);
  switch (options->command) {
    case Command::ListFolders: return ListFolders(engine, *options, out, err);
    case Command::ListServers: return ListServers(engine, out, err);
    case Command::ListDatabases: return ListDatabases(engine, *options, out, err);
    case Command::Worker: return RunWorker(engine, std::cin, out, err);
    default: return Convert(engine, *options, out, err);
  }
}

}  // namespace ostrel::cli
