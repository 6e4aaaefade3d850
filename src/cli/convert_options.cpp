/*
 * Turns parsed options into what a conversion needs: Absolute and NormalPath give --dest the one
 * spelling that DestinationOf then checks, and PdfSettingsOf copies the PDF options and, only
 * under --encrypt, reads and checks the passwords, each refusal going out through UsageError.
 */
#include "cli/convert_options.h"

#include <unistd.h>

#include <filesystem>

#include "cli/password_input.h"
#include "naming/output_folders.h"
#include "platform/os/paths.h"
#include "platform/os/text.h"

namespace ostrel::cli {

int UsageError(std::ostream& err, const std::string& message) {
  err << "ostrelconv: " << message << "\nTry 'ostrelconv --help'.\n";
  return kExitUsage;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  // If the working directory cannot be read, the path is returned as given, still relative.
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return JoinPath(cwd, path);
}

std::string NormalPath(const std::string& path) {
  // For example "/a/./b/../c/" becomes "/a/c"; the loop below keeps a lone "/" for the root.
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::optional<std::string> DestinationOf(const CliOptions& o, std::ostream& err) {
  const std::string dest = NormalPath(Absolute(o.dest));
  if (dest.find('\\') != std::string::npos) {
    UsageError(err, "--dest must not contain \"\\\"");
    return std::nullopt;
  }
  // The length is judged on the UTF-16 form of the path.
  if (DestinationRootTooLong(Utf8ToUtf16(dest))) {
    UsageError(err, "the destination path is too long (240 characters at most)");
    return std::nullopt;
  }
  return dest;
}

// The PDF settings of the options: passwords from files or the terminal, with the checks of
// the PDF settings dialog. nullopt after a message on err (a usage error).
std::optional<PdfSettings> PdfSettingsOf(const CliOptions& o, const PasswordPrompt& prompt,
                                         std::ostream& err) {
  PdfSettings s;
  s.paper_size = Utf8ToUtf16(o.paper);
  s.encrypt = o.encrypt;
  s.allow_print = !o.deny_print;
  s.allow_copy = !o.deny_copy;
  s.allow_modify = !o.deny_modify;
  s.allow_annotate = !o.deny_annotate;
  // RC4 unless --encryption was given.
  s.encryption_method = o.encryption.value_or(EncryptionMethod::Rc4);
  s.embed_attachments = o.embed_attachments;
  s.engine = o.engine;
  // Without --encrypt no password is read and no prompt shown.
  if (!o.encrypt) return s;
  std::string error;
  auto read = [&](const std::optional<std::string>& file, const char* question,
                  std::optional<std::u16string>& into) {
    // A file that cannot be read fails with error set; a prompt that gives nothing still counts as
    // success, and the password is then empty.
    into = file ? ReadPasswordFile(*file, &error) : prompt(question);
    return into.has_value() || !file;
  };
  std::optional<std::u16string> open, permission;
  if (!read(o.open_password_file, "Open password (empty for none): ", open)) {
    UsageError(err, error);
    return std::nullopt;
  }
  s.open_password = open.value_or(u"");
  const bool denies = o.deny_print || o.deny_copy || o.deny_modify || o.deny_annotate;
  // Without either there is nothing to encrypt for: the PDFs would come out open to all.
  if (s.open_password.empty() && !denies) {
    UsageError(err, "--encrypt needs an open password or a permission to deny");
    return std::nullopt;
  }
  // A permission password is read only when some permission is denied, and must then be non-empty
  // and differ from the open password.
  if (denies) {
    if (!read(o.permission_password_file, "Permission password: ", permission)) {
      UsageError(err, error);
      return std::nullopt;
    }
    s.permission_password = permission.value_or(u"");
    if (s.permission_password.empty()) {
      UsageError(err, "Please enter the Permission Password. (--permission-password-file F)");
      return std::nullopt;
    }
    if (s.permission_password == s.open_password) {
      UsageError(err, "Open Password and Permissions Password should not be the same.");
      return std::nullopt;
    }
  }
  return s;
}

}  // namespace ostrel::cli
