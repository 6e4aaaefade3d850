/*
 * Reads an XML file through expat in 64 KiB pieces and passes its elements and text to an
 * XmlEvents handler. Parse keeps a Parser on its own stack and points parser_ at it only while the
 * parse runs, so Line, ByteIndex and Fail have nothing to act on outside a parse. Every expat
 * callback is a capture-less lambda that gets the XmlStream back from expat's user data and goes
 * through Counted first, so events that arrive after a Fail are dropped. Fail records the first
 * message and stops expat. The read loop polls the stop flag, reports progress and fails when too
 * many bytes pass without any event.
 */
#include "platform/dxlimport/xml_stream.h"

#include <expat.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ostrel::dxl {

// Per-parse state. It lives on Parse's stack, so its destructor frees the expat parser on every
// way out of Parse, including each break from the read loop.
struct XmlStream::Parser {
  XML_Parser xml = nullptr;
  XmlEvents* events = nullptr;
  int depth = 0;
  std::uint64_t eventCount = 0;
  std::string failure;  // set by Fail: the parse was stopped on purpose

  ~Parser() {
    if (xml) XML_ParserFree(xml);
  }
};

namespace {

// The user data set on the parser is the XmlStream, not the Parser, so handlers reach the
// per-parse state through parser_.
XmlStream& StreamOf(void* user) { return *static_cast<XmlStream*>(user); }

}  // namespace

bool XmlStream::Counted() {
  ++parser_->eventCount;
  // Expat may deliver an event or two after a stop; they are dropped.
  return parser_->failure.empty();
}

unsigned long XmlStream::Line() const {
  return parser_ ? static_cast<unsigned long>(XML_GetCurrentLineNumber(parser_->xml)) : 0;
}

std::int64_t XmlStream::ByteIndex() const {
  return parser_ ? static_cast<std::int64_t>(XML_GetCurrentByteIndex(parser_->xml)) : 0;
}

// Only the first message is kept, and a call outside Parse does nothing. XML_FALSE makes the stop
// final, so expat cannot be resumed.
void XmlStream::Fail(const std::string& message) {
  if (!parser_ || !parser_->failure.empty()) return;
  parser_->failure = std::to_string(Line()) + ": " + message;
  XML_StopParser(parser_->xml, XML_FALSE);
}

bool XmlStream::Parse(const std::string& path, XmlEvents& events, const std::atomic<bool>* stop,
                      const Progress& progress, std::string* error) {
  // Not blocking on a FIFO: only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // A device, directory or FIFO is refused here, before anything is read from it.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = path + ": cannot open: it is not a regular file";
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  Parser parser;
  parser.xml = XML_ParserCreate(nullptr);
  parser.events = &events;
  // This is set before any handler can run. It is cleared again before Parse returns, so no later
  // call touches the Parser once its stack frame is gone.
  parser_ = &parser;
  XML_Parser xml = parser.xml;
  XML_SetUserData(xml, this);
  XML_SetElementHandler(
      xml,
      [](void* user, const XML_Char* name, const XML_Char** attributes) {
        XmlStream& s = StreamOf(user);
        if (!s.Counted()) return;
        // Depth is checked before the handler sees the element. An element past the limit is never
        // passed on, and its end is dropped too because the parse has failed by then.
        if (++s.parser_->depth > kMaxDepth)
          return s.Fail("elements nested more than " + std::to_string(kMaxDepth) + " deep");
        s.parser_->events->StartElement(name, attributes);
      },
      [](void* user, const XML_Char* name) {
        XmlStream& s = StreamOf(user);
        if (!s.Counted()) return;
        --s.parser_->depth;
        s.parser_->events->EndElement(name);
      });
  XML_SetCharacterDataHandler(xml, [](void* user, const XML_Char* text, int length) {
    XmlStream& s = StreamOf(user);
    if (s.Counted()) s.parser_->events->Text(std::string_view(text, static_cast<std::size_t>(length)));
  });
  // Markup that carries no data still counts as progress for the size limit.
  XML_SetCommentHandler(xml, [](void* user, const XML_Char*) { StreamOf(user).Counted(); });
  XML_SetProcessingInstructionHandler(
      xml, [](void* user, const XML_Char*, const XML_Char*) { StreamOf(user).Counted(); });
  XML_SetStartDoctypeDeclHandler(xml, [](void* user, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    StreamOf(user).Counted();
  });
  XML_SetEntityDeclHandler(xml, [](void* user, const XML_Char* name, int, const XML_Char*, int,
                                   const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    StreamOf(user).Fail(std::string("the document type declares the entity \"") + name +
                        "\"; entity declarations are refused (DXL exports have none), and no "
                        "entity is expanded or fetched");
  });
  XML_SetSkippedEntityHandler(xml, [](void* user, const XML_Char* name, int) {
    StreamOf(user).Fail(std::string("reference to the undeclared entity \"") + name + "\"");
  });
  // With parameter entities never parsed, the DTD's external subset is not loaded.
  XML_SetParamEntityParsing(xml, XML_PARAM_ENTITY_PARSING_NEVER);

  std::uint64_t total = 0, sinceEvent = 0;
  bool ok = true;
  for (;;) {
    // The flag is polled once per piece, so a stop takes effect after at most one 64 KiB piece has
    // been parsed.
    if (stop && stop->load()) {
      parser.failure = std::to_string(Line()) + ": stopped";
      ok = false;
      break;
    }
    constexpr int kPiece = 1 << 16;
    // Reading straight into expat's own buffer avoids copying each piece.
    void* buffer = XML_GetBuffer(xml, kPiece);
    if (!buffer) {
      parser.failure = std::to_string(Line()) + ": out of memory";
      ok = false;
      break;
    }
    ssize_t n;
    do n = ::read(fd, buffer, kPiece);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      parser.failure = std::to_string(Line()) + ": cannot read: " + std::strerror(errno);
      ok = false;
      break;
    }
    const std::uint64_t eventsBefore = parser.eventCount;
    // A zero-byte read marks the final call. After XML_StopParser this also returns a failure, and
    // parser.failure already holds Fail's message.
    if (XML_ParseBuffer(xml, static_cast<int>(n), n == 0) != XML_STATUS_OK) {
      ok = false;
      break;
    }
    total += static_cast<std::uint64_t>(n);
    // Bytes are only counted across pieces that produced no event. With 4 MiB as the limit, the
    // 65th 64 KiB piece in a row with no event fails, and any single event resets the count to 0.
    sinceEvent = parser.eventCount == eventsBefore ? sinceEvent + static_cast<std::uint64_t>(n) : 0;
    if (sinceEvent > kMaxMarkupBytes) {
      parser.failure = std::to_string(Line()) + ": a single tag, comment or declaration is longer than " +
                       std::to_string(kMaxMarkupBytes >> 20) + " MiB";
      ok = false;
      break;
    }
    if (progress) progress(total);
    if (n == 0) break;
  }
  ::close(fd);
  if (!ok) {
    // An empty failure here means expat itself found the error, so its own error text is used.
    if (parser.failure.empty())
      parser.failure =
          std::to_string(Line()) + ": not well-formed XML: " + XML_ErrorString(XML_GetErrorCode(xml));
    *error = path + ":" + parser.failure;
  }
  parser_ = nullptr;
  return ok;
}

}  // namespace ostrel::dxl
