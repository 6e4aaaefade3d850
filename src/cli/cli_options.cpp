#include "cli/cli_options.h"

#include <cstdlib>
#include <sstream>

namespace ostrel::cli {

const char kUsageText[] =
    "usage:\n"
    "  ostrelconv --convert SOURCE.nsf [SOURCE.nsf...] --dest DIR [options]\n"
    "      converts every source (all its folders) to DIR/<SOURCE NAME>/...\n"
    "  ostrelconv --convert SOURCE.nsf --folder NAME [--folder NAME...] --dest DIR [options]\n"
    "      converts the named folders of one source, in the given order, to\n"
    "      DIR/ConvertedItems (or ConvertedItems0, 1, ... when that exists)\n"
    "  ostrelconv --list-folders SOURCE.nsf [--server NAME] [--show-views]\n"
    "      prints the folders (and the views worth converting) of a source\n"
    "  ostrelconv --list-servers\n"
    "  ostrelconv --list-databases SERVER     (\"\" for the local data directory)\n"
    "  ostrelconv --help\n"
    "A SOURCE may also be Domino DXL exports: a .dxl or .xml file, or a folder of them\n"
    "(Inbox.dxl fills the Inbox, Projects/2009.dxl the folder Projects\\2009). They are\n"
    "imported into a temporary mailbox named after them, which is converted and removed;\n"
    "items the import marks damaged are named and make the exit status 1. nsfimport\n"
    "keeps such a mailbox (docs/dxl-import.md).\n"
    "\n"
    "options:\n"
    "  --server NAME       the sources are databases on this Domino server\n"
    "  --mode text|rtf|rtf-best\n"
    "                      body saved as plain text (default, fastest), as RTF through\n"
    "                      the API's export, or as RTF through the best-quality filter\n"
    "  --show-views        also convert/list every view, not only folders and mail views\n"
    "  --paper A4|letter   paper size of the PDFs (default A4)\n"
    "  --encrypt           encrypt the PDFs\n"
    "  --open-password-file F\n"
    "                      the open password is the first line of F; without it a\n"
    "                      terminal asks for one (empty for none)\n"
    "  --deny print,copy,modify,annotate\n"
    "                      withdraw these permissions (needs a permission password)\n"
    "  --permission-password-file F\n"
    "                      the permission password is the first line of F; without it a\n"
    "                      terminal asks for it\n"
    "  --encryption rc4|aes256\n"
    "                      how --encrypt encrypts: RC4 128-bit (default) or AES-256\n"
    "  --embed-attachments also embed each attachment in its item's PDF (the\n"
    "                      attachment folder is written as before)\n"
    "  --engine chain|direct\n"
    "                      what makes the PDFs: the print chain through the virtual\n"
    "                      printer and Ghostscript (default), or the direct engine,\n"
    "                      which lays out the same pages in ostrelconv itself, many\n"
    "                      times faster, with document information and clickable\n"
    "                      links, and needs no printer\n"
    "  --jobs N            convert with N worker processes at once (default: one per\n"
    "                      core); see below\n"
    "  --unfiled NAME      also convert the documents of ($All) that no converted folder\n"
    "                      or view holds, into a folder NAME (the summary counts them)\n"
    "Passwords are never taken from the command line.\n"
    "\n"
    "Progress goes to standard error; the status of every source and a summary (items\n"
    "converted, items that got no PDF or not everything whole, folders skipped or not\n"
    "read whole, documents in no converted folder, time taken) to standard output.\n"
    "Ctrl-C stops the run after the current item.\n"
    "With more than one worker the sources of a list run are spread over the workers\n"
    "and a single source is split by folders (folders that share their first output\n"
    "level stay together, each converted by one worker in the given order). The tree\n"
    "of PDFs is that of one worker, except that every worker numbers default names\n"
    "(EmailName0, ContectName0, ...) for itself, so an unnamed item may get another\n"
    "number (and, should that number meet an equal name, other uniqueness digits).\n"
    "Use --jobs 1 for the numbering of a one-worker run.\n"
    "(ostrelconv --worker is how a run starts its workers; it is not for use by hand.)\n"
    "Exit status: 0 when every source completed and every folder and item came out\n"
    "whole, 1 otherwise, 2 for usage errors.\n";

namespace {

bool TakeDeny(const std::string& list, CliOptions& o, std::string* error) {
  std::stringstream in(list);
  std::string word;
  bool any = false;
  while (std::getline(in, word, ',')) {
    if (word == "print") o.deny_print = true;
    else if (word == "copy") o.deny_copy = true;
    else if (word == "modify") o.deny_modify = true;
    else if (word == "annotate") o.deny_annotate = true;
    else {
      *error = "--deny takes print, copy, modify and annotate, not \"" + word + "\"";
      return false;
    }
    any = true;
  }
  if (!any) *error = "--deny needs at least one of print, copy, modify, annotate";
  return any;
}

bool Check(const CliOptions& o, std::string* error) {
  const bool denies = o.deny_print || o.deny_copy || o.deny_modify || o.deny_annotate;
  if (o.command == Command::Convert) {
    if (o.sources.empty()) *error = "--convert needs at least one SOURCE.nsf";
    else if (o.dest.empty()) *error = "--convert needs --dest DIR";
    else if (!o.folders.empty() && o.sources.size() != 1) *error = "--folder works with exactly one source";
    else if (!o.encrypt && (denies || o.open_password_file || o.permission_password_file))
      *error = "--deny and the password files need --encrypt";
    else if (!o.encrypt && o.encryption) *error = "--encryption needs --encrypt";
    else if (o.permission_password_file && !denies)
      *error = "--permission-password-file needs --deny (with every permission allowed there is none)";
    else return true;
    return false;
  }
  if (o.jobs != 0 || !o.unfiled.empty()) {
    *error = o.jobs != 0 ? "--jobs works with --convert" : "--unfiled works with --convert";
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
  CliOptions o;
  auto set_command = [&](Command c) {
    if (o.command != Command::Usage && o.command != c) {
      *error = "give only one of --convert, --list-folders, --list-servers, --list-databases, --help";
      return false;
    }
    o.command = c;
    return true;
  };
  bool collecting_sources = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      if (!set_command(Command::Help)) return std::nullopt;
      continue;
    }
    if (!a.empty() && a[0] != '-' && collecting_sources) {
      o.sources.push_back(a);
      continue;
    }
    collecting_sources = false;
    if (a == "--convert" || a == "--list-folders") {
      if (!set_command(a == "--convert" ? Command::Convert : Command::ListFolders) || !value(v))
        return std::nullopt;
      o.sources.push_back(v);
      collecting_sources = true;
    } else if (a == "--list-servers") {
      if (!set_command(Command::ListServers)) return std::nullopt;
    } else if (a == "--list-databases") {
      if (!set_command(Command::ListDatabases) || !value(o.server)) return std::nullopt;
    } else if (a == "--folder") {
      if (!value(v)) return std::nullopt;
      o.folders.push_back(v);
    } else if (a == "--dest") {
      if (!value(o.dest)) return std::nullopt;
    } else if (a == "--server") {
      if (!value(o.server)) return std::nullopt;
    } else if (a == "--mode") {
      if (!value(v)) return std::nullopt;
      if (v == "text") o.mode = SavingMode::Text;
      else if (v == "rtf") o.mode = SavingMode::RtfLow;
      else if (v == "rtf-best") o.mode = SavingMode::RtfBest;
      else {
        *error = "--mode takes text, rtf or rtf-best, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--paper") {
      if (!value(v)) return std::nullopt;
      if (v != "A4" && v != "letter") {
        *error = "--paper takes A4 or letter, not \"" + v + "\"";
        return std::nullopt;
      }
      o.paper = v;
    } else if (a == "--jobs") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 1 || n > kMaxJobs) {
        *error = "--jobs takes a whole number from 1 to " + std::to_string(kMaxJobs) + ", not \"" + v + "\"";
        return std::nullopt;
      }
      o.jobs = static_cast<int>(n);
    } else if (a == "--engine") {
      if (!value(v)) return std::nullopt;
      if (v == "chain") o.engine = PdfEngine::Chain;
      else if (v == "direct") o.engine = PdfEngine::Direct;
      else {
        *error = "--engine takes chain or direct, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--encryption") {
      if (!value(v)) return std::nullopt;
      if (v == "rc4") o.encryption = EncryptionMethod::Rc4;
      else if (v == "aes256") o.encryption = EncryptionMethod::Aes256;
      else {
        *error = "--encryption takes rc4 or aes256, not \"" + v + "\"";
        return std::nullopt;
      }
    } else if (a == "--embed-attachments") {
      o.embed_attachments = true;
    } else if (a == "--unfiled") {
      if (!value(o.unfiled)) return std::nullopt;
      if (o.unfiled.empty()) {
        *error = "--unfiled needs a folder name";
        return std::nullopt;
      }
    } else if (a == "--worker") {
      if (!set_command(Command::Worker)) return std::nullopt;
    } else if (a == "--show-views") {
      o.show_views = true;
    } else if (a == "--encrypt") {
      o.encrypt = true;
    } else if (a == "--open-password-file" || a == "--permission-password-file") {
      if (!value(v)) return std::nullopt;
      (a == "--open-password-file" ? o.open_password_file : o.permission_password_file) = v;
    } else if (a == "--deny") {
      if (!value(v) || !TakeDeny(v, o, error)) return std::nullopt;
    } else if (a.rfind("--open-password", 0) == 0 || a.rfind("--permission-password", 0) == 0 ||
               a == "--password") {
      *error = "passwords are not taken from the command line; use " +
               std::string(a.find("permission") != std::string::npos ? "--permission-password-file"
                                                                    : "--open-password-file") +
               " or answer the prompt";
      return std::nullopt;
    } else {
      *error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  if (!Check(o, error)) return std::nullopt;
  return o;
}

}  // namespace ostrel::cli
