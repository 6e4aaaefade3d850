// The checks a task makes before it converts anything: the sources are still those that were
// planned, and the destination and the state folder can be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_plan.h"

namespace ostrel {

// What tells a changed mailbox file: its size and modification time.
struct FileIdentity {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
};

// The identity of a regular file; nullopt when path is not one (or cannot be read).
std::optional<FileIdentity> IdentityOf(const std::string& path);

// One line for each of the sources (indexes into plan.sources) that is gone or has another
// size or modification time than when it was planned; empty when none changed.
std::vector<std::string> ChangedSources(const BatchPlan& plan, const std::vector<std::size_t>& sources);

// Creates the destination and the state folder when missing and makes sure a file can be
// created in each (a node whose mount is read-only or foreign fails here, before any PDF).
// False with *error naming the folder and the reason.
bool PrepareTaskFolders(const BatchPlan& plan, std::string* error);

}  // namespace ostrel
