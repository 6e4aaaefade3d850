// The report of a conversion on the command line (--report, --resume): one record per item
// appended as the item ends, with the facts of its PDF read from the disk; after the run, a
// "not reached" record for every item of the census that did not end (a stop, a skipped
// folder, a source that failed). A resumed run's items whose earlier files wait aside are
// settled here: their files go once the item is converted again, and come back, with their
// earlier record, when it is not.
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "cli/source_names.h"
#include "conversion/run_census.h"
#include "conversion/run_result.h"
#include "report/ended_items.h"
#include "report/item_journal.h"
#include "render/item_record.h"
#include "report/report_writer.h"
#include "render/save_target.h"

namespace ostrel::cli {

class RunReport : public ItemOutcomeSink {
 public:
  // writer: the started report; destination: the run's (absolute); password: the open password
  // of the PDFs (for counting their pages); problems (standard error) learns of a record that
  // cannot be written. names, problems must outlive the report.
  // held: the items of a resumed run whose earlier files wait aside.
  RunReport(ReportWriter writer, std::string destination, std::string password, const SourceNames& names,
            std::ostream& problems, const std::vector<HeldItem>& held = {});

  void ItemSaved(const ItemRecord& outcome) override;

  // Writes a "not reached" record for every item of census that has not ended; returns how
  // many. result says why: stopped, or the folder skipped with its reason. Then gives every
  // item still waiting aside (its source not read at all) its files and record back.
  long NameNotReached(const RunCensus& census, const RunResult& result);

  // Gives every item still waiting aside its files and record back (a run that could not
  // start, or whose source was not read at all).
  void SettleHeld();

 private:
  void Append(const ItemRecord& record);
  // Appends record, or, for an item waiting aside that did not come out converted, puts its
  // files back and appends its earlier record instead.
  void Settle(const ItemRecord& record);
  void GiveBack(const HeldItem& held);

  ReportWriter writer_;
  std::string destination_;
  std::string password_;
  const SourceNames& names_;
  std::ostream& problems_;
  EndedItems ended_;                  // in the run's terms
  std::map<ItemKey, HeldItem> held_;  // by the key of their records, until settled
  bool failed_ = false;
};

}  // namespace ostrel::cli
