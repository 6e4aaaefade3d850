// What the filter export of a rich-text item shows as placeholders: pictures whose data cannot
// be decoded and embedded objects without a preview picture, each a framed box naming it.
#pragma once

#include "platform/notesapi/lnrichtext.h"

namespace lnapi {

int PicturesNotShown(const LNRichText& rich);
int ObjectsNotShown(const LNRichText& rich);

}  // namespace lnapi
