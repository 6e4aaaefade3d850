// The views and folders of an imported mailbox: which documents each lists, a document met
// in several files stored once (known by its UNID) and listed in each of their folders, and
// "($All)", which lists every mail document once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dxlimport/mail_folders.h"
#include "platform/notesapi/nsf_writer.h"
#include "platform/notesapi/unid.h"

namespace ostrel::dxl {

// Where a document's markup lies in its export: the bytes from its "<document" to its
// "</document>", which tell two documents of one UNID apart.
struct DocumentPlace {
  std::string path;
  std::int64_t begin = 0, end = 0;
};

// Whether the two places hold the same bytes (false when either cannot be read).
bool SameMarkup(const DocumentPlace& a, const DocumentPlace& b);

class MailboxLayout {
 public:
  // The index of a folder or view, added (empty) when new.
  int Folder(const MailFolder& folder);

  // The note of the document with this UNID stored before, 0 when none.
  LNNOTEID Known(const LNUNID& unid) const;
  // Where the document with this UNID stored before was read (set by NotePlace).
  const DocumentPlace* PlaceOf(const LNUNID& unid) const;
  void NotePlace(const LNUNID& unid, DocumentPlace place);

  // A document stored as note id: remembers its UNID and lists it in folders.
  // mailDocument: whether "($All)" lists it (it does not list contacts and journal entries,
  // nor documents only in the trash or the junk mail).
  void AddDocument(LNNOTEID id, const std::optional<LNUNID>& unid, bool mailDocument,
                   const std::vector<int>& folders);
  // A document met again: lists it in those of folders that do not list it yet.
  void ListAgain(LNNOTEID id, const std::vector<int>& folders);

  // Writes the views and folders: the standard views in their order (each when met,
  // "($All)" when it lists any document), then the user folders in the order first met.
  // Returns how many were written.
  std::size_t Write(NsfWriter& writer) const;

 private:
  struct Entry {
    MailFolder folder;
    std::vector<LNNOTEID> notes;
  };
  struct Note {
    LNNOTEID id;
    std::uint8_t flags;
  };
  struct UnidHash {
    std::size_t operator()(const LNUNID& u) const {
      return std::hash<std::uint64_t>()(u.high ^ (u.low * 31));
    }
  };
  void List(Note& note, const std::vector<int>& folders, bool again);

  std::vector<Entry> folders_;
  std::vector<Note> notes_;  // in note ID order
  std::unordered_map<LNUNID, LNNOTEID, UnidHash> unids_;
  std::unordered_map<LNUNID, DocumentPlace, UnidHash> places_;
};

// Whether a document of this form is a mail document in the sense of "($All)": every form
// but contacts, groups and journal entries.
bool IsMailForm(std::string_view form);

}  // namespace ostrel::dxl
