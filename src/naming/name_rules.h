// Names of the files and folders that a run creates: cleaning, safe components, the file
// system's name length limit, path shortening and unique names. All paths here are backslash
// paths (see backslash_path.h); lengths "in characters" count UTF-16 code units.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ostrel {

// Linux's limit for one file or folder name, in bytes of UTF-8.
inline constexpr std::size_t kNameMaxBytes = 255;

// Bytes kept free at the end of a name for the decimal counter that a unique name may append.
inline constexpr std::size_t kUniqueDigitsReserve = 10;

// Bytes to keep free when fitting a PDF name: ".pdf" plus the uniqueness counter.
inline constexpr std::size_t kPdfNameReserve = 4 + kUniqueDigitsReserve;

// The PDF name field: at most this many characters.
inline constexpr std::size_t kPdfNameMaxChars = 256;

// ShortenPath's length and the last index at which the path's last "\" may stand for it to act.
inline constexpr std::size_t kShortPathChars = 236;
inline constexpr std::size_t kShortPathLastSeparator = 230;

// The name with each of double quote, "*", "/", ":", "<", ">", "?", "\" and "|" replaced by "_".
// NUL, which no file name can hold, becomes "_" as well.
std::u16string CleanName(std::u16string_view name);

// A name that cannot leave or alias its folder, nor mislead when listed: "" and "." become
// "_", ".." becomes "__"; "/" and every control character (IsControlCharacter: NUL, line
// breaks, ESC, the bidirectional overrides, ...) become "_". Every other name is returned
// unchanged.
std::u16string SafeNameComponent(std::u16string_view name);

// Bytes that the text takes in UTF-8 (a lone surrogate counts as U+FFFD, 3 bytes).
std::size_t Utf8Length(std::u16string_view text);

// The name cut at its end so that it takes at most kNameMaxBytes - reserve_bytes bytes of
// UTF-8; a surrogate pair is never split. Names that fit are returned unchanged; a reserve of
// kNameMaxBytes or more gives an empty name.
std::u16string FitNameMax(std::u16string_view name, std::size_t reserve_bytes = 0);

// Like FitNameMax, but keeps the name's extension (from its last "." on) by deleting the
// characters just before that "."; when the extension alone is too long, cuts at the end.
std::u16string FitNameMaxKeepExtension(std::u16string_view name, std::size_t reserve_bytes = 0);

// The path cut to 236 characters by deleting characters at the end of its last level.
// Unchanged when it has fewer than 236 characters or its last "\" stands beyond index 230, so
// the earlier levels are never touched and the last level keeps at least five characters.
// A cut that would split a surrogate pair drops the whole pair (the result then has 235).
std::u16string ShortenPath(std::u16string_view path);

// Both unique-name searches below count a reserved path (reserved_names.h) as existing.
//
// The path itself when nothing exists there, else path + n for the smallest n = 0, 1, 2, ...
// at which nothing exists. The counter is appended to the last level: callers keep
// kUniqueDigitsReserve bytes free in it.
std::u16string UniquePath(std::u16string_view path);

// The unique name of a file with an extension: the path itself when nothing exists there.
// Otherwise, with ext the file name's text after its last "." and base the file name without
// that last "." + ext, the first free of base + n + "." + ext for n = 0, 1, 2, ... (a file name
// without "." gets name + n). So a second "report.pdf" becomes "report0.pdf", a second
// "report.tar.tar" "report.tar0.tar". Callers keep kUniqueDigitsReserve bytes free in the file
// name.
std::u16string UniqueFilePath(std::u16string_view path);

// UniquePath and UniqueFilePath that remember where each search stopped: a later search for
// the same path goes on from the number taken last time instead of trying every taken number
// again, so the n-th file of one name costs one look at the file system instead of n. Sound
// while the folders searched only gain entries, as while one item's attachments are detached
// into their new folder.
class UniqueNameSearch {
 public:
  std::u16string UniquePath(std::u16string_view path);
  std::u16string UniqueFilePath(std::u16string_view path);

 private:
  std::u16string Search(std::u16string key, std::u16string_view path,
                        const std::function<std::u16string(unsigned long long)>& candidate);
  std::unordered_map<std::u16string, unsigned long long> next_;
};

// The name an item's files take from the item's name: SafeNameComponent of it, and for an
// item with attachments CleanName of that, as its attachment folder is named after it.
std::u16string ItemFileName(std::u16string_view item_name, bool has_attachments);

// The PDF name handed to the print helper: CleanName of the item name, cut to its first 256
// characters (a surrogate pair is never split).
std::u16string PdfNameField(std::u16string_view item_name);

}  // namespace ostrel
