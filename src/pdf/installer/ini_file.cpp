/*
 * Keeps an INI file open by descriptor and its parsed sections in memory. Open or Create sets the
 * descriptor and path, and Load reads the whole file and rebuilds the sections through
 * ReadIniText. Lookups and edits touch only memory, and Save rewrites the entire file from it.
 * Sections and keys are owned by unique_ptr in vectors, so the pointers handed out stay valid
 * until Load, LoadText or Close clears them.
 */
#include "pdf/installer/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/os/ini_text.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

// These are the same six characters the C locale's isspace accepts, tested on UTF-16 units.
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

FileError SystemFileError(const std::string& what, const std::string& path) {
  // errno is captured first because building the message could change it.
  const int code = errno;
  return FileError(what + " " + path + ": " + std::strerror(code), code);
}

}  // namespace

CIniFile::CIniFile(UserDialogs* boxes) : boxes_(boxes) {}

// An open failure here shows the message box and leaves the object closed; the constructor itself
// does not report failure.
CIniFile::CIniFile(const std::string& path, UserDialogs* boxes) : boxes_(boxes) { OpenRead(path); }

CIniFile::~CIniFile() { Close(); }

bool CIniFile::Open(const std::string& path, bool read_only) {
  // Any file already open is closed and its sections dropped first.
  Close();
  fd_ = ::open(path.c_str(), (read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd_ < 0) {
    // The same message is shown for every reason the open fails.
    if (boxes_) boxes_->ShowMessage(kMissingFileMessage, MessageIcon::Error);
    return false;
  }
  path_ = path;
  read_only_ = read_only;
  // Load may still throw FileError after a successful open.
  Load();
  return true;
}

bool CIniFile::OpenRead(const std::string& path) { return Open(path, true); }

bool CIniFile::OpenReadWrite(const std::string& path) { return Open(path, false); }

void CIniFile::Create(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // Unlike Open, a failure here throws instead of showing the message box.
  if (fd_ < 0) throw SystemFileError("cannot create", path);
  path_ = path;
  read_only_ = false;
  // Loading the freshly truncated file simply leaves no sections.
  Load();
}

void CIniFile::Load() {
  sections_.clear();
  if (fd_ < 0) return;
  std::string bytes;
  char buf[8192];
  // Seeking to the start lets a repeated Load read the whole file again after a Save has moved the
  // offset.
  if (::lseek(fd_, 0, SEEK_SET) < 0) throw SystemFileError("cannot read", path_);
  for (;;) {
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    // Interrupted reads are retried.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw SystemFileError("cannot read", path_);
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  LoadText(DecodeSingleByte(bytes));
}

void CIniFile::LoadText(std::u16string_view text) {
  sections_.clear();
  CIniSection* section = nullptr;
  ReadIniText(
      text, IniSyntax{}, [&](std::u16string_view name) { section = FindOrAddSection(name); },
      [&](std::u16string_view, std::u16string_view name, std::u16string_view value) {
        // Key lines before any section are dropped, because section is still null.
        if (section) SetValue(FindOrAddKey(section, name), value);
      });
}

CIniFile::CIniSection* CIniFile::FindSection(std::u16string_view name) const {
  // Trimming plus the case-insensitive compare let a lookup of " main " find the section stored as
  // "Main".
  const std::u16string_view wanted = Trim(name);
  for (const auto& s : sections_)
    if (EqualsNoCase(s->name_, wanted)) return s.get();
  return nullptr;
}

CIniFile::CIniSection* CIniFile::FindOrAddSection(std::u16string_view name) {
  if (CIniSection* s = FindSection(name)) return s;
  // The stored name is trimmed, so Save writes it without surrounding spaces.
  sections_.push_back(std::make_unique<CIniSection>(this, std::u16string(Trim(name))));
  return sections_.back().get();
}

CIniFile::CIniKey* CIniFile::FindKey(CIniSection* section, std::u16string_view name) const {
  if (!section) return nullptr;
  const std::u16string_view wanted = Trim(name);
  for (const auto& k : section->keys_)
    if (EqualsNoCase(k->name_, wanted)) return k.get();
  return nullptr;
}

CIniFile::CIniKey* CIniFile::FindOrAddKey(CIniSection* section, std::u16string_view name) {
  if (!section) return nullptr;
  if (CIniKey* k = FindKey(section, name)) return k;
  section->keys_.push_back(std::make_unique<CIniKey>(section, std::u16string(Trim(name))));
  return section->keys_.back().get();
}

std::u16string CIniFile::GetValue(CIniSection* section, std::u16string_view name) const {
  const CIniKey* key = FindKey(section, name);
  return key ? key->value_ : std::u16string();
}

void CIniFile::SetValue(CIniKey* key, std::u16string_view value) {
  // A null key does nothing, so passing the result of a failed FindOrAddKey is harmless.
  if (key) key->value_ = value;
}

void CIniFile::Save() {
  // Files opened for reading, or closed, are skipped without an error.
  if (read_only_ || fd_ < 0) return;
  std::u16string text;
  // Sections and keys are written in the order they were first seen, with duplicates already
  // merged.
  for (const auto& s : sections_) {
    text += u"[" + s->name_ + u"]\n";
    for (const auto& k : s->keys_) text += k->name_ + u"=" + k->value_ + u"\n";
  }
  const std::string bytes = EncodeSingleByte(text);
  // The file is truncated first so a shorter text leaves no old bytes behind.
  if (::lseek(fd_, 0, SEEK_SET) < 0 || ::ftruncate(fd_, 0) != 0)
    throw SystemFileError("cannot truncate", path_);
  std::size_t done = 0;
  // The loop continues after partial writes and retries on EINTR until every byte is out.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw SystemFileError("cannot write", path_);
    done += static_cast<std::size_t>(n);
  }
  // EINVAL from fsync, for a file that cannot be synced, is not treated as a failure.
  if (::fsync(fd_) != 0 && errno != EINVAL) throw SystemFileError("cannot flush", path_);
}

void CIniFile::Close() {
  sections_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_.clear();
  // read_only_ returns to true, so Save does nothing until the next open.
  read_only_ = true;
}

}  // namespace ostrel
