// dxlimport_bench: imports generated DXL exports (nsfgen --dxl, bench profile) with
// nsfimport, and prints documents per second and nsfimport's peak resident memory, so that
// memory can be seen to stay flat as exports grow.
//   dxlimport_bench [N ...]      (default 1000 10000)
// Both programs run as children of this small process (a child's peak memory counts that
// of its parent's address space up to its start), each run in a temporary folder of its own,
// removed at the end.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Figures {
  long documents = 0;
  double seconds = 0;
  double peakMiB = 0;
  double exportMiB = 0;
};

// Runs a program beside this one with its output to outPath; false unless it exits with 0.
bool Run(const std::string& program, std::vector<std::string> args, const std::string& outPath,
         struct rusage* usage) {
  const std::string path = (fs::read_symlink("/proc/self/exe").parent_path() / program).string();
  args.insert(args.begin(), path);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = 0;
  const bool ok = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
                  ::wait4(pid, &status, 0, usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return ok;
}

bool Measure(int items, Figures* f) {
  char pattern[] = "/tmp/dxlimport-bench-XXXXXX";
  if (!::mkdtemp(pattern)) return false;
  const std::string dir = pattern;
  struct rusage usage {};
  bool ok = Run("nsfgen", {"--dxl", "--profile", "bench", "--items", std::to_string(items), dir + "/exports"},
                dir + "/log", &usage);
  if (ok) {
    for (const auto& e : fs::recursive_directory_iterator(dir + "/exports"))
      if (e.is_regular_file()) f->exportMiB += static_cast<double>(e.file_size()) / (1 << 20);
    const auto start = std::chrono::steady_clock::now();
    ok = Run("nsfimport", {dir + "/out.nsf", dir + "/exports"}, dir + "/summary", &usage);
    f->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f->peakMiB = static_cast<double>(usage.ru_maxrss) / 1024;
    std::ifstream in(dir + "/summary");
    std::string word;
    in >> word >> f->documents;  // "Imported N documents ..."
    ok = ok && word == "Imported";
  }
  fs::remove_all(dir);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1000, 10000};
  std::printf("%10s %10s %10s %10s %12s %14s\n", "items", "documents", "DXL MiB", "seconds", "documents/s",
              "peak RSS MiB");
  for (int items : counts) {
    Figures f;
    if (!Measure(items, &f)) {
      std::fprintf(stderr, "dxlimport_bench: the export or import of %d items failed\n", items);
      return 1;
    }
    std::printf("%10d %10ld %10.1f %10.2f %12.0f %14.1f\n", items, f.documents, f.exportMiB, f.seconds,
                static_cast<double>(f.documents) / f.seconds, f.peakMiB);
  }
  return 0;
}
