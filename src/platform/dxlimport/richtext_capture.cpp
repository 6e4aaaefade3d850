#include "platform/dxlimport/richtext_capture.h"

#include <algorithm>
#include <cstring>

namespace ostrel::dxl {

namespace {

constexpr std::size_t kFlushBytes = 1 << 16;

bool IsPictureData(const std::string& name) { return name == "png" || name == "jpeg" || name == "gif"; }

void AppendAttributes(std::string* out, const char** attributes) {
  for (int i = 0; attributes[i]; i += 2) {
    out->append(" ").append(attributes[i]).append("=\"");
    AppendEscaped(out, attributes[i + 1], true);
    out->append("\"");
  }
}

}  // namespace

void AppendEscaped(std::string* out, std::string_view text, bool attribute) {
  const char* special = attribute ? "&<>\r\"\n\t" : "&<>\r";
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t next = std::min(text.find_first_of(special, at), text.size());
    out->append(text.substr(at, next - at));
    if (next == text.size()) break;
    switch (text[next]) {
      case '&': out->append("&amp;"); break;
      case '<': out->append("&lt;"); break;
      case '>': out->append("&gt;"); break;
      case '\r': out->append("&#13;"); break;
      case '"': out->append("&quot;"); break;
      case '\n': out->append("&#10;"); break;
      default: out->append("&#9;"); break;
    }
    at = next + 1;
  }
}

void RichTextCapture::Begin(const char** attributes) {
  body_.Clear();
  rootAttributes_.clear();
  head_.clear();
  pending_.clear();
  damage_.clear();
  open_.clear();
  inPictureData_ = false;
  headRead_ = 0;
  for (int i = 0; attributes[i]; i += 2) {
    // A damaged mark in the export itself is not ours to keep.
    if (std::strcmp(attributes[i], "damaged") == 0) continue;
    const char* pair[] = {attributes[i], attributes[i + 1], nullptr};
    AppendAttributes(&rootAttributes_, pair);
  }
}

void RichTextCapture::Damaged(const char* reason) {
  if (damage_.empty()) damage_ = reason;
}

void RichTextCapture::Start(const char* name, const char** attributes) {
  const std::string n = name;
  const std::string parent = open_.empty() ? "richtext" : open_.back();
  if (n == "par") {
    for (const std::string& e : open_)
      if (e == "par") Damaged("a paragraph inside a paragraph");
  } else if (n == "tablerow" && parent != "table") {
    Damaged("a table row outside a table");
  } else if (n == "tablecell" && parent != "tablerow") {
    Damaged("a table cell outside a table row");
  } else if (IsPictureData(n) && parent == "picture") {
    inPictureData_ = true;
    picture_ = lnapi::Base64Decoder();
  }
  open_.push_back(n);
  pending_.append("<").append(name);
  AppendAttributes(&pending_, attributes);
  pending_.append(">");
  Flush();
}

void RichTextCapture::End(const char* name) {
  if (inPictureData_ && IsPictureData(name)) {
    inPictureData_ = false;
    if (!picture_.Complete()) Damaged("picture data that is not valid base64");
  }
  if (!open_.empty()) open_.pop_back();
  pending_.append("</").append(name).append(">");
  Flush();
}

void RichTextCapture::Text(std::string_view text) {
  if (inPictureData_) {
    scratch_.clear();
    picture_.Feed(text, &scratch_);
  }
  AppendEscaped(&pending_, text, false);
  Flush();
}

void RichTextCapture::Flush() {
  if (pending_.size() < kFlushBytes) return;
  body_.Append(pending_);
  pending_.clear();
}

bool RichTextCapture::Finish() {
  pending_.append("</richtext>");
  const bool ok = body_.Append(pending_);
  pending_.clear();
  head_ = "<richtext" + rootAttributes_;
  if (!damage_.empty()) {
    head_ += " damaged=\"";
    AppendEscaped(&head_, damage_, true);
    head_ += "\"";
  }
  head_ += ">";
  return ok;
}

std::int64_t RichTextCapture::Size() const { return static_cast<std::int64_t>(head_.size()) + body_.Size(); }

bool RichTextCapture::Read(char* buffer, std::size_t n) {
  const std::size_t fromHead = std::min(n, head_.size() - headRead_);
  head_.copy(buffer, fromHead, headRead_);
  headRead_ += fromHead;
  return fromHead == n || body_.Read(buffer + fromHead, n - fromHead);
}

}  // namespace ostrel::dxl
