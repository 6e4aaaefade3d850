/*
 * Implements the name rules on UTF-16 text while measuring the file system's limit in UTF-8 bytes.
 * CharUnits and CharBytes walk the text a whole character at a time, so no cut splits a surrogate
 * pair. The unique-name searches treat a path as taken when it exists on disk or is reserved. A
 * UniqueNameSearch object keeps one counter per searched path across its calls.
 */
#include "naming/name_rules.h"

#include "naming/backslash_path.h"
#include "naming/reserved_names.h"
#include "platform/os/control_text.h"

namespace ostrel {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length in code units of the character starting at text[i] (2 for a surrogate pair).
std::size_t CharUnits(std::u16string_view text, std::size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// A surrogate pair takes 4 bytes; any other unit at or above 0x800, a lone surrogate included,
// takes 3.
std::size_t CharBytes(std::u16string_view text, std::size_t i) {
  const char16_t c = text[i];
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  return CharUnits(text, i) == 2 ? 4 : 3;
}

// Something exists at the path, or it is reserved for an item still to come.
bool Taken(std::u16string_view path) { return BackslashPathExists(path) || NameReserved(path); }

// The first `units` code units of the text, one less when the cut would split a pair.
std::u16string_view CutUnits(std::u16string_view text, std::size_t units) {
  if (units >= text.size()) return text;
  // Cutting "ab" followed by a pair at 3 returns "ab", because indices 2 and 3 hold the pair.
  if (units > 0 && IsHighSurrogate(text[units - 1]) && IsLowSurrogate(text[units])) --units;
  return text.substr(0, units);
}

std::u16string Decimal(unsigned long long n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string CleanName(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    switch (c) {
      case u'"':
      case u'*':
      case u'/':
      case u':':
      case u'<':
      case u'>':
      case u'?':
      case u'\\':
      case u'|':
      case u'\0': c = u'_'; break;
      default: break;
    }
  }
  return out;
}

std::u16string SafeNameComponent(std::u16string_view name) {
  std::u16string out(name);
  for (char16_t& c : out) {
    if (c == u'/' || IsControlCharacter(c)) c = u'_';
  }
  if (out.empty() || out == u".") return u"_";
  if (out == u"..") return u"__";
  return out;
}

std::size_t Utf8Length(std::u16string_view text) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < text.size(); i += CharUnits(text, i)) bytes += CharBytes(text, i);
  return bytes;
}

std::u16string FitNameMax(std::u16string_view name, std::size_t reserve_bytes) {
  // A reserve of 10 leaves 245 bytes. 100 three-byte characters (300 bytes) keep 81 of them, 243
  // bytes, since an 82nd would reach 246.
  const std::size_t limit = reserve_bytes >= kNameMaxBytes ? 0 : kNameMaxBytes - reserve_bytes;
  std::size_t bytes = 0;
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t next = CharBytes(name, i);
    if (bytes + next > limit) break;
    bytes += next;
    i += CharUnits(name, i);
  }
  return std::u16string(name.substr(0, i));
}

std::u16string FitNameMaxKeepExtension(std::u16string_view name, std::size_t reserve_bytes) {
  const std::size_t dot = name.rfind(u'.');
  if (dot == std::u16string_view::npos) return FitNameMax(name, reserve_bytes);
  const std::u16string_view ext = name.substr(dot);
  const std::size_t ext_bytes = Utf8Length(ext);
  // An extension that alone fills the limit cannot be kept, so the whole name is cut at its end
  // instead.
  if (reserve_bytes + ext_bytes >= kNameMaxBytes) return FitNameMax(name, reserve_bytes);
  // "report.pdf" with a reserve of 10 fits "report" into 241 bytes and puts ".pdf" back.
  return FitNameMax(name.substr(0, dot), reserve_bytes + ext_bytes) + std::u16string(ext);
}

std::u16string ShortenPath(std::u16string_view path) {
  if (path.size() < kShortPathChars) return std::u16string(path);
  const std::size_t last = path.rfind(kBackslash);
  // With the last "\" past index 230, a cut to 236 would leave the last level fewer than five
  // characters, so the path is left whole. A path with no "\" is cut like a single level.
  if (last != std::u16string_view::npos && last > kShortPathLastSeparator) {
    return std::u16string(path);
  }
  return std::u16string(CutUnits(path, kShortPathChars));
}

std::u16string UniqueNameSearch::Search(std::u16string key, std::u16string_view path,
                                        const std::function<std::u16string(unsigned long long)>& candidate) {
  if (!Taken(path)) return std::u16string(path);
  // Numbers below the one remembered were all taken when last looked at.
  unsigned long long& n = next_[std::move(key)];
  for (;; ++n) {
    std::u16string c = candidate(n);
    if (!Taken(c)) return c;
  }
}

std::u16string UniqueNameSearch::UniquePath(std::u16string_view path) {
  const std::u16string whole(path);
  // The "/" key prefix keeps this counter apart from UniqueFilePath's "." keys for the same path.
  return Search(u"/" + whole, path, [&](unsigned long long n) { return whole + Decimal(n); });
}

std::u16string UniqueNameSearch::UniqueFilePath(std::u16string_view path) {
  const std::size_t sep = path.find_last_of(u"\\/");
  const std::size_t start = sep == std::u16string_view::npos ? 0 : sep + 1;
  const std::size_t dot = path.rfind(u'.');
  // Only the last extension moves behind the number: a second "report.tar.tar" becomes
  // "report.tar0.tar".
  const std::size_t split = dot == std::u16string_view::npos || dot < start ? path.size() : dot;
  const std::u16string base(path.substr(0, split));
  const std::u16string suffix(path.substr(split));
  return Search(u"." + std::u16string(path), path,
                [&](unsigned long long n) { return base + Decimal(n) + suffix; });
}

std::u16string UniquePath(std::u16string_view path) { return UniqueNameSearch().UniquePath(path); }

std::u16string UniqueFilePath(std::u16string_view path) { return UniqueNameSearch().UniqueFilePath(path); }

std::u16string ItemFileName(std::u16string_view item_name, bool has_attachments) {
  std::u16string name = SafeNameComponent(item_name);
  return has_attachments ? CleanName(name) : name;
}

std::u16string PdfNameField(std::u16string_view item_name) {
  const std::u16string cleaned = CleanName(item_name);
  // A 300-unit name keeps 256 units, or 255 when units 255 and 256 form a pair.
  return std::u16string(CutUnits(cleaned, kPdfNameMaxChars));
}

}  // namespace ostrel
