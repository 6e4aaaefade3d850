/*
 * Serializes a FinishingOrder as a JSON object and parses it back. The object holds an
 * "encryption" string and an "attachments" array of path/name objects, and attachment names are
 * converted between UTF-16 and UTF-8 at each end. The encryption value is one of two fixed words.
 * Any other value, a missing key or a wrongly typed field makes the read fail as a whole rather
 * than yield a partial order.
 */
#include "pdf/finish/finishing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel {

namespace {

// These are the two words stored under "encryption"; the reader turns anything other than these
// into an error.
constexpr char kAes256[] = "aes256";
constexpr char kRc4[] = "rc4";

}  // namespace

std::string FinishingFilePath() { return WorkFolder() + kFinishingFileName; }

bool WriteFinishingFile(const FinishingOrder& order, const std::string& path, std::string* error) {
  nlohmann::json json;
  // Every method other than Aes256 is written as "rc4".
  json["encryption"] = order.method == EncryptionMethod::Aes256 ? kAes256 : kRc4;
  json["attachments"] = nlohmann::json::array();
  for (const EmbeddedFile& file : order.attachments)
    json["attachments"].push_back({{"path", file.path}, {"name", Utf16ToUtf8(file.name)}});
  const std::string text = json.dump();
  // O_NOFOLLOW makes the open fail when path is a symbolic link, and O_TRUNC drops an earlier,
  // longer order so no old tail remains.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A short write counts as failure; it is not retried.
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // Close is still called after a failed write so the descriptor is released, and a failing close
  // also fails the whole write.
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok && error) *error = "cannot write " + path + ": " + std::strerror(errno);
  return ok;
}

std::optional<FinishingOrder> ReadFinishingFile(const std::string& path, std::string* error) {
  // Only a path that does not exist yields the default order; an access failure for any other
  // reason falls through to the open below, which reports it.
  if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) return FinishingOrder();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With exceptions off, malformed text parses to a discarded value, which then fails the
  // is_object check below.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  const auto bad = [&]() -> std::optional<FinishingOrder> {
    if (error) *error = path + " does not hold a finishing order";
    return std::nullopt;
  };
  if (!json.is_object() || !json.contains("encryption") || !json["encryption"].is_string() ||
      !json.contains("attachments") || !json["attachments"].is_array())
    return bad();
  FinishingOrder order;
  const std::string method = json["encryption"].get<std::string>();
  // The order starts with Rc4, so "rc4" needs no assignment.
  if (method == kAes256) order.method = EncryptionMethod::Aes256;
  else if (method != kRc4) return bad();
  // One malformed attachment rejects the whole order.
  for (const auto& file : json["attachments"]) {
    if (!file.is_object() || !file.contains("path") || !file["path"].is_string() || !file.contains("name") ||
        !file["name"].is_string())
      return bad();
    order.attachments.push_back({file["path"].get<std::string>(), Utf8ToUtf16(file["name"].get<std::string>())});
  }
  return order;
}

}  // namespace ostrel
