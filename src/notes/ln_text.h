// Text conversion at the Notes boundary: the system's wide (UTF-16) text to and from the API's
// LNString, and the API's status codes to message texts.
#pragma once

#include <string>
#include <string_view>

#include "platform/notesapi/lncppapi.h"

namespace ostrel {

// Size of the fixed translation buffer of FromLNString, in bytes.
inline constexpr int kTranslateBufferBytes = 131072;

// Wide text to LNString through the API's translation from the Unicode character set. An empty
// text, or one the API cannot translate (an unpaired surrogate), gives an empty LNString.
// Never raises.
LNString ToLNString(std::u16string_view text);

// LNString to wide text through the API's translation into the Unicode character set, in a
// fixed per-thread buffer of kTranslateBufferBytes (nothing is written past it). A value too
// long for that buffer is translated into a buffer of its own size, so it is never cut. An
// empty value, or one whose translation fails, comes back as its bytes read in the system's
// ANSI code page. Never raises.
std::u16string FromLNString(const LNString& value);

// The Notes message of a status code (LNGetErrorMessageText into a 512-byte buffer, read in
// the ANSI code page).
std::u16string NotesErrorText(LNSTATUS status);

}  // namespace ostrel
