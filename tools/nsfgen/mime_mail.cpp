/*
 * Builds whole RFC 5322 messages as strings with CR LF line ends. Each message is wrapped in a
 * MimeMail together with its decoded subject and the number of parts the converter is expected to
 * detach. Envelope writes the headers that all the mails share, while Alternative,
 * RelatedWithPictures and the inline literals write the bodies. NoisePng makes the PNG images,
 * which Base64Lines encodes for image parts. Within each message, every boundary used matches the
 * boundary parameter of its Content-Type, and every cid: reference in the HTML matches the
 * Content-ID of a part of the same message. Random content is drawn from the caller's Rng in the
 * order of the calls.
 */
#include "mime_mail.h"

#include <zlib.h>

#include "platform/notesapi/base64.h"

namespace ostrel::nsfgen {

namespace {

// The four header dates that Envelope cycles through by taking date % 4; the Date and Received
// headers of one mail always use the same entry.
const char* const kDates[] = {"Mon, 02 Mar 2009 09:14:00 +0100", "Tue, 03 Mar 2009 17:42:10 -0500",
                              "Wed, 04 Mar 2009 08:05:33 +0900", "Thu, 05 Mar 2009 23:59:00 -0800"};

// Turns each LF that is not already preceded by CR into CR LF and leaves existing CR LF pairs
// alone, so "a\nb\r\nc" becomes "a\r\nb\r\nc". An empty input gives an empty output. The i == 0
// test keeps a leading LF from reading text[-1].
std::string Crlf(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// Asks the encoder for lines of at most 76 characters and passes the result through Crlf, so any
// bare LF the encoder emits becomes CR LF as the message format requires.
std::string Base64Lines(const std::string& bytes) { return Crlf(lnapi::EncodeBase64(bytes, 76)); }

std::string Envelope(const Person& from, const Person& to, int date, const std::string& subjectHeader) {
  return "Received: from mail.example.net (mail.example.net [192.0.2.7]) by mx.acme.example;\r\n " +
         std::string(kDates[date % 4]) + "\r\nFrom: " + from.Full() + " <" + from.Inet() +
         ">\r\nTo: " + to.Full() + " <" + to.Inet() + ">\r\nSubject: " + subjectHeader +
         "\r\nDate: " + kDates[date % 4] + "\r\nMessage-ID: <" + std::to_string(date) + "." + from.last +
         "@example.net>\r\nMIME-Version: 1.0\r\n";
}

// Appends v as four big-endian bytes, as PNG requires; for example, 24 becomes 00 00 00 18.
void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Appends one PNG chunk: the length of data alone, then the type followed by the data, then the
// zlib CRC-32 of the type and data together. The type is left out of the length but included in
// the CRC, which is why the size is taken from data before body is formed.
void Chunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  png += body;
  Put32(png, static_cast<std::uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A small coloured PNG (compressed), for pictures shown inline.
std::string SmallPng(Rng& rng) { return NoisePng(rng, 24, 16); }

// Shared by the newsletter and photo HTML bodies so that both render in the same font.
const char* const kHtmlStyle = "font-family: Arial, sans-serif; font-size: 10pt";

// The HTML literal contains no line breaks, so Alternative can insert it without passing it
// through Crlf. The body exercises headings, inline formatting, a coloured span, a table with
// colspan, ordered and unordered lists, a link and a blockquote.
std::string NewsletterHtml() {
  return std::string(
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>td{border:1px solid #999}</style>"
             "</head><body style=\"") +
         kHtmlStyle +
         "\"><h1>Quarterly update</h1><p>Dear team,</p><p>Our <b>sales</b> grew by <i>12%</i> and the "
         "<span style=\"color:#c00000\">support backlog</span> fell.</p>"
         "<table border=\"1\"><tr><th>Region</th><th>Q1</th><th>Q2</th></tr>"
         "<tr><td>North</td><td>1,200</td><td>1,350</td></tr><tr><td colspan=\"2\">South "
         "total</td><td>980</td></tr>"
         "</table><ol><li>Hire two engineers</li><li>Open the Lyon office</li><li>Ship release 4</li></ol>"
         "<ul><li>Minutes attached to the wiki</li></ul><p>Details on <a "
         "href=\"https://intranet.acme.example/q2\">"
         "the intranet</a>.</p><blockquote>Quality is never an accident.</blockquote></body></html>";
}

// Places the plain text first and the HTML last, the order in which the last alternative is the
// preferred one. Only the text goes through Crlf. Both parts are declared 8bit, and the final
// delimiter "--boundary--" closes the multipart.
std::string Alternative(const std::string& text, const std::string& html, const std::string& boundary) {
  return "Content-Type: multipart/alternative; boundary=\"" + boundary + "\"\r\n\r\n--" + boundary +
         "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" +
         Crlf(text) + "\r\n--" + boundary +
         "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n" + html +
         "\r\n--" + boundary + "--\r\n";
}

std::string RelatedWithPictures(Rng& rng, const std::string& boundary, int pictures) {
  std::string html =
      std::string("<html><body style=\"") + kHtmlStyle + "\"><p>Photos from the site visit:</p>";
  for (int i = 1; i <= pictures; ++i)
    html += "<p>Picture " + std::to_string(i) + ": <img src=\"cid:photo" + std::to_string(i) +
            "@acme.example\" width=\"96\" height=\"64\" alt=\"photo " + std::to_string(i) + "\"></p>";
  html += "<p>Regards</p></body></html>";
  std::string out = "Content-Type: multipart/related; boundary=\"" + boundary +
                    "\"; type=\"text/html\"\r\n\r\n--" + boundary +
                    "\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" + html + "\r\n";
  for (int i = 1; i <= pictures; ++i)
    out += "--" + boundary + "\r\nContent-Type: image/png; name=\"photo" + std::to_string(i) +
           ".png\"\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <photo" + std::to_string(i) +
           "@acme.example>\r\nContent-Disposition: inline; filename=\"photo" + std::to_string(i) +
           ".png\"\r\n\r\n" + Base64Lines(SmallPng(rng));
  return out + "--" + boundary + "--\r\n";
}

// attachments defaults to 0 for mails whose parts all stay in the body.
MimeMail Mail(const std::string& subject, std::string message, int attachments = 0) {
  return MimeMail{subject, std::move(message), attachments};
}

// The index wraps modulo the number of People(), so Who(People().size()) is the same person as
// Who(0).
const Person& Who(int i) { return People()[static_cast<std::size_t>(i) % People().size()]; }

}  // namespace

// Fills height rows, each made of a filter byte of 0 followed by 3 * width bytes, one byte per
// colour channel. Each byte is the top byte of a xorshift state.
std::string NoisePng(Rng& rng, int width, int height) {
  // The noise of a fast generator seeded from rng: large pictures are made quickly.
  std::uint32_t state = 1u + static_cast<std::uint32_t>(rng.Below(1 << 30));
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < 3 * width; ++x) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      raw.push_back(static_cast<char>(state >> 24));
    }
  }
  // compressBound sizes the buffer for the worst case, and the resize after compress2 trims it to
  // the bytes actually written. The level depends on the raw size: for 24 x 16, 16 * (1 + 72) =
  // 1168 bytes is at most 1 MiB, so Z_BEST_SPEED is used. For 2600 x 2600, 2600 * 7801 =
  // 20,282,600 bytes exceeds 1 MiB and is stored with Z_NO_COMPRESSION.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), raw.size() > (1u << 20) ? Z_NO_COMPRESSION : Z_BEST_SPEED);
  packed.resize(packedSize);
  // The standard eight-byte PNG file signature. The IHDR, IDAT and IEND chunks must follow in that
  // order.
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", packed);
  Chunk(png, "IEND", "");
  return png;
}

// Six well-formed mails, all sent to Who(0) from Who(1) to Who(6). rng is consumed by the two
// photos and the PDF bytes, in that order.
std::vector<MimeMail> SampleMimeMails(Rng& rng) {
  std::vector<MimeMail> mails;
  const Person& me = Who(0);
  mails.push_back(Mail("Quarterly update from the webmail",
                       Envelope(Who(1), me, 0, "Quarterly update from the webmail") +
                           "X-Mailer: Webmail 2.3\r\n" +
                           Alternative("Quarterly update\n\nDear team,\nOur sales grew by 12%.\n",
                                       NewsletterHtml(), "=_alt_0001")));
  mails.push_back(Mail("Site visit photos", Envelope(Who(2), me, 1, "Site visit photos") +
                                                RelatedWithPictures(rng, "=_rel_0002", 2)));
  // The body ends its first line with "=", a quoted-printable soft line break, so after decoding
  // the sentence continues on the next line.
  mails.push_back(
      Mail("Invoice 2009-114 (café order)",
           Envelope(Who(3), me, 2, "=?windows-1252?Q?Invoice_2009-114_=28caf=E9_order=29?=") +
               "Content-Type: text/plain; charset=windows-1252\r\n"
               "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
               "Dear customer,\r\n\r\nThe caf=E9 order comes to =8012.50 =96 payable within 30 days=\r\n"
               ". Thank you.\r\n"));
  // The body bytes are ISO-2022-JP escape sequences sent as 7bit. The MimeMail subject holds the
  // text that the encoded-word header should decode to.
  mails.push_back(
      Mail("議事録", Envelope(Who(4), me, 3, "=?ISO-2022-JP?B?GyRCNUQ7dk8/GyhC?=") +
                         "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
                         "Content-Transfer-Encoding: 7bit\r\n\r\n"
                         "\x1b$B2q5D$N5D;vO?$r$*Aw$j$7$^$9!#$h$m$7$/$*4j$$$$$?$7$^$9!#\x1b(B\r\n"));
  // Declares 2 attachments: the base64 PDF and the second text/plain part. That second part's
  // filename is split by RFC 2231 into a percent-encoded piece *0* and a plain quoted piece *1,
  // which must be joined to form the name.
  mails.push_back(Mail(
      "Résumé and references",
      Envelope(Who(5), me, 0, "=?utf-8?Q?R=C3=A9sum=C3=A9_and_references?=") +
          "Content-Type: multipart/mixed; boundary=\"mix-0005\"\r\n\r\n--mix-0005\r\n"
          "Content-Type: text/plain; charset=utf-8\r\n\r\nPlease find my résumé and two references "
          "attached.\r\n"
          "--mix-0005\r\nContent-Type: application/pdf; name*=UTF-8''R%C3%A9sum%C3%A9%202009.pdf\r\n"
          "Content-Transfer-Encoding: base64\r\n"
          "Content-Disposition: attachment; filename*=UTF-8''R%C3%A9sum%C3%A9%202009.pdf\r\n\r\n" +
          Base64Lines(AttachmentBytes(rng, 3000, "%PDF-1.4\n")) +
          "--mix-0005\r\nContent-Type: text/plain; charset=utf-8\r\n"
          "Content-Disposition: attachment;\r\n filename*0*=UTF-8''Referenz%20M%C3%BC;\r\n"
          " filename*1=\"ller.txt\"\r\n\r\nMr Müller worked with me from 2005 to 2008.\r\n--mix-0005--\r\n",
      2));
  // format=flowed makes the line that ends in a space before CR LF a soft break, so "the corner"
  // reads as one line once unwrapped.
  mails.push_back(
      Mail("Re: Team lunch on Friday",
           Envelope(Who(6), me, 1, "Re: Team lunch on Friday") +
               "In-Reply-To: <2.Lee@example.net>\r\nReferences: <2.Lee@example.net>\r\n"
               "Content-Type: text/plain; charset=utf-8; format=flowed\r\n\r\n"
               "Friday works for me. Shall we try the new place on the \r\ncorner?\r\n\r\n"
               "On 03/03/2009 Ann Lee wrote:\r\n> Team lunch on Friday at noon.\r\n> Who is in?\r\n"));
  return mails;
}

// Malformed and unusual mails, again all sent to Who(0). Each one targets a single parsing case
// named in its subject.
std::vector<MimeMail> EdgeMimeMails(Rng& rng) {
  std::vector<MimeMail> mails;
  const Person& me = Who(0);
  // The last part has neither a closing delimiter nor a final CR LF, so the message ends in the
  // middle of the part.
  mails.push_back(Mail("MIME without closing boundary",
                       Envelope(Who(1), me, 0, "MIME without closing boundary") +
                           "Content-Type: multipart/mixed; boundary=\"open\"\r\n\r\n--open\r\n"
                           "Content-Type: text/plain\r\n\r\nThe closing boundary never comes.\r\n--open\r\n"
                           "Content-Type: text/plain\r\n\r\nThis last part runs to the end."));
  mails.push_back(Mail("MIME with a wrong charset label",
                       Envelope(Who(2), me, 1, "MIME with a wrong charset label") +
                           "Content-Type: text/plain; charset=x-no-such-charset\r\n\r\n"
                           "Na\xc3\xafve caf\xc3\xa9 text under a label nobody knows.\r\n"));
  // Every pass i opens boundary di. Up to i = 48 it also declares an inner multipart whose
  // boundary is d(i+1); pass 49 writes the text leaf instead. close is prepended to on each pass,
  // so the closers come innermost first: after i = 1 it reads "--d1--" then "--d0--". This gives
  // 50 nested multiparts, d0 to d49, around one text part.
  std::string deep = "Content-Type: multipart/mixed; boundary=\"d0\"\r\n\r\n";
  std::string close;
  for (int i = 0; i < 50; ++i) {
    const std::string b = "d" + std::to_string(i), inner = "d" + std::to_string(i + 1);
    deep += "--" + b + "\r\n";
    deep += i < 49 ? "Content-Type: multipart/mixed; boundary=\"" + inner + "\"\r\n\r\n"
                   : "Content-Type: text/plain\r\n\r\nFifty levels down.\r\n";
    close = "--" + b + "--\r\n" + close;
  }
  mails.push_back(
      Mail("MIME nested fifty deep", Envelope(Who(3), me, 2, "MIME nested fifty deep") + deep + close));
  // At 2600 x 2600 pixels, NoisePng stores more than 20 MB without compression, and base64 adds
  // about a third to that in the message.
  mails.push_back(
      Mail("MIME with a 20 MB picture",
           Envelope(Who(4), me, 3, "MIME with a 20 MB picture") +
               "Content-Type: multipart/related; boundary=\"big\"\r\n\r\n--big\r\n"
               "Content-Type: text/html\r\n\r\n<p>The whole plan:</p><p><img src=\"cid:plan@acme\"></p>\r\n"
               "--big\r\nContent-Type: image/png\r\nContent-ID: <plan@acme>\r\n"
               "Content-Transfer-Encoding: base64\r\n\r\n" +
               Base64Lines(NoisePng(rng, 2600, 2600)) + "--big--\r\n",
           1));  // too large to draw: detached, so that nothing of it is lost
  mails.push_back(
      Mail("Grüße aus Köln (8-bit)",
           Envelope(Who(5), me, 0,
                    "Gr\xfc\xdf"
                    "e aus K\xf6ln (8-bit)") +
               "Content-Type: text/plain; charset=utf-8\r\n\r\nThe subject was sent as raw bytes.\r\n"));
  // The middle part has neither headers nor body: the blank line that ends its headers is followed
  // directly by the next delimiter.
  mails.push_back(Mail("MIME with an empty part",
                       Envelope(Who(6), me, 1, "MIME with an empty part") +
                           "Content-Type: multipart/mixed; boundary=\"e\"\r\n\r\n--e\r\n"
                           "Content-Type: text/plain\r\n\r\nBefore the empty part.\r\n--e\r\n\r\n--e\r\n"
                           "Content-Type: text/plain\r\n\r\nAfter the empty part.\r\n--e--\r\n"));
  mails.push_back(
      Mail("MIME with a remote picture and a script",
           Envelope(Who(1), me, 1, "MIME with a remote picture and a script") +
               "Content-Type: text/html; charset=utf-8\r\n\r\n<html><head><script>alert('x')</script>"
               "</head><body onload=\"alert('y')\"><p>Tracked newsletter</p>"
               "<img src=\"https://tracker.example.net/open.gif\" width=\"1\" height=\"1\">"
               "<iframe src=\"https://example.net/frame\"></iframe><form><input value=\"x\"></form>"
               "</body></html>\r\n"));
  mails.push_back(Mail("MIME encrypted",
                       Envelope(Who(7), me, 2, "MIME encrypted") +
                           "Content-Type: application/pkcs7-mime; smime-type=enveloped-data; "
                           "name=\"smime.p7m\"\r\nContent-Transfer-Encoding: base64\r\n"
                           "Content-Disposition: attachment; filename=\"smime.p7m\"\r\n\r\n" +
                           Base64Lines(AttachmentBytes(rng, 800, "\x30\x82")),
                       1));  // the encrypted body is kept as its attachment
  // A two-part multipart/signed, the text and then its signature. The attachment count stays 0.
  mails.push_back(Mail("MIME signed",
                       Envelope(Who(8), me, 3, "MIME signed") +
                           "Content-Type: multipart/signed; protocol=\"application/pkcs7-signature\"; "
                           "micalg=sha-256; boundary=\"sig\"\r\n\r\n--sig\r\n"
                           "Content-Type: text/plain; charset=utf-8\r\n\r\nThis text is signed.\r\n--sig\r\n"
                           "Content-Type: application/pkcs7-signature; name=\"smime.p7s\"\r\n"
                           "Content-Transfer-Encoding: base64\r\n\r\n" +
                           Base64Lines(AttachmentBytes(rng, 300, "\x30\x82")) + "--sig--\r\n"));
  return mails;
}

// from is picked at Who(1 + ...), an offset from the recipient pick. The Envelope date argument is
// index, so kDates[index % 4] and the Message-ID both vary with index. The boundary "b" + index or
// "r" + index differs between bench mails.
MimeMail BenchMimeMail(Rng& rng, int index, bool withPicture) {
  const Person& from = Who(1 + rng.Below(11));
  const Person& to = Who(rng.Below(12));
  const std::string subject = Sentence(rng, 3 + rng.Below(4));
  std::string text;
  // Writes 2 + Below(4) paragraphs, each followed by a blank line, so the text always ends in
  // "\n\n".
  for (int p = 0, n = 2 + rng.Below(4); p < n; ++p) text += Sentence(rng, 12 + rng.Below(20)) + "\n\n";
  std::string html = "<html><body>";
  // Splits the text at each "\n\n" and wraps every piece in an escaped <p>. For "A\n\nB\n\n", the
  // search finds next = 1 and gives "A", then from at = 3 finds next = 4 and gives "B"; from at =
  // 6 nothing more is found. Because the text ends in "\n\n", no trailing piece is ever left over.
  for (std::size_t at = 0, next; (next = text.find("\n\n", at)) != std::string::npos; at = next + 2)
    html += "<p>" + XmlEscape(text.substr(at, next - at)) + "</p>";
  if (!withPicture) {
    html += "</body></html>";
    return Mail(subject,
                Envelope(from, to, index, subject) + Alternative(text, html, "b" + std::to_string(index)));
  }
  // cid:pic@bench must match the Content-ID <pic@bench> of the image part below.
  html += "<p><img src=\"cid:pic@bench\" width=\"96\" height=\"64\"></p></body></html>";
  const std::string b = "r" + std::to_string(index);
  return Mail(subject, Envelope(from, to, index, subject) + "Content-Type: multipart/related; boundary=\"" +
                           b + "\"\r\n\r\n--" + b + "\r\nContent-Type: text/html; charset=utf-8\r\n\r\n" +
                           html + "\r\n--" + b +
                           "\r\nContent-Type: image/png\r\nContent-ID: <pic@bench>\r\n"
                           "Content-Transfer-Encoding: base64\r\n\r\n" +
                           Base64Lines(SmallPng(rng)) + "--" + b + "--\r\n");
}

}  // namespace ostrel::nsfgen
