#include "pdf/compose/pdf_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "naming/backslash_path.h"
#include "naming/name_rules.h"

namespace ostrel {

namespace {

// Tries before giving up when other writers keep taking the free name first.
constexpr int kMaxMoveTries = 1000;

// Copies source to a new file beside target, so that a copy cut short never stands at the
// target's name. Returns the copy's path, or an empty text with err set.
std::string CopyBeside(const std::string& source, const std::string& target, int& err) {
  const std::size_t slash = target.find_last_of('/');
  std::string copy =
      (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".pdfcopy-XXXXXX";
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    err = errno;
    return {};
  }
  const int out = ::mkostemp(copy.data(), O_CLOEXEC);
  if (out < 0) {
    err = errno;
    ::close(in);
    return {};
  }
  err = 0;
  char buffer[65536];
  for (ssize_t n; err == 0 && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno != EINTR) err = errno;
      continue;
    }
    for (ssize_t done = 0; err == 0 && done < n;) {
      const ssize_t w = ::write(out, buffer + done, n - done);
      if (w >= 0)
        done += w;
      else if (errno != EINTR)
        err = errno;
    }
  }
  // mkostemp makes the file private; the PDF gets the mode it had, as a PDF moved in place.
  struct stat st {};
  if (err == 0 && (::fstat(in, &st) != 0 || ::fchmod(out, st.st_mode & 07777) != 0)) err = errno;
  if (::close(out) != 0 && err == 0) err = errno;
  ::close(in);
  if (err != 0) {
    ::unlink(copy.c_str());
    return {};
  }
  return copy;
}

// Renames without ever replacing target: 0 on success, else an errno (EEXIST when it exists,
// EXDEV across file systems).
int RenameNoReplace(const std::string& source, const std::string& target) {
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
  const int err = errno;
  if (err != EINVAL && err != ENOSYS) return err;
  // A file system without the no-replace rename: a hard link fails on an existing target too.
  if (::link(source.c_str(), target.c_str()) != 0) return errno;
  ::unlink(source.c_str());
  return 0;
}

// Moves across file systems: a complete copy beside target, then a rename in place, then the
// source goes. 0 or an errno (EEXIST when target exists).
int CopyAcross(const std::string& source, const std::string& target) {
  int err = 0;
  const std::string copy = CopyBeside(source, target, err);
  if (copy.empty()) return err;
  err = RenameNoReplace(copy, target);
  if (err != 0) {
    ::unlink(copy.c_str());
    return err;
  }
  ::unlink(source.c_str());
  return 0;
}

// Moves without ever replacing target: 0 on success, else an errno (EEXIST when it exists).
int MoveNoReplace(const std::string& source, const std::string& target) {
  const int err = RenameNoReplace(source, target);
  if (err == EXDEV || err == EPERM) return CopyAcross(source, target);
  return err;
}

}  // namespace

std::optional<std::string> MovePdf(const std::string& source, std::u16string_view target,
                                   std::string* error) {
  for (int attempt = 0; attempt < kMaxMoveTries; ++attempt) {
    const std::string path = ToDiskPath(UniqueFilePath(target));
    const int err = MoveNoReplace(source, path);
    if (err == 0) return path;
    if (err != EEXIST) {
      if (error) *error = "cannot move " + source + " to " + path + ": " + std::strerror(err);
      return std::nullopt;
    }
  }
  if (error) *error = "no free PDF name found for " + ToDiskPath(target);
  return std::nullopt;
}

}  // namespace ostrel
