// ConvertMessage: GMime's tree of a message walked into markup and attachments.
#include <algorithm>
#include <cctype>

#include "platform/mime/ascii.h"
#include "platform/mime/attachment_name.h"
#include "platform/mime/charset.h"
#include "platform/mime/cms_content.h"
#include "platform/mime/gmime_support.h"
#include "platform/mime/html_body.h"
#include "platform/mime/mime_message.h"
#include "platform/mime/output.h"
#include "platform/mime/picture.h"
#include "platform/mime/plain_text.h"

namespace mime {

namespace {

// Entity stops going deeper than this many levels of multiparts, signed wrappers and PKCS#7
// contents, recording a reason instead. This bounds the recursion however deep a crafted message
// nests.
constexpr int kMaxDepth = 64;

// Lowercases a string that may be null; null gives "".
std::string Lower(const char* s) { return AsciiLower(s ? s : ""); }

// Gives "type/subtype" in lowercase, without parameters. The string from GMime is freed here; a
// missing content type counts as application/octet-stream.
std::string TypeOf(GMimeObject* object) {
  GMimeContentType* type = g_mime_object_get_content_type(object);
  if (!type) return "application/octet-stream";
  char* text = g_mime_content_type_get_mime_type(type);
  std::string out = Lower(text);
  g_free(text);
  return out;
}

// Gives "" when the parameter is absent and is lowercased, so checks such as "flowed" or "yes"
// ignore case.
std::string Parameter(GMimeObject* object, const char* name) {
  return Lower(g_mime_object_get_content_type_parameter(object, name));
}

bool IsBodyText(const std::string& type) {
  return type == "text/plain" || type == "text/html" || type == "text/enriched" || type == "text/richtext";
}

// Whether object is, or directly holds, an HTML part.
bool HoldsHtml(GMimeObject* object, int depth = 0) {
  if (TypeOf(object) == "text/html") return true;
  // Recursion stops at multiparts three levels below object, so HTML nested deeper than that is
  // not found.
  if (!GMIME_IS_MULTIPART(object) || depth > 2) return false;
  GMimeMultipart* multipart = GMIME_MULTIPART(object);
  for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
    if (HoldsHtml(g_mime_multipart_get_part(multipart, i), depth + 1)) return true;
  return false;
}

// Removes the brackets only when both are present: "<a@b>" becomes "a@b", while "<a@b" is kept as
// it is.
std::string StripAngles(const char* id) {
  std::string s = id ? id : "";
  if (s.size() >= 2 && s.front() == '<' && s.back() == '>') s = s.substr(1, s.size() - 2);
  return s;
}

// Runs the text through GMime's enriched filter into a memory stream. The flush comes before the
// byte array is read. The bytes are copied into the result before the stream that owns them is
// released.
std::string EnrichedToHtml(std::string_view enriched) {
  GObjectPtr<GMimeStream> source(g_mime_stream_mem_new_with_buffer(enriched.data(), enriched.size()));
  GObjectPtr<GMimeStream> filtered(g_mime_stream_filter_new(source.get()));
  GObjectPtr<GMimeFilter> filter(g_mime_filter_enriched_new(0));
  g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), filter.get());
  GObjectPtr<GMimeStream> html(g_mime_stream_mem_new());
  g_mime_stream_write_to_stream(filtered.get(), html.get());
  g_mime_stream_flush(html.get());
  GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(html.get()));
  return bytes ? std::string(reinterpret_cast<const char*>(bytes->data), bytes->len) : std::string();
}

// GMime calls this during parsing, with out as user data. A truncated message only sets a flag,
// and Convert decides whether anything was lost; structural damage adds a reason.
void OnParserWarning(gint64, GMimeParserWarning code, const gchar*, gpointer user_data) {
  Output& out = *static_cast<Output*>(user_data);
  switch (code) {
    case GMIME_WARN_TRUNCATED_MESSAGE: out.truncated = true; break;
    case GMIME_WARN_MALFORMED_MULTIPART: out.Reason("damaged MIME: multipart without parts"); break;
    case GMIME_CRIT_MULTIPART_WITHOUT_BOUNDARY: out.Reason("damaged MIME: multipart without boundary"); break;
    case GMIME_CRIT_NESTING_OVERFLOW: out.Reason("damaged MIME: nesting too deep"); break;
    case GMIME_WARN_MALFORMED_MESSAGE: out.Reason("damaged MIME: malformed message"); break;
    default: break;  // recovered by the parser without loss
  }
}

