#include "platform/dxlimport/mail_folders.h"

#include <cctype>

namespace ostrel::dxl {

namespace {

struct ViewName {
  const char* notesName;
  bool isFolder;
  std::vector<const char*> fileNames;  // as compared: lower case, no blanks, "-" or "_"
};

const std::vector<ViewName>& ViewTable() {
  static const std::vector<ViewName> table = {
      {"($Inbox)", true, {"inbox"}},
      {"($Sent)", false, {"sent"}},
      {"($Drafts)", false, {"drafts"}},
      {kAllDocumentsView, false, {"all", "alldocuments"}},
      {"($Trash)", true, {"trash"}},
      {"($JunkMail)", true, {"junk", "junkmail"}},
      {"($Alarms)", false, {"alarms"}},
      // The calendar fills both calendar views: ($Meetings) is the one the folder discovery
      // takes, ($Calendar) the one Notes shows.
      {"($Calendar)", false, {"calendar", "meetings"}},
      {"($Meetings)", false, {"calendar", "meetings"}},
      {"($ToDo)", false, {"todo", "tasks"}},
      {"($Journal)", false, {"journal", "journals"}},
      {"($Follow-Up)", false, {"followup"}},
      {"My Contacts", false, {"contacts", "mycontacts"}}};
  return table;
}

std::string Key(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ' && c != '-' && c != '_') key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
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

}  // namespace ostrel::dxl
