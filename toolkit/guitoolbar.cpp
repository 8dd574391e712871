/*
 * Implements a dockable toolbar that keeps its own list of action and widget pairs, lays them out
 * itself and paints them through one proxy style set on the bar and on each of its widgets.
 * actionEvent turns each added action into a tool button or a separator. Every change reruns
 * Layout, which both places the widgets and answers the dock code's size queries through
 * CalcLayout and sizeHint. Pointer handling keeps two pieces of state: the lit button, set from
 * moves on the bar and on its buttons, and a hot rect that TrackHot records and a timer clears
 * once the pointer is outside it. The style asks the bar for its visual style and its lit button
 * whenever it draws.
 */
#include "toolkit/guitoolbar.h"

#include <QActionEvent>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolButton>

#include <algorithm>

#include "toolkit/colors.h"
#include "toolkit/gradient.h"
#include "toolkit/guitoolbutton.h"
#include "toolkit/miniframe.h"

namespace {

// The hot rect is checked 250 ms after the last tracked move; after a release the check comes
// after 10 ms.
constexpr int kHoverInterval = 250;
constexpr int kAfterReleaseInterval = 10;

// A pen rect covers one pixel more than its size, hence the -1 adjust to stay inside r.
void Frame(QPainter& painter, const QRect& r, const QColor& colour) {
  painter.setPen(colour);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
}

// Walks up the parents to the first toolbar, so the style changes only widgets that lie inside a
// CGuiToolBarWnd.
const CGuiToolBarWnd* BarOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* bar = qobject_cast<const CGuiToolBarWnd*>(w)) return bar;
  return nullptr;
}

// The gap between two groups of buttons.
class ToolBarSeparator : public QWidget {
public:
  explicit ToolBarSeparator(QWidget* parent) : QWidget(parent) {}

protected:
  void paintEvent(QPaintEvent*) override {
    const CGuiToolBarWnd* bar = BarOf(this);
    QStyleOption option;
    option.initFrom(this);
    // The line runs across the bar's direction: horizontal state unless the owning bar is
    // vertical.
    if (!bar || !bar->Vertical()) option.state |= QStyle::State_Horizontal;
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
  }
};

}  // namespace

// Draws the bar's gripper, separators and tool buttons in the toolkit's visual style;
// everything else is the application style's.
class CGuiToolBarStyle : public QProxyStyle {
public:
  // A button is lit and put out by the bar's processing of the pointer: it
  // does not repaint itself as the pointer comes and goes.
  void polish(QWidget* widget) override {
    QProxyStyle::polish(widget);
    // Without hover the base style no longer repaints the bar's buttons on enter and leave; IsLit
    // alone decides their look.
    if (qobject_cast<QToolButton*>(widget) && BarOf(widget)) widget->setAttribute(Qt::WA_Hover, false);
  }
  using QProxyStyle::polish;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const CGuiToolBarWnd* bar = BarOf(widget);
    // Outside a bar every primitive goes to the base style; inside one, only the gripper and
    // separator are drawn here.
    if (!bar) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    switch (element) {
      case PE_IndicatorToolBarHandle: return DrawGripper(*bar, *painter, option->rect, option->state & State_Horizontal);
      case PE_IndicatorToolBarSeparator:
        return DrawSeparator(*bar, *painter, option->rect, option->state & State_Horizontal);
      default: return QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    const CGuiToolBarWnd* bar = BarOf(widget);
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    // Only tool buttons inside a bar are drawn by hand, with frame, fill and icon and no text, lit
    // while the bar reports the pointer on them.
    if (control != CC_ToolButton || !bar || !tool) return QProxyStyle::drawComplexControl(control, option, painter, widget);
    DrawButton(*bar, *painter, *tool, bar->IsLit(widget));
  }

private:
  // The gradient style draws 2x2 dots every 4 pixels, each over a light copy offset by one. The
  // flat style draws 3-pixel lines every 2 pixels. A horizontal bar's gripper runs down its left
  // strip, a vertical one's along its top. Example: a flat horizontal gripper 22 pixels tall gets
  // lines at y = 6, 8, ... 18.
  static void DrawGripper(const CGuiToolBarWnd& bar, QPainter& painter, const QRect& r, bool horizontal) {
    const int style = bar.VisualStyle();
    const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    if (style == kGuiStyleGradient) {
      const QColor light = GuiDrawLayer::SysHighlight(), dark = GuiDrawLayer::GetBorderColor(style);
      auto dot = [&](int x, int y) {
        painter.fillRect(x + 1, y + 1, 2, 2, light);
        painter.fillRect(x, y, 2, 2, dark);
      };
      if (!horizontal)
        for (int x = left + 4; x < right - 2; x += 4) dot(x, top + 3);
      else
        for (int y = top + 7; y < bottom - 4; y += 4) dot(left + 5, y);
    } else {
      painter.setPen(GuiDrawLayer::SysShadow());
      if (!horizontal)
        for (int x = left + 2; x < right - 2; x += 2) painter.drawLine(x, top + 2, x, top + 4);
      else
        for (int y = top + 6; y < bottom - 3; y += 2) painter.drawLine(left + 4, y, left + 6, y);
    }
  }

