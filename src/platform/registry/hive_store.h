// Reading and atomically rewriting the hive files on disk.
#pragma once

#include <functional>
#include <string>

#include "platform/registry/reg_tree.h"
#include "platform/registry/registry.h"

namespace ostrel::registry {

// S/registry/HKLM.reg or U/HKCU.reg.
std::string HivePath(Hive hive);

// Reads the hive as stored (a missing file is an empty hive). Returns a Windows status:
// kErrorBadDb for a malformed file, kErrorAccessDenied or kErrorRegistryIo when it cannot
// be read; error then names the file and the reason.
long LoadHive(Hive hive, RegNode& root, std::string& error);

// Whether the hive may be written. A hive file without any write permission bit is read-only
// for everybody, the superuser included (like Windows' read-only attribute); otherwise the
// file and its folder must be writable for this user.
long CheckWritable(Hive hive, std::string& error);

// Read-modify-write under an exclusive lock on "<hive>.lock": re-reads the hive, lets change
// edit it, and when change returns kErrorSuccess and sets *changed, writes the result to a
// temporary file, syncs it and renames it over the hive. A malformed hive is never rewritten.
using HiveChange = std::function<long(RegNode& root, bool& changed)>;
long UpdateHive(Hive hive, const HiveChange& change, std::string& error);

}  // namespace ostrel::registry
