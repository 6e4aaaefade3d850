// The lines that a parallel conversion's parent and its worker processes exchange. Every
// message is one line of tab-separated fields, UTF-8; a field escapes "\" as "\\", tab as "\t",
// line feed as "\n" and carriage return as "\r", so any text fits in a field.
//
// Parent to worker (the worker's standard input): first one "settings" line, then one "task"
// line at a time, each sent when the worker has answered the previous one with "end"; a
// resumed run sends before a task one "skip" line per item of it converted by an earlier run.
// The worker ends when its input ends.
// Worker to parent (the worker's standard output): what the run shows while it works
// ("caption", "folder", "item", "too-long", "folder-start"), the whole outcome of every item as
// it ends ("outcome"), and, per task, the folders not saved or not saved whole ("skipped",
// "incomplete") closed by "end".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/source_folder.h"
#include "notes/saving_mode.h"
#include "pdf/jobfile/pdf_settings.h"
#include "render/save_target.h"
#include "report/resume.h"

namespace ostrel {

// One line (without its line feed) from the fields, and back.
std::string EncodeFields(const std::vector<std::string>& fields);
std::vector<std::string> DecodeFields(std::string_view line);

// What every task of a run shares. The passwords travel only through the worker's input pipe.
struct WorkerSettings {
  SavingMode saving_mode = SavingMode::Text;
  bool show_all_views = false;
  PdfSettings pdf;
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

std::string EncodeSettings(const WorkerSettings& settings);
std::optional<WorkerSettings> DecodeSettings(std::string_view line);
std::string EncodeTask(const WorkerTask& task);
std::optional<WorkerTask> DecodeTask(std::string_view line);
// An item of the next task that the worker skips (see ResumeIndex).
std::string EncodeSkip(const ItemKey& key, const ResumeSkip& skip);
std::optional<std::pair<ItemKey, ResumeSkip>> DecodeSkip(std::string_view line);

// The whole outcome of an item, as one "outcome" line (its fields as one JSON object), and back
// from the line's fields (nullopt for fields of another shape).
std::string EncodeOutcome(const ItemOutcome& outcome);
std::optional<ItemOutcome> DecodeOutcome(const std::vector<std::string>& fields);

// Tags of the worker's lines.
inline constexpr char kTagCaption[] = "caption";      // text
inline constexpr char kTagFolder[] = "folder";        // a folder is started: the folder bar's text
inline constexpr char kTagItem[] = "item";            // the item bar's text and position
inline constexpr char kTagTooLong[] = "too-long";     // folder name: skipped, its path is too long
inline constexpr char kTagFolderStarted[] = "folder-start";  // source, folder name
inline constexpr char kTagOutcome[] = "outcome";      // an item has ended (EncodeOutcome)
inline constexpr char kTagSkipped[] = "skipped";      // source, folder name, reason
inline constexpr char kTagIncomplete[] = "incomplete";  // source, folder name, reason
inline constexpr char kTagEnd[] = "end";              // source status, error text

}  // namespace ostrel
