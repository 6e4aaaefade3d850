// Where the system keeps its files on Linux.
//
//  R  private runtime folder: $XDG_RUNTIME_DIR/ostrel, else ${TMPDIR:-/tmp}/ostrel-<uid>.
//     Mode 0700; refused when it is a symlink or owned by another user.
//  S  machine side: $OSTREL_SYSROOT, else ${XDG_DATA_HOME:-~/.local/share}/ostrel.
//  U  user side: ${XDG_CONFIG_HOME:-~/.config}/ostrel.
//
// The work files of one conversion live below the run folder: "tmp/" is the user's temporary
// folder, "otemp/" the work folder. Every conversion has a private run folder of its own below
// R (see PrivateRunFolder), so that two conversions at once never share their fixed-name work
// files; programs started outside any run use R itself.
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

// The environment variable that names the private run folder of the conversion this process
// works for. Children inherit it, so the whole print chain of a conversion shares its folder.
inline constexpr char kRunFolderVariable[] = "OSTREL_RUN_DIR";

// The folder that holds this process's work files: the run folder named by kRunFolderVariable
// when it is set, else R. The variable is outside input: it is honoured only when it names an
// existing folder "run-..." directly below R that is a real directory owned by this user;
// anything else throws PathError naming the variable and the reason (never a silent fallback
// to R, which could mix two runs' files).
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

// A conversion's private run folder: R/run-<pid>-<random>, mode 0700, holding an flock()ed lock
// file for as long as the object lives. Creating one first removes the run folders of runs that
// have ended without removing theirs (their lock is no longer held: the process crashed or was
// killed), then sets kRunFolderVariable for this process; children started afterwards inherit
// it. Destroying it restores the variable's previous value and removes the folder with all it
// holds. Objects nest (the innermost one's folder is the current one); they are made and
// destroyed on one thread while no other thread reads the environment.
class PrivateRunFolder {
 public:
  // Throws PathError when R or the new folder cannot be made safe.
  PrivateRunFolder();
  ~PrivateRunFolder();
  PrivateRunFolder(const PrivateRunFolder&) = delete;
  PrivateRunFolder& operator=(const PrivateRunFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int lock_fd_ = -1;
  bool had_previous_ = false;
  std::string previous_;
};

// Removes the run folders below R whose lock nobody holds. Returns how many were removed.
// PrivateRunFolder calls it; exposed for tests and housekeeping.
int RemoveStaleRunFolders();

// Joins two path pieces with exactly one "/" between them.
std::string JoinPath(const std::string& a, const std::string& b);

}  // namespace ostrel
