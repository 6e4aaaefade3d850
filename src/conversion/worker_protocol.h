// The lines that a parallel conversion's parent and its worker processes exchange: JSON Lines,
// one JSON object per line, UTF-8 (a line feed inside a text is escaped by JSON itself).
//
// Parent to worker (the worker's standard input): first one {"settings":{...}} line, then one
// {"task":{...}} line at a time, each sent when the worker has answered the previous one with
// its "end" event; a resumed run sends before a task one {"skip":{...}} line per item of it
// converted by an earlier run. The worker ends when its input ends.
// Worker to parent (the worker's standard output): the run's events as {"event":NAME,...}:
// "folder-start" (a FolderStart), "items" (the items progress: text and position),
// "too-long" (a folder skipped as its output path would be too long), "folder-end" (a
// FolderEnd), "item" (an item has ended: its whole outcome, one line per item) and, per
// task, "end" (the source's state and error text).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "conversion/run_events.h"
#include "conversion/run_settings.h"
#include "conversion/source_folder.h"
#include "notes/saving_mode.h"
#include "pdf/jobfile/pdf_settings.h"
#include "render/save_target.h"
#include "report/resume.h"

namespace ostrel {

// What every task of a run shares. The passwords (in run.pdf) travel only through the worker's
// input pipe.
struct WorkerSettings {
  RunSettings run;
  std::string journal_path;  // the run's item journal; "" for none
};

// One task: folders of one source saved into one output tree, in the given order, by one
// worker. Backslash paths and names as the run's inputs hold them.
struct WorkerTask {
  std::u16string source_path;
  std::u16string server_name;
  std::u16string destination_root;
  std::u16string output_folder_name;
  std::vector<SourceFolder> folders;  // names with their trailing "\"
};

// The parent's lines, and back (nullopt for a line of another shape or another kind).
std::string EncodeSettings(const WorkerSettings& settings);
std::optional<WorkerSettings> DecodeSettings(std::string_view line);
std::string EncodeTask(const WorkerTask& task);
std::optional<WorkerTask> DecodeTask(std::string_view line);
// An item of the next task that the worker skips (see ResumeIndex).
std::string EncodeSkip(const ItemKey& key, const ResumeSkip& skip);
std::optional<std::pair<ItemKey, ResumeSkip>> DecodeSkip(std::string_view line);

// Names of the worker's events.
inline constexpr char kEventFolderStart[] = "folder-start";
inline constexpr char kEventItems[] = "items";
inline constexpr char kEventBody[] = "body";
inline constexpr char kEventTooLong[] = "too-long";
inline constexpr char kEventFolderEnd[] = "folder-end";
inline constexpr char kEventItem[] = "item";
inline constexpr char kEventEnd[] = "end";

// A worker's line: its event name and the rest of its object.
struct WorkerEvent {
  std::string name;
  nlohmann::json data;
};
std::optional<WorkerEvent> DecodeEvent(std::string_view line);

// The worker's lines of each event, and the data back from a decoded event (nullopt for data
// of another shape).
std::string EncodeFolderStart(const FolderStart& folder);
std::optional<FolderStart> FolderStartOf(const WorkerEvent& event);
std::string EncodeItemsProgress(std::u16string_view text, int pos);
std::optional<std::pair<std::u16string, int>> ItemsProgressOf(const WorkerEvent& event);
// The progress through the body of the item being read, 0 to 100.
std::string EncodeBodyProgress(int pos);
std::optional<int> BodyProgressOf(const WorkerEvent& event);
std::string EncodeTooLong(std::u16string_view folder_name);
std::optional<std::u16string> TooLongOf(const WorkerEvent& event);
std::string EncodeFolderEnd(const FolderEnd& folder);
std::optional<FolderEnd> FolderEndOf(const WorkerEvent& event);
std::string EncodeOutcome(const ItemRecord& outcome);
std::optional<ItemRecord> OutcomeOf(const WorkerEvent& event);
std::string EncodeEnd(SourceState state, std::u16string_view error);
std::optional<std::pair<SourceState, std::u16string>> EndOf(const WorkerEvent& event);

}  // namespace ostrel
