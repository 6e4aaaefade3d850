// The PDF settings a user chooses: encryption with its two passwords and four permissions,
// the paper size, and how the PDFs are made.
#pragma once

#include <string>

namespace ostrel {

// How an encrypted PDF is encrypted: RC4 with a 128-bit key (security handler revision 3, what
// the print chain's Ghostscript writes) or AES with a 256-bit key (revision 6).
enum class EncryptionMethod { Rc4, Aes256 };

// What makes the PDFs: the print chain (rtfprint, the virtual printer, psconv, Ghostscript),
// or the direct engine, which draws the same pages onto cairo's PDF surface in the
// converter's own process and needs no printer.
enum class PdfEngine { Chain, Direct };

struct PdfSettings {
  bool encrypt = false;
  std::u16string open_password;
  std::u16string permission_password;
  bool allow_print = true;
  bool allow_copy = true;
  bool allow_modify = true;
  bool allow_annotate = true;
  std::u16string paper_size;  // "A4" or "letter"; empty until the settings are applied
  EncryptionMethod encryption_method = EncryptionMethod::Rc4;
  // Each attachment of an item is also embedded in its PDF (the attachment folder stays).
  bool embed_attachments = false;
  PdfEngine engine = PdfEngine::Chain;
};

}  // namespace ostrel
