// Glyph strips of the toolkit and the image list that holds them.
#pragma once

#include <QImage>
#include <QRgb>

class QIcon;
class QPainter;
class QPoint;

// Bitmap id of the toolkit's 9-pixel glyph strip (arrow, close, pin, ...).
inline constexpr int kGuiGlyphBitmap = 1192;
// Bitmap id of the maximized child's Minimize, Restore and Close glyphs, 9 pixels wide.
inline constexpr int kGuiChildButtonsBitmap = 1194;

// A toolkit bitmap by id, drawn at run time; a null image for an id we do not have.
QImage GuiToolkitBitmap(int id);

// A row of equally wide images cut from one bitmap, one colour made transparent.
class CGuiImageList {
public:
  // Empty when the bitmap is missing; the growth of the original lists is moot here.
  bool Create(int bitmapId, int imageWidth, int grow, QRgb transparent);
  bool Create(const QImage& bitmap, int imageWidth, QRgb transparent);
  void DeleteImageList() { m_strip = QImage(); m_cx = 0; }

  int GetImageCount() const;
  int ImageWidth() const { return m_cx; }
  int ImageHeight() const { return m_strip.height(); }
  QImage Image(int index) const;  // null for an index out of range
  QIcon ExtractIcon(int index) const;  // null for an index out of range

  // Draws nothing for an index out of range. Blended: mixed 25 % with the highlight.
  void Draw(QPainter& painter, int index, const QPoint& at, bool blend25 = false) const;

private:
  QImage m_strip;  // ARGB32, the transparent colour cleared
  int m_cx = 0;
};
