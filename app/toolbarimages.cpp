/*
 * Draws the toolbar pictures in code rather than loading them. ToolbarIcon paints one command's
 * icon on a transparent button-sized pixmap, with one helper per picture. Toolbar lays the icons
 * of ToolbarButtons' non-separator commands side by side in one strip, in command order, and
 * flattens their alpha against a face colour. ToolbarResource and ToolbarBitmap differ only in
 * that colour, and both return nothing for any id but IDR_TOOLBAR.
 */
#include "app/toolbarimages.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "resources/ids.h"
#include "resources/menus.h"

namespace {

using namespace res;

// The air: a cloud and wind, outlined as firmly as the other media.
void Cloud(QPainter& p) {
  const QColor ink(35, 70, 125);
  QPainterPath path;
  // With winding fill the overlapping puffs and base rectangle form one area, and simplified()
  // then merges them into one outline, so no inner edges are stroked.
  path.setFillRule(Qt::WindingFill);  // one outline around the puffs
  path.addEllipse(QRectF(6, 12, 12, 10));
  path.addEllipse(QRectF(12, 7, 14, 13));
  path.addEllipse(QRectF(19, 12, 11, 10));
  path.addRect(QRectF(11, 16, 14, 6));
  p.setBrush(QColor(130, 175, 230));
  p.setPen(QPen(ink, 1.2));
  p.drawPath(path.simplified());
  p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(7, 26), QPointF(22, 26));
  p.drawLine(QPointF(13, 30), QPointF(29, 30));
}

void Drop(QPainter& p) {
  QPainterPath path;
  // The right side runs from the tip down to (27, 23), which is the 0° point of the arc's
  // rectangle. Sweeping -180° then traces the bottom half clockwise to (8, 23), where the left
  // side climbs back to the tip.
  path.moveTo(17.5, 5);
  path.cubicTo(24, 15, 27, 19, 27, 23);
  path.arcTo(QRectF(8, 14, 19, 18), 0, -180);
  path.cubicTo(8, 19, 11, 15, 17.5, 5);
  p.setBrush(QColor(40, 120, 220));
  p.setPen(QPen(QColor(20, 60, 140), 1));
  p.drawPath(path);
  p.setPen(QPen(Qt::white, 2));
  // Angles are in sixteenths of a degree: the highlight starts at 9 o'clock and runs 70°
  // counter-clockwise, over the drop's lower left.
  p.drawArc(QRectF(12, 19, 8, 9), 180 * 16, 70 * 16);
}

void Apple(QPainter& p) {
  p.setPen(QPen(QColor(110, 20, 20), 1));
  p.setBrush(QColor(210, 40, 40));
  // Two overlapping ellipses make the apple's two lobes.
  p.drawEllipse(QRectF(7, 11, 12, 18));
  p.drawEllipse(QRectF(15, 11, 12, 18));
  p.setPen(QPen(QColor(90, 60, 20), 2));
  p.drawLine(QPointF(17, 12), QPointF(19, 6));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 150, 50));
  p.drawEllipse(QRectF(19, 5, 7, 4));
}

void Soil(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(140, 95, 50));
  QPainterPath mound;
  mound.moveTo(4, 30);
  mound.cubicTo(10, 14, 25, 14, 31, 30);
  // Closing the path draws the straight base line from (31, 30) back to (4, 30).
  mound.closeSubpath();
  p.drawPath(mound);
  p.setBrush(QColor(90, 60, 30));
  for (QPointF d : {QPointF(12, 25), QPointF(18, 21), QPointF(23, 26), QPointF(16, 27)}) p.drawEllipse(d, 1.5, 1.5);
  p.setPen(QPen(QColor(70, 70, 70), 2));
  // The handle and then the blade of a shovel stuck in the mound.
  p.drawLine(QPointF(24, 6), QPointF(19, 18));
  p.setBrush(QColor(160, 160, 170));
  p.drawRect(QRectF(16, 17, 5, 4));
}

void Person(QPainter& p) {
  p.setPen(QPen(QColor(120, 40, 90), 1));
  p.setBrush(QColor(200, 90, 150));
  p.drawEllipse(QRectF(13, 4, 9, 9));
  QPainterPath body;
  body.moveTo(17.5, 13);
  body.lineTo(26, 31);
  body.lineTo(9, 31);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(QColor(250, 220, 190));
  p.drawEllipse(QRectF(14, 18, 7, 7));
}

