/*
 * Counts the CPUs in this process's affinity mask, uses hardware_concurrency when that fails or
 * gives none, and clamps to 1..kMaxJobs.
 */
#include "conversion/job_count.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace ostrel {

int DefaultJobCount() {
  int cores = 0;
  cpu_set_t set;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMaxJobs);
}

}  // namespace ostrel
