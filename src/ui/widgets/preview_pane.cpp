/*
 * CPreviewPane stacks a header (kind picture, subject, sender, date), an attachment strip hidden
 * while empty, a read-only CPreviewBody, and a notice line hidden while its text is empty. SetKind
 * and SetHeaderTexts store their values and redraw the header through ShowHeaderTexts. ShowPreview
 * fills the strip and the body, taking the body from the RTF scratch file first, the plain text
 * second, and otherwise showing the no-body status. Status messages go into the same body as RTF
 * built by StatusRtf.
 */
#include "ui/widgets/preview_pane.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include "render/body_export.h"
#include "platform/os/paths.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/kind_pictures.h"
#include "ui/widgets/paper.h"
#include "ui/qt_text.h"
#include "ui/widgets/rich_qt_document.h"

namespace ostrel::ui {

namespace {

constexpr int kHeaderHeight = 70;
constexpr int kStripHeight = 40;
constexpr int kPictureSize = 48;
const QColor kFromColour(226, 98, 0);
const QColor kLineColour(172, 192, 205);

// The RTF of a status message: the prefix with its colour table, the message, the end.
QString StatusRtf(PreviewStatus status) {
  // Indexed by the status's numeric value, so the entries must follow the order of PreviewStatus's
  // values.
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
  // NoFolder and NoItemInFolder fill colour 1 with red and every other status with blue; the
  // message is set in colour 1, bold and larger.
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
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFocusPolicy(Qt::StrongFocus);
  SetPaperColours(this);
}

// Only cursor, page and line keys, copy and select all reach QTextEdit. Every other key is
// accepted and dropped, so it does not go on to the parent either.
void CPreviewBody::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return QTextEdit::keyPressEvent(event);
    default:
      if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
        return QTextEdit::keyPressEvent(event);
      event->accept();
  }
}

void CPreviewBody::mousePressEvent(QMouseEvent* event) {
  // A right click neither moves the cursor nor clears the selection.
  if (event->button() == Qt::RightButton) return event->accept();
  QTextEdit::mousePressEvent(event);
}

void CPreviewBody::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

CPreviewPane::CPreviewPane(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  SetPaperColours(this);
  header_ = NewHeader();
  strip_ = new QListWidget(this);
  strip_->setViewMode(QListView::ListMode);
  strip_->setFlow(QListView::LeftToRight);
  strip_->setWrapping(true);
  strip_->setIconSize(QSize(16, 16));
  strip_->setSelectionMode(QAbstractItemView::NoSelection);
  strip_->setFixedHeight(std::max(kStripHeight, fontMetrics().height() + 24));
  strip_->hide();
  body_ = new CPreviewBody(this);
  // In a short pane the body scrolls; the header keeps its texts whole.
  body_->setMinimumSize(10, 10);
  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("previewNotice"));
  notice_->setTextFormat(Qt::PlainText);
  notice_->setWordWrap(true);
  notice_->setAutoFillBackground(true);
  notice_->setMargin(3);
  SetPaperColours(notice_, QColor(255, 246, 191), QColor(120, 60, 0));
  notice_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(header_);
  layout->addWidget(strip_);
  // Only the body stretches, so the header, strip and notice keep their heights and the body takes
  // the rest.
  layout->addWidget(body_, 1);
  layout->addWidget(notice_);
}

// Creates and stores the picture and the three labels, so it must run before ShowHeaderTexts or
// anything else uses them; the constructor calls it first.
QWidget* CPreviewPane::NewHeader() {
  // The picture at (20, 10); the subject from (80, 20), the sender below it and the date at the
  // right; the separator line 2 pixels above the header's bottom.
  auto* header = new QWidget(this);
  header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  picture_ = new QLabel(header);
  picture_->setFixedSize(kPictureSize, kPictureSize);
  subject_label_ = new CElidedLabel(header);
  subject_label_->setObjectName(QStringLiteral("previewSubject"));
  from_label_ = new CElidedLabel(header);
  from_label_->setObjectName(QStringLiteral("previewFrom"));
  QFont bold = font();
  bold.setBold(true);
  subject_label_->setFont(bold);
  from_label_->setFont(bold);
  SetPaperColours(from_label_, Qt::white, kFromColour);
  date_label_ = new QLabel(header);
  date_label_->setObjectName(QStringLiteral("previewDate"));
  date_label_->setTextFormat(Qt::PlainText);

  auto* sender_line = new QHBoxLayout;
  sender_line->setSpacing(20);
  sender_line->addWidget(from_label_, 1, Qt::AlignTop);
  sender_line->addWidget(date_label_, 0, Qt::AlignBottom);
  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 10, 0, 0);
  texts->setSpacing(4);
  texts->addWidget(subject_label_);
  texts->addLayout(sender_line);
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(20, 10, 10, 4);
  // 12 pixels: the 20-pixel left margin plus the 48-pixel picture plus 12 puts the texts at x 80.
  layout->setSpacing(80 - 20 - kPictureSize);
  // 70 pixels high at least (with the margins), more when the texts need it.
  layout->addStrut(kHeaderHeight - 10 - 4);
  layout->addWidget(picture_, 0, Qt::AlignTop);
  layout->addLayout(texts, 1);
  return header;
}

