// A hyperlink: a label showing text as a link that reports a click (or Enter while it has the
// focus) through QLabel::linkActivated. What the click opens is the owner's business.
#pragma once

#include <QLabel>

namespace ostrel::ui {

QLabel* NewLinkLabel(const QString& text, QWidget* parent);

}  // namespace ostrel::ui
