/*
 * Maps mailbox folder names to output and display names. A fixed table handles system folders by
 * exact match. Any other name is split at "\" and each level is made a safe, fitted directory
 * name. DistinctOutputFolderNames then renumbers repeated names against the set of all mapped
 * results.
 */
#include "naming/folder_names.h"

#include <set>

#include "naming/backslash_path.h"
#include "naming/name_rules.h"

namespace ostrel {

namespace {

struct SystemFolder {
  std::u16string_view name;
  std::u16string_view display;
  std::u16string_view output;
};

// Each entry holds the mailbox name with its trailing "\", the caption, and the output folder
// name.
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
  // "Projects\2009\" gives "Projects\" then "2009\", and start reaches the end, so no empty last
  // level is added. "a\b" keeps "b" as a final level without "\". An empty name gives an empty
  // result.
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

std::vector<std::u16string> DistinctOutputFolderNames(const std::vector<std::u16string>& folder_names) {
  std::vector<std::u16string> out;
  out.reserve(folder_names.size());
  for (const std::u16string& name : folder_names) out.push_back(MapFolderName(name));
  // All mapped names are taken up front, so a new number never collides with a later folder's own
  // name.
  std::set<std::u16string> taken(out.begin(), out.end());
  std::set<std::u16string_view> seen;
  for (std::size_t i = 0; i < folder_names.size(); ++i) {
    // Repeats are judged on the input names; the first occurrence keeps its mapped name.
    if (seen.insert(folder_names[i]).second) continue;
    std::u16string_view mapped = out[i];
    const bool trailing = !mapped.empty() && mapped.back() == kBackslash;
    if (trailing) mapped.remove_suffix(1);
    const std::size_t sep = mapped.rfind(kBackslash);
    const std::size_t start = sep == std::u16string_view::npos ? 0 : sep + 1;
    // The last level is refitted with room for the digits, so appending n cannot push it past the
    // name limit.
    const std::u16string stem =
        std::u16string(mapped.substr(0, start)) + FitNameMax(mapped.substr(start), kUniqueDigitsReserve);
    // A third "Projects\" finds "Projects0\" taken by the second and gets "Projects1\"; inserting
    // the winner reserves it for later repeats.
    for (unsigned long long n = 0;; ++n) {
      const std::string digits = std::to_string(n);
      std::u16string candidate = stem + std::u16string(digits.begin(), digits.end());
      if (trailing) candidate.push_back(kBackslash);
      if (taken.insert(candidate).second) {
        out[i] = std::move(candidate);
        break;
      }
    }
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
