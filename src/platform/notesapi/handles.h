// Internal: the shared state behind the API's handle classes. Copies of a handle share
// one state, as copies of the real API's objects refer to the same Notes object.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/notesapi/lnglobal.h"
#include "platform/notesapi/mime_note.h"
#include "platform/notesapi/richtext_model.h"
#include "platform/notesapi/store.h"

namespace lnapi {

struct DatabaseState {
  std::mutex mutex;
  std::string server;            // as given to GetDatabase
  std::string filepath;          // as reported by GetFilepath
  std::string diskPath;          // the file on disk
  std::shared_ptr<Store> store;  // set while open
};

struct ViewState {
  std::mutex mutex;
  std::shared_ptr<Store> store;
  ViewRow row;
  bool open = false;
  bool damaged = false;  // the last Open could not read every entry
  std::vector<LNNOTEID> entries;
};

struct ItemData {
  std::shared_ptr<Store> store;
  LNNOTEID noteId = 0;
  ItemRow row;
  std::vector<std::string> values;  // decoded list values (text, dates, numbers)
  // The rich-text "Body" of a MIME note: its markup is the conversion of this message.
  std::shared_ptr<MimeBody> mime;
  // An attachment of a MIME message: its bytes are those of the conversion's attachment
  // row.attachmentSeq.
  std::shared_ptr<const mime::Conversion> conversion;

  // Rich text, parsed on first use (leniently when it is not well-formed: doc.damaged).
  std::once_flag parsed;
  RichDocument doc;
  const RichDocument& Rich();
};

struct NoteState {
  std::mutex mutex;
  std::shared_ptr<Store> store;
  LNNOTEID id = 0;
  bool open = false;
  LNINT size = 0;
  std::vector<std::shared_ptr<ItemData>> items;
  std::shared_ptr<MimeBody> mime;  // set when the note holds native MIME mail
};

// Loads a note's items from its store into state (under state's mutex held by the caller).
LNSTATUS LoadNoteState(NoteState& state);

}  // namespace lnapi
