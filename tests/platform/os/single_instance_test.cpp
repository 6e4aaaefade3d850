/*
 * Checks that SingleInstanceLock keeps a second process from holding the same name, using the
 * helper's lock command, which exits 3 when TryAcquire fails, and that its lock file stays
 * directly inside the runtime folder whatever the name.
 */
#include "platform/os/single_instance.h"

#include <gtest/gtest.h>

#include "platform/os/paths.h"
#include "platform/os/process.h"

namespace ostrel {
namespace {

const std::string kHelper = OS_TEST_HELPER;
const std::string kMutex = "Global\\{991267F0-1A2B-4C3D-8E9F-0123456789AB}";

TEST(SingleInstance, SecondProcessCannotTakeHeldLock) {
  {
    SingleInstanceLock lock(kMutex);
    ASSERT_TRUE(lock.TryAcquire());
    EXPECT_TRUE(lock.TryAcquire());  // taking it again in the holder is harmless
    // The child is refused the held name but gets a different one; after the scope the name is
    // free again.
    EXPECT_EQ(RunProcess(kHelper, {"lock", kMutex}), 3);
    EXPECT_EQ(RunProcess(kHelper, {"lock", "Global\\{another}"}), 0);
  }
  EXPECT_EQ(RunProcess(kHelper, {"lock", kMutex}), 0);
  SingleInstanceLock again(kMutex);
  EXPECT_TRUE(again.TryAcquire());
}

TEST(SingleInstance, LockFileIsInRuntimeFolderWithSafeName) {
  SingleInstanceLock lock(kMutex);
  EXPECT_EQ(lock.LockPath(), RuntimeFolder() + "/Global_{991267F0-1A2B-4C3D-8E9F-0123456789AB}.lock");
  SingleInstanceLock odd("../..\\x/y");
  const std::string name = odd.LockPath().substr(RuntimeFolder().size() + 1);
  EXPECT_EQ(name.find('/'), std::string::npos) << name;
  EXPECT_NE(name.substr(0, 2), "..") << name;
  EXPECT_TRUE(odd.TryAcquire());
}

}  // namespace
}  // namespace ostrel
