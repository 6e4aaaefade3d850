/*
 * Both strings join the product name and the build's version macro, for the window title and the
 * About line.
 */
#include "ui/product.h"

#include "ui/qt_text.h"

namespace ostrel::ui {

QString ProductTitle() { return QStr(kProductName) + QStringLiteral(" " OSTREL_VERSION); }

QString VersionLine() { return QStr(kProductName) + QStringLiteral(" Version " OSTREL_VERSION); }

}  // namespace ostrel::ui
