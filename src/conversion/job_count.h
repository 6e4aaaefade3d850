// How many worker processes a conversion run uses: the command line's --jobs and the wizard's
// Advance Settings both take 1 to kMaxJobs and default to one per core.
#pragma once

namespace ostrel {

// The most worker processes a run takes.
inline constexpr int kMaxJobs = 64;

// One worker per core this process may run on, at most kMaxJobs.
int DefaultJobCount();

}  // namespace ostrel
