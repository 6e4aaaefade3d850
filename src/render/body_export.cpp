#include "render/body_export.h"

#include <unistd.h>

#include <fstream>
#include <optional>

#include "notes/api_check.h"
#include "platform/notesapi/richtext_placeholders.h"
#include "platform/os/paths.h"
#include "render/item_reader.h"

namespace ostrel {

void RecoverOtherBody(const LNDocument& document, ItemBody& body) {
  for (const char* name : {"Body", "Comment"}) {
    try {
      if (!document.HasItem(name)) continue;
    } catch (const LNException&) {
      continue;
    }
    body.damaged = true;
    try {
      LNItem item;
      Require(document.GetItem(name, &item));
      LNString value;
      Require(item.GetValueText(&value, ";"));
      body.plainText = FromLNString(value);
    } catch (const LNException&) {
      // Nothing of it can be read: the body stays empty and marked damaged.
    }
    return;
  }
}

std::optional<std::u16string> RichPlainText(const LNRichText& rich) {
  try {
    LNString text;
    LNRTCursor next;
    if (Require(rich.GetText(&text, &next)) == LNWARN_TOO_MUCH_TEXT) {
      LNRTCursor start, end;
      Require(rich.GetCursor(&start));
      Require(rich.GetEndCursor(&end));
      text = LNString();
      LNSTATUS status;
      do {
        LNString piece;
        const LNINT before = start.GetPosition();
        status = Require(rich.GetText(start, end, &piece, &start));
        text += piece;
        if (start.GetPosition() == before) break;  // no progress: stop rather than spin
      } while (status == LNWARN_TOO_MUCH_TEXT);
    }
    return FromLNString(text);
  } catch (const LNException&) {
    return std::nullopt;
  }
}

namespace {

void RemoveFile(const std::string& path) {
  if (!path.empty()) ::unlink(path.c_str());
}

// The body item of the document: rich text in *rich (true), or a text item whose values become
// body.plainText (false). Rich text read leniently, a body item that cannot be got, and a body
// under another type (read as text, RecoverOtherBody) mark the body damaged. No body item:
// false with the body left empty.
bool ChooseBody(const LNDocument& document, ItemBody& body, LNRichText* rich, bool* got_rich) {
  *got_rich = false;
  for (const char* name : {"Body", "Comment"}) {
    if (document.GetItemType(name) != LNITEMTYPE_RICHTEXT) continue;
    try {
      Require(document.GetItem(name, rich));
      *got_rich = true;
      body.damaged = rich->IsDamaged() != FALSE;
    } catch (const LNException&) {
      body.damaged = true;
    }
    return true;
  }
  if (document.GetItemType("Body") != LNITEMTYPE_TEXT && document.GetItemType("Comment") != LNITEMTYPE_TEXT) {
    RecoverOtherBody(document, body);
    return false;
  }
  std::optional<std::u16string> text = ReadTextValues(document, "Body");
  if (!text) text = ReadTextValues(document, "Comment");
  if (text)
    body.plainText = std::move(*text);
  else
    body.damaged = true;
  return false;
}

// Exports the rich text to path; 0 on success. The best mode names the Notes client's filter
// and falls back to the API's own export when that call fails.
LNSTATUS ExportRtf(const LNRichText& rich, const std::string& path, const LNRTCursor& start,
                   const LNRTCursor& end, SavingMode mode) {
  const LNString file(path.c_str());
  if (mode == SavingMode::RtfBest) {
    try {
      if (rich.Export(file, "nxrtf2.dll", start, end, "RTF") == LNNOERROR) return LNNOERROR;
    } catch (const LNException&) {
    }
  }
  try {
    return rich.Export(file, start, end, "RTF");
  } catch (const LNException& e) {
    return e.GetStatus();
  }
}

// The exported file as text, one character per byte, line ends dropped. The body bar follows
// the lines read; a stop request keeps the lines read so far.
std::u16string ReadExport(const RenderContext& context, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  long long lines = 0;
  std::string line;
  while (std::getline(in, line)) ++lines;
  in.clear();
  in.seekg(0);
  std::u16string text;
  ProgressTarget* bar = context.body_bar;
  for (long long k = 1; std::getline(in, line); ++k) {
    if (bar && bar->IsVisible()) bar->SetPos(static_cast<int>(100 * k / (lines + 10)));
    if (context.StopRequested()) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char c : line) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  }
  return text;
}

}  // namespace

std::string BodyScratchPath() { return TempFolder() + "ch1111.rtf"; }

int ExportBody(const RenderContext& context, const LNDocument& document, ItemBody& body, bool preview) {
  body.isRtf = 0;
  const SavingMode mode = context.saving_mode;
  const bool wants_rtf = mode == SavingMode::RtfBest || mode == SavingMode::RtfLow || preview;
  // The RTF export's scratch file, cleared first in every mode so that no earlier item's body
  // is left behind in it.
  std::string scratch;
  try {
    scratch = BodyScratchPath();
  } catch (const PathError&) {
    // No usable temporary folder: the plain text is still read, no RTF is made.
  }
  RemoveFile(scratch);

  LNDocument doc = document;
  try {
    Require(doc.RefreshObjectFromNoteHandle());
  } catch (const LNException&) {
    return 0;
  }

  if (ProgressTarget* bar = context.body_bar; bar && bar->IsVisible()) bar->SetPos(0);
  LNRichText rich;
  bool got_rich = false;
  if (!ChooseBody(doc, body, &rich, &got_rich) || !got_rich) return 1;

  if (std::optional<std::u16string> text = RichPlainText(rich))
    body.plainText = std::move(*text);
  else
    body.damaged = true;

  if (!wants_rtf || scratch.empty()) {
    // The plain text is read in one go: the body bar shows it read.
    if (ProgressTarget* bar = context.body_bar; bar && bar->IsVisible()) bar->SetPos(100);
    return 1;
  }
  LNRTCursor start, end;
  try {
    Require(rich.GetCursor(&start));
    Require(rich.GetEndCursor(&end));
  } catch (const LNException&) {
    return 1;
  }
  if (ExportRtf(rich, scratch, start, end, mode) != LNNOERROR) return 1;
  // Only the filter export draws pictures, and so their placeholders.
  if (mode == SavingMode::RtfBest) {
    body.picturesNotShown = lnapi::PicturesNotShown(rich);
    body.objectsNotShown = lnapi::ObjectsNotShown(rich);
  }
  if (preview) {
    body.rtfText.clear();
    body.isRtf = 1;
    return 1;
  }
  std::u16string rtf = ReadExport(context, scratch);
  if (!rtf.empty()) {
    body.rtfText = std::move(rtf);
    body.isRtf = 1;
  }
  return 1;
}

}  // namespace ostrel
