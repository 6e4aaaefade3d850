/*
 * ItemListModel holds the folder's rows, each with its arrival position, and hands their texts,
 * kind pictures, colours and tool tips to CItemGrid, a table view whose CellDelegate draws each
 * cell's text line by line. Rows come in through CItemGrid::AppendRows, which appends them to the
 * model and then sets the height of the new rows by kind. A click on a header reaches
 * ItemListModel::sort, which records the column and order so that later batches are reordered the
 * same way. Each reorder ends in layoutChanged, and the grid then sets every row height again,
 * because heights stay with positions, not with rows.
 */
#include "ui/widgets/item_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <set>

#include "ui/widgets/cell_text.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/kind_pictures.h"
#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

constexpr int kColumnWidth = 130;
// The Date column: KeyOf compares its cells as dates, and the constructor widens it to fit
// kWidestDate.
constexpr int kDateColumn = 2;
constexpr int kHeaderHeight = 20;
constexpr int kTallRowHeight = 50;
// The widest date the list shows, for the width of the Date column.
const QString kWidestDate = QStringLiteral("00/00/0000 00:00:00 AM +00:00");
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
  // Built on the first call and shared after that. The slot is the numeric value of
  // PreviewKindOf(kind), so that value must stay below 5 and each slot must hold the picture for
  // that value.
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

// A text's sort key in its column: dates and sizes by their values (cells without one first),
// the other columns by their text, without case.
struct SortKey {
  std::optional<std::int64_t> value;
  QString text;
};

// A date or size that cannot be read gets -1, so in ascending order it comes before every value
// that could be read. Text columns leave value empty, so all their keys tie on it and the
// case-folded text decides. If NumberSortKey reads "900" and "1200" as those numbers, 900 sorts
// first, where text order would put "1200" first.
SortKey KeyOf(const ItemRow& row, int column) {
  const std::u16string& text = CellText(row, column);
  if (column == kDateColumn) return {DateSortKey(text).value_or(-1), {}};
  if (column == 3) return {NumberSortKey(text).value_or(-1), {}};
  return {std::nullopt, QStr(text).toCaseFolded()};
}

