// What rendering and saving an item needs of the Notes side, and nothing more: the saving mode
// of the body export, the body bar it moves, the stop flag it polls and the open database (for
// the preview's saving by note ID). The folder item loop takes it from the engine; the preview
// and tests fill it themselves. Nothing in it is owned.
#pragma once

#include "notes/notes_engine.h"
#include "notes/progress.h"
#include "notes/saving_mode.h"
#include "platform/notesapi/lncppapi.h"
#include "platform/os/stop_flag.h"

namespace ostrel {

struct RenderContext {
  SavingMode saving_mode = SavingMode::Text;
  ProgressTarget* body_bar = nullptr;  // may be null
  const StopFlag* stop = nullptr;      // null: never stops
  LNDatabase* database = nullptr;      // the open database; null when none is open

  bool StopRequested() const { return stop && stop->Requested(); }
};

// The engine's saving mode, body bar, stop flag and open database.
RenderContext EngineRenderContext(NotesEngine& engine);

}  // namespace ostrel
