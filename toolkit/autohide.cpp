/*
 * Builds the frame's thin side strips and its auto-hide strips, lays both along the frame's edges,
 * and runs the buttons that open and close auto-hidden panes. An auto-hide strip starts hidden and
 * owns one CDockButton per pane added to it. It shows itself while it holds at least one, and
 * re-lays its buttons whenever their set or its size changes. The first auto-hide strip created
 * makes the fonts that every strip and button then shares. Hovering a button opens its pane and
 * starts a 500 ms poll that closes the pane once the cursor has left both the pane and the button.
 */
#include "toolkit/autohide.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <memory>

#include "toolkit/colors.h"
#include "toolkit/gradient.h"

namespace {

// Null until the first CGuiDockToolBarEx::Create, and again after ResetSharedFonts; each button
// and strip reads it through SharedFonts and falls back when it is null.
std::unique_ptr<GuiStripFonts> g_fonts;
// Never reset, so a font set made after ResetSharedFonts always gets a higher generation than any
// set made before it.
int g_fontGeneration = 0;

// The set is filled completely before it is published in g_fonts; the vertical font copies the
// menu font and changes only its family, so it keeps the same size.
void MakeSharedFonts() {
  auto fonts = std::make_unique<GuiStripFonts>();
  fonts->horz = QApplication::font("QMenu");
  fonts->vert = fonts->horz;
  fonts->vert.setFamily(QStringLiteral("verdana"));
  const QFontMetrics metrics(fonts->horz);
  fonts->menuFontHeight = QFontInfo(fonts->horz).pixelSize();
  // A menu bar is one line of the menu font with a little room around it.
  const int menuBarHeight = metrics.height() + 4;
  const int smallIcon = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
  // Example: a menu font whose metrics height is 16 gives a bar height of 20; with a 16-pixel
  // small icon the line height is 20, and a 13-pixel font then gets a text offset of (20 - 13) / 2
  // = 3 after integer division.
  fonts->lineHeight = std::max(menuBarHeight, smallIcon);
  fonts->textOffset = (fonts->lineHeight - fonts->menuFontHeight) / 2;
  fonts->generation = ++g_fontGeneration;
  g_fonts = std::move(fonts);
}

// Example: the visible base with a sizing border gives 0x5000004E | 0x100 = 0x5000014E.
unsigned StripWindowStyle(unsigned base, bool sizingBorder) {
  return base | (sizingBorder ? kGuiStripSizingBorder : 0u);
}

// The frame's auto-hide strips in the order other open panes are searched.
QVector<CGuiDockToolBarEx*> FrameStrips(const QWidget* frame) {
  QVector<CGuiDockToolBarEx*> strips;
  if (!frame) return strips;
  const QList<CGuiDockToolBarEx*> all = frame->findChildren<CGuiDockToolBarEx*>(Qt::FindDirectChildrenOnly);
  // Sides are visited bottom, left, right, top, and only the frame's direct children are searched;
  // a strip whose style carries several of these bits is listed once per matching bit.
  for (unsigned side : {kCbrsAlignBottom, kCbrsAlignLeft, kCbrsAlignRight, kCbrsAlignTop})
    for (CGuiDockToolBarEx* strip : all)
      if (strip->BarStyle() & side) strips.push_back(strip);
  return strips;
}

}  // namespace

int GuiSideOfAlign(unsigned align) {
  switch (align) {
    case kCbrsAlignTop: return kDockBarIdTop;
    case kCbrsAlignRight: return kDockBarIdRight;
    case kCbrsAlignBottom: return kDockBarIdBottom;
    // Any other value, including zero or a combination of bits, falls back to the left side.
    default: return kDockBarIdLeft;
  }
}

QVector<QRect> GuiDockButtonRects(bool horzStrip, QSize strip, const QVector<int>& lengths) {
  QVector<QRect> rects;
  // Buttons start 20 pixels in, each inset a further 4. Example: lengths {50, 30} on a horizontal
  // strip of height 24 give x 24..73 and x 76..105, each 22 pixels high. Vertical buttons are
  // always 22 pixels wide and sit 8 pixels apart.
  int pos = 20;
  for (int length : lengths) {
    if (horzStrip) {
      rects.push_back(QRect(QPoint(pos + 4, 0), QPoint(pos + 4 + length, strip.height() - 2)));
      pos += length + 2;
    } else {
      rects.push_back(QRect(QPoint(0, pos + 4), QPoint(22, pos + 4 + length)));
      pos += length + 8;
    }
  }
  // Rectangles above are in the exclusive-right convention; shrink to Qt's.
  for (QRect& r : rects) r.adjust(0, 0, -1, -1);
  return rects;
}

