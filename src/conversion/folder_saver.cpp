#include "conversion/folder_saver.h"

#include <algorithm>
#include <functional>
#include <string>

#include "conversion/folder_part.h"
#include "naming/default_names.h"
#include "notes/api_check.h"
#include "notes/note_identity.h"
#include "platform/os/text.h"
#include "render/body_export.h"
#include "render/item_reader.h"
#include "render/render_context.h"
#include "render/render_item.h"
#include "render/save_item.h"
#include "render/work_files.h"

namespace ostrel {

namespace {

// The engine's error text when a folder cannot be walked.
constexpr std::u16string_view kErrorParsingFolders = u"Error while parsing folders";

void ReportUnsaved(SaveTarget& target, std::string reason) {
  if (!target.outcomes) return;
  ItemRecord outcome;
  outcome.key = target.origin;
  outcome.name =
      "(entry " + std::to_string(target.origin.entry) +
      (target.origin.note_id ? ", note ID " + std::to_string(target.origin.note_id) : std::string()) + ")";
  outcome.output_folder = N(target.output_folder);
  outcome.End(std::move(reason));
  target.outcomes->ItemSaved(outcome);
}

// An item converted by an earlier run: reported, and its default name counted again.
void ReportAlreadyConverted(SaveTarget& target, const ResumeSkip& skip) {
  if (skip.default_name) DefaultItemName(skip.kind);
  if (!target.outcomes) return;
  ItemRecord outcome;
  outcome.key = target.origin;
  outcome.kind = skip.kind;
  outcome.output_folder = N(target.output_folder);
  outcome.default_name = skip.default_name;
  outcome.already_converted = true;
  outcome.End({});
  target.outcomes->ItemSaved(outcome);
}

void SetBar(ProgressTarget* bar, int pos) {
  if (bar) bar->SetPos(pos);
}

// Exports the open document's body, classifies the document and saves it as its kind renders
// it. A body the export could not read (the note cannot be refreshed, the export failed) is
// saved as far as it got and counts as damaged.
void SaveDocument(const RenderContext& context, const LNDocument& document, SaveTarget& target) {
  ItemBody body;
  try {
    if (!ExportBody(context, document, body, false)) body.damaged = true;
  } catch (const std::exception&) {
    body.damaged = true;
  }
  if (std::optional<RenderedItem> item = RenderItem(ClassifyItem(document), document))
    SaveItem(context, document, body, std::move(*item), target);
}

// The item loop of a folder or of a list of documents: n items, of which those in range are
// saved, item i got (unopened) by get. An item resume holds is reported as already converted
// and not opened. A range that starts later than the first item first has the names of the
// items before it reserved (folder_part.h).
void SaveItems(NotesEngine& engine, SaveTarget& target, LNINT n, const ResumeIndex* resume,
               const EntryRange& range, const EntryGetter& get) {
  if (engine.StopRequested()) return;
  const LNINT first = static_cast<LNINT>(std::clamp<long>(range.first, 0, n));
  const LNINT end = range.end < 0 ? n : static_cast<LNINT>(std::clamp<long>(range.end, first, n));
  const FolderPartNaming naming(range);
  ReserveEarlierNames(first, target.output_folder, target.origin, resume, get);
  const RenderContext context = EngineRenderContext(engine);
  SetBar(context.body_bar, 0);
  const bool work_files = UsesWorkFiles(target.settings);
  if (work_files) DeleteWorkFiles();
  for (LNINT i = first; i < end && !engine.StopRequested(); ++i) {
    if (ProgressTarget* bar = engine.ItemBar(); bar && bar->IsVisible()) {
      bar->SetText(ItemProgressText(i + 1, n));
      bar->SetPos(static_cast<int>((100u * static_cast<unsigned>(i + 1)) / static_cast<unsigned>(n)));
    }
    SetBar(context.body_bar, 0);
    LNDocument document;
    LNNOTEID id = 0;
    target.origin.entry = static_cast<long>(i) + 1;
    target.origin.unid.clear();
    try {
      get(i, &document, &id);
      target.origin.note_id = id;
      target.origin.unid = UnidOf(document).Text();
      if (const ResumeSkip* skip = resume ? resume->Find(target.origin) : nullptr) {
        ReportAlreadyConverted(target, *skip);
        continue;
      }
      Require(document.Open(0));
    } catch (const LNException& e) {
      target.origin.note_id = id;
      ReportUnsaved(target, std::string("the document cannot be opened: ") + e.what());
      continue;
    }
    try {
      SaveDocument(context, document, target);
    } catch (const std::exception& e) {
      ReportUnsaved(target, e.what());
    }
    try {
      document.Close();
    } catch (const LNException&) {
    }
    if (work_files) DeleteWorkFiles();
    SetBar(context.body_bar, 100);
  }
}

}  // namespace

std::u16string ItemProgressText(long i, long n) {
  return Utf8ToUtf16("Saving Item " + std::to_string(i) + " of " + std::to_string(n) + " ...");
}

int FolderSaver::Save(const SourceFolder& folder, FolderIssues* issues) {
  if (!engine_ || !job_) return 0;
  try {
    job_->PrepareFolder(OutputFolderName(*engine_, folder));
  } catch (const std::exception& e) {
    if (issues) issues->not_saved = std::string("its output folder cannot be prepared: ") + e.what();
    return 0;
  }
  SaveTarget target{
      &job_->Job(), settings_, job_->CurrentOutputFolder(), outcomes_,
      ItemKey{N(source_), N(server_), KeyFolder(N(folder.name)), 0, 0, ReplicaIdOf(engine_->Database()), ""}};
  if (folder.unfiled)
    SaveDocuments(*engine_, folder.notes, target, resume_, folder.entries);
  else
    SaveViewFolder(*engine_, folder, target, issues, resume_);
  return 1;
}

int SaveViewFolder(NotesEngine& engine, const SourceFolder& folder, SaveTarget& target, FolderIssues* issues,
                   const ResumeIndex* resume) {
  FolderIssues unused;
  FolderIssues& told = issues ? *issues : unused;
  std::u16string_view name = folder.name;
  if (name.empty()) return 0;
  if (name.back() == u'\\') name.remove_suffix(1);
  LNViewFolder& current = engine.CurrentFolder();
  try {
    try {
      current = ResolveFolder(engine, folder);
    } catch (const LNException& e) {
      if (e.GetStatus() != LNERR_VIEW_NOT_FOUND) throw;
      told.not_saved = "the database has no view or folder of that name";
      return 1;
    }
    const LNSTATUS opened = Require(current.Open(0));
    // The name is read back with the same conversion that listed it, so names outside the
    // ANSI code page ("Проекты") are saved too.
    if (FromLNString(current.GetName()) == name) {
      if (opened == LNWARN_VIEW_DAMAGED || current.IsDamaged())
        told.incomplete.push_back(Utf16ToUtf8(NotesErrorText(LNWARN_VIEW_DAMAGED)));
      if (current.IsNameRepaired())
        told.incomplete.push_back(
            "its name cannot be read whole; it was read with the unreadable bytes replaced");
      SaveFolderItems(engine, target, resume, folder.entries);
    } else {
      told.not_saved = "its name reads back differently";
    }
    Require(current.Close());
  } catch (const std::exception& e) {
    engine.SetErrorText(kErrorParsingFolders);
    told.not_saved = Utf16ToUtf8(kErrorParsingFolders) + ": " + e.what();
    return 0;
  }
  return 1;
}

void SaveFolderItems(NotesEngine& engine, SaveTarget& target, const ResumeIndex* resume,
                     const EntryRange& range) {
  const LNViewFolder& folder = engine.CurrentFolder();
  SaveItems(engine, target, folder.GetEntryCount(), resume, range,
            [&](LNINT i, LNDocument* document, LNNOTEID* id) {
              LNVFEntry entry;
              Require(folder.GetEntry(i, &entry));
              *id = entry.GetNoteID();
              Require(entry.GetDocument(document));
            });
}

void SaveDocuments(NotesEngine& engine, const std::vector<LNNOTEID>& notes, SaveTarget& target,
                   const ResumeIndex* resume, const EntryRange& range) {
  SaveItems(engine, target, static_cast<LNINT>(notes.size()), resume, range,
            [&](LNINT i, LNDocument* document, LNNOTEID* id) {
              *id = notes[static_cast<std::size_t>(i)];
              if (!engine.DatabaseOpen()) throw LNException(LNERR_DATABASE_NOT_OPEN);
              Require(engine.Database().GetDocument(*id, document));
            });
}

}  // namespace ostrel
