#include "report/resume.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>

#include "naming/output_folders.h"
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

// True when every folder on the way from destination to relative is a real folder, not a
// symbolic link: what is found there lies inside the destination.
bool ReachedWithoutLinks(const std::string& destination, const std::string& relative) {
  std::string path = destination;
  for (std::size_t slash = relative.find('/'); slash != std::string::npos;
       slash = relative.find('/', slash + 1)) {
    path = destination + "/" + relative.substr(0, slash);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

enum class Found { Nothing, Ours, Other };

// What lies at destination/relative: Nothing; Ours, a file of an item as a run makes it (a
// regular file named *.pdf, or an attachment folder of regular files only, reached without a
// symbolic link and changed no earlier than since); or Other, named in *why.
Found Inspect(const std::string& destination, const std::string& relative, std::int64_t since,
              std::string* why) {
  const std::string path = destination + "/" + relative;
  if (!ReachedWithoutLinks(destination, relative)) {
    *why = path + ": reached through a symbolic link";
    return Found::Other;
  }
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return Found::Nothing;
  const std::int64_t changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  const bool pdf = S_ISREG(st.st_mode) && relative.ends_with(".pdf");
  if (!pdf && !(S_ISDIR(st.st_mode) && IsAttachmentFolderName(relative))) {
    *why = path + ": not a PDF or an attachment folder of the run";
    return Found::Other;
  }
  if (changed < since) {
    *why = path + ": older than the run of the report";
    return Found::Other;
  }
  if (pdf) return Found::Ours;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(path, ec)) {
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) {
      *why = path + ": holds more than the attachments of one item";
      return Found::Other;
    }
  }
  return Found::Ours;
}

void Remove(const std::string& path, ResumeState& state) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec)
    state.unremovable.push_back(path + ": " + ec.message());
  else
    state.removed.push_back(path);
}

// Removes what an unfinished item left at destination/relative when it is Ours (see Inspect);
// anything else is left alone and named.
void RemoveLeftover(const std::string& destination, const std::string& relative, std::int64_t since,
                    ResumeState& state) {
  std::string why;
  const Found found = Inspect(destination, relative, since, &why);
  if (found == Found::Other) state.unremovable.push_back(why);
  if (found == Found::Ours) Remove(destination + "/" + relative, state);
}

// A free name beside relative for its file to wait under: "x.pdf.held", "x.pdf.held1", ...
std::string HeldName(const std::string& destination, const std::string& relative) {
  for (int n = 0;; ++n) {
    std::string held = relative + ".held";
    if (n) held += std::to_string(n);
    struct stat st;
    if (::lstat((destination + "/" + held).c_str(), &st) != 0) return held;
  }
}

// Moves the file at relative aside; "" when there is nothing of ours to move (or it cannot be).
std::string SetAside(const std::string& destination, const std::string& relative, std::int64_t since,
                     ResumeState& state) {
  if (relative.empty()) return {};
  std::string why;
  const Found found = Inspect(destination, relative, since, &why);
  if (found == Found::Other) state.unremovable.push_back(why);
  if (found != Found::Ours) return {};
  return HeldName(destination, relative);
}

// Puts one waiting file back at its name; false when that name is taken or the move fails.
bool PutBack(const std::string& destination, const std::string& held, const std::string& relative) {
  if (held.empty()) return true;
  struct stat st;
  if (!ReachedWithoutLinks(destination, held) || ::lstat((destination + "/" + held).c_str(), &st) != 0)
    return true;
  if (::lstat((destination + "/" + relative).c_str(), &st) == 0) return false;
  return ::rename((destination + "/" + held).c_str(), (destination + "/" + relative).c_str()) == 0;
}

bool Waiting(const std::string& destination, const std::string& held) {
  struct stat st;
  return !held.empty() && ReachedWithoutLinks(destination, held) &&
         ::lstat((destination + "/" + held).c_str(), &st) == 0;
}

bool HeldPathsInside(const HeldItem& held) {
  return (held.pdf.empty() || IsInsidePath(held.pdf)) &&
         (held.attachment_folder.empty() || IsInsidePath(held.attachment_folder));
}

bool RecordPathsInside(const ItemRecord& item) {
  bool inside = (item.pdf.empty() || IsInsidePath(item.pdf)) &&
                (item.attachment_folder.empty() || IsInsidePath(item.attachment_folder));
  for (const AttachmentRecord& a : item.attachments) inside = inside && IsInsidePath(a.path);
  return inside;
}

