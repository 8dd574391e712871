/*
 * Builds the toolkit's glyph strips at run time from character patterns, where '#' marks a drawn
 * pixel and every other pixel stays magenta, and cuts such strips into equally wide images.
 * GuiToolkitBitmap picks a strip by id. CGuiImageList::Create turns the chosen colour fully
 * transparent once, and Image, ExtractIcon and Draw then copy one column of the strip by index.
 * Create must succeed before any index gives an image, and a failed Create leaves the list empty.
 */
#include "toolkit/glyphs.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPoint>

namespace {

// Side of every glyph in pixels; each strip is kGlyph high and a whole multiple of kGlyph wide.
constexpr int kGlyph = 9;

// Our own 9 x 9 glyphs, each followed in the strip by the same in white
// (the "alternate" glyph for dark backgrounds): arrow down, right, left, close,
// maximize, close (the tab strip's), pin upright (docked), pin sideways
// (auto-hidden). Users name them by index: the tab strip's scroll and close
// buttons take 4, 2 and 10, the caption buttons 6, 12 and 14.
constexpr const char* kPatterns[8][kGlyph] = {
    {".........", ".........", ".........", ".#######.", "..#####..", "...###...", "....#....", ".........", "........."},
    {".........", "...#.....", "...##....", "...###...", "...####..", "...###...", "...##....", "...#.....", "........."},
    {".........", ".....#...", "....##...", "...###...", "..####...", "...###...", "....##...", ".....#...", "........."},
    {".........", ".##...##.", "..##.##..", "...###...", "...###...", "..##.##..", ".##...##.", ".........", "........."},
    {"#########", "#########", "#.......#", "#.......#", "#.......#", "#.......#", "#.......#", "#########", "........."},
    {".........", ".##...##.", "..##.##..", "...###...", "...###...", "..##.##..", ".##...##.", ".........", "........."},
    {"..#####..", "..#..##..", "..#..##..", "..#..##..", "..#..##..", ".#######.", "....#....", "....#....", "....#...."},
    {".........", "......#..", "......#..", "#######..", "#.....###", "#######..", "......#..", "......#..", "........."},
};

constexpr const char* kMinimize[kGlyph] = {".........", ".........", ".........", ".........", ".........",
                                          ".........", ".#######.", ".#######.", "........."};

constexpr const char* kRestore[kGlyph] = {"..######.", "..######.", "..#....#.", "######.#.", "######.#.",
                                         "#....###.", "#....#...", "######...", "........."};

// Minimize, Restore and Close in black.
QImage ChildButtonStrip() {
  const char* const* patterns[3] = {kMinimize, kRestore, kPatterns[3]};
  QImage strip(kGlyph * 3, kGlyph, QImage::Format_RGB32);
  // Magenta background, the colour the combo box passes to Create as transparent, so only the '#'
  // pixels stay visible.
  strip.fill(qRgb(255, 0, 255));
  for (int g = 0; g < 3; ++g)
    for (int y = 0; y < kGlyph; ++y)
      for (int x = 0; x < kGlyph; ++x)
        if (patterns[g][y][x] == '#') strip.setPixel(g * kGlyph + x, y, qRgb(0, 0, 0));
  return strip;
}

QImage GlyphStrip() {
  QImage strip(kGlyph * 16, kGlyph, QImage::Format_RGB32);
  strip.fill(qRgb(255, 0, 255));
  for (int g = 0; g < 8; ++g)
    for (int y = 0; y < kGlyph; ++y)
      for (int x = 0; x < kGlyph; ++x)
        if (kPatterns[g][y][x] == '#') {
          // Glyph g fills strip images 2g and 2g+1: the close cross (g = 3) is black at x 54 to 62
          // and white at x 63 to 71.
          strip.setPixel(2 * g * kGlyph + x, y, qRgb(0, 0, 0));
          strip.setPixel((2 * g + 1) * kGlyph + x, y, qRgb(255, 255, 255));
        }
  return strip;
}

}  // namespace

// The strip is built afresh on every call.
QImage GuiToolkitBitmap(int id) {
  if (id == kGuiGlyphBitmap) return GlyphStrip();
  if (id == kGuiChildButtonsBitmap) return ChildButtonStrip();
  return QImage();
}

bool CGuiImageList::Create(int bitmapId, int imageWidth, int /*grow*/, QRgb transparent) {
  return Create(GuiToolkitBitmap(bitmapId), imageWidth, transparent);
}

bool CGuiImageList::Create(const QImage& bitmap, int imageWidth, QRgb transparent) {
  DeleteImageList();
  // DeleteImageList has already run, so a null bitmap or a width of zero or less leaves the list
  // empty and every index out of range.
  if (bitmap.isNull() || imageWidth <= 0) return false;
  m_strip = bitmap.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < m_strip.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(m_strip.scanLine(y));
    for (int x = 0; x < m_strip.width(); ++x)
      if ((line[x] & 0xFFFFFF) == (transparent & 0xFFFFFF)) line[x] = 0;
  }
  m_cx = imageWidth;
  return true;
}

// Leftover columns are dropped: a strip 20 pixels wide cut at 9 gives 2 images.
int CGuiImageList::GetImageCount() const { return m_cx > 0 ? m_strip.width() / m_cx : 0; }

QImage CGuiImageList::Image(int index) const {
  if (index < 0 || index >= GetImageCount()) return QImage();
  // Each image is one column of the strip at the strip's full height.
  return m_strip.copy(index * m_cx, 0, m_cx, m_strip.height());
}

QIcon CGuiImageList::ExtractIcon(int index) const {
  const QImage image = Image(index);
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

void CGuiImageList::Draw(QPainter& painter, int index, const QPoint& at, bool blend25) const {
  QImage image = Image(index);
  if (image.isNull()) return;
  // Only visible pixels are mixed, three parts image to one part highlight, and the result is
  // opaque: black under a highlight of (0, 120, 215) becomes (0, 30, 53).
  if (blend25) {
    const QColor h = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    for (int y = 0; y < image.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(line[x]) == 0) continue;
        const QRgb p = line[x];
        line[x] = qRgb((qRed(p) * 3 + h.red()) / 4, (qGreen(p) * 3 + h.green()) / 4, (qBlue(p) * 3 + h.blue()) / 4);
      }
    }
  }
  painter.drawImage(at, image);
}
