#include "pdf/job/header_document.h"

#include <algorithm>
#include <cstdint>
#include <optional>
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
  std::u16string out =
      u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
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
    if (c > 0xFF)
      AppendUnicodeEscape(out, c);
    else
      out.push_back(c);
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
    if (hit == std::u16string_view::npos) break;
    const std::u16string_view head = hit >= pos + 4 ? tmpl.substr(hit - 4, 4) : std::u16string_view();
    std::size_t after = hit + 3, k = 0;
    while (after < tmpl.size() && tmpl[after] >= u'0' && tmpl[after] <= u'9' && k <= labels.size())
      k = k * 10 + (tmpl[after++] - u'0');
    if ((head == u"Col1" || head == u"Col2") && k >= 1 && k <= labels.size()) {
      out.append(tmpl.substr(pos, hit - 4 - pos));
      out += head == u"Col1" ? labels[k - 1] : values[k - 1];
    } else {
      out.append(tmpl.substr(pos, after - pos));
    }
    pos = after;
  }
  if (pos < tmpl.size()) out.append(tmpl.substr(pos));
  return out;
}

// The header table: one row per label, filled into the template of that many rows.
std::u16string TableDocument(std::u16string_view text) {
  const std::vector<HeaderRow> rows = HeaderRows(text);
  const auto tmpl = HeaderTemplate(static_cast<int>(rows.size()));
  if (!tmpl) return {};
  std::vector<std::u16string> labels, values;
  for (const HeaderRow& row : rows) {
    labels.emplace_back(row.label);
    AppendRtfText(values.emplace_back(), row.value);
  }
  return FillTemplate(std::u16string(tmpl->begin(), tmpl->end()), labels, values);
}

// The label that begins line, if any. No label is the start of another ("CC:" and "BCC:"
// differ in their first letter), so at most one matches.
std::optional<std::size_t> LabelAtStart(std::u16string_view line) {
  for (std::size_t k = 0; k < kHeaderLabels.size(); ++k) {
    if (line.starts_with(kHeaderLabels[k])) return k;
  }
  return std::nullopt;
}

}  // namespace

std::vector<HeaderRow> HeaderRows(std::u16string_view text) {
  std::vector<std::optional<std::u16string>> values(kHeaderLabels.size());
  std::optional<std::size_t> last;  // the row the previous line went to
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(u'\n', pos);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view line = text.substr(pos, end - pos);
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    pos = end + 1;
    const std::optional<std::size_t> label = LabelAtStart(line);
    if (label && !values[*label]) {
      values[*label] = std::u16string(line.substr(kHeaderLabels[*label].size()));
      last = label;
    } else if (last) {
      *values[*last] += u'\n';
      *values[*last] += line;
    }
  }
  std::vector<HeaderRow> rows;
  for (std::size_t k = 0; k < kHeaderLabels.size(); ++k) {
    if (values[k]) rows.push_back(HeaderRow{kHeaderLabels[k], std::move(*values[k])});
  }
  return rows;
}

void AppendRtfText(std::u16string& out, std::u16string_view text) {
  for (char16_t c : text) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      out.push_back(u'\\');
      out.push_back(c);
    } else if (c == u'\n') {
      out += u"\\line ";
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
// cannot hold) are carried as RTF escapes. Any other header text fills the template with one
// row per label that begins a line, in label order, its values written as RTF text so that
// every character is kept (no label: empty document).
std::u16string ComposeHeaderDocument(std::u16string_view header_text, HeaderForm form) {
  if (form == HeaderForm::Complete) {
    if (!HasWideCharacter(header_text))
      return IsRtf(header_text) ? std::u16string(header_text) : KeepLineBreaks(header_text);
    return IsRtf(header_text) ? EscapeWideInRtf(header_text) : PlainTextDocument(header_text);
  }
  return TableDocument(header_text);
}

}  // namespace ostrel
