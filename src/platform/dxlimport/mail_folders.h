// The folders and views that the documents of a DXL file are listed in.
//
// Administrators export a mail database one DXL file per folder. A file named after a mail
// view ("Inbox.dxl", "To Do.dxl", "Junk Mail.dxl" ...; case, blanks, "-" and "_" do not
// matter) fills that view of the mail template ("($Inbox)", "($ToDo)", "($JunkMail)" ...),
// so that the folder discovery finds them as in a real mailbox; any other file fills a user
// folder of its name. In a folder of DXL files the relative path names the folder
// ("Projects/2009.dxl" fills "Projects\2009"); only files at the top are taken for views.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel::dxl {

struct MailFolder {
  std::string name;  // the Notes name: "($Inbox)", "Projects\2009"
  bool isFolder = true;
  bool operator==(const MailFolder&) const = default;
};

// The views of the mail template in database order. Imported views and folders keep this
// order, user folders follow in the order first met.
const std::vector<MailFolder>& StandardViews();

// The view that collects every mail document once ("($All)"), computed by the import.
inline constexpr char kAllDocumentsView[] = "($All)";

// The folders that a file with this name (without its extension) fills: the mail views it
// is named after, or one user folder of that name.
std::vector<MailFolder> FoldersForFileName(std::string_view stem);

// The folder named exactly (by --folder): the standard view of that Notes name, or a user
// folder.
MailFolder FolderNamed(std::string_view name);

// The file name (without extension) that fills a standard view ("($ToDo)" -> "To Do"), empty
// for any other name.
std::string ExportFileStem(std::string_view notesName);

}  // namespace ostrel::dxl
