// The merge of a plan's task reports into the report of the whole run (--merge): what every
// task recorded, which tasks never ran or did not run to their end, and which finished tasks
// left items without a record (a source that could not be read).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_plan.h"
#include "render/item_record.h"

namespace ostrel {

struct UnfinishedTask {
  std::size_t task = 0;
  std::string why;  // "never ran", "did not finish", or why its report cannot be read
};

struct ShortTask {
  std::size_t task = 0;
  long unrecorded = 0;  // planned items the finished task has no record of
};

struct MergedRun {
  std::vector<ItemRecord> items;  // every task's records, task by task
  std::vector<UnfinishedTask> unfinished;
  std::vector<ShortTask> short_tasks;

  // True when every task ran to its end, recorded every item, and every item is "converted".
  bool Whole() const;
};

// An item record that is not "converted" as it stands: failed, not reached, or converted with
// something missing.
bool CameOutWhole(const ItemRecord& item);

// Reads the reports and end marks of every task of plan from its state folder.
MergedRun GatherTaskReports(const BatchPlan& plan);

// Writes the merged records as the report of the whole run, MergedReportPath(plan): a report
// of a list run into the destination, which a one-machine --resume can go on from. False with
// *error when it cannot be written.
bool WriteMergedReport(const BatchPlan& plan, const MergedRun& merged, std::string* error);

}  // namespace ostrel
