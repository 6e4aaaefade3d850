/*
 * Implements the batch commands on top of the plan file: WritePlan makes and saves a plan,
 * PrintSlurmScript prints the script that runs it, RunPlanTask runs one task as a reported run,
 * and MergeTaskReports gathers the tasks' reports. The commands share state only through files:
 * the plan, each task's report and end mark in the plan's state folder, and the merged report. A
 * task writes its end mark only after a run that was not stopped, and the merge treats a missing
 * mark as a task that did not finish.
 */
#include "cli/batch_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/control_text.h"
#include "cli/convert_options.h"
#include "cli/password_input.h"
#include "cli/preflight.h"
#include "cli/report_target.h"
#include "cli/reported_run.h"
#include "batch/plan_checks.h"
#include "batch/plan_file.h"
#include "batch/plan_maker.h"
#include "batch/plan_merge.h"
#include "batch/plan_task.h"
#include "batch/slurm_script.h"
#include "report/report_reader.h"
#include "report/resume.h"
#include "platform/dxlimport/imported_mailbox.h"
#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "platform/os/text.h"
#include "platform/os/write_all.h"

namespace ostrel::cli {

namespace {

// Tasks cannot ask for a password: they take them from the files, which must be private.
std::optional<PdfSettings> PasswordFileSettings(const CliOptions& o, std::ostream& err) {
  // Both files are checked before any settings are built; a file not given is skipped.
  for (const std::optional<std::string>& file : {o.open_password_file, o.permission_password_file}) {
    std::string error;
    if (file && !OwnerOnlyFile(*file, &error)) {
      UsageError(err, error);
      return std::nullopt;
    }
  }
  // The prompt callback always returns nothing, so a password cannot be asked for here and must
  // come from its file.
  return PdfSettingsOf(
      o, [](const std::string&) { return std::nullopt; }, err);
}

// The PDF options a plan was made with, as the command line gave them.
CliOptions PdfOptionsOf(const BatchSettings& settings) {
  CliOptions o;
  o.paper = N(settings.run.pdf.paper_size);
  o.encrypt = settings.run.pdf.encrypt;
  o.deny_print = !settings.run.pdf.allow_print;
  o.deny_copy = !settings.run.pdf.allow_copy;
  o.deny_modify = !settings.run.pdf.allow_modify;
  o.deny_annotate = !settings.run.pdf.allow_annotate;
  // The method is carried over only when encryption is on.
  if (settings.run.pdf.encrypt) o.encryption = settings.run.pdf.encryption_method;
  o.embed_attachments = settings.run.pdf.embed_attachments;
  o.engine = settings.run.pdf.engine;
  // An empty path in the plan means no file, so the option stays unset.
  if (!settings.open_password_file.empty()) o.open_password_file = settings.open_password_file;
  if (!settings.permission_password_file.empty())
    o.permission_password_file = settings.permission_password_file;
  return o;
}

// The plan of a --run-task, --merge or --slurm-script; nullopt after a usage error on err.
std::optional<BatchPlan> PlanOf(const CliOptions& o, std::ostream& err) {
  std::string error;
  // The plan path is made absolute before reading.
  std::optional<BatchPlan> plan = ReadPlanFile(Absolute(o.plan), &error);
  if (!plan) UsageError(err, error);
  return plan;
}

// A plan of ostrelconv, of this version or another.
bool IsPlanOfOurs(const std::string& path) {
  std::string error;
  // A file that fails to read only because another version made it still counts as a plan, so
  // --plan may replace it; this test depends on the wording of ReadPlanFile's error.
  return ReadPlanFile(path, &error) || error.find(" was made by ostrelconv ") != std::string::npos;
}

// Tells the sources (indexes into plan.sources) that changed since planning; true when any did.
bool TellChangedSources(const BatchPlan& plan, const std::vector<std::size_t>& sources, std::ostream& err) {
  const std::vector<std::string> changed = ChangedSources(plan, sources);
  for (const std::string& line : changed) err << "ostrelconv: " << line << "\n";
  // The advice follows all the changed sources and is printed once.
  if (!changed.empty()) err << "ostrelconv: make the plan again\n";
  return !changed.empty();
}

// Writes what --merge looks for to tell a task that ran to its end from one that was killed.
bool MarkTaskEnded(const BatchPlan& plan, std::size_t task, int status, std::string* error) {
  const std::string path = TaskEndPath(plan, task);
  const std::string temporary = path + ".tmp";
  const std::string text = "exit status " + std::to_string(status) + "\n";
  // The mark is written to a .tmp file beside it and renamed, so --merge finds either no mark or a
  // whole one.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const bool written = fd >= 0 && WriteAll(fd, text);
  if (fd >= 0) ::close(fd);
  // On any failure the temporary is removed and the error text comes from errno.
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  *error = "cannot write " + path + ": " + std::strerror(errno);
  ::unlink(temporary.c_str());
  return false;
}

// How the merge names an item that did not come out whole.
std::string ItemName(const ItemRecord& item) {
  // Source a.nsf, folder Inbox, entry 12, subject Minutes and PDF x.pdf give: a.nsf, Inbox, entry
  // 12 "Minutes" (x.pdf); an empty subject or PDF is left out.
  std::string name = item.key.source + ", " + item.key.folder + ", entry " + std::to_string(item.key.entry);
  if (!item.subject.empty()) name += " \"" + item.subject + "\"";
  if (!item.pdf.empty()) name += " (" + item.pdf + ")";
  return name;
}

// A summary line, then one line per task listing its sources' output folders; a task cut from one
// source's folders also shows how many folders it has.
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

// The passwords read here only prove that the files are usable; the plan stores only the files'
// absolute paths.
int WritePlan(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err) {
  std::optional<PdfSettings> pdf = PasswordFileSettings(o, err);
  if (!pdf) return kExitUsage;
  pdf->open_password = pdf->permission_password = u"";  // read only to check them
  const std::optional<std::string> dest = DestinationOf(o, err);
  if (!dest) return kExitUsage;
  PlanRequest request;
  request.destination = *dest;
  // The settings hold absolute password-file paths, empty when none is given, and at least one job
  // per task.
  request.settings = {{o.mode, o.show_views, *pdf},
                      o.open_password_file ? Absolute(*o.open_password_file) : "",
                      o.permission_password_file ? Absolute(*o.permission_password_file) : "",
                      o.jobs > 0 ? o.jobs : 1};
  for (const std::string& source : o.sources) {
    // A task would import the exports again, into a mailbox that no plan can check.
    if (dxl::IsDxlSource(source))
      return UsageError(
          err, source + " holds DXL exports; import them into a mailbox first (nsfimport) and plan that");
    request.sources.push_back(Absolute(source));
  }
  request.tasks = o.tasks;
  std::string error;
  const std::string plan_path = Absolute(o.plan);
  // A file already at the plan path is replaced only if IsPlanOfOurs accepts it; this check runs
  // before the engine reads any source.
  if (!MayReplaceFile(plan_path, request.sources, "plan", IsPlanOfOurs, &error))
    return UsageError(err, Printable(error));
  engine.SetShowAllViews(o.show_views);
  const std::optional<BatchPlan> plan = MakePlan(engine, request, &error);
  // The state folder is prepared before the plan is written, and every failure here exits with
  // kExitNotWhole rather than a usage error.
  if (!plan || !PrepareTaskFolders(*plan, &error) || !WritePlanFile(*plan, plan_path, &error)) {
    err << "ostrelconv: " << error << "\n";
    return kExitNotWhole;
  }
  PrintTasks(*plan, plan_path, out);
  return kExitOk;
}

int PrintSlurmScript(const CliOptions& o, std::ostream& out, std::ostream& err) {
  const std::optional<BatchPlan> plan = PlanOf(o, err);
  if (!plan) return kExitUsage;
  // The script covers every task, so every source is checked; a changed source means no script is
  // printed.
  std::vector<std::size_t> all(plan->sources.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  if (TellChangedSources(*plan, all, err)) return kExitNotWhole;
  // The nodes run the ostrelconv in this executable's folder, named by its absolute path.
  out << SlurmScript(*plan, Absolute(o.plan), JoinPath(ExecutableFolder(), "ostrelconv"));
  return kExitOk;
}

int RunPlanTask(NotesEngine& engine, const CliOptions& o, std::ostream& out, std::ostream& err) {
  const std::optional<BatchPlan> plan = PlanOf(o, err);
  if (!plan) return kExitUsage;
  const std::size_t k = *o.task;
  // The parser checked only the form of the number; here it is checked against the plan: a plan of
  // 4 tasks allows 0 to 3.
  if (k >= plan->tasks.size())
    return UsageError(err, "the plan has no task " + std::to_string(k) + ": its tasks are 0 to " +
                               std::to_string(plan->tasks.size() - 1));
  // Only this task's sources are checked, so a change to another task's source does not stop it.
  if (TellChangedSources(*plan, plan->tasks[k].sources, err)) return kExitNotWhole;
  std::string error;
  if (!PrepareTaskFolders(*plan, &error)) {
    err << "ostrelconv: " << error << "\n";
    return kExitNotWhole;
  }
  // The PDF settings are rebuilt from the plan's options, so the password files are checked again
  // for owner-only access on this node.
  const std::optional<PdfSettings> pdf = PasswordFileSettings(PdfOptionsOf(plan->settings), err);
  if (!pdf) return kExitUsage;

  // A task started again (requeued) goes on from its own report.
  ReportedRunOptions run;
  // --jobs on the command line overrides the plan's jobs per task.
  run.jobs = o.jobs > 0 ? o.jobs : plan->settings.jobs;
  run.verbosity = o.verbosity;
  run.report_path = TaskReportPath(*plan, k);
  std::optional<Report> resumed;
  // A report left by an earlier start must be readable and belong to this destination; otherwise
  // the task refuses to run instead of starting over.
  if (::access(run.report_path.c_str(), F_OK) == 0) {
    resumed = ReadReport(run.report_path, &error);
    if (resumed && !CheckReportFor(*resumed, plan->destination, &error)) resumed.reset();
    if (!resumed) return UsageError(err, "cannot go on with task " + std::to_string(k) + ": " + error);
    run.resumed = &*resumed;
  }
  ::unlink(TaskEndPath(*plan, k).c_str());

  // Any end mark from an earlier start has been removed by this point, so if this run is killed
  // the merge sees the task as unfinished.
  engine.SetShowAllViews(plan->settings.run.show_all_views);
  RunInputs inputs = TaskInputs(*plan, k, *pdf);
  if (inputs.source_mode == SourceMode::Single) {
    // A single-source run converts from the open source, as after the wizard's scan.
    std::vector<std::u16string> listed;
    // If the source cannot be opened, the task exits with kExitNotWhole before any conversion
    // starts.
    if (!engine.ScanMailbox(inputs.source_path, u"", listed, true)) {
      err << "ostrelconv: cannot read " << N(inputs.source_path) << ": " << N(engine.LastErrorText()) << "\n";
      return kExitNotWhole;
    }
  }
  // The PDF engine's requirements are checked before conversion, and the problem's own exit status
  // is returned.
  if (const std::optional<PreflightProblem> problem = MissingForEngine(inputs.pdf_settings.engine)) {
    err << "ostrelconv: " << problem->message << "\n";
    return problem->status;
  }
  const std::optional<RunResult> result = RunReported(engine, inputs, SourceNames(), run, out, err);
  if (!result) return kExitNotWhole;
  // The same status is what the end mark records.
  const int status = ExitStatusOf(*result, 0);
  // A stopped task (a time limit, a requeue) has not ended: the merge names it.
  if (!result->stopped && !MarkTaskEnded(*plan, k, status, &error)) {
    err << "ostrelconv: " << error << "\n";
    return kExitNotWhole;
  }
  return status;
}

int MergeTaskReports(const CliOptions& o, std::ostream& out, std::ostream& err) {
  const std::optional<BatchPlan> plan = PlanOf(o, err);
  if (!plan) return kExitUsage;
  std::string error;
  std::vector<std::string> sources;
  for (const BatchSource& s : plan->sources) sources.push_back(s.path);
  // The merged report may only go where MayWriteReportAt allows, given the plan's sources; this is
  // checked before any task report is read.
  if (!MayWriteReportAt(MergedReportPath(*plan), sources, &error)) return UsageError(err, Printable(error));
  const MergedRun merged = GatherTaskReports(*plan);
  if (!WriteMergedReport(*plan, merged, &error)) {
    err << "ostrelconv: " << error << "\n";
    return kExitNotWhole;
  }
  const std::size_t tasks = plan->tasks.size();
  // For example, 10 tasks with 2 unfinished print "8 of 10".
  out << "Tasks finished: " << tasks - merged.unfinished.size() << " of " << tasks << "\n";
  for (const UnfinishedTask& t : merged.unfinished)
    out << "  task " << t.task << ": " << Printable(t.why) << "\n";
  for (const ShortTask& t : merged.short_tasks)
    out << "  task " << t.task << ": " << t.unrecorded << " item(s) without a record (see its log)\n";
  // These counts cover only recorded items; items that a short task never recorded appear only in
  // that task's line.
  const long whole = std::count_if(merged.items.begin(), merged.items.end(), CameOutWhole);
  out << "Items converted: " << whole << "\n";
  out << "Items not converted whole: " << merged.items.size() - whole << "\n";
  for (const ItemRecord& item : merged.items)
    if (!CameOutWhole(item))
      out << "  " << Printable(ItemName(item)) << ": " << Printable(StatusWord(item.status))
          << (item.reason.empty() ? "" : ": " + Printable(item.reason)) << "\n";
  out << "Report of the whole run: " << MergedReportPath(*plan) << "\n";
  // Whole also requires no short tasks, so unrecorded items give kExitNotWhole even when every
  // record is converted.
  return merged.Whole() ? kExitOk : kExitNotWhole;
}

}  // namespace ostrel::cli
