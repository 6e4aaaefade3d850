// The settings of a run that every process and every task of it shares: how bodies are saved,
// whether all views are shown, and the PDF settings. One JSON form serves the worker protocol
// and the plans of batch runs, the choices by their words ("rtf-best", "aes256", "direct"). The
// PDF passwords are never part of it: a worker gets them on their own line of its settings, a
// plan names the files that hold them.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "notes/saving_mode.h"
#include "pdf/jobfile/pdf_settings.h"
#include "platform/os/text.h"

namespace ostrel {

struct RunSettings {
  SavingMode saving_mode = SavingMode::Text;
  bool show_all_views = false;
  PdfSettings pdf;  // its passwords are never written with the settings
};

template <typename Json>
void to_json(Json& j, const RunSettings& s) {
  j = Json{{"mode", std::string(SavingModeWord(s.saving_mode))},
           {"show_views", s.show_all_views},
           {"paper", N(s.pdf.paper_size)},
           {"encrypt", s.pdf.encrypt},
           {"allow_print", s.pdf.allow_print},
           {"allow_copy", s.pdf.allow_copy},
           {"allow_modify", s.pdf.allow_modify},
           {"allow_annotate", s.pdf.allow_annotate},
           {"encryption", s.pdf.encryption_method == EncryptionMethod::Aes256 ? "aes256" : "rc4"},
           {"embed_attachments", s.pdf.embed_attachments},
           {"engine", s.pdf.engine == PdfEngine::Direct ? "direct" : "chain"}};
}

// Every field must be there; a missing one, one of another type or an unknown word throws
// nlohmann's exceptions. The passwords of s.pdf are left as they are.
template <typename Json>
void from_json(const Json& j, RunSettings& s) {
  const std::string mode = j.at("mode").template get<std::string>();
  const std::optional<SavingMode> saving_mode = SavingModeFromWord(mode);
  if (!saving_mode) throw Json::other_error::create(501, "unknown saving mode \"" + mode + "\"", &j);
  const std::string encryption = j.at("encryption").template get<std::string>();
  if (encryption != "rc4" && encryption != "aes256")
    throw Json::other_error::create(501, "unknown encryption \"" + encryption + "\"", &j);
  const std::string engine = j.at("engine").template get<std::string>();
  if (engine != "chain" && engine != "direct")
    throw Json::other_error::create(501, "unknown engine \"" + engine + "\"", &j);
  s.saving_mode = *saving_mode;
  s.show_all_views = j.at("show_views").template get<bool>();
  s.pdf.paper_size = W(j.at("paper").template get<std::string>());
  s.pdf.encrypt = j.at("encrypt").template get<bool>();
  s.pdf.allow_print = j.at("allow_print").template get<bool>();
  s.pdf.allow_copy = j.at("allow_copy").template get<bool>();
  s.pdf.allow_modify = j.at("allow_modify").template get<bool>();
  s.pdf.allow_annotate = j.at("allow_annotate").template get<bool>();
  s.pdf.encryption_method = encryption == "aes256" ? EncryptionMethod::Aes256 : EncryptionMethod::Rc4;
  s.pdf.embed_attachments = j.at("embed_attachments").template get<bool>();
  s.pdf.engine = engine == "direct" ? PdfEngine::Direct : PdfEngine::Chain;
}

}  // namespace ostrel
