// One print job on its way from the printer device context to the port: the spool file is
// written completely first (the printer's queued attribute), then handed to the port's
// monitor, which runs the port's program with the job on standard input.
//
// Spool files (mode 0600: a job holds the printed document) live in "spool/" of the run folder
// (platform/os/paths.h), so a run that is killed mid-job leaves its spool file only in its own
// folder, which goes with the next clean-up of stale run folders; job ids are counted in the
// runtime folder's "spool/" for all runs. The file is removed as soon as the monitor has it open.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/os/process.h"

namespace ostrel::spooler {

struct JobResult {
  int job_id = 0;
  // Exit code of the monitor, which is that of the port's program (as Process::Wait gives it;
  // a negative code c of the program reads as 256 + c).
  int exit_code = -1;
};

class PrintJob {
 public:
  // Allocates a job id and creates the empty spool file; nullopt with error on failure.
  static std::optional<PrintJob> Create(std::string* error);

  PrintJob(PrintJob&&) noexcept;
  PrintJob& operator=(PrintJob&&) noexcept;
  ~PrintJob();

  int Id() const { return id_; }
  const std::string& SpoolPath() const { return spool_path_; }

  // Starts the monitor of port with the spool file as its input. False with error when the
  // port has no installed monitor or the monitor cannot be started; the spool file is removed
  // either way.
  bool Submit(const std::u16string& port, std::string* error);
  bool Submitted() const { return monitor_.has_value(); }

  // Waits until the monitor (and with it the port's program) has ended; nullopt when the job
  // was not submitted or is still running after timeout.
  std::optional<JobResult> Wait(std::chrono::milliseconds timeout);

  // Drops an unsubmitted job's spool file.
  void Discard();

 private:
  PrintJob(int id, std::string path) : id_(id), spool_path_(std::move(path)) {}
  int id_;
  std::string spool_path_;
  std::optional<Process> monitor_;
  std::optional<int> exit_code_;
};

}  // namespace ostrel::spooler
