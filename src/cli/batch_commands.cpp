#include "cli/batch_commands.h"

#include "cli/convert_options.h"
#include "cli/password_input.h"
#include "conversion/plan_checks.h"
#include "conversion/plan_file.h"
#include "conversion/plan_maker.h"
#include "conversion/slurm_script.h"
#include "platform/dxlimport/imported_mailbox.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/text.h"

namespace ostrel::cli {

namespace {

// Tasks cannot ask for a password: they take them from the files, which must be private.
std::optional<PdfSettings> PlanPdfSettings(const CliOptions& o, std::ostream& err) {
  for (const std::optional<std::string>& file : {o.open_password_file, o.permission_password_file}) {
    std::string error;
    if (file && !OwnerOnlyFile(*file, &error)) {
      UsageError(err, error);
      return std::nullopt;
    }
  }
  std::optional<PdfSettings> pdf = PdfSettingsOf(o, [](const std::string&) { return std::nullopt; }, err);
  if (pdf) pdf->open_password = pdf->permission_password = u"";  // read only to check them
  return pdf;
}

void PrintTasks(const BatchPlan& plan, const std::string& plan_path, std::ostream& out) {
  long items = 0;
  for (const BatchSource& s : plan.sources) items += s.items;
  out << "Plan written to " << plan_path << ": " << plan.sources.size() << " source(s), " << items
      << " item(s), " << plan.tasks.size() << " task(s)\n";
  for (std::size_t k = 0; k < plan.tasks.size(); ++k) {
    const BatchTask& task = plan.tasks[k];
    out << "task " << k << ": " << task.items << " item(s): ";
    for (std::size_t i = 0; i < task.sources.size(); ++i)
      out << (i ? ", " : "") << N(plan.sources[task.sources[i]].output_folder);
    if (!task.folders.empty()) out << " (" << task.folders.size() << " of its folders)";
    out << "\n";
  }
  out << "Task reports go to " << StateFolder(plan) << "\n";
}

}  // namespace

int WritePlan(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err) {
  const std::optional<PdfSettings> pdf = PlanPdfSettings(o, err);
  if (!pdf) return kExitUsage;
  const std::optional<std::string> dest = DestinationOf(o, err);
  if (!dest) return kExitUsage;
  PlanRequest request;
  request.destination = *dest;
  request.settings = {o.mode, o.show_views, *pdf,
                      o.open_password_file ? Absolute(*o.open_password_file) : "",
                      o.permission_password_file ? Absolute(*o.permission_password_file) : "",
                      o.jobs > 0 ? o.jobs : 1};
  for (const std::string& source : o.sources) {
    // A task would import the exports again, into a mailbox that no plan can check.
    if (dxl::IsDxlSource(source))
      return UsageError(err, source + " holds DXL exports; import them into a mailbox first (nsfimport) and plan that");
    request.sources.push_back(Absolute(source));
  }
  request.tasks = o.tasks;
  std::string error;
  engine.SetShowAllViews(o.show_views);
  const std::optional<BatchPlan> plan = MakePlan(engine, request, &error);
  const std::string plan_path = Absolute(o.plan);
  if (!plan || !PrepareTaskFolders(*plan, &error) || !WritePlanFile(*plan, plan_path, &error)) {
    err << "ostrelconv: " << error << "\n";
    return kExitFailed;
  }
  PrintTasks(*plan, plan_path, out);
  return kExitOk;
}

int PrintSlurmScript(const CliOptions& o, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::string plan_path = Absolute(o.plan);
  const std::optional<BatchPlan> plan = ReadPlanFile(plan_path, &error);
  if (!plan) return UsageError(err, error);
  std::vector<std::size_t> all(plan->sources.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  const std::vector<std::string> changed = ChangedSources(*plan, all);
  for (const std::string& line : changed) err << "ostrelconv: " << line << "\n";
  if (!changed.empty()) {
    err << "ostrelconv: make the plan again\n";
    return kExitFailed;
  }
  out << SlurmScript(*plan, plan_path, JoinPath(ExecutableFolder(), "ostrelconv"));
  return kExitOk;
}

}  // namespace ostrel::cli
