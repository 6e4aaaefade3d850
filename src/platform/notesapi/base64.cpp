/*
 * Decodes base64 piece by piece and encodes it, with GLib doing the byte work. Feed screens each
 * character before GLib sees it, counting symbols and padding and stopping at the first fault;
 * these counts serve Finish, Complete and DeclaredSize. Callers feed every piece and then call
 * Finish once, because GLib's step decoder keeps the symbols of an unfinished group in its state
 * until the group is whole.
 */
#include "platform/notesapi/base64.h"

#include <glib.h>

namespace lnapi {

namespace {

bool IsSymbol(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool Base64Decoder::Feed(std::string_view text, std::string* out) {
  // GLib skips what is not base64 without a word, so the text is checked here first and only
  // the part before a fault is handed on.
  std::size_t valid = failed_ ? 0 : text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsSpace(c)) continue;
    if (failed_) {
      // Counted on for the size the whole text stands for, no longer decoded.
      if (c != '=') ++symbols_;
      continue;
    }
    // Padding counts only after two or three symbols of a group, and at most twice; any other "="
    // is counted as a symbol and fails below.
    if (c == '=' && padding_ < 2 && symbols_ % 4 >= 2) {
      ++padding_;
      continue;
    }
    ++symbols_;
    if (!IsSymbol(c) || padding_ > 0) {
      failed_ = true;
      // valid cuts the text just before the faulty character; padding that came earlier stays in
      // it.
      valid = i;
    }
  }
  Decode(text.substr(0, valid), out);
  return !failed_;
}

void Base64Decoder::Finish(std::string* out) {
  const int held = static_cast<int>(symbols_ % 4);
  if (failed_ || held < 2 || held + padding_ == 4) return;
  // Supplies the missing padding: two held symbols get "==" and three get "=".
  Decode(std::string_view("==", static_cast<std::size_t>(4 - held - padding_)), out);
}

void Base64Decoder::Decode(std::string_view symbols, std::string* out) {
  if (symbols.empty()) return;
  const std::size_t at = out->size();
  // At most three bytes per four symbols, plus room for the group GLib held from earlier pieces.
  out->resize(at + symbols.size() / 4 * 3 + 3);
  const gsize made = g_base64_decode_step(symbols.data(), symbols.size(),
                                          reinterpret_cast<guchar*>(out->data() + at), &state_, &save_);
  out->resize(at + made);
}

bool Base64Decoder::Complete() const {
  if (failed_) return false;
  switch (symbols_ % 4) {
    case 0: return padding_ == 0;
    case 2: return padding_ == 0 || padding_ == 2;
    case 3: return padding_ == 0 || padding_ == 1;
    default: return false;
  }
}

std::string DecodeBase64(std::string_view text) {
  std::string out;
  Base64Decoder decoder;
  decoder.Feed(text, &out);
  decoder.Finish(&out);
  return out;
}

std::string EncodeBase64(std::string_view bytes, std::size_t lineLength) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  const std::string_view text(encoded);
  std::string out;
  if (lineLength == 0) {
    out.assign(text);
  } else {
    out.reserve(text.size() + text.size() / lineLength + 1);
    for (std::size_t at = 0; at < text.size(); at += lineLength)
      out.append(text.substr(at, lineLength)).push_back('\n');
  }
  g_free(encoded);
  return out;
}

}  // namespace lnapi
