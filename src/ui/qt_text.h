// Wide text of the core (UTF-16 in std::u16string) to and from QString at the GUI edge.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ostrel::ui {

inline QString QStr(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string U16(const QString& text) { return text.toStdU16String(); }

}  // namespace ostrel::ui
