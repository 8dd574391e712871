// A gradient painted once into an image of 256 colour bands, then copied as often
// as needed.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>

#include <memory>

class CGradient {
public:
  explicit CGradient(int width = 0, int height = 0) : m_cx(width), m_cy(height) {}
  explicit CGradient(QSize size) : CGradient(size.width(), size.height()) {}
  virtual ~CGradient() = default;

  void SetSize(int width, int height) { m_cx = width; m_cy = height; }
  void SetSize(QSize size) { SetSize(size.width(), size.height()); }
  QSize GetSize() const { return QSize(m_cx, m_cy); }

  // Colour 1 at the top to colour 2 at the bottom.
  virtual void Prepare(int r1, int g1, int b1, int r2, int g2, int b2);
  // Colour 2 at the left to colour 1 at the right.
  void PrepareHorizontal(int r1, int g1, int b1, int r2, int g2, int b2);
  void PrepareColors(const QColor& c1, const QColor& c2);
  // The same; the further argument is not used.
  void PrepareColors(const QColor& c1, const QColor& c2, int) { PrepareColors(c1, c2); }

  virtual void PrepareFace(int style, const QColor& colour);
  virtual void PrepareUp(int style, const QColor& colour);
  virtual void PrepareDown(int style, const QColor& colour);
  void PrepareHot(int style);
  void PrepareHotHorizontal(int style);
  void PrepareSelected(int style, const QColor& colour);
  // PrepareFace turned round: towards the colour, or from the scheme's dark colour
  // to its light one.
  void PrepareReverseFace(int style, const QColor& colour);

  // Copies part of the prepared image; before any preparation there is nothing to copy.
  void Draw(QPainter& painter, int x, int y, int sx, int sy, int width, int height,
            QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver) const;
  void Draw(QPainter& painter, const QRect& target) const {
    Draw(painter, target.x(), target.y(), 0, 0, target.width(), target.height());
  }

  bool IsPrepared() const { return m_pMemDC != nullptr; }  // tests only
  const QImage& Image() const;

private:
  // From the colour plus 10, less 30, at the top to the colour plus 10.
  void PrepareUpToColour(const QColor& colour);
  void Bands(bool horizontal, int r1, int g1, int b1, int r2, int g2, int b2);

  // The prepared bands, painted once and copied from; null until the first preparation.
  std::unique_ptr<QImage> m_pMemDC;
  int m_cx;
  int m_cy;
};
