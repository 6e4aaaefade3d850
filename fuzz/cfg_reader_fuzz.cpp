// The installer's reading of its configuration file: any bytes load, and every section and key
// read can be found again by its name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pdf/installer/ini_file.h"
#include "platform/os/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ostrel::CIniFile ini;
  ini.LoadText(ostrel::DecodeSingleByte(std::string_view(reinterpret_cast<const char*>(data), size)));
  for (const auto& section : ini.Sections()) {
    if (ini.FindSection(section->Name()) != section.get()) std::abort();
    for (const auto& key : section->Keys())
      if (ini.FindKey(section.get(), key->Name()) != key.get()) std::abort();
  }
  return 0;
}
