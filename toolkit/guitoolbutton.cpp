/*
 * Paints and sizes an owner-drawn button from the icon, caption and colour flags it stores, and
 * runs a hover state of its own. A move inside the button makes it hot and starts a 50 ms timer;
 * each tick checks the cursor and ends the hot state once the cursor is outside. The hot and
 * pressed states choose the face, the frame and the raised icon that DrawItem paints. Icon and
 * caption are measured when they are set, so GetButtonSize and sizeHint work from those stored
 * sizes and not from the widget's own text or icon.
 */
#include "toolkit/guitoolbutton.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "toolkit/colors.h"
#include "toolkit/gradient.h"
#include "toolkit/miniframe.h"

namespace {

// The system's disabled look for a text: embossed in highlight over shadow.
void DrawDisabledText(QPainter& painter, const QRect& rect, int flags, const QString& text) {
  painter.setPen(GuiDrawLayer::SysButtonHighlight());
  painter.drawText(rect.translated(1, 1), flags, text);
  painter.setPen(GuiDrawLayer::SysShadow());
  painter.drawText(rect, flags, text);
}

}  // namespace

QPixmap GuiIconSilhouette(const QPixmap& icon, const QColor& colour) {
  QPixmap shape(icon.size());
  // Keeping the source's device pixel ratio makes the silhouette paint at the same logical size as
  // the icon on high-density screens.
  shape.setDevicePixelRatio(icon.devicePixelRatio());
  shape.fill(Qt::transparent);
  QPainter p(&shape);
  p.drawPixmap(0, 0, icon);
  // SourceIn keeps the alpha of the icon just drawn and takes its colour from the fill.
  // Transparent pixels stay transparent and every opaque pixel becomes the given colour.
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(shape.rect(), colour);
  return shape;
}

CGuiToolButton::CGuiToolButton(QWidget* parent) : QAbstractButton(parent), m_nStyle(kGuiStyleFlat) {
  setObjectName("CGuiToolButton");
  // Mouse tracking delivers moves with no button held, and those moves are what start the hot
  // state in mouseMoveEvent.
  setMouseTracking(true);
  m_clColor = GuiDrawLayer::LightFaceTint();
  m_hotTimer.setInterval(50);
  connect(&m_hotTimer, &QTimer::timeout, this, &CGuiToolButton::HotTick);
}

void CGuiToolButton::SetToolTip(const QString& text) {
  // An empty text clears only the tip; the always-show attribute set by an earlier call stays on
  // the widget.
  if (text.isEmpty()) {
    setToolTip(QString());
    return;
  }
  setAttribute(Qt::WA_AlwaysShowToolTips);  // also while the window is inactive
  setToolTip(text);
}

void CGuiToolButton::SetCaption(const QString& caption) {
  m_strCaption = caption;
  setText(caption);  // for accessibility and shortcuts; painting uses the stored one
  const QFontMetrics metrics(font());
  // The stored width is the advance less 7, and GetButtonSize and sizeHint add the 7 back. A
  // caption with an advance of 40 stores 33, and the button is then icon width + 40 wide. An empty
  // caption stores -7: sizeHint clamps it to 0, and DrawItem's width check (> 2) skips it.
  m_szCaption = QSize(metrics.horizontalAdvance(caption) - 7, metrics.height());
}

void CGuiToolButton::SetIcon(const QIcon& icon) {
  m_icon = icon;
  QSize size;
  // The first listed size wins. An icon that lists no sizes is asked for its actual size at 16x16,
  // and a null icon leaves 0x0, which DrawItem's icon check skips.
  const QList<QSize> sizes = icon.availableSizes();
  if (!sizes.isEmpty()) size = sizes.first();
  else if (!icon.isNull()) size = icon.actualSize(QSize(16, 16));
  // The original measure kept only the low 8 bits of each side.
  m_szIcon = QSize(size.width() & 0xFF, size.height() & 0xFF);
  setIcon(icon);
  setIconSize(m_szIcon);
}

void CGuiToolButton::SetStyle(int style, bool fill) {
  // With fill set, DrawItem paints the chosen face colour over the inner rect. Without it, the
  // gradient style paints its gradient and the other styles leave the parent showing through.
  m_nStyle = style;
  m_bFill = fill;
  update();
}

QSize CGuiToolButton::GetButtonSize() {
  // This also marks the button fitted, so later RecalcSize calls resize it again. Because the
  // current height is one of the candidates, the result never makes the button shorter.
  m_szFitted = QSize(m_szIcon.width() + m_szCaption.width() + 7,
                     std::max({height(), m_szIcon.height(), m_szCaption.height()}));
  m_bFitted = true;
  return m_szFitted;
}

void CGuiToolButton::RecalcSize() {
  // Does nothing until GetButtonSize has been called at least once.
  if (!m_bFitted) return;
  resize(GetButtonSize());
}

QSize CGuiToolButton::sizeHint() const {
  // For example, a 16x16 icon and a caption stored as 33 wide and 15 high give 16 + 33 + 7 = 56 by
  // max(16, 15, 16) + 6 = 22.
  return QSize(m_szIcon.width() + std::max(m_szCaption.width(), 0) + 7,
               std::max({m_szIcon.height(), m_szCaption.height(), 16}) + 6);
}

void CGuiToolButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawItem(painter);
}