// Walks a GMime tree recursively, writing what can be shown to out_.writer and adding everything
// else to out_.attachments. related_ points at the parts of the innermost multipart/related whose
// root is being written, and is null otherwise.
class MessageReader {
 public:
  explicit MessageReader(Output& out) : out_(out) {}

  void Entity(GMimeObject* object, int depth) {
    if (!object) return;
    if (depth > kMaxDepth) {
      out_.Reason("damaged MIME: nesting too deep");
      return;
    }
    // Encrypted and signed multiparts are tested before the plain multipart check, and PKCS#7
    // before the plain part check, because each is also an instance of the more general GMime
    // type.
    if (GMIME_IS_MULTIPART_ENCRYPTED(object)) {
      GMimeObject* payload =
          g_mime_multipart_get_part(GMIME_MULTIPART(object), GMIME_MULTIPART_ENCRYPTED_CONTENT);
      // If the encrypted content part is missing or is not a leaf, the notice is still written but
      // nothing is attached.
      Encrypted(payload && GMIME_IS_PART(payload) ? PartBytes(GMIME_PART(payload)) : std::string(),
                "encrypted.asc", "application/octet-stream");
    } else if (GMIME_IS_MULTIPART_SIGNED(object)) {
      const std::string protocol = Parameter(object, "protocol");
      // Any protocol containing "pgp" counts as PGP; anything else, including no protocol, is
      // named S/MIME. Only the signed content is walked; the signature part is neither shown nor
      // attached.
      SignedNotice(protocol.find("pgp") != std::string::npos ? "PGP" : "S/MIME");
      Entity(g_mime_multipart_get_part(GMIME_MULTIPART(object), GMIME_MULTIPART_SIGNED_CONTENT), depth + 1);
    } else if (GMIME_IS_MULTIPART(object)) {
      // Subtypes other than alternative and related (mixed, digest, report and others) show every
      // part in order.
      const std::string type = TypeOf(object);
      if (type == "multipart/alternative")
        Alternative(GMIME_MULTIPART(object), depth);
      else if (type == "multipart/related")
        Related(GMIME_MULTIPART(object), depth);
      else
        Mixed(GMIME_MULTIPART(object), depth);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
      // An embedded message is attached whole and never shown inline.
      AttachMessage(GMIME_MESSAGE_PART(object));
    } else if (GMIME_IS_APPLICATION_PKCS7_MIME(object)) {
      Pkcs7(object, depth);
    } else if (GMIME_IS_PART(object)) {
      Leaf(GMIME_PART(object));
    }
  }

 private:
  void Mixed(GMimeMultipart* multipart, int depth) {
    for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
      Entity(g_mime_multipart_get_part(multipart, i), depth + 1);
  }

  // The richest part that can be shown: HTML, else the last one that can be shown. Other kinds
  // of content (a calendar entry beside the text) are attached; other renderings of the same
  // text are not.
  void Alternative(GMimeMultipart* multipart, int depth) {
    // Example: parts text/plain, text/html and text/calendar. The HTML part is chosen; the plain
    // text is skipped as another rendering, and the calendar is attached. A non-chosen multipart
    // is neither shown nor attached.
    const int n = g_mime_multipart_get_count(multipart);
    int chosen = -1;
    for (int i = n - 1; i >= 0 && chosen < 0; --i)
      if (HoldsHtml(g_mime_multipart_get_part(multipart, i))) chosen = i;
    for (int i = n - 1; i >= 0 && chosen < 0; --i) {
      GMimeObject* part = g_mime_multipart_get_part(multipart, i);
      if (GMIME_IS_MULTIPART(part) || IsBodyText(TypeOf(part))) chosen = i;
    }
    for (int i = 0; i < n; ++i) {
      GMimeObject* part = g_mime_multipart_get_part(multipart, i);
      if (i == chosen)
        Entity(part, depth + 1);
      else if (GMIME_IS_PART(part) && !IsBodyText(TypeOf(part)))
        Attach(GMIME_PART(part));
    }
  }

