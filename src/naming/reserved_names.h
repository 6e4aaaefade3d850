// Paths that count as taken though nothing exists there yet. A worker that converts a later
// part of a folder while another worker converts the entries before it reserves the names
// those earlier entries will take, so that the unique names it gives (name_rules.h) are the
// ones a single process walking the whole folder would give, and never one the other worker
// is about to take. Process-wide, like the default-name counters; thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// Reserves a backslash path (a PDF or an attachment folder about to be made).
void ReserveName(std::u16string_view path);
// Whether the path is reserved.
bool NameReserved(std::u16string_view path);
// Drops every reservation (the folder part that needed them has ended).
void ClearReservedNames();

}  // namespace ostrel
