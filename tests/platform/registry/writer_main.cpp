// Writes many values into HKCU\Software\Concurrent from a separate process, so a test can run
// two at once:  registry_test_helper <prefix> <count>
// Or, in a fresh process, opens HKLM\<key>:  registry_test_helper --open-hklm <key>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/os/text.h"
#include "platform/registry/registry.h"

int main(int argc, char** argv) {
  using namespace ostrel;
  if (argc == 3 && std::strcmp(argv[1], "--open-hklm") == 0) {
    RegistryKey key;
    return key.Open(Hive::LocalMachine, W(argv[2])) == kErrorSuccess ? 0 : 1;
  }
  if (argc != 3) return 100;
  const std::u16string prefix = W(argv[1]);
  const int count = std::atoi(argv[2]);
  RegistryKey key;
  if (key.Create(Hive::CurrentUser, u"Software\\Concurrent") != kErrorSuccess) return 1;
  for (int i = 0; i < count; ++i) {
    const std::u16string name = prefix + W(std::to_string(i));
    const bool ok = key.SetString(name, u"v" + name) == kErrorSuccess &&
                    (i % 10 != 0 || RegistryKey().Create(Hive::CurrentUser,
                                                         u"Software\\Concurrent\\" + name) == kErrorSuccess);
    if (!ok) {
      std::fprintf(stderr, "write %d failed: %s\n", i, RegistryErrorText().c_str());
      return 2;
    }
  }
  return 0;
}
