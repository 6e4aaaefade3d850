/*
 * Implements the session entry points over the process-wide state: Initialize prepares the
 * installation and starts the session, InitThread and TermThread admit and dismiss threads, and
 * the other calls first pass CheckThread. Databases come back as unopened handles that carry a
 * server name, the path as the caller gave it and the path on disk. GetDatabases walks a server's
 * data directory with ListFolder, keeping paths relative to that directory and checked by
 * StaysInside, and yields them in sorted order.
 */
#include "platform/notesapi/lnsession.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/notesapi/handles.h"
#include "platform/notesapi/installation.h"
#include "platform/notesapi/status.h"
#include "platform/os/paths.h"

namespace {

bool EndsWithNsf(const std::string& name) {
  // At least one character must come before the extension: "a.NSF" qualifies, ".nsf" alone does
  // not.
  if (name.size() < 5) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".nsf";
}

// Whether a relative path stays inside its base: no empty start, no ".." component.
bool StaysInside(const std::string& path) {
  // An empty path or an absolute path is refused.
  if (path.empty() || path[0] == '/') return false;
  std::size_t start = 0;
  // Splits on '/': "a/../b" and ".." fail while "a..b/c" passes; a trailing slash gives an empty
  // last part, which is allowed.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

void ListFolder(const std::string& base, const std::string& rel, bool recurse,
                std::vector<std::string>* out) {
  const std::string dir = rel.empty() ? base : ostrel::JoinPath(base, rel);
  DIR* d = ::opendir(dir.c_str());
  // A folder that is missing or cannot be read adds nothing and reports no error.
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(d);
  // Names are sorted byte-wise within each folder before any descent, which gives the result its
  // depth-first sorted order.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string relPath = rel.empty() ? name : rel + "/" + name;
    struct stat st {};
    // Entries that lstat cannot describe are skipped silently.
    if (::lstat(ostrel::JoinPath(base, relPath).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (recurse) ListFolder(base, relPath, recurse, out);  // symbolic links are not followed
    } else if (EndsWithNsf(name)) {
      out->push_back(relPath);
    }
  }
}

LNDatabase MakeDatabase(const std::string& server, const std::string& filepath, const std::string& diskPath) {
  auto state = std::make_shared<lnapi::DatabaseState>();
  state->server = server;
  state->filepath = filepath;
  state->diskPath = diskPath;
  return LNDatabase(std::move(state));
}

}  // namespace

LNSTATUS LNNotesSession::Initialize() {
  if (LNSTATUS st = lnapi::PrepareInstallation()) return lnapi::Fail(st);
  lnapi::StartSession();
  return LNNOERROR;
}

LNSTATUS LNNotesSession::Term(LNINT) {
  lnapi::EndSession();
  return LNNOERROR;
}

LNSTATUS LNNotesSession::InitThread() {
  if (!lnapi::SessionStarted()) return lnapi::Fail(LNERR_NOT_INITIALIZED);
  lnapi::AdmitThread();
  return LNNOERROR;
}

LNSTATUS LNNotesSession::TermThread() {
  lnapi::DismissThread();
  return LNNOERROR;
}

LNSTATUS LNNotesSession::GetDatabase(const LNString& path, LNDatabase* db, const LNString& server) {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (db == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  if (path.IsNull()) return lnapi::Fail(LNERR_INVALID_PATH);
  std::string directory;
  if (LNSTATUS st = lnapi::ServerDirectory(server.Native(), &directory)) return lnapi::Fail(st);
  const std::string& p = path.Native();
  // For a server the handle's filepath stays relative to the data directory; only the disk path is
  // joined.
  if (!server.IsNull()) {
    if (!StaysInside(p)) return lnapi::Fail(LNERR_INVALID_PATH);
    *db = MakeDatabase(server.Native(), p, ostrel::JoinPath(directory, p));
    return LNNOERROR;
  }
  // p is non-empty here because IsNull was checked. A local absolute path is kept unchanged and
  // serves as both filepath and disk path.
  const std::string disk = p[0] == '/' ? p : ostrel::JoinPath(directory, p);
  *db = MakeDatabase("", disk, disk);
  return LNNOERROR;
}

LNSTATUS LNNotesSession::GetServerNames(LNText* servers) {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (servers == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  lnapi::Settings settings;
  if (LNSTATUS st = lnapi::LoadSettings(&settings)) return lnapi::Fail(st);
  std::vector<std::string> names;
  for (const lnapi::ServerEntry& s : settings.servers) names.push_back(s.name);
  servers->SetValues(std::move(names));
  return LNNOERROR;
}

LNSTATUS LNNotesSession::GetDatabases(LNDatabaseArray* dbs, const LNString& server, const LNString& directory,
                                      LNINT options) {
  if (LNSTATUS st = lnapi::CheckThread()) return lnapi::Fail(st);
  if (dbs == nullptr) return lnapi::Fail(LNERR_INVALID_PARAMETER);
  std::string base;
  if (LNSTATUS st = lnapi::ServerDirectory(server.Native(), &base)) return lnapi::Fail(st);
  // The directory is checked before dbs is cleared, so a bad directory leaves dbs as it was.
  if (!directory.IsNull() && !StaysInside(directory.Native())) return lnapi::Fail(LNERR_INVALID_PATH);
  dbs->Clear();
  // Without LNDBLIST_DATABASES, for example options 4 alone, the result is an empty array and
  // success.
  if ((options & LNDBLIST_DATABASES) == 0) return LNNOERROR;
  std::vector<std::string> paths;
  ListFolder(base, directory.Native(), (options & LNDBLIST_SUBDIRS) != 0, &paths);
  for (const std::string& rel : paths) {
    const std::string disk = ostrel::JoinPath(base, rel);
    // As in GetDatabase, local handles take the full disk path as filepath and server handles the
    // relative one.
    dbs->Append(server.IsNull() ? MakeDatabase("", disk, disk) : MakeDatabase(server.Native(), rel, disk));
  }
  return LNNOERROR;
}

LNString LNNotesSession::GetDataDirectory() const {
  lnapi::Settings settings;
  // A settings failure yields an empty string rather than a status.
  if (lnapi::LoadSettings(&settings)) return LNString();
  return LNString(settings.dataDirectory);
}
