// Character set conversion through GMime's iconv wrapper (which knows the aliases mail uses).
#include "platform/mime/charset.h"

#include <gmime/gmime.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/mime/ascii.h"
#include "platform/os/text.h"

namespace mime {

namespace {

bool IsValidUtf8(std::string_view bytes) {
  return g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
}

std::string FromWindows1252(std::string_view bytes) { return ostrel::Utf16ToUtf8(ostrel::AnsiToWide(bytes)); }

// Valid UTF-8 as it is, anything else read as Windows-1252: the sensible reading of text whose
// label is missing or wrong.
std::string Detected(std::string_view bytes) {
  return IsValidUtf8(bytes) ? std::string(bytes) : FromWindows1252(bytes);
}

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Converts with iconv; a byte the character set cannot read becomes U+FFFD.
std::string Convert(iconv_t cd, std::string_view bytes, bool* lossy) {
  std::string out;
  out.resize(bytes.size() * 2 + 16);
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  std::size_t used = 0;
  while (true) {
    char* dst = out.data() + used;
    std::size_t out_left = out.size() - used;
    const std::size_t rc = in_left > 0 ? iconv(cd, &in, &in_left, &dst, &out_left)
                                       : iconv(cd, nullptr, nullptr, &dst, &out_left);
    used = out.size() - out_left;
    if (rc != static_cast<std::size_t>(-1)) {
      if (in_left == 0) {
        // Flush the shift state (stateful charsets such as ISO-2022-JP).
        dst = out.data() + used;
        out_left = out.size() - used;
        iconv(cd, nullptr, nullptr, &dst, &out_left);
        used = out.size() - out_left;
        break;
      }
      continue;
    }
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ: a byte the charset cannot read; EINVAL: a sequence cut off at the end.
    *lossy = true;
    if (out.size() - used < 8) out.resize(out.size() * 2);
    out.replace(used, 3, "\xEF\xBF\xBD");
    used += 3;
    if (errno == EINVAL || in_left == 0) break;
    ++in;
    --in_left;
  }
  out.resize(used);
  return out;
}

}  // namespace

std::string ToUtf8(std::string_view bytes, std::string_view charset, bool* lossy) {
  std::string name = AsciiLower(charset);
  name.erase(0, name.find_first_not_of(" \t\"'"));
  name.erase(name.find_last_not_of(" \t\"'") + 1);
  if (IsOneOf(name, {"utf-8", "utf8", "unicode-1-1-utf-8"})) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    *lossy = true;
    return ostrel::ValidUtf8(bytes);
  }
  if (name.empty() || IsOneOf(name, {"us-ascii", "ascii", "x-unknown", "unknown", "default"}))
    return Detected(bytes);
  // Text that is valid UTF-8 with characters beyond ASCII is UTF-8, whatever its label says:
  // text in another character set is practically never valid UTF-8 by chance.
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
  if (!ascii && IsValidUtf8(bytes)) return std::string(bytes);
  // Latin-1 labels are very often Windows-1252 text; 1252 reads every Latin-1 letter the same.
  if (IsOneOf(name, {"windows-1252", "cp1252", "x-cp1252", "iso-8859-1", "iso8859-1", "latin1", "latin-1",
                     "iso_8859-1", "l1", "cp819", "ibm819"}))
    return FromWindows1252(bytes);
  iconv_t cd = g_mime_iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return Detected(bytes);  // NOLINT(performance-no-int-to-ptr)
  bool bad = false;
  std::string out = Convert(cd, bytes, &bad);
  g_mime_iconv_close(cd);
  if (bad) *lossy = true;
  return ostrel::ValidUtf8(out);
}

std::string HtmlMetaCharset(std::string_view html) {
  const std::string head = AsciiLower(html.substr(0, 4096));
  std::size_t at = head.find("charset=");
  while (at != std::string::npos) {
    // Only inside a <meta ...> tag.
    const std::size_t open = head.rfind('<', at);
    if (open != std::string::npos && head.compare(open, 5, "<meta") == 0 && head.find('>', open) > at) {
      std::size_t start = at + 8;
      while (start < head.size() && (head[start] == '"' || head[start] == '\'' || head[start] == ' '))
        ++start;
      std::size_t end = start;
      while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' ||
                                   head[end] == '_' || head[end] == ':' || head[end] == '.'))
        ++end;
      return head.substr(start, end - start);
    }
    at = head.find("charset=", at + 1);
  }
  return "";
}

}  // namespace mime
