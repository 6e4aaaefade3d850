// Icons of commands and buttons: the desktop theme's icon of that name, else the style's
// standard icon, so the wizard follows the desktop's look.
#pragma once

#include <QIcon>
#include <QStyle>

namespace ostrel::ui {

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback);

// The desktop's icon for a file of that name, found by its name alone (the file is not read).
QIcon FileIconFor(const QString& path);

// The product's icon (window icon, logo).
QIcon ProductIcon();

}  // namespace ostrel::ui