// Each strip spans the whole remaining width or height, so strips earlier in the list own the
// corners; only the thickness returned by CalcFixedLayout is used.
QRect GuiRepositionStrips(const QVector<CGuiBar*>& strips, QRect area) {
  for (CGuiBar* strip : strips) {
    if (strip->isHidden()) continue;
    // A style with more than one side bit matches no case and is skipped without being moved.
    const unsigned align = strip->BarStyle() & kCbrsAlignAny;
    const bool horz = (align & kCbrsOrientHorz) != 0;
    const QSize size = strip->CalcFixedLayout(true, horz);
    QRect r;
    switch (align) {
      case kCbrsAlignTop:
        r = QRect(area.left(), area.top(), area.width(), size.height());
        area.setTop(area.top() + size.height());
        break;
      case kCbrsAlignBottom:
        // Example: area bottom 599 and a height of 24 place the strip over rows 576..599 and leave
        // 575 as the new bottom.
        r = QRect(area.left(), area.bottom() + 1 - size.height(), area.width(), size.height());
        area.setBottom(area.bottom() - size.height());
        break;
      case kCbrsAlignLeft:
        r = QRect(area.left(), area.top(), size.width(), area.height());
        area.setLeft(area.left() + size.width());
        break;
      case kCbrsAlignRight:
        r = QRect(area.right() + 1 - size.width(), area.top(), size.width(), area.height());
        area.setRight(area.right() - size.width());
        break;
      default: continue;
    }
    strip->setGeometry(r);
  }
  return area;
}

// ------------------------------------------------------------------- CGuiDockToolBar

CGuiDockToolBar::CGuiDockToolBar(QWidget* parent) : CGuiBar(kGuiStripId, parent) { hide(); }

// The style bits are only recorded; the geometry stays empty until GuiRepositionStrips places the
// strip.
bool CGuiDockToolBar::Create(QWidget* frame, unsigned align, bool sizingBorder) {
  SetBarStyle(align);
  m_dwWindowStyle = StripWindowStyle(kGuiStripWindowStyle, sizingBorder);
  setParent(frame);
  setGeometry(QRect());
  m_clrFace = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
  show();
  return true;
}

QSize CGuiDockToolBar::CalcFixedLayout(bool, bool horz) {
  // 32767 asks for the whole side along the strip; only m_nSize decides its thickness.
  return horz ? QSize(32767, m_nSize) : QSize(m_nSize, 32767);
}

void CGuiDockToolBar::paintEvent(QPaintEvent*) {
  // Re-read on each paint, so a change of g_nVisualStyle shows at the next repaint even without a
  // palette event.
  m_clrFace = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
  QPainter painter(this);
  painter.fillRect(rect(), m_clrFace);
}

void CGuiDockToolBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    m_clrFace = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
    update();
  }
  CGuiBar::changeEvent(event);
}

// ------------------------------------------------------------------------ CDockButton

CDockButton::CDockButton(CGuiDockToolBarEx* strip) : QWidget(nullptr), m_pStrip(strip) {
  // The period of the close check in OnTimer.
  m_timer.setInterval(500);
  connect(&m_timer, &QTimer::timeout, this, &CDockButton::OnTimer);
}

bool CDockButton::Create(const QString& text, const QRect& rect, CGuiDockToolBarEx* strip, int side,
                         IGuiAutoHidePane* pane) {
  m_strText = text;
  m_nSide = side;
  m_hPane = pane;
  m_pStrip = strip;
  // The id of the original window handle sum: side plus a value unique to the pane.
  m_nId = side + int(reinterpret_cast<quintptr>(pane ? pane->PaneWidget() : nullptr) & 0x7fffffff);
  setParent(strip);
  setAttribute(Qt::WA_OpaquePaintEvent);  // owner-drawn, never erases its background
  setMouseTracking(true);
  setGeometry(rect);
  show();
  return true;
}

void CDockButton::SetIcon(const QIcon& icon) {
  m_hIcon = icon;
  const QList<QSize> sizes = icon.availableSizes();
  // Only the first listed size counts; an icon with no listed sizes gets width 0, which suppresses
  // both the pixmap and the text shift below.
  const QSize size = sizes.isEmpty() ? QSize() : sizes.first();
  m_cxIcon = icon.isNull() ? 0 : (size.width() & 0xFF);  // kept to 8 bits: 256 gives 0
  m_cyIcon = icon.isNull() ? 0 : (size.height() & 0xFF);
}

void CDockButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = rect();
  const int style = g_nVisualStyle;
  const QColor face = GuiDrawLayer::GetFaceColor(style);
  const bool horzStrip = m_pStrip ? m_pStrip->IsHorzStrip() : true;
  if (style == kGuiStyleFlat) {
    painter.fillRect(r, face);
  } else {
    CGradient gradient(r.size());
    if (horzStrip)
      gradient.PrepareHot(style);
    else
      gradient.PrepareHotHorizontal(style);
    gradient.Draw(painter, r);
  }
  painter.setPen(GuiDrawLayer::GetBorderColor(style));
  painter.setBrush(Qt::NoBrush);
  // Shrunk by one pixel so the right and bottom edges fall inside the widget.
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  if (!m_hIcon.isNull() && m_cxIcon > 0)
    painter.drawPixmap(r.left() + 2, r.top() + 2, m_hIcon.pixmap(m_cxIcon, m_cyIcon));

  // The edge against the frame side merges into the strip.
  painter.setPen(face);
  // A button without a strip is drawn as if on the top side.
  const unsigned align = m_pStrip ? (m_pStrip->BarStyle() & kCbrsAlignAny) : kCbrsAlignTop;
  switch (align) {
    case kCbrsAlignTop: painter.drawLine(r.topLeft(), r.topRight()); break;
    case kCbrsAlignLeft: painter.drawLine(r.topLeft(), r.bottomLeft()); break;
    case kCbrsAlignRight: painter.drawLine(r.topRight(), r.bottomRight()); break;
    case kCbrsAlignBottom: painter.drawLine(r.bottomLeft(), r.bottomRight()); break;
    default: break;
  }

  QRect text = r;
  if (m_cxIcon > 0) {
    if (horzStrip)
      text.setLeft(text.left() + m_cxIcon + 4);
    else
      text.setTop(text.top() + m_cyIcon + 4);
  }
  const GuiStripFonts* fonts = CGuiDockToolBarEx::SharedFonts();
  painter.setPen(palette().color(QPalette::WindowText));
  if (horzStrip) {
    if (fonts) painter.setFont(fonts->horz);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, m_strText);
  } else {
    if (fonts) painter.setFont(fonts->vert);
    const int offset = fonts ? fonts->textOffset : 0;
    // The origin moves to the right edge less the text offset and 5 pixels down; after the
    // rotation, drawing at the ascent puts the glyph tops along that edge.
    painter.translate(text.right() + 1 - offset, text.top() + 5);
    painter.rotate(90);  // the text runs downwards, its top towards the right
    painter.drawText(QPoint(0, painter.fontMetrics().ascent()), m_strText);
  }
}

void CDockButton::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  // While the close poll runs, further moves do nothing, so a hover opens the pane once rather
  // than toggling it on every move.
  if (m_timer.isActive() || !m_hPane) return;
  QWidget* top = window();
  if (!top->isActiveWindow() || !top->isEnabled()) return;
  OpenOrClose();
}

// A visible pane is closed. Otherwise every other visible pane with a button on this frame's
// strips is asked to hide first, so that only this pane is open, and the close poll starts.
void CDockButton::OpenOrClose() {
  QWidget* pane = m_hPane->PaneWidget();
  if (pane && pane->isVisible()) {
    m_hPane->CloseAnimated();
    return;
  }
  // Without a strip there is no frame, FrameStrips returns nothing, and no other pane is hidden.
  const QWidget* frame = m_pStrip ? m_pStrip->parentWidget() : nullptr;
  for (CGuiDockToolBarEx* strip : FrameStrips(frame))
    for (CDockButton* button : strip->Buttons())
      if (button->m_hPane && button->m_hPane != m_hPane && button->m_hPane->PaneWidget() &&
          button->m_hPane->PaneWidget()->isVisible())
        button->m_hPane->HideDelayed();
  m_hPane->OpenAnimated();
  m_bHover = true;
  m_timer.start();
}

void CDockButton::OnTimer() {
  if (!m_hPane) return;
  const QPoint cursor = QCursor::pos();
  QWidget* pane = m_hPane->PaneWidget();
  const auto over = [&cursor](const QWidget* w) {
    return w && w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(cursor);
  };
  // The pane stays open while the cursor is over it or over the button, or while its splitter is
  // being dragged; the global rectangles come from each widget's mapped top-left and its size.
  if (over(pane) || over(this) || m_hPane->IsSplitterDragging()) return;
  m_timer.stop();
  m_bHover = false;
  const QWidget* frame = m_pStrip ? m_pStrip->parentWidget() : nullptr;
  // When another pane of the frame is visible, this one is left open with its timer already
  // stopped.
  for (CGuiDockToolBarEx* strip : FrameStrips(frame))
    for (CDockButton* button : strip->Buttons())
      if (button->m_hPane && button->m_hPane != m_hPane && button->m_hPane->PaneWidget() &&
          button->m_hPane->PaneWidget()->isVisible())
        return;
  m_hPane->CloseAnimated();
}

// ----------------------------------------------------------------- CGuiDockToolBarEx

CGuiDockToolBarEx::CGuiDockToolBarEx(QWidget* parent)
    : CGuiBar(kGuiStripId, parent), m_clrFace(GuiDrawLayer::MenuFaceTint()) {
  hide();
}

