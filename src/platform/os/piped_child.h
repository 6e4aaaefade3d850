// A child program that this process talks to in lines: its standard input is a pipe that this
// process writes, its standard output comes back through a named pipe (FIFO) that this process
// reads without blocking, so that one loop can wait on many children at once (PollReadable).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/process.h"

namespace ostrel {

class PipedChild {
 public:
  // Starts program with args. fifo_path names the FIFO to make for its output, in a folder only
  // this user can write; the name is removed again as soon as both ends are open. nullopt, with
  // *error saying why, when the pipes or the child cannot be made.
  static std::optional<PipedChild> Start(const std::string& program, const std::vector<std::string>& args,
                                         const std::string& fifo_path, std::string* error);

  PipedChild(PipedChild&& other) noexcept;
  PipedChild& operator=(PipedChild&&) = delete;
  PipedChild(const PipedChild&) = delete;
  // Kills a child whose output has not ended, and closes both pipes.
  ~PipedChild();

  pid_t Pid() const { return process_.Pid(); }

  // Writes the whole text to the child's input. False when the input is closed or the child
  // has stopped reading (it has ended); the input is then closed. Callers ignore SIGPIPE while
  // they write (IgnoredSigpipe).
  bool Send(const std::string& text);
  // Closes the child's input: it sees end of input.
  void CloseInput();
  bool InputOpen() const { return in_fd_ >= 0; }

  // The descriptor to poll for the child's output; -1 once its output has ended.
  int OutputFd() const { return out_fd_; }
  bool OutputOpen() const { return out_fd_ >= 0; }

  // Reads what the child has written so far and hands every complete line (without its line
  // feed) to on_line. Returns false when the output has ended (the child closed it or died);
  // both pipes are then closed.
  bool ReadLines(const std::function<void(std::string_view line)>& on_line);

  // Asks the child to stop (SIGTERM).
  void Terminate();

  // Waits for the child to end: its exit status as Process::Wait.
  int Wait() { return process_.Wait(); }

 private:
  PipedChild(Process process, int in_fd, int out_fd) : process_(process), in_fd_(in_fd), out_fd_(out_fd) {}
  void CloseOutput();

  Process process_;
  int in_fd_;
  int out_fd_;
  std::string partial_;  // the start of a line still to be completed
};

// Waits up to timeout until one of fds has something to read (or has ended). Returns the
// indexes of those that have; empty on timeout or when a signal interrupted the wait.
std::vector<std::size_t> PollReadable(const std::vector<int>& fds, std::chrono::milliseconds timeout);

}  // namespace ostrel
