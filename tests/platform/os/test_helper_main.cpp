// A small program the process and single-instance tests start as a child:
//   exit N | raise SIG | cat | env NAME | sleep MS | fds | lock NAME | run-folder | hold-run-folder |
//   helper-folder
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/install_layout.h"
#include "platform/os/paths.h"
#include "platform/os/single_instance.h"

namespace {

int CopyStdinToStdout() {
  char buf[65536];
  ssize_t n;
  while ((n = ::read(0, buf, sizeof buf)) > 0)
    if (::write(1, buf, static_cast<std::size_t>(n)) != n) return 2;
  return n == 0 ? 0 : 2;
}

// Prints every open descriptor number except the standard three and the listing's own.
int ListDescriptors() {
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return 2;
  while (dirent* e = ::readdir(dir)) {
    const int fd = std::atoi(e->d_name);
    if (e->d_name[0] != '.' && fd > 2 && fd != ::dirfd(dir)) std::printf("%d\n", fd);
  }
  ::closedir(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  const std::string cmd = argv[1];
  const char* arg = argc > 2 ? argv[2] : "";
  if (cmd == "exit") return std::atoi(arg);
  if (cmd == "raise") {
    ::raise(std::atoi(arg));
    return 101;
  }
  if (cmd == "cat") return CopyStdinToStdout();
  if (cmd == "env") {
    const char* v = std::getenv(arg);
    std::printf("%s", v ? v : "<unset>");
    return 0;
  }
  if (cmd == "sleep") {
    ::usleep(static_cast<useconds_t>(std::atoi(arg)) * 1000);
    return 0;
  }
  if (cmd == "fds") return ListDescriptors();
  if (cmd == "run-folder") {  // prints the run folder, or the reason it is refused (exit 4)
    try {
      std::printf("%s", ostrel::RunFolder().c_str());
      return 0;
    } catch (const ostrel::PathError& e) {
      std::printf("%s", e.what());
      return 4;
    }
  }
  if (cmd == "hold-run-folder") {  // makes a run folder, prints it and waits to be killed
    ostrel::PrivateRunFolder run;
    std::printf("%s\n", run.Path().c_str());
    std::fflush(stdout);
    for (;;) ::pause();
  }
  if (cmd == "helper-folder") {
    std::printf("%s", ostrel::HelperFolder().c_str());
    return 0;
  }
  if (cmd == "lock") return ostrel::SingleInstanceLock(arg).TryAcquire() ? 0 : 3;
  return 100;
}
