// Internal to nsfgen: building blocks of synthetic items (names, dates, DXL bodies).
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/notesapi/nsf_writer.h"

namespace ostrel::nsfgen {

class Rng {
 public:
  explicit Rng(std::uint32_t seed) : engine_(seed) {}
  // 0 .. n - 1 (n > 0); the same on every platform.
  int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  template <typename T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(Below(static_cast<int>(v.size())))];
  }

 private:
  std::mt19937 engine_;
};

struct Person {
  std::string first, last;
  std::string Full() const { return first + " " + last; }
  std::string Canonical() const { return "CN=" + Full() + "/O=Acme"; }
  std::string Inet() const;
};

const std::vector<Person>& People();

// "YYYY-MM-DDThh:mm:ss" for day offset from 2009-03-02 at the given time.
std::string DateTime(int dayOffset, int hour, int minute);
std::string DateOnly(int dayOffset);

std::string XmlEscape(const std::string& text);

// A sentence of random words (capitalised, with a full stop).
std::string Sentence(Rng& rng, int words);

// DXL builders. A body is "<richtext>" + parts + "</richtext>".
std::string Par(const std::string& innerXml, const std::string& def = "");
std::string Run(const std::string& text, const std::string& fontAttrs);
std::string Link(const std::string& href, const std::string& text);
std::string Picture();
std::string TableXml(const std::vector<std::vector<std::string>>& cells);
std::string RichText(const std::string& parts);
// A formatted body of about paragraphs paragraphs of prose.
std::string ProseBody(Rng& rng, int paragraphs, bool extras);
// A body whose plain text exceeds bytes.
std::string LargeBody(Rng& rng, std::size_t bytes);

// Recipient items: SendTo/CopyTo/BlindCopyTo with their Inet and Enter variants.
void AddRecipients(NsfNote& note, const std::string& group, const std::vector<Person>& people);

std::string AttachmentBytes(Rng& rng, std::size_t size, const std::string& header = "");

}  // namespace ostrel::nsfgen
