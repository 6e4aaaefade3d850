// The item list of page 1: a grid with the five columns "From", "Subject", "Date", "Size in
// Bytes" and "Attachment" below one bold header row, one row per document of the folder. Rows
// are coloured by kind (with dark text, whatever the desktop's colours); every kind but e-mail
// gets rows 50 pixels high, taller when the font needs it for three lines. Every cell shows its
// text on whole lines, as many as its row holds; a text left out ends in "…" and the whole
// text is the cell's tool tip. A click on a column header sorts the rows by it (dates as
// dates, sizes as numbers, the rest as text), a second click the other way round, a third
// gives the folder's order again. Rows arrive in batches from the listing thread and are
// appended as they come, so a folder of many thousands of items shows its first rows at once
// and the window stays responsive while the rest fill in.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <vector>

#include "render/folder_entries.h"

namespace ostrel::ui {

// The rows of the grid (the header row is the view's, so row 0 here is the design's row 1).
class ItemListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumns = 5;

  explicit ItemListModel(QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Sorts the rows by the column (-1: the folder's order); rows appended later take their
  // places in that order too.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  void Append(std::vector<ItemRow> rows);
  void Clear();
  const ItemRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)].item; }

 private:
  struct Entry {
    ItemRow item;
    int folder_order;  // the row's place in the folder
  };
  // Puts the rows in the order of the sort column, keeping selections and the current row.
  void Reorder();

  std::vector<Entry> rows_;
  int sort_column_ = -1;
  Qt::SortOrder sort_order_ = Qt::AscendingOrder;
};

class CItemGrid : public QTableView {
  Q_OBJECT

 public:
  explicit CItemGrid(QWidget* parent);

  ItemListModel* Model() const { return model_; }
  int RowCount() const { return model_->rowCount(); }
  // Appends rows and sets the height of the new ones by kind.
  void AppendRows(std::vector<ItemRow> rows);
  void ClearRows();
  // Rows with at least one selected cell, in list order.
  std::vector<int> SelectedRows() const;
  // The height of rows of every kind but e-mail: 50 pixels, or three lines of the font.
  int TallRowHeight() const;

 signals:
  // A click on a cell, or the release of Up or Down, for the row (NM_CLICK / key-up).
  void ItemClicked(int row);

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  // Sets the height of every row by its kind (after rows moved in a sort).
  void SetRowHeights(int first);

  ItemListModel* model_;
};

}  // namespace ostrel::ui
