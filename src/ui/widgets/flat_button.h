// The flat image button of the progress windows: flat, raised while the mouse is over it, with
// an icon, a caption and a tool tip. Qt moves the focus on when it becomes disabled.
#pragma once

#include <QIcon>
#include <QToolButton>

namespace ostrel::ui {

QToolButton* NewFlatButton(const QString& caption, const QIcon& icon, const QString& tool_tip,
                           QWidget* parent);

}  // namespace ostrel::ui
