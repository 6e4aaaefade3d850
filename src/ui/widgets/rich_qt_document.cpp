/*
 * Builds a Qt text document from the rich text model so the pane shows what was read from RTF.
 * FillQtDocument clears the target and walks the model's blocks in order: each paragraph goes to
 * Builder::Paragraph, and each run of consecutive table rows with the same number of cells goes to
 * Builder::Rows as one table. The Builder holds one cursor and a fresh_ flag that says whether the
 * block under the cursor is still empty, so the first paragraph of the document, of a cell or
 * after a table fills that block rather than adding one. Pictures are added to the document as
 * numbered image resources. ShowRtf reads the RTF first and leaves the target empty when that
 * fails.
 */
#include "ui/widgets/rich_qt_document.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include "platform/richedit/rtf_reader.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

// Twips (1/1440 inch) to pixels at 96 per inch.
qreal Px(int twips) { return twips / 15.0; }

QColor Colour(const RichColor& c) { return QColor(c.r, c.g, c.b); }

// A size of zero or below gives 12 points; 24 half points also gives 12.
QTextCharFormat CharFormatOf(const CharFormat& f) {
  QTextCharFormat format;
  format.setFontFamilies({QStr(f.font)});
  format.setFontPointSize(f.half_points > 0 ? f.half_points / 2.0 : 12.0);
  format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(f.italic);
  format.setFontUnderline(f.underline);
  format.setFontStrikeOut(f.strike);
  format.setForeground(Colour(f.color));
  if (f.highlight) format.setBackground(Colour(*f.highlight));
  return format;
}

// Indents and spacing come in twips, so an indent of 720 twips becomes a 48-pixel margin.
QTextBlockFormat BlockFormatOf(const ParaFormat& f) {
  QTextBlockFormat format;
  switch (f.align) {
    case Align::Left: format.setAlignment(Qt::AlignLeft); break;
    case Align::Center: format.setAlignment(Qt::AlignHCenter); break;
    case Align::Right: format.setAlignment(Qt::AlignRight); break;
    case Align::Justify: format.setAlignment(Qt::AlignJustify); break;
  }
  format.setLeftMargin(Px(f.left_indent));
  format.setRightMargin(Px(f.right_indent));
  format.setTextIndent(Px(f.first_indent));
  format.setTopMargin(Px(f.space_before));
  format.setBottomMargin(Px(f.space_after));
  return format;
}

class Builder {
 public:
  explicit Builder(QTextDocument& target) : target_(target), cursor_(&target) {}

  // Fills the block at the cursor when it is still empty (the document's first block, a table
  // cell's, the block after a table), else a new block.
  void Paragraph(const ostrel::Paragraph& paragraph) {
    // Without this check every cell and the document would open with an empty block before the
    // first paragraph.
    if (!fresh_) cursor_.insertBlock();
    fresh_ = false;
    cursor_.setBlockFormat(BlockFormatOf(paragraph.format));
    cursor_.setBlockCharFormat(CharFormatOf(paragraph.mark));
    for (const TextRun& run : paragraph.runs) Run(run);
  }

