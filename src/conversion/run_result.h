// What a conversion run did: the status of every source, the items that got their PDF and
// those that did not (each named), the items that got it but did not come out whole, the
// folders skipped or not read whole, the unfiled documents, and the time taken. Filled by the run
// on its worker; read by the front end after the run has ended.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "render/save_target.h"

namespace ostrel {

// Where a source of the run stands: not reached yet, its folder list being read, its folders
// being converted, and how it ended.
enum class SourceState { Pending, Reading, Converting, Completed, Failed, Cancelled };

struct SourceStatus {
  std::u16string path;
  std::u16string server;
  SourceState status = SourceState::Pending;
  std::u16string error;        // the engine's error text when the source failed
  long unfiled_documents = 0;  // documents of "($All)" that no folder of the run held
};

struct UnsavedItem {
  std::u16string folder;  // backslash path of the output folder
  std::u16string name;
  std::string reason;
};

// An item whose PDF arrived without everything it should carry.
struct DamagedItem {
  std::u16string folder;  // backslash path of the output folder
  std::u16string name;
  std::vector<std::string> damage;  // see ItemRecord::damage
};

// A folder that was skipped, or converted but not whole, and why.
struct SkippedFolder {
  std::u16string source;
  std::u16string folder;  // the mailbox folder name
  std::string reason;
};

class RunResult : public ItemOutcomeSink {
 public:
  void ItemSaved(const ItemRecord& outcome) override;

  std::vector<SourceStatus> sources;
  long items_converted = 0;
  long items_already_converted = 0;  // skipped by a resumed run
  std::vector<UnsavedItem> unsaved_items;
  std::vector<DamagedItem> damaged_items;
  std::vector<SkippedFolder> skipped_folders;
  std::vector<SkippedFolder> incomplete_folders;  // converted, but not everything of it was read
  std::u16string unfiled_folder;                  // where the unfiled documents went; empty: only counted
  bool stopped = false;
  std::u16string completion_folder;
  std::chrono::steady_clock::duration elapsed{};

  // True when every source completed, every item got its PDF whole, and every folder was
  // converted whole. The unfiled documents play no part.
  bool AllSaved() const;
};

}  // namespace ostrel
