// Makes a batch plan: every source read through the engine for its folders and their entries,
// its file identity recorded, and the whole cut into tasks (CutTasks).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_plan.h"
#include "notes/notes_engine.h"

namespace ostrel {

// The number of tasks when none is asked for: one per output folder, at most this many
// (Slurm's default limit of a job array is 1001 elements).
inline constexpr std::size_t kDefaultMaxTasks = 1000;

struct PlanRequest {
  std::vector<std::string> sources;  // absolute paths of mailbox files, in list order
  std::string destination;           // absolute destination root
  BatchSettings settings;
  std::size_t tasks = 0;  // at most this many tasks; 0 for the default
};

// The plan of the request. nullopt with *error when a source is not a file or cannot be read
// (the engine's error text). The engine has its session started; it is left with the last
// source open. Stops early, with an error, when the engine's stop flag is set.
std::optional<BatchPlan> MakePlan(NotesEngine& engine, const PlanRequest& request, std::string* error);

}  // namespace ostrel
