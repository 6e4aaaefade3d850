// The wizard's step panel, at the left of every page: a white column 200 pixels wide with a
// border, one row per step (its mark, its caption in bold and its description below, word
// wrapped, in the colours of its state) and the product logo in the lower left corner. The
// rows are laid out by their texts: each is at least 85 pixels high and grows when a larger
// font needs more, so no row ever runs into the next one.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace ostrel::ui {

enum class StepState { Finished, Current, Later };

StepState StateOfStep(int step, int current);
QColor CaptionColor(StepState state);
QColor DescriptionColor(StepState state);

class CStepPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 200;

  explicit CStepPanel(QWidget* parent);

  void AddStep(const QString& caption, const QString& description);
  // Highlights the step (0-based): the steps before it are finished, those after it later.
  void SetCurrentStep(int index);
  int CurrentStep() const { return current_; }
  int StepCount() const { return static_cast<int>(rows_.size()); }
  QLabel* Caption(int step) const { return rows_[static_cast<std::size_t>(step)].caption; }
  QLabel* Description(int step) const { return rows_[static_cast<std::size_t>(step)].description; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Row {
    QLabel* mark;
    QLabel* caption;
    QLabel* description;
  };
  void ShowStates();

  QVBoxLayout* steps_;
  std::vector<Row> rows_;
  int current_ = 0;
};

}  // namespace ostrel::ui
