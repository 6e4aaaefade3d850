// Internal to nsfgen: Internet (MIME) mail as real clients write it, and broken MIME, as
// whole RFC 5322 messages. The mailbox stores them as Notes keeps native MIME mail
// (platform/notesapi/mime_items.h).
#pragma once

#include <string>
#include <vector>

#include "content.h"

namespace ostrel::nsfgen {

struct MimeMail {
  std::string subject;  // as the header shows it once decoded
  std::string message;  // the whole message, CR LF line ends
  int attachments = 0;  // parts the converter detaches
};

// A webmail's HTML with its text alternative, HTML with inline pictures, Windows-1252 plain
// text, Japanese in ISO-2022-JP, attachments with RFC 2231 names, a reply quoting a mail.
std::vector<MimeMail> SampleMimeMails(Rng& rng);
// Broken and unusual MIME: a missing closing boundary, a wrong charset label, multiparts 50
// deep, a 20 MB inline picture, 8-bit bytes in headers, an empty part, a remote picture with
// a script, an iframe and a form, encrypted and signed mail.
std::vector<MimeMail> EdgeMimeMails(Rng& rng);
// One mail of the bench profile: HTML with an inline picture when withPicture, else plain text
// with an HTML alternative.
MimeMail BenchMimeMail(Rng& rng, int index, bool withPicture);

// A PNG of width x height pixels of noise, stored without compression (its size is about
// 3 * width * height bytes).
std::string NoisePng(Rng& rng, int width, int height);

}  // namespace ostrel::nsfgen
