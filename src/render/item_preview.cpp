/*
 * Renders one item for the preview: the body scratch file is deleted, the document is opened by
 * note ID, and the body is optionally exported as RTF. The item is then classified, its body text
 * and header text are read, and damaged attachments are collected before the document is closed
 * and one text is picked by content mode. ReadBodyText decides per body item whether to read plain
 * text, export RTF for the pane or leave the body out. ShowLargeBody reads and writes the engine's
 * atomic large-preview flags, which every preview made from the same engine shares.
 */
#include "render/item_preview.h"

#include <unistd.h>

#include "notes/api_check.h"
#include "notes/ln_text.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"
#include "render/body_export.h"
#include "render/contact_text.h"
#include "render/header_text.h"
#include "render/item_reader.h"
#include "render/record_reader.h"

namespace ostrel {

namespace {

// The item as rich text after a refresh of the note; a null item when either fails.
LNRichText RefreshedRichText(LNDocument& document, const char* name) {
  LNRichText rich;
  try {
    Require(document.RefreshObjectFromNoteHandle());
    Require(document.GetItem(name, &rich));
  } catch (const LNException&) {
    // A null rich text tells ReadBodyText to skip this item, so any text read from an earlier item
    // stays.
    return LNRichText();
  }
  return rich;
}

bool IsOtherType(LNITEMTYPE type) {
  // LNITEMTYPE_NONE means the item is absent, so it does not count as another type.
  return type != LNITEMTYPE_NONE && type != LNITEMTYPE_TEXT && type != LNITEMTYPE_RICHTEXT;
}

std::vector<std::u16string> UnreadableAttachments(const LNDocument& document) {
  std::vector<std::u16string> names;
  LNItemArray attachments;
  try {
    Require(document.GetAttachments(&attachments));
  } catch (const LNException&) {
    // When the list itself cannot be read, no attachment is reported as unreadable.
    return names;
  }
  for (LNINT i = 0; i < attachments.GetCount(); ++i) {
    std::u16string name;
    try {
      const LNAttachment attachment = attachments[i];
      name = FromLNString(attachment.GetAttachmentName());
      if (attachment.IsDamaged()) names.push_back(name);
    } catch (const LNException&) {
      // Reached when the name could not be read; the placeholder is numbered from 1, so index 0
      // becomes "attachment 1". When only IsDamaged failed, the name already read is kept.
      if (name.empty()) {
        const std::string number = std::to_string(i + 1);
        name = u"attachment " + std::u16string(number.begin(), number.end());
      }
      names.push_back(name);
    }
  }
  return names;
}

// Asks the large-body question when the flags say so; returns whether to show the body.
bool ShowLargeBody(const PreviewContext& context) {
  // The question is put only while the ask flag is 1 and a question object is present. Choosing
  // not to be asked again clears the ask flag, so later large bodies follow the stored answer
  // silently.
  if (context.ask_large && context.ask_large->load() == 1 && context.question) {
    const LargeBodyAnswer answer = context.question->Ask();
    if (context.show_large) context.show_large->store(answer.show ? 1 : 0);
    if (answer.dont_ask_again) context.ask_large->store(0);
  }
  // Without a show flag a large body is always shown; otherwise the last stored answer decides,
  // whether or not a question was asked this time.
  return !context.show_large || context.show_large->load() == 1;
}

// Exports the rich text body to "ch1111.rtf" for the pane, at the best quality; true when the
// export worked.
bool ExportForPane(const PreviewContext& context, const LNDocument& document) {
  // A copy of the render context is used, so the caller's saving mode stays unchanged; only the
  // file the export leaves behind matters, not the returned body.
  RenderContext best = context.render;
  best.saving_mode = SavingMode::RtfBest;
  ItemBody ignored;
  try {
    ExportBody(best, document, ignored, true);
  } catch (const std::exception&) {
    return false;
  }
  // Success means the export produced RTF; a thrown error or a plain-text result counts as
  // failure.
  return ignored.isRtf != 0;
}

struct BodyText {
  std::u16string text;
  PreviewProblems problems;
};

// Step by step as the preview has always read bodies: "Comment" first, then "Body", which
// replaces it when it can be read.
BodyText ReadBodyText(const PreviewContext& context, LNDocument& document, ContentMode mode, bool is_email) {
  BodyText body;
  // Each read assigns body.text, so a readable "Body" replaces the "Comment" text. A body that is
  // skipped, or not assigned, leaves "Comment" in place.
  for (const char* name : {"Comment", "Body"}) {
    const LNITEMTYPE type = document.GetItemType(name);
    if (type == LNITEMTYPE_TEXT) {
      body.text = ReadItemText(document, Utf8ToUtf16(name));
    } else if (IsOtherType(type)) {
      // A body imported under another type: what its value holds is still shown.
      ItemBody other;
      RecoverOtherBody(document, other);
      body.text = std::move(other.plainText);
      body.problems.body_not_exported = true;
    } else if (type == LNITEMTYPE_RICHTEXT) {
      const LNRichText rich = RefreshedRichText(document, name);
      if (rich.IsNull()) continue;
      if (rich.IsDamaged()) body.problems.body_damaged = true;
      const bool pane = mode == ContentMode::HeaderAndBody;
      // Size matters only for "Body" and only in pane mode; for example, a stored value of 0x10000
      // bytes is above 0xF000 (61440), so it is large.
      const bool large = std::string_view(name) == "Body" && rich.GetValueSize() > kLargeBodyBytes;
      if (!pane || !large) {
        body.text = RichPlainText(rich).value_or(std::u16string());
        // In the pane, an e-mail's small body is also exported to the scratch file, and a failed
        // export is reported while the plain text still shows.
        if (pane && is_email && std::string_view(name) == "Body" && !ExportForPane(context, document))
          body.problems.body_not_exported = true;
      } else if (ShowLargeBody(context)) {
        // A large body that is not an e-mail is shown as plain text. A large e-mail body that
        // exports successfully leaves body.text as it was, because the pane shows the RTF file.
        if (!is_email) {
          body.text = RichPlainText(rich).value_or(std::u16string());
        } else if (!ExportForPane(context, document)) {
          // The pane then shows the plain text instead of the RTF it could not get.
          body.text = RichPlainText(rich).value_or(std::u16string());
          body.problems.body_not_exported = true;
        }
      }
    }
  }
  return body;
}

// The header text of the item's kind, with its attachments' names and size texts.
std::u16string ReadHeaderText(ItemKind kind, const LNDocument& document, std::vector<std::u16string>* names,
                              std::vector<std::u16string>* sizes) {
  switch (kind) {
    case ItemKind::Calendar: return CalendarHeaderText(ReadCalendarFields(document, names, sizes));
    case ItemKind::Task: return TaskHeaderText(ReadTaskFields(document, names, sizes));
    case ItemKind::Contact: return ContactHeaderText(ReadContactFields(document, names, sizes));
    case ItemKind::Journal: return JournalHeaderText(ReadJournalFields(document, names, sizes));
    case ItemKind::Email: break;
  }
  // E-mail, and any value outside the listed kinds, gets the e-mail header.
  return EmailHeaderText(ReadEmailFields(document, names, sizes));
}

void RemoveScratch() {
  // BodyScratchPath may throw PathError; the removal then ends with nothing deleted.
  try {
    ::unlink(BodyScratchPath().c_str());
  } catch (const PathError&) {
  }
}

}  // namespace

PreviewKind PreviewKindOf(std::optional<ItemKind> kind) {
  if (!kind) return PreviewKind::None;
  switch (*kind) {
    case ItemKind::Email: return PreviewKind::Email;
    case ItemKind::Calendar: return PreviewKind::Calendar;
    case ItemKind::Task: return PreviewKind::Task;
    case ItemKind::Contact: return PreviewKind::Contact;
    case ItemKind::Journal: return PreviewKind::Journal;
  }
  return PreviewKind::None;
}

PreviewContext EnginePreviewContext(NotesEngine& engine, LargeBodyQuestion* question) {
  PreviewContext context;
  context.render = EngineRenderContext(engine);
  // The preview has no body bar, so the render context's body bar is cleared.
  context.render.body_bar = nullptr;
  // These point at the engine's own flags, so an answer persists from one item to the next.
  context.ask_large = &engine.LargePreviewAsk();
  context.show_large = &engine.LargePreviewShow();
  context.question = question;
  return context;
}

ItemPreview RenderItemPreview(const PreviewContext& context, const PreviewRequest& request) {
  ItemPreview preview;
  // The stop flag is checked before anything else, even before the scratch file is deleted.
  if (context.render.StopRequested()) return preview;
  RemoveScratch();
  // With no open database the preview is empty, but the scratch file has already been removed.
  if (!context.render.database) return preview;
  LNDocument document;
  try {
    Require(context.render.database->GetDocument(request.note_id, &document));
    Require(document.Open(0));
  } catch (const LNException&) {
    return preview;
  }

  std::u16string rtf;
  if (request.rtf) {
    ItemBody body;
    try {
      // An export error leaves rtf empty; the rest of the preview is still built. This export
      // follows the context's saving mode, not RtfBest.
      ExportBody(context.render, document, body, false);
    } catch (const std::exception&) {
    }
    if (body.isRtf) rtf = std::move(body.rtfText);
  }
  const ItemKind kind = ClassifyItem(document);
  BodyText body = ReadBodyText(context, document, request.mode, kind == ItemKind::Email);
  preview.kind = kind;
  preview.header_text = ReadHeaderText(kind, document, &preview.attachment_names, &preview.attachment_sizes);
  preview.body_text = std::move(body.text);
  preview.rtf_text = std::move(rtf);
  preview.problems = std::move(body.problems);
  preview.problems.unreadable_attachments = UnreadableAttachments(document);
  // A failure to close is ignored, because every field of the preview has already been filled.
  try {
    document.Close();
  } catch (const LNException&) {
  }

  // Any mode other than HeaderAndBody (10) or Body (20) returns the RTF text, which is empty
  // unless request.rtf was set and the export produced RTF.
  if (request.mode == ContentMode::HeaderAndBody) {
    preview.text = preview.header_text + preview.body_text;
  } else if (request.mode == ContentMode::Body) {
    preview.text = preview.body_text;
  } else {
    preview.text = preview.rtf_text;
  }
  return preview;
}

}  // namespace ostrel
