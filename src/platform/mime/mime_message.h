// Internet mail (RFC 5322 / MIME) read into the rich-text model.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mime {

struct Attachment {
  std::string file_name;
  std::string content_type;
  std::string data;
};

struct Conversion {
  std::string richtext;                 // DXL rich-text markup "<richtext>...</richtext>", UTF-8
  std::vector<Attachment> attachments;  // parts not shown inline, decoded, in message order
  std::vector<std::string> not_whole;   // short reasons ("encrypted body", ...)
  bool is_signed = false;
  bool is_encrypted = false;
};

Conversion ConvertMessage(std::string_view rfc5322);
std::string DecodeHeaderText(std::string_view raw);
std::vector<std::string> DecodeAddresses(std::string_view raw);

struct DateTimeZone {
  int year, month, day, hour, minute, second;
  int zone_minutes;
  bool has_zone;
};
std::optional<DateTimeZone> ParseDate(std::string_view raw);

}  // namespace mime
