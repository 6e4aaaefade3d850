// The preview pane's body: RTF read into the rich edit model and shown through Qt's rich text
// with its formatting, tables and pictures.
#include "ui/widgets/rich_qt_document.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

namespace ostrel::ui {
namespace {

// A 1 x 1 red PNG as RTF hex.
constexpr char kPngHex[] =
    "89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c63f8cfc0000003"
    "010100c9fe92ef0000000049454e44ae426082";

// Wraps a body in an RTF header with Arial as f0, Times New Roman as f1, and colour 1 red and
// colour 2 blue.
std::string Rtf(const std::string& body) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}" +
         body + "}";
}

// Finds the first occurrence of text and returns the format one past its start. The cursor reports
// the character before it, so this is the format of the text's first character. A missing text
// fails the expectation and reads position 1.
QTextCharFormat FormatAt(QTextDocument& document, const QString& text) {
  QTextCursor cursor = document.find(text);
  EXPECT_FALSE(cursor.isNull()) << text.toStdString();
  QTextCursor at(&document);
  at.setPosition(cursor.selectionStart() + 1);
  return at.charFormat();
}

// Returns the table around the first block that lies in one, or null when there is none.
QTextTable* FirstTable(QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    if (QTextTable* table = QTextCursor(block).currentTable()) return table;
  return nullptr;
}

TEST(RichQtDocument, CharacterAndParagraphFormatting) {
  QTextDocument document;
  // \fs counts half-points, so 28 gives 14 pt. \li720 is 720 twips, half an inch, which is 48
  // pixels at 96 per inch. \line is kept as U+2028 inside the paragraph, while toPlainText turns
  // it into a newline.
  ASSERT_TRUE(ShowRtf(Rtf("\\pard\\qc\\f0\\fs28 plain {\\b bold} {\\i\\cf1 red italic}\\par"
                          "\\pard\\li720\\f1\\fs20 {\\ul under}{\\strike gone}\\line next\\par"),
                      document));
  EXPECT_EQ(document.toPlainText().toStdString(), "plain bold red italic\nundergone\nnext\n");
  EXPECT_EQ(document.begin().next().text(), QString::fromUtf8("undergone\u2028next"))
      << "a line break, not a new paragraph";
  EXPECT_EQ(document.begin().blockFormat().alignment(), Qt::AlignHCenter);
  EXPECT_DOUBLE_EQ(document.begin().next().blockFormat().leftMargin(), 48.0);
  const QTextCharFormat plain = FormatAt(document, QStringLiteral("plain"));
  EXPECT_EQ(plain.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
  EXPECT_DOUBLE_EQ(plain.fontPointSize(), 14.0);
  EXPECT_EQ(FormatAt(document, QStringLiteral("bold")).fontWeight(), QFont::Bold);
  const QTextCharFormat red = FormatAt(document, QStringLiteral("red italic"));
  EXPECT_TRUE(red.fontItalic());
  EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
  EXPECT_TRUE(FormatAt(document, QStringLiteral("under")).fontUnderline());
  EXPECT_TRUE(FormatAt(document, QStringLiteral("gone")).fontStrikeOut());
}

TEST(RichQtDocument, TablesKeepTheirColumnsAndCellEdges) {
  // Each row defines two cells, ending at 1500 and 4500 twips. That gives widths of 1500 and 3000
  // twips, 100 and 200 pixels. Only the first cell has a bottom edge, and neither cell has a left
  // edge.
  const std::string row =
      "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx1500"
      "\\clbrdrt\\brdrs\\brdrw10\\cellx4500";
  QTextDocument document;
  ASSERT_TRUE(ShowRtf(Rtf("\\pard before\\par" + row + "\\intbl Item\\cell Amount\\cell\\row" + row +
                          "\\intbl Travel\\cell 1,200\\cell\\row\\pard after\\par"),
                      document));
  QTextTable* table = FirstTable(document);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 2);
  const QList<QTextLength> widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  EXPECT_DOUBLE_EQ(widths[0].rawValue(), 100.0);
  EXPECT_DOUBLE_EQ(widths[1].rawValue(), 200.0);
  const QTextTableCellFormat first = table->cellAt(1, 0).format().toTableCellFormat();
  EXPECT_DOUBLE_EQ(first.topBorder(), 1.0);
  EXPECT_DOUBLE_EQ(first.bottomBorder(), 1.0);
  EXPECT_DOUBLE_EQ(first.leftBorder(), 0.0);
  EXPECT_DOUBLE_EQ(table->cellAt(1, 1).format().toTableCellFormat().bottomBorder(), 0.0);
  EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("1,200"));
  // Text before and after the table stays in its own paragraphs, and the last table cell ends just
  // before "after".
  EXPECT_EQ(document.toPlainText().split(QLatin1Char('\n')).first(), QStringLiteral("before"));
  EXPECT_EQ(document.lastBlock().previous().text(), QStringLiteral("after"));
  EXPECT_EQ(document.lastBlock().previous().previous().text(), QStringLiteral("1,200"));
}

TEST(RichQtDocument, PicturesShowAtTheirSize) {
  QTextDocument document;
  ASSERT_TRUE(
      ShowRtf(Rtf(std::string("\\pard see {\\pict\\pngblip\\picw1\\pich1\\picwgoal720\\pichgoal360 ") +
                  kPngHex + "}\\par"),
              document));
  QTextCursor cursor(&document);
  // "see " fills positions 0 to 3, so the image is the character at 4, read with the cursor at 5.
  cursor.setPosition(5);
  const QTextCharFormat format = cursor.charFormat();
  ASSERT_TRUE(format.isImageFormat());
  EXPECT_DOUBLE_EQ(format.toImageFormat().width(), 48.0);
  EXPECT_DOUBLE_EQ(format.toImageFormat().height(), 24.0);
  const QImage image =
      document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
}

TEST(RichQtDocument, TextThatIsNotRtfLeavesAnEmptyDocument) {
  QTextDocument document;
  document.setPlainText(QStringLiteral("old"));
  // Text without an RTF header gives false and clears the document's old text rather than leaving
  // it.
  EXPECT_FALSE(ShowRtf("plain words", document));
  EXPECT_TRUE(document.isEmpty());
}

}  // namespace
}  // namespace ostrel::ui
