// Internal: the stand-in's "Notes installation": the folder S/notes with its notes.ini.
//
// notes.ini (keys without case; "[Notes]" section lines, blank lines and lines starting with
// ';' or '#' are ignored):
//   Directory=<folder>            local data directory; relative to S/notes; default "data"
//   Server1=<name>                known servers, listed in the order of their numbers
//   Server1_Directory=<folder>    the data directory of server 1 (relative to S/notes)
//   DisableRTFFilter=1            the "nxrtf2.dll" export filter cannot be loaded
#pragma once

#include <string>
#include <vector>

#include "platform/notesapi/lnglobal.h"

namespace lnapi {

struct ServerEntry {
  std::string name;
  std::string directory;
};

struct Settings {
  std::string dataDirectory;
  std::vector<ServerEntry> servers;
  bool rtfFilterDisabled = false;
};

// S/notes and S/notes/notes.ini.
std::string InstallationFolder();
std::string IniPath();

// Makes sure the installation is usable: creates S/notes with a default notes.ini and the
// data directory when S/notes does not exist yet. LNERR_NO_INSTALLATION when it cannot.
LNSTATUS PrepareInstallation();

// Reads notes.ini. LNERR_NO_INSTALLATION when it cannot be read.
LNSTATUS LoadSettings(Settings* settings);

// The data directory of a server (case-insensitive name); "" is the local data directory.
// LNERR_SERVER_UNKNOWN for a server that notes.ini does not list.
LNSTATUS ServerDirectory(const std::string& server, std::string* directory);

}  // namespace lnapi
