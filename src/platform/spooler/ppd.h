// The few entries of a PostScript printer description (PPD) that the printer device context
// needs: the page sizes with their dimensions, the default page size and the default resolution.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace ostrel::spooler {

struct PaperDimension {
  double width_pt = 0;
  double height_pt = 0;
};

struct PpdInfo {
  std::string default_page_size;                 // "*DefaultPageSize", e.g. "A4"
  int default_resolution = 0;                    // "*DefaultResolution" in dpi, 0 when absent
  std::map<std::string, PaperDimension> papers;  // "*PaperDimension <name>: "w h""
};

// Reads the description; false when the file cannot be read or names no paper dimension.
bool ReadPpd(const std::string& path, PpdInfo& info);

// Device settings paper codes for the page size names of a description ("Letter" 1, "A4" 9);
// 0 for other names. PaperName is the reverse (empty for other codes).
std::int16_t PaperCode(const std::string& name);
std::string PaperName(std::int16_t code);

}  // namespace ostrel::spooler
