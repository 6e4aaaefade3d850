// Where the system keeps its files on Linux.
//
//  R  private runtime folder: $XDG_RUNTIME_DIR/ostrel, else ${TMPDIR:-/tmp}/ostrel-<uid>.
//     Mode 0700; refused when it is a symlink or owned by another user.
//  S  machine side: $OSTREL_SYSROOT, else ${XDG_DATA_HOME:-~/.local/share}/ostrel.
//  U  user side: ${XDG_CONFIG_HOME:-~/.config}/ostrel.
//
// The work files of one conversion live below the run folder (R unless a run has its own
// folder, see RunFolder): "tmp/" is the user's temporary folder, "otemp/" the work folder.
#pragma once

#include <stdexcept>
#include <string>

namespace ostrel {

// Raised when a private folder cannot be made safe (symlink, foreign owner, cannot create).
class PathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// R, created on first use. Throws PathError with a message naming the folder and the reason.
std::string RuntimeFolder();

// The folder that holds this process's work files: R, or the private folder of the
// conversion run that started this process (see paths.cpp). Created and checked like R.
std::string RunFolder();

// The user's temporary folder (RunFolder()/tmp) and the work folder (RunFolder()/otemp),
// each created with mode 0700 on first use. Both end with "/".
std::string TempFolder();
std::string WorkFolder();

// S and U (not created here). Neither ends with "/".
std::string MachineRoot();
std::string UserConfigRoot();

// Stand-ins for the Windows and system directories, below S. Neither ends with "/".
std::string WindowsDirectory();
std::string SystemDirectory();

// Creates dir (and missing parents) with mode 0700 and checks that the final folder is a real
// directory owned by this user, not a symlink. Throws PathError otherwise.
void EnsurePrivateFolder(const std::string& dir);

// Creates dir and missing parents (mode 0755 unless given); true when it exists afterwards.
bool MakeFolders(const std::string& dir, unsigned mode = 0755);

// Joins two path pieces with exactly one "/" between them.
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace ostrel
