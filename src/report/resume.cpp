#include "report/resume.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>

#include "report/pdf_facts.h"

namespace ostrel {

namespace fs = std::filesystem;

namespace {

// A path of a record: relative, every level a real name (no "", "." or "..").
bool IsInsidePath(const std::string& relative) {
  if (relative.empty() || relative.front() == '/') return false;
  for (std::size_t start = 0;;) {
    const std::size_t slash = relative.find('/', start);
    const std::string level = relative.substr(start, slash - start);
    if (level.empty() || level == "." || level == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// The path below destination as a record writes it, or "" when path is not below it.
std::string RelativeTo(const std::string& destination, const std::string& path) {
  const std::string prefix = destination + "/";
  if (path.rfind(prefix, 0) != 0) return {};
  const std::string relative = path.substr(prefix.size());
  return IsInsidePath(relative) ? relative : std::string();
}

bool IsAttachmentFolderName(const std::string& relative) {
  static const std::regex name("(^|.*/)[^/]*Attachments[0-9]*$");
  return std::regex_match(relative, name);
}

// Removes what an unfinished item left at destination/relative: a regular file named *.pdf, or
// an attachment folder holding only regular files. Anything else is left alone and named.
void RemoveLeftover(const std::string& destination, const std::string& relative, ResumeState& state) {
  const std::string path = destination + "/" + relative;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;  // nothing there
  if (S_ISREG(st.st_mode) && relative.ends_with(".pdf")) {
    if (::unlink(path.c_str()) == 0) state.removed.push_back(path);
    else state.unremovable.push_back(path + ": cannot be removed");
    return;
  }
  if (!S_ISDIR(st.st_mode) || !IsAttachmentFolderName(relative)) {
    state.unremovable.push_back(path + ": not a PDF or an attachment folder of the run");
    return;
  }
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) {
      state.unremovable.push_back(path + ": holds more than the attachments of one item");
      return;
    }
  }
  fs::remove_all(path, ec);
  if (ec) state.unremovable.push_back(path + ": " + ec.message());
  else state.removed.push_back(path);
}

}  // namespace

bool CheckReportFor(const Report& report, const std::string& destination, std::string* error) {
  if (report.run.destination != destination) {
    *error = "the report is of a run into " + report.run.destination + ", not into " + destination;
    return false;
  }
  for (const ItemRecord& item : report.items) {
    bool inside = (item.pdf.empty() || IsInsidePath(item.pdf)) &&
                  (item.attachment_folder.empty() || IsInsidePath(item.attachment_folder));
    for (const AttachmentRecord& a : item.attachments) inside = inside && IsInsidePath(a.path);
    if (!inside) {
      *error = "the report is damaged: the record of entry " + std::to_string(item.key.entry) + " of " + item.key.folder +
               " names a path outside " + destination;
      return false;
    }
  }
  return true;
}

ResumeState PrepareResume(const Report& report, const std::vector<JournalNote>& notes) {
  const std::string& destination = report.run.destination;
  ResumeState state;
  std::set<std::string> claimed;   // files of converted items that stay
  std::vector<std::string> leftovers;
  for (const ItemRecord& item : report.items) {
    if (CountsAsConverted(item.status) && !item.pdf.empty()) {
      const std::optional<std::string> sha = FileSha256(destination + "/" + item.pdf);
      const bool unchanged = sha && *sha == item.sha256;
      if (sha && !(unchanged && item.status != kStatusConvertedRecord)) {
        // Whole and unchanged: kept. Changed since: converted again beside it, its files left
        // as they are.
        if (unchanged) state.kept.push_back(item);
        claimed.insert(item.pdf);
        if (!item.attachment_folder.empty()) claimed.insert(item.attachment_folder);
        continue;
      }
      // Not whole (an attachment lost to a stop, say) and unchanged: its files are removed and
      // it is converted again under the same names.
      if (unchanged) leftovers.push_back(item.pdf);
    }
    if (!item.attachment_folder.empty()) leftovers.push_back(item.attachment_folder);
  }
  for (const JournalNote& note : notes) {
    for (const std::string& path : {note.pdf, note.attachment_folder}) {
      const std::string relative = RelativeTo(destination, path);
      if (!relative.empty()) leftovers.push_back(relative);
    }
  }
  for (const std::string& relative : leftovers)
    if (!claimed.count(relative)) RemoveLeftover(destination, relative, state);
  return state;
}

const ResumeSkip* ResumeIndex::Find(const ItemKey& key) const {
  const auto found = skips_.find(key);
  return found == skips_.end() ? nullptr : &found->second;
}

std::vector<std::pair<ItemKey, ResumeSkip>> ResumeIndex::Of(const std::string& source, const std::string& server,
                                                            const std::vector<std::string>& folders) const {
  std::set<std::string> wanted;
  for (const std::string& f : folders) wanted.insert(KeyFolder(f));
  std::vector<std::pair<ItemKey, ResumeSkip>> of;
  for (const auto& [key, skip] : skips_)
    if (key.source == source && key.server == server && wanted.count(key.folder)) of.emplace_back(key, skip);
  return of;
}

std::string KeyFolder(std::string folder) {
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

}  // namespace ostrel
