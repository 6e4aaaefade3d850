// A one-line label that shows as much of its text as its width allows: a text too long for
// it ends in "…" and the whole text becomes its tool tip. Layouts may make it narrower than
// its text, never than the ellipsis.
#pragma once

#include <QLabel>

namespace ostrel::ui {

class CElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit CElidedLabel(QWidget* parent);

  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString full_;
};

}  // namespace ostrel::ui
