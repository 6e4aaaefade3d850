/*
 * Keeps the installation folder under the machine root and its notes.ini, from which the data
 * directory, the numbered servers and the RTF filter setting are read. PrepareInstallation makes
 * the folder with a default notes.ini when it is missing, then the data directory. LoadSettings
 * rereads the file on every call, and ServerDirectory uses it to map a server name to its folder.
 */
#include "platform/notesapi/installation.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/os/ini_text.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace lnapi {

namespace {

constexpr const char* kDefaultIni =
    "[Notes]\n"
    "; Notes stand-in settings. Servers are listed as\n"
    ";   Server1=Mail01/Acme\n"
    ";   Server1_Directory=/srv/domino/data\n"
    "Directory=data\n";

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Absolute paths stay as they are; others are taken relative to the installation folder, so the
// default "data" becomes a data folder inside it.
std::string Resolve(const std::string& dir) {
  return !dir.empty() && dir[0] == '/' ? dir : ostrel::JoinPath(InstallationFolder(), dir);
}

}  // namespace

std::string InstallationFolder() { return ostrel::JoinPath(ostrel::MachineRoot(), "notes"); }

std::string IniPath() { return ostrel::JoinPath(InstallationFolder(), "notes.ini"); }

LNSTATUS PrepareInstallation() {
  const std::string folder = InstallationFolder();
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    // Only a newly made folder gets the default notes.ini; an existing folder without one fails
    // later in LoadSettings.
    if (!ostrel::MakeFolders(folder)) return LNERR_NO_INSTALLATION;
    std::ofstream ini(IniPath(), std::ios::binary);
    ini << kDefaultIni;
    if (!ini.flush()) return LNERR_NO_INSTALLATION;
  } else if (!S_ISDIR(st.st_mode)) {
    return LNERR_NO_INSTALLATION;
  }
  Settings settings;
  if (LoadSettings(&settings) != LNNOERROR) return LNERR_NO_INSTALLATION;
  if (!IsDirectory(settings.dataDirectory) && !ostrel::MakeFolders(settings.dataDirectory))
    return LNERR_NO_INSTALLATION;
  return LNNOERROR;
}

LNSTATUS LoadSettings(Settings* settings) {
  std::ifstream in(IniPath(), std::ios::binary);
  // Opening a folder as a stream can succeed, so a folder named notes.ini is refused here.
  if (!in || IsDirectory(IniPath())) return LNERR_NO_INSTALLATION;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return LNERR_NO_INSTALLATION;
  // Entries of every section count, as Notes reads its one [Notes] section.
  std::map<std::string, std::string> values;
  const std::string content = text.str();
  ostrel::ReadIniText(
      std::string_view(content), ostrel::IniSyntax{";#", true}, [](std::string_view) {},
      [&](std::string_view, std::string_view name, std::string_view value) {
        // Names are lower-cased and the last occurrence wins, across sections and letter case.
        values[Lower(std::string(name))] = value;
      });
  *settings = Settings{};
  const auto dir = values.find("directory");
  settings->dataDirectory = Resolve(dir != values.end() && !dir->second.empty() ? dir->second : "data");
  std::vector<std::pair<long, std::string>> numbered;
  for (const auto& [key, value] : values) {
    // Keys must be "server" plus at most nine digits, which keeps stol in range;
    // "server1_directory" fails the digit test and is skipped.
    if (key.rfind("server", 0) != 0 || key.size() == 6 || value.empty()) continue;
    const std::string digits = key.substr(6);
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    numbered.emplace_back(std::stol(digits), digits);
  }
  // Ordered by number, so Server2 comes before Server10; "server01" and "server1" both stay,
  // ordered by their digits.
  std::sort(numbered.begin(), numbered.end());
  for (const auto& [number, digits] : numbered) {
    const auto d = values.find("server" + digits + "_directory");
    settings->servers.push_back(
        {values["server" + digits], d == values.end() || d->second.empty() ? "" : Resolve(d->second)});
  }
  const auto filter = values.find("disablertffilter");
  // Any value except "0" or empty disables the filter.
  settings->rtfFilterDisabled = filter != values.end() && filter->second != "0" && !filter->second.empty();
  return LNNOERROR;
}

LNSTATUS ServerDirectory(const std::string& server, std::string* directory) {
  Settings settings;
  if (LNSTATUS st = LoadSettings(&settings)) return st;
  if (server.empty()) {
    *directory = settings.dataDirectory;
    return LNNOERROR;
  }
  for (const ServerEntry& entry : settings.servers) {
    if (ostrel::EqualsNoCase(ostrel::W(entry.name), ostrel::W(server))) {
      *directory = entry.directory;
      // A listed server without a directory, or whose directory is not a folder, counts as not
      // responding; a name that is not listed is unknown.
      return entry.directory.empty() || !IsDirectory(entry.directory) ? LNERR_SERVER_NOT_RESPONDING
                                                                      : LNNOERROR;
    }
  }
  return LNERR_SERVER_UNKNOWN;
}

}  // namespace lnapi
