// Gives each registry test its own empty machine and user folders, so the hives start empty.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "support/test_env.h"

namespace ostrel {

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_ = test::MakeTempFolder("sys");
    user_ = test::MakeTempFolder("cfg");
    ::setenv("OSTREL_SYSROOT", machine_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", user_.c_str(), 1);
    ::unsetenv("OSTREL_HIDE_GHOSTSCRIPT");
  }
  void TearDown() override { ::unsetenv("OSTREL_HIDE_GHOSTSCRIPT"); }

  std::string HklmFile() const { return machine_ + "/registry/HKLM.reg"; }
  std::string HkcuFile() const { return user_ + "/ostrel/HKCU.reg"; }

  std::string machine_;
  std::string user_;
};

}  // namespace ostrel
