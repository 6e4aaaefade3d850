/*
 * Turns a PDF name into a target path in the output folder and moves the work-folder PDF there
 * under the first free name. PdfTarget drops reserved characters and may shorten the name.
 * PdfCandidatePath builds the path for each attempt and fits the file name into NAME_MAX bytes.
 * MovePdf walks the attempts, and MoveNoReplace does each move without overwriting: first a
 * no-replace rename, then a hard link, then a copy.
 */
#include "pdf/rtfprint/pdf_move.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/text.h"

namespace ostrel {

namespace {

constexpr long kMaxAttempts = 100000;
constexpr std::u16string_view kExtension = u".pdf";

bool IsReservedNameCharacter(char16_t c) {
  return std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Cuts utf16 so that its UTF-8 form has at most max_bytes bytes, never inside a character.
std::u16string FitBytes(std::u16string text, std::size_t max_bytes) {
  while (!text.empty() && Utf16ToUtf8(text).size() > max_bytes) {
    text.pop_back();
    // Popping a low surrogate leaves its high surrogate at the end, so that goes too and no half
    // pair remains.
    if (!text.empty() && IsHighSurrogate(text.back())) text.pop_back();
  }
  return text;
}

std::u16string RemoveAll(std::u16string text, std::u16string_view what) {
  // The search resumes where the erased text stood, so each occurrence found is erased once.
  for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}

std::string Reason(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// Copies source to target, failing when target exists; then removes source.
bool CopyAcross(const std::string& source, const std::string& target, int* err) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return *err = errno, false;
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    *err = errno;
    ::close(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) { ok = false; *err = errno; break; }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) { ok = false; *err = errno; break; }
      done += w;
    }
    if (!ok) break;
  }
  // A write error may only show when the file is closed, so a failing close of the copy counts as
  // a failed copy.
  if (::close(out) != 0 && ok) ok = false, *err = errno;
  ::close(in);
  // A partial copy is removed, and the source is unlinked only after a complete copy exists.
  if (!ok) {
    ::unlink(target.c_str());
    return false;
  }
  ::unlink(source.c_str());
  return true;
}

// Moves without replacing: 0 on success, else the errno (EEXIST when target exists).
int MoveNoReplace(const std::string& source, const std::string& target) {
  // RENAME_NOREPLACE makes the check and the move one step, so a file created at target meanwhile
  // gives EEXIST instead of being replaced.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // A file system without the no-replace rename: a hard link fails on an existing target too.
    if (::link(source.c_str(), target.c_str()) == 0) {
      ::unlink(source.c_str());
      return 0;
    }
    err = errno;
  }
  // EXDEV from the rename or the link, or EPERM from the link, leads to a copy, whose exclusive
  // create also refuses an existing target.
  if (err == EXDEV || err == EPERM) return CopyAcross(source, target, &err) ? 0 : err;
  return err;
}

}  // namespace

std::u16string PdfTarget(std::u16string_view output_folder, std::u16string_view pdf_name) {
  std::u16string name;
  for (char16_t c : pdf_name)
    if (!IsReservedNameCharacter(c)) name.push_back(c);
  if (name.empty()) name = u"PdfFile";

  std::u16string target(output_folder);
  if (!target.empty() && target.back() != u'/') target.push_back(u'/');
  target += name;
  target += kExtension;

  const std::size_t slash = target.rfind(u'/');
  const bool short_folder = slash == std::u16string::npos || slash <= kMaxFolderSeparatorIndex;
  if (target.size() > kMaxTargetLength && short_folder) {
    // The target always ends in ".pdf", so dot is found. For example, a 260-unit target has an
    // excess of 9; with its dot at 256, units 247 to 255 go and 251 remain.
    const std::size_t dot = target.rfind(u'.');
    const std::size_t excess = target.size() - kMaxTargetLength;
    std::size_t from = dot - excess;
    // When the cut would start at a low surrogate, the high surrogate before it goes as well,
    // leaving the target one unit under the limit.
    if (from > 0 && IsHighSurrogate(target[from - 1])) --from;
    target.erase(from, dot - from);
  }
  return target;
}

std::string PdfCandidatePath(std::u16string_view target, long attempt) {
  const std::size_t slash = target.rfind(u'/');
  const std::u16string folder(slash == std::u16string_view::npos ? u"" : target.substr(0, slash + 1));
  const std::u16string file(target.substr(folder.size()));

  std::u16string stem, tail;
  if (attempt < 0) {
    const bool has_extension = file.size() >= kExtension.size() && file.ends_with(kExtension);
    stem = has_extension ? file.substr(0, file.size() - kExtension.size()) : file;
    tail = has_extension ? std::u16string(kExtension) : u"";
  } else {
    // For example, "Report.pdf" at attempt 3 gives "Report3.pdf"; every ".pdf" inside the name is
    // dropped, not only the last one.
    stem = RemoveAll(file, kExtension);
    const std::string digits = std::to_string(attempt);
    tail = std::u16string(digits.begin(), digits.end()) + std::u16string(kExtension);
  }
  // Only the stem is shortened, counted in UTF-8 bytes. With the tail "12.pdf" (6 bytes), the stem
  // keeps at most NAME_MAX minus 6 bytes, and the folder part is never cut.
  const std::size_t room = NAME_MAX - Utf16ToUtf8(tail).size();
  return Utf16ToUtf8(folder + FitBytes(stem, room) + tail);
}

std::optional<std::string> MovePdf(const std::string& source, std::u16string_view target, std::string* error) {
  // Attempt -1 tries the target as it is, then 0, 1 and so on up to 99999. Only EEXIST moves on to
  // the next name; any other error ends the search.
  for (long attempt = -1; attempt < kMaxAttempts; ++attempt) {
    const std::string path = PdfCandidatePath(target, attempt);
    const int err = MoveNoReplace(source, path);
    if (err == 0) return path;
    if (err != EEXIST) {
      if (error) *error = Reason("cannot move " + source + " to " + path, err);
      return std::nullopt;
    }
  }
  if (error) *error = "no free PDF name found for " + Utf16ToUtf8(target);
  return std::nullopt;
}

}  // namespace ostrel
