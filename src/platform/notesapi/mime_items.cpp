#include "platform/notesapi/mime_items.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/notesapi/mime_part.h"

namespace ostrel {

namespace {

using lnapi::MimePart;
using lnapi::MimePartType;

// Parts nested deeper than this are kept whole inside their parent part.
constexpr int kMaxSplitDepth = 64;

// One item to be: [boundary, headers) is the boundary line, [headers, body) the headers with
// their blank line, [body, end) the body.
struct Piece {
  std::size_t boundary = 0, headers = 0, body = 0, end = 0;
  MimePartType type = MimePartType::Body;
};

// The items' names of the top-level headers the router itemises under a name of their own.
struct HeaderName {
  const char* header;
  const char* item;
};
constexpr HeaderName kHeaderNames[] = {
    {"To", "SendTo"},
    {"Cc", "CopyTo"},
    {"Bcc", "BlindCopyTo"},
    {"Date", "PostedDate"},
    {"Message-ID", "$MessageID"},
    {"Reply-To", "ReplyTo"},
    {"In-Reply-To", "In_Reply_To"},
};

bool IsBodyHeader(std::string_view name) {
  if (name.size() > 8 && ::strncasecmp(name.data(), "Content-", 8) == 0) return true;
  return name.size() == 12 && ::strncasecmp(name.data(), "MIME-Version", 12) == 0;
}

std::string ItemName(std::string_view header) {
  for (const HeaderName& h : kHeaderNames)
    if (header.size() == std::char_traits<char>::length(h.header) &&
        ::strncasecmp(header.data(), h.header, header.size()) == 0)
      return h.item;
  return std::string(header);
}

// The end of the line starting at pos (after its line break), or the end of text.
std::size_t LineEnd(std::string_view text, std::size_t pos, std::size_t limit) {
  const std::size_t nl = text.find('\n', pos);
  return nl == std::string_view::npos || nl >= limit ? limit : nl + 1;
}

bool BlankLine(std::string_view text, std::size_t pos, std::size_t end) {
  return end - pos == 1 || (end - pos == 2 && text[pos] == '\r');
}

// The end of the header block starting at pos: after its blank line, or limit.
std::size_t HeadersEnd(std::string_view text, std::size_t pos, std::size_t limit) {
  while (pos < limit) {
    const std::size_t end = LineEnd(text, pos, limit);
    if (BlankLine(text, pos, end)) return end;
    pos = end;
  }
  return limit;
}

// The value of the boundary parameter of a multipart Content-Type among the headers, or "".
std::string MultipartBoundary(std::string_view headers) {
  std::size_t pos = 0;
  while (pos < headers.size()) {
    std::size_t end = LineEnd(headers, pos, headers.size());
    while (end < headers.size() && (headers[end] == ' ' || headers[end] == '\t'))
      end = LineEnd(headers, end, headers.size());
    const std::string_view field = headers.substr(pos, end - pos);
    pos = end;
    if (field.size() < 13 || ::strncasecmp(field.data(), "Content-Type:", 13) != 0) continue;
    std::string lower(field);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("multipart/") == std::string::npos) return {};
    const std::size_t key = lower.find("boundary=");
    if (key == std::string::npos) return {};
    std::size_t v = key + 9;
    std::string value;
    if (v < field.size() && field[v] == '"') {
      const std::size_t close = field.find('"', v + 1);
      if (close == std::string_view::npos) return {};
      value = field.substr(v + 1, close - v - 1);
    } else {
      while (v < field.size() && !std::strchr(" \t\r\n;", field[v])) value += field[v++];
    }
    return value;
  }
  return {};
}

class Splitter {
 public:
  explicit Splitter(std::string_view message) : m_(message) {}

  // Splits the parts of a multipart body in [from, to) whose delimiter is "--" + boundary,
  // after the piece that holds the text before the first delimiter.
  void Children(std::size_t from, std::size_t to, const std::string& boundary, int depth) {
    const std::string dash = "--" + boundary;
    std::size_t pos = from;
    while (true) {
      const std::size_t at = FindDelimiter(dash, pos, to);
      if (at == std::string_view::npos) return;
      const std::size_t start = DelimiterStart(at, from);
      const std::size_t lineEnd = LineEnd(m_, at, to);
      const bool close = m_.substr(at + dash.size(), 2) == "--";
      const std::size_t next = FindDelimiter(dash, lineEnd, to);
      const std::size_t partEnd =
          close || next == std::string_view::npos ? to : DelimiterStart(next, lineEnd);
      Piece piece;
      piece.boundary = start;
      piece.headers = lineEnd;
      piece.body = close ? lineEnd : HeadersEnd(m_, lineEnd, partEnd);
      piece.type = close ? MimePartType::Epilog : MimePartType::Body;
      Open(piece);
      if (close) return;
      const std::string inner = MultipartBoundary(m_.substr(piece.headers, piece.body - piece.headers));
      if (!inner.empty() && depth < kMaxSplitDepth) {
        pieces_.back().type = MimePartType::Prolog;
        Children(piece.body, partEnd, inner, depth + 1);
      }
      pos = partEnd;
      if (pos >= to) return;
    }
  }

