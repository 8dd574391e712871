/*
 * Paints one caption button in a given rectangle: a fill chosen from the background and, in
 * image-list mode, the state; a one-pixel frame for the state; then the glyph from the button's
 * image list.
 */
#include "toolkit/captionbutton.h"

#include <QPainter>

#include <algorithm>
#include <optional>

#include "toolkit/colors.h"

namespace {

// One-pixel frame: top and left edges in one colour, right and bottom in the other.
void Frame3d(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  const int x = r.x(), y = r.y(), cx = r.width(), cy = r.height();
  painter.fillRect(x, y, cx - 1, 1, topLeft);
  painter.fillRect(x, y, 1, cy - 1, topLeft);
  painter.fillRect(x + cx - 1, y, 1, cy, bottomRight);
  painter.fillRect(x, y + cy - 1, cx, 1, bottomRight);
}

}  // namespace

void CGuiCaptionButton::Paint(QPainter& painter, int state, const QRect& rect, const QColor& background,
                              bool alternate) const {
  std::optional<QColor> brush;
  // Only red, green and blue are compared, so HollowBackground's colour at any alpha leaves brush
  // empty and nothing is filled; a disabled image-list button gets no brush either.
  if (background.rgb() == HollowBackground().rgb()) {
  } else if (!m_bImageListMode) {
    brush = background;
  } else if (m_bEnabled) {
    brush = state == Hot ? GuiDrawLayer::HighlightTintLight()
            : state == Pressed ? GuiDrawLayer::HighlightTintMedium()
                               : background;
  }

  // A disabled button is neither filled nor framed; only its glyph is drawn.
  if (m_bEnabled) {
    if (brush) painter.fillRect(rect, *brush);
    if (m_bImageListMode) {
      if (state == Hot || state == Pressed) Frame3d(painter, rect, GuiDrawLayer::HighlightPlus10(), GuiDrawLayer::HighlightPlus10());
    } else if (state == Hot) {
      Frame3d(painter, rect, GuiDrawLayer::ButtonHighlightColor(), GuiDrawLayer::SysShadow());
    } else if (state == Pressed) {
      Frame3d(painter, rect, GuiDrawLayer::SysShadow(), GuiDrawLayer::ButtonHighlightColor());
    }
  }

  // With alternate the next image of the list is drawn, e.g. glyph 4 becomes 5.
  const int glyph = m_nGlyph + (alternate ? 1 : 0);
  if (!m_bImageListMode) {
    m_ImageList.Draw(painter, glyph, QPoint(rect.left() + 1, rect.top() + 2));
    return;
  }
  // Centred inside a one-pixel inset: a 20-wide rect and a 9-wide image give left + 1 + 11 / 2 =
  // left + 6; an image wider than the rect clamps the offset to left + 1.
  const int x = rect.left() + 1 + std::max(rect.width() - m_ImageList.ImageWidth(), 0) / 2;
  const int y = rect.top() + 1 + std::max(rect.height() - m_ImageList.ImageHeight(), 0) / 2;
  m_ImageList.Draw(painter, glyph, QPoint(x, y), !m_bEnabled);
}
