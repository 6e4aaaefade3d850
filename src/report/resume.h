// Resuming a run from its report (`ostrelconv --resume FILE`).
//
// Every item recorded as converted whose PDF is still there with the same SHA-256 is kept:
// the resumed run skips it (and counts it "already converted"). Every other item is converted
// again, under the names an uninterrupted run would have given it. For that the files its
// record names (the PDF of an item not whole, the attachment folder of an item that did not end
// converted) are set aside under other names ("x.pdf.held") until the item has been converted
// again; an item that cannot be converted again gets them back, with its record. The PDFs and
// attachment folders the journal (item_journal.h) noted for items killed before their record
// was written are removed. Nothing that a kept record names is ever moved or removed, nor a PDF
// that was changed after its conversion (that item is converted again beside it), nor anything
// reached through a symbolic link or outside the destination, nor anything older than the
// report's first run, nor a folder that is not an attachment folder of regular files.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "report/item_journal.h"
#include "render/item_record.h"
#include "report/report_reader.h"

namespace ostrel {

// False, with *error, when the report is of a run into another destination, or names a path
// outside its destination, its output folder included (a report that is damaged or not ours).
bool CheckReportFor(const Report& report, const std::string& destination, std::string* error);

struct ResumeState {
  std::vector<ItemRecord> kept;          // in report order
  std::vector<HeldItem> held;            // items converted again, their earlier files set aside
  std::vector<std::string> removed;      // what was removed, on disk
  std::vector<std::string> unremovable;  // what should have gone but could not, with why
};

// Notes an item set aside in the journal of the resumed run; false when it cannot.
using HeldNoter = std::function<bool(const HeldItem&)>;

// Checks the records of report against the files below its destination, sets aside the files
// of items converted again (each noted through note_held before it moves) and removes what
// unfinished items left (see above). The report must have passed CheckReportFor.
ResumeState PrepareResume(const Report& report, const Journal& journal, const HeldNoter& note_held);

// After its item was not converted again: puts its files back under their names. False when a
// name is taken (the file then stays where it waits).
bool RestoreHeld(const std::string& destination, const HeldItem& held);
// After its item was converted again: removes the files that waited.
void DiscardHeld(const std::string& destination, const HeldItem& held);

// What a resumed run needs to know of an item it skips: its kind and whether it was named by
// the kind's counter (the run counts it again, so later default names come out as before).
struct ResumeSkip {
  ItemKind kind = ItemKind::Email;
  bool default_name = false;
};

// What identifies an item across runs of one source, so that new mail, which moves the entries
// of a view, and a mailbox imported again, which numbers its notes anew, do not make an item
// converted before a new one: its source, server and folder with its UNID when it has one, else
// with its note ID, else with its entry. (The replica ID tells sources apart, see
// FollowMovedSources.)
ItemKey IdentityOf(ItemKey key);

// The entry of map (keyed by IdentityOf) for key's item: by its UNID, and else by its note ID,
// as records written before UNIDs were recorded know it. map.end() when there is none.
template <typename Map>
auto FindItem(Map& map, ItemKey key) -> decltype(map.find(key)) {
  auto found = map.find(IdentityOf(key));
  if (found != map.end() || key.unid.empty()) return found;
  key.unid.clear();
  return map.find(IdentityOf(key));
}

// A source of a run as its records name it (the user's name), with its replica ID.
struct RunSource {
  std::string source;
  std::string server;
  std::string replica_id;  // "" when unknown
};

// Gives the records of a moved (or renamed) mailbox the source it has now: a record whose source
// is none of sources, and is not named by the records of another source of the run, moves to the
// one source of sources with its replica ID and server that no record names. Records of reports
// written before replica IDs were recorded stay as they are.
void FollowMovedSources(const std::vector<ItemRecord*>& records, const std::vector<RunSource>& sources);

// The items a resumed run skips, by their key in the run's own terms (the source path as the
// run holds it, the folder without its trailing "\").
class ResumeIndex {
 public:
  void Add(const ItemKey& key, ResumeSkip skip) { skips_[IdentityOf(key)] = skip; }
  const ResumeSkip* Find(const ItemKey& key) const;
  bool Empty() const { return skips_.empty(); }
  // Those of source and server in one of folders (each with or without its trailing "\").
  std::vector<std::pair<ItemKey, ResumeSkip>> Of(const std::string& source, const std::string& server,
                                                 const std::vector<std::string>& folders) const;

 private:
  std::map<ItemKey, ResumeSkip> skips_;
};

}  // namespace ostrel
