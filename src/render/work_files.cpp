/*
 * Turns an item's body into the bytes of its work file, then writes or removes those files under
 * TempFolder(). The byte builders are separate from the writers so that the direct engine can take
 * the same bytes in its request without a file. Every write goes through WriteNamed, so a failing
 * write and an unusable temporary folder give callers the same false result.
 */
#include "render/work_files.h"

#include <unistd.h>

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

bool WriteNamed(std::string_view name, const std::string& bytes) {
  try {
    return WriteFileBytes(WorkFilePath(name), bytes);
  } catch (const PathError&) {
    return false;
  }
}

}  // namespace

std::string WorkFilePath(std::string_view name) { return TempFolder() + std::string(name); }

bool WriteScratchFile(std::u16string_view summary) {
  return WriteNamed(kScratchFileName, Utf16ToUtf8(summary));
}

std::string RtfWorkFileBytes(std::u16string_view rtf) {
  std::string bytes;
  bytes.reserve(rtf.size());
  // One byte per character: U+00E9 becomes byte 0xE9, while U+20AC is above 0xFF and becomes '?'.
  for (char16_t c : rtf) bytes.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  return bytes;
}

std::string TextWorkFileBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first: U+20AC gives 0xAC, then 0x20.
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

bool WriteRtfWorkFile(std::u16string_view rtf) { return WriteNamed(kRtfWorkFileName, RtfWorkFileBytes(rtf)); }

bool WriteTextWorkFile(std::u16string_view text) {
  return WriteNamed(kTextWorkFileName, TextWorkFileBytes(text));
}

void DeleteWorkFiles() {
  // The try covers the whole loop because WorkFilePath may throw; unlink's result is not checked,
  // so missing files pass unnoticed.
  try {
    for (const char* name : {kScratchFileName, kRtfWorkFileName, kTextWorkFileName})
      ::unlink(WorkFilePath(name).c_str());
  } catch (const PathError&) {
  }
}

}  // namespace ostrel
