// The files a report brings with it (FILE, FILE.journal) may only replace what is already a
// report of ours: never a file of the user's, and never a source of the run.
#pragma once

#include <string>
#include <vector>

namespace ostrel::cli {

// True when the report at report_path (and its journal) may be written: each is absent, or a
// regular file of ours (the report reads as a report of ostrelconv; a journal goes with such a
// report), and neither is one of sources (the same file, by any path). False with *error
// otherwise; nothing is touched either way.
bool MayWriteReportAt(const std::string& report_path, const std::vector<std::string>& sources,
                      std::string* error);

// The same check for another file the run writes (a merged report, a plan): absent, or a
// regular file that is_ours accepts, and none of sources.
bool MayReplaceFile(const std::string& path, const std::vector<std::string>& sources, const char* what,
                    bool (*is_ours)(const std::string&), std::string* error);

}  // namespace ostrel::cli
