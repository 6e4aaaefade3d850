/*
 * Turns a JobSettings into the ordered Ghostscript argument lines of the job settings file and
 * writes them. JobSettingsLines fixes the order: the library path, the fixed pdfwrite arguments,
 * the search line, the optional encryption lines, then the closing lines. WriteJobSettings checks
 * that every line fits the single-byte encoding before writing anything, then forces mode 0600.
 * The two-argument overload builds both paths in the work folder and turns a PathError into a
 * false result.
 */
#include "pdf/jobfile/job_settings.h"

#include <sys/stat.h>

#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

std::string JobSettingsPath() { return WorkFolder() + kJobSettingsFileName; }

std::string TempPdfPath() { return WorkFolder() + kTempPdfFileName; }

std::uint16_t PermissionNumber(bool allow_print, bool allow_modify, bool allow_copy, bool allow_annotate) {
  // 0xFFFC (65532) and 0xFFF8 (65528) differ only in the value 4 for printing; modify then clears
  // 8, copy 16 and annotate 32. Example: printing allowed and copying forbidden give 65532 - 16 =
  // 65516.
  std::uint16_t n = allow_print ? 0xFFFC : 0xFFF8;
  if (!allow_modify) n &= ~std::uint16_t{8};
  if (!allow_copy) n &= ~std::uint16_t{16};
  if (!allow_annotate) n &= ~std::uint16_t{32};
  return n;
}

std::u16string LibrarySearchLine(std::u16string_view gs_lib) {
  std::u16string dirs;
  std::size_t start = 0;
  // "<=" lets the empty field after a trailing ";" be visited, and empty fields are skipped, so
  // "a;;b;" gives "-Ia:b" and "" gives an empty line.
  while (start <= gs_lib.size()) {
    std::size_t end = gs_lib.find(u';', start);
    if (end == std::u16string_view::npos) end = gs_lib.size();
    const std::u16string_view dir = gs_lib.substr(start, end - start);
    if (!dir.empty()) {
      if (!dirs.empty()) dirs += u':';
      dirs += dir;
    }
    start = end + 1;
  }
  return dirs.empty() ? std::u16string() : u"-I" + dirs;
}

std::u16string GhostscriptPaperName(std::u16string_view paper_size) { return ToLowerAscii(paper_size); }

namespace {

// Ghostscript reads "%d" in an output file name as the page number; a literal "%" is "%%".
std::u16string EscapeOutputFile(std::u16string_view path) {
  std::u16string out;
  for (char16_t c : path) {
    out += c;
    if (c == u'%') out += u'%';
  }
  return out;
}

}  // namespace

std::vector<std::u16string> JobSettingsLines(const JobSettings& job, std::string_view output_file) {
  const PdfSettings& s = job.pdf;
  const bool has_permission_password = !s.permission_password.empty();
  // When no permission password is set, the open password also serves as the owner password.
  const std::u16string& owner = has_permission_password ? s.permission_password : s.open_password;
  // An empty search line still takes its place in the order; the reader skips empty lines, so
  // Ghostscript never sees it.
  std::vector<std::u16string> lines = {
      job.library_path,
      u"PS2PDF",
      u"-dNOPAUSE",
      u"-dBATCH",
      u"-dSAFER",
      u"-sDEVICE=pdfwrite",
      u"-sPAPERSIZE=" + GhostscriptPaperName(s.paper_size),
      u"-sOutputFile=" + EscapeOutputFile(Utf8ToUtf16(output_file)),
      LibrarySearchLine(job.library_dirs),
      u"-r600",
      u"-dAutoRotatePages=/PageByPage",
  };
  if (s.encrypt) {
    if (has_permission_password) {
      const auto n = PermissionNumber(s.allow_print, s.allow_modify, s.allow_copy, s.allow_annotate);
      lines.push_back(u"-dPermissions=" + Utf8ToUtf16(std::to_string(n)));
    }
    lines.push_back(u"-sOwnerPassword=" + owner);
    if (!s.open_password.empty()) lines.push_back(u"-sUserPassword=" + s.open_password);
    // With encryption on, the owner line is written even when it is empty; revision and key length
    // follow only when some password exists.
    if (!owner.empty()) {
      lines.push_back(u"-dEncryptionR=3");
      lines.push_back(u"-dKeyLength=128");
    }
  }
  lines.push_back(u"-dCompatibilityLevel=1.4");
  lines.push_back(u"-dPDFSETTINGS=/prepress");
  // "-" as the last argument makes Ghostscript read the job from standard input.
  lines.push_back(u"-");
  return lines;
}

bool WriteJobSettings(const JobSettings& settings, const std::string& path, const std::string& output_file,
                      std::string* error) {
  std::u16string text;
  for (const auto& line : JobSettingsLines(settings, output_file)) {
    text += line;
    text += u'\n';
  }
  std::size_t unmappable = 0;
  // The encoded text is used here only to count characters outside the single-byte set;
  // WriteSingleByteFile writes the file from text.
  EncodeSingleByte(text, &unmappable);
  if (unmappable != 0) {
    if (error) *error = "the PDF settings hold characters that the job settings file cannot store";
    return false;
  }
  if (!WriteSingleByteFile(path, text, 0600)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  // An older file keeps its mode on truncation; the passwords must stay private all the same.
  if (::chmod(path.c_str(), 0600) != 0) {
    if (error) *error = "cannot make " + path + " private";
    return false;
  }
  return true;
}

bool WriteJobSettings(const JobSettings& settings, std::string* error) {
  try {
    return WriteJobSettings(settings, JobSettingsPath(), TempPdfPath(), error);
  } catch (const PathError& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace ostrel
