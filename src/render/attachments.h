// Detaching an item's attachments into the attachment folder beside its PDF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/finish/embedded_files.h"
#include "platform/notesapi/lncppapi.h"
#include "render/render_context.h"
#include "render/save_target.h"

namespace ostrel {

// Makes the attachment folder of an item (its AttachmentFolderPath, a backslash path: output
// folder + cleaned item name, shortened, + "Attachments", made unique) as one new directory.
// False when it could not be created (the item is then converted without its attachments;
// *error, when given, says why).
bool MakeAttachmentFolder(std::u16string_view folder, std::string* error = nullptr);

// Detaches every attachment of the open document into folder (a backslash path without trailing
// "\"), each under the name AttachmentFilePath gives it. The context's stop flag is tested
// before each attachment; a failure ends the work on that attachment only. Returns the
// attachments detached. Each attachment that is written incomplete (stored damaged: the bytes
// there are) or not at all (a failure, or a stop) is named in outcome's damage and
// damaged_attachments when outcome is given.
std::vector<AttachmentRecord> SaveAttachments(const RenderContext& context, const LNDocument& document,
                                              std::u16string_view folder, ItemRecord* outcome = nullptr);

// Names every attachment of the document in outcome as not saved, for reason (the attachment
// folder could not be made, say).
void ReportAttachmentsNotSaved(const LNDocument& document, const std::string& reason, ItemRecord& outcome);

}  // namespace ostrel
