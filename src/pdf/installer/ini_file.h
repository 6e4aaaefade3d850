// CIniFile: the installer's configuration file, a text file of named sections holding named
// keys with text values, kept whole in memory and written back on request.
//
// Format (single-byte text, CR LF line ends), per line after trimming white space: empty lines
// are ignored; "[name]" starts a section; "name=value" is a key of the last section (the name
// trimmed, the value everything after the first "=" as it stands); anything else, and a key
// line before the first section, is ignored. Names compare without case (A-Z) and are trimmed.
// A repeated section continues the earlier one; a repeated key replaces the earlier value.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/user_dialogs.h"

namespace ostrel {

// A file operation that failed, with the system's error number.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, int code) : std::runtime_error(what), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

class CIniFile {
 public:
  class CIniSection {
   public:
    class CIniKey {
     public:
      CIniKey(CIniSection* section, std::u16string name) : section_(section), name_(std::move(name)) {}
      const std::u16string& Name() const { return name_; }
      const std::u16string& Value() const { return value_; }
      CIniSection* Section() const { return section_; }

     private:
      friend class CIniFile;
      CIniSection* section_;
      std::u16string name_;
      std::u16string value_;
    };

    CIniSection(CIniFile* file, std::u16string name) : file_(file), name_(std::move(name)) {}
    const std::u16string& Name() const { return name_; }
    CIniFile* File() const { return file_; }
    const std::vector<std::unique_ptr<CIniKey>>& Keys() const { return keys_; }

   private:
    friend class CIniFile;
    CIniFile* file_;
    std::u16string name_;
    std::vector<std::unique_ptr<CIniKey>> keys_;
  };
  using CIniKey = CIniSection::CIniKey;

  inline static const std::u16string kMissingFileMessage =
      u"Missing configuration setting file please re-install the software.";

  // boxes (may be null) shows the message of a file that cannot be opened.
  explicit CIniFile(UserDialogs* boxes = nullptr);
  // Opens path for reading.
  CIniFile(const std::string& path, UserDialogs* boxes);
  ~CIniFile();
  CIniFile(const CIniFile&) = delete;
  CIniFile& operator=(const CIniFile&) = delete;

  // Open and load; on failure show the missing-file message and stay empty and closed.
  bool OpenRead(const std::string& path);
  bool OpenReadWrite(const std::string& path);
  // Creates or empties the file and opens it for reading and writing. Throws FileError.
  void Create(const std::string& path);

  bool IsOpen() const { return fd_ >= 0; }
  bool IsReadOnly() const { return read_only_; }

  // Re-reads the open file (dropping all sections first).
  void Load();
  // Replaces the sections with those of text (already decoded).
  void LoadText(std::u16string_view text);

  CIniSection* FindSection(std::u16string_view name) const;
  CIniSection* FindOrAddSection(std::u16string_view name);
  CIniKey* FindKey(CIniSection* section, std::u16string_view name) const;
  CIniKey* FindOrAddKey(CIniSection* section, std::u16string_view name);
  // The key's value, or empty when the section or key does not exist.
  std::u16string GetValue(CIniSection* section, std::u16string_view name) const;
  void SetValue(CIniKey* key, std::u16string_view value);

  // Writes every section and key back (nothing when opened for reading). Throws FileError.
  void Save();
  // Drops all sections and closes the file.
  void Close();

  const std::vector<std::unique_ptr<CIniSection>>& Sections() const { return sections_; }

 private:
  bool Open(const std::string& path, bool read_only);

  UserDialogs* boxes_;
  int fd_ = -1;
  std::string path_;
  bool read_only_ = true;
  std::vector<std::unique_ptr<CIniSection>> sections_;
};

}  // namespace ostrel
