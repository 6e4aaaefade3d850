#include "import_command.h"

#include "platform/dxlimport/dxl_import.h"
#include "platform/os/control_text.h"

namespace ostrel::nsfimport {

namespace {

constexpr const char* kUsage =
    "usage: nsfimport OUT.nsf [--title TITLE] [--folder NAME] SOURCE [[--folder NAME] SOURCE ...]\n"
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
    "file there that is not a mailbox is never replaced.\n"
    "Exit status: 0 imported; 3 imported, with items marked damaged (named on standard error);\n"
    "1 not imported; 2 usage error.\n";

int Usage(std::ostream& err, const std::string& problem) {
  err << "nsfimport: " << Printable(problem) << "\n" << kUsage;
  return kExitUsage;
}

std::string Plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::atomic<bool>* stop, bool terminal) {
  std::string target, folder;
  dxl::DxlImportOptions options;
  std::vector<dxl::DxlSource> sources;
  bool folderPending = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return kExitImported;
    }
    if (arg == "--title" || arg == "--folder") {
      if (!hasValue || args[i + 1].empty()) return Usage(err, arg + " needs a value");
      if (arg == "--title") {
        options.title = args[++i];
      } else {
        if (folderPending) return Usage(err, "--folder " + folder + " names no SOURCE");
        folder = args[++i];
        folderPending = true;
      }
    } else if (arg.starts_with("-") && arg != "-") {
      return Usage(err, "unknown option \"" + arg + "\"");
    } else if (target.empty()) {
      target = arg;
    } else {
      sources.push_back({arg, folderPending ? folder : ""});
      folderPending = false;
    }
  }
  if (target.empty()) return Usage(err, "no OUT.nsf given");
  if (folderPending) return Usage(err, "--folder " + folder + " names no SOURCE");
  if (sources.empty()) return Usage(err, "no SOURCE given");

  std::vector<dxl::DxlFile> files;
  std::string error;
  if (!dxl::ExpandSources(sources, &files, &error)) {
    err << "nsfimport: " << Printable(error) << "\n";
    return kExitFailed;
  }
  std::size_t shownFile = files.size();
  int shownPercent = -1;
  options.stop = stop;
  options.progress = [&](const dxl::DxlProgress& p) {
    if (p.file != shownFile) {
      if (terminal && shownFile != files.size()) err << "\n";
      shownFile = p.file;
      shownPercent = -1;
      err << "Reading " << Printable(p.path) << " (" << p.file + 1 << " of " << p.files << ")";
      err << (terminal ? "" : "\n") << std::flush;
    }
    if (!terminal || p.fileBytes == 0) return;
    const int percent = static_cast<int>(p.bytes * 100 / p.fileBytes);
    if (percent == shownPercent) return;
    shownPercent = percent;
    err << "\rReading " << Printable(p.path) << " (" << p.file + 1 << " of " << p.files << "): " << percent
        << "%, " << Plural(p.documents, "document", "documents") << std::flush;
  };
  options.damaged = [&](const std::string& message) {
    if (terminal) err << "\n";
    err << "nsfimport: damaged item: " << message << "\n";
  };
  dxl::DxlImportSummary summary;
  const bool ok = dxl::ImportDxl(files, target, options, &summary, &error);
  if (terminal && shownFile != files.size()) err << "\n";
  if (!ok) {
    err << "nsfimport: " << Printable(error) << "\n";
    err << "nsfimport: nothing was imported; " << Printable(target) << " was not written\n";
    return kExitFailed;
  }
  out << "Imported " << Plural(summary.documents, "document", "documents") << " from "
      << Plural(files.size(), "file", "files") << " into " << Printable(target) << ": "
      << Plural(summary.folders, "view or folder", "views and folders") << ", "
      << Plural(summary.repeated, "document", "documents") << " met again and listed there too, "
      << Plural(summary.damagedItems, "item", "items") << " marked damaged\n";
  return summary.damagedItems ? kExitDamaged : kExitImported;
}

}  // namespace ostrel::nsfimport
