// Stores an Internet message the way Notes keeps native MIME mail: the top-level headers
// itemised as MIME part items (Subject, From, SendTo, CopyTo, BlindCopyTo, PostedDate, the
// transport headers under their own names), the body as a run of "Body" items, one per MIME
// part with its boundary and headers, and "$NoteHasNativeMIME" "1". See mime_part.h for the
// record; bodies too large for it go into "$FILE" objects of the note.
//
// The split never loses a byte: read back in order (lnapi::RebuildMessage), the items give the
// message again with its headers in item order. A malformed structure (a missing closing
// boundary, parts nested deeper than the split follows) only means larger parts.
#pragma once

#include <string_view>

#include "platform/notesapi/nsf_writer.h"

namespace ostrel {

inline constexpr char kNativeMimeItem[] = "$NoteHasNativeMIME";

// The items and "$FILE" objects of message, in the order a note should hold them.
NsfNote MimeNoteItems(std::string_view message);

}  // namespace ostrel