  // Rows that follow one another with the same number of cells make one table.
  void Rows(const std::vector<const TableRow*>& rows) {
    // The caller passes at least one row whose first row has cells, and every row has as many
    // cells as the first, so the indexing below stays in range.
    const TableRow& head = *rows.front();
    const int columns = static_cast<int>(head.cells.size());
    QTextTableFormat format;
    format.setCellSpacing(0);
    format.setCellPadding(Px(head.gap));
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setLeftMargin(Px(head.left));
    QList<QTextLength> widths;
    int left = 0;
    for (const Cell& cell : head.cells) {
      // Each width is the distance from the previous right edge, with at least 15 twips (1 pixel).
      // Edges 2000 and 4000 give two columns of 2000 twips, about 133 pixels each; an edge at or
      // left of the previous one gives 1 pixel.
      widths.append(QTextLength(QTextLength::FixedLength, Px(std::max(cell.right_edge - left, 15))));
      left = cell.right_edge;
    }
    format.setColumnWidthConstraints(widths);
    QTextTable* table = cursor_.insertTable(static_cast<int>(rows.size()), columns, format);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      for (int c = 0; c < columns; ++c) {
        const Cell& cell = rows[static_cast<std::size_t>(r)]->cells[static_cast<std::size_t>(c)];
        QTextTableCell qcell = table->cellAt(r, c);
        // fresh_ is set again so the cell's first paragraph fills the cell's own empty block.
        cursor_ = qcell.firstCursorPosition();
        fresh_ = true;
        for (const ostrel::Paragraph& paragraph : cell.paragraphs) Paragraph(paragraph);
        // After the paragraphs: the cell's format lives with its first block, whose character
        // format the first paragraph sets.
        qcell.setFormat(CellFormatOf(cell));
      }
    }
    // Moving one block past the table's last position lands in the block after the table, which
    // the next paragraph then fills.
    cursor_ = table->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    fresh_ = true;
  }

 private:
  // One edge of a cell: its width (at least a pixel when it has one), style and colour.
  static void SetEdge(QTextTableCellFormat& format, const CellBorder& border, int width, int style,
                      int brush) {
    // A border of 10 twips works out to about 0.67 pixels and is raised to 1 pixel, so a thin but
    // present border stays visible; a width of zero or less removes the edge.
    format.setProperty(width, border.width > 0 ? std::max(1.0, Px(border.width)) : 0.0);
    format.setProperty(
        style, border.width > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    format.setProperty(brush, QBrush(Colour(border.color)));
  }

  static QTextTableCellFormat CellFormatOf(const Cell& cell) {
    QTextTableCellFormat format;
    SetEdge(format, cell.top, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
            QTextFormat::TableCellTopBorderBrush);
    SetEdge(format, cell.left, QTextFormat::TableCellLeftBorder, QTextFormat::TableCellLeftBorderStyle,
            QTextFormat::TableCellLeftBorderBrush);
    SetEdge(format, cell.bottom, QTextFormat::TableCellBottomBorder, QTextFormat::TableCellBottomBorderStyle,
            QTextFormat::TableCellBottomBorderBrush);
    SetEdge(format, cell.right, QTextFormat::TableCellRightBorder, QTextFormat::TableCellRightBorderStyle,
            QTextFormat::TableCellRightBorderBrush);
    return format;
  }

  void Run(const TextRun& run) {
    const QTextCharFormat format = CharFormatOf(run.format);
    // A picture run inserts an image carrying the run's character format instead of any text.
    if (run.picture) return Picture(*run.picture, format);
    QString text = QStr(run.text);
    // The Unicode line separator breaks the line inside the same block, so the paragraph's format
    // carries on after the break.
    text.replace(QChar(kLineBreak), QChar(QChar::LineSeparator));
    cursor_.insertText(text, format);
  }

  void Picture(const RichPicture& picture, const QTextCharFormat& format) {
    QImage image;
    // Pictures of kind Other are not decoded, so the image stays null and the grey box below is
    // drawn.
    if (picture.kind != RichPicture::Kind::Other)
      image.loadFromData(reinterpret_cast<const uchar*>(picture.data.data()),
                         static_cast<int>(picture.data.size()));
    // A goal size in twips wins; otherwise the larger of the stored pixel size and the decoded
    // size is used. A null image counts as 0 wide and 0 high.
    const qreal width =
        picture.goal_width > 0 ? Px(picture.goal_width) : std::max(picture.pixel_width, image.width());
    const qreal height =
        picture.goal_height > 0 ? Px(picture.goal_height) : std::max(picture.pixel_height, image.height());
    if (image.isNull()) {
      // A box of the picture's size stands in for what cannot be decoded.
      image = QImage(std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)),
                     QImage::Format_RGB32);
      image.fill(QColor(235, 235, 235));
      if (!picture.description.empty()) {
        QPainter painter(&image);
        painter.setPen(QColor(90, 90, 90));
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
        painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, QStr(picture.description));
      }
    }
    // The counter belongs to the Builder, so names run from rich-picture:1 upward and are unique
    // within one fill.
    const QUrl name(QStringLiteral("rich-picture:%1").arg(++pictures_));
    target_.addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat image_format;
    image_format.merge(format);
    image_format.setName(name.toString());
    // A width or height that is not positive keeps the image's own size on that side.
    if (width > 0) image_format.setWidth(width);
    if (height > 0) image_format.setHeight(height);
    cursor_.insertImage(image_format);
  }

  QTextDocument& target_;
  QTextCursor cursor_;
  bool fresh_ = true;
  int pictures_ = 0;
};

}  // namespace

void FillQtDocument(const RichDocument& document, QTextDocument& target) {
  target.clear();
  Builder builder(target);
  const std::vector<Block>& blocks = document.Blocks();
  for (std::size_t i = 0; i < blocks.size();) {
    if (!blocks[i].row) {
      builder.Paragraph(blocks[i++].paragraph);
      continue;
    }
    // Rows of 3, 3 and 2 cells in a row give one table of two rows and then one of a single row.
    std::vector<const TableRow*> rows{&*blocks[i].row};
    for (++i; i < blocks.size() && blocks[i].row && blocks[i].row->cells.size() == rows.front()->cells.size();
         ++i)
      rows.push_back(&*blocks[i].row);
    // A group of rows without cells is skipped entirely, and the loop has already moved past it.
    if (!rows.front()->cells.empty()) builder.Rows(rows);
  }
}

bool ShowRtf(std::string_view rtf, QTextDocument& target) {
  const std::optional<RichDocument> document = ReadRtf(rtf);
  // On failure the target is cleared too, so nothing from an earlier item stays on show.
  if (!document) {
    target.clear();
    return false;
  }
  FillQtDocument(*document, target);
  return true;
}

}  // namespace ostrel::ui
