/*
 * Implements LNString over a UTF-8 std::string, with a mutable platform_ buffer that caches the
 * Windows-1252 form and is cleared whenever the text changes.
 */
#include "platform/notesapi/lnstring.h"

#include <cstring>

#include "platform/notesapi/status.h"
#include "platform/os/text.h"

LNString::LNString(const char* text) : text_(text ? text : "") {}

LNString::LNString(const char* text, LNINT length)
    : text_(text && length > 0 ? std::string(text, static_cast<std::size_t>(length)) : "") {}

LNSTATUS LNString::Setup(const char* buffer, LNINT length) {
  // A null buffer is allowed only with length 0, which empties the string.
  if (length < 0 || (buffer == nullptr && length > 0)) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  text_.assign(buffer ? buffer : "", static_cast<std::size_t>(length));
  platform_.clear();
  return LNNOERROR;
}

LNSTATUS LNString::Assign(const char* text) {
  text_ = text ? text : "";
  platform_.clear();
  return LNNOERROR;
}

LNSTATUS LNString::Assign(const LNString& other) {
  if (this != &other) {
    text_ = other.text_;
    platform_.clear();
  }
  return LNNOERROR;
}

const char* LNString::GetPlatformTextPtr() const {
  // Converts again on every call and replaces the cached buffer, so a pointer from an earlier call
  // may no longer be valid.
  platform_ = ostrel::WideToAnsi(ostrel::Utf8ToUtf16(text_));
  return platform_.c_str();
}

LNINT LNString::GetPlatformTextLength() const {
  return static_cast<LNINT>(ostrel::WideToAnsi(ostrel::Utf8ToUtf16(text_)).size());
}