// Centres the text on the whole button, keeping the painter's font family but making it bold at
// the given pixel size.
void Label(QPainter& p, const QString& text, QColor c, int size) {
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(size);
  p.setFont(f);
  p.setPen(c);
  p.drawText(QRectF(0, 0, kToolButtonWidth, kToolButtonHeight), Qt::AlignCenter, text);
}

void Folder(QPainter& p) {
  p.setPen(QPen(QColor(150, 110, 20), 1));
  p.setBrush(QColor(240, 200, 80));
  p.drawRect(QRectF(4, 12, 22, 17));
  p.drawRect(QRectF(4, 9, 9, 3));
  p.setBrush(QColor(250, 225, 120));
  // The open front flap: a slanted quadrilateral drawn over the folder body, with a green upward
  // arrow on top.
  QPainterPath flap;
  flap.moveTo(8, 16);
  flap.lineTo(31, 16);
  flap.lineTo(26, 29);
  flap.lineTo(4, 29);
  flap.closeSubpath();
  p.drawPath(flap);
  p.setPen(QPen(QColor(30, 130, 40), 2.5));
  p.drawLine(QPointF(24, 4), QPointF(24, 12));
  p.drawLine(QPointF(20, 8), QPointF(24, 4));
  p.drawLine(QPointF(28, 8), QPointF(24, 4));
}

void Disk(QPainter& p) {
  p.setPen(QPen(QColor(20, 30, 80), 1));
  p.setBrush(QColor(50, 70, 160));
  p.drawRect(QRectF(6, 5, 23, 25));
  p.setBrush(QColor(235, 235, 240));
  p.drawRect(QRectF(10, 5, 15, 9));
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(QRectF(11, 20, 13, 10));
  p.setBrush(QColor(50, 70, 160));
  p.drawRect(QRectF(20, 7, 3, 5));
}

void Reset(QPainter& p) {
  p.setPen(QPen(QColor(30, 120, 60), 3, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // The arc starts at 60° and spans 290°, which leaves a 70° gap at the upper right. The arrowhead
  // is drawn in that gap, near the arc's start at about (22, 9).
  p.drawArc(QRectF(8, 8, 19, 19), 60 * 16, 290 * 16);
  p.setBrush(QColor(30, 120, 60));
  p.setPen(Qt::NoPen);
  QPolygonF head({QPointF(20, 4), QPointF(27, 10), QPointF(19, 13)});
  p.drawPolygon(head);
}

void Play(QPainter& p, qreal x, QColor c) {
  p.setPen(QPen(c.darker(150), 1));
  p.setBrush(c);
  // A triangle 15 wide and 20 tall with its left edge at x. The multiple-runs icon uses x = 4 and
  // x = 15, so the second triangle overlaps the first by 4 pixels.
  p.drawPolygon(QPolygonF({QPointF(x, 8), QPointF(x + 15, 18), QPointF(x, 28)}));
}

void LineGraph(QPainter& p) {
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(6, 5), QPointF(6, 30));
  p.drawLine(QPointF(6, 30), QPointF(31, 30));
  p.setPen(QPen(QColor(200, 30, 30), 2));
  p.drawLine(QPointF(8, 27), QPointF(29, 9));
  p.setBrush(QColor(30, 90, 200));
  p.setPen(Qt::NoPen);
  for (QPointF d : {QPointF(11, 23), QPointF(17, 20), QPointF(22, 14), QPointF(27, 12)}) p.drawEllipse(d, 2, 2);
}

void Magnifier(QPainter& p) {
  // Pen width 0 is a cosmetic one-pixel pen.
  p.setPen(QPen(QColor(140, 95, 50), 0));
  p.setBrush(QColor(140, 95, 50));
  p.drawRect(QRectF(4, 26, 27, 5));
  p.setPen(QPen(QColor(60, 60, 60), 2.5));
  p.setBrush(QColor(200, 230, 255, 180));
  p.drawEllipse(QRectF(8, 5, 14, 14));
  p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(20, 17), QPointF(27, 24));
}

void Pages(QPainter& p) {
  p.setPen(QPen(QColor(80, 80, 80), 1));
  // Counts down so the back pages are painted first, and the white front page (i = 0, at 6, 4)
  // ends on top.
  for (int i = 2; i >= 0; --i) {
    p.setBrush(i ? QColor(225, 225, 225) : Qt::white);
    p.drawRect(QRectF(6 + 4 * i, 4 + 3 * i, 17, 22));
  }
  p.setPen(QPen(QColor(120, 120, 120), 1));
  // Text lines at y = 9, 13, 17 and 21 on the front page.
  for (int y = 9; y < 24; y += 4) p.drawLine(QPointF(9, y), QPointF(20, y));
}

}  // namespace