// The records to resume from: the report's, and those of items a killed resume had set aside
// and not settled, their files put back first. An item set aside whose report now holds a
// record of its new conversion is settled: its earlier files go.
std::vector<ItemRecord> RecordsWithHeld(const Report& report, const Journal& journal, ResumeState& state) {
  const std::string& destination = report.run.destination;
  std::vector<ItemRecord> records = report.items;
  std::map<ItemKey, const ItemRecord*> recorded;
  for (const ItemRecord& item : report.items) recorded[IdentityOf(item.key)] = &item;
  std::set<std::string> noted;
  for (const JournalNote& note : journal.notes)
    for (const std::string& path : {note.pdf, note.attachment_folder})
      noted.insert(RelativeTo(destination, path));
  for (const HeldItem& held : journal.held) {
    if (!HeldPathsInside(held) || !RecordPathsInside(held.record)) continue;
    // Files no longer waiting were settled by the run that set them aside.
    if (!Waiting(destination, held.pdf) && !Waiting(destination, held.attachment_folder)) continue;
    const auto found = FindItem(recorded, held.record.key);
    const bool superseded = found != recorded.end() && !(*found->second == held.record);
    if (!superseded) {
      // An unrecorded file at the item's name is a leftover of its new conversion.
      for (const std::string& name : {held.record.pdf, held.record.attachment_folder})
        if (!name.empty() && noted.count(name))
          RemoveLeftover(destination, name, report.run.started_ns, state);
      if (PutBack(destination, held.pdf, held.record.pdf) &&
          PutBack(destination, held.attachment_folder, held.record.attachment_folder)) {
        if (found == recorded.end()) records.push_back(held.record);
        continue;
      }
      state.unremovable.push_back(destination + "/" + (held.pdf.empty() ? held.attachment_folder : held.pdf) +
                                  ": its name is taken, so it stays where it is");
      continue;
    }
    for (const std::string& name : {held.pdf, held.attachment_folder})
      if (!name.empty()) Remove(destination + "/" + name, state);
  }
  return records;
}

}  // namespace

bool CheckReportFor(const Report& report, const std::string& destination, std::string* error) {
  if (report.run.destination != destination) {
    *error = "the report is of a run into " + report.run.destination + ", not into " + destination;
    return false;
  }
  if (!report.run.output_folder.empty() && !IsOutputFolderName(report.run.output_folder)) {
    *error = "the report is damaged: its output folder " + report.run.output_folder + " is not a folder of " +
             destination;
    return false;
  }
  for (const ItemRecord& item : report.items) {
    if (!RecordPathsInside(item)) {
      *error = "the report is damaged: the record of entry " + std::to_string(item.key.entry) + " of " +
               item.key.folder + " names a path outside " + destination;
      return false;
    }
  }
  return true;
}

