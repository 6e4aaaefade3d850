/*
 * Reports the placeholder counts stored in a rich-text item's parsed data, and returns zero when
 * no data is attached.
 */
#include "platform/notesapi/richtext_placeholders.h"

#include "platform/notesapi/handles.h"

namespace lnapi {

int PicturesNotShown(const LNRichText& rich) {
  return rich.Data() ? rich.Data()->Rich().picturesNotShown : 0;
}

// Uses the same null check as PicturesNotShown, but reads the objects counter.
int ObjectsNotShown(const LNRichText& rich) { return rich.Data() ? rich.Data()->Rich().objectsNotShown : 0; }

}  // namespace lnapi
