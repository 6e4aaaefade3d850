// Where the parts of an installation are, found from the running program's own place, so that
// an installation works wherever it is put and never looks into the source tree:
//   installed    PREFIX/bin: ostrelconv, nsfimport, prninst (the commands people type)
//                PREFIX/libexec/ostrel: rtfprint, psconv, vnmon, ostrelwork (started by them)
//   build tree   build/bin: every program side by side
#pragma once

#include <string>

namespace ostrel {

// The folder of the helper programs: PREFIX/libexec/ostrel when the running program is a
// command of an installation (it exists beside PREFIX/bin), else the running program's own
// folder (the build tree, or a helper starting another one).
std::string HelperFolder();

// The path of the helper program name in HelperFolder().
std::string HelperProgram(const std::string& name);

// The command that sets up the printer for this user: the installation's
// ostrel-install-printer, or the checkout's scripts/install-printer.sh for a build tree.
std::string PrinterSetupCommand();

}  // namespace ostrel