  // The root part (the "start" parameter, else the first) with the others as its pictures;
  // those it does not draw are attached.
  void Related(GMimeMultipart* multipart, int depth) {
    const int n = g_mime_multipart_get_count(multipart);
    if (n == 0) return;
    const std::string start =
        StripAngles(g_mime_object_get_content_type_parameter(GMIME_OBJECT(multipart), "start"));
    int root = 0;
    // Without a matching start, root stays 0. If several parts match, the last one wins.
    for (int i = 0; i < n && !start.empty(); ++i)
      if (StripAngles(g_mime_object_get_content_id(g_mime_multipart_get_part(multipart, i))) == start)
        root = i;
    std::vector<RelatedPart> parts;
    std::vector<GMimeObject*> others;
    // Leaves other than the root are read up front, with their ids, locations, names and bytes, so
    // that the root's HTML can use them. Multiparts among them are shown after the root.
    for (int i = 0; i < n; ++i) {
      GMimeObject* part = g_mime_multipart_get_part(multipart, i);
      if (i == root) continue;
      if (!GMIME_IS_PART(part)) {
        others.push_back(part);
        continue;
      }
      RelatedPart r;
      r.content_id = StripAngles(g_mime_object_get_content_id(part));
      const char* location = g_mime_part_get_content_location(GMIME_PART(part));
      r.location = location ? location : "";
      r.content_type = TypeOf(part);
      const char* name = g_mime_part_get_filename(GMIME_PART(part));
      r.file_name = AttachmentName(name ? name : "", r.content_type);
      r.data = PartBytes(GMIME_PART(part));
      parts.push_back(std::move(r));
    }
    // The outer pointer is saved and restored, so a nested related multipart sees only its own
    // parts. Only Html passes related_ on; a plain-text root leaves the parts unused, and they are
    // attached.
    std::vector<RelatedPart>* outer = related_;
    related_ = &parts;
    Entity(g_mime_multipart_get_part(multipart, root), depth + 1);
    related_ = outer;
    for (GMimeObject* other : others) Entity(other, depth + 1);
    // Parts not marked used while the root was written are attached, in their original order.
    for (RelatedPart& r : parts)
      if (!r.used) out_.attachments.push_back(Attachment{r.file_name, r.content_type, std::move(r.data)});
  }

  void Leaf(GMimePart* part) {
    GMimeObject* object = GMIME_OBJECT(part);
    const std::string type = TypeOf(object);
    // A part with the disposition "attachment" is attached whatever its type, text and pictures
    // included.
    const bool attachment = Lower(g_mime_object_get_disposition(object)) == "attachment";
    if (!attachment) {
      if (type == "text/plain") return PlainText(part);
      if (type == "text/html") return Html(part, Text(part, true));
      if (type == "text/enriched" || type == "text/richtext")
        return Html(part, EnrichedToHtml(Text(part, false)));
      if (type.starts_with("image/")) {
        std::string bytes = PartBytes(part);
        // The format is judged from the content bytes, not from the declared type. The bytes
        // already read are reused for the attachment, so the part is not decoded twice.
        if (!SniffPicture(bytes).format.empty()) {
          const char* name = g_mime_part_get_filename(part);
          DrawPicture(bytes, type, AttachmentName(name ? name : "", type), 0, 0, out_);
          return;
        }
        // A picture the markup cannot draw is kept as an attachment.
        return Attach(part, std::move(bytes));
      }
    }
    Attach(part);
  }