  static void DrawSeparator(const CGuiToolBarWnd& bar, QPainter& painter, const QRect& rect, bool horizontal) {
    const bool gradient = bar.VisualStyle() == kGuiStyleGradient;
    painter.setPen(GuiDrawLayer::GetBorderColor(bar.VisualStyle()));
    // Horizontal: one vertical line just left of centre, inset 4 at the top and 2 at the bottom in
    // the gradient style, 1 and 1 otherwise. Vertical: a border line across with a tint line one
    // below it, starting 2 pixels in.
    if (horizontal) {
      const int x = rect.left() + rect.width() / 2 - 1;
      painter.drawLine(x, rect.top() + (gradient ? 4 : 1), x, rect.bottom() + 1 - (gradient ? 2 : 1));
      return;
    }
    const int y = rect.top() + rect.height() / 2 - 1;
    painter.drawLine(rect.left(), y, rect.right(), y);
    painter.setPen(GuiDrawLayer::MenuFaceTint());
    painter.drawLine(rect.left() + 2, y + 1, rect.right(), y + 1);
  }

  static void DrawButton(const CGuiToolBarWnd& bar, QPainter& painter, const QStyleOptionToolButton& option, bool hot) {
    const QRect r = option.rect;
    const int style = bar.VisualStyle();
    const bool enabled = option.state & State_Enabled;
    const bool toggled = option.state & State_On;
    const bool down = option.state & State_Sunken;
    const bool themed = style == kGuiStyleGradient && g_bThemeActive;
    const bool silver =
        style == kGuiStyleGradient && GuiDrawLayer::NearestColor(GuiDrawLayer::HighlightPlus10()) == QColor(188, 190, 201);
    bool hotRaised = false;

    // A lit button gets a frame and a fill: light when toggled, fixed warm colours when themed, a
    // deeper tint while pressed. A toggled button away from the pointer keeps frame and fill. A
    // plain one is tinted only outside the gradient style, where the bar's gradient shows through.
    if (enabled) {
      if (hot) {
        Frame(painter, r, silver ? GuiDrawLayer::GetBorderColor(g_nVisualStyle) : GuiDrawLayer::HighlightPlus10());
        QColor fill;
        if (toggled) fill = GuiDrawLayer::HighlightTintLight();
        else if (themed) fill = down ? QColor(249, 200, 102) : QColor(252, 230, 186);
        else fill = down ? GuiDrawLayer::HighlightTintMedium() : GuiDrawLayer::HighlightTintLight();
        painter.fillRect(r.adjusted(1, 1, -1, -1), fill);
        // Only a lit button that is neither toggled nor pressed draws its icon raised.
        hotRaised = !toggled && !down;
      } else if (toggled) {
        Frame(painter, r, GuiDrawLayer::HighlightPlus10());
        painter.fillRect(r.adjusted(1, 1, -1, -1), themed ? QColor(249, 200, 102) : GuiDrawLayer::HighlightTintLight());
      } else if (style != kGuiStyleGradient) {
        painter.fillRect(r, GuiDrawLayer::LightFaceTint());
      }
    }

    // Icons come at the bar's icon size; a button without one gets only its frame and fill.
    const QPixmap pixmap = option.icon.pixmap(bar.iconSize());
    if (pixmap.isNull()) return;
    const QColor shadow = GuiDrawLayer::GetBorderColor(kGuiStyleFlat);
    if (!enabled) {
      // A disabled icon becomes a silhouette in the flat border colour, at the normal 2-right,
      // 4-down spot.
      painter.drawPixmap(r.left() + 2, r.top() + 4, GuiIconSilhouette(pixmap, shadow));
    } else if (hotRaised && g_nVisualStyle != kGuiStyleGradient) {
      // Raised: the shadow one pixel down-right and the icon one pixel up-left of the normal spot,
      // at (3, 5) and (1, 3). This tests the global style, not the bar's.
      painter.drawPixmap(r.left() + 3, r.top() + 5, GuiIconSilhouette(pixmap, shadow));
      painter.drawPixmap(r.left() + 1, r.top() + 3, pixmap);
    } else {
      painter.drawPixmap(r.left() + 2, r.top() + 4, pixmap);
    }
  }
};

