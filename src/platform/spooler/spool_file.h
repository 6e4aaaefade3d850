// The last changes to a spooled PostScript job before it goes to the port: every font resource
// gets a name of its own (ps_font_names.h) and the texts of its specially named glyphs
// (font_glyph_texts.h), every page the marks drawn on it (page_marks.h).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ostrel::spooler {

struct JobAdditions {
  std::vector<std::string> page_marks;                // one entry per page, from the first
  std::map<std::string, std::u16string> glyph_texts;  // glyph name: the text it shows
};

// Applies the changes to the job file at path, rewriting it only when something changed.
// False with *error when the file cannot be read or written, or a page with marks is missing.
bool FinishSpoolFile(const std::string& path, const JobAdditions& additions, std::string* error);

}  // namespace ostrel::spooler
