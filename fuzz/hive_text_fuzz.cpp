// The registry's hive text parser: any bytes either fail with a message naming the problem, or
// give a tree whose written form reads back to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/hive_text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ostrel::registry::RegNode root;
  std::string error;
  if (!ostrel::registry::ParseHive(text, root, error)) {
    Check(!error.empty());
    return 0;
  }
  const std::string written = ostrel::registry::SerialiseHive(root);
  ostrel::registry::RegNode again;
  Check(ostrel::registry::ParseHive(written, again, error));
  Check(ostrel::registry::SerialiseHive(again) == written);
  return 0;
}
