// One task of a batch plan as an ordinary run: its inputs, and its files in the plan's state
// folder (its report, which a requeued task resumes from, and the mark that it ran to its end).
#pragma once

#include <cstddef>
#include <string>

#include "batch/batch_plan.h"
#include "conversion/run_inputs.h"

namespace ostrel {

// "<state folder>/task-K.jsonl" and "<state folder>/task-K.end".
std::string TaskReportPath(const BatchPlan& plan, std::size_t task);
std::string TaskEndPath(const BatchPlan& plan, std::size_t task);

// The report of the whole run that --merge writes: "<destination>.report.jsonl" beside it.
std::string MergedReportPath(const BatchPlan& plan);

// The inputs of task (an index into plan.tasks) with the PDF settings pdf (passwords read):
// a list run of its sources into the destination, or, for folders of one source, a
// single-source run of them into that source's output folder (the caller opens the source).
RunInputs TaskInputs(const BatchPlan& plan, std::size_t task, const PdfSettings& pdf);

}  // namespace ostrel