  void Open(const Piece& piece) {
    if (!pieces_.empty()) pieces_.back().end = piece.boundary;
    pieces_.push_back(piece);
  }

  std::vector<Piece> Finish(std::size_t end) {
    if (!pieces_.empty()) pieces_.back().end = end;
    return std::move(pieces_);
  }

 private:
  // Where the delimiter at at begins: the line break before it belongs to it, unless that
  // lies before floor.
  std::size_t DelimiterStart(std::size_t at, std::size_t floor) const {
    if (at <= floor || m_[at - 1] != '\n') return at;
    return at - 1 > floor && m_[at - 2] == '\r' ? at - 2 : at - 1;
  }

  // The next delimiter line "--boundary" at the start of a line in [pos, to).
  std::size_t FindDelimiter(const std::string& dash, std::size_t pos, std::size_t to) const {
    while (pos < to) {
      const std::size_t at = m_.find(dash, pos);
      if (at == std::string_view::npos || at + dash.size() > to) return std::string_view::npos;
      const bool lineStart = at == 0 || m_[at - 1] == '\n';
      const char after = at + dash.size() < m_.size() ? m_[at + dash.size()] : '\n';
      if (lineStart && (after == '-' || after == '\r' || after == '\n' || after == ' ' || after == '\t'))
        return at;
      pos = at + 1;
    }
    return std::string_view::npos;
  }

  std::string_view m_;
  std::vector<Piece> pieces_;
};

void AddPart(NsfNote& note, const std::string& name, MimePart part) {
  if (auto record = lnapi::EncodeMimePart(part)) {
    note.items.push_back(NsfItem{name, LNITEMTYPE_MIME_PART, {std::move(*record)}});
    return;
  }
  // Too large for the record's counts: the whole part goes into a "$FILE" object.
  std::string whole = part.boundary + part.headers + part.body;
  part.boundary.clear();
  part.headers.clear();
  part.body = "mime-part-" + std::to_string(note.attachments.size() + 1) + ".bin";
  part.flags |= lnapi::kMimeBodyInObject;
  note.attachments.push_back(NsfAttachment{part.body, std::move(whole)});
  note.items.push_back(NsfItem{name, LNITEMTYPE_MIME_PART, {*lnapi::EncodeMimePart(part)}});
}

}  // namespace

NsfNote MimeNoteItems(std::string_view message) {
  NsfNote note;
  // The top-level header fields: Content-* and MIME-Version stay with the body, the others
  // become items of their own.
  std::string bodyHeaders;
  std::size_t pos = 0;
  std::size_t bodyStart = message.size();
  bool blank = false;
  while (pos < message.size()) {
    std::size_t end = LineEnd(message, pos, message.size());
    if (BlankLine(message, pos, end)) {
      bodyHeaders.append(message.substr(pos, end - pos));
      bodyStart = end;
      blank = true;
      break;
    }
    while (end < message.size() && (message[end] == ' ' || message[end] == '\t'))
      end = LineEnd(message, end, message.size());
    const std::string_view field = message.substr(pos, end - pos);
    pos = end;
    const std::size_t colon = field.find(':');
    std::string_view name = colon == std::string_view::npos ? std::string_view() : field.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name.empty() || IsBodyHeader(name) || field.size() > lnapi::kMimePartMaxData) {
      bodyHeaders.append(field);
      continue;
    }
    MimePart header;
    header.headers = std::string(field);
    AddPart(note, ItemName(name), std::move(header));
  }
  if (!blank) bodyHeaders += "\r\n";  // a message of headers only: its header block is closed

  Splitter splitter(message);
  Piece top;
  top.boundary = top.headers = top.body = bodyStart;
  splitter.Open(top);
  const std::string boundary = MultipartBoundary(bodyHeaders);
  if (!boundary.empty()) splitter.Children(bodyStart, message.size(), boundary, 1);
  std::vector<Piece> pieces = splitter.Finish(message.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    MimePart part;
    part.type = i == 0 ? (boundary.empty() ? MimePartType::Body : MimePartType::Prolog) : p.type;
    part.boundary = std::string(message.substr(p.boundary, p.headers - p.boundary));
    part.headers = i == 0 ? bodyHeaders : std::string(message.substr(p.headers, p.body - p.headers));
    part.body = std::string(message.substr(p.body, p.end - p.body));
    if (part.boundary.size() + part.headers.size() > lnapi::kMimePartMaxData) {
      part.body = part.boundary + part.headers + part.body;
      part.boundary.clear();
      part.headers.clear();
    }
    AddPart(note, "Body", std::move(part));
  }
  note.items.push_back(TextItem(kNativeMimeItem, {"1"}));
  return note;
}

}  // namespace ostrel
