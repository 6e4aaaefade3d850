// The text progress bar: an outlined white bar whose filled part runs in a gradient from white
// to green, with the percentage followed by "% " and the bar's own text drawn centred over it
// ("33% Saving Folder 1 of 3 ..."). Range 0 to 100 unless set otherwise.
#pragma once

#include <QString>
#include <QWidget>

namespace ostrel::ui {

class CTextProgressCtrl : public QWidget {
  Q_OBJECT

 public:
  explicit CTextProgressCtrl(QWidget* parent = nullptr);

  void SetRange(int lower, int upper);
  void SetPos(int pos);
  int Pos() const { return pos_; }
  void SetText(const QString& text);
  const QString& Text() const { return text_; }

  // percent = position x 100 / upper limit (0 when the upper limit is below 1).
  int Percent() const;
  // What the bar draws over itself.
  QString Label() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int lower_ = 0;
  int upper_ = 100;
  int pos_ = 0;
  QString text_;
};

}  // namespace ostrel::ui
