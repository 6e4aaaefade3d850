#include "content.h"

#include <cstdio>

namespace ostrel::nsfgen {

namespace {

const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = {
      "budget",  "meeting", "report", "quarter", "review",   "project",  "schedule", "client",   "draft",
      "update",  "plan",    "team",   "office",  "travel",   "invoice",  "contract", "launch",   "design",
      "summary", "notes",   "agenda", "figures", "proposal", "deadline", "order",    "the",      "a",
      "for",     "with",    "about",  "next",    "week",     "please",   "see",      "attached", "and"};
  return words;
}

// Days from 1970-01-01 of a civil date, and back (Howard Hinnant's algorithms).
long DaysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

void CivilFromDays(long z, long* y, unsigned* m, unsigned* d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<long>(yoe) + era * 400 + (*m <= 2);
}

// A 1x1 PNG, shown scaled by the picture's width and height.
constexpr const char* kPngBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";

}  // namespace

std::string Person::Inet() const {
  std::string s = first + "." + last + "@acme.example";
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

const std::vector<Person>& People() {
  static const std::vector<Person> people = {{"Ann", "Lee"},      {"Bo", "Yu"},         {"Carla", "Mendes"},
                                             {"David", "Okafor"}, {"Eva", "Novak"},     {"Farid", "Haddad"},
                                             {"Grace", "Kim"},    {"Henrik", "Larsen"}, {"Ines", "Duarte"},
                                             {"Jonas", "Weber"},  {"Keiko", "Sato"},    {"Liam", "Byrne"}};
  return people;
}

std::string DateOnly(int dayOffset) {
  long y;
  unsigned m, d;
  CivilFromDays(DaysFromCivil(2009, 3, 2) + dayOffset, &y, &m, &d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04ld-%02u-%02u", y, m, d);
  return buf;
}

std::string DateTime(int dayOffset, int hour, int minute) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "T%02d:%02d:00", hour, minute);
  return DateOnly(dayOffset) + buf;
}

std::string XmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

std::string Sentence(Rng& rng, int words) {
  std::string s;
  for (int i = 0; i < words; ++i) {
    std::string w = rng.Pick(Words());
    if (i == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    s += (i ? " " : "") + w;
  }
  return s + ".";
}

std::string Par(const std::string& innerXml, const std::string& def) {
  return "<par" + (def.empty() ? std::string() : " def=\"" + def + "\"") + ">" + innerXml + "</par>";
}

std::string Run(const std::string& text, const std::string& fontAttrs) {
  return "<run><font " + fontAttrs + "/>" + XmlEscape(text) + "</run>";
}

std::string Link(const std::string& href, const std::string& text) {
  return "<urllink href=\"" + XmlEscape(href) + "\">" + XmlEscape(text) + "</urllink>";
}

std::string Picture() {
  return std::string("<picture width=\"48px\" height=\"24px\"><png>") + kPngBase64 + "</png></picture>";
}

std::string TableXml(const std::vector<std::vector<std::string>>& cells) {
  std::string out = "<table>";
  for (const auto& row : cells) {
    out += "<tablerow>";
    for (const std::string& cell : row) out += "<tablecell>" + Par(XmlEscape(cell)) + "</tablecell>";
    out += "</tablerow>";
  }
  return out + "</table>";
}

std::string RichText(const std::string& parts) {
  return "<richtext><pardef id=\"1\"/><pardef id=\"2\" align=\"center\"/>" + parts + "</richtext>";
}

std::string ProseBody(Rng& rng, int paragraphs, bool extras) {
  std::string parts;
  for (int p = 0; p < paragraphs; ++p) {
    std::string inner = XmlEscape(Sentence(rng, 6 + rng.Below(10))) + " ";
    switch (rng.Below(4)) {
      case 0: inner += Run(Sentence(rng, 4), "style=\"bold\""); break;
      case 1: inner += Run(Sentence(rng, 4), "name=\"Default Serif\" size=\"12pt\" style=\"italic\""); break;
      case 2: inner += Run(Sentence(rng, 4), "color=\"#1f4e79\" style=\"underline\""); break;
      default: inner += XmlEscape(Sentence(rng, 5));
    }
    parts += Par(inner, "1");
  }
  if (extras) {
    parts += TableXml({{"Item", "Amount"}, {"Travel", "1,200"}, {"Hardware", "3,450"}});
    parts +=
        Par("Details: " + Link("https://intranet.acme.example/budget", "budget page") + " " + Picture(), "2");
  }
  return RichText(parts);
}

std::string LargeBody(Rng& rng, std::size_t bytes) {
  std::string parts;
  std::size_t plain = 0;
  int n = 0;
  while (plain <= bytes) {
    const std::string s = "Paragraph " + std::to_string(++n) + ": " + Sentence(rng, 14);
    plain += s.size() + 2;
    parts += Par(XmlEscape(s), "1");
  }
  return RichText(parts);
}

void AddRecipients(NsfNote& note, const std::string& group, const std::vector<Person>& people) {
  std::vector<std::string> canonical, inet, enter;
  for (const Person& p : people) {
    canonical.push_back(p.Canonical());
    inet.push_back(p.Inet());
    enter.push_back(p.Full());
  }
  note.items.push_back(TextItem(group, canonical));
  note.items.push_back(TextItem("Inet" + group, inet));
  note.items.push_back(TextItem("Enter" + group, enter));
}

std::string AttachmentBytes(Rng& rng, std::size_t size, const std::string& header) {
  std::string data = header;
  while (data.size() < size) data.push_back(static_cast<char>(rng.Below(256)));
  data.resize(std::max(size, header.size()));
  return data;
}

}  // namespace ostrel::nsfgen