CGuiToolBarWnd::CGuiToolBarWnd(const QString& title, QWidget* parent, int id)
    : CGuiBar(id, parent), m_nStyle(kGuiStyleFlat) {
  setObjectName(QStringLiteral("CGuiToolBarWnd"));
  setWindowTitle(title);
  setProperty("controlId", kGuiToolBarId);
  SetBarStyle(kCbrsAlignTop | kCbrsSizeDynamic);
  // One style object serves the bar and every widget it creates; the bar deletes it in its
  // destructor.
  m_style = new CGuiToolBarStyle;
  setStyle(m_style);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContextMenuPolicy(Qt::PreventContextMenu);  // the bar shows no menu of its own
  m_hotTimer.setInterval(kHoverInterval);
  connect(&m_hotTimer, &QTimer::timeout, this, &CGuiToolBarWnd::HotTick);
}

CGuiToolBarWnd::~CGuiToolBarWnd() {
  // The buttons use the style; they go first.
  for (const Item& item : std::as_const(m_items)) delete item.widget;
  m_items.clear();
  // The bar lets go of the style before it is deleted, so no widget still refers to it.
  setStyle(nullptr);
  delete m_style;
}

QAction* CGuiToolBarWnd::addSeparator() {
  // Separators also go through addAction, so actionEvent creates their widget like any other.
  auto* action = new QAction(this);
  action->setSeparator(true);
  addAction(action);
  return action;
}

QWidget* CGuiToolBarWnd::widgetForAction(QAction* action) const {
  // Linear search; null for an action that is not on this bar.
  for (const Item& item : m_items)
    if (item.action == action) return item.widget;
  return nullptr;
}

QToolButton* CGuiToolBarWnd::ButtonFor(QAction* action) const { return qobject_cast<QToolButton*>(widgetForAction(action)); }

void CGuiToolBarWnd::setIconSize(const QSize& size) {
  // Kept for buttons created later, as well as applied to the current ones.
  m_iconSize = size;
  for (const Item& item : std::as_const(m_items))
    if (auto* button = qobject_cast<QToolButton*>(item.widget)) button->setIconSize(size);
  Relayout();
  updateGeometry();
}

void CGuiToolBarWnd::SetVisualStyle(int style) {
  m_nStyle = style;
  update();
}