// Draws every cell's text on whole lines, as many as its row holds (LayOutCell), over the
// style's background, selection, icon and focus frame.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The style draws the whole cell with its text removed; then the text is drawn as whole lines
  // from the top of the style's text rectangle, clipped to it.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    const QString text = cell.text;
    // Emptied so that drawControl paints the background, selection, icon and focus frame but no
    // text of its own.
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.isEmpty()) return;

    // The same inset that the constructor adds on both sides of the date column's width, so the
    // widest date fits on one line.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int spacing = cell.fontMetrics.lineSpacing();
    const QRect lines_area = area.adjusted(margin, 0, -margin, 0);
    // Only lines that fit whole: a 46-pixel text area with a 15-pixel line spacing allows 3.
    const CellLines lines = LayOutCell(text, cell.font, lines_area.width(), lines_area.height() / spacing);
    const QPalette::ColorGroup group =
        cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(
        group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(area);
    for (qsizetype i = 0; i < lines.lines.size(); ++i)
      painter->drawText(QRect(lines_area.left(), lines_area.top() + static_cast<int>(i) * spacing,
                              lines_area.width(), spacing),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines.lines[i]);
    painter->restore();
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
    // The tool tip is the whole text, for cells whose drawn lines leave part of it out.
    case Qt::ToolTipRole: return QStr(CellText(row, index.column()));
    case Qt::DecorationRole:
      if (index.column() == 0) return KindIcon(row.kind);
      if (index.column() == 4 && !row.attachment.empty()) return AttachmentIcon();
      return {};
    // The kind's light background always with dark text, so the rows read in any palette.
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

// Each row's folder_order is rows_.size() at the moment it is pushed, so a batch of 3 appended to
// 10 rows gets 10, 11 and 12, whatever order an earlier sort left the vector in. When a column is
// sorted, the whole list is reordered afterwards, which places the new rows among the old ones.
void ItemListModel::Append(std::vector<ItemRow> rows) {
  if (rows.empty()) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  for (ItemRow& row : rows) rows_.push_back({std::move(row), static_cast<int>(rows_.size())});
  endInsertRows();
  if (sort_column_ >= 0) Reorder();
}

void ItemListModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void ItemListModel::sort(int column, Qt::SortOrder order) {
  // A column outside 0 to 4, such as the -1 of a cleared sort indicator, means the folder's order.
  sort_column_ = column >= 0 && column < kColumns ? column : -1;
  sort_order_ = order;
  Reorder();
}

// Builds a permutation of row numbers and moves the entries into it. It then remaps every
// persistent index (selection, current cell) from its old row to its new row, all between the two
// layout signals that views need.
void ItemListModel::Reorder() {
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  if (sort_column_ < 0) {
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rows_[a].folder_order < rows_[b].folder_order; });
  } else {
    std::vector<SortKey> keys;
    keys.reserve(rows_.size());
    for (const Entry& entry : rows_) keys.push_back(KeyOf(entry.item, sort_column_));
    const bool descending = sort_order_ == Qt::DescendingOrder;
    // Descending swaps the two keys rather than negating the result, so ties still fall through to
    // ascending folder order, and equal rows keep the folder's order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const SortKey& x = keys[static_cast<std::size_t>(descending ? b : a)];
      const SortKey& y = keys[static_cast<std::size_t>(descending ? a : b)];
      if (x.value != y.value) return x.value < y.value;
      if (x.text != y.text) return x.text < y.text;
      return rows_[a].folder_order < rows_[b].folder_order;
    });
  }
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> new_row(rows_.size());
  std::vector<Entry> sorted;
  sorted.reserve(rows_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // new_row maps each old row number to its new one: if old row 7 is placed first, new_row[7] is
    // 0.
    new_row[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    sorted.push_back(std::move(rows_[static_cast<std::size_t>(order[i])]));
  }
  rows_ = std::move(sorted);
  // The persistent indexes still carry old row numbers here, because the views have not yet been
  // told of the move.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& index : before)
    after << this->index(new_row[static_cast<std::size_t>(index.row())], index.column());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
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
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  // The light blue header always with dark text, so it reads in any palette.
  header->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; color: black; "
                                       "border: 1px solid rgb(160, 180, 200); padding-left: 3px; }")
                            .arg(kHeaderBackground.name()));
  header->setFixedHeight(std::max(kHeaderHeight, QFontMetrics(bold).height() + 4));
  header->setDefaultSectionSize(kColumnWidth);
  // The widest date's text, plus the delegate's inset on both sides, plus 8 pixels of room; the
  // column is never narrower than the others.
  const int date_width = fontMetrics().horizontalAdvance(kWidestDate) +
                         2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 8;
  header->resizeSection(kDateColumn, std::max(kColumnWidth, date_width));
  header->setSectionsClickable(true);
  header->setSortIndicatorShown(true);
  header->setSortIndicatorClearable(true);
  // Cleared before sorting is enabled, because enabling sorting sorts by the indicator's section,
  // and -1 keeps the folder's order.
  header->setSortIndicator(-1, Qt::AscendingOrder);
  setSortingEnabled(true);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  verticalHeader()->setMinimumSectionSize(10);
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit ItemClicked(index.row());
  });
  // A sort moves rows, but the vertical header's sizes stay where they are, so every height is set
  // again from the row now at each position.
  connect(model_, &QAbstractItemModel::layoutChanged, this, [this] { SetRowHeights(0); });
}

// A 15-pixel line spacing gives 49, so the height stays 50; a spacing of 20 gives 64.
int CItemGrid::TallRowHeight() const { return std::max(kTallRowHeight, 3 * fontMetrics().lineSpacing() + 4); }

void CItemGrid::SetRowHeights(int first) {
  QHeaderView* rows = verticalHeader();
  const int tall = TallRowHeight();
  const int single = rows->defaultSectionSize();
  for (int row = first; row < model_->rowCount(); ++row) {
    const int height = model_->Row(row).kind == ItemKind::Email ? single : tall;
    // Only sections whose size differs are resized, so setting heights again after a sort touches
    // only the places where the kind changed.
    if (rows->sectionSize(row) != height) rows->resizeSection(row, height);
  }
}

void CItemGrid::AppendRows(std::vector<ItemRow> rows) {
  const int first = model_->rowCount();
  model_->Append(std::move(rows));
  // Starts at the old count. If Append reordered, the layoutChanged handler has already set every
  // height.
  SetRowHeights(first);
}

void CItemGrid::ClearRows() {
  model_->Clear();
  // With sorting enabled, the indicator change reaches the model's sort with -1, so the next
  // folder is listed in its own order.
  horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

std::vector<int> CItemGrid::SelectedRows() const {
  std::set<int> rows;
  // The set drops rows repeated by several selected cells and returns them in ascending order.
  for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows.insert(index.row());
  return {rows.begin(), rows.end()};
}

void CItemGrid::keyReleaseEvent(QKeyEvent* event) {
  const int key = event->key();
  // Acts on the release, after the key press has moved the current cell, so the row reported is
  // the one moved to.
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && currentIndex().isValid())
    emit ItemClicked(currentIndex().row());
  QTableView::keyReleaseEvent(event);
}

}  // namespace ostrel::ui
