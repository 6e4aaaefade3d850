// Where a program finds the programs it starts: in PREFIX/libexec/ostrel when it is a command
// of an installation (wherever that was put), beside itself in the build tree and in the
// helpers' own folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/process.h"
#include "support/test_env.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;

const std::string kHelper = OS_TEST_HELPER;

// The helper folder that a copy of the test helper at program finds.
std::string HelperFolderOf(const std::string& program) {
  fs::create_directories(fs::path(program).parent_path());
  fs::copy_file(kHelper, program, fs::copy_options::overwrite_existing);
  SpawnOptions options;
  options.stdout_path = program + ".out";
  EXPECT_EQ(RunProcess(program, {"helper-folder"}, options), 0);
  return test::ReadFile(options.stdout_path);
}

TEST(InstallLayout, HelpersAreFoundFromTheProgramsOwnPlace) {
  const std::string root = fs::canonical(test::MakeTempFolder("layout")).string();
  const std::string prefix = root + "/moved/prefix";
  const std::string helpers = (fs::path(prefix + "/bin") / OSTREL_HELPER_FOLDER_FROM_BIN).lexically_normal();
  fs::create_directories(helpers);
  const struct {
    std::string program;
    std::string found;
  } cases[] = {
      {prefix + "/bin/ostrelconv", helpers},                  // a command of the installation
      {helpers + "/ostrelwork", helpers},                     // a helper starting another one
      {root + "/build/bin/ostrelconv", root + "/build/bin"},  // the build tree
  };
  for (const auto& c : cases) EXPECT_EQ(HelperFolderOf(c.program), c.found) << c.program;
}

}  // namespace
}  // namespace ostrel
