/*
 * Creates numbered spool files and hands them to a port's monitor process. Create takes the next
 * id from a locked counter file shared by all runs, then creates an empty 0600 file "<id>.spl" in
 * the run's own spool folder. The caller writes that file through SpoolPath; Submit opens it,
 * unlinks it and starts the monitor with the open descriptor as standard input, and Wait collects
 * the exit code. Moves hand over the path and the monitor, so a moved-from job neither removes the
 * file nor holds the process.
 */
#include "platform/spooler/print_job.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "platform/spooler/spooler.h"

namespace ostrel::spooler {

namespace {

// Job ids are counted in R's spool folder, shared by every run; the spool files themselves
// lie in the run's own folder, so that those of a run that was killed go with its folder.
std::string SpoolFolder(const std::string& base) {
  std::string dir = JoinPath(base, "spool");
  EnsurePrivateFolder(dir);
  return dir;
}

// The next job id, counted in a file under a lock so that concurrent jobs never share one.
int NextJobId(const std::string& folder, std::string* error) {
  const std::string path = JoinPath(folder, "jobid");
  // O_NOFOLLOW makes the open fail when the path is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // The exclusive lock blocks until other holders close the file, and is released by the close
  // below.
  if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
    if (error) *error = "cannot lock " + path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return 0;
  }
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  // A missing or empty counter starts at 1 and "41" gives 42; a result of zero or less, such as
  // from a negative number in the file, restarts at 1.
  int id = (n > 0 ? std::atoi(buf) : 0) + 1;
  if (id <= 0) id = 1;
  const std::string text = std::to_string(id);
  // Truncating first leaves no digits of an old, longer value behind, as when the id restarts at
  // 1.
  const bool ok = ::ftruncate(fd, 0) == 0 &&
                  ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!ok) {
    if (error) *error = "cannot update " + path;
    return 0;
  }
  return id;
}

}  // namespace

std::optional<PrintJob> PrintJob::Create(std::string* error) {
  try {
    const int id = NextJobId(SpoolFolder(RuntimeFolder()), error);
    // Zero means NextJobId failed and has already set error.
    if (id == 0) return std::nullopt;
    const std::string path = JoinPath(SpoolFolder(RunFolder()), std::to_string(id) + ".spl");
    // O_TRUNC empties a leftover file of the same name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      if (error) *error = "cannot create spool file " + path + ": " + std::strerror(errno);
      return std::nullopt;
    }
    ::close(fd);
    // The descriptor is closed; the file is opened again by its path for writing and for Submit.
    return PrintJob(id, path);
  } catch (const PathError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

PrintJob::PrintJob(PrintJob&& o) noexcept
    : id_(o.id_), spool_path_(std::move(o.spool_path_)), monitor_(o.monitor_), exit_code_(o.exit_code_) {
  // Clearing the path keeps the moved-from destructor from unlinking the file, and resetting the
  // monitor makes it report not submitted.
  o.spool_path_.clear();
  o.monitor_.reset();
}

PrintJob& PrintJob::operator=(PrintJob&& o) noexcept {
  if (this != &o) {
    // Removes this object's own unsubmitted spool file before taking over the other's.
    Discard();
    id_ = o.id_;
    spool_path_ = std::move(o.spool_path_);
    monitor_ = o.monitor_;
    exit_code_ = o.exit_code_;
    o.spool_path_.clear();
    o.monitor_.reset();
  }
  return *this;
}

PrintJob::~PrintJob() { Discard(); }

void PrintJob::Discard() {
  // After Submit the path is already empty, so a submitted job's destructor removes nothing.
  if (!spool_path_.empty()) ::unlink(spool_path_.c_str());
  spool_path_.clear();
}

bool PrintJob::Submit(const std::u16string& port, std::string* error) {
  std::u16string monitor;
  std::string program;
  if (!FindPortMonitor(port, monitor, program)) {
    if (error) *error = "the port " + N(port) + " has no installed monitor";
    Discard();
    return false;
  }
  const int fd = ::open(spool_path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // Unlinked right after opening: the open descriptor still reads the data, so the name goes at
  // once; if the open failed, the file is removed all the same.
  Discard();
  if (fd < 0) {
    if (error) *error = "cannot open the spooled job: " + std::string(std::strerror(errno));
    return false;
  }
  SpawnOptions options;
  options.stdin_fd = fd;
  monitor_ = Process::Start(program, {N(port)}, options, error);
  ::close(fd);
  return monitor_.has_value();
}

std::optional<JobResult> PrintJob::Wait(std::chrono::milliseconds timeout) {
  if (!monitor_) return std::nullopt;
  if (!exit_code_) {
    // The exit code is kept, so later calls return the same result without waiting again.
    exit_code_ = monitor_->WaitFor(timeout);
    if (!exit_code_) return std::nullopt;
  }
  return JobResult{id_, *exit_code_};
}

}  // namespace ostrel::spooler
