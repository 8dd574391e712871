/*
 * Draws the program's icon with QPainter at six pixel sizes and gathers the pixmaps into one
 * QIcon, so Qt can choose the nearest size wherever it is shown.
 */
#include "appicon/appicon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace {

QPixmap Draw(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Coordinates are laid out on a 32-unit grid and scaled by s. At size 16, s is 0.5, so the
  // corner radius of 5 becomes 2.5 pixels.
  const double s = size / 32.0;
  QLinearGradient sky(0, 0, 0, size);
  sky.setColorAt(0, QColor(18, 52, 96));
  sky.setColorAt(1, QColor(64, 128, 176));
  p.setPen(Qt::NoPen);
  p.setBrush(sky);
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 5 * s, 5 * s);

  // Pen widths have a floor so thin strokes stay visible at small sizes. At size 16, 1.2 * s is
  // 0.6, which is raised to 1.0.
  p.setPen(QPen(QColor(255, 255, 255, 140), std::max(1.0, 1.2 * s)));
  p.drawLine(QPointF(5 * s, 26 * s), QPointF(27 * s, 26 * s));
  p.drawLine(QPointF(5 * s, 26 * s), QPointF(5 * s, 6 * s));
  QPainterPath curve;
  curve.moveTo(5 * s, 24 * s);
  curve.cubicTo(11 * s, 23 * s, 12 * s, 8 * s, 17 * s, 9 * s);
  curve.cubicTo(22 * s, 10 * s, 24 * s, 17 * s, 28 * s, 18 * s);
  p.setPen(QPen(QColor(255, 214, 120), std::max(1.5, 2.6 * s), Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  return pixmap;
}

}  // namespace

QIcon ApplicationIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(Draw(size));
  return icon;
}
