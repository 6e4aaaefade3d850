#include "ui/widgets/icons.h"

#include <QApplication>
#include <algorithm>
#include <QMimeDatabase>

// The icons are compiled into this static library; their registration must be referenced to
// be linked in, and Q_INIT_RESOURCE must stand outside any namespace.
static void InitUiResources() { Q_INIT_RESOURCE(ui); }

namespace ostrel::ui {

namespace {

// Icons are never drawn larger than their largest bitmap, so an icon that has only small ones
// gets a 32-pixel copy for the toolbar.
bool HasLargeSize(const QIcon& icon) {
  const QList<QSize> sizes = icon.availableSizes();
  return sizes.isEmpty() ||
         std::any_of(sizes.begin(), sizes.end(), [](const QSize& s) { return s.width() >= 32; });
}

}  // namespace

QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback) {
  const QIcon themed = QIcon::fromTheme(QString::fromLatin1(name));
  if (!themed.isNull() && HasLargeSize(themed)) return themed;
  QIcon icon = QApplication::style()->standardIcon(fallback);
  if (!HasLargeSize(icon)) {
    const QPixmap small = icon.pixmap(16, 16);
    icon.addPixmap(small.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
  return icon;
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
