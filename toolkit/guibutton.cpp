/*
 * Paints a flat push button on top of the tool button base. DrawItem fills the background, draws
 * the frame that the border mode and pressed state choose, then centres the icon and caption as
 * one group. SetBorderMode and SetColor store their value and repaint. Entering calls TrackHot,
 * and becoming disabled calls EndHot.
 */
#include "toolkit/guibutton.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

#include "toolkit/colors.h"
#include "toolkit/guitoolbutton.h"

namespace {
constexpr int kIconGap = 4;
}  // namespace

CGuiNormalButton::CGuiNormalButton(QWidget* parent) : CGuiToolButton(parent) {
  setObjectName("CGuiNormalButton");
  setAttribute(Qt::WA_OpaquePaintEvent);  // never erased: the fill covers all
  // The flat style's face colour is used until SetColor replaces it.
  m_clrBack = GuiDrawLayer::GetFaceColor(kGuiStyleFlat);
}

void CGuiNormalButton::SetBorderMode(int mode) {
  m_nBorder = mode;
  update();
}

void CGuiNormalButton::SetColor(const QColor& background) {
  m_clrBack = background;
  update();
}

QSize CGuiNormalButton::sizeHint() const {
  const QSize icon = this->icon().isNull() ? QSize() : iconSize();
  const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
  const int gap = icon.isValid() && textWidth > 0 ? kIconGap : 0;
  // Eight pixels of vertical and sixteen of horizontal padding: a 16 × 16 icon, a 40-pixel caption
  // and a 13-pixel font give 76 × 24.
  const int height = std::max(icon.height(), fontMetrics().height()) + 8;
  return QSize(icon.width() + gap + textWidth + 16, height);
}

void CGuiNormalButton::DrawItem(QPainter& painter) {
  const QRect r = rect();
  painter.fillRect(r, m_clrBack);

  const bool pressed = isDown();
  const QColor light = GuiDrawLayer::ButtonHighlightColor();
  const QColor dark = GuiDrawLayer::GetBorderColor(kGuiStyleFlat);
  const bool framed = pressed ? m_nBorder <= 2 : m_nBorder == 0 || m_nBorder == 2 || (m_nBorder == 1 && IsHot());
  if (framed) {
    const QColor topLeft = pressed ? dark : light;
    // Pressed swaps the two colours, which turns the raised frame into a sunken one.
    const QColor bottomRight = pressed ? light : dark;
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    painter.drawLine(r.left(), r.top(), r.left(), r.bottom());
    painter.setPen(bottomRight);
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
  }

  // Icon and caption side by side, centred as a group.
  const bool enabled = isEnabled();
  const QSize iconSz = icon().isNull() ? QSize(0, 0) : iconSize();
  const int textWidth = text().isEmpty() ? 0 : fontMetrics().horizontalAdvance(text());
  const int gap = iconSz.width() > 0 && textWidth > 0 ? kIconGap : 0;
  // Left edge of the group: in a 76-pixel button with icon 16, gap 4 and caption 40, the icon
  // starts at x 8 and the caption at x 28.
  int x = r.left() + (r.width() - iconSz.width() - gap - textWidth) / 2;
  if (iconSz.width() > 0) {
    const int y = r.top() + (r.height() - iconSz.height()) / 2;
    const QPixmap pixmap = icon().pixmap(iconSz, devicePixelRatio(), enabled ? QIcon::Normal : QIcon::Disabled);
    if (enabled && IsHot() && !pressed) {
      // Hot and not pressed, the icon is lifted one pixel up and left over a dark silhouette
      // placed one pixel down and right.
      painter.drawPixmap(x + 1, y + 1, GuiIconSilhouette(pixmap, dark));
      painter.drawPixmap(x - 1, y - 1, pixmap);
    } else {
      painter.drawPixmap(x, y, pixmap);
    }
    x += iconSz.width() + gap;
  }
  if (textWidth > 0) {
    // The caption box starts where the icon and gap end and spans the full height, so the caption
    // is centred vertically.
    const QRect textRect(x, r.top(), textWidth + 1, r.height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (enabled) {
      painter.setPen(palette().color(QPalette::ButtonText));
      painter.drawText(textRect, flags, text());
    } else {
      // The system's disabled look: embossed in highlight and shadow.
      painter.setPen(light);
      // The highlight copy goes first, one pixel down and right, so the shadow copy drawn over it
      // leaves only the highlight's edge showing.
      painter.drawText(textRect.translated(1, 1), flags, text());
      painter.setPen(GuiDrawLayer::SysShadow());
      painter.drawText(textRect, flags, text());
    }
  }
}

void CGuiNormalButton::enterEvent(QEnterEvent* event) {
  TrackHot();
  CGuiToolButton::enterEvent(event);
}

void CGuiNormalButton::changeEvent(QEvent* event) {
  // Acts only on becoming disabled; EndHot runs before the base class handles the change.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) EndHot();
  CGuiToolButton::changeEvent(event);
}
