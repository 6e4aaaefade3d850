// Rendering one item for the mailbox preview and for the preview's save commands: the item is
// opened by note ID in the open database, its header record and header text are built as for
// saving, its body is read as plain text and, on request, exported as RTF. One text comes
// back, chosen by the content mode, with the item's preview kind and its attachments.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "naming/item_kind.h"
#include "notes/notes_engine.h"
#include "platform/notesapi/lncppapi.h"
#include "render/render_context.h"

namespace ostrel {

// The preview's own kind codes; None before any item is shown or for an item that could not
// be opened.
enum class PreviewKind : int { Email = 0, Calendar = 1, Task = 2, Contact = 3, Journal = 4, None = 5 };

PreviewKind PreviewKindOf(std::optional<ItemKind> kind);

// What the returned text holds.
enum class ContentMode : int {
  HeaderAndBody = 10,  // the preview pane: header text followed by the body text
  Body = 20,           // the body text alone (saving in text mode)
  Rtf = 0,             // any other code: the RTF of the body export (saving in the RTF modes)
};

// A rich-text "Body" whose stored value is larger than this (bytes) is a large body.
inline constexpr LNINT kLargeBodyBytes = 0xF000;

inline constexpr std::u16string_view kLargeBodyQuestionText =
    u"Text content of the item is too large to display, It will take some time to display , Are "
    u"you sure , you want to see preview of this item?";

// The user's answer to the large-body question: show the body, and whether to ask again.
struct LargeBodyAnswer {
  bool show = false;
  bool dont_ask_again = false;
};

// Asks the large-body question on the thread that renders; the user interface implements it.
class LargeBodyQuestion {
 public:
  virtual ~LargeBodyQuestion() = default;
  virtual LargeBodyAnswer Ask() = 0;
};

struct PreviewContext {
  // The open database, the stop flag, and the saving mode of the RTF export that the save
  // commands ask for (the body bar is not used).
  RenderContext render;
  // The engine's large-preview flags: ask before showing a large body (1), and the last answer
  // (1 show, 0 do not show).
  std::atomic<int>* ask_large = nullptr;
  std::atomic<int>* show_large = nullptr;
  LargeBodyQuestion* question = nullptr;  // null: large bodies are shown without asking
};

// The engine's open database, stop flag, saving mode and large-preview flags.
PreviewContext EnginePreviewContext(NotesEngine& engine, LargeBodyQuestion* question);

// Why an item did not come out whole; the rest of it is shown all the same.
struct PreviewProblems {
  bool body_damaged = false;       // the rich text is damaged: what could be read is shown
  bool body_not_exported = false;  // no RTF could be made of the body, or it is stored in a
                                   // form that is neither text nor rich text
  std::vector<std::u16string> unreadable_attachments;  // damaged or unreadable, by name

  bool Any() const { return body_damaged || body_not_exported || !unreadable_attachments.empty(); }
};

struct PreviewRequest {
  LNNOTEID note_id = 0;
  bool rtf = false;  // also export the body as RTF, following the saving mode
  ContentMode mode = ContentMode::HeaderAndBody;
};

struct ItemPreview {
  std::u16string text;                           // by content mode
  std::optional<ItemKind> kind;                  // unset when the document could not be opened
  std::u16string header_text;                    // the header text of the item's kind
  std::u16string body_text;                      // the body text (what content mode Body returns)
  std::u16string rtf_text;                       // the RTF of the requested export (content mode Rtf)
  std::vector<std::u16string> attachment_names;  // with their size texts, in stored order
  std::vector<std::u16string> attachment_sizes;
  PreviewProblems problems;
};

// Renders the item. Returns an empty preview while the stop flag is set or when the document
// cannot be got or opened. "ch1111.rtf" in the user's temporary folder is deleted first; the
// rendering leaves the body's RTF there for the pane to show:
//  - content mode HeaderAndBody (the pane): an e-mail's rich-text body is exported at the best
//    quality, so that the pane shows it as it prints. A large body (any kind) is shown only
//    after the large-body question says so, or without asking once the user chose not to be
//    asked again; a large e-mail body that is shown comes from "ch1111.rtf" alone, the text
//    then holds the header and the body text of a "Comment" item only.
//  - the other modes read every body whole, without asking.
// The body text is that of "Body" when it could be read, else that of "Comment", else empty.
ItemPreview RenderItemPreview(const PreviewContext& context, const PreviewRequest& request);

}  // namespace ostrel
