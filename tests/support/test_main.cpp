// Shared main of every test program: gives the process fresh HOME, XDG, TMPDIR and
// OSTREL_SYSROOT folders before any test runs, and removes them afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace ostrel::test {
std::string& MutableTestRoot();
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string tmpl = (std::filesystem::temp_directory_path() / "ostrel-test-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return 2;
  const std::string root = tmpl;
  ostrel::test::MutableTestRoot() = root;
  for (const char* sub : {"home", "runtime", "config", "data", "tmp", "sysroot"})
    std::filesystem::create_directories(root + "/" + sub);
  std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
  ::setenv("HOME", (root + "/home").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root + "/runtime").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  ::setenv("TMPDIR", (root + "/tmp").c_str(), 1);
  ::setenv("OSTREL_SYSROOT", (root + "/sysroot").c_str(), 1);
  ::unsetenv("OSTREL_HIDE_GHOSTSCRIPT");
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  if (!::getenv("OSTREL_KEEP_TEST_ROOT")) std::filesystem::remove_all(root, ec);
  return rc;
}