void CGuiToolButton::DrawItem(QPainter& painter) {
  QRect r = rect();
  const bool pressed = isDown();
  // The fixed warm colours below are used only while a theme is active and the style is the
  // gradient or the menu-button one; otherwise the toolkit's highlight tints are used.
  const bool themed = g_bThemeActive && (m_nStyle == kGuiStyleGradient || m_nStyle == kGuiToolButtonStyle);

  // Face: an empty colour means no brush, so the parent shows through.
  QColor face;
  if (pressed) {
    face = themed ? QColor(249, 200, 102) : GuiDrawLayer::HighlightTintMedium();
  } else if (m_bHot) {
    face = themed ? QColor(252, 230, 186) : GuiDrawLayer::HighlightTintLight();
  } else if (m_nStyle == kGuiToolButtonStyle) {
    face = GuiDrawLayer::GetFaceColor(m_nStyle);
  } else if (m_nStyle == kGuiStyleGradient) {
    // Without fill, the gradient is painted here and face stays invalid, so the later fill is
    // skipped. With fill set, this style paints no face at all.
    if (!m_bFill) {
      CGradient gradient(r.size());
      gradient.PrepareSelected(m_nStyle, m_clColor);
      gradient.Draw(painter, r);
    }
  } else {
    face = m_clColor;
  }

  // The one-pixel frame uses the highlight colour when hot or pressed and the flat border colour
  // otherwise. The inner rect then shrinks by one on each side, so the face and the content stay
  // inside the frame.
  if (pressed || m_bHot || m_bFramed || m_bBordered) {
    painter.setPen(pressed || m_bHot ? GuiDrawLayer::HighlightPlus10() : GuiDrawLayer::GetBorderColor(kGuiStyleFlat));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  if (m_bFill && face.isValid()) painter.fillRect(r, face);

  // x is the icon's left offset inside the inner rect. It is 2 by default, and a framed button
  // starts it at half the inner width; the caption's position is derived from it too.
  int x = 2;
  if (m_szIcon.width() > 2) {
    if (m_bFramed) x = r.width() / 2;
    // With the hot shadow on, the icon's base position is one row lower, so that the raised icon
    // (one up-left) and its shadow (one down-right) lie around that spot.
    int y = (r.height() - m_szIcon.height()) / 2 + (m_bShowDark ? 1 : 0);
    const QPoint at = r.topLeft() + QPoint(x, y);
    if (!isEnabled()) {
      painter.drawPixmap(at, m_icon.pixmap(m_szIcon, QIcon::Disabled));
    } else if (m_bHot && !pressed && m_bShowDark) {
      const QPixmap pixmap = m_icon.pixmap(m_szIcon);
      painter.drawPixmap(at + QPoint(1, 1), GuiIconSilhouette(pixmap, GuiDrawLayer::GetBorderColor(kGuiStyleFlat)));
      painter.drawPixmap(at - QPoint(1, 1), pixmap);
    } else {
      painter.drawPixmap(at, m_icon.pixmap(m_szIcon));
    }
  }

  if (m_szCaption.width() > 2) {
    // The caption starts 8 pixels after the icon, or directly after it when framed. For example,
    // an icon at x = 2 that is 16 wide puts the text at the inner left + 26.
    const int left = r.left() + x + std::max(m_szIcon.width(), 0) + (m_bFramed ? 0 : 8);
    const QRect textRect(left, r.top(), r.right() - left + 1, r.height());
    if (!isEnabled()) {
      DrawDisabledText(painter, textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strCaption);
    } else {
      painter.setPen(m_bHot ? QColor(0, 0, 0) : m_clrFont);
      painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_strCaption);
    }
  }
}

void CGuiToolButton::TrackHot() {
  // Returning early while already hot keeps repeated moves from restarting the timer. An inactive
  // owner window or a disabled button never becomes hot.
  if (m_bHot || !GuiOwnerWindowActive(this) || !isEnabled()) return;
  m_bHot = true;
  m_hotTimer.start(50);
  update();
}

void CGuiToolButton::EndHot() {
  if (!m_bHot) return;
  m_bHot = false;
  m_hotTimer.stop();
  // The parent repaints the area under the button as well, so anything it draws beneath the button
  // returns to the unlit look.
  if (parentWidget()) parentWidget()->update(geometry());
  update();
}

void CGuiToolButton::mouseMoveEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint())) TrackHot();
  QAbstractButton::mouseMoveEvent(event);
}

void CGuiToolButton::HotTick() {
  // Each tick compares the global cursor with the button's rect, and the first tick that finds the
  // cursor outside ends the hot state, about 50 ms after the pointer left.
  if (!m_bHot) return;
  if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
  EndHot();
}

void CGuiToolButton::mouseReleaseEvent(QMouseEvent* event) {
  // Both the parent's area under the button and the button itself are repainted, so the pressed
  // look is cleared before the base class handles the release.
  if (parentWidget()) parentWidget()->update(geometry());
  update();
  QAbstractButton::mouseReleaseEvent(event);
}

void CGuiToolButton::changeEvent(QEvent* event) {
  // A palette change resets the colour to the light face tint, replacing any colour set earlier
  // through SetColor.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
    OnSysColorChange();
  QAbstractButton::changeEvent(event);
}

void CGuiToolButton::OnSysColorChange() { m_clColor = GuiDrawLayer::LightFaceTint(); }
