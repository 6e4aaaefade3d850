/*
 * Reads the whole spooled job into memory and rewrites it in three steps: font renaming, then
 * glyph texts, then page marks. The file is written back only when one of these steps changed the
 * text. Each failure is returned as false, with an optional message.
 */
#include "platform/spooler/spool_file.h"

#include <fstream>
#include <iterator>

#include "platform/spooler/font_glyph_texts.h"
#include "platform/spooler/page_marks.h"
#include "platform/spooler/ps_font_names.h"

namespace ostrel::spooler {

namespace {

// The error pointer may be null; the message is then dropped and only false is returned.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool FinishSpoolFile(const std::string& path, const JobAdditions& additions, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::string postscript((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened ends with is_open false. A read error sets bad. Both cases
  // fail before any change is made.
  if (in.bad() || !in.is_open()) return Fail(error, "cannot read the print job " + path);
  in.close();
  const std::size_t size = postscript.size();
  const bool renamed = MakeFontNamesUnique(postscript) > 0;
  AddGlyphTexts(postscript, additions.glyph_texts);
  if (!InsertPageMarks(postscript, additions.page_marks))
    return Fail(error, "the print job " + path + " lacks pages that were drawn");
  if (!renamed && postscript.size() == size) return true;
  // The file is truncated and rewritten in place. A failed write shows in the stream state after
  // close.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(postscript.data(), static_cast<std::streamsize>(postscript.size()));
  out.close();
  if (!out) return Fail(error, "cannot rewrite the print job " + path);
  return true;
}

}  // namespace ostrel::spooler
