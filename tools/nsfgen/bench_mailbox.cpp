#include "bench_mailbox.h"

#include <stdlib.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "mailbox.h"

namespace ostrel::nsfgen {

bool MakeBenchMailbox(const std::string& name, int items, BenchMailbox* mailbox, std::string* error) {
  std::string pattern = "/tmp/" + name + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) {
    *error = "cannot make a temporary folder: " + std::string(std::strerror(errno));
    return false;
  }
  mailbox->folder = buffer.data();
  ::setenv("OSTREL_SYSROOT", mailbox->folder.c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", mailbox->folder.c_str(), 1);
  mailbox->path = mailbox->folder + "/bench.nsf";

  const auto start = std::chrono::steady_clock::now();
  Options options;
  options.profile = "bench";
  options.items = items;
  if (!Generate(options, mailbox->path, nullptr, error)) return false;
  mailbox->generateMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return true;
}

}  // namespace ostrel::nsfgen
