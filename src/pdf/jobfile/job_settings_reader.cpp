/*
 * Parses a job settings file back into the library path and Ghostscript's argument vector,
 * mirroring the writer. The first line is the library, later non-empty lines are arguments, and
 * OutputFile undoes the writer's "%" doubling.
 */
#include <fstream>
#include <iterator>
#include <string_view>

#include "pdf/jobfile/job_settings.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

constexpr std::string_view kOutputFilePrefix = "-sOutputFile=";

bool IsPasswordArgument(std::u16string_view line) {
  return line.starts_with(u"-sOwnerPassword=") || line.starts_with(u"-sUserPassword=");
}

// Each decoded unit is narrowed to one byte, so a password keeps its single-byte form instead of
// being re-encoded as UTF-8.
std::string SingleBytes(std::u16string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char16_t c : line) out += static_cast<char>(c);
  return out;
}

}  // namespace

std::string JobArguments::OutputFile() const {
  std::string value;
  // The last "-sOutputFile=" argument wins. "%%" becomes "%", so "a%%1.pdf" gives "a%1.pdf"; a
  // lone "%" is kept.
  for (const auto& arg : args)
    if (std::string_view(arg).starts_with(kOutputFilePrefix)) value = arg.substr(kOutputFilePrefix.size());
  std::string path;
  for (std::size_t i = 0; i < value.size(); ++i) {
    path += value[i];
    if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') ++i;
  }
  return path;
}

JobArguments ParseJobSettings(std::string_view bytes) {
  JobArguments out;
  const auto lines = SplitLines(DecodeSingleByte(bytes));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    if (i == 0) {
      out.library_path = Utf16ToUtf8(line);
      continue;
    }
    // Ghostscript takes an empty argument for a file to run and then ignores the rest.
    if (line.empty()) continue;
    // The writer produces at most 18 arguments: ten fixed, five for encryption and three closing
    // ones.
    if (out.args.size() == kMaxJobArguments) break;
    out.args.push_back(IsPasswordArgument(line) ? SingleBytes(line) : Utf16ToUtf8(line));
  }
  return out;
}

bool ReadJobSettings(const std::string& path, JobArguments& out) {
  std::ifstream in(path, std::ios::binary);
  // out is left unchanged when the file cannot be opened or read.
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return false;
  out = ParseJobSettings(bytes);
  return true;
}

}  // namespace ostrel
