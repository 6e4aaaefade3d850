#include "ui/widgets/item_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QKeyEvent>
#include <array>
#include <set>

#include "ui/widgets/icons.h"
#include "ui/widgets/kind_pictures.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

constexpr int kColumnWidth = 130;
constexpr int kHeaderHeight = 20;
constexpr int kTallRowHeight = 50;
const QColor kHeaderBackground(198, 225, 255);
const QColor kCellBackground(255, 255, 230);

QColor RowBackground(ItemKind kind) {
  switch (kind) {
    case ItemKind::Email: return QColor(255, 255, 252);
    case ItemKind::Calendar: return QColor(211, 255, 168);
    case ItemKind::Contact: return QColor(223, 244, 255);
    case ItemKind::Task: return QColor(233, 210, 255);
    case ItemKind::Journal: return QColor(255, 225, 240);
  }
  return kCellBackground;
}

// The small picture of column 0, by kind.
const QPixmap& KindIcon(ItemKind kind) {
  static const std::array<QPixmap, 5> pictures = {
      KindPicture(PreviewKind::Email, 16), KindPicture(PreviewKind::Calendar, 16),
      KindPicture(PreviewKind::Task, 16), KindPicture(PreviewKind::Contact, 16),
      KindPicture(PreviewKind::Journal, 16)};
  return pictures[static_cast<std::size_t>(PreviewKindOf(kind))];
}

const QIcon& AttachmentIcon() {
  static const QIcon icon = ThemeIcon("mail-attachment", QStyle::SP_FileLinkIcon);
  return icon;
}

const std::u16string& CellText(const ItemRow& row, int column) {
  switch (column) {
    case 0: return row.from;
    case 1: return row.subject;
    case 2: return row.date;
    case 3: return row.size;
    default: return row.attachment;
  }
}

// The first lines of text wrapped at width, at most max_lines of them; when more would
// follow, the last line shown ends in "…".
QString WholeLines(const QString& text, const QFont& font, int width, int max_lines) {
  const QFontMetrics metrics(font);
  QStringList lines;
  const QStringList paragraphs = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
  for (qsizetype p = 0; p < paragraphs.size(); ++p) {
    const QString& paragraph = paragraphs[p];
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      if (static_cast<int>(lines.size()) == max_lines - 1) {
        // The last line that fits takes the rest of this paragraph, cut to fit.
        const QString rest = paragraph.mid(line.textStart());
        const bool more = p + 1 < paragraphs.size() && !paragraphs.mid(p + 1).join(QString()).isEmpty();
        lines << metrics.elidedText(more ? rest + QStringLiteral(" …") : rest, Qt::ElideRight, width);
        layout.endLayout();
        return lines.join(QLatin1Char('\n'));
      }
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  return lines.join(QLatin1Char('\n'));
}

// Draws every cell's text in whole lines, as many as its row is high: a one-line row (an
// e-mail's) shows one line, a 50-pixel row two or three; the last line shown ends in "…" when
// text is left out.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.isEmpty()) return;
    const QWidget* widget = option->widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, option, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int max_lines = std::max(1, text.height() / option->fontMetrics.lineSpacing());
    option->text = WholeLines(option->text, option->font, text.width() - 2 * margin, max_lines);
    option->features &= ~QStyleOptionViewItem::WrapText;
  }
};

}  // namespace

ItemListModel::ItemListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ItemRow& row = Row(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return QStr(CellText(row, index.column()));
    case Qt::DecorationRole:
      if (index.column() == 0) return KindIcon(row.kind);
      if (index.column() == 4 && !row.attachment.empty()) return AttachmentIcon();
      return {};
    case Qt::BackgroundRole: return RowBackground(row.kind);
    case Qt::ForegroundRole: return QColor(Qt::black);
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::AlignLeft | Qt::AlignTop);
    default: return {};
  }
}

QVariant ItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kHeaders[kColumns] = {"From", "Subject", "Date", "Size in Bytes", "Attachment"};
  return section >= 0 && section < kColumns ? QString::fromLatin1(kHeaders[section]) : QVariant();
}

void ItemListModel::Append(std::vector<ItemRow> rows) {
  if (rows.empty()) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  endInsertRows();
}

void ItemListModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

CItemGrid::CItemGrid(QWidget* parent) : QTableView(parent) {
  model_ = new ItemListModel(this);
  setModel(model_);
  setItemDelegate(new CellDelegate(this));
  setObjectName(QStringLiteral("itemList"));
  setFrameShape(QFrame::Box);
  setFocusPolicy(Qt::StrongFocus);
  setWordWrap(true);
  setTextElideMode(Qt::ElideNone);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  QPalette cells = palette();
  cells.setColor(QPalette::Base, kCellBackground);
  setPalette(cells);

  QHeaderView* header = horizontalHeader();
  header->setDefaultSectionSize(kColumnWidth);
  header->setFixedHeight(kHeaderHeight);
  header->setSectionsClickable(false);
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  header->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; "
                                       "border: 1px solid rgb(160, 180, 200); padding-left: 3px; }")
                            .arg(kHeaderBackground.name()));
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  verticalHeader()->setMinimumSectionSize(10);
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit ItemClicked(index.row());
  });
}

void CItemGrid::AppendRows(std::vector<ItemRow> rows) {
  const int first = model_->rowCount();
  std::vector<int> tall;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].kind != ItemKind::Email) tall.push_back(first + static_cast<int>(i));
  model_->Append(std::move(rows));
  for (int row : tall) verticalHeader()->resizeSection(row, kTallRowHeight);
}

void CItemGrid::ClearRows() { model_->Clear(); }

std::vector<int> CItemGrid::SelectedRows() const {
  std::set<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.insert(index.row());
  return {rows.begin(), rows.end()};
}

void CItemGrid::keyReleaseEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && currentIndex().isValid())
    emit ItemClicked(currentIndex().row());
  QTableView::keyReleaseEvent(event);
}

}  // namespace ostrel::ui
