// The application profile: the values the wizard keeps between runs, in sections below
// HKEY_CURRENT_USER\Software\Local AppWizard-Generated Applications18\Ostrel (the registry
// stand-in's user hive), read and written like the class library's profile calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrel::ui {

// The number of entry in section, or fallback when it is missing or unreadable.
std::uint32_t GetProfileInt(std::u16string_view section, std::u16string_view entry, std::uint32_t fallback);
// False when the hive could not be written.
bool WriteProfileInt(std::u16string_view section, std::u16string_view entry, std::uint32_t value);

std::u16string GetProfileString(std::u16string_view section, std::u16string_view entry);
bool WriteProfileString(std::u16string_view section, std::u16string_view entry, std::u16string_view value);

}  // namespace ostrel::ui
