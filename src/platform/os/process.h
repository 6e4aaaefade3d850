// Starting programs (posix_spawn, never a shell) and finding our own folder.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

struct SpawnOptions {
  // Standard input: a file to read from (binary), or an open descriptor, or /dev/null.
  std::string stdin_path;
  int stdin_fd = -1;
  // Standard output and error: files to append to; empty keeps the parent's.
  std::string stdout_path;
  std::string stderr_path;
  // Environment variables set (or replaced) for the child on top of this process's own.
  std::vector<std::pair<std::string, std::string>> env;
};

// A started child process. Destroying a Process that was not waited for leaves the child
// running; callers that start a child wait for it.
class Process {
 public:
  // Starts program with argv = {program, args...}. On failure returns nullopt and, when
  // error is given, a message naming the program and the reason.
  static std::optional<Process> Start(const std::string& program, const std::vector<std::string>& args,
                                      const SpawnOptions& options = {}, std::string* error = nullptr);

  pid_t Pid() const { return pid_; }

  // Waits for the child to end. Returns its exit code, or 128 + signal number when a signal
  // ended it, or -1 when waiting failed.
  int Wait();

  // Waits at most timeout; nullopt when the child is still running afterwards.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);

  // Sends SIGKILL and reaps the child.
  void Kill();

 private:
  explicit Process(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  bool reaped_ = false;
  int status_ = -1;
};

// Starts a program and waits for it: its exit code as Process::Wait, or -1 when it could not
// be started (error then says why).
int RunProcess(const std::string& program, const std::vector<std::string>& args,
               const SpawnOptions& options = {}, std::string* error = nullptr);

// This process gets SIGKILL when the process that started it ends (a worker ends with the run
// it belongs to).
void DieWithParent();

// Full path of the running program (/proc/self/exe) and its folder (without trailing "/").
std::string ExecutablePath();
std::string ExecutableFolder();

}  // namespace ostrel
