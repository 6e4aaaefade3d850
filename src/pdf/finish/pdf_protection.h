// The protection of an encrypted PDF: passwords, permissions and encryption method, as the
// user's PDF settings give them to either engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pdf/jobfile/job_settings.h"
#include "pdf/jobfile/pdf_settings.h"

class QPDFWriter;

namespace ostrel {

struct PdfProtection {
  std::u16string user_password;   // the open password; empty: anyone may open the PDF
  std::u16string owner_password;  // never empty
  // The PDF permission flags as the job settings file writes them (see PermissionNumber).
  std::uint16_t permissions = 0xFFFC;
  EncryptionMethod method = EncryptionMethod::Rc4;
};

// The protection that settings ask for, by the rules of the job settings file: none unless
// encrypt is set and a password is given (Ghostscript writes no encryption without one); the
// owner password is the permission password, else the open password; the four permissions
// count only with a permission password, otherwise everything is allowed.
std::optional<PdfProtection> ProtectionOf(const PdfSettings& settings);

// The same read back from the job runner's arguments ("-sOwnerPassword=", "-sUserPassword=",
// "-dPermissions=", and "-dEncryptionR=" for encryption being on); passwords are single-byte.
std::optional<PdfProtection> ProtectionOf(const JobArguments& job, EncryptionMethod method);

// Sets writer to encrypt with protection: RC4 128-bit (revision 3) with the passwords as
// single-byte text, or AES-256 (revision 6) with the passwords in UTF-8. False with *error
// when an RC4 password holds a character above U+00FF, which that revision cannot carry.
bool SetEncryption(QPDFWriter& writer, const PdfProtection& protection, std::string* error);

}  // namespace ostrel
