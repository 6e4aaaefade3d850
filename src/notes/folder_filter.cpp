/*
 * Decides by name which views a scan lists and which preview-tree icon code a folder gets, both by
 * comparing against fixed tables.
 */
#include "notes/folder_filter.h"

#include <array>
#include <utility>

namespace ostrel {

bool IsListedView(std::u16string_view name, bool show_all_views) {
  static constexpr std::array<std::u16string_view, 11> kMarks = {
      u"$Sent",       u"$Draft",        u"$JunkMail",   u"$ToDo",         u"$Journal", u"$Follow-Up",
      u"My Contacts", u"By Diary Date", u"By Category", u"All Documents", u"$All"};
  // None of the marks occurs inside "($Meetings)", so it needs its own exact test.
  if (show_all_views || name == u"($Meetings)") return true;
  // Substring tests: "$Draft" also takes "($Drafts)" and "$All" takes "($All)"; case matters.
  for (std::u16string_view mark : kMarks)
    if (name.find(mark) != std::u16string_view::npos) return true;
  return false;
}

int FolderIconCode(std::u16string_view name, long entry_count) {
  static constexpr std::array<std::pair<std::u16string_view, int>, 11> kIcons = {{
      {u"($Inbox)", 8},
      {u"($Sent)", 10},
      {u"($Trash)", 7},
      {u"($JunkMail)", 7},
      {u"My Contacts", 4},
      {u"($Alarms)", 3},
      {u"($Calendar)", 3},
      {u"($Meetings)", 3},
      {u"($Drafts)", 1},
      {u"($ToDo)", 5},
      {u"By Diary Date", 9},
  }};
  // Exact comparison against names holding no duplicates, so at most one entry matches.
  for (const auto& [folder, code] : kIcons)
    if (name == folder) return code;
  // A count of zero or below gives 1.
  return entry_count > 0 ? 2 : 1;
}

}  // namespace ostrel
