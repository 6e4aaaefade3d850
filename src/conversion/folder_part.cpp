#include "conversion/folder_part.h"

#include <algorithm>

#include "naming/attachment_paths.h"
#include "naming/default_names.h"
#include "naming/name_rules.h"
#include "naming/pdf_target.h"
#include "naming/reserved_names.h"
#include "notes/api_check.h"
#include "notes/note_identity.h"
#include "render/item_reader.h"
#include "render/render_item.h"
#include "render/item_record.h"

namespace ostrel {

namespace {

// Sets a counter that only ever grows while other threads may read it to at least value.
void RaiseTo(std::atomic<unsigned long long>& counter, unsigned long long value) {
  unsigned long long now = counter.load();
  while (now < value && !counter.compare_exchange_weak(now, value)) {
  }
}

// Reserves the names the open document's item will take, as SaveItem gives them.
void ReserveNamesOf(const LNDocument& document, const std::u16string& output_folder) {
  const ItemKind kind = ClassifyItem(document);
  std::u16string name = ItemOwnName(kind, document);
  const bool attachments = !ReadAttachmentList(document).empty();
  if (name.empty()) name = DefaultItemName(kind);
  name = ItemFileName(name, attachments);
  if (attachments) ReserveName(AttachmentFolderPath(output_folder, name));
  ReserveName(UniquePdfPath(output_folder, PdfNameField(name)));
}

}  // namespace

FolderPartNaming::FolderPartNaming(const EntryRange& range) : part_(!range.Whole()) {
  if (!part_) return;
  DefaultNameCounters& c = TheDefaultNameCounters();
  email_ = c.email.exchange(0);
  calendar_ = c.calendar.exchange(0);
  task_ = c.task.exchange(0);
  contact_ = c.contact.exchange(0);
}

FolderPartNaming::~FolderPartNaming() {
  if (!part_) return;
  DefaultNameCounters& c = TheDefaultNameCounters();
  RaiseTo(c.email, email_);
  RaiseTo(c.calendar, calendar_);
  RaiseTo(c.task, task_);
  RaiseTo(c.contact, contact_);
  ClearReservedNames();
}

void ReserveEarlierNames(LNINT first, const std::u16string& output_folder, ItemKey origin,
                         const ResumeIndex* resume, const EntryGetter& get) {
  for (LNINT i = 0; i < first; ++i) {
    LNDocument document;
    LNNOTEID id = 0;
    origin.entry = static_cast<long>(i) + 1;
    origin.note_id = 0;
    origin.unid.clear();
    try {
      get(i, &document, &id);
      origin.note_id = id;
      origin.unid = UnidOf(document).Text();
      if (const ResumeSkip* skip = resume ? resume->Find(origin) : nullptr) {
        if (skip->default_name) DefaultItemName(skip->kind);
        continue;
      }
      Require(document.Open(0));
    } catch (const LNException&) {
      continue;  // the item loop reports it without a name
    }
    try {
      ReserveNamesOf(document, output_folder);
    } catch (const std::exception&) {
      // An item whose name cannot be read fails in the item loop as well, before it is named.
    }
    try {
      document.Close();
    } catch (const LNException&) {
    }
  }
}

}  // namespace ostrel
