#include "naming/folder_names.h"

#include "naming/backslash_path.h"
#include "naming/name_rules.h"

namespace ostrel {

namespace {

struct SystemFolder {
  std::u16string_view name;
  std::u16string_view display;
  std::u16string_view output;
};

constexpr SystemFolder kSystemFolders[] = {
    {u"($Inbox)\\", u"Inbox", u"Inbox\\"},
    {u"($All)\\", u"All", u"All\\"},
    {u"($Sent)\\", u"Sent", u"Sent\\"},
    {u"($Trash)\\", u"Trash", u"Trash\\"},
    {u"($Alarms)\\", u"Alarms", u"Alarms\\"},
    {u"($JunkMail)\\", u"Junk Mails", u"Junk Mails\\"},
    {u"($Drafts)\\", u"Drafts", u"Drafts\\"},
    {u"($Meetings)\\", u"Calendar", u"Calendar\\"},
    {u"($ToDo)\\", u"To Do", u"To Do\\"},
    {u"($Journal)\\", u"Journals", u"Journals\\"},
    {u"($Follow-Up)\\", u"Follow Up", u"Follow Up\\"},
};

const SystemFolder* FindSystemFolder(std::u16string_view folder_name) {
  for (const auto& entry : kSystemFolders) {
    if (entry.name == folder_name) return &entry;
  }
  return nullptr;
}

}  // namespace

std::u16string MapFolderName(std::u16string_view folder_name) {
  if (const SystemFolder* entry = FindSystemFolder(folder_name)) {
    return std::u16string(entry->output);
  }
  // Every level up to a "\" is one directory; the text after the last "\" (normally empty,
  // as folder names end with "\") is kept as the last level when present.
  std::u16string out;
  std::size_t start = 0;
  while (start < folder_name.size()) {
    const std::size_t sep = folder_name.find(kBackslash, start);
    const std::size_t end = sep == std::u16string_view::npos ? folder_name.size() : sep;
    out += FitNameMax(SafeNameComponent(folder_name.substr(start, end - start)));
    if (sep == std::u16string_view::npos) break;
    out.push_back(kBackslash);
    start = sep + 1;
  }
  return out;
}

std::u16string DisplayFolderName(std::u16string_view folder_name) {
  if (const SystemFolder* entry = FindSystemFolder(folder_name)) {
    return std::u16string(entry->display);
  }
  return std::u16string(folder_name);
}

}  // namespace ostrel
