#include "batch/batch_plan.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace ostrel {

namespace {

// A source without items still costs a task start, so it counts as one.
long Weight(long items) { return std::max(items, 1L); }

long SourceItems(const MeasuredSource& source) {
  long items = 0;
  for (const FolderGroup& group : source.groups) items += group.items;
  return items;
}

struct Bundle {
  std::vector<std::size_t> sources;
  long items = 0;
  std::size_t split = 1;  // tasks of its own when split by groups
};

// Packs pieces (their weights given) onto bins: the largest first (equal ones in their order),
// each onto the least loaded bin (the first of equal ones). Returns the pieces of every bin in
// the order of the pieces.
std::vector<std::vector<std::size_t>> PackLargestFirst(const std::vector<long>& weights, std::size_t bins) {
  std::vector<std::size_t> order(weights.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return weights[a] > weights[b]; });
  std::vector<std::vector<std::size_t>> packed(bins);
  std::vector<long> load(bins, 0);
  for (std::size_t piece : order) {
    const std::size_t bin = std::min_element(load.begin(), load.end()) - load.begin();
    load[bin] += weights[piece];
    packed[bin].push_back(piece);
  }
  for (auto& pieces : packed) std::sort(pieces.begin(), pieces.end());
  return packed;
}

std::vector<Bundle> BundlesByOutputFolder(const std::vector<MeasuredSource>& sources) {
  std::vector<Bundle> bundles;
  std::map<std::u16string, std::size_t> by_name;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const auto [it, added] = by_name.emplace(sources[i].output_folder, bundles.size());
    if (added) bundles.emplace_back();
    Bundle& bundle = bundles[it->second];
    bundle.sources.push_back(i);
    bundle.items += SourceItems(sources[i]);
  }
  return bundles;
}

// How many tasks each bundle of one source gets when it holds more than its share of the items
// (at most one per group), leaving at least one task for the whole bundles.
void ChooseSplits(std::vector<Bundle>& bundles, const std::vector<MeasuredSource>& sources,
                  std::size_t max_tasks) {
  long total = 0;
  for (const Bundle& b : bundles) total += Weight(b.items);
  const double share = static_cast<double>(total) / static_cast<double>(max_tasks);
  std::size_t split_tasks = 0, whole = 0;
  for (Bundle& b : bundles) {
    const std::size_t groups = b.sources.size() == 1 ? sources[b.sources[0]].groups.size() : 1;
    const auto fair = static_cast<std::size_t>(std::llround(static_cast<double>(b.items) / share));
    b.split = std::clamp<std::size_t>(fair, 1, std::max<std::size_t>(groups, 1));
    if (b.split > 1)
      split_tasks += b.split;
    else
      ++whole;
  }
  while (split_tasks + (whole > 0 ? 1 : 0) > max_tasks) {
    Bundle& largest = *std::max_element(bundles.begin(), bundles.end(),
                                        [](const Bundle& a, const Bundle& b) { return a.split < b.split; });
    --largest.split;
    --split_tasks;
    if (largest.split == 1) {
      --split_tasks;
      ++whole;
    }
  }
}

}  // namespace

std::string StateFolder(const BatchPlan& plan) { return plan.destination + ".tasks"; }

std::vector<BatchTask> CutTasks(const std::vector<MeasuredSource>& sources, std::size_t max_tasks) {
  max_tasks = std::max<std::size_t>(max_tasks, 1);
  std::vector<Bundle> bundles = BundlesByOutputFolder(sources);
  ChooseSplits(bundles, sources, max_tasks);

  std::vector<BatchTask> tasks;
  std::vector<std::size_t> whole;
  std::size_t split_tasks = 0;
  for (std::size_t i = 0; i < bundles.size(); ++i) {
    if (bundles[i].split == 1) {
      whole.push_back(i);
      continue;
    }
    split_tasks += bundles[i].split;
    const std::size_t source = bundles[i].sources[0];
    const std::vector<FolderGroup>& groups = sources[source].groups;
    std::vector<long> weights;
    weights.reserve(groups.size());
    for (const FolderGroup& g : groups) weights.push_back(Weight(g.items));
    for (const auto& packed : PackLargestFirst(weights, bundles[i].split)) {
      BatchTask task{{source}, {}, 0};
      for (std::size_t g : packed) {
        task.folders.insert(task.folders.end(), groups[g].folders.begin(), groups[g].folders.end());
        task.items += groups[g].items;
      }
      tasks.push_back(std::move(task));
    }
  }
  if (!whole.empty()) {
    std::vector<long> weights;
    weights.reserve(whole.size());
    for (std::size_t b : whole) weights.push_back(Weight(bundles[b].items));
    const std::size_t bins = std::min(whole.size(), max_tasks - split_tasks);
    for (const auto& packed : PackLargestFirst(weights, bins)) {
      BatchTask task;
      for (std::size_t k : packed) {
        const Bundle& b = bundles[whole[k]];
        task.sources.insert(task.sources.end(), b.sources.begin(), b.sources.end());
        task.items += b.items;
      }
      std::sort(task.sources.begin(), task.sources.end());
      tasks.push_back(std::move(task));
    }
  }
  std::stable_sort(tasks.begin(), tasks.end(),
                   [](const BatchTask& a, const BatchTask& b) { return a.items > b.items; });
  return tasks;
}

}  // namespace ostrel
