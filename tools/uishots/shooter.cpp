/*
 * Takes captioned screenshots of widgets and runs the wizard's dialogs without a modal loop. Each
 * Shoot lets events run, grabs the widget, adds a title strip and saves a PNG. ShotRunner consumes
 * one queued step per Exec. ShotDialogs shoots each message box under the next queued name and
 * answers questions from its queue.
 */
#include "shooter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QThread>

#include "ui/dialogs/qt_dialogs.h"

namespace ostrel::uishots {

namespace {

void Settle(int ms = 300) {
  QElapsedTimer timer;
  timer.start();
  // Processes events for the whole span so layout and pending paints finish before the grab.
  while (timer.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

}  // namespace

void Shooter::Shoot(QWidget& window, const QString& name) {
  if (!only_.isEmpty() && !only_.contains(name)) return;
  Settle();
  const QPixmap client = window.grab();
  const qreal dpr = client.devicePixelRatio();
  const QFont caption_font = [] {
    QFont f = QApplication::font();
    f.setBold(true);
    return f;
  }();
  // Strip height in logical pixels: a 16-pixel font line gives 26.
  const int bar = QFontMetrics(caption_font).height() + 10;
  const QSize logical = client.deviceIndependentSize().toSize();
  // Sized in device pixels: 800x600 logical at ratio 2 with a 26-pixel strip gives 1600x1252.
  QImage image((QSizeF(logical.width(), logical.height() + bar) * dpr).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(dpr);
  image.fill(QColor(60, 60, 60));
  QPainter painter(&image);
  painter.setPen(Qt::white);
  painter.setFont(caption_font);
  painter.drawText(QRect(8, 0, logical.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft,
                   window.windowTitle());
  painter.drawPixmap(0, bar, client);
  painter.end();
  image.save(folder_ + QLatin1Char('/') + name + QStringLiteral(".png"));
}

int ShotRunner::Exec(QDialog& dialog) {
  // Preset to Rejected so only an accept made during the step changes the result.
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  if (steps.empty()) {
    dialog.hide();
    return QDialog::Rejected;
  }
  DialogStep step = std::move(steps.front());
  steps.pop_front();
  if (step.before) step.before(dialog);
  if (!step.name.isEmpty()) shooter_.Shoot(dialog, step.name);
  if (step.after) step.after(dialog);
  // A dialog still shown was not closed by its step, so it counts as rejected.
  if (dialog.isVisible()) {
    dialog.hide();
    return QDialog::Rejected;
  }
  return dialog.result();
}

QString ShotDialogs::NextName() {
  // Unnamed boxes all share "message", so later ones overwrite earlier files.
  if (box_names.empty()) return QStringLiteral("message");
  QString name = box_names.front();
  box_names.pop_front();
  return name;
}

void ShotDialogs::ShowMessage(std::u16string_view text, MessageIcon icon) {
  const std::unique_ptr<QMessageBox> box = ui::NewMessageBox(text, icon);
  box->show();
  shooter_.Shoot(*box, NextName());
}

Answer ShotDialogs::Ask(std::u16string_view text) {
  const std::unique_ptr<QMessageBox> box = ui::NewQuestionBox(text);
  box->show();
  shooter_.Shoot(*box, NextName());
  // Once the queue is empty, every question is answered No.
  if (answers.empty()) return Answer::No;
  const Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace ostrel::uishots
