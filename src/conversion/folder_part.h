// Naming a part of a folder that is split between workers, so that every item gets the name a
// single process walking the whole folder in order would give it.
//
// The names of a folder's items depend on what came before them in the folder: a name that
// is taken on disk gets uniqueness digits ("Budget0.pdf"), and an unnamed item takes the next
// default name ("EmailName7"). A worker converting the entries [first, end) while another
// converts the entries before first therefore first walks those earlier entries reading only
// what their names need (kind, own name, whether they have attachments), without rendering or
// making files: it counts their default names and reserves the PDF paths and attachment
// folders they will take (naming/reserved_names.h). Its own items then find taken exactly the
// names they would find taken in a single process, and the names it makes are ones the worker
// of the earlier entries never reaches for. Every part of a split folder, the first one too,
// counts default names from 0 at the folder's first entry.
//
// What can still differ from a single process: an earlier item that fails and makes no file
// keeps its name reserved here, where a single process would give that name to a later item of
// the same name; a default name a single process would number on from the folders converted
// before this one starts here at 0. Two workers never take the same name either way: a PDF is
// moved into place without ever replacing a file (pdf/compose/pdf_move.h).
#pragma once

#include <functional>

#include "conversion/source_folder.h"
#include "naming/default_name_counters.h"
#include "render/save_target.h"
#include "report/resume.h"

namespace ostrel {

// Gets entry i of a folder (unopened) into *document, setting *id to its note ID when known;
// throws LNException when it cannot.
using EntryGetter = std::function<void(LNINT i, LNDocument* document, LNNOTEID* id)>;

// While a part of a split folder is converted: the default-name counters start at 0, and the
// names reserved for earlier entries hold. Afterwards the counters go on from where they were
// before (or further, when the part went further) and the reservations are dropped. Does
// nothing for a whole folder.
class FolderPartNaming {
 public:
  explicit FolderPartNaming(const EntryRange& range);
  ~FolderPartNaming();
  FolderPartNaming(const FolderPartNaming&) = delete;
  FolderPartNaming& operator=(const FolderPartNaming&) = delete;

 private:
  bool part_;
  unsigned long long email_ = 0, calendar_ = 0, task_ = 0, contact_ = 0;
};

// Walks the entries [0, first) as the item loop would name them: counts the default names
// they take and reserves the paths of their PDFs and attachment folders in output_folder. An
// entry resume holds counts its default name again, as the item loop does (its files exist);
// an entry that cannot be got or opened takes no name. origin names the folder (its entry,
// note ID and UNID are overwritten) for the resume look-up.
void ReserveEarlierNames(LNINT first, const std::u16string& output_folder, ItemKey origin,
                         const ResumeIndex* resume, const EntryGetter& get);

}  // namespace ostrel
