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
  EXPECT_FALSE(HeaderTemplate(10));
  for (int rows = 1; rows <= 9; ++rows) {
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
    EXPECT_EQ(t.find("Row" + std::to_string(rows + 1)), std::string::npos);
    EXPECT_TRUE(t.ends_with("\\pard\\plain\\f0\\fs22\\par\n}"));  // the empty paragraph after the table
  }
}

TEST(HeaderLabels, CountFindsLabelsAnywhereIncludingCcInsideBcc) {
  EXPECT_EQ(CountHeaderLabels(u""), 0);
  EXPECT_EQ(CountHeaderLabels(u"E-mail\r\nBCC: x\r\n"), 2);
  EXPECT_EQ(CountHeaderLabels(u"Subject: a Subject: b\r\nFrom: c\r\n"), 2);
}

TEST(HeaderLabels, ValueRunsToTheFirstLineEndAfterTheLabel) {
  struct Case { std::u16string text, label, value; };
  const Case cases[] = {
      {u"Subject: Hello\r\nFrom: Ann\r\n", u"From:", u" Ann"},
      {u"Subject: Hello\nFrom: Ann\n", u"Subject:", u" Hello"},
      {u"Subject: a\nb\r\n", u"Subject:", u" a\nb"},  // a CR LF further on wins over an earlier LF
      {u"Subject: no line end", u"Subject:", u""},
      {u"BCC: Bob\r\n", u"CC:", u" Bob"},
      {u"Subject: x\r\n", u"From:", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(HeaderLabelValue(c.text, c.label)), Utf8(c.value)) << Utf8(c.text);
}

TEST(HeaderDocument, RowsFollowTheLabelTableNotTheText) {
  const std::string doc = Utf8(ComposeHeaderDocument(u"E-mail\r\nFrom: Ann\r\nSubject: Hi\r\n", HeaderForm::Fields));
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Subject:| Hi", "From:| Ann"}));
  EXPECT_EQ(doc.find("Col"), std::string::npos);
}

TEST(HeaderDocument, BccAloneAlsoFillsACcRow) {
  const std::string doc = Utf8(ComposeHeaderDocument(u"E-mail\r\nBCC: Bob\r\n", HeaderForm::Fields));
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"CC:| Bob", "BCC:| Bob"}));
}

TEST(HeaderDocument, NoLabelOrMoreThanNineLabelsGiveAnEmptyDocument) {
  EXPECT_EQ(ComposeHeaderDocument(u"E-mail\r\nNothing here\r\n", HeaderForm::Fields), u"");
  std::u16string ten = u"Calendar\r\n";
  for (int i = 0; i < 10; ++i) ten += std::u16string(kHeaderLabels[i]) + u" v\r\n";
  EXPECT_EQ(ComposeHeaderDocument(ten, HeaderForm::Fields), u"");
  ten.resize(ten.rfind(u"BCC:"));
  EXPECT_EQ(Rows(Utf8(ComposeHeaderDocument(ten, HeaderForm::Fields))).size(), 9u);
}

TEST(HeaderDocument, ValuesCannotBreakTheTable) {
  const std::string doc =
      Utf8(ComposeHeaderDocument(u"Subject: a\\b{c}d\r\nFrom: Col2Row1 \\row}\r\nLocation: Café\r\n", HeaderForm::Fields));
  EXPECT_EQ(Rows(doc), (std::vector<std::string>{"Subject:| a\\\\b\\{c\\}d", "From:| Col2Row1 \\\\row\\}",
                                                 "Location:| Caf\\u233?"}));
  // Braces stay balanced once the escaped ones are taken out.
  const std::string bare = std::regex_replace(doc, std::regex(R"(\\[\\{}])"), "");
  EXPECT_EQ(Count(bare, "{"), Count(bare, "}"));
}

TEST(HeaderDocument, WideCharactersAreKeptAsUnicodeEscapes) {
  // All labels present, but a character above U+00FF: the plain-text form, every character kept.
  const std::u16string text = u"E-mail\r\nSubject: Καλημέρα 日本 😀\r\nFrom: Ann {x}\r\n";
  const std::u16string doc = ComposeHeaderDocument(text, HeaderForm::Fields);
  EXPECT_TRUE(std::all_of(doc.begin(), doc.end(), [](char16_t c) { return c < 0x80; }));
  const std::string d = Utf8(doc);
  EXPECT_EQ(d.find("\\trowd"), std::string::npos);
  EXPECT_NE(d.find("Subject: \\u922?\\u945?\\u955?\\u951?\\u956?\\u941?\\u961?\\u945? \\u26085?\\u26412? "
                   "\\u-10179?\\u-8704?\\par \nFrom: Ann \\{x\\}\\par \n"),
            std::string::npos)
      << d;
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
