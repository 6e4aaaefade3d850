// The command line of nsfimport: imports Domino DXL exports into a mailbox.
//
//   nsfimport OUT.nsf [--title TITLE] [--folder NAME] SOURCE [[--folder NAME] SOURCE ...]
//
// Exit status (platform/os/exit_status.h): 0 imported, 1 imported with items marked damaged or
// nothing imported (no OUT is written), 2 usage error, 4 a SOURCE cannot be read, 130 stopped.
#pragma once

#include <atomic>
#include <ostream>
#include <string>
#include <vector>

namespace ostrel::nsfimport {

// Runs the command with args (without the program name): progress and messages to err, the
// summary to out. stop (when given) ends the import, which then writes nothing.
int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const std::atomic<bool>* stop = nullptr, bool terminal = false);

}  // namespace ostrel::nsfimport
