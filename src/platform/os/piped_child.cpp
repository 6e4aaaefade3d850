/*
 * Starts a child whose input is an anonymous pipe and whose output comes back through a FIFO, and
 * reads that output line by line without blocking. Start makes the FIFO and opens its read end
 * before Process::Start opens the write end for the child, so both ends exist before the name is
 * unlinked. ReadLines keeps an unfinished line in partial_ between calls.
 */
#include "platform/os/piped_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ostrel {

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::optional<PipedChild> PipedChild::Start(const std::string& program, const std::vector<std::string>& args,
                                            const std::string& fifo_path, std::string* error) {
  ::unlink(fifo_path.c_str());
  if (::mkfifo(fifo_path.c_str(), 0600) != 0) {
    *error = "cannot make " + fifo_path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Opened for reading without blocking, so that the open does not wait for the child.
  int out_fd = ::open(fifo_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  int input[2];
  if (out_fd < 0 || ::pipe2(input, O_CLOEXEC) != 0) {
    *error = "cannot open the pipes of " + program + ": " + std::strerror(errno);
    CloseFd(out_fd);
    ::unlink(fifo_path.c_str());
    return std::nullopt;
  }
  SpawnOptions options;
  options.stdin_fd = input[0];
  options.stdout_path = fifo_path;
  // Process::Start opens fifo_path for writing in this process; that open does not wait, because
  // out_fd already holds the read end.
  std::optional<Process> process = Process::Start(program, args, options, error);
  ::close(input[0]);
  ::unlink(fifo_path.c_str());
  if (!process) {
    ::close(input[1]);
    CloseFd(out_fd);
    return std::nullopt;
  }
  return PipedChild(*process, input[1], out_fd);
}

PipedChild::PipedChild(PipedChild&& other) noexcept
    : process_(other.process_),
      in_fd_(other.in_fd_),
      out_fd_(other.out_fd_),
      partial_(std::move(other.partial_)) {
  other.in_fd_ = -1;
  other.out_fd_ = -1;
}

// Output still open means the child may still be running, so it is killed and reaped; a child
// whose output has ended is left for Wait.
PipedChild::~PipedChild() {
  if (out_fd_ >= 0) process_.Kill();
  CloseOutput();
  CloseInput();
}

bool PipedChild::Send(const std::string& text) {
  std::size_t done = 0;
  while (in_fd_ >= 0 && done < text.size()) {
    const ssize_t n = ::write(in_fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A failed write, such as EPIPE once the child has closed its input, closes the input, which
    // also ends the loop.
    if (n <= 0)
      CloseInput();
    else
      done += static_cast<std::size_t>(n);
  }
  return in_fd_ >= 0;
}

void PipedChild::CloseInput() { CloseFd(in_fd_); }

void PipedChild::CloseOutput() { CloseFd(out_fd_); }

bool PipedChild::ReadLines(const std::function<void(std::string_view line)>& on_line) {
  char buffer[65536];
  while (out_fd_ >= 0) {
    const ssize_t n = ::read(out_fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // EAGAIN: the child is alive but has written nothing more yet.
    if (n < 0 && errno == EAGAIN) return true;
    // Zero means every writer has closed the FIFO: the output has ended.
    if (n <= 0) break;
    partial_.append(buffer, static_cast<std::size_t>(n));
    std::size_t start = 0;
    // With partial_ "ab\ncd", on_line gets "ab" and partial_ keeps "cd" for the next read.
    for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1)
      on_line(std::string_view(partial_).substr(start, end - start));
    partial_.erase(0, start);
    // A read that did not fill the buffer emptied the pipe: the next poll tells of more, which
    // saves a read that would only find it empty.
    if (static_cast<std::size_t>(n) < sizeof buffer) return true;
  }
  CloseOutput();
  CloseInput();
  return false;
}

void PipedChild::Terminate() { ::kill(process_.Pid(), SIGTERM); }

std::vector<std::size_t> PollReadable(const std::vector<int>& fds, std::chrono::milliseconds timeout) {
  std::vector<pollfd> polled;
  polled.reserve(fds.size());
  // poll skips a negative descriptor, such as OutputFd gives after the output has ended, so the
  // returned indexes stay aligned with fds.
  for (int fd : fds) polled.push_back({fd, POLLIN, 0});
  std::vector<std::size_t> ready;
  if (::poll(polled.data(), polled.size(), static_cast<int>(timeout.count())) <= 0) return ready;
  for (std::size_t i = 0; i < polled.size(); ++i)
    if (polled[i].revents != 0) ready.push_back(i);
  return ready;
}

}  // namespace ostrel
