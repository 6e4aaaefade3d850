// Base64 (RFC 2045) as DXL writes binary data: attachments, pictures and raw item data.
// The decoder takes the encoded text in pieces of any size, so large data never has to be
// held whole. GLib does the decoding and encoding; this layer adds what DXL imports need of
// it: where the text stops being base64, whether it was complete, and the size it declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lnapi {

class Base64Decoder {
 public:
  // Decodes the next piece of text and appends the whole bytes to out. White space is
  // skipped. From the first character that cannot belong to base64 text on (a foreign
  // character, or anything but padding after padding) nothing more is decoded and false is
  // returned, now and for every later piece.
  bool Feed(std::string_view text, std::string* out);

  // Appends the bytes of a last group that the text left shortened without its padding
  // ("QUI" for "AB"); call once after the last piece.
  void Finish(std::string* out);

  // Whether the text so far is complete base64: no fault, and the last group whole or
  // properly shortened (two or three symbols, with or without their padding).
  bool Complete() const;
  bool Failed() const { return failed_; }

  // The number of bytes that the text seen so far stands for: every character but white
  // space and padding counts as a symbol (a faulty one and those after it too), a partial
  // group as a whole byte. After a fault this is always more than the bytes decoded, so it
  // serves as the size the text declares.
  std::uint64_t DeclaredSize() const { return (symbols_ * 6 + 7) / 8; }

 private:
  void Decode(std::string_view symbols, std::string* out);

  int state_ = 0;  // GLib's decoding state
  unsigned int save_ = 0;
  int padding_ = 0;
  bool failed_ = false;
  std::uint64_t symbols_ = 0;
};

// Decodes a whole text leniently: the bytes before the first fault.
std::string DecodeBase64(std::string_view text);

// Encodes bytes with padding, in lines of lineLength characters (each followed by a line
// feed) when lineLength is not 0.
std::string EncodeBase64(std::string_view bytes, std::size_t lineLength = 0);

}  // namespace lnapi
