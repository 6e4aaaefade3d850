#include "ui/widgets/preview_pane.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include "render/body_export.h"
#include "platform/os/paths.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/kind_pictures.h"
#include "ui/qt_text.h"
#include "ui/widgets/rich_qt_document.h"

namespace ostrel::ui {

namespace {

constexpr int kHeaderHeight = 70;
constexpr int kStripHeight = 40;
constexpr int kNoticeHeight = 24;
const QColor kFromColour(226, 98, 0);
const QColor kLineColour(172, 192, 205);

// The RTF of a status message: the prefix with its colour table, the message, the end.
QString StatusRtf(PreviewStatus status) {
  static const char* const kMessages[] = {
      "Please wait while enumerating folders",
      "No folder found in file...",
      "No Item present in folder please select another folder",
      "Please select item to see preview. \r\n Item can be Email , Journal , Task , Calendar , To Do "
      "list... ",
      "Please wait while generating preview...",
      "Either User Abort preview or no body present",
      "Please wait while filling list",
  };
  const bool red = status == PreviewStatus::NoFolder || status == PreviewStatus::NoItemInFolder;
  return QStringLiteral(
             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}{\\colortbl ;%1;}"
             "{\\*\\generator Msftedit "
             "5.41.15.1507;}\\viewkind4\\uc1\\pard\\lang1033\\f0\\fs20\\par\\pard\\qc\\cf1\\b\\fs28")
             .arg(red ? QStringLiteral("\\red255\\green0\\blue0")
                      : QStringLiteral("\\red0\\green0\\blue255")) +
         QString::fromLatin1(kMessages[static_cast<int>(status)]) +
         QStringLiteral("\\cf0\\b0\\fs20\\par\\pardpar}");
}

}  // namespace

CPreviewBody::CPreviewBody(QWidget* parent) : QTextEdit(parent) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void CPreviewBody::keyPressEvent(QKeyEvent* event) { event->accept(); }

void CPreviewBody::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) return event->accept();
  QTextEdit::mousePressEvent(event);
}

void CPreviewBody::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

CPreviewPane::CPreviewPane(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  strip_ = new QListWidget(this);
  strip_->setViewMode(QListView::ListMode);
  strip_->setFlow(QListView::LeftToRight);
  strip_->setWrapping(true);
  strip_->setIconSize(QSize(16, 16));
  strip_->setSelectionMode(QAbstractItemView::NoSelection);
  strip_->hide();
  body_ = new CPreviewBody(this);
  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("previewNotice"));
  notice_->setTextFormat(Qt::PlainText);
  notice_->setAutoFillBackground(true);
  notice_->setMargin(3);
  QPalette yellow = notice_->palette();
  yellow.setColor(QPalette::Window, QColor(255, 246, 191));
  yellow.setColor(QPalette::WindowText, QColor(120, 60, 0));
  notice_->setPalette(yellow);
  notice_->hide();
}

void CPreviewPane::SetKind(PreviewKind kind) {
  kind_ = kind;
  update();
}

void CPreviewPane::SetHeaderTexts(const QString& subject, const QString& from, const QString& date) {
  subject_ = QString(subject).replace(QLatin1Char('\t'), QLatin1Char(' '));
  from_ = from;
  date_ = date;
  update();
}

void CPreviewPane::ClearPane() {
  subject_.clear();
  from_.clear();
  date_.clear();
  strip_->clear();
  strip_->hide();
  SetNotice(QString());
  Layout();
  update();
}

void CPreviewPane::SetPreviewStatus(PreviewStatus status) {
  ShowRtf(StatusRtf(status).toStdString(), *body_->document());
}

void CPreviewPane::ShowPreview(const QString& text, const std::vector<std::u16string>& names,
                               const std::vector<std::u16string>& sizes) {
  strip_->clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const QString name = QStr(names[i]);
    const QString size = i < sizes.size() ? QStr(sizes[i]) : QString();
    strip_->insertItem(0, new QListWidgetItem(FileIconFor(name), name + QLatin1Char(' ') + size));
  }
  strip_->setVisible(!names.empty());
  Layout();

  QByteArray rtf;
  try {
    QFile scratch(QString::fromStdString(BodyScratchPath()));
    if (scratch.open(QIODevice::ReadOnly)) rtf = scratch.readAll();
  } catch (const PathError&) {
  }
  if (!rtf.isEmpty() &&
      ShowRtf(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())), *body_->document()))
    return;
  if (!text.isEmpty()) {
    // A line ends with CR LF: one line break, as the rich text control shows it.
    body_->setPlainText(QString(text)
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    return;
  }
  SetPreviewStatus(PreviewStatus::NoBody);
}

void CPreviewPane::SetNotice(const QString& text) {
  notice_->setText(text);
  notice_->setVisible(!text.isEmpty());
  Layout();
}

void CPreviewPane::Layout() {
  const int w = width();
  int top = kHeaderHeight;
  if (strip_->isVisibleTo(this)) {
    strip_->setGeometry(0, top, w, kStripHeight);
    top += kStripHeight;
  }
  int bottom = height();
  if (notice_->isVisibleTo(this)) {
    bottom -= kNoticeHeight;
    notice_->setGeometry(0, bottom, w, kNoticeHeight);
  }
  body_->setGeometry(0, top, w, std::max(0, bottom - top));
}

void CPreviewPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void CPreviewPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int w = width();
  if (kind_ == PreviewKind::Email || kind_ == PreviewKind::Journal) {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics bold_metrics(bold);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(80, 20 + bold_metrics.ascent()),
                     bold_metrics.elidedText(subject_, Qt::ElideRight, std::max(0, w - 90)));
    painter.setPen(kFromColour);
    painter.drawText(QPoint(80, 40 + bold_metrics.ascent()),
                     bold_metrics.elidedText(from_, Qt::ElideRight, std::max(0, w - 240)));
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(QPoint(w - 150, 50 + fontMetrics().ascent()), date_);
  }
  painter.setPen(kLineColour);
  painter.drawLine(30, 68, w, 68);
  painter.drawPixmap(20, 10, KindPicture(kind_, 48));
}

QString NoticeText(const PreviewProblems& problems) {
  QStringList parts;
  if (problems.body_damaged)
    parts << QStringLiteral("The body of this item is damaged: the part that could be read is shown.");
  if (problems.body_not_exported)
    parts << QStringLiteral(
        "The body of this item could not be exported as rich text: its plain text is shown.");
  if (!problems.unreadable_attachments.empty()) {
    QStringList names;
    for (const std::u16string& name : problems.unreadable_attachments) names << QStr(name);
    parts << QStringLiteral("Attachment(s) that cannot be read whole: %1.")
                 .arg(names.join(QStringLiteral(", ")));
  }
  return parts.join(QLatin1Char(' '));
}

}  // namespace ostrel::ui
