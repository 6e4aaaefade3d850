// The job runner: reads the job settings file, loads Ghostscript and turns one PostScript print
// job (read from a descriptor, normally standard input) into the PDF the settings name.
//
// Exit codes: 0 when the job ran (or could not start: no settings, no library, a "%%File: "
// line without end), -1 when no Ghostscript instance could be made, -2 when the standard I/O
// callbacks could not be installed.
//
// The job settings file is removed as soon as it has been read (it holds the PDF passwords);
// the converter writes a new one for every item. So is the document information file, whose
// DOCINFO mark goes into the job after its header comments when there is one. A job that fails never leaves a
// PDF behind: the output file is removed before Ghostscript starts (so a PDF left by an earlier job cannot
// pass for this one) and again when Ghostscript reports an error or received no job at all (it
// would leave a blank or broken file).
// Ghostscript's messages of a failed job are kept in the log file (mode 0600, replaced by
// every failed job, removed by every job that succeeds); nothing is logged on success.
#pragma once

#include <string>

namespace ostrel {

struct PsConvOptions {
  std::string settings_path;  // the job settings file
  std::string docinfo_path;   // the document information file (see pdf/jobfile/document_info.h)
  int input_fd = 0;           // the print job
  std::string log_path;       // where a failed job's messages go
};

// Options for a job started by the port: settings in the work folder, standard input, and the
// log "psconv.log" in the private runtime folder beside the work folder.
PsConvOptions DefaultPsConvOptions();

int RunPsConv(const PsConvOptions& options);

}  // namespace ostrel
