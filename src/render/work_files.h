// The print chain's work files of one item in the user's temporary folder: the scratch file
// "aasseedd1.eml", and the body document "NewRtf1.rtf" or "NewTxt1.txt" that the print helper
// prints. They have fixed names, so items are saved strictly one after another; every file is
// created with mode 0600 in the private runtime folder.
#pragma once

#include <string>
#include <string_view>

#include "pdf/jobfile/pdf_settings.h"

namespace ostrel {

inline constexpr char kScratchFileName[] = "aasseedd1.eml";
inline constexpr char kRtfWorkFileName[] = "NewRtf1.rtf";
inline constexpr char kTextWorkFileName[] = "NewTxt1.txt";

// TempFolder() + name. Throws PathError when the temporary folder cannot be made safe.
std::string WorkFilePath(std::string_view name);

// Creates or truncates the scratch file and writes the summary (UTF-8, no line end after it).
// False when the file cannot be created.
bool WriteScratchFile(std::u16string_view summary);

// The bytes of "NewRtf1.rtf": each character of rtf becomes one byte (the exported RTF holds
// only characters up to U+00FF; anything above is written as "?").
std::string RtfWorkFileBytes(std::u16string_view rtf);

// The bytes of "NewTxt1.txt": the text as UTF-16 little-endian code units, without byte order
// mark.
std::string TextWorkFileBytes(std::u16string_view text);

// Writes "NewRtf1.rtf" or "NewTxt1.txt" with the bytes above.
bool WriteRtfWorkFile(std::u16string_view rtf);
bool WriteTextWorkFile(std::u16string_view text);

// True when items go through the print chain, which reads the work files; the direct engine
// gets the body's bytes in its request and makes no work file.
inline bool UsesWorkFiles(const PdfSettings& settings) { return settings.engine != PdfEngine::Direct; }

// Removes the three work files; missing files and an unusable temporary folder are ignored.
void DeleteWorkFiles();

}  // namespace ostrel
