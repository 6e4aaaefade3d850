// The MIME reader: any bytes as an Internet message. Whatever they hold, the markup is
// well-formed for the Notes stand-in's rich-text parser, every attachment has a name, the
// reasons are short and distinct, and the header helpers answer without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/mime/mime_message.h"
#include "platform/notesapi/richtext_model.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const mime::Conversion conv = mime::ConvertMessage(input);
  lnapi::RichDocument doc;
  Check(lnapi::ParseRichText(conv.richtext, &doc));
  for (const mime::Attachment& a : conv.attachments) {
    Check(!a.file_name.empty());
    Check(a.file_name.find('/') == std::string::npos);
  }
  const std::set<std::string> distinct(conv.not_whole.begin(), conv.not_whole.end());
  Check(distinct.size() == conv.not_whole.size());
  for (const std::string& reason : conv.not_whole) Check(!reason.empty() && reason.size() < 80);
  // The first line as a header value of each kind.
  const std::string_view line = input.substr(0, input.find('\n'));
  for (char c : mime::DecodeHeaderText(line)) Check(static_cast<unsigned char>(c) >= 0x20);
  for (const std::string& mailbox : mime::DecodeAddresses(line)) Check(!mailbox.empty());
  if (const auto date = mime::ParseDate(line)) Check(date->month >= 1 && date->month <= 12);
  return 0;
}
