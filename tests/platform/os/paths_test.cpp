/*
 * Tests the folder functions. The runtime folder sits under XDG_RUNTIME_DIR, or under TMPDIR with
 * the effective user ID when that is unset, and it and its tmp and otemp subfolders get mode 0700.
 * Other tests cover refusing a symlink or another owner's folder, tightening a loose mode, the
 * machine and user roots taken from environment variables, and JoinPath. RuntimeDirOverride keeps
 * one test's XDG_RUNTIME_DIR change from reaching later tests.
 */
#include "platform/os/paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/test_env.h"

namespace ostrel {
namespace {

// Points XDG_RUNTIME_DIR at a test folder for one test and restores it afterwards.
class RuntimeDirOverride {
 public:
  explicit RuntimeDirOverride(const std::string& dir) : old_(::getenv("XDG_RUNTIME_DIR")) {
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  ~RuntimeDirOverride() { ::setenv("XDG_RUNTIME_DIR", old_.c_str(), 1); }

 private:
  std::string old_;
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // Only the permission bits are compared, without the file-type bits of st_mode.
  return st.st_mode & 0777;
}

TEST(Paths, PrivateFoldersAreCreated0700) {
  const std::string r = RuntimeFolder();
  EXPECT_EQ(r, std::string(::getenv("XDG_RUNTIME_DIR")) + "/ostrel");
  EXPECT_EQ(TempFolder(), r + "/tmp/");
  EXPECT_EQ(WorkFolder(), r + "/otemp/");
  // All three folders must be owner-only.
  for (const auto& dir : {r, r + "/tmp", r + "/otemp"}) EXPECT_EQ(ModeOf(dir), 0700u) << dir;
}

TEST(Paths, FallsBackToTmpdirWithUid) {
  const char* old = ::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  const std::string r = RuntimeFolder();
  ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  EXPECT_EQ(r, std::string(::getenv("TMPDIR")) + "/ostrel-" + std::to_string(::geteuid()));
}

TEST(Paths, RefusesSymlinkedRuntimeFolder) {
  const std::string base = test::MakeTempFolder();
  const std::string elsewhere = test::MakeTempFolder();
  // The ostrel entry is a symlink to another folder. RuntimeFolder must refuse it with a PathError
  // whose text mentions a symbolic link.
  ASSERT_EQ(::symlink(elsewhere.c_str(), (base + "/ostrel").c_str()), 0);
  RuntimeDirOverride env(base);
  try {
    RuntimeFolder();
    FAIL() << "symlink accepted";
  } catch (const PathError& e) {
    EXPECT_NE(std::string(e.what()).find("symbolic link"), std::string::npos);
  }
}

TEST(Paths, TightensLooseModeOnOwnFolder) {
  const std::string base = test::MakeTempFolder();
  ASSERT_EQ(::mkdir((base + "/ostrel").c_str(), 0777), 0);
  ::chmod((base + "/ostrel").c_str(), 0777);
  RuntimeDirOverride env(base);
  RuntimeFolder();
  EXPECT_EQ(ModeOf(base + "/ostrel"), 0700u);
}

TEST(Paths, RefusesFolderOwnedByAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  const std::string base = test::MakeTempFolder();
  ASSERT_EQ(::mkdir((base + "/ostrel").c_str(), 0700), 0);
  // RuntimeFolder must refuse an ostrel folder whose owner is not the running user.
  ASSERT_EQ(::chown((base + "/ostrel").c_str(), 65534, 65534), 0);
  RuntimeDirOverride env(base);
  EXPECT_THROW(RuntimeFolder(), PathError);
}

TEST(Paths, MachineAndUserSides) {
  EXPECT_EQ(MachineRoot(), std::string(::getenv("OSTREL_SYSROOT")));
  EXPECT_EQ(UserConfigRoot(), std::string(::getenv("XDG_CONFIG_HOME")) + "/ostrel");
  EXPECT_EQ(SystemDirectory(), MachineRoot() + "/windows/system32");
  const char* old = ::getenv("OSTREL_SYSROOT");
  const std::string saved = old;
  ::unsetenv("OSTREL_SYSROOT");
  // Without OSTREL_SYSROOT the machine root falls back to XDG_DATA_HOME/ostrel.
  EXPECT_EQ(MachineRoot(), std::string(::getenv("XDG_DATA_HOME")) + "/ostrel");
  ::setenv("OSTREL_SYSROOT", saved.c_str(), 1);
}

TEST(Paths, JoinPath) {
  EXPECT_EQ(JoinPath("a", "b"), "a/b");
  // A slash on each side of the join collapses to one, and an empty first part adds no slash.
  EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
}

}  // namespace
}  // namespace ostrel