QIcon ToolbarIcon(int id) {
  QPixmap pixmap(kToolButtonWidth, kToolButtonHeight);
  // Transparent, so only the drawn shapes cover the button.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (id) {
    case ID_TB_LOAD: Folder(p); break;
    case ID_TB_SAVE: Disk(p); break;
    case ID_TB_RESET: Reset(p); break;
    case ID_TB_AIR: Cloud(p); break;
    case ID_TB_DIET: Apple(p); break;
    case ID_TB_WATER: Drop(p); break;
    case ID_TB_SOIL: Soil(p); break;
    case ID_TB_MATERNAL: Person(p); break;
    case ID_TB_OTHER:
      p.setPen(QPen(QColor(120, 80, 160), 2));
      p.setBrush(QColor(230, 215, 245));
      p.drawRoundedRect(QRectF(5, 7, 25, 22), 4, 4);
      Label(p, QStringLiteral("ALT"), QColor(90, 50, 130), 10);
      break;
    case ID_TB_GIBIO:
      p.setPen(QPen(QColor(180, 90, 40), 2));
      p.setBrush(QColor(250, 210, 170));
      p.drawEllipse(QRectF(5, 7, 25, 22));
      Label(p, QStringLiteral("GI"), QColor(140, 60, 20), 12);
      break;
    case ID_TB_SINGLE_RUN: Play(p, 10, QColor(40, 160, 60)); break;
    case ID_TB_MULTIPLE_RUNS:
      Play(p, 4, QColor(40, 160, 60));
      Play(p, 15, QColor(40, 160, 60));
      break;
    case ID_TB_BLOOD_VS_MEDIA: LineGraph(p); break;
    case ID_TB_FIND_SOIL: Magnifier(p); break;
    case ID_TB_BATCH: Pages(p); break;
    // Unknown ids get a plain grey frame instead of no icon.
    default:
      p.setPen(QPen(Qt::gray, 1));
      p.drawRect(QRectF(4, 4, 27, 28));
      break;
  }
  // Painting ends before the pixmap is wrapped in the icon.
  p.end();
  return QIcon(pixmap);
}

namespace {

std::optional<CCoolMenuManager::ToolbarResource> Toolbar(int id, QRgb face) {
  // Any other resource id yields no toolbar.
  if (id != IDR_TOOLBAR) return std::nullopt;
  CCoolMenuManager::ToolbarResource toolbar;
  toolbar.imageSize = QSize(kToolButtonWidth, kToolButtonHeight);
  toolbar.commands = ToolbarButtons();
  // Separators get no image: with 3 buttons and 1 separator the strip holds 3 images.
  const int images = static_cast<int>(std::count_if(toolbar.commands.begin(), toolbar.commands.end(),
                                                    [](int command) { return command != ID_SEPARATOR; }));
  const QSize size = toolbar.imageSize;
  // The strip's width is the number of images times the button width, and its height is one
  // button.
  QImage drawn(size.width() * images, size.height(), QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  {
    QPainter painter(&drawn);
    int slot = 0;
    // The slot advances only for drawn commands, so the n-th image belongs to the n-th
    // non-separator command.
    for (int command : toolbar.commands)
      if (command != ID_SEPARATOR)
        ToolbarIcon(command).paint(&painter, QRect(QPoint(slot++ * size.width(), 0), size));
  }
  // A bitmap has no partial cover: a pixel is the image's or the face, so that
  // the mask leaves no fringe of the face's colour around the drawing.
  toolbar.strip = QImage(drawn.size(), QImage::Format_RGB32);
  for (int y = 0; y < drawn.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    auto* to = reinterpret_cast<QRgb*>(toolbar.strip.scanLine(y));
    // Alpha 127 or less becomes the face colour; 128 or more keeps the drawn colour with alpha
    // forced to full (ARGB32 is not premultiplied, so the colour bytes are unchanged).
    for (int x = 0; x < drawn.width(); ++x) to[x] = qAlpha(from[x]) < 128 ? face : (from[x] | 0xFF000000u);
  }
  return toolbar;
}

}  // namespace

// This face colour is magenta; ToolbarBitmap's is light grey (192, 192, 192).
std::optional<CCoolMenuManager::ToolbarResource> ToolbarResource(int id) { return Toolbar(id, qRgb(255, 0, 255)); }

std::optional<CCoolMenuManager::ToolbarResource> ToolbarBitmap(int id) { return Toolbar(id, qRgb(192, 192, 192)); }
