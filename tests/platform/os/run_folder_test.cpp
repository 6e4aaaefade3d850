// Private run folders: creation, inheritance by children, removal, cleanup after crashed runs
// and the checks on the environment variable that names them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/os/paths.h"
#include "platform/os/process.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
const std::string kHelper = OS_TEST_HELPER;

// Runs the helper with output to a new temporary file, stores its exit status in *code and returns
// what it printed; the run-folder command prints without a newline, so the text compares directly
// with a path.
std::string Capture(const std::vector<std::string>& args, int* code) {
  const std::string out = test::MakeTempFolder() + "/out";
  SpawnOptions options;
  options.stdout_path = out;
  *code = RunProcess(kHelper, args, options);
  return test::ReadFile(out);
}

std::string EnvValue() {
  const char* v = ::getenv(kRunFolderVariable);
  return v ? v : "<unset>";
}

// lstat reads the entry itself rather than a link's target, and the mask keeps only the permission
// bits.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 0777;
}

TEST(RunFolder, ScopeMakesPrivateFolderThatChildrenShareAndRemovesIt) {
  const std::string r = RuntimeFolder();
  std::string path;
  {
    PrivateRunFolder run;
    path = run.Path();
    EXPECT_EQ(fs::path(path).parent_path().string(), r);
    // rfind starting at 0 checks a prefix: for pid 4242 the folder name must start with
    // "run-4242-".
    EXPECT_EQ(fs::path(path).filename().string().rfind("run-" + std::to_string(::getpid()) + "-", 0), 0u)
        << path;
    EXPECT_EQ(ModeOf(path), 0700u);
    EXPECT_EQ(EnvValue(), path);
    EXPECT_EQ(RunFolder(), path);
    EXPECT_EQ(TempFolder(), path + "/tmp/");
    EXPECT_EQ(WorkFolder(), path + "/otemp/");
    // A file inside means the removal at scope end has to be recursive.
    test::WriteFile(TempFolder() + "Element.rtf", "{\\rtf1}");
    int code = -1;
    // The child inherits the variable and so sees the same folder.
    EXPECT_EQ(Capture({"run-folder"}, &code), path);
    EXPECT_EQ(code, 0);
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(EnvValue(), "<unset>");
  EXPECT_EQ(RunFolder(), r);
  int code = -1;
  EXPECT_EQ(Capture({"run-folder"}, &code), r);
}

TEST(RunFolder, NestedScopesKeepTheOuterFolderAndRestoreIt) {
  PrivateRunFolder outer;
  {
    PrivateRunFolder inner;
    EXPECT_NE(inner.Path(), outer.Path());
    EXPECT_EQ(RunFolder(), inner.Path());
    EXPECT_TRUE(fs::is_directory(outer.Path())) << "a live run's folder was taken for stale";
  }
  EXPECT_EQ(RunFolder(), outer.Path());
  // Both folders belong to this live process, so neither counts as stale.
  EXPECT_EQ(RemoveStaleRunFolders(), 0);
  EXPECT_TRUE(fs::is_directory(outer.Path()));
}

// Starts a helper that makes a run folder and waits; returns the folder it printed.
std::string HoldRunFolder(std::optional<Process>& holder) {
  const std::string out = test::MakeTempFolder() + "/out";
  SpawnOptions options;
  options.stdout_path = out;
  holder = Process::Start(kHelper, {"hold-run-folder"}, options);
  EXPECT_TRUE(holder.has_value());
  // Up to 500 polls 10 ms apart, about 5 seconds; only text ending in the newline counts, so a
  // half-written path is never returned.
  for (int i = 0; i < 500; ++i) {
    const std::string text = test::FileExists(out) ? test::ReadFile(out) : "";
    if (!text.empty() && text.back() == '\n') return text.substr(0, text.size() - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "the helper printed no run folder";
  return {};
}

TEST(RunFolder, FoldersOfKilledRunsAreRemovedAndLiveOnesKept) {
  std::optional<Process> alive, killed;
  const std::string alive_path = HoldRunFolder(alive);
  const std::string killed_path = HoldRunFolder(killed);
  ASSERT_FALSE(killed_path.empty());
  test::WriteFile(killed_path + "/NewRtf1.rtf", "left behind");
  // A killed process runs no destructor, so its folder stays behind with the file in it.
  killed->Kill();
  EXPECT_TRUE(fs::is_directory(killed_path)) << "a killed process cannot clean up";

  {
    PrivateRunFolder next;  // cleans up before it makes its own
    EXPECT_FALSE(fs::exists(killed_path));
    EXPECT_TRUE(fs::is_directory(alive_path));
  }
  alive->Kill();
  // Once the second holder is killed its folder is stale too, and the count is 1.
  EXPECT_EQ(RemoveStaleRunFolders(), 1);
  EXPECT_FALSE(fs::exists(alive_path));
}

TEST(RunFolder, CleanupTouchesOnlyOwnRunFolders) {
  const std::string r = RuntimeFolder();
  const std::string outside = test::MakeTempFolder();
  test::WriteFile(outside + "/keep.pdf", "x");
  // A link named like a run folder and pointing outside; cleanup must neither remove it nor follow
  // it into the folder it names.
  ASSERT_EQ(::symlink(outside.c_str(), (r + "/run-1-aa").c_str()), 0);
  ASSERT_TRUE(MakeFolders(r + "/running-notes"));
  ASSERT_TRUE(MakeFolders(r + "/run-2-bb/tmp"));  // died before its lock file existed
  // Changing the owner needs root, so the other-owner case is set up and checked only when running
  // as root.
  if (::geteuid() == 0) {
    ASSERT_TRUE(MakeFolders(r + "/run-3-cc", 0700));
    ASSERT_EQ(::chown((r + "/run-3-cc").c_str(), 65534, 65534), 0);
  }

  // Only run-2-bb is removed: the link, the name not of the form run-, and the folder of another
  // owner all stay.
  EXPECT_EQ(RemoveStaleRunFolders(), 1);
  EXPECT_FALSE(fs::exists(r + "/run-2-bb"));
  EXPECT_TRUE(fs::is_symlink(r + "/run-1-aa"));
  EXPECT_TRUE(test::FileExists(outside + "/keep.pdf"));
  EXPECT_TRUE(fs::is_directory(r + "/running-notes"));
  if (::geteuid() == 0) {
    EXPECT_TRUE(fs::is_directory(r + "/run-3-cc"));
  }
  fs::remove(r + "/run-1-aa");
  fs::remove_all(r + "/run-3-cc");
}

TEST(RunFolder, RefusesVariableThatNamesNoPrivateRunFolder) {
  const std::string r = RuntimeFolder();
  const std::string outside = test::MakeTempFolder();
  ::chmod(outside.c_str(), 0700);
  ASSERT_TRUE(MakeFolders(outside + "/run-9-ab", 0700));
  ASSERT_EQ(::symlink(outside.c_str(), (r + "/run-5-ab").c_str()), 0);
  test::WriteFile(r + "/run-7-ab", "a file");
  ASSERT_TRUE(MakeFolders(r + "/run-8-ab", 0700));
  ::chmod((r + "/run-8-ab").c_str(), 0755);
  ASSERT_TRUE(MakeFolders(r + "/run-4-ab", 0700));
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown((r + "/run-4-ab").c_str(), 65534, 65534), 0);
  }

  struct Case {
    std::string value;
    std::string reason;
  };
  // Each value is wrong in exactly one way, and the reason text names it; run-5-ab/run-9-ab
  // reaches a private folder only through the link.
  std::vector<Case> cases = {
      {outside + "/run-9-ab", "not inside"},
      {r, "not inside"},
      {r + "/tmp", "not a run folder"},
      {r + "/run-9-ab/..", "not a run folder"},
      {r + "/run-5-ab/run-9-ab", "not a run folder"},
      {"run-9-ab", "not inside"},
      {r + "/run-5-ab", "symbolic link"},
      {r + "/run-6-ab", "does not exist"},
      {r + "/run-7-ab", "not a folder"},
      {r + "/run-8-ab", "open to other users"},
  };
  if (root) cases.push_back({r + "/run-4-ab", "another user"});
  for (const Case& c : cases) {
    ::setenv(kRunFolderVariable, c.value.c_str(), 1);
    try {
      RunFolder();
      ADD_FAILURE() << "accepted " << c.value;
    } catch (const PathError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(kRunFolderVariable), std::string::npos) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << c.value << ": " << message;
    }
    EXPECT_THROW(TempFolder(), PathError) << c.value;
    int code = -1;
    Capture({"run-folder"}, &code);
    // A child given the same variable refuses it as well, exiting 4 from the helper's run-folder
    // command.
    EXPECT_EQ(code, 4) << "a child accepted " << c.value;
  }
  ::unsetenv(kRunFolderVariable);
  EXPECT_EQ(ModeOf(r + "/run-8-ab"), 0755u) << "a refused folder is left as it is";
  EXPECT_TRUE(fs::is_directory(outside + "/run-9-ab"));
  fs::remove(r + "/run-5-ab");
  fs::remove(r + "/run-7-ab");
  fs::remove_all(r + "/run-8-ab");
  fs::remove_all(r + "/run-4-ab");
}

}  // namespace
}  // namespace ostrel
