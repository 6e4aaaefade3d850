// Writing a whole buffer to a file descriptor, through short writes and interrupted calls.
#pragma once

#include <string_view>

namespace ostrel {

// True when every byte was written; false, with errno set, when a write failed.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace ostrel
