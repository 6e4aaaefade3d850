/*
 * Builds a PdfProtection either from the user's PDF settings or from the job runner's argument
 * list, and applies it to a qpdf writer. Both builders return nullopt unless encryption is on and
 * an owner password exists. SetEncryption splits the permission word into qpdf's separate flags.
 * It then picks revision 6 with UTF-8 passwords, or revision 3 with single-byte passwords.
 */
#include "pdf/finish/pdf_protection.h"

#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <string_view>

#include "platform/os/text.h"

namespace ostrel {

namespace {

// PDF permission bits, numbered from 1 for the lowest.
constexpr std::uint16_t Bit(int n) { return static_cast<std::uint16_t>(1u << (n - 1)); }

// Widens each byte to one UTF-16 unit, so byte 0xE9 becomes U+00E9; this is the inverse of
// ToSingleByte.
std::u16string FromSingleByte(std::string_view bytes) {
  std::u16string out;
  for (char c : bytes) out.push_back(static_cast<unsigned char>(c));
  return out;
}

// The value of the first argument that starts with prefix.
std::optional<std::string> ArgumentValue(const JobArguments& job, std::string_view prefix) {
  for (const std::string& arg : job.args)
    if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
  return std::nullopt;
}

// Narrows text to one byte per unit; any unit above 0xFF fails the whole conversion and leaves out
// partly filled.
bool ToSingleByte(std::u16string_view text, std::string& out) {
  out.clear();
  for (char16_t c : text) {
    if (c > 0xFF) return false;
    out.push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace

std::optional<PdfProtection> ProtectionOf(const PdfSettings& s) {
  if (!s.encrypt) return std::nullopt;
  const bool has_permission_password = !s.permission_password.empty();
  PdfProtection p;
  // With a permission password, that password becomes the owner password; otherwise the open
  // password doubles as owner password, so setting only an open password still encrypts.
  p.owner_password = has_permission_password ? s.permission_password : s.open_password;
  if (p.owner_password.empty()) return std::nullopt;
  p.user_password = s.open_password;
  // Without a permission password, permissions keep the struct default of 0xFFFC.
  if (has_permission_password)
    p.permissions = PermissionNumber(s.allow_print, s.allow_modify, s.allow_copy, s.allow_annotate);
  p.method = s.encryption_method;
  return p;
}

std::optional<PdfProtection> ProtectionOf(const JobArguments& job, EncryptionMethod method) {
  // The value of -dEncryptionR= is ignored; only its presence turns encryption on.
  if (!ArgumentValue(job, "-dEncryptionR=")) return std::nullopt;
  const auto owner = ArgumentValue(job, "-sOwnerPassword=");
  if (!owner || owner->empty()) return std::nullopt;
  PdfProtection p;
  p.owner_password = FromSingleByte(*owner);
  p.user_password = FromSingleByte(ArgumentValue(job, "-sUserPassword=").value_or(""));
  if (const auto n = ArgumentValue(job, "-dPermissions=")) {
    const long value = std::strtol(n->c_str(), nullptr, 10);
    // strtol gives 0 for a non-numeric value, and the clamp keeps the result in 16 bits, so
    // "-dPermissions=-4" becomes 0 instead of wrapping.
    p.permissions = static_cast<std::uint16_t>(std::clamp(value, 0L, 0xFFFFL));
  }
  p.method = method;
  return p;
}

bool SetEncryption(QPDFWriter& writer, const PdfProtection& p, std::string* error) {
  const auto allowed = [&](int bit) { return (p.permissions & Bit(bit)) != 0; };
  // Bits are counted from 1: 3 print, 4 modify, 5 extract, 6 annotate, 9 fill forms, 10
  // accessibility, 11 assemble. For example, the default 0xFFFC clears bits 1 and 2 and sets bits
  // 3 to 16, so everything is allowed.
  const bool print = allowed(3), modify = allowed(4), extract = allowed(5), annotate = allowed(6);
  const bool fill_forms = allowed(9), accessibility = allowed(10), assemble = allowed(11);
  // Bit 12 matters only when bit 3 is set: printing without bit 12 gives qpdf's low-quality print
  // level.
  const qpdf_r3_print_e print_level = !print ? qpdf_r3p_none : allowed(12) ? qpdf_r3p_full : qpdf_r3p_low;
  if (p.method == EncryptionMethod::Aes256) {
    writer.setR6EncryptionParameters(Utf16ToUtf8(p.user_password).c_str(),
                                     Utf16ToUtf8(p.owner_password).c_str(), accessibility, extract, assemble,
                                     annotate, fill_forms, modify, print_level, true);
    return true;
  }
  std::string user, owner;
  if (!ToSingleByte(p.user_password, user) || !ToSingleByte(p.owner_password, owner)) {
    if (error) *error = "a PDF password holds a character that RC4 encryption cannot carry (above U+00FF)";
    return false;
  }
  writer.setR3EncryptionParametersInsecure(user.c_str(), owner.c_str(), accessibility, extract, assemble,
                                           annotate, fill_forms, modify, print_level);
  return true;
}

}  // namespace ostrel
