#include "cli/run_command_line.h"

#include <signal.h>
#include <unistd.h>

#include <iostream>

#include "cli/cli_options.h"
#include "cli/import_report.h"
#include "cli/password_input.h"
#include "cli/run_summary.h"
#include "cli/terminal_view.h"
#include "conversion/imported_sources.h"
#include "conversion/job_count.h"
#include "conversion/run_driver.h"
#include "conversion/worker.h"
#include "naming/backslash_path.h"
#include "naming/output_folders.h"
#include "platform/os/control_text.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/stop_signals.h"
#include "platform/os/text.h"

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

// Replaces the sources that name DXL exports by the mailboxes imported from them. False after
// a message on err.
bool ImportDxlSources(ImportedSources& imported, CliOptions& o, std::ostream& err) {
  try {
    for (std::string& source : o.sources) {
      const std::optional<std::string> mailbox = imported.MailboxFor(source, o.server);
      if (!mailbox) return false;
      source = *mailbox;
    }
  } catch (const PathError& e) {
    err << "ostrelconv: " << Printable(e.what()) << "\n";
    return false;
  }
  return true;
}

int ListFolders(NotesEngine& engine, CliOptions o, std::ostream& out, std::ostream& err) {
  ImportedSources imported(TerminalImportReport(err));
  if (!ImportDxlSources(imported, o, err)) return kExitFailed;
  const std::u16string source = SourcePath(o.sources[0], o.server);
  std::vector<std::u16string> folders;
  if (!engine.ScanMailbox(source, Utf8ToUtf16(o.server), folders, true)) {
    err << "ostrelconv: cannot read " << Printable(o.sources[0]) << ": " << Printable(engine.LastErrorText()) << "\n";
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
// preview does) and every named folder must exist in it.
int PrepareSingleSource(NotesEngine& engine, const CliOptions& o, RunInputs& inputs, std::ostream& err) {
  inputs.source_mode = SourceMode::Single;
  inputs.source_path = SourcePath(o.sources[0], o.server);
  inputs.server_name = Utf8ToUtf16(o.server);
  std::vector<std::u16string> listed;
  if (!engine.ScanMailbox(inputs.source_path, inputs.server_name, listed, true)) {
    err << "ostrelconv: cannot read " << Printable(o.sources[0]) << ": " << Printable(engine.LastErrorText()) << "\n";
    return kExitFailed;
  }
  for (const std::string& folder : o.folders) {
    // A name that two folders have converts both.
    const std::vector<SourceFolder> named = FoldersNamed(engine, Utf8ToUtf16(folder));
    if (named.empty())
      return UsageError(err, "no view or folder \"" + Printable(folder) + "\" in " + Printable(o.sources[0]) +
                                 " ('ostrelconv --list-folders " + Printable(o.sources[0]) + "' lists them)");
    inputs.folder_list.insert(inputs.folder_list.end(), named.begin(), named.end());
  }
  inputs.output_folder_name = ConvertedItemsFolderName(inputs.destination_root);
  if (DestinationWithNameTooLong(inputs.destination_root, inputs.output_folder_name))
    return UsageError(err, "the destination path is too long for its output folder; choose a shorter --dest");
  return kExitOk;
}

int Convert(NotesEngine& engine, CliOptions o, const PasswordPrompt& prompt, std::ostream& out,
            std::ostream& err) {
  const std::optional<PdfSettings> settings = PdfSettingsOf(o, prompt, err);
  if (!settings) return kExitUsage;
  const std::string dest = Absolute(o.dest);
  if (dest.find('\\') != std::string::npos) return UsageError(err, "--dest must not contain \"\\\"");
  RunInputs inputs;
  inputs.destination_root = Utf8ToUtf16(dest);
  if (DestinationRootTooLong(inputs.destination_root))
    return UsageError(err, "the destination path is too long (240 characters at most)");
  if (!MakeFolders(dest)) {
    err << "ostrelconv: cannot create the destination folder " << Printable(dest) << "\n";
    return kExitFailed;
  }
  // Read through the mailboxes imported from them; the sources' names name the output folders.
  ImportedSources imported(TerminalImportReport(err));
  if (!ImportDxlSources(imported, o, err)) return kExitFailed;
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
  } else if (const int status = PrepareSingleSource(engine, o, inputs, err); status != kExitOk) {
    return status;
  }

  TerminalView view(err, ::isatty(2) == 1);
  StreamDialogs dialogs(err);
  RunOptions options;
  options.jobs = o.jobs > 0 ? o.jobs : DefaultJobCount();
  options.worker_program = JoinPath(ExecutableFolder(), "ostrelconv");
  StopFlag stop;
  RunResult result;
  try {
    const StopSignals signals({&stop, &engine.Stop()}, {SIGINT, SIGTERM},
                              "\nostrelconv: stop requested, finishing the current item\n");
    result = ConvertSources(engine, inputs, view, dialogs, stop, options);
  } catch (const PathError& e) {
    err << "ostrelconv: " << Printable(e.what()) << "\n";
    return kExitFailed;
  }
  PrintSummary(result, view.CompletionTitle(), view.CompletionFolder(), out);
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
