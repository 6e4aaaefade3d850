#include "notes/ln_text.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "platform/os/text.h"

namespace ostrel {
namespace {

std::u16string AnsiFallback(const LNString& value) {
  return AnsiToWide(std::string_view(value.GetBuf(), static_cast<std::size_t>(value.GetBufLength())));
}

// Translates value into buffer (bytes long); on success the text up to the first NUL unit, or
// the whole buffer when no NUL fits. Returns false when the API refuses.
bool TranslateInto(const LNString& value, char* buffer, int bytes, std::u16string& out, LNSTATUS& status) {
  try {
    status = LNStringTranslate(value, LNCHARSET_UNICODE, bytes, buffer);
  } catch (const LNException& e) {
    status = e.GetStatus();
  }
  if (status != LNNOERROR) return false;
  const auto* units = reinterpret_cast<const char16_t*>(buffer);
  const std::size_t max_units = static_cast<std::size_t>(bytes) / sizeof(char16_t);
  out.assign(units, std::find(units, units + max_units, u'\0'));
  return true;
}

}  // namespace

LNString ToLNString(std::u16string_view text) {
  LNString result;
  if (text.empty()) return result;
  try {
    if (LNStringTranslate(text.data(), static_cast<LNINT>(text.size() * sizeof(char16_t)), LNCHARSET_UNICODE,
                          &result) != LNNOERROR)
      return LNString();
  } catch (const LNException&) {
    return LNString();
  }
  return result;
}

std::u16string FromLNString(const LNString& value) {
  // One fixed buffer per thread: workers convert while the user-interface thread does too.
  alignas(char16_t) thread_local std::array<char, kTranslateBufferBytes> buffer;
  const LNINT length = value.GetBufLength();
  if (length <= 0) return AnsiFallback(value);
  // A UTF-8 text of n bytes has at most n UTF-16 units: 2n bytes, and room for the NUL.
  const long long needed = 2LL * length + 2;
  std::u16string out;
  LNSTATUS status = LNNOERROR;
  const int first = static_cast<int>(std::min<long long>(needed, kTranslateBufferBytes));
  if (TranslateInto(value, buffer.data(), first, out, status)) return out;
  if (status == LNERR_BUFFER_TOO_SMALL && needed > kTranslateBufferBytes &&
      needed <= std::numeric_limits<int>::max()) {
    std::vector<char> large(static_cast<std::size_t>(needed));
    if (TranslateInto(value, large.data(), static_cast<int>(needed), out, status)) return out;
  }
  return AnsiFallback(value);
}

std::u16string NotesErrorText(LNSTATUS status) {
  char buffer[512] = {};
  LNGetErrorMessageText(status, buffer, sizeof buffer);
  return AnsiToWide(buffer);
}

}  // namespace ostrel
