// Where a save operation puts one item, and where it reports how the item ended.
//
// The conversion run and the preview's saving fill a SaveTarget before each folder: the PDF
// job that produces the PDFs, the user's PDF settings, the job's current output folder as a
// backslash path (see naming/backslash_path.h) and a sink that learns where every item's files
// will go and how the item ended, so that a run can count items, name those that got no PDF
// or did not come out whole, and keep a report of every item. The folder item loop sets the
// item's origin before each item.
#pragma once

#include <string>
#include <vector>

#include "naming/item_kind.h"
#include "pdf/jobfile/pdf_settings.h"
#include "platform/notesapi/lnglobal.h"

namespace ostrel {

class PdfJob;

// Where an item comes from: the run's source, the mailbox folder and the entry in it.
struct ItemOrigin {
  std::u16string source;  // the database path as the run holds it
  std::u16string server;  // "" for a local file
  std::u16string folder;  // the view or folder name with its trailing "\" ("($Inbox)\")
  long entry = 0;         // 1-based position in the folder
  LNNOTEID note_id = 0;   // 0 when the entry names no readable note
  // What identifies the item wherever the mailbox goes: the database's replica ID and the
  // note's UNID (hexadecimal digits; "" when the database or note has none).
  std::string replica_id;
  std::string unid;
};

// One attachment detached beside the PDF.
struct WrittenAttachment {
  std::u16string name;  // its name in the document
  std::string path;     // the file on disk
};

// How an item came out: its PDF and everything with it whole, its PDF with something missing
// or damaged (see ItemOutcome::damage), or no PDF at all.
enum class ItemStatus { Converted, ConvertedWithDamage, Failed };

struct ItemOutcome {
  ItemKind kind = ItemKind::Email;
  std::u16string name;           // the item name after the naming rules (the PDF name)
  std::u16string output_folder;  // backslash path of the folder that should receive the PDF
  bool pdf_produced = false;
  std::string reason;  // why no PDF arrived; empty when pdf_produced
  // What did not come out whole, one text each, whether or not the PDF arrived: "converted
  // with a damaged body", a damaged or unsaved attachment, an item the DXL import marked
  // damaged.
  std::vector<std::string> damage;
  // The attachments that were written incomplete or not at all (names as stored).
  std::vector<std::u16string> damaged_attachments;

  ItemOrigin origin;
  std::u16string subject;     // the item's own name as read ("Subject", a contact's name)
  std::u16string sender;      // "From" (the chair of a calendar entry, ...); may be empty
  std::u16string date;        // the item's date as its header shows it; may be empty
  bool default_name = false;  // the name is the kind's default name (EmailName3, ...)
  // Skipped by a resumed run: converted by an earlier run, its PDF still there unchanged.
  bool already_converted = false;
  // The PDF on disk: where it is (pdf_produced), or where it was about to go (ItemStarting).
  std::string pdf_path;
  std::string attachment_folder;  // on disk; empty when the item has none
  std::vector<WrittenAttachment> attachments;

  ItemStatus Status() const {
    if (!pdf_produced) return ItemStatus::Failed;
    return damage.empty() ? ItemStatus::Converted : ItemStatus::ConvertedWithDamage;
  }
};

class ItemOutcomeSink {
 public:
  virtual ~ItemOutcomeSink() = default;
  // Told before any file of the item is made: planned holds the item's origin, name,
  // pdf_path (the unique name the PDF will take) and attachment_folder (the folder about to be
  // made). A run that may be killed keeps this, so that a later run can tell files of an item
  // that never ended from files of items that did.
  virtual void ItemStarting(const ItemOutcome& planned) { (void)planned; }
  // Told once the item has ended, whatever became of it.
  virtual void ItemSaved(const ItemOutcome& outcome) = 0;
};

struct SaveTarget {
  PdfJob* job = nullptr;                // not owned; null: items get no PDF
  PdfSettings settings;                 // handed to the job with every item
  std::u16string output_folder;         // backslash path ending with "\"
  ItemOutcomeSink* outcomes = nullptr;  // not owned; may be null
  ItemOrigin origin;                    // of the item being saved
};

}  // namespace ostrel
