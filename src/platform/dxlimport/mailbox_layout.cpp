#include "platform/dxlimport/mailbox_layout.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace ostrel::dxl {

namespace {

enum : std::uint8_t {
  kMail = 1,         // a mail document
  kKeptFolder = 2,   // listed in a folder other than the trash and the junk mail
  kListedInAll = 4,  // listed in "($All)" by its export
};

bool IsDiscard(const MailFolder& f) { return f.name == "($Trash)" || f.name == "($JunkMail)"; }

}  // namespace

bool IsMailForm(std::string_view form) {
  for (const char* other : {"Person", "Group", "JournalEntry"})
    if (form.size() == std::strlen(other) && ::strncasecmp(form.data(), other, form.size()) == 0)
      return false;
  return true;
}

int MailboxLayout::Folder(const MailFolder& folder) {
  for (std::size_t i = 0; i < folders_.size(); ++i)
    if (folders_[i].folder.name == folder.name) return static_cast<int>(i);
  folders_.push_back({folder, {}});
  return static_cast<int>(folders_.size() - 1);
}

bool SameMarkup(const DocumentPlace& a, const DocumentPlace& b) {
  if (a.end - a.begin != b.end - b.begin) return false;
  std::ifstream in_a(a.path, std::ios::binary), in_b(b.path, std::ios::binary);
  in_a.seekg(a.begin);
  in_b.seekg(b.begin);
  char buffer_a[65536], buffer_b[65536];
  for (std::int64_t left = a.end - a.begin; left > 0;) {
    const std::streamsize n = static_cast<std::streamsize>(std::min<std::int64_t>(left, sizeof buffer_a));
    if (!in_a.read(buffer_a, n) || !in_b.read(buffer_b, n) || std::memcmp(buffer_a, buffer_b, n) != 0)
      return false;
    left -= n;
  }
  return true;
}

const DocumentPlace* MailboxLayout::PlaceOf(const LNUNID& unid) const {
  const auto it = places_.find(unid);
  return it == places_.end() ? nullptr : &it->second;
}

void MailboxLayout::NotePlace(const LNUNID& unid, DocumentPlace place) {
  places_.emplace(unid, std::move(place));
}

LNNOTEID MailboxLayout::Known(const LNUNID& unid) const {
  const auto it = unids_.find(unid);
  return it == unids_.end() ? 0 : it->second;
}

void MailboxLayout::List(Note& note, const std::vector<int>& folders, bool again) {
  for (int index : folders) {
    Entry& entry = folders_[static_cast<std::size_t>(index)];
    if (entry.folder.name == kAllDocumentsView) {
      note.flags |= kListedInAll;
      continue;
    }
    if (!IsDiscard(entry.folder)) note.flags |= kKeptFolder;
    if (again && std::find(entry.notes.begin(), entry.notes.end(), note.id) != entry.notes.end()) continue;
    entry.notes.push_back(note.id);
  }
}

void MailboxLayout::AddDocument(LNNOTEID id, const std::optional<LNUNID>& unid, bool mailDocument,
                                const std::vector<int>& folders) {
  notes_.push_back({id, static_cast<std::uint8_t>(mailDocument ? kMail : 0)});
  if (unid) unids_.emplace(*unid, id);
  List(notes_.back(), folders, false);
}

void MailboxLayout::ListAgain(LNNOTEID id, const std::vector<int>& folders) {
  const auto it =
      std::lower_bound(notes_.begin(), notes_.end(), id, [](const Note& n, LNNOTEID v) { return n.id < v; });
  if (it != notes_.end() && it->id == id) List(*it, folders, true);
}

std::size_t MailboxLayout::Write(NsfWriter& writer) const {
  std::size_t written = 0;
  auto find = [this](const std::string& name) -> const Entry* {
    for (const Entry& e : folders_)
      if (e.folder.name == name) return &e;
    return nullptr;
  };
  for (const MailFolder& view : StandardViews()) {
    if (view.name == kAllDocumentsView) {
      std::vector<LNNOTEID> all;
      for (const Note& n : notes_)
        if ((n.flags & kListedInAll) || ((n.flags & kMail) && (n.flags & kKeptFolder))) all.push_back(n.id);
      if (all.empty() && !find(view.name)) continue;
      writer.AddView(view.name, view.isFolder, all);
    } else if (const Entry* e = find(view.name)) {
      writer.AddView(view.name, view.isFolder, e->notes);
    } else {
      continue;
    }
    ++written;
  }
  for (const Entry& e : folders_) {
    bool standard = false;
    for (const MailFolder& view : StandardViews()) standard = standard || view.name == e.folder.name;
    if (standard) continue;
    writer.AddView(e.folder.name, e.folder.isFolder, e.notes);
    ++written;
  }
  return written;
}

}  // namespace ostrel::dxl
