/*
 * Keeps the rules of the source list apart from any control. AddFiles joins the listed rows with
 * the chosen paths, reports duplicates, then rebuilds the list from the top and keeps only NSF or
 * DXL names. AddServerFiles puts a server's databases at the top. IsNetworkPath asks the file
 * system about each kept path.
 */
#include "ui/widgets/source_list.h"

#include <sys/vfs.h>

#include <algorithm>

#include "platform/os/text.h"

namespace ostrel::ui {

namespace {

// statfs() file system magic numbers of network file systems.
constexpr long kNetworkFileSystems[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFE534D42,  // SMB2
    0xFF534D42,  // CIFS
    0x5346414F,  // AFS
};

// Only a to z change, so ".nsf" matches ".NSF" and other characters are left as they are.
std::u16string AsciiUpper(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return upper;
}

}  // namespace

// The match can sit anywhere in the path, so "a.nsf.bak" counts.
bool HasNsfName(std::u16string_view path) { return AsciiUpper(path).find(u".NSF") != std::u16string::npos; }

bool HasDxlName(std::u16string_view path) { return AsciiUpper(path).ends_with(u".DXL"); }

bool IsNetworkPath(std::u16string_view path) {
  // A leading backslash counts as network without querying the file system.
  if (!path.empty() && path.front() == u'\\') return true;
  struct statfs info {};
  // A path that statfs cannot query, for example one that does not exist, counts as local.
  if (::statfs(Utf16ToUtf8(path).c_str(), &info) != 0) return false;
  const long type = static_cast<long>(info.f_type);
  return std::find(std::begin(kNetworkFileSystems), std::end(kNetworkFileSystems), type) !=
         std::end(kNetworkFileSystems);
}

AddFilesOutcome AddFiles(const std::vector<SourceRow>& rows, const std::vector<std::u16string>& chosen) {
  AddFilesOutcome outcome;
  // The rows already listed are filtered again below, so a listed row whose name fails the check
  // is dropped too.
  std::vector<SourceRow> collected = rows;
  for (const std::u16string& path : chosen) {
    const bool listed = std::any_of(collected.begin(), collected.end(),
                                    [&](const SourceRow& row) { return row.path == path; });
    if (listed) {
      outcome.duplicates.push_back(path);
    } else {
      collected.push_back({path, {}});
    }
  }
  for (const SourceRow& row : collected) {
    if (!HasNsfName(row.path) && !HasDxlName(row.path)) continue;
    // Inserting at the front reverses the order: rows A, B with C chosen give C, B, A.
    outcome.rows.insert(outcome.rows.begin(), row);
    // Every kept row counts here, including the ones that were already listed.
    if (IsNetworkPath(row.path)) outcome.network = true;
  }
  return outcome;
}

std::vector<SourceRow> AddServerFiles(const std::vector<SourceRow>& rows, std::u16string_view server,
                                      const std::vector<std::u16string>& databases) {
  std::vector<SourceRow> result = rows;
  for (const std::u16string& path : databases) {
    const SourceRow row{path, std::u16string(server)};
    // Path and server are compared together, so the same path from another server is still added;
    // databases x, y end up as y, x at the top.
    if (std::find(result.begin(), result.end(), row) == result.end()) result.insert(result.begin(), row);
  }
  return result;
}

}  // namespace ostrel::ui