CGuiDockToolBarEx::~CGuiDockToolBarEx() {
  // Deleting the buttons here removes them from the strip's children first, so Qt does not delete
  // them a second time.
  qDeleteAll(m_arrButtons);
  m_arrButtons.clear();
}

const GuiStripFonts* CGuiDockToolBarEx::SharedFonts() { return g_fonts.get(); }

void CGuiDockToolBarEx::ResetSharedFonts() { g_fonts.reset(); }

bool CGuiDockToolBarEx::Create(QWidget* frame, unsigned align, bool sizingBorder) {
  SetBarStyle(align);
  // Recorded with the hidden base style; the strip stays hidden until AddButton shows it.
  m_dwWindowStyle = StripWindowStyle(kGuiStripHiddenWindowStyle, sizingBorder);
  // Font creation cannot fail here, so neither can the strip's creation.
  if (!g_fonts) MakeSharedFonts();
  setParent(frame);
  setGeometry(QRect());
  hide();
  return true;
}

QSize CGuiDockToolBarEx::CalcFixedLayout(bool, bool horz) {
  // Each layout pass makes visibility follow the button count.
  UpdateVisibility();
  return horz ? QSize(32767, m_nSize) : QSize(m_nSize, 32767);
}

void CGuiDockToolBarEx::UpdateVisibility() { setVisible(!m_arrButtons.isEmpty()); }

void CGuiDockToolBarEx::paintEvent(QPaintEvent*) {
  // The flat style uses the menu tint; every other style uses its face colour.
  m_clrFace = g_nVisualStyle == kGuiStyleFlat ? GuiDrawLayer::MenuFaceTint()
                                              : GuiDrawLayer::GetFaceColor(g_nVisualStyle);
  QPainter painter(this);
  painter.fillRect(rect(), m_clrFace);
}

void CGuiDockToolBarEx::resizeEvent(QResizeEvent* event) {
  CGuiBar::resizeEvent(event);
  // Horizontal button rectangles take their height from the strip, so they are recomputed on every
  // resize.
  LayOutButtons();
}

void CGuiDockToolBarEx::LayOutButtons() {
  const GuiStripFonts* fonts = SharedFonts();
  const QFontMetrics metrics(fonts ? fonts->horz : font());
  QVector<int> lengths;
  for (int i = 0; i < m_nCount; ++i) {
    const CDockButton* button = m_arrButtons[i];
    const int icon = IsHorzStrip() ? button->m_cxIcon : button->m_cyIcon;
    // Example: a 16-pixel icon and a 40-pixel title give 62; the title is measured in the
    // horizontal font even on vertical strips.
    lengths.push_back(icon + metrics.horizontalAdvance(button->m_strText) + 6);
  }
  const QVector<QRect> rects = GuiDockButtonRects(IsHorzStrip(), size(), lengths);
  for (int i = 0; i < m_nCount; ++i) {
    m_arrButtons[i]->m_rcButton = rects[i];
    m_arrButtons[i]->setGeometry(rects[i]);
  }
}

void CGuiDockToolBarEx::AddButton(IGuiAutoHidePane* pane) {
  QWidget* widget = pane->PaneWidget();
  const QString title = widget ? widget->windowTitle() : QString();
  auto* button = new CDockButton(this);
  // The array grows by one slot only when it is full, so its size stays equal to m_nCount.
  if (m_arrButtons.size() <= m_nCount) m_arrButtons.resize(m_nCount + 1);
  m_arrButtons[m_nCount] = button;
  // TakeAutoHideSwitch clears its flag, so a fresh switch uses the remembered alignment once;
  // later adds use the current dock bar.
  const int side = pane->TakeAutoHideSwitch() ? GuiSideOfAlign(pane->RememberedAlign()) : pane->DockBarId();
  if (button->Create(title, QRect(), this, side, pane)) {
    // A pane that goes away takes its button with it; the pointer is only compared.
    if (widget) connect(widget, &QObject::destroyed, button, [this, pane] { RemoveButton(pane); });
    button->SetIcon(widget ? widget->windowIcon() : QIcon());
    // Counted only after Create, so the layout that follows includes the new button.
    ++m_nCount;
    LayOutButtons();
    show();
    repaint();
  }
}

// Deleting the button also drops its destroyed connection, whose context it is, so a pane widget
// destroyed later does not call back here.
void CGuiDockToolBarEx::RemoveButton(IGuiAutoHidePane* pane) {
  for (int i = 0; i < m_arrButtons.size(); ++i) {
    if (m_arrButtons[i]->m_hPane != pane) continue;
    delete m_arrButtons[i];
    m_arrButtons.remove(i);
    // Keeps m_nCount equal to the array size after the removal.
    if (i < m_nCount) --m_nCount;
    break;
  }
  UpdateVisibility();
  LayOutButtons();
  update();
}
