// prninst: installs the virtual PostScript printer chain once: the port monitor "VnPort", the
// port "OstrelPDF:" whose configuration makes the monitor run psconv for every job, the
// PostScript driver with its printer description, the printer "Vantor PS Printer", and the
// configuration file "cfg" with the Ghostscript paths. A working installation is left alone.
//
// Where things are (S = MachineRoot()):
//   installer folder          the helper programs' folder (psconv and vnmon; HelperFolder())
//   driver source folder      S/windows/system32/spool/QPSTmp64 (QPSTmp on 32-bit machines),
//                             filled by the product's setup (scripts/install-printer.sh)
//   driver directory          S/windows/system32/spool/drivers/x64/3 (spooler stand-in)
//   configuration file        S/otemp/cfg
//   profile record            S/windows/prninst.INI
//   work folder               WorkFolder() (the private runtime folder's "otemp/")
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/os/user_dialogs.h"

namespace ostrel {

struct InstallerOptions {
  // The word the first argument must match (without case).
  std::string access_word = "DMXQA";
  // Folder of psconv and the monitor program (the helper programs of the installation).
  std::string installer_folder;
  // Pause after each installation step, for the spooler to settle.
  std::chrono::milliseconds pause{1000};
};

// Options from the environment: OSTREL_PRNINST_ACCESS_WORD (default "DMXQA"),
// OSTREL_PRNINST_PAUSE_MS (default 1000), and the folder of the helper programs.
InstallerOptions DefaultInstallerOptions();

// Runs the installer over the program's arguments (argv without the program name). Writes the
// console lines to out; returns the exit code (0, or 1 when the program cannot start).
int RunInstaller(const std::vector<std::string>& args, const InstallerOptions& options, std::ostream& out,
                 UserDialogs& boxes);

}  // namespace ostrel
