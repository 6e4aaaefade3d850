/*
 * Collects every task's report from the plan's state folder into one MergedRun and writes it out
 * as a single report. A task is unfinished when its report is missing or unreadable or its end
 * mark is missing. A task that has its end mark but fewer records than planned is short. Records
 * from unfinished tasks are merged as well.
 */
#include "batch/plan_merge.h"

#include <unistd.h>

#include <algorithm>

#include "batch/plan_task.h"
#include "report/report_reader.h"
#include "report/report_writer.h"
#include "report/resume.h"

namespace ostrel {

namespace {

// Tests existence only; a report that exists but cannot be read is caught by ReadReport.
bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

}  // namespace

bool CameOutWhole(const ItemRecord& item) { return item.status == ItemStatus::Converted; }

bool MergedRun::Whole() const {
  // With no tasks missing or short and no items at all, all_of on the empty range makes the run
  // whole.
  return unfinished.empty() && short_tasks.empty() && std::all_of(items.begin(), items.end(), CameOutWhole);
}

MergedRun GatherTaskReports(const BatchPlan& plan) {
  MergedRun merged;
  for (std::size_t k = 0; k < plan.tasks.size(); ++k) {
    const std::string path = TaskReportPath(plan, k);
    if (!Exists(path)) {
      merged.unfinished.push_back({k, "never ran"});
      continue;
    }
    std::string error;
    std::optional<Report> report = ReadReport(path, &error);
    // A report that reads but does not pass CheckReportFor for this destination is dropped like an
    // unreadable one, with the check's error as the reason.
    if (report && !CheckReportFor(*report, plan.destination, &error)) report.reset();
    if (!report) {
      merged.unfinished.push_back({k, error});
      continue;
    }
    // A missing end mark takes precedence, so such a task is listed as unfinished and never also
    // as short.
    if (!Exists(TaskEndPath(plan, k)))
      merged.unfinished.push_back({k, "did not finish"});
    else if (static_cast<long>(report->items.size()) < plan.tasks[k].items)
      merged.short_tasks.push_back({k, plan.tasks[k].items - static_cast<long>(report->items.size())});
    merged.items.insert(merged.items.end(), std::make_move_iterator(report->items.begin()),
                        std::make_move_iterator(report->items.end()));
  }
  return merged;
}

bool WriteMergedReport(const BatchPlan& plan, const MergedRun& merged, std::string* error) {
  // Writes all merged records at once; only whether ReportWriter::Start returned a writer decides
  // the result.
  return ReportWriter::Start(MergedReportPath(plan), RunRecord{plan.destination, ""}, merged.items, error)
      .has_value();
}

}  // namespace ostrel