void CGuiToolBarWnd::actionEvent(QActionEvent* event) {
  QAction* action = event->action();
  switch (event->type()) {
    case QEvent::ActionAdded: {
      QWidget* widget = nullptr;
      if (action->isSeparator()) {
        widget = new ToolBarSeparator(this);
      } else {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(false);  // lit by the bar's hot tracking alone
        button->setIconSize(m_iconSize);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMouseTracking(true);
        // The bar filters each button's events to follow the pointer and presses on it.
        button->installEventFilter(this);
        widget = button;
      }
      widget->setStyle(m_style);
      widget->setVisible(action->isVisible());
      // Inserted before the given action, or appended when there is none or it is not found.
      int at = static_cast<int>(m_items.size());
      if (QAction* before = event->before())
        for (int i = 0; i < m_items.size(); ++i)
          if (m_items[i].action == before) at = i;
      m_items.insert(at, {action, widget});
      break;
    }
    case QEvent::ActionRemoved:
      for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].action == action) {
          delete m_items[i].widget;
          m_items.removeAt(i);
          break;
        }
      // Indices after the removed item shift, so the hot index and rect are cleared.
      m_nHotIndex = -1;
      m_rcHot = QRect();
      break;
    case QEvent::ActionChanged:
      if (QWidget* widget = widgetForAction(action)) widget->setVisible(action->isVisible());
      break;
    default: break;
  }
  // Every action event lays out again, refreshes the size hint and has the dock frame lay out.
  Relayout();
  updateGeometry();
  if (DockBar() && DockBar()->Frame()) DockBar()->Frame()->RecalcLayout();
  update();
}

// ------------------------------------------------------------------------------ layout

bool CGuiToolBarWnd::Vertical() const { return !IsFloating() && (BarStyle() & kCbrsOrientVert); }

QMargins CGuiToolBarWnd::Margins(bool vertical, bool floating) const {
  // kBorder on every side, plus the gripper's extent on the leading side (top when vertical, left
  // when horizontal), but not when floating, where no gripper is drawn.
  const int grip = floating ? 0 : kGripperExtent;
  return vertical ? QMargins(kBorder, kBorder + grip, kBorder, kBorder) : QMargins(kBorder + grip, kBorder, kBorder, kBorder);
}

QSize CGuiToolBarWnd::ItemSize(const Item& item, bool vertical) const {
  const QSize button = ButtonSize();
  if (!item.action->isSeparator()) return button;
  // A separator takes kSeparatorExtent along the bar and a button's size across it.
  return vertical ? QSize(button.width(), kSeparatorExtent) : QSize(kSeparatorExtent, button.height());
}

// One pass both measures and places. Vertically it stacks one column. Horizontally it fills rows
// and wraps when the next item would pass wrap, never wrapping a row's first item. Hidden actions
// take no space, and an empty bar still measures one button. Example: wrap 50 with 23-wide buttons
// gives two per row (46), and the third starts a new row.
QSize CGuiToolBarWnd::Layout(int wrap, bool vertical, bool floating, bool apply) {
  const QMargins m = Margins(vertical, floating);
  int x = 0, y = 0, rowHeight = 0, width = 0;
  for (const Item& item : std::as_const(m_items)) {
    if (!item.action->isVisible()) continue;
    const QSize s = ItemSize(item, vertical);
    QPoint at;
    if (vertical) {
      at = QPoint(0, y);
      y += s.height();
      width = std::max(width, s.width());
    } else {
      if (x > 0 && x + s.width() > wrap) {
        x = 0;
        y += rowHeight;
        rowHeight = 0;
      }
      at = QPoint(x, y);
      x += s.width();
      rowHeight = std::max(rowHeight, s.height());
      width = std::max(width, x);
    }
    // Positions are offset by the margins, so items start past the gripper and the border.
    if (apply) item.widget->setGeometry(QRect(at + QPoint(m.left(), m.top()), s));
  }
  QSize content = vertical ? QSize(width, y) : QSize(width, y + rowHeight);
  if (content.isEmpty()) content = ButtonSize();
  return content.grownBy(m);
}

