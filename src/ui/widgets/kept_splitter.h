// A splitter of page 1 that keeps its position in the application profile: the vertical bar
// (panes left and right) keeps the right edge of its left pane under "splt\init_v<id>" /
// "VertSplitPos", the horizontal bar (panes above and below) the height of its bottom pane
// under "splt\init_h<id>" / "HorizSplitPos". The position is written when the splitter goes and
// applied again when it is made; without one the given first position holds. The bar is 5
// pixels thick, no pane gets smaller than 10 pixels, and while the bar is dragged only a
// tracking bar moves: the panes follow when the mouse is released.
#pragma once

#include <QSplitter>

namespace ostrel::ui {

class CKeptSplitter : public QSplitter {
  Q_OBJECT

 public:
  // orientation Qt::Horizontal: a vertical bar between a left and a right pane; Qt::Vertical:
  // a horizontal bar between a top and a bottom pane. Both panes are added afterwards, each
  // with a minimum size of kMinPane.
  CKeptSplitter(Qt::Orientation orientation, int control_id, int first_position, QWidget* parent);
  ~CKeptSplitter() override;

  // The right edge of the left pane, or the height of the bottom pane.
  int Position() const;
  void SetPosition(int position);

  static constexpr int kBarWidth = 5;
  static constexpr int kMinPane = 10;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::u16string Section() const;
  std::u16string Entry() const;

  int control_id_;
  int wanted_;  // the position to apply once both panes have their size
  bool applied_ = false;
};

}  // namespace ostrel::ui
