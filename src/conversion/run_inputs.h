// The inputs of a conversion run, filled by the front end (the wizard's pages or the command
// line) and read, partly rewritten, by the run: which sources, which folders, where the PDFs
// go, how bodies are saved and the PDF settings.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "conversion/source_folder.h"
#include "notes/saving_mode.h"
#include "pdf/jobfile/pdf_settings.h"

namespace ostrel {

enum class SourceMode : int {
  Single = 1,  // the one source whose database the engine has open (the preview's scan)
  List = 2,    // every entry of the source list, each scanned by the run
};

struct RunInputs {
  SourceMode source_mode = SourceMode::Single;
  // The current source: its database path and server ("" for a local file).
  std::u16string source_path;
  std::u16string server_name;
  // Folders to save, in order, each a view or folder name followed by one "\" ("($Inbox)\")
  // with its place in the folder array (see SourceFolder); the run adds the unfiled documents.
  std::vector<SourceFolder> folder_list;
  // Where the current source goes: destination root + "\" + output folder name.
  std::u16string destination_root;
  std::u16string output_folder_name;
  // List runs: database path and server of every source, in list order, and the destination
  // root used for all of them.
  std::vector<std::u16string> source_list;
  std::vector<std::u16string> server_list;
  std::u16string list_destination_root;
  // List runs: the sources of source_list that the front end already found unreadable (DXL
  // exports that did not import), with the reason. The run marks each failed and goes on.
  std::map<std::u16string, std::u16string> unreadable_sources;
  SavingMode saving_mode = SavingMode::Text;
  PdfSettings pdf_settings;
  // The unfiled documents of each source (unfiled_documents.h): counted when count_unfiled is
  // set, and converted into the output folder unfiled_folder_name when that is not empty. A
  // worker process, which converts a part of a source's folder list, does neither: its
  // parent has.
  bool count_unfiled = true;
  std::u16string unfiled_folder_name;
};

}  // namespace ostrel
