// The DXL files of the sources named on a command line, each with the folders it fills.
#pragma once

#include <string>
#include <vector>

#include "platform/dxlimport/mail_folders.h"

namespace ostrel::dxl {

struct DxlSource {
  std::string path;    // a DXL file, or a folder of DXL files
  std::string folder;  // the folder named for it (--folder), empty when none
};

struct DxlFile {
  std::string path;
  std::vector<MailFolder> folders;  // where its documents are listed
};

// A file fills the folder named for it, else the folders of its file name
// (FoldersForFileName). A folder is searched below for files ending in ".dxl" or ".xml" (any
// case; hidden files and folders and symbolic links to folders are passed over), taken in
// the order of their relative paths; each fills the folder its relative path names, below
// the folder named for the source when one is. False with a message naming the source when
// a source does not exist, cannot be read, or is a folder without DXL files.
bool ExpandSources(const std::vector<DxlSource>& sources, std::vector<DxlFile>* files, std::string* error);

}  // namespace ostrel::dxl
