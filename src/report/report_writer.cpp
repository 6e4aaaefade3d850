/*
 * Starts a report by writing its run record and kept item records, all encoded in memory first, to
 * a temporary file of this process, syncing it and renaming it over path, then reopening path for
 * appending. Append then adds one encoded record per call through that descriptor. The move
 * constructor passes the descriptor on, so only one object ever closes it.
 */
#include "report/report_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/os/write_all.h"

namespace ostrel {

std::optional<ReportWriter> ReportWriter::Start(const std::string& path, const RunRecord& run,
                                                const std::vector<ItemRecord>& kept, std::string* error) {
  const ReportFormat format = FormatOfReport(path);
  std::string text = EncodeReportStart(format, run);
  for (const ItemRecord& item : kept) text += EncodeItemRecord(format, item);
  // A name of this process only, never an existing file of someone else's.
  const std::string temporary = path + ".new" + std::to_string(::getpid());
  // O_EXCL makes open fail on a name that already exists; out is then negative, so the unlink
  // below is skipped and that file stays untouched.
  const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  bool written = out >= 0 && WriteAll(out, text) && ::fsync(out) == 0;
  // Saved before close and rename can overwrite errno: the message reports err when writing failed
  // and errno when only the rename failed.
  const int err = errno;
  if (out >= 0 && ::close(out) != 0) written = false;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    *error = "cannot write the report " + path + ": " + std::strerror(written ? errno : err);
    if (out >= 0) ::unlink(temporary.c_str());
    return std::nullopt;
  }
  // The report is already replaced at this point, so a failure here returns nullopt with the new
  // content left in place.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot write the report " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return ReportWriter(path, format, fd);
}

ReportWriter::ReportWriter(ReportWriter&& other) noexcept
    : path_(std::move(other.path_)), format_(other.format_), fd_(other.fd_), error_(std::move(other.error_)) {
  // -1 keeps the moved-from object's destructor from closing the descriptor the new object now
  // owns.
  other.fd_ = -1;
}

ReportWriter::~ReportWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool ReportWriter::Append(const ItemRecord& item) {
  // After the first failure every later call returns false without writing, so no record follows a
  // failed one.
  if (!error_.empty()) return false;
  if (WriteAll(fd_, EncodeItemRecord(format_, item))) return true;
  error_ = "cannot write the report " + path_ + ": " + std::strerror(errno);
  return false;
}

}  // namespace ostrel
