// Where a save operation puts one item, and where it reports how the item ended.
//
// The conversion run and the preview's saving fill a SaveTarget before each folder: the PDF
// job that produces the PDFs, the user's PDF settings, the job's current output folder as a
// backslash path (see naming/backslash_path.h) and a sink that learns the outcome of every
// item handed to a save operation, so that a run can count items and name those that got no
// PDF or did not come out whole.
#pragma once

#include <string>
#include <vector>

#include "naming/item_kind.h"
#include "pdf/jobfile/pdf_settings.h"

namespace ostrel {

class PdfJob;

// How an item came out: its PDF and everything with it whole, its PDF with something missing
// or damaged (see ItemOutcome::damage), or no PDF at all.
enum class ItemStatus { Converted, ConvertedWithDamage, Failed };

struct ItemOutcome {
  ItemKind kind = ItemKind::Email;
  std::u16string name;           // the item name after the naming rules (the PDF name)
  std::u16string output_folder;  // backslash path of the folder that should receive the PDF
  bool pdf_produced = false;
  std::string reason;            // why no PDF arrived; empty when pdf_produced
  // What did not come out whole, one text each, whether or not the PDF arrived: "converted
  // with a damaged body", a damaged or unsaved attachment, an item the DXL import marked
  // damaged.
  std::vector<std::string> damage;
  // The attachments that were written incomplete or not at all (names as stored).
  std::vector<std::u16string> damaged_attachments;

  ItemStatus Status() const {
    if (!pdf_produced) return ItemStatus::Failed;
    return damage.empty() ? ItemStatus::Converted : ItemStatus::ConvertedWithDamage;
  }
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
