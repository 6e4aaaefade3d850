// Where a save operation puts one item, and where it reports how the item ended.
//
// The conversion run and the preview's saving fill a SaveTarget before each folder: the PDF
// job that produces the PDFs, the user's PDF settings, the job's current output folder as a
// backslash path (see naming/backslash_path.h) and a sink that learns where every item's files
// will go and how the item ended (its ItemRecord), so that a run can count items, name those
// that got no PDF or did not come out whole, and keep a report of every item. The folder item
// loop sets the item's origin before each item.
#pragma once

#include <string>

#include "pdf/jobfile/pdf_settings.h"
#include "render/item_record.h"

namespace ostrel {

class PdfJob;

class ItemOutcomeSink {
 public:
  virtual ~ItemOutcomeSink() = default;
  // Told before any file of the item is made: planned holds the item's key, name, pdf (the
  // unique path the PDF will take) and attachment_folder (the folder about to be made). A run that may be
  // killed keeps this, so that a later run can tell files of an item that never ended from files of items
  // that did.
  virtual void ItemStarting(const ItemRecord& planned) { (void)planned; }
  // Told once the item has ended, whatever became of it.
  virtual void ItemSaved(const ItemRecord& outcome) = 0;
};

struct SaveTarget {
  PdfJob* job = nullptr;                // not owned; null: items get no PDF
  PdfSettings settings;                 // handed to the job with every item
  std::u16string output_folder;         // backslash path ending with "\"
  ItemOutcomeSink* outcomes = nullptr;  // not owned; may be null
  ItemKey origin;                       // of the item being saved (the source as the run holds it)
};

}  // namespace ostrel
