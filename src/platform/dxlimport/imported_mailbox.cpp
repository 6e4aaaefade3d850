#include "platform/dxlimport/imported_mailbox.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>

namespace ostrel::dxl {

namespace fs = std::filesystem;

bool IsDxlSource(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".dxl" || ext == ".xml";
}

ImportedMailbox::~ImportedMailbox() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

bool ImportedMailbox::Import(const std::string& source, const std::string& folder,
                             const DxlImportOptions& options, DxlImportSummary* summary, std::string* error) {
  std::vector<DxlFile> files;
  if (!ExpandSources({{source, ""}}, &files, error)) return false;
  fs::path name = fs::path(source).filename();
  if (name.empty()) name = fs::path(source).parent_path().filename();  // "exports/"
  const std::string path = (fs::path(folder) / name.stem()).string() + ".nsf";
  if (!ImportDxl(files, path, options, summary, error)) return false;
  path_ = path;
  return true;
}

}  // namespace ostrel::dxl
