#include "pdf/job/header_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "pdf/job/header_templates.h"
#include "platform/os/text.h"

namespace ostrel {
namespace {

std::string Utf8(const std::u16string& s) { return Utf16ToUtf8(s); }

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The cell texts of a filled table in order: "label|value" per row.
std::vector<std::string> Rows(const std::string& rtf) {
  std::vector<std::string> rows;
  const std::regex row(R"(\\b\\cf1 (.*?)\\cell\\pard\\intbl\\plain\\f0\\fs22 (.*?)\\cell\\row)");
  for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), row); it != std::sregex_iterator(); ++it)
    rows.push_back((*it)[1].str() + "|" + (*it)[2].str());
  return rows;
}

TEST(HeaderTemplate, HasOneTemplatePerRowCountWithTheDesignedTable) {
  EXPECT_FALSE(HeaderTemplate(0));
  EXPECT_FALSE(HeaderTemplate(14));
  for (int rows = 1; rows <= 13; ++rows) {
    SCOPED_TRACE(rows);
    const std::string t = *HeaderTemplate(rows);
    EXPECT_TRUE(t.starts_with("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_NE(t.find("{\\f0\\fswiss\\fcharset0 Arial;}"), std::string::npos);
    EXPECT_NE(t.find("\\red0\\green51\\blue102;\\red255\\green255\\blue255;"), std::string::npos);
    EXPECT_EQ(Count(t, "\\trowd\\trgaph108\\trleft-108"), rows);
    EXPECT_EQ(Count(t, "\\cellx1440"), rows);
    EXPECT_EQ(Count(t, "\\cellx8748"), rows);
    EXPECT_EQ(Count(t, "\\brdrs\\brdrw5\\brdrcf2"), rows * 8);  // four white borders per cell
    EXPECT_EQ(Count(t, "\\row\n"), rows);
    for (int k = 1; k <= rows; ++k) {
      EXPECT_NE(t.find("\\f0\\fs22\\b\\cf1 Col1Row" + std::to_string(k) + "\\cell"), std::string::npos);
      EXPECT_NE(t.find("\\f0\\fs22 Col2Row" + std::to_string(k) + "\\cell"), std::string::npos);
    }
    EXPECT_EQ(t.find("Row" + std::to_string(rows + 1) + "\\"), std::string::npos);
    EXPECT_TRUE(t.ends_with("\\pard\\plain\\f0\\fs22\\par\n}"));  // the empty paragraph after the table
  }
}

// "label|value" per row.
std::vector<std::string> RowTexts(std::u16string_view header) {
  std::vector<std::string> rows;
  for (const HeaderRow& row : HeaderRows(header))
    rows.push_back(Utf8(std::u16string(row.label)) + "|" + Utf8(row.value));
  return rows;
}

TEST(HeaderRows, LabelsCountOnlyAtTheStartOfALine) {
  struct Case {
    std::u16string text;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {u"", {}},
      {u"Email Item \r\nSubject:Hello\r\nFrom:Ann\r\n", {"Subject:|Hello", "From:|Ann"}},
      // Lone line feeds end lines too (the calendar's first line); a last line needs no end.
      {u"Calander Item \nSubject:a\nLocation:b", {"Subject:|a", "Location:|b"}},
      // A subject that mentions other labels fills no other row, and the real sender stays.
      {u"Email Item \r\nSubject:Re: From: Bob CC: all SendTo: x\r\nFrom:Ann\r\n",
       {"Subject:|Re: From: Bob CC: all SendTo: x", "From:|Ann"}},
      // Blind copies are never copies.
      {u"Email Item \r\nSendTo:Ann\r\nBCC:Bob\r\n", {"SendTo:|Ann", "BCC:|Bob"}},
      {u"Email Item \r\nSendTo:Ann\r\nCC:Cy\r\nBCC:Bob\r\n", {"SendTo:|Ann", "CC:|Cy", "BCC:|Bob"}},
      // A line without a label, or with a label already taken, belongs to the row above.
      {u"Email Item \r\nSubject:line one\r\nline two\r\nSubject:three\r\nFrom:Ann\r\n",
       {"Subject:|line one\nline two\nSubject:three", "From:|Ann"}},
      {u"Journal Item \r\n\r\nSubject:x\r\n", {"Subject:|x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(RowTexts(c.text), c.rows) << Utf8(c.text);
}

TEST(HeaderDocument, RowsFollowTheLabelTableNotTheText) {
  const std::string doc =
      Utf8(ComposeHeaderDocument(u"E-mail\r\nFrom: Ann\r\nSubject: Hi\r\n", HeaderForm::Fields));
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Subject:| Hi", "From:| Ann"}));
  EXPECT_EQ(doc.find("Col"), std::string::npos);
}

TEST(HeaderDocument, NoLabelGivesAnEmptyDocumentAndEveryLabelItsRow) {
  EXPECT_EQ(ComposeHeaderDocument(u"E-mail\r\nNothing here\r\n", HeaderForm::Fields), u"");
  std::u16string all = u"Calendar\r\n";
  for (std::u16string_view label : kHeaderLabels) all += std::u16string(label) + u" v\r\n";
  const std::vector<std::string> rows = Rows(Utf8(ComposeHeaderDocument(all, HeaderForm::Fields)));
  ASSERT_EQ(rows.size(), kHeaderLabels.size());
  EXPECT_EQ(rows[9], "BCC:| v");
  EXPECT_EQ(rows[12], "Attachment:| v");
}

TEST(HeaderDocument, ValueLinesBecomeLineBreaksInTheirCell) {
  const std::string doc = Utf8(ComposeHeaderDocument(u"E-mail\r\nSubject:a\r\nb\r\n", HeaderForm::Fields));
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Subject:|a\\line b"}));
}

TEST(HeaderDocument, ValuesCannotBreakTheTable) {
  const std::string doc = Utf8(ComposeHeaderDocument(
      u"Subject: a\\b{c}d\r\nFrom: Col2Row1 \\row}\r\nLocation: Café\r\n", HeaderForm::Fields));
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Subject:| a\\\\b\\{c\\}d", "From:| Col2Row1 \\\\row\\}",
                                                 "Location:| Caf\\u233?"}));
  // Braces stay balanced once the escaped ones are taken out.
  const std::string bare = std::regex_replace(doc, std::regex(R"(\\[\\{}])"), "");
  EXPECT_EQ(Count(bare, "{"), Count(bare, "}"));
}

TEST(HeaderDocument, WideCharactersKeepTheTableAsUnicodeEscapes) {
  const std::u16string text = u"E-mail\r\nSubject:Grüße Καλημέρα 日本 😀\r\nFrom:Ann {x}\r\n";
  const std::u16string doc = ComposeHeaderDocument(text, HeaderForm::Fields);
  EXPECT_TRUE(std::all_of(doc.begin(), doc.end(), [](char16_t c) { return c < 0x80; }));
  EXPECT_EQ(
      Rows(Utf8(doc)),
      (std::vector<std::string>{"Subject:|Gr\\u252?\\u223?e \\u922?\\u945?\\u955?\\u951?\\u956?\\u941?\\u961?"
                                "\\u945? \\u26085?\\u26412? \\u-10179?\\u-8704?",
                                "From:|Ann \\{x\\}"}));
}

TEST(HeaderDocument, CompleteModeWritesTheTextAsItIs) {
  const std::u16string rtf = u"{\\rtf1\\ansi Name: M\u00fcller {\\b x}\\par}";
  EXPECT_EQ(ComposeHeaderDocument(rtf, HeaderForm::Complete), rtf);
  EXPECT_EQ(ComposeHeaderDocument(u"Subject: plain\r\n", HeaderForm::Complete), u"Subject: plain\r\n");
  // The contact text's group titles keep their own lines: each lone LF becomes CR LF.
  EXPECT_EQ(ComposeHeaderDocument(u"Form: Person\r\n\nE-mail\nBusiness: a@b.c\r\n", HeaderForm::Complete),
            u"Form: Person\r\n\r\nE-mail\r\nBusiness: a@b.c\r\n");
  // Characters that single-byte text cannot hold are carried as escapes instead of being cut.
  EXPECT_EQ(Utf8(ComposeHeaderDocument(u"{\\rtf1 \u0391\u03b2}", HeaderForm::Complete)),
            "{\\rtf1 \\u913?\\u946?}");
}

}  // namespace
}  // namespace ostrel
