/*
 * Supplies the shared helpers of the tests: the process root folder that the shared main sets,
 * numbered temporary folders below it, whole-file reading and writing, capturing a shell command's
 * output, normalised pdftotext output, and running a function in a child that sees one folder
 * read-only. Most helpers throw std::runtime_error when they cannot create, write or start
 * something.
 */
#include "test_env.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ostrel::test {

// Empty until the shared main stores the mkdtemp folder here before any test runs.
std::string& MutableTestRoot() {
  static std::string root;
  return root;
}

const std::string& TestRoot() { return MutableTestRoot(); }

std::string MakeTempFolder(const std::string& hint) {
  // One counter is shared by every hint, so names stay unique in the process:
  // MakeTempFolder("det") and then MakeTempFolder("std") give det0 and std1. mkdir fails on an
  // existing name, and the call then throws.
  static std::atomic<int> counter{0};
  const std::string dir = TestRoot() + "/" + hint + std::to_string(counter++);
  if (::mkdir(dir.c_str(), 0700) != 0) throw std::runtime_error("cannot create " + dir);
  return dir;
}

// A missing or unreadable file gives "" rather than an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string RunCapture(const std::string& command, int* exit_code) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + command);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  // A command ended by a signal reports -1. Only standard output is read, so callers append 2>&1
  // to capture errors too.
  if (exit_code) *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

std::string BinPath(const std::string& name) { return std::string(OSTREL_BIN_DIR) + "/" + name; }

// Each code unit goes low byte first: u"Hi" gives FF FE 48 00 69 00.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

std::string NormalizedPdfText(const std::string& pdf, const std::string& password) {
  const std::string text = RunCapture(
      "pdftotext -layout " + (password.empty() ? "" : "-upw '" + password + "' ") + "'" + pdf + "' -");
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\t' || c == '\r';
    // Blanks are skipped while out is empty or already ends in a blank, which drops leading white
    // space and collapses runs: "a \n\f b" becomes "a b".
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out.push_back(blank ? ' ' : c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::optional<std::string> InReadOnlyMount(const std::string& folder,
                                           const std::function<std::string()>& body) {
  // The results file lies outside folder, so the child can still write it under the read-only
  // mount and the parent can read it afterwards.
  const std::string results = MakeTempFolder("ro-results") + "/results";
  const pid_t child = ::fork();
  if (child == 0) {
    // / is made private first so that the tmpfs mount stays out of the parent's namespace. Any
    // failure exits 77, which the parent turns into nullopt.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
      ::_exit(77);
    WriteFile(results, body());
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
  return ReadFile(results);
}

}  // namespace ostrel::test