void CGuiToolBarWnd::Relayout() {
  const QMargins m = Margins(Vertical(), IsFloating());
  // Wrap is the width inside the margins, at least 1, so even a very narrow bar places one item
  // per row.
  Layout(std::max(width() - m.left() - m.right(), 1), Vertical(), IsFloating(), true);
}

QSize CGuiToolBarWnd::CalcFixedLayout(bool stretch, bool horz) {
  // A horizontal dock measures one unwrapped row, a vertical dock one column; stretch sets the
  // docked length to 32767.
  return CalcLayout((stretch ? kLmStretch : 0u) | (horz ? kLmHorzDock : kLmVertDock), -1);
}

QSize CGuiToolBarWnd::CalcDynamicLayout(int length, unsigned mode) { return CalcLayout(mode, length); }

QSize CGuiToolBarWnd::CalcLayout(unsigned mode, int length) {
  // Docked queries without the MRU flag are answered here, unwrapped.
  if ((mode & (kLmHorzDock | kLmVertDock)) && !(mode & kLmMruWidth)) {
    const bool horz = (mode & kLmHorzDock) != 0;
    QSize size = Layout(32767, !horz, false, false);
    if (mode & kLmStretch) (horz ? size.rwidth() : size.rheight()) = 32767;
    return size;
  }
  // Floating sizes use floating margins. The MRU flag reuses the last committed width, a Y length
  // searches for a wrap, and any other non-negative length is taken as the whole width.
  const QMargins m = Margins(false, true);
  const int inset = m.left() + m.right();
  int wrap = 32767;
  if (mode & kLmMruWidth) {
    wrap = m_nMRUWidth - inset;
  } else if (mode & kLmLengthY) {
    // The widest arrangement that is at least as tall as asked, by halving the wrap.
    const int widest = Layout(32767, false, true, false).width() - inset;
    // lo rises to the largest wrap whose height still reaches length, assuming height does not
    // grow as wrap grows; if no wrap reaches it, lo stays 1.
    int lo = 1, hi = std::max(widest, 1);
    while (lo < hi) {
      const int mid = (lo + hi + 1) / 2;
      if (Layout(mid, false, true, false).height() >= length)
        lo = mid;
      else
        hi = mid - 1;
    }
    wrap = lo;
  } else if (length >= 0) {
    wrap = length - inset;
  }
  const QSize size = Layout(std::max(wrap, 1), false, true, (mode & kLmCommit) != 0);
  // Only a committing call records the width that later MRU-width queries reuse.
  if (mode & kLmCommit) m_nMRUWidth = size.width();
  return size;
}

QSize CGuiToolBarWnd::sizeHint() const {
  // Layout is not const; with apply false it moves no widget, so this cast changes no state.
  return const_cast<CGuiToolBarWnd*>(this)->Layout(32767, Vertical(), IsFloating(), false);
}

void CGuiToolBarWnd::resizeEvent(QResizeEvent* event) {
  CGuiBar::resizeEvent(event);
  Relayout();
  update();  // the gradients span the whole bar
}

// Docked bars only: the strip along the leading edge, border plus gripper deep.
QRect CGuiToolBarWnd::GripperArea() const {
  if (IsFloating()) return QRect();
  if (Vertical()) return QRect(0, 0, width(), kBorder + kGripperExtent);
  return QRect(0, 0, kBorder + kGripperExtent, height());
}

QRect CGuiToolBarWnd::ClientArea() const { return rect().marginsRemoved(Margins(Vertical(), IsFloating())); }

bool CGuiToolBarWnd::IsGripper(const QPoint& local) const { return GripperArea().contains(local); }

// Hit-tests visible buttons in bar coordinates; separators never count.
QAction* CGuiToolBarWnd::ButtonAt(const QPoint& pos) const {
  for (const Item& item : m_items)
    if (!item.action->isSeparator() && item.widget->isVisible() && item.widget->geometry().contains(pos))
      return item.action;
  return nullptr;
}

