// LNString: a text in the stand-in's native character set, UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/notesapi/lnglobal.h"

class LNString {
 public:
  LNString() = default;
  LNString(const char* text);  // NOLINT: implicit, as literals are passed everywhere
  LNString(const char* text, LNINT length);
  explicit LNString(std::string_view text) : text_(text) {}

  // Replaces the text with length bytes of buffer (which need not be NUL-terminated).
  LNSTATUS Setup(const char* buffer, LNINT length);
  LNSTATUS Assign(const char* text);
  LNSTATUS Assign(const LNString& other);

  // The native text (UTF-8), always NUL-terminated, and its length in bytes.
  const char* GetBuf() const { return text_.c_str(); }
  LNINT GetBufLength() const { return static_cast<LNINT>(text_.size()); }
  // The text in the platform character set (Windows-1252; characters it cannot hold
  // become '?'). Valid until the string is next changed.
  const char* GetPlatformTextPtr() const;
  // Length in bytes of the platform text.
  LNINT GetPlatformTextLength() const;
  LNBOOL IsNull() const { return text_.empty() ? TRUE : FALSE; }

  const std::string& Native() const { return text_; }
  operator const char*() const { return text_.c_str(); }  // NOLINT
  LNString& operator+=(const LNString& other) {
    text_ += other.text_;
    platform_.clear();
    return *this;
  }
  friend bool operator==(const LNString& a, const LNString& b) { return a.text_ == b.text_; }
  friend bool operator==(const LNString& a, const char* b) { return a.text_ == (b ? b : ""); }

 private:
  std::string text_;
  mutable std::string platform_;
};
