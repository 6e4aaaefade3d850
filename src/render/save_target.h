// Where a save operation puts one item, and where it reports how the item ended.
//
// The conversion run and the preview's saving fill a SaveTarget before each folder: the PDF
// job that produces the PDFs, the user's PDF settings, the job's current output folder as a
// backslash path (see naming/backslash_path.h) and a sink that learns the outcome of every item handed to a save
// operation, so that a run can count items and name those that got no PDF.
#pragma once

#include <string>

#include "naming/item_kind.h"
#include "pdf/jobfile/pdf_settings.h"

namespace ostrel {

class PdfJob;

struct ItemOutcome {
  ItemKind kind = ItemKind::Email;
  std::u16string name;           // the item name after the naming rules (the PDF name)
  std::u16string output_folder;  // backslash path of the folder that should receive the PDF
  bool pdf_produced = false;
  std::string reason;            // why no PDF arrived; empty when pdf_produced
};

class ItemOutcomeSink {
 public:
  virtual ~ItemOutcomeSink() = default;
  virtual void ItemSaved(const ItemOutcome& outcome) = 0;
};

struct SaveTarget {
  PdfJob* job = nullptr;             // not owned; null: items get no PDF
  PdfSettings settings;              // handed to the job with every item
  std::u16string output_folder;      // backslash path ending with "\"
  ItemOutcomeSink* outcomes = nullptr;  // not owned; may be null
};

}  // namespace ostrel