// ---------------------------------------------------------------------------- mouse

bool CGuiToolBarWnd::IsHot(const QWidget* button) const {
  // Hot only while the rect TrackHot recorded still equals the button's geometry, so a relayout
  // that moves the button drops its hot state.
  if (m_nHotIndex < 0 || m_nHotIndex >= m_items.size() || m_rcHot.isEmpty()) return false;
  return m_items[m_nHotIndex].widget == button && m_rcHot == button->geometry();
}

bool CGuiToolBarWnd::IsLit(const QWidget* button) const {
  // A disabled button is never lit, even under the pointer.
  return button && button == m_underPointer && button->isEnabled();
}

void CGuiToolBarWnd::SetUnderPointer(QWidget* button) {
  // The old and the new button both repaint, so the light moves.
  if (button == m_underPointer) return;
  if (m_underPointer) m_underPointer->update();
  m_underPointer = button;
  if (button) button->update();
}

void CGuiToolBarWnd::TrackHot(const QPoint& pos) {
  // Tracking is skipped while the owning window is inactive or the bar is disabled, and the timer
  // is not restarted then.
  if (!GuiOwnerWindowActive(this) || !isEnabled()) return;
  for (int i = 0; i < m_items.size(); ++i) {
    const Item& item = m_items[i];
    if (item.action->isSeparator() || !item.widget->isVisible()) continue;
    const QRect r = item.widget->geometry();
    if (!r.contains(pos)) continue;
    // A new hot button repaints the old one and records its rect as both the current and the last
    // hot rect.
    if (i != m_nHotIndex) {
      if (QWidget* old = m_nHotIndex >= 0 && m_nHotIndex < m_items.size() ? m_items[m_nHotIndex].widget : nullptr)
        old->update();
      m_nHotIndex = i;
      m_rcHot = m_rcLastHot = r;
      item.widget->update();
    } else {
      // The hot index stays when the pointer leaves: back on the same button,
      // the bar's own processing of the move repaints it.
      m_rcHot = r;
    }
  }
  // Restarting on every move delays HotTick until 250 ms after the last tracked move.
  m_hotTimer.start(kHoverInterval);
}

void CGuiToolBarWnd::HotTick() {
  // While the pointer is still inside the hot rect the timer keeps running. Outside it, the press
  // is cleared, the timer stops and the old rect repaints at once.
  if (m_rcHot.contains(mapFromGlobal(QCursor::pos()))) return;
  m_bPressed = false;
  m_hotTimer.stop();
  const QRect was = m_rcHot;
  m_rcHot = QRect();
  if (!was.isEmpty()) repaint(was);
}

void CGuiToolBarWnd::Released() {
  // Only a release after a press recorded here shortens the next check to 10 ms.
  if (!m_bPressed) return;
  m_bPressed = false;
  m_hotTimer.start(kAfterReleaseInterval);
}

bool CGuiToolBarWnd::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QToolButton*>(watched);
  // Only the bar's own tool buttons are handled here; other objects go to the base filter.
  if (!button || button->parentWidget() != this) return CGuiBar::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseMove:
      // Button coordinates are mapped into the bar's, since item rects are in bar coordinates.
      TrackHot(button->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));
      SetUnderPointer(button);
      break;
    case QEvent::Leave:
      // A leave clears the light only when it comes from the lit button itself.
      if (button == m_underPointer) SetUnderPointer(nullptr);
      break;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) m_bPressed = true;
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Released();
      break;
    case QEvent::MouseButtonDblClick:
      return true;  // double clicks on the bar do nothing
    default: break;
  }
  // Returning false lets the button see every event except double clicks.
  return false;
}

