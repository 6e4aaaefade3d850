/*
 * Decides whether a report, its journal or another output file may be written at a path. An absent
 * path passes; an existing one passes only when it is a regular file of ours and is not a source
 * of the run.
 */
#include "cli/report_target.h"

#include <sys/stat.h>

#include "report/item_journal.h"
#include "report/report_reader.h"

namespace ostrel::cli {

namespace {

bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  // Files are matched by device and inode, so two different paths to the same file still match.
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsOurReport(const std::string& path) {
  std::string ignored;
  return ReadReport(path, &ignored).has_value();
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool MayReplaceFile(const std::string& path, const std::vector<std::string>& sources, const char* what,
                    bool (*is_ours)(const std::string&), std::string* error) {
  struct stat st {
  }, target{};
  if (::lstat(path.c_str(), &st) != 0) return true;
  const bool reached = ::stat(path.c_str(), &target) == 0;  // through a symbolic link too
  for (const std::string& source : sources) {
    if (reached && SameFile(target, source)) {
      *error = path + " is " + source + ", a source of the run; choose another file for the " + what;
      return false;
    }
  }
  // st comes from lstat, so a symbolic link at path is refused here even when it points at a
  // report.
  if (!S_ISREG(st.st_mode) || !is_ours(path)) {
    *error =
        path + " exists and is not a " + what + " of ostrelconv; choose another file, or remove it first";
    return false;
  }
  return true;
}

bool MayWriteReportAt(const std::string& report_path, const std::vector<std::string>& sources,
                      std::string* error) {
  if (!MayReplaceFile(report_path, sources, "report", IsOurReport, error)) return false;
  // A journal belongs to the report beside it; without that report it is someone else's file.
  const bool report_there = Exists(report_path);
  // The unary plus turns each captureless lambda into the function pointer that is_ours needs; the
  // journal counts as ours only when a report already exists beside it.
  return MayReplaceFile(
      JournalPathOf(report_path), sources, "report's journal",
      report_there ? +[](const std::string&) { return true; } : +[](const std::string&) { return false; },
      error);
}

}  // namespace ostrel::cli
