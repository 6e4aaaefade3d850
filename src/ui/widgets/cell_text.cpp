/*
 * Lays out the text of a preview list cell and turns date and size texts into integer sort keys.
 * LayOutCell splits the text into paragraphs and wraps each with QTextLayout into pieces that
 * remember the rest of their paragraph. It keeps the first max_lines pieces and elides the last
 * kept one when more follow. A sort key is nullopt when the text does not parse.
 */
#include "ui/widgets/cell_text.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QTextLayout>
#include <vector>

namespace ostrel::ui {

namespace {

const QString kEllipsis = QStringLiteral("…");

}  // namespace

CellLines LayOutCell(const QString& text, const QFont& font, int width, int max_lines) {
  // CR LF is replaced first so it becomes one break, not two; the lone CRs left then become LF.
  QStringList paragraphs = QString(text)
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                               .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                               .split(QLatin1Char('\n'));
  while (!paragraphs.isEmpty() && paragraphs.back().trimmed().isEmpty()) paragraphs.removeLast();

  // Every line the text wraps into, with the rest of its paragraph from where it starts.
  struct Piece {
    QString line;
    QString rest;
    qsizetype paragraph;
  };
  std::vector<Piece> pieces;
  for (qsizetype p = 0; p < paragraphs.size(); ++p) {
    const QString& paragraph = paragraphs[p];
    if (paragraph.isEmpty()) {
      // An empty paragraph before the last text still takes one blank line.
      pieces.push_back({QString(), QString(), p});
      continue;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width is clamped to at least one pixel, so a zero or negative cell width still makes
      // lines.
      line.setLineWidth(std::max(1, width));
      QString shown = paragraph.mid(line.textStart(), line.textLength());
      while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
      // rest runs from the line's start to the paragraph's end, so the last kept line can be
      // elided over all that follows it.
      pieces.push_back({shown, paragraph.mid(line.textStart()), p});
    }
    layout.endLayout();
  }

  CellLines cell;
  max_lines = std::max(1, max_lines);
  // Example: 5 pieces with max_lines 3 keep pieces 0 to 2; 5 > 3, so piece 2 is elided.
  const std::size_t kept = std::min(pieces.size(), static_cast<std::size_t>(max_lines));
  for (std::size_t i = 0; i < kept; ++i) cell.lines << pieces[i].line;
  if (pieces.size() <= kept) return cell;
  // The last line there is room for takes what it can of the rest, then the ellipsis.
  const Piece& last = pieces[kept - 1];
  QString rest = last.rest;
  // When later paragraphs are also cut, " …" is appended so the line shows that more text follows.
  if (last.paragraph + 1 < paragraphs.size()) rest += QLatin1Char(' ') + kEllipsis;
  const QFontMetrics metrics(font);
  QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
  // If rest fits whole, elidedText adds no ellipsis, so one is appended and the text elided again.
  if (!shown.endsWith(kEllipsis)) shown = metrics.elidedText(rest + kEllipsis, Qt::ElideRight, width);
  cell.lines.back() = shown;
  cell.cut = true;
  return cell;
}

std::optional<std::int64_t> DateSortKey(std::u16string_view text) {
  static const QRegularExpression kDate(QStringLiteral(
      R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?\s*([AaPp][Mm])?)?)"));
  const QRegularExpressionMatch match =
      kDate.match(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  if (!match.hasMatch()) return std::nullopt;
  auto number = [&](int group) { return static_cast<std::int64_t>(match.captured(group).toInt()); };
  std::int64_t hour = number(4);
  const QString half = match.captured(7).toUpper();
  // 12 PM stays 12 and 12 AM becomes 0, giving a 24-hour clock.
  if (half == QStringLiteral("PM") && hour < 12) hour += 12;
  if (half == QStringLiteral("AM") && hour == 12) hour = 0;
  // Groups pack as YYYYMMDDhhmmss: 12/05/2009 1:30 PM gives 20091205133000; missing time groups
  // read as 0.
  return ((((number(3) * 100 + number(1)) * 100 + number(2)) * 100 + hour) * 100 + number(5)) * 100 +
         number(6);
}

std::optional<std::int64_t> NumberSortKey(std::u16string_view text) {
  bool ok = false;
  const qlonglong value =
      QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

}  // namespace ostrel::ui
