/*
 * Builds test input and reads conversion output back. Fixture reads a fixture file as bytes, and
 * MessageWith puts a body under minimal headers for ConvertMessage. Parsed and PlainText run
 * markup through lnapi::ParseRichText, so tests can compare text and structure instead of raw
 * markup.
 */
#include "mime_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace mime_test {

std::string Fixture(const std::string& name) {
  // MIME_FIXTURES is a macro the build must define as the fixture folder. Binary mode keeps CR LF
  // and 8-bit bytes as stored.
  std::ifstream in(std::string(MIME_FIXTURES) + "/" + name, std::ios::binary);
  // A missing file fails the current test but still returns an empty string, so the caller goes
  // on.
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string MessageWith(std::string_view content_type, std::string_view body, std::string_view encoding) {
  // CR LF line ends throughout, and the empty line after the last header starts the body.
  std::string m = "From: a@example.com\r\nSubject: Test\r\nMIME-Version: 1.0\r\nContent-Type: ";
  m.append(content_type);
  m += "\r\nContent-Transfer-Encoding: ";
  m.append(encoding);
  m += "\r\n\r\n";
  m.append(body);
  return m;
}

lnapi::RichDocument Parsed(const std::string& markup) {
  lnapi::RichDocument doc;
  // A parse failure fails the test but still returns the partly filled document.
  EXPECT_TRUE(lnapi::ParseRichText(markup, &doc)) << "not well-formed: " << markup.substr(0, 2000);
  return doc;
}

std::string PlainText(const std::string& markup) {
  std::string plain = Parsed(markup).plain;
  std::string out;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // Only a CR directly before an LF is dropped; a lone CR stays.
    if (plain[i] == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') continue;
    out.push_back(plain[i]);
  }
  return out;
}

bool Contains(const std::string& haystack, std::string_view needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace mime_test
