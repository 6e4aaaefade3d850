/*
 * Reads and writes numbers and strings in the current user's registry under the key
 * kProfileKey\section. Reads only open a key that exists and return a fallback on any failure;
 * writes create the key first, so a section appears on its first write.
 */
#include "ui/app_profile.h"

#include "platform/registry/registry.h"
#include "ui/product.h"

namespace ostrel::ui {

namespace {

std::u16string SectionKey(std::u16string_view section) {
  // For a section "S" the key is kProfileKey followed by "\S".
  std::u16string key(kProfileKey);
  key += u'\\';
  key += section;
  return key;
}

}  // namespace

std::uint32_t GetProfileInt(std::u16string_view section, std::u16string_view entry, std::uint32_t fallback) {
  RegistryKey key;
  std::uint32_t value = 0;
  // A missing section and a failed query both give fallback, so callers cannot tell them apart
  // from a stored value equal to fallback.
  if (key.Open(Hive::CurrentUser, SectionKey(section)) != kErrorSuccess) return fallback;
  if (key.QueryNumber(entry, value) != kErrorSuccess) return fallback;
  return value;
}

bool WriteProfileInt(std::u16string_view section, std::u16string_view entry, std::uint32_t value) {
  RegistryKey key;
  // Create rather than Open, so writing works before the section exists; false when either step
  // fails.
  return key.Create(Hive::CurrentUser, SectionKey(section)) == kErrorSuccess &&
         key.SetNumber(entry, value) == kErrorSuccess;
}

std::u16string GetProfileString(std::u16string_view section, std::u16string_view entry) {
  RegistryKey key;
  std::u16string value;
  // Failure returns an empty string, the same as a stored empty value.
  if (key.Open(Hive::CurrentUser, SectionKey(section)) != kErrorSuccess) return {};
  if (key.QueryString(entry, value) != kErrorSuccess) return {};
  return value;
}

bool WriteProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view value) {
  RegistryKey key;
  return key.Create(Hive::CurrentUser, SectionKey(section)) == kErrorSuccess &&
         key.SetString(entry, value) == kErrorSuccess;
}

}  // namespace ostrel::ui
