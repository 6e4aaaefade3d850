#include "platform/dxlimport/mail_folders.h"

#include <cctype>

namespace ostrel::dxl {

namespace {

struct ViewName {
  const char* notesName;
  bool isFolder;
  const char* exportName;              // the file name an export of it gets
  std::vector<const char*> fileNames;  // as compared: lower case, no blanks, "-" or "_"
};

const std::vector<ViewName>& ViewTable() {
  static const std::vector<ViewName> table = {
      {"($Inbox)", true, "Inbox", {"inbox"}},
      {"($Sent)", false, "Sent", {"sent"}},
      {"($Drafts)", false, "Drafts", {"drafts"}},
      {kAllDocumentsView, false, "All Documents", {"all", "alldocuments"}},
      {"($Trash)", true, "Trash", {"trash"}},
      {"($JunkMail)", true, "Junk Mail", {"junk", "junkmail"}},
      {"($Alarms)", false, "Alarms", {"alarms"}},
      // The calendar fills both calendar views: ($Meetings) is the one the folder discovery
      // takes, ($Calendar) the one Notes shows.
      {"($Calendar)", false, "Calendar", {"calendar", "meetings"}},
      {"($Meetings)", false, "Calendar", {"calendar", "meetings"}},
      {"($ToDo)", false, "To Do", {"todo", "tasks"}},
      {"($Journal)", false, "Journal", {"journal", "journals"}},
      {"($Follow-Up)", false, "Follow Up", {"followup"}},
      {"My Contacts", false, "Contacts", {"contacts", "mycontacts"}}};
  return table;
}

std::string Key(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ' && c != '-' && c != '_')
      key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return key;
}

}  // namespace

const std::vector<MailFolder>& StandardViews() {
  static const std::vector<MailFolder> views = [] {
    std::vector<MailFolder> v;
    for (const ViewName& n : ViewTable()) v.push_back({n.notesName, n.isFolder});
    return v;
  }();
  return views;
}

std::vector<MailFolder> FoldersForFileName(std::string_view stem) {
  const std::string key = Key(stem);
  std::vector<MailFolder> folders;
  for (const ViewName& n : ViewTable()) {
    if (stem == n.notesName) return {{n.notesName, n.isFolder}};
    for (const char* f : n.fileNames)
      if (key == f) folders.push_back({n.notesName, n.isFolder});
  }
  if (folders.empty()) folders.push_back({std::string(stem), true});
  return folders;
}

MailFolder FolderNamed(std::string_view name) {
  for (const ViewName& n : ViewTable())
    if (name == n.notesName) return {n.notesName, n.isFolder};
  return {std::string(name), true};
}

std::string ExportFileStem(std::string_view notesName) {
  for (const ViewName& n : ViewTable())
    if (notesName == n.notesName) return n.exportName;
  return "";
}

}  // namespace ostrel::dxl
