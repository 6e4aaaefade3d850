/*
 * Installs an event filter on a list view's viewport that handles drag and drop events itself.
 * Enter and move events are accepted as copies only when the drag holds at least one local file
 * URL. A drop collects those paths and passes them to the callback. URLs that are not local files
 * in a mixed drag are skipped.
 */
#include "ui/widgets/file_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/qt_text.h"

namespace ostrel::ui {

namespace {

// The local files a drag carries; empty when it carries none.
std::vector<std::u16string> LocalFiles(const QMimeData* data) {
  std::vector<std::u16string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.push_back(U16(url.toLocalFile()));
  return paths;
}

class FileDropFilter : public QObject {
 public:
  FileDropFilter(DroppedFiles dropped, QObject* parent) : QObject(parent), dropped_(std::move(dropped)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (LocalFiles(drag->mimeData()).empty()) {
          drag->ignore();
        } else {
          drag->setDropAction(Qt::CopyAction);
          drag->accept();
        }
        // Returning true keeps the view's own drag handling out, since the filter has already
        // accepted or refused the drag.
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::vector<std::u16string> paths = LocalFiles(drop->mimeData());
        if (paths.empty()) {
          drop->ignore();
          return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        dropped_(paths);
        return true;
      }
      default: return QObject::eventFilter(watched, event);
    }
  }

 private:
  DroppedFiles dropped_;
};

}  // namespace

void AcceptFileDrops(QAbstractItemView* view, DroppedFiles dropped) {
  view->setAcceptDrops(true);
  view->viewport()->setAcceptDrops(true);
  view->setDragDropMode(QAbstractItemView::DropOnly);
  // The filter is parented to the view, so Qt deletes it with the view.
  view->viewport()->installEventFilter(new FileDropFilter(std::move(dropped), view));
}

}  // namespace ostrel::ui
