// A batch plan as a JSON file, written by "ostrelconv --plan" and read by every task, the merge
// and the script maker. It holds no password (only the names of the password files).
#pragma once

#include <optional>
#include <string>

#include "batch/batch_plan.h"

namespace ostrel {

// Writes the plan to path (through a temporary file beside it, then renamed). False with
// *error when it cannot.
bool WritePlanFile(const BatchPlan& plan, const std::string& path, std::string* error);

// Reads a plan. nullopt with *error when the file cannot be read, is not a plan, does not
// hold together (a task naming a source that is not there, folders for several sources), or
// comes from another version of ostrelconv (whose plans this one does not read).
std::optional<BatchPlan> ReadPlanFile(const std::string& path, std::string* error);

}  // namespace ostrel
