/*
 * Implements the nsfimport command line, using CLI11 to parse the arguments. The arguments are
 * then walked in the order they were given, so that each --folder is paired with the next SOURCE
 * and the first operand becomes OUT. The sources are expanded into DXL files and passed to
 * dxl::ImportDxl, whose progress and damaged-item callbacks write to err. The final summary goes
 * to out. The result maps to the exit statuses: usage, no source, stopped, not whole or ok.
 */
#include "import_command.h"

#include <CLI/CLI.hpp>

#include "platform/dxlimport/dxl_import.h"
#include "platform/os/control_text.h"
#include "platform/os/exit_status.h"

namespace ostrel::nsfimport {

namespace {

constexpr const char* kUsage =
    "usage: nsfimport OUT.nsf [--title TITLE] [--folder NAME] SOURCE [[--folder NAME] SOURCE ...]\n"
    "  or:  nsfimport --help | --version\n"
    "Imports Domino DXL exports of a mail database into a mailbox that ostrelconv converts.\n"
    "  SOURCE         a DXL file, or a folder of DXL files (*.dxl, *.xml) whose relative paths\n"
    "                 name the folders: Projects/2009.dxl fills the folder Projects\\2009\n"
    "  --folder NAME  the Notes folder that the next SOURCE fills, such as '($Inbox)' or\n"
    "                 'Projects\\2009'. Without it a file fills the folder of its name, and a\n"
    "                 file named after a mail view (Inbox, Sent, Drafts, Calendar, To Do,\n"
    "                 Journal, Contacts, Trash, Junk Mail, Follow Up, Alarms, All) fills it\n"
    "  --title TITLE  the mailbox title (default: the title of the first exported database)\n"
    "A document in several exports (the same UNID) is stored once and listed in each folder;\n"
    "the view ($All) lists every mail document. OUT is written complete or not at all, and a\n"
    "file there that is not a mailbox is never replaced. Items marked damaged are named on\n"
    "standard error and make the exit status 1; a SOURCE that cannot be read makes it 4,\n"
    "and nothing is imported.\n"
    "\n";

// Prints the problem followed by the whole usage text, and always returns kExitUsage so that
// callers can return it directly.
int Usage(std::ostream& err, const std::string& problem) {
  err << "nsfimport: " << Printable(problem) << "\n" << kUsage;
  return kExitUsage;
}

// Chooses the singular only when n == 1, so Plural(0, "file", "files") gives "0 files".
std::string Plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::atomic<bool>* stop, bool terminal) {
  CLI::App app("nsfimport");
  // Calling set_help_flag with no name removes CLI11's own help handling, so that -h and --help
  // can be registered below as a plain flag.
  app.set_help_flag();
  app.allow_extras();  // named by the message below
  bool help = false, version = false;
  std::string title;
  std::vector<std::string> folders, operands;
  app.add_flag("-h,--help", help);
  app.add_flag("--version", version);
  CLI::Option* title_option = app.add_option("--title", title);
  // Each --folder takes exactly one value, so the SOURCE that follows it stays an operand instead
  // of being swallowed as a second folder name.
  CLI::Option* folder_option = app.add_option("--folder", folders)->allow_extra_args(false);
  CLI::Option* operand_option = app.add_option("operands", operands);
  try {
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));  // CLI11 takes them last first
  } catch (const CLI::ParseError& e) {
    // CLI11's own words never reach the user: only an option without its value gets here.
    const std::string what = e.what();
    return Usage(err, what.starts_with("--title") ? "--title needs a value" : "--folder needs a value");
  }
  // A bare "--" is tolerated among the extras. Any other leftover argument is rejected as an
  // unknown option.
  for (const std::string& extra : app.remaining())
    if (extra != "--") return Usage(err, "unknown option \"" + extra + "\"");
  if (help) {
    out << kUsage << kExitStatusHelp;
    return kExitOk;
  }
  if (version) {
    out << "nsfimport (Ostrel) " OSTREL_VERSION "\n";
    return kExitOk;
  }
  dxl::DxlImportOptions options;
  // count() is nonzero only when --title appeared, and an explicitly empty title is rejected
  // instead of falling back to the database's title.
  if (title_option->count()) {
    if (title.empty()) return Usage(err, "--title needs a value");
    options.title = title;
  }
  // A --folder fills the SOURCE that follows it: the order of the arguments pairs them.
  std::string target, folder;
  std::vector<dxl::DxlSource> sources;
  bool folderPending = false;
  std::size_t nextFolder = 0, nextOperand = 0;
  // parse_order holds one entry per occurrence, in command-line order, and the two counters index
  // into folders and operands in step with it. For "out.nsf --folder A x.dxl y.dxl", x.dxl fills A
  // and y.dxl gets "". A --folder given before OUT stays pending and applies to the first SOURCE.
  for (const CLI::Option* given : app.parse_order()) {
    if (given == folder_option) {
      // Two --folder options with no SOURCE between them leave the first one unused, so this is
      // reported as a usage error.
      if (folderPending) return Usage(err, "--folder " + folder + " names no SOURCE");
      folder = folders[nextFolder++];
      if (folder.empty()) return Usage(err, "--folder needs a value");
      folderPending = true;
    } else if (given == operand_option) {
      const std::string& operand = operands[nextOperand++];
      if (target.empty()) {
        target = operand;
      } else {
        sources.push_back({operand, folderPending ? folder : ""});
        folderPending = false;
      }
    }
  }
  if (target.empty()) return Usage(err, "no OUT.nsf given");
  if (folderPending) return Usage(err, "--folder " + folder + " names no SOURCE");
  if (sources.empty()) return Usage(err, "no SOURCE given");

  std::vector<dxl::DxlFile> files;
  std::string error;
  if (!dxl::ExpandSources(sources, &files, &error)) {
    err << "nsfimport: " << Printable(error) << "\n";
    return kExitNoSource;
  }
  // shownFile starts at files.size(), an index that no file has. This way the first progress call
  // always prints a header line without first ending a previous one.
  std::size_t shownFile = files.size();
  int shownPercent = -1;
  options.stop = stop;
  options.progress = [&](const dxl::DxlProgress& p) {
    if (p.file != shownFile) {
      // On a terminal, the previous file's line has been rewritten in place with \r and has no
      // line end yet, so it is finished before the next header is printed.
      if (terminal && shownFile != files.size()) err << "\n";
      shownFile = p.file;
      shownPercent = -1;
      err << "Reading " << Printable(p.path) << " (" << p.file + 1 << " of " << p.files << ")";
      err << (terminal ? "" : "\n") << std::flush;
    }
    // Off a terminal, each file gets only its one header line. A fileBytes of 0 would divide by
    // zero, so such files get no percentage.
    if (!terminal || p.fileBytes == 0) return;
    // For example, 512 of 2048 bytes gives 25. The line is redrawn only when the whole percentage
    // changes, which limits the output to about 101 updates per file.
    const int percent = static_cast<int>(p.bytes * 100 / p.fileBytes);
    if (percent == shownPercent) return;
    shownPercent = percent;
    err << "\rReading " << Printable(p.path) << " (" << p.file + 1 << " of " << p.files << "): " << percent
        << "%, " << Plural(p.documents, "document", "documents") << std::flush;
  };
  options.damaged = [&](const std::string& message) {
    // The newline breaks off an unfinished \r progress line, so that the message starts on a line
    // of its own.
    if (terminal) err << "\n";
    err << "nsfimport: damaged item: " << message << "\n";
  };
  dxl::DxlImportSummary summary;
  const bool ok = dxl::ImportDxl(files, target, options, &summary, &error);
  // Finishes the last progress line before the result or error is printed.
  if (terminal && shownFile != files.size()) err << "\n";
  if (!ok) {
    err << "nsfimport: " << Printable(error) << "\n";
    err << "nsfimport: nothing was imported; " << Printable(target) << " was not written\n";
    // A set stop flag means the user ended the import. Any other failure counts as not whole, and
    // in both cases no OUT is written.
    return stop && *stop ? kExitStopped : kExitNotWhole;
  }
  out << "Imported " << Plural(summary.documents, "document", "documents") << " from "
      << Plural(files.size(), "file", "files") << " into " << Printable(target) << ": "
      << Plural(summary.folders, "view or folder", "views and folders") << ", "
      << Plural(summary.repeated, "document", "documents") << " met again and listed there too, "
      << Plural(summary.damagedItems, "item", "items") << " marked damaged\n";
  // A successful import that still marked items damaged exits with kExitNotWhole and not with
  // kExitOk.
  return summary.damagedItems ? kExitNotWhole : kExitOk;
}

}  // namespace ostrel::nsfimport
