// Writes the <richtext> element of an item, met as parse events, into the markup that the
// mailbox stores for rich text (docs/notes-database-format.md), and checks it on the way.
//
// Every element and attribute is kept, also those the rich-text reader does not know (it
// skips them and keeps their text). Markup that breaks the structure of DXL rich text (a
// paragraph inside a paragraph, a table row outside a table, a table cell outside a row) or
// picture data that is not base64 is damaged: the stored <richtext> then carries
// damaged="reason", which the reader reports as damaged rich text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dxlimport/spill_buffer.h"
#include "platform/notesapi/base64.h"
#include "platform/notesapi/nsf_writer.h"

namespace ostrel::dxl {

class RichTextCapture : public NsfValueSource {
 public:
  // body receives the markup inside <richtext>; it is cleared by Begin.
  explicit RichTextCapture(SpillBuffer& body) : body_(body) {}

  // At <richtext ...>.
  void Begin(const char** attributes);
  // The events inside <richtext>, without its own end.
  void Start(const char* name, const char** attributes);
  void End(const char* name);
  void Text(std::string_view text);
  // At </richtext>. False when the markup could not be kept (Error() says why).
  bool Finish();

  const std::string& Damage() const { return damage_; }
  const std::string& Error() const { return body_.Error(); }

  // The complete markup, after Finish.
  std::int64_t Size() const override;
  bool Read(char* buffer, std::size_t n) override;

 private:
  void Damaged(const char* reason);
  void Flush();

  SpillBuffer& body_;
  std::string rootAttributes_, head_, pending_, damage_;
  std::vector<std::string> open_;  // elements open inside <richtext>
  bool inPictureData_ = false;
  lnapi::Base64Decoder picture_;
  std::string scratch_;
  std::size_t headRead_ = 0;
};

// XML text with &, <, > and line-end characters escaped; attribute values also escape the
// double quote and tab.
void AppendEscaped(std::string* out, std::string_view text, bool attribute);

}  // namespace ostrel::dxl
