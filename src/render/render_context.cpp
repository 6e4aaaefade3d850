/*
 * Builds a RenderContext from the engine; the database stays null unless open.
 */
#include "render/render_context.h"

namespace ostrel {

RenderContext EngineRenderContext(NotesEngine& engine) {
  return {engine.GetSavingMode(), engine.BodyBar(), &engine.Stop(),
          engine.DatabaseOpen() ? &engine.Database() : nullptr};
}

}  // namespace ostrel
