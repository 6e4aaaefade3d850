/*
 * Writes a batch plan to JSON and reads it back. PlanJson and its helpers build ordered JSON, so
 * keys keep the order in which they are written. WritePlanFile writes a temporary file beside the
 * target and renames it over the target. ReadPlanFile compares the version before anything else,
 * and only then lets PlanFrom check the rest: an absolute destination, output folder names that
 * stay below it, source indexes in range, folders only with a single source, and at least one
 * task. Every failure comes back as text in *error, not as an exception.
 */
#include "batch/plan_file.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "naming/output_folders.h"
#include "platform/os/regular_file.h"
#include "platform/os/system_error.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

using json = nlohmann::ordered_json;

// The run's settings (without passwords, see run_settings.h) with the plan's own.
json SettingsJson(const BatchSettings& s) {
  // Relies on the JSON conversion of RunSettings, declared with it, which leaves out the
  // passwords.
  json j = s.run;
  j["open_password_file"] = s.open_password_file;
  j["permission_password_file"] = s.permission_password_file;
  j["jobs"] = s.jobs;
  return j;
}

BatchSettings SettingsFrom(const json& j) {
  BatchSettings s;
  j.get_to(s.run);
  s.open_password_file = j.at("open_password_file").get<std::string>();
  s.permission_password_file = j.at("permission_password_file").get<std::string>();
  s.jobs = j.at("jobs").get<int>();
  // A value of 0 or less is rejected here rather than at the start of a run.
  if (s.jobs < 1) throw std::runtime_error("\"jobs\" must be 1 or more");
  return s;
}

json FoldersJson(const std::vector<SourceFolder>& folders) {
  json list = json::array();
  // The name goes from UTF-16 to UTF-8 through N, and index keeps the folder's place in the folder
  // array.
  for (const SourceFolder& f : folders) list.push_back({{"name", N(f.name)}, {"index", f.index}});
  return list;
}

json PlanJson(const BatchPlan& plan) {
  json sources = json::array();
  for (const BatchSource& s : plan.sources)
    sources.push_back({{"path", s.path},
                       {"size", s.size},
                       {"modified_ns", s.modified_ns},
                       {"output_folder", N(s.output_folder)},
                       {"items", s.items}});
  json tasks = json::array();
  for (const BatchTask& t : plan.tasks) {
    // "folders" is written only when the task has folders. PlanFrom reads a missing key as a task
    // of whole sources.
    json task = {{"items", t.items}, {"sources", t.sources}};
    if (!t.folders.empty()) task["folders"] = FoldersJson(t.folders);
    tasks.push_back(std::move(task));
  }
  return {{"version", plan.version},
          {"destination", plan.destination},
          {"settings", SettingsJson(plan.settings)},
          {"sources", std::move(sources)},
          {"tasks", std::move(tasks)}};
}

BatchPlan PlanFrom(const json& j) {
  BatchPlan plan;
  plan.version = j.at("version").get<std::string>();
  plan.destination = j.at("destination").get<std::string>();
  // Only a path starting with '/' counts as absolute. An empty destination is rejected too.
  if (plan.destination.empty() || plan.destination[0] != '/')
    throw std::runtime_error("the destination is not an absolute path");
  plan.settings = SettingsFrom(j.at("settings"));
  for (const json& s : j.at("sources")) {
    const std::string output_folder = s.at("output_folder").get<std::string>();
    // The PDFs go below the destination, never beside or above it.
    if (!IsOutputFolderName(output_folder))
      throw std::runtime_error("the output folder \"" + output_folder +
                               "\" is not a folder of the destination");
    // The braces follow the order of BatchSource's fields: path, size, modified_ns, output_folder,
    // items.
    BatchSource source{s.at("path").get<std::string>(), s.at("size").get<std::uint64_t>(),
                       s.at("modified_ns").get<std::int64_t>(), W(output_folder), s.at("items").get<long>()};
    plan.sources.push_back(std::move(source));
  }
  for (const json& t : j.at("tasks")) {
    BatchTask task;
    task.items = t.at("items").get<long>();
    task.sources = t.at("sources").get<std::vector<std::size_t>>();
    if (t.contains("folders"))
      for (const json& f : t.at("folders"))
        task.folders.push_back({W(f.at("name").get<std::string>()), f.at("index").get<long>()});
    // These checks run after a whole task is read. A task's items count is not compared with its
    // sources.
    if (task.sources.empty()) throw std::runtime_error("a task has no source");
    for (std::size_t s : task.sources)
      if (s >= plan.sources.size())
        throw std::runtime_error("a task names source " + std::to_string(s) + ", which is not in the plan");
    if (!task.folders.empty() && task.sources.size() != 1)
      throw std::runtime_error("a task with folders names more than one source");
    plan.tasks.push_back(std::move(task));
  }
  // A plan whose tasks array is present but empty is rejected, as a plan with no task.
  if (plan.tasks.empty()) throw std::runtime_error("the plan has no task");
  return plan;
}

}  // namespace

std::string ProgramVersion() { return OSTREL_VERSION; }

bool WritePlanFile(const BatchPlan& plan, const std::string& path, std::string* error) {
  std::string text;
  try {
    // dump throws on a string that is not valid UTF-8, such as a path taken from the file system
    // as raw bytes.
    text = PlanJson(plan).dump(2) + "\n";
  } catch (const json::exception& e) {
    *error = "the plan cannot be written as JSON (a path or folder name that is not UTF-8?): " +
             std::string(e.what());
    return false;
  }
  // The temporary file sits in the same folder as the target, so the rename replaces the target in
  // one step. A reader sees the old plan or the new one, never half of one.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the state is tested makes a failed write of buffered text show up in out.
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      *error = "cannot write " + path;
      return false;
    }
  }
  // When the rename fails, the temporary file is removed and any plan already at path is left as
  // it was.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::optional<BatchPlan> ReadPlanFile(const std::string& path, std::string* error) {
  std::ostringstream text;
  try {
    RegularFileStream in(path);
    text << in.rdbuf();
  } catch (const SystemError& e) {
    *error = "cannot read the plan " + path + ": " + e.Reason();
    return std::nullopt;
  }
  try {
    // Bad JSON, a missing key and a value of the wrong type all end in the catch below, reported
    // as not a plan.
    const json j = json::parse(text.str());
    // Another version's plan may be laid out otherwise: its version is all that is read of it.
    const std::string version = j.at("version").get<std::string>();
    // Versions must match exactly. Any difference rejects the plan before its layout is read.
    if (version != ProgramVersion()) {
      *error = "the plan " + path + " was made by ostrelconv " + version + "; this is ostrelconv " +
               ProgramVersion() + ": make the plan again with this version";
      return std::nullopt;
    }
    return PlanFrom(j);
  } catch (const std::exception& e) {
    *error = path + " is not a plan of ostrelconv: " + e.what();
    return std::nullopt;
  }
}

}  // namespace ostrel
