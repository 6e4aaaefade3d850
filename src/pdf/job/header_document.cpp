#include "pdf/job/header_document.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pdf/job/header_templates.h"

namespace ostrel {

namespace {

bool HasWideCharacter(std::u16string_view text) {
  return std::any_of(text.begin(), text.end(), [](char16_t c) { return c > 0xFF; });
}

bool IsRtf(std::u16string_view text) { return text.substr(0, 5) == u"{\\rtf"; }

void AppendUnicodeEscape(std::u16string& out, char16_t c) {
  // RTF's \uN takes a signed 16-bit number; the "?" is the fallback a reader skips.
  const int n = static_cast<std::int16_t>(c);
  const std::string escape = "\\u" + std::to_string(n) + "?";
  out.append(escape.begin(), escape.end());
}

// Plain text as a small RTF document in Arial 11 point; every line end starts a paragraph.
std::u16string PlainTextDocument(std::u16string_view text) {
  std::u16string out = u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
                       u"\\pard\\plain\\f0\\fs22 ";
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u"\\par \n";  // the blank ends the control word even when the line end is dropped
    } else {
      AppendRtfText(out, text.substr(i, 1));
    }
  }
  out += u"}";
  return out;
}

// An RTF document given as text: characters above U+00FF become \uN escapes (RTF text is
// single-byte); everything else stays as it is.
std::u16string EscapeWideInRtf(std::u16string_view rtf) {
  std::u16string out;
  out.reserve(rtf.size());
  for (char16_t c : rtf) {
    if (c > 0xFF) AppendUnicodeEscape(out, c);
    else out.push_back(c);
  }
  return out;
}

// Fills the placeholders "Col1Row<k>" and "Col2Row<k>" in one pass over the template, so a
// value that happens to contain a placeholder text is never filled in again.
std::u16string FillTemplate(std::u16string_view tmpl, const std::vector<std::u16string>& labels,
                            const std::vector<std::u16string>& values) {
  std::u16string out;
  std::size_t pos = 0;
  while (pos < tmpl.size()) {
    const std::size_t hit = tmpl.find(u"Row", pos);
    if (hit == std::u16string_view::npos || hit + 3 >= tmpl.size()) break;
    const std::u16string_view head = hit >= pos + 4 ? tmpl.substr(hit - 4, 4) : std::u16string_view();
    const char16_t digit = tmpl[hit + 3];
    const std::size_t k = digit >= u'1' && digit <= u'9' ? digit - u'1' : labels.size();
    if ((head == u"Col1" || head == u"Col2") && k < labels.size()) {
      out.append(tmpl.substr(pos, hit - 4 - pos));
      out += head == u"Col1" ? labels[k] : values[k];
    } else {
      out.append(tmpl.substr(pos, hit + 4 - pos));
    }
    pos = hit + 4;
  }
  if (pos < tmpl.size()) out.append(tmpl.substr(pos));
  return out;
}

std::u16string TableDocument(std::u16string_view text) {
  std::vector<std::u16string> labels, values;
  for (std::u16string_view label : kHeaderLabels) {
    if (text.find(label) == std::u16string_view::npos) continue;
    labels.emplace_back(label);
    std::u16string value;
    AppendRtfText(value, HeaderLabelValue(text, label));
    values.push_back(std::move(value));
  }
  const auto tmpl = HeaderTemplate(static_cast<int>(labels.size()));
  if (!tmpl) return {};
  return FillTemplate(std::u16string(tmpl->begin(), tmpl->end()), labels, values);
}

}  // namespace

int CountHeaderLabels(std::u16string_view text) {
  return static_cast<int>(std::count_if(kHeaderLabels.begin(), kHeaderLabels.end(), [&](auto label) {
    return text.find(label) != std::u16string_view::npos;
  }));
}

std::u16string HeaderLabelValue(std::u16string_view text, std::u16string_view label) {
  const std::size_t at = text.find(label);
  if (at == std::u16string_view::npos) return {};
  const std::size_t start = at + label.size();
  std::size_t end = text.find(u"\r\n", start);
  if (end == std::u16string_view::npos) end = text.find(u'\n', start);
  if (end == std::u16string_view::npos) return {};
  return std::u16string(text.substr(start, end - start));
}

void AppendRtfText(std::u16string& out, std::u16string_view text) {
  for (char16_t c : text) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      out.push_back(u'\\');
      out.push_back(c);
    } else if (c > 0x7F) {
      AppendUnicodeEscape(out, c);
    } else {
      out.push_back(c);
    }
  }
}

// A complete plain-text header (the contact text) breaks lines with CR LF, but puts a lone LF
// before and after each group title. The print helper joins the header document's lines and
// keeps only what CR LF leaves behind, so a lone LF would vanish and glue a title to the next
// field ("E-mailBusiness: ..."); each lone LF therefore becomes CR LF.
std::u16string KeepLineBreaks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out.push_back(u'\r');
    out.push_back(text[i]);
  }
  return out;
}

// The complete form writes the header text as it is (a plain text with its lone line feeds made
// CR LF, see KeepLineBreaks), except that characters above U+00FF (which single-byte text
// cannot hold) are carried as RTF escapes. Otherwise a header text with such
// characters becomes a plain-text RTF document that keeps every character, and any other
// header text fills the template with one row per label found, in label order (no template
// for 0 or more than 9 labels: empty document).
std::u16string ComposeHeaderDocument(std::u16string_view header_text, HeaderForm form) {
  if (form == HeaderForm::Complete) {
    if (!HasWideCharacter(header_text))
      return IsRtf(header_text) ? std::u16string(header_text) : KeepLineBreaks(header_text);
    return IsRtf(header_text) ? EscapeWideInRtf(header_text) : PlainTextDocument(header_text);
  }
  if (HasWideCharacter(header_text)) return PlainTextDocument(header_text);
  return TableDocument(header_text);
}

}  // namespace ostrel