  // The part's text in UTF-8.
  std::string Text(GMimePart* part, bool html) {
    const PartContent content(part);
    const std::string_view bytes = content.bytes();
    std::string charset = Parameter(GMIME_OBJECT(part), "charset");
    // Only HTML without a charset parameter falls back to the charset its meta tag names.
    if (charset.empty() && html) charset = HtmlMetaCharset(bytes);
    bool lossy = false;
    std::string text = ToUtf8(bytes, charset, &lossy);
    // Unreadable characters are recorded as a reason, but the converted text is still returned and
    // shown.
    if (lossy) out_.Reason("characters not readable");
    return text;
  }

  void PlainText(GMimePart* part) {
    const bool flowed = Parameter(GMIME_OBJECT(part), "format") == "flowed";
    const bool delsp = Parameter(GMIME_OBJECT(part), "delsp") == "yes";
    // Ending the open paragraph first makes the part's text start a paragraph of its own.
    out_.writer.EndParagraph();
    WritePlainText(Text(part, false), flowed, delsp, out_.writer);
  }

  void Html(GMimePart*, const std::string& html) {
    out_.writer.EndParagraph();
    std::vector<RelatedPart> none;
    // Outside a multipart/related, the HTML gets an empty set of parts.
    WriteHtml(html, related_ ? *related_ : none, out_);
  }

  void Attach(GMimePart* part) { Attach(part, PartBytes(part)); }

  void Attach(GMimePart* part, std::string bytes) {
    const std::string type = TypeOf(GMIME_OBJECT(part));
    const char* name = g_mime_part_get_filename(part);
    // The file name comes from AttachmentName, given the part's own filename (or "") and its type.
    out_.attachments.push_back(Attachment{AttachmentName(name ? name : "", type), type, std::move(bytes)});
  }

  // An attached message, as "<subject>.eml".
  void AttachMessage(GMimeMessagePart* part) {
    GMimeMessage* message = g_mime_message_part_get_message(part);
    const char* own_name = g_mime_object_get_content_disposition_parameter(GMIME_OBJECT(part), "filename");
    std::string name = own_name ? own_name : "";
    // The part's own filename wins; the subject is used only when there is none.
    if (name.empty() && message && g_mime_message_get_subject(message)) {
      name = g_mime_message_get_subject(message);
      // A subject is no path: its separators stay part of the name.
      std::replace(name.begin(), name.end(), '/', '_');
      std::replace(name.begin(), name.end(), '\\', '_');
      // ".eml" is added only when CleanText leaves something of the subject.
      if (!CleanText(name).empty()) name += ".eml";
    }
    std::string data;
    if (message) {
      GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
      // The attachment holds GMime's output for the parsed message. A part without a message is
      // still attached, with no data.
      g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, stream.get());
      GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
      if (bytes) data.assign(reinterpret_cast<const char*>(bytes->data), bytes->len);
    }
    out_.attachments.push_back(
        Attachment{AttachmentName(name, "message/rfc822"), "message/rfc822", std::move(data)});
  }

  void Pkcs7(GMimeObject* object, int depth) {
    GMimePart* part = GMIME_PART(object);
    const GMimeSecureMimeType kind =
        g_mime_application_pkcs7_mime_get_smime_type(GMIME_APPLICATION_PKCS7_MIME(object));
    std::string bytes = PartBytes(part);
    const char* own = g_mime_part_get_filename(part);
    const std::string name = AttachmentName(own ? own : "", "application/pkcs7-mime");
    // Certificates-only and compressed data are attached unchanged, and enveloped data is treated
    // as encrypted.
    if (kind == GMIME_SECURE_MIME_TYPE_CERTS_ONLY || kind == GMIME_SECURE_MIME_TYPE_COMPRESSED_DATA)
      return Attach(part, std::move(bytes));
    if (kind == GMIME_SECURE_MIME_TYPE_ENVELOPED_DATA)
      return Encrypted(std::move(bytes), name, TypeOf(object));
    // Signed data, or an object without its smime-type that turns out to be signed data.
    const std::optional<std::string> content = SignedDataContent(bytes);
    // An object without a signed smime-type whose bytes yield no signed content is treated as
    // encrypted.
    if (kind != GMIME_SECURE_MIME_TYPE_SIGNED_DATA && !content)
      return Encrypted(std::move(bytes), name, TypeOf(object));
    SignedNotice("S/MIME");
    GObjectPtr<GMimeObject> inner;
    if (content) {
      const ParserOptionsPtr options = NewParserOptions();
      GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(content->data(), content->size()));
      GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
      // The signed content is parsed as a MIME entity of its own and then walked one level deeper.
      inner.reset(g_mime_parser_construct_part(parser.get(), options.get()));
    }
    // inner stays empty when the signed data holds no content or GMime cannot build a part from
    // it. The signed notice has already been written by then.
    if (!inner) {
      Notice("The signed content of this message could not be read; it is attached as " + name + ".");
      out_.Reason("signed content not readable");
      out_.attachments.push_back(Attachment{name, TypeOf(object), std::move(bytes)});
      return;
    }
    Entity(inner.get(), depth + 1);
  }

  void Encrypted(std::string payload, const std::string& name, const std::string& type) {
    out_.is_encrypted = true;
    out_.Reason("encrypted body");
    Notice("This message is encrypted. Its content cannot be shown; the encrypted content is attached as " +
           name + ".");
    // An empty payload is not attached, although the notice still names it.
    if (!payload.empty()) out_.attachments.push_back(Attachment{name, type, std::move(payload)});
  }

  void SignedNotice(const char* kind) {
    // The notice is written only once per message, however many signed layers the message has.
    if (out_.is_signed) return;
    out_.is_signed = true;
    Notice(std::string("This message was digitally signed (") + kind + "); the signature was not verified.");
  }

  void Notice(const std::string& text) {
    RunStyle italic;
    italic.italic = true;
    // StartParagraph closes any paragraph still open, so the notice always stands in an italic
    // paragraph of its own.
    out_.writer.StartParagraph(ParStyle{});
    out_.writer.Text(text, italic);
    out_.writer.EndParagraph();
  }

  Output& out_;
  std::vector<RelatedPart>* related_ = nullptr;
};

}  // namespace

