/*
 * Checks the document information helpers. IsIsoDateTime accepts only a full date and time with an
 * optional Z or ±hh:mm zone. PdfDateOf turns such a value into a PDF date and returns empty
 * otherwise. DocumentInfoMark builds one DOCINFO pdfmark line from a PdfMetadata.
 */
#include "pdf/jobfile/pdf_metadata.h"

#include "pdf/jobfile/document_info.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(PdfMetadata, OnlyWellFormedDatesBecomeTheCreationDate) {
  struct Case {
    const char* date;
    bool valid;
  } cases[] = {
      {"2009-03-04T10:15:00", true},
      {"2009-03-04T10:15:00Z", true},
      {"2009-03-04T10:15:00+05:30", true},
      {"1999-12-31T23:59:59-08:00", true},
      {"", false},
      {"2009-03-04", false},
      {"2009-13-04T10:15:00", false},
      {"2009-03-04T24:00:00", false},
      {"2009-03-04 10:15:00", false},
      {"2009-03-04T10:15:00+5:30", false},
      {"2009-03-04T10:15:00X", false},
      {"2009-03-04T10:15:00+05:30 ", false},
      {"0000-01-01T00:00:00", false},
      {"2009-0a-04T10:15:00", false},
  };
  // Refused: a missing time, month 13, hour 24, a space for T, a one-digit zone hour, an unknown
  // zone letter, trailing text, year 0000 and a letter in the month.
  for (const Case& c : cases) EXPECT_EQ(IsIsoDateTime(c.date), c.valid) << c.date;
}

TEST(PdfMetadata, PdfDatesKeepTheZone) {
  const std::pair<const char*, const char*> cases[] = {
      {"2009-03-04T10:15:00", "D:20090304101500"},
      {"2009-03-04T10:15:00Z", "D:20090304101500Z"},
      {"2009-03-04T10:15:00+05:30", "D:20090304101500+05'30'"},
      {"1999-12-31T23:59:59-08:00", "D:19991231235959-08'00'"},
      {"2009-13-04T10:15:00", ""},
      {"", ""},
  };
  // A zone such as +05:30 is written as +05'30', and any date refused by IsIsoDateTime gives an
  // empty string.
  for (const auto& [iso, pdf] : cases) EXPECT_EQ(PdfDateOf(iso), pdf) << iso;
}

TEST(PdfMetadata, TheDocinfoMarkHoldsEveryTextAsAHexString) {
  // Each text is written as FEFF and four hex digits per UTF-16 unit. So 'a)(\' becomes 0061 0029
  // 0028 005C, and its parentheses cannot close the string. The creator is (Ostrel) in every case
  // here.
  PdfMetadata metadata;
  metadata.title = u"a)(\\";
  metadata.author = u"Ἀθ";
  metadata.creation_date = "2009-03-04T10:15:00Z";
  // Subject empty: left out. No character of a text can end its string or add PostScript.
  EXPECT_EQ(DocumentInfoMark(metadata),
            "[ /Title <FEFF006100290028005C> /Author <FEFF1F0803B8> /Creator (Ostrel)"
            " /CreationDate (D:20090304101500Z) /DOCINFO pdfmark\n");
  metadata.creation_date = "yesterday";  // not a date: left out
  EXPECT_EQ(DocumentInfoMark(metadata),
            "[ /Title <FEFF006100290028005C> /Author <FEFF1F0803B8> /Creator (Ostrel) /DOCINFO pdfmark\n");
  EXPECT_EQ(DocumentInfoMark(PdfMetadata{}), "[ /Creator (Ostrel) /DOCINFO pdfmark\n");
}

}  // namespace
}  // namespace ostrel
