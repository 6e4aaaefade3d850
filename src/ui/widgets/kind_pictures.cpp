/*
 * KindPicture fills a transparent square and scales the painter so that each unit of the 16 x 16
 * drawing covers size/16 pixels. It sets a shared dark outline one unit wide and lets the kind's
 * function draw, so a 48-pixel picture comes out three times as large.
 */
#include "ui/widgets/kind_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace ostrel::ui {

namespace {

// Each picture is drawn on a 16 x 16 grid and scaled to the size asked for.
void DrawEmail(QPainter& p) {
  p.setBrush(QColor(255, 246, 214));
  // Half-unit coordinates put the one-unit outline exactly on whole pixels at 16 pixels.
  p.drawRect(QRectF(1.5, 3.5, 13, 9));
  p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 9), QPointF(14.5, 3.5)}));
}

void DrawCalendar(QPainter& p) {
  p.setBrush(Qt::white);
  p.drawRect(QRectF(1.5, 2.5, 13, 12));
  p.setBrush(QColor(70, 150, 60));
  p.drawRect(QRectF(1.5, 2.5, 13, 3));
  for (double x : {4.5, 8.0, 11.5})
    for (double y : {8.0, 11.5}) p.drawPoint(QPointF(x, y));
}

void DrawTask(QPainter& p) {
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2.5, 2.5, 11, 11));
  QPen tick(QColor(120, 60, 170), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // The tick replaces the outline pen for the rest of this picture.
  p.setPen(tick);
  p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
}

void DrawContact(QPainter& p) {
  p.setBrush(QColor(90, 150, 210));
  p.drawEllipse(QRectF(5, 1.5, 6, 6));
  QPainterPath body;
  body.moveTo(2, 14.5);
  // The shoulders: a curve from the lower left over to the lower right, closed along the bottom.
  body.cubicTo(2, 8.5, 14, 8.5, 14, 14.5);
  body.closeSubpath();
  p.drawPath(body);
}

void DrawJournal(QPainter& p) {
  p.setBrush(QColor(250, 225, 235));
  p.drawRect(QRectF(2.5, 1.5, 11, 13));
  p.drawLine(QPointF(4.5, 1.5), QPointF(4.5, 14.5));
  for (double y : {5.0, 8.0, 11.0}) p.drawLine(QPointF(6.5, y), QPointF(11.5, y));
}

}  // namespace

QPixmap KindPicture(PreviewKind kind, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  if (kind == PreviewKind::None) return pixmap;
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 16.0, size / 16.0);
  painter.setPen(QPen(QColor(70, 70, 70), 1.0));
  switch (kind) {
    case PreviewKind::Email: DrawEmail(painter); break;
    case PreviewKind::Calendar: DrawCalendar(painter); break;
    case PreviewKind::Task: DrawTask(painter); break;
    case PreviewKind::Contact: DrawContact(painter); break;
    case PreviewKind::Journal: DrawJournal(painter); break;
    case PreviewKind::None: break;
  }
  return pixmap;
}

}  // namespace ostrel::ui
