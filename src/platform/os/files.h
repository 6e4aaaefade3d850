// Whole-file writes and bounded reads of the private files the system keeps in its work folders.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrel {

// Writes all of bytes to fd, going on after interrupted or partial writes. False (errno set) on
// a write error.
bool WriteAll(int fd, std::string_view bytes);

// Creates or truncates the file at path with mode (a symlink at path is refused) and writes
// bytes to it. False (errno set) when it cannot be opened or written whole; a partly written
// file is removed.
bool WriteFileBytes(const std::string& path, std::string_view bytes, unsigned mode = 0600);

// The bytes of the file at path (a symlink is refused); nullopt when it cannot be read or holds
// more than max_size bytes.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t max_size);

}  // namespace ostrel
