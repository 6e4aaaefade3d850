// The exit statuses of the command-line programs (ostrelconv, nsfimport, nsfgen), one table for
// all of them so that a script reads every program's outcome the same way.
#pragma once

namespace ostrel {

inline constexpr int kExitOk = 0;        // everything asked for came out whole
inline constexpr int kExitNotWhole = 1;  // something did not come out whole (named in the summary)
inline constexpr int kExitUsage = 2;     // the command line is wrong
inline constexpr int kExitSetup =
    3;  // a dependency or set-up is missing (printer, Ghostscript, a writable destination)
inline constexpr int kExitNoSource = 4;   // no source could be read
inline constexpr int kExitStopped = 130;  // stopped by Ctrl-C (128 + SIGINT, as shells report it)

// The EXIT STATUS paragraph of every program's --help.
inline constexpr char kExitStatusHelp[] =
    "Exit status:\n"
    "  0    everything came out whole\n"
    "  1    something did not come out whole (named in the summary)\n"
    "  2    usage error\n"
    "  3    a dependency or set-up is missing (the printer, Ghostscript, a writable\n"
    "       destination)\n"
    "  4    no source could be read\n"
    "  130  stopped by Ctrl-C\n";

}  // namespace ostrel
