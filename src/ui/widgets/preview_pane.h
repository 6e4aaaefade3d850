// The preview pane below the item list of page 1: the kind picture and header texts above a
// separator line, the attachment strip (shown only for items with attachments), the read-only
// body, and a notice line that says when an item did not come out whole. The body shows RTF
// through the rich edit stand-in's document model, plain text as it is, and the preview's
// status messages. The pane is laid out by its texts: at the design's font the body starts 70
// pixels down (110 with the strip), and a larger font makes the header taller instead of
// cutting its texts. Pane and body are white with dark text whatever the desktop's colours,
// like a sheet of paper: mail bodies carry colours of their own.
#pragma once

#include <QString>
#include <QTextEdit>
#include <QWidget>
#include <vector>

#include "render/item_preview.h"

class QLabel;
class QListWidget;
class QVBoxLayout;

namespace ostrel::ui {

// The pane's body: read-only, without a context menu; of the keys only those that move, select
// and copy (Ctrl+C, Ctrl+A) reach it.
class CPreviewBody : public QTextEdit {
  Q_OBJECT

 public:
  explicit CPreviewBody(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// The status messages of the pane, by code.
enum class PreviewStatus : int {
  EnumeratingFolders = 0,
  NoFolder = 1,
  NoItemInFolder = 2,
  SelectItem = 3,
  GeneratingPreview = 4,
  NoBody = 5,
  FillingList = 6,
};

class CElidedLabel;

class CPreviewPane : public QWidget {
  Q_OBJECT

 public:
  explicit CPreviewPane(QWidget* parent);

  // The kind whose picture is painted (None paints none); kinds Email and Journal also paint
  // their header texts.
  void SetKind(PreviewKind kind);
  PreviewKind Kind() const { return kind_; }
  // Subject, From and Date as painted (tabs of the subject become blanks).
  void SetHeaderTexts(const QString& subject, const QString& from, const QString& date);
  const QString& Subject() const { return subject_; }
  const QString& From() const { return from_; }
  const QString& Date() const { return date_; }

  // Empties the header texts, the attachment strip and the notice line.
  void ClearPane();
  // A one-line message in the body: centred, bold, 14-point Courier New, blue (red for the
  // codes 1 and 2), after one empty line.
  void SetPreviewStatus(PreviewStatus status);
  // The attachment strip (one entry per attachment, the last one first) and the body: the RTF
  // left in "ch1111.rtf" by the rendering when it is there, else the text, else status 5.
  void ShowPreview(const QString& text, const std::vector<std::u16string>& names,
                   const std::vector<std::u16string>& sizes);
  // The notice of an item that did not come out whole; an empty text hides the line.
  void SetNotice(const QString& text);

  CPreviewBody* Body() const { return body_; }
  QListWidget* Strip() const { return strip_; }
  QLabel* Notice() const { return notice_; }
  QLabel* DateLabel() const { return date_label_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* NewHeader();
  void ShowHeaderTexts();

  PreviewKind kind_ = PreviewKind::None;
  QString subject_, from_, date_;
  QWidget* header_;
  QLabel* picture_;
  CElidedLabel* subject_label_;
  CElidedLabel* from_label_;
  QLabel* date_label_;
  QListWidget* strip_;
  CPreviewBody* body_;
  QLabel* notice_;
};

// What the notice line says of the problems of a preview; empty when there are none.
QString NoticeText(const PreviewProblems& problems);

}  // namespace ostrel::ui
