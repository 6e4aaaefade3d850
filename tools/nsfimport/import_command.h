// The command line of nsfimport: imports Domino DXL exports into a mailbox.
//
//   nsfimport OUT.nsf [--title TITLE] [--folder NAME] SOURCE [[--folder NAME] SOURCE ...]
//
// Exit status: 0 imported, 3 imported with items marked damaged, 1 nothing imported (no OUT
// is written), 2 usage error.
#pragma once

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

namespace ostrel::nsfimport {

inline constexpr int kExitImported = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDamaged = 3;

// Runs the command with args (without the program name): progress and messages to err, the
// summary to out. stop (when given) ends the import, which then writes nothing.
int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::atomic<bool>* stop = nullptr, bool terminal = false);

}  // namespace ostrel::nsfimport