bool CGuiToolBarWnd::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::HoverMove:
    case QEvent::HoverEnter: {
      // The size-all arrow over the gripper strip.
      const QPoint pos = static_cast<QHoverEvent*>(event)->position().toPoint();
      if (GripperArea().contains(pos)) setCursor(Qt::SizeAllCursor);
      else unsetCursor();
      // The pointer coming onto the bar repaints nothing: its buttons are lit
      // by the bar's processing of the pointer's moves.
      return event->type() == QEvent::HoverEnter || CGuiBar::event(event);
    }
    // Hover leave is swallowed.
    case QEvent::HoverLeave: return true;
    case QEvent::Leave:
      // Leaving the bar clears the lit button.
      SetUnderPointer(nullptr);
      return CGuiBar::event(event);
    default: return CGuiBar::event(event);
  }
}

void CGuiToolBarWnd::mouseMoveEvent(QMouseEvent* event) {
  TrackHot(event->position().toPoint());
  QAction* action = ButtonAt(event->position().toPoint());
  // A move over a gap or the gripper finds no button and clears the lit one.
  SetUnderPointer(action ? widgetForAction(action) : nullptr);
  CGuiBar::mouseMoveEvent(event);
}

void CGuiToolBarWnd::mousePressEvent(QMouseEvent* event) {
  CGuiBar::mousePressEvent(event);  // drags by the gripper
  if (event->button() == Qt::LeftButton) m_bPressed = true;
}

void CGuiToolBarWnd::mouseReleaseEvent(QMouseEvent* event) {
  CGuiBar::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) Released();
}

void CGuiToolBarWnd::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();  // double clicks on the bar, its gripper too, do nothing
}

void CGuiToolBarWnd::changeEvent(QEvent* event) {
  CGuiBar::changeEvent(event);
  // The colours come from the palette, so a palette change repaints the bar and has the dock frame
  // lay out again.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    update();
    if (DockBar() && DockBar()->Frame()) DockBar()->Frame()->RecalcLayout();
  }
}

// ---------------------------------------------------------------------------- paint

void CGuiToolBarWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = rect();
  // The border in the face colour, with a line along the bottom in the gradient style.
  painter.fillRect(r, GuiDrawLayer::GetFaceColor(m_nStyle));
  if (m_nStyle == kGuiStyleGradient) {
    painter.setPen(GuiDrawLayer::GetBorderColor(m_nStyle));
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  }

  // Docked bars paint the gripper strip: in the gradient style a gradient, with a bottom line when
  // horizontal, otherwise a light tint. The dots or lines come from the style's handle primitive.
  const QRect grip = GripperArea();
  if (!grip.isEmpty()) {
    if (m_nStyle == kGuiStyleGradient) {
      CGradient gradient(grip.size());
      if (Vertical()) gradient.PrepareUp(m_nStyle, GuiDrawLayer::MenuFaceTint());
      else gradient.PrepareFace(m_nStyle, GuiDrawLayer::MenuFaceTint());
      gradient.Draw(painter, grip);
      if (!Vertical()) {
        painter.setPen(GuiDrawLayer::GetBorderColor(m_nStyle));
        painter.drawLine(grip.left(), grip.bottom(), grip.right(), grip.bottom());
      }
    } else {
      painter.fillRect(grip, GuiDrawLayer::LightFaceTint());
    }
    QStyleOption option;
    option.initFrom(this);
    option.rect = grip;
    // The flag tells DrawGripper which way the marks run.
    if (!Vertical()) option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, this);
  }

  const QRect client = ClientArea();
  // The client area inside the margins gets its own gradient, based on the highlight tint when a
  // theme is active; the flat style gives it a light tint. Buttons paint over it.
  if (m_nStyle == kGuiStyleGradient) {
    const QColor base = g_bThemeActive ? GuiDrawLayer::HighlightTintLight() : GuiDrawLayer::MenuFaceTint();
    CGradient gradient(client.size());
    if (Vertical()) gradient.PrepareUp(m_nStyle, base);
    else gradient.PrepareFace(m_nStyle, base);
    gradient.Draw(painter, client);
  } else {
    painter.fillRect(client, GuiDrawLayer::LightFaceTint());
  }
}
