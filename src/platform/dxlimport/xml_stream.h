// Reads an XML file with expat in pieces and hands its elements and text to a handler, so
// that files of any size are read in bounded memory.
//
// Outside input is read defensively: a document type declaration is accepted (DXL exports
// name Domino's DTD) but its external subset is never fetched, and a declaration of any
// entity is refused, which rules out both fetching of external entities and entity
// expansion bombs; a reference to an entity that is not declared is an error, not silently
// dropped text. Elements nested deeper than kMaxDepth and a single tag, comment or other
// markup longer than kMaxMarkupBytes are errors, as they would make memory grow.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ostrel::dxl {

class XmlEvents {
 public:
  virtual ~XmlEvents() = default;
  // attributes: name, value, name, value, ..., nullptr.
  virtual void StartElement(const char* name, const char** attributes) = 0;
  virtual void EndElement(const char* name) = 0;
  // Character data, in pieces of any size.
  virtual void Text(std::string_view text) = 0;
};

class XmlStream {
 public:
  static constexpr int kMaxDepth = 256;
  static constexpr std::uint64_t kMaxMarkupBytes = 4u << 20;

  // Called after each piece read with the number of bytes read so far.
  using Progress = std::function<void(std::uint64_t bytesRead)>;

  // Reads the file at path, handing its events to events. stop (when given) is polled
  // between pieces. False with "path:line: message" in *error when the file cannot be read,
  // is not well-formed or breaks the rules above, when stop was set, or when a handler
  // called Fail.
  bool Parse(const std::string& path, XmlEvents& events, const std::atomic<bool>* stop,
             const Progress& progress, std::string* error);

  // From inside an event: ends the parse with this message at the current line.
  void Fail(const std::string& message);
  // The line of the current event (1 for the first line).
  unsigned long Line() const;
  // The byte offset in the file where the current event's markup begins.
  std::int64_t ByteIndex() const;

 private:
  struct Parser;
  // Counts an event for the size limit; false once the parse has failed.
  bool Counted();
  Parser* parser_ = nullptr;
};

}  // namespace ostrel::dxl