namespace {

Conversion Convert(std::string_view rfc5322) {
  const ParserOptionsPtr options = NewParserOptions();
  // Room for markup up to three times the message, so that the buffer is not copied as it
  // grows; pages that are never written are never used.
  Output out(3 * rfc5322.size() + (64u << 10));
  // The callback is registered before parsing begins, and out outlives the parser that calls it.
  g_mime_parser_options_set_warning_callback(options.get(), OnParserWarning, &out);
  GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(rfc5322.data(), rfc5322.size()));
  GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options.get()));
  if (message) {
    GMimeObject* body = g_mime_message_get_mime_part(message.get());
    // A cut-off multipart lacks its closing boundary; a single part that ends early (headers
    // without the blank line after them) has lost nothing.
    if (out.truncated && body && GMIME_IS_MULTIPART(body))
      out.Reason("damaged MIME: missing closing boundary");
    MessageReader(out).Entity(body, 0);
  } else if (!rfc5322.empty()) {
    // Not a message at all: its text is still shown.
    out.Reason("damaged MIME: not a message");
    // A lossy conversion adds no reason here; the text is already marked as not a message.
    bool lossy = false;
    WritePlainText(ToUtf8(rfc5322, "", &lossy), false, false, out.writer);
  }
  Conversion result;
  result.richtext = out.writer.Finish();
  result.attachments = std::move(out.attachments);
  result.not_whole = std::move(out.reasons);
  result.is_signed = out.is_signed;
  result.is_encrypted = out.is_encrypted;
  return result;
}

}  // namespace

Conversion ConvertMessage(std::string_view rfc5322) {
  try {
    // Only std::exception is caught. Any markup or attachments Convert had built are discarded,
    // and a fixed empty body is returned in their place.
    return Convert(rfc5322);
  } catch (const std::exception&) {
    // Out of memory: the caller still gets an answer that says the body is missing.
    Conversion failed;
    failed.richtext = "<richtext></richtext>";
    failed.not_whole.push_back("damaged MIME: message could not be read");
    return failed;
  }
}

}  // namespace mime
