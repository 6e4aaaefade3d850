/*
 * Builds a batch plan by scanning each source through the engine, counting the entries of its
 * folder groups, and handing the measured groups of all sources to CutTasks. Measure gives one
 * source's groups as PlanSource splits the whole source into tasks. MakePlan records each source's
 * file identity, item total and output folder, then picks the task count. Sources are taken in
 * request order, and the first one that fails ends the plan with no partial result.
 */
#include "batch/plan_maker.h"

#include <set>

#include "batch/plan_checks.h"
#include "conversion/run_frame.h"
#include "conversion/work_plan.h"
#include "naming/output_folders.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

// Reads the source the list run way: its folders without the "$All" views, in folder groups,
// each group with its entries counted.
std::optional<MeasuredSource> Measure(NotesEngine& engine, const std::string& path,
                                      const std::string& destination, std::string* error) {
  std::vector<std::u16string> listed;
  std::vector<LNINT> indices;
  // A stop flag set during the scan fails the measure even when the scan itself succeeded, and the
  // error then says "stopped" rather than the engine's text.
  if (!engine.ScanMailbox(W(path), u"", listed, true, &indices) || engine.StopRequested()) {
    *error = "cannot read " + path + ": " +
             (engine.StopRequested() ? std::string("stopped") : N(engine.LastErrorText()));
    return std::nullopt;
  }
  // One task holding the whole source, aimed at the list run's output folder; PlanSource splits
  // it, so the groups below are the pieces tasks can be cut from.
  WorkerTask whole{W(path), u"", W(destination), ListRunOutputFolderName(W(path)), {}};
  for (const SourceFolder& f : ListedFolders(listed, indices))
    if (!ListRunSkips(f.name)) whole.folders.push_back(f);
  MeasuredSource measured{whole.output_folder_name, {}};
  for (const PlannedTask& group : PlanSource(0, whole)) {
    FolderGroup g{group.task.folders, 0};
    // A group's items are the sum of its folders' entry counts: folders of 120 and 30 entries make
    // a group of 150.
    for (const SourceFolder& folder : g.folders) g.items += FolderEntryCount(engine, folder);
    measured.groups.push_back(std::move(g));
  }
  return measured;
}

}  // namespace

std::optional<BatchPlan> MakePlan(NotesEngine& engine, const PlanRequest& request, std::string* error) {
  BatchPlan plan;
  plan.version = ProgramVersion();
  plan.destination = request.destination;
  plan.settings = request.settings;
  std::vector<MeasuredSource> measured;
  std::set<std::u16string> output_folders;
  for (const std::string& path : request.sources) {
    const std::optional<FileIdentity> identity = IdentityOf(path);
    // A path with no file identity is refused before the engine reads anything.
    if (!identity) {
      *error = path + " is not a mailbox file";
      return std::nullopt;
    }
    std::optional<MeasuredSource> source = Measure(engine, path, request.destination, error);
    if (!source) return std::nullopt;
    // The identity read before the scan: a file changed meanwhile is caught by its tasks.
    BatchSource planned{path, identity->size, identity->modified_ns, source->output_folder, 0};
    for (const FolderGroup& g : source->groups) planned.items += g.items;
    plan.sources.push_back(std::move(planned));
    output_folders.insert(source->output_folder);
    measured.push_back(std::move(*source));
  }
  // With no --tasks, one task per distinct output folder, capped at kDefaultMaxTasks: 3 sources
  // with different output folders give 3 tasks, 2500 give 1000. Sources sharing an output folder
  // count once, since the set drops duplicates.
  const std::size_t tasks =
      request.tasks > 0 ? request.tasks : std::min(output_folders.size(), kDefaultMaxTasks);
  plan.tasks = CutTasks(measured, tasks);
  return plan;
}

}  // namespace ostrel
