/*
 * Starts child programs with posix_spawn and waits for them. Start opens the requested standard
 * files through ChildFiles and builds argv and an environment from this process's own plus
 * SpawnOptions::env. It spawns with only descriptors 0 to 2 open and default signal handling, and
 * ChildFiles then closes the parent's copies. Process caches the decoded status once reaped, so
 * Wait, WaitFor and Kill may be called in any order and repeated.
 */
#include "platform/os/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace ostrel {

namespace {

// Descriptors opened for the child; closed in the parent once the child has started.
class ChildFiles {
 public:
  // Runs on every return from Start, success or failure, so the parent never keeps the child's
  // file descriptors.
  ~ChildFiles() {
    for (int fd : fds_) ::close(fd);
  }
  // Opens path with O_CLOEXEC so that no other child started meanwhile inherits it.
  int Open(const std::string& path, int flags, std::string& why) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
      why = "cannot open " + path + ": " + std::strerror(errno);
    else
      fds_.push_back(fd);
    return fd;
  }

 private:
  std::vector<int> fds_;
};

// This process's environment with the given variables set or replaced.
std::vector<std::string> ChildEnvironment(const std::vector<std::pair<std::string, std::string>>& extra) {
  std::vector<std::string> out;
  for (char** e = environ; e && *e; ++e) {
    const std::string entry = *e;
    // An entry without "=" counts as a name in full.
    const std::string name = entry.substr(0, entry.find('='));
    const bool replaced =
        std::any_of(extra.begin(), extra.end(), [&](const auto& kv) { return kv.first == name; });
    if (!replaced) out.push_back(entry);
  }
  // Replacements come after the inherited entries, in the order given.
  for (const auto& [name, value] : extra) out.emplace_back(name).append("=").append(value);
  return out;
}

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // For example, a child killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

std::optional<Process> Process::Start(const std::string& program, const std::vector<std::string>& args,
                                      const SpawnOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Process> {
    if (error) *error = "cannot start " + program + ": " + why;
    return std::nullopt;
  };
  if (program.empty()) return fail("no program named");

  ChildFiles files;
  std::string why;
  int in_fd = options.stdin_fd;
  // A caller's stdin_fd is used as is and not added to files, so the caller keeps it and closes
  // it.
  if (in_fd < 0)
    in_fd = files.Open(options.stdin_path.empty() ? "/dev/null" : options.stdin_path, O_RDONLY, why);
  if (in_fd < 0) return fail(why);
  // Output files are created with mode 0600 if missing and appended to, never truncated.
  const int append = O_WRONLY | O_CREAT | O_APPEND;
  const int out_fd = options.stdout_path.empty() ? -1 : files.Open(options.stdout_path, append, why);
  if (!options.stdout_path.empty() && out_fd < 0) return fail(why);
  const int err_fd = options.stderr_path.empty() ? -1 : files.Open(options.stderr_path, append, why);
  if (!options.stderr_path.empty() && err_fd < 0) return fail(why);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
  if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  if (err_fd >= 0) posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  // Nothing but the three standard descriptors reaches the child, whatever else is open here.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  // The child starts with default signal handling and no blocked signals.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  // Every signal returns to its default in the child, so signals this process ignores, such as
  // SIGPIPE, are not ignored there.
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argv_text.size() + 1);
  // These pointers point into argv_text and env_text, which must live until the spawn call
  // returns.
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = ChildEnvironment(options.env);
  std::vector<char*> envp;
  envp.reserve(env_text.size() + 1);
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  // A bare name is looked up in PATH (still without a shell); anything with "/" is used as is.
  const bool search = program.find('/') == std::string::npos;
  const int rc = search ? ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data())
                        : ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // posix_spawn returns the error number itself instead of setting errno.
  if (rc != 0) return fail(std::strerror(rc));
  return Process(pid);
}

int Process::Wait() {
  if (reaped_) return status_;
  int status = 0;
  pid_t r;
  // Retried on EINTR, so a signal arriving during the wait does not end it early.
  do r = ::waitpid(pid_, &status, 0);
  while (r < 0 && errno == EINTR);
  reaped_ = true;
  // The status is cached with reaped_, so later calls return it without waiting on a pid that may
  // have been reused.
  status_ = r == pid_ ? DecodeStatus(status) : -1;
  return status_;
}

std::optional<int> Process::WaitFor(std::chrono::milliseconds timeout) {
  if (reaped_) return status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The child's end wakes a poll on its pid file descriptor at once; kernels without one
  // (before Linux 5.3) fall back to looking every few milliseconds.
  const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    // A waitpid error other than EINTR, such as ECHILD, also counts as reaped, with status -1.
    if (r == pid_ || (r < 0 && errno != EINTR)) {
      if (fd >= 0) ::close(fd);
      reaped_ = true;
      status_ = r == pid_ ? DecodeStatus(status) : -1;
      return status_;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      if (fd >= 0) ::close(fd);
      return std::nullopt;
    }
    // Rounded up, so a remainder under one millisecond does not become a zero-timeout poll that
    // spins.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (fd >= 0) {
      pollfd ready{fd, POLLIN, 0};
      ::poll(&ready, 1, static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX)));
    } else {
      std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(pause, left));
      // The fallback sleeps 1, 2, 4, 8 and 16 ms, then 20 ms each time after that.
      pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
  }
}

void Process::Kill() {
  if (reaped_) return;
  ::kill(pid_, SIGKILL);
  // Wait reaps the killed child, so it does not stay a zombie.
  Wait();
}

int RunProcess(const std::string& program, const std::vector<std::string>& args, const SpawnOptions& options,
               std::string* error) {
  auto process = Process::Start(program, args, options, error);
  return process ? process->Wait() : -1;
}

void DieWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }

std::string ExecutablePath() {
  std::string buf(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink adds no terminator, and a result that fills the buffer may be cut short, so that case
  // yields an empty string.
  if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return {};
  buf.resize(static_cast<std::size_t>(n));
  return buf;
}

std::string ExecutableFolder() {
  const std::string path = ExecutablePath();
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  // For "/prog" this gives "/", and for "/usr/bin/x" it gives "/usr/bin"; an empty path gives an
  // empty string.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace ostrel