void CPreviewPane::ShowHeaderTexts() {
  // Only e-mail and journal entries show a subject, sender and date. Other kinds keep their stored
  // texts but show blank labels, with only the picture.
  const bool texts = kind_ == PreviewKind::Email || kind_ == PreviewKind::Journal;
  subject_label_->SetFullText(texts ? subject_ : QString());
  from_label_->SetFullText(texts ? from_ : QString());
  date_label_->setText(texts ? date_ : QString());
  picture_->setPixmap(KindPicture(kind_, kPictureSize));
}

void CPreviewPane::SetKind(PreviewKind kind) {
  kind_ = kind;
  ShowHeaderTexts();
}

void CPreviewPane::SetHeaderTexts(const QString& subject, const QString& from, const QString& date) {
  subject_ = QString(subject).replace(QLatin1Char('\t'), QLatin1Char(' '));
  from_ = from;
  date_ = date;
  ShowHeaderTexts();
}

// Clears the stored texts and attachments but keeps the kind, so the picture stays.
void CPreviewPane::ClearPane() {
  subject_.clear();
  from_.clear();
  date_.clear();
  strip_->clear();
  strip_->hide();
  SetNotice(QString());
  ShowHeaderTexts();
}

void CPreviewPane::SetPreviewStatus(PreviewStatus status) {
  ShowRtf(StatusRtf(status).toStdString(), *body_->document());
}

void CPreviewPane::ShowPreview(const QString& text, const std::vector<std::u16string>& names,
                               const std::vector<std::u16string>& sizes) {
  strip_->clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const QString name = QStr(names[i]);
    // There may be fewer sizes than names; a name without a size is shown with an empty one.
    const QString size = i < sizes.size() ? QStr(sizes[i]) : QString();
    strip_->insertItem(0, new QListWidgetItem(FileIconFor(name), name + QLatin1Char(' ') + size));
  }
  strip_->setVisible(!names.empty());

  // The exported body in the scratch file comes first. A missing or unreadable file, a PathError
  // while finding its path, or RTF that ShowRtf rejects all fall through to the plain text.
  QByteArray rtf;
  try {
    QFile scratch(QString::fromStdString(BodyScratchPath()));
    if (scratch.open(QIODevice::ReadOnly)) rtf = scratch.readAll();
  } catch (const PathError&) {
  }
  if (!rtf.isEmpty() &&
      ShowRtf(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size())), *body_->document()))
    return;
  // CR LF is replaced first, then a lone CR, so "a\r\nb\rc" becomes "a\nb\nc"; the other order
  // would turn CR LF into two breaks.
  if (!text.isEmpty()) {
    // A line ends with CR LF: one line break, as the rich text control shows it.
    body_->setPlainText(QString(text)
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    return;
  }
  // Neither RTF nor text: the body shows the no-body status message.
  SetPreviewStatus(PreviewStatus::NoBody);
}

void CPreviewPane::SetNotice(const QString& text) {
  notice_->setText(text);
  // An empty text hides the line, so the empty notice that ClearPane sets removes it from the
  // layout.
  notice_->setVisible(!text.isEmpty());
}

void CPreviewPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(kLineColour);
  const int line = header_->geometry().bottom() - 1;
  // The header fills no background of its own, so this line, drawn inside the header's area, shows
  // through it.
  painter.drawLine(30, line, width(), line);
}

// Joins one sentence per problem with spaces, giving an empty string when there is none, which
// SetNotice turns into a hidden notice. Two unreadable attachments a and b give "Attachment(s)
// that cannot be read whole: a, b.".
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
