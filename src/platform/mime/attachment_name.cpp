// Names of detached parts.
#include "platform/mime/attachment_name.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/mime/ascii.h"
#include "platform/mime/gmime_support.h"

namespace mime {

namespace {

// Chooses a name from the lowercased content type, because the part has no usable name of its own.
// An exact table entry wins. Otherwise an image type supplies its subtype as the extension, and
// anything else becomes attachment.bin.
std::string MadeUpName(std::string_view content_type) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"message/rfc822", "message.eml"},
      {"message/global", "message.eml"},
      {"text/plain", "attachment.txt"},
      {"text/html", "attachment.html"},
      {"text/calendar", "invite.ics"},
      {"text/vcard", "contact.vcf"},
      {"text/x-vcard", "contact.vcf"},
      {"text/csv", "attachment.csv"},
      {"text/rtf", "attachment.rtf"},
      {"application/rtf", "attachment.rtf"},
      {"application/pdf", "attachment.pdf"},
      {"application/zip", "attachment.zip"},
      {"application/json", "attachment.json"},
      {"application/xml", "attachment.xml"},
      {"text/xml", "attachment.xml"},
      {"application/msword", "attachment.doc"},
      {"application/ms-tnef", "winmail.dat"},
      {"application/pkcs7-mime", "smime.p7m"},
      {"application/x-pkcs7-mime", "smime.p7m"},
      {"application/pgp-encrypted", "encrypted.asc"},
      {"application/octet-stream", "attachment.bin"}};
  const std::string type = AsciiLower(content_type);
  for (const auto& [t, name] : kNames)
    if (type == t) return std::string(name);
  if (type.starts_with("image/")) {
    std::string ext = type.substr(6);
    // Both spellings of JPEG are mapped before the x- prefix is stripped. For example, image/x-png
    // gives picture.png.
    if (ext == "jpeg" || ext == "pjpeg") ext = "jpg";
    if (ext.starts_with("x-")) ext = ext.substr(2);
    // Only a short alphanumeric subtype becomes an extension. For example, image/svg+xml fails
    // this test because of the '+' and falls through to picture.bin.
    if (!ext.empty() && ext.size() <= 8 && std::all_of(ext.begin(), ext.end(), [](char c) {
          return std::isalnum(static_cast<unsigned char>(c));
        }))
      return "picture." + ext;
    return "picture.bin";
  }
  return "attachment.bin";
}

}  // namespace

std::string AttachmentName(std::string_view own_name, std::string_view content_type) {
  std::string name = CleanText(own_name);
  // A name is never a path: only what follows the last folder separator counts.
  if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos)
    name.erase(0, slash + 1);
  name.erase(0, name.find_first_not_of(' '));
  name.erase(name.find_last_not_of(' ') + 1);
  // Empty, "." and ".." would each name a folder rather than a file, so a made-up name is used
  // instead.
  if (name.empty() || name == "." || name == "..") return MadeUpName(content_type);
  return name;
}

}  // namespace mime
