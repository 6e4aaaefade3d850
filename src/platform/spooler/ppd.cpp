/*
 * Reads a PPD line by line, keeping only the DefaultPageSize, DefaultResolution and PaperDimension
 * entries. SplitEntry breaks each "*Keyword Option/Translation: Value" line apart, and ReadPpd
 * acts on the keyword. PaperCode and PaperName map the two known page names to paper codes and
 * back.
 */
#include "platform/spooler/ppd.h"

#include <fstream>
#include <sstream>

namespace ostrel::spooler {

namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// "*Keyword Option/Translation: Value" -> keyword, option (without translation), value.
bool SplitEntry(const std::string& line, std::string& keyword, std::string& option, std::string& value) {
  // Lines starting with "*%" are comments; lines without a leading '*' or a colon are skipped.
  if (line.size() < 2 || line[0] != '*' || line[1] == '%') return false;
  const auto colon = line.find(':');
  if (colon == std::string::npos) return false;
  const std::string head = line.substr(1, colon - 1);
  value = Trim(line.substr(colon + 1));
  const auto space = head.find_first_of(" \t");
  keyword = head.substr(0, space);
  option = space == std::string::npos ? std::string() : Trim(head.substr(space));
  // Drops the translation: "A4/A4 210 x 297 mm" leaves "A4".
  option = option.substr(0, option.find('/'));
  return true;
}

std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

bool ReadPpd(const std::string& path, PpdInfo& info) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // Reset only once the file is open, so a failed open leaves info as it was.
  info = PpdInfo{};
  std::string line, keyword, option, value;
  while (std::getline(in, line)) {
    if (!SplitEntry(line, keyword, option, value)) continue;
    if (keyword == "DefaultPageSize") {
      info.default_page_size = value;
    } else if (keyword == "DefaultResolution") {
      try {
        // stoi reads the leading digits, so "300x300dpi" gives 300; a value with no leading number
        // gives 0.
        info.default_resolution = std::stoi(value);
      } catch (const std::exception&) {
        info.default_resolution = 0;
      }
    } else if (keyword == "PaperDimension" && !option.empty()) {
      std::istringstream nums(Unquote(value));
      PaperDimension d;
      // The quoted value "595 842" yields width 595 and height 842; unreadable or non-positive
      // sizes are dropped, and a later entry for the same name replaces an earlier one.
      if (nums >> d.width_pt >> d.height_pt && d.width_pt > 0 && d.height_pt > 0) info.papers[option] = d;
    }
  }
  // A non-empty papers map is what PrinterDC::Create relies on for its last fallback to the first
  // paper.
  return !info.papers.empty();
}

std::int16_t PaperCode(const std::string& name) {
  if (name == "Letter") return 1;
  if (name == "A4") return 9;
  return 0;
}

std::string PaperName(std::int16_t code) {
  if (code == 1) return "Letter";
  if (code == 9) return "A4";
  return {};
}

}  // namespace ostrel::spooler