ResumeState PrepareResume(const Report& report, const Journal& journal, const HeldNoter& note_held) {
  const std::string& destination = report.run.destination;
  const std::int64_t since = report.run.started_ns;
  ResumeState state;
  std::set<std::string> claimed;  // files of converted items that stay
  std::vector<std::string> leftovers;
  std::vector<HeldItem> candidates;  // items converted again, with what of theirs waits aside
  for (const ItemRecord& item : RecordsWithHeld(report, journal, state)) {
    HeldItem held{item, {}, {}};
    if (CountsAsConverted(item.status) && !item.pdf.empty()) {
      const std::optional<std::string> sha = FileSha256(destination + "/" + item.pdf);
      const bool unchanged = sha && *sha == item.sha256;
      if (sha && !(unchanged && item.status != ItemStatus::Converted)) {
        // Whole and unchanged: kept. Changed since: converted again beside it, its files left
        // as they are.
        if (unchanged) state.kept.push_back(item);
        claimed.insert(item.pdf);
        if (!item.attachment_folder.empty()) claimed.insert(item.attachment_folder);
        continue;
      }
      // Not whole (an attachment lost to a stop, say) and unchanged: converted again under the
      // same names; its files wait aside until then.
      if (unchanged) held.pdf = item.pdf;
    }
    held.attachment_folder = item.attachment_folder;
    candidates.push_back(std::move(held));
  }
  for (HeldItem& held : candidates) {
    const ItemRecord& item = held.record;
    if (!held.pdf.empty()) held.pdf = SetAside(destination, item.pdf, since, state);
    held.attachment_folder = claimed.count(item.attachment_folder)
                                 ? ""
                                 : SetAside(destination, item.attachment_folder, since, state);
    if (held.pdf.empty() && held.attachment_folder.empty()) continue;
    // Noted before anything moves, so that a run killed at any moment finds its files again.
    const std::string shown = destination + "/" + (held.pdf.empty() ? item.attachment_folder : item.pdf);
    if (!note_held(held)) {
      state.unremovable.push_back(shown + ": cannot be noted in the journal, so it stays");
      continue;
    }
    const bool moved = (held.pdf.empty() || ::rename((destination + "/" + item.pdf).c_str(),
                                                     (destination + "/" + held.pdf).c_str()) == 0) &&
                       (held.attachment_folder.empty() ||
                        ::rename((destination + "/" + item.attachment_folder).c_str(),
                                 (destination + "/" + held.attachment_folder).c_str()) == 0);
    if (moved)
      state.held.push_back(held);
    else
      state.unremovable.push_back(shown + ": cannot be set aside");
  }
  for (const JournalNote& note : journal.notes) {
    for (const std::string& path : {note.pdf, note.attachment_folder}) {
      const std::string relative = RelativeTo(destination, path);
      if (!relative.empty()) leftovers.push_back(relative);
    }
  }
  for (const std::string& relative : leftovers)
    if (!claimed.count(relative)) RemoveLeftover(destination, relative, since, state);
  return state;
}

bool RestoreHeld(const std::string& destination, const HeldItem& held) {
  return PutBack(destination, held.pdf, held.record.pdf) &&
         PutBack(destination, held.attachment_folder, held.record.attachment_folder);
}

void DiscardHeld(const std::string& destination, const HeldItem& held) {
  for (const std::string& name : {held.pdf, held.attachment_folder}) {
    if (name.empty() || !ReachedWithoutLinks(destination, name)) continue;
    std::error_code ec;
    fs::remove_all(destination + "/" + name, ec);
  }
}

ItemKey IdentityOf(ItemKey key) {
  key.replica_id.clear();
  if (!key.unid.empty()) key.note_id = 0;
  if (!key.unid.empty() || key.note_id != 0) key.entry = 0;
  return key;
}

void FollowMovedSources(const std::vector<ItemRecord*>& records, const std::vector<RunSource>& sources) {
  const auto is_run_source = [&](const std::string& source, const std::string& server) {
    return std::any_of(sources.begin(), sources.end(),
                       [&](const RunSource& s) { return s.source == source && s.server == server; });
  };
  std::set<std::pair<std::string, std::string>> named;
  for (const ItemRecord* r : records) named.emplace(r->key.source, r->key.server);
  // The one source of the run that a moved mailbox of this replica ID and server can be.
  const auto moved_to = [&](const ItemKey& key) -> const RunSource* {
    const RunSource* to = nullptr;
    for (const RunSource& s : sources) {
      if (s.replica_id != key.replica_id || s.server != key.server || named.count({s.source, s.server}))
        continue;
      if (to) return nullptr;
      to = &s;
    }
    return to;
  };
  for (ItemRecord* r : records) {
    if (r->key.replica_id.empty() || is_run_source(r->key.source, r->key.server)) continue;
    if (const RunSource* to = moved_to(r->key)) r->key.source = to->source;
  }
}

const ResumeSkip* ResumeIndex::Find(const ItemKey& key) const {
  const auto found = FindItem(skips_, key);
  return found == skips_.end() ? nullptr : &found->second;
}

std::vector<std::pair<ItemKey, ResumeSkip>> ResumeIndex::Of(const std::string& source,
                                                            const std::string& server,
                                                            const std::vector<std::string>& folders) const {
  std::set<std::string> wanted;
  for (const std::string& f : folders) wanted.insert(KeyFolder(f));
  std::vector<std::pair<ItemKey, ResumeSkip>> of;
  for (const auto& [key, skip] : skips_)
    if (key.source == source && key.server == server && wanted.count(key.folder)) of.emplace_back(key, skip);
  return of;
}

}  // namespace ostrel
