#include "conversion/folder_saver.h"

#include <string>

#include "conversion/run_texts.h"
#include "naming/folder_names.h"
#include "notes/api_check.h"
#include "render/body_export.h"
#include "render/item_reader.h"
#include "render/render_context.h"
#include "render/render_item.h"
#include "render/save_item.h"
#include "render/work_files.h"

namespace ostrel {

namespace {

void ReportUnsaved(SaveTarget& target, LNINT index, LNNOTEID id, std::string reason) {
  if (!target.outcomes) return;
  ItemOutcome outcome;
  const std::string label = "(entry " + std::to_string(index + 1) +
                            (id ? ", note ID " + std::to_string(id) : std::string()) + ")";
  outcome.name = std::u16string(label.begin(), label.end());
  outcome.output_folder = target.output_folder;
  outcome.reason = std::move(reason);
  target.outcomes->ItemSaved(outcome);
}

void SetBar(ProgressTarget* bar, int pos) {
  if (bar) bar->SetPos(pos);
}

}  // namespace

int FolderSaver::Save(std::u16string_view folder_name) {
  if (!engine_ || !job_) return 0;
  const std::u16string mapped = MapFolderName(folder_name);
  try {
    job_->PrepareFolder(mapped);
  } catch (const std::exception&) {
    return 0;
  }
  SaveTarget target{&job_->Job(), settings_, job_->CurrentOutputFolder(), outcomes_};
  SaveViewFolder(*engine_, folder_name, target);
  return 1;
}

int SaveViewFolder(NotesEngine& engine, std::u16string_view folder_name, SaveTarget& target) {
  if (folder_name.empty()) return 0;
  if (folder_name.back() == u'\\') folder_name.remove_suffix(1);
  try {
    if (!engine.DatabaseOpen()) throw LNException(LNERR_DATABASE_NOT_OPEN);
    const LNString wanted = ToLNString(folder_name);
    if (!engine.Database().ViewFolderExists(wanted)) return 1;
    LNViewFolder& folder = engine.CurrentFolder();
    Require(engine.Database().GetViewFolder(wanted, &folder));
    Require(folder.Open(0));
    // The name is read back with the same conversion that listed it, so names outside the
    // ANSI code page ("Проекты") are saved too.
    if (FromLNString(folder.GetName()) == folder_name) SaveFolderItems(engine, target);
    Require(folder.Close());
  } catch (const std::exception&) {
    engine.SetErrorText(kErrorParsingFolders);
    return 0;
  }
  return 1;
}

void SaveFolderItems(NotesEngine& engine, SaveTarget& target) {
  if (engine.StopRequested()) return;
  const RenderContext context = EngineRenderContext(engine);
  SetBar(context.body_bar, 0);
  DeleteWorkFiles();
  const LNViewFolder& folder = engine.CurrentFolder();
  const LNINT n = folder.GetEntryCount();
  for (LNINT i = 0; i < n && !engine.StopRequested(); ++i) {
    if (ProgressTarget* bar = engine.ItemBar(); bar && bar->IsVisible()) {
      bar->SetText(ItemBarText(i + 1, n));
      bar->SetPos(static_cast<int>((100u * static_cast<unsigned>(i + 1)) / static_cast<unsigned>(n)));
    }
    SetBar(context.body_bar, 0);
    LNVFEntry entry;
    LNDocument document;
    try {
      Require(folder.GetEntry(i, &entry));
      Require(entry.GetDocument(&document));
      Require(document.Open(0));
    } catch (const LNException&) {
      ReportUnsaved(target, i, entry.IsNull() ? 0 : entry.GetNoteID(), "the document cannot be opened");
      continue;
    }
    ItemBody body;
    try {
      ExportBody(context, document, body, false);
    } catch (const std::exception&) {
      // Whatever the export produced is saved.
    }
    try {
      if (std::optional<RenderedItem> item = RenderItem(ClassifyItem(document), document))
        SaveItem(context, document, body, std::move(*item), target);
    } catch (const std::exception& e) {
      ReportUnsaved(target, i, entry.GetNoteID(), e.what());
    }
    try {
      document.Close();
    } catch (const LNException&) {
    }
    DeleteWorkFiles();
    SetBar(context.body_bar, 100);
  }
}

}  // namespace ostrel
