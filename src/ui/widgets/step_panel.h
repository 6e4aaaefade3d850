// The wizard's step panel and page frame, painted by every page: the page area right of x = 100
// with a border and a gradient from white to RGB(255, 254, 239), the step panel (x 0 to 200)
// with a border and a white fill, for each step its caption and description in the colours of
// its state and its mark, and the product logo in the lower left corner.
#pragma once

#include <QColor>
#include <QString>
#include <vector>

class QPainter;
class QRect;

namespace ostrel::ui {

struct WizardStep {
  QString caption;
  QString description;
};

enum class StepState { Finished, Current, Later };

StepState StateOfStep(int step, int current);
QColor CaptionColor(StepState state);
QColor DescriptionColor(StepState state);

// The rectangles of step k (pitch 85): caption x 50..180, y 20 + 85k .. 50 + 85k; description
// x 50..180, y 40 + 85k .. 115 + 85k; the 16 x 16 mark at (20, 27 + 85k).
QRect CaptionRect(int step);
QRect DescriptionRect(int step);
QRect MarkRect(int step);

// Paints the frame and the steps into the client rectangle.
void PaintStepPanel(QPainter& painter, const QRect& client, const std::vector<WizardStep>& steps,
                    int current);

}  // namespace ostrel::ui
