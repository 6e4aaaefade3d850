// The registry stand-in: HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER as one text file each
// (S/registry/HKLM.reg and U/HKCU.reg). Keys are "\"-separated paths; values are strings or
// 32-bit numbers; names are compared without case. Every write re-reads the hive and replaces
// it atomically (temporary file and rename) under an exclusive file lock, so two processes
// writing at once lose nothing. Status codes are those of Windows.
//
// Ghostscript's keys "SOFTWARE\GPL Ghostscript\<version>" with "GS_DLL" and "GS_LIB" are
// answered from the installed Ghostscript when the HKLM hive holds no "SOFTWARE\GPL Ghostscript"
// key. Setting OSTREL_HIDE_GHOSTSCRIPT=1 hides the installed Ghostscript (tests, and users
// who want to see the "not installed" behaviour). Those answered keys are read-only: asking
// for write access to them gives kErrorAccessDenied.
//
// The file format is described in hive_text.h. A damaged hive file is never rewritten: every
// call on that hive fails with kErrorBadDb and RegistryErrorText() says which line is wrong.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/status_codes.h"

namespace ostrel {

enum class Hive { LocalMachine, CurrentUser };

// Why the last registry call of this thread that failed with kErrorAccessDenied, kErrorBadDb
// or kErrorRegistryIo failed (the hive file and the reason).
const std::string& RegistryErrorText();

enum class RegAccess { Read, Write, All };

class RegistryKey {
 public:
  RegistryKey();
  ~RegistryKey();
  RegistryKey(RegistryKey&&) noexcept;
  RegistryKey& operator=(RegistryKey&&) noexcept;

  // Opens an existing key; path is "\"-separated, the empty path is the hive's root.
  // kErrorFileNotFound when it does not exist; kErrorAccessDenied when write access is asked
  // and the hive file is not writable; kErrorInvalidParameter for an empty key name in path.
  // Calls on a closed key give kErrorInvalidHandle; writes through a key opened for reading
  // give kErrorAccessDenied.
  long Open(Hive hive, std::u16string_view path, RegAccess access = RegAccess::Read);
  // Opens the key for all access, creating it and its missing parents when needed.
  long Create(Hive hive, std::u16string_view path);
  void Close();
  bool IsOpen() const;

  // Name of the subkey at index (in the order the subkeys were created). kErrorNoMoreItems
  // past the last one; kErrorMoreData when the name needs max_chars characters or more
  // (a buffer of max_chars characters holds max_chars - 1 and the terminating zero).
  long EnumSubKey(std::uint32_t index, std::u16string& name, std::size_t max_chars = 256) const;

  // String value. kErrorFileNotFound when absent or not a string; kErrorMoreData when the value
  // with its terminating zero needs more than max_bytes bytes of UTF-16.
  long QueryString(std::u16string_view name, std::u16string& value, std::size_t max_bytes = 65536) const;
  long QueryNumber(std::u16string_view name, std::uint32_t& value) const;

  long SetString(std::u16string_view name, std::u16string_view value);
  long SetNumber(std::u16string_view name, std::uint32_t value);
  long DeleteValue(std::u16string_view name);
  // Deletes a subkey of this key that has no subkeys of its own (Windows' RegDeleteKey).
  long DeleteSubKey(std::u16string_view name);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace ostrel
