#include "ui/icons.h"

#include <QApplication>
#include <QMimeDatabase>

// The icons are compiled into this static library; their registration must be referenced to
// be linked in, and Q_INIT_RESOURCE must stand outside any namespace.
static void InitUiResources() { Q_INIT_RESOURCE(ui); }

namespace ostrel::ui {

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

QIcon FileIconFor(const QString& path) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
  const QIcon fallback = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), fallback));
}

QIcon ProductIcon() {
  static const bool registered = (InitUiResources(), true);
  (void)registered;
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/ostrel/logo-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace ostrel::ui
