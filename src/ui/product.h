// The product's name, its addresses and the names under which it keeps its settings.
#pragma once

#include <QString>
#include <string_view>

namespace ostrel::ui {

inline constexpr std::u16string_view kProductName = u"Ostrel";
inline constexpr std::u16string_view kProductPage = u"https://ostrel.example.org/";
inline constexpr std::u16string_view kGhostscriptDownloadPage =
    u"https://ghostscript.com/releases/gsdnld.html";
inline constexpr std::u16string_view kSalesMail = u"sales@ostrel.example.org";
inline constexpr std::u16string_view kSupportMail = u"support@ostrel.example.org";

// The single-instance mutex of the converter.
inline constexpr char kInstanceMutex[] = "Global\\{991267F0-DCC6-49b5-9C61-DE92275C3390}";

// The application profile below HKEY_CURRENT_USER: registry key and profile name.
inline constexpr std::u16string_view kProfileKey =
    u"Software\\Local AppWizard-Generated Applications18\\Ostrel";

// "Ostrel" and the version, the main window's title.
QString ProductTitle();
// "Ostrel Version 0.1", the About box's version line.
QString VersionLine();

}  // namespace ostrel::ui
