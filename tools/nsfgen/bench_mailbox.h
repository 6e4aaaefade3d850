// The setting of the benchmarks: a private temporary machine folder (so a benchmark leaves the
// user's installation alone) holding a generated bench mailbox.
#pragma once

#include <string>

namespace ostrel::nsfgen {

struct BenchMailbox {
  std::string folder;     // the temporary folder, made the process's machine folder
  std::string path;       // the mailbox in it
  double generateMs = 0;  // how long writing the mailbox took
};

// Makes the folder "/tmp/<name>-XXXXXX", points OSTREL_SYSROOT (and XDG_RUNTIME_DIR, for the
// engine's runtime files) at it, and writes a bench mailbox of items there. False with error
// set when either fails; the caller removes the folder when done.
bool MakeBenchMailbox(const std::string& name, int items, BenchMailbox* mailbox, std::string* error);

}  // namespace ostrel::nsfgen
