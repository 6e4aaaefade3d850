// The job settings file "pdfwrite.txt": the only channel from the converter to the job runner.
// Line 1 names the Ghostscript library; every further line is one Ghostscript argument, in a
// fixed order. The file is single-byte text with CR LF line ends (see platform/os/text.h),
// written with mode 0600 into the private work folder. The format can carry PDF passwords,
// but the converter never gives it any: it encrypts the chain's PDFs itself, in memory (see
// pdf/job/chain_finishing.h).
//
// What Ghostscript 10 on Linux needs differs from the original Windows form in four places,
// all handled here so that writer and reader cannot drift apart:
//  - the search line is "-I" followed by the directories separated by ":" (no quotes);
//  - the paper size name is written in Ghostscript's lower-case spelling ("a4", "letter");
//  - encryption uses a 128-bit key ("-dKeyLength=128" after "-dEncryptionR=3");
//  - encryption with both passwords empty is refused by Ghostscript (no PDF at all), so the
//    revision and key length lines are written only when there is a password.
// The reader never hands an empty line to Ghostscript as an argument.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/jobfile/pdf_settings.h"

namespace ostrel {

inline constexpr char kJobSettingsFileName[] = "pdfwrite.txt";
inline constexpr char kTempPdfFileName[] = "TempPdfFile";

// What the converter puts into one job settings file: where Ghostscript is, and the user's
// PDF settings.
struct JobSettings {
  std::u16string library_path;  // Ghostscript library ("GS_DLL"); empty when never found
  std::u16string library_dirs;  // Ghostscript's search folders ("GS_LIB"), separated by ";"
  PdfSettings pdf;
};

// Paths in the work folder (created on first use).
std::string JobSettingsPath();
std::string TempPdfPath();

// The PDF permission flags as a 16-bit number: 65532 with printing allowed, 65528 without,
// minus 8 without modify, 16 without copy, 32 without annotate.
std::uint16_t PermissionNumber(bool allow_print, bool allow_modify, bool allow_copy, bool allow_annotate);

// The library search line built from a "GS_LIB" value: empty for an empty value (or one that
// names no folder), otherwise "-I" and the folders joined by ":".
std::u16string LibrarySearchLine(std::u16string_view gs_lib);

// The paper size as Ghostscript names it (ASCII letters in lower case).
std::u16string GhostscriptPaperName(std::u16string_view paper_size);

// The lines of the file in order, line 1 (library path) first. output_file is the full path
// of the PDF Ghostscript writes.
std::vector<std::u16string> JobSettingsLines(const JobSettings& settings, std::string_view output_file);

// Writes the file at path (create or truncate, mode 0600). Fails, writing nothing, when the
// file cannot be written or a value holds a character that the single-byte file cannot store
// (a password changed on the way would lock the user out of the PDF); *error says why.
bool WriteJobSettings(const JobSettings& settings, const std::string& path, const std::string& output_file,
                      std::string* error = nullptr);

// Writes the file at JobSettingsPath() naming TempPdfPath() as the output.
bool WriteJobSettings(const JobSettings& settings, std::string* error = nullptr);

// What the job runner reads back: the library path and the Ghostscript argument vector
// (first element "PS2PDF"). File paths come back in UTF-8 (the file system's encoding);
// passwords keep their single-byte form, which is how PDF passwords of this revision are
// compared. At most kMaxJobArguments arguments are kept; empty lines are not arguments.
inline constexpr std::size_t kMaxJobArguments = 18;

struct JobArguments {
  std::string library_path;
  std::vector<std::string> args;
  // The value of the "-sOutputFile=" argument (UTF-8), empty when there is none.
  std::string OutputFile() const;
};

// Parses the bytes of a job settings file. Never fails: any bytes give some arguments.
JobArguments ParseJobSettings(std::string_view bytes);

// Reads the file; false when it cannot be read.
bool ReadJobSettings(const std::string& path, JobArguments& out);

}  // namespace ostrel
