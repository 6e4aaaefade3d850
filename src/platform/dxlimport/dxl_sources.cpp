#include "platform/dxlimport/dxl_sources.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace ostrel::dxl {

namespace fs = std::filesystem;

namespace {

bool IsDxlName(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".dxl" || ext == ".xml";
}

bool Hidden(const fs::path& p) { return p.filename().string().starts_with("."); }

// "Projects/2009.dxl" below the folder: "Projects\2009".
std::string NotesPath(const fs::path& relative) {
  std::string name;
  for (const fs::path& part : relative.parent_path()) name += part.string() + "\\";
  return name + relative.stem().string();
}

bool ExpandFolder(const DxlSource& source, std::vector<DxlFile>* files, std::string* error) {
  std::vector<fs::path> found;
  std::error_code ec;
  fs::recursive_directory_iterator it(source.path, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (Hidden(it->path())) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file(ec) && IsDxlName(it->path()))
      found.push_back(fs::relative(it->path(), source.path, ec));
  }
  if (ec) {
    *error = source.path + ": cannot read the folder: " + ec.message();
    return false;
  }
  if (found.empty()) {
    *error = source.path + ": the folder holds no DXL files (*.dxl, *.xml)";
    return false;
  }
  std::sort(found.begin(), found.end());
  for (const fs::path& rel : found) {
    DxlFile file{(fs::path(source.path) / rel).string(), {}};
    const bool top = !rel.has_parent_path();
    if (!source.folder.empty())
      file.folders = {FolderNamed(source.folder + "\\" + NotesPath(rel))};
    else if (top)
      file.folders = FoldersForFileName(rel.stem().string());
    else
      file.folders = {FolderNamed(NotesPath(rel))};
    files->push_back(std::move(file));
  }
  return true;
}

}  // namespace

bool ExpandSources(const std::vector<DxlSource>& sources, std::vector<DxlFile>* files, std::string* error) {
  files->clear();
  for (const DxlSource& source : sources) {
    std::error_code ec;
    const fs::file_status status = fs::status(source.path, ec);
    if (ec || !fs::exists(status)) {
      *error = source.path + ": no such file or folder";
      return false;
    }
    if (fs::is_directory(status)) {
      if (!ExpandFolder(source, files, error)) return false;
      continue;
    }
    if (!fs::is_regular_file(status)) {
      *error = source.path + ": not a regular file or a folder";
      return false;
    }
    const fs::path p(source.path);
    files->push_back({source.path, source.folder.empty()
                                       ? FoldersForFileName(p.stem().string())
                                       : std::vector<MailFolder>{FolderNamed(source.folder)}});
  }
  return true;
}

}  // namespace ostrel::dxl
