#include "toolkit/guitoolbar.h"

#include <QActionEvent>
#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QStatusTipEvent>
#include <QStyleOptionToolBar>
#include <QToolButton>
#include <QToolTip>

#include "toolkit/colors.h"
#include "toolkit/gradient.h"

namespace {

constexpr int kHoverInterval = 250;
constexpr int kAfterReleaseInterval = 10;
constexpr int kGripperExtent = 9;
constexpr int kSeparatorExtent = 8;

// Fixes the metrics the bar's layout asks for, so the gripper strip and the button
// slots have the sizes the painting expects whatever the application style.
class ToolBarLayoutStyle : public QProxyStyle {
public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_ToolBarHandleExtent: return kGripperExtent;
      case PM_ToolBarFrameWidth: return 1;
      case PM_ToolBarItemMargin: return 1;
      case PM_ToolBarItemSpacing: return 0;
      case PM_ToolBarSeparatorExtent: return kSeparatorExtent;
      case PM_ToolBarIconSize: return 16;
      default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

QPixmap Silhouette(const QPixmap& source, const QColor& colour) {
  QPixmap shape(source.size());
  shape.fill(Qt::transparent);
  QPainter p(&shape);
  p.drawPixmap(0, 0, source);
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(shape.rect(), colour);
  return shape;
}

void Frame(QPainter& painter, const QRect& r, const QColor& colour) {
  painter.setPen(colour);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace

CGuiToolBar::CGuiToolBar(const QString& title, QWidget* parent)
    : QToolBar(title, parent), m_nStyle(kGuiStyleFlat) {
  setObjectName(QStringLiteral("CGuiToolBar"));
  setProperty("controlId", kGuiToolBarId);
  m_layoutStyle = new ToolBarLayoutStyle;
  setStyle(m_layoutStyle);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setContextMenuPolicy(Qt::PreventContextMenu);  // the bar shows no menu of its own
  setIconSize(QSize(16, 16));
  m_hotTimer.setInterval(kHoverInterval);
  connect(&m_hotTimer, &QTimer::timeout, this, &CGuiToolBar::HotTick);
  connect(this, &QToolBar::iconSizeChanged, this, &CGuiToolBar::FitSlots);
  connect(this, &QToolBar::orientationChanged, this, &CGuiToolBar::FitSlots);
  connect(this, &QToolBar::topLevelChanged, this, [this] { update(); });
}

CGuiToolBar::~CGuiToolBar() {
  setStyle(nullptr);  // widgets keep no owning reference to a style
  delete m_layoutStyle;
}

void CGuiToolBar::SetVisualStyle(int style) {
  m_nStyle = style;
  update();
}

QList<CGuiToolBar::Item> CGuiToolBar::Items() const {
  QList<Item> items;
  for (QAction* action : actions())
    if (QWidget* w = widgetForAction(action)) items.append({action, w});
  return items;
}

void CGuiToolBar::FitSlots() {
  const QSize button = iconSize() + QSize(7, 7);
  for (const Item& item : Items()) {
    if (item.action->isSeparator()) {
      // Slot only across the bar; it stretches along the other side.
      if (Vertical()) {
        item.widget->setMinimumSize(0, kSeparatorExtent);
        item.widget->setMaximumSize(QWIDGETSIZE_MAX, kSeparatorExtent);
      } else {
        item.widget->setMinimumSize(kSeparatorExtent, 0);
        item.widget->setMaximumSize(kSeparatorExtent, QWIDGETSIZE_MAX);
      }
    } else if (qobject_cast<QToolButton*>(item.widget)) {
      item.widget->setFixedSize(button);
    }
  }
  update();
}

void CGuiToolBar::actionEvent(QActionEvent* event) {
  QToolBar::actionEvent(event);
  if (event->type() == QEvent::ActionAdded) {
    if (QWidget* w = widgetForAction(event->action())) {
      // The slot keeps its place in the layout; the bar paints it and takes its input.
      if (qobject_cast<QToolButton*>(w) || event->action()->isSeparator()) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->installEventFilter(this);
      }
    }
    FitSlots();
  } else if (event->type() == QEvent::ActionRemoved) {
    if (event->action() == m_downAction) m_downAction = nullptr;
    m_nHotIndex = -1;
    m_rcHot = QRect();
  }
  update();
}

bool CGuiToolBar::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint) return true;  // painted by the bar
  return QToolBar::eventFilter(watched, event);
}

QRect CGuiToolBar::GripperArea() const {
  const QRect client = ClientArea();
  if (Vertical()) return QRect(0, 0, width(), client.top());
  return QRect(0, 0, client.left(), height());
}

QRect CGuiToolBar::ClientArea() const {
  QRect r = rect();
  // The layout leaves room for the gripper only on a movable bar of a main window.
  if (!isMovable() || !qobject_cast<QMainWindow*>(parentWidget())) return r.adjusted(1, 1, -1, -1);
  QStyleOptionToolBar option;
  initStyleOption(&option);
  const QRect handle = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
  if (Vertical()) r.setTop(handle.bottom() + 1);
  else r.setLeft(handle.right() + 1);
  return r;
}

QAction* CGuiToolBar::ButtonAt(const QPoint& pos) const {
  for (const Item& item : Items())
    if (!item.action->isSeparator() && item.widget->isVisible() && item.widget->geometry().contains(pos))
      return item.action;
  return nullptr;
}

bool CGuiToolBar::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      if (QAction* action = ButtonAt(help->pos())) QToolTip::showText(help->globalPos(), action->toolTip(), this);
      else QToolTip::hideText();
      return true;
    }
    case QEvent::HoverMove:
    case QEvent::HoverEnter: {
      // The size-all arrow over the gripper strip.
      const QPoint pos = static_cast<QHoverEvent*>(event)->position().toPoint();
      const bool result = QToolBar::event(event);
      if (isMovable() && GripperArea().contains(pos)) setCursor(Qt::SizeAllCursor);
      else unsetCursor();
      return result;
    }
    default: return QToolBar::event(event);
  }
}

void CGuiToolBar::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (isActiveWindow() && isEnabled()) {
    const QList<Item> items = Items();
    for (int i = 0; i < items.size(); ++i) {
      const Item& item = items[i];
      if (item.action->isSeparator() || !item.widget->isVisible()) continue;
      const QRect r = item.widget->geometry();
      if (!r.contains(pos)) continue;
      if (i != m_nHotIndex) {
        m_nHotIndex = i;
        update(r);
        m_rcHot = m_rcLastHot = r;
        QStatusTipEvent tip(item.action->statusTip());
        QApplication::sendEvent(this, &tip);
      } else {
        m_rcHot = r;
      }
    }
    m_hotTimer.start(kHoverInterval);
  }
  if (m_downAction) {
    const QWidget* w = widgetForAction(m_downAction);
    const bool inside = w && w->geometry().contains(pos);
    if (inside != m_bDownInside) {
      m_bDownInside = inside;
      if (w) update(w->geometry());
    }
  }
  QToolBar::mouseMoveEvent(event);
}

void CGuiToolBar::HotTick() {
  if (m_rcHot.contains(mapFromGlobal(QCursor::pos()))) return;
  m_bPressed = false;
  m_hotTimer.stop();
  if (!m_rcHot.isEmpty()) repaint(m_rcHot);
  m_rcHot = QRect();
}

void CGuiToolBar::mousePressEvent(QMouseEvent* event) {
  QToolBar::mousePressEvent(event);  // drags by the gripper
  if (event->button() != Qt::LeftButton) return;
  m_bPressed = true;
  QAction* action = ButtonAt(event->position().toPoint());
  if (action && action->isEnabled()) {
    m_downAction = action;
    m_bDownInside = true;
    update(widgetForAction(action)->geometry());
  }
}

void CGuiToolBar::mouseReleaseEvent(QMouseEvent* event) {
  QToolBar::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  QAction* action = m_downAction;
  const QWidget* slot = action ? widgetForAction(action) : nullptr;
  const bool inside = slot && slot->geometry().contains(event->position().toPoint());
  m_downAction = nullptr;
  m_bDownInside = false;
  if (action) {
    if (QWidget* w = widgetForAction(action)) update(w->geometry());
    if (inside && action->isEnabled()) action->trigger();
  }
  if (m_bPressed) {
    m_bPressed = false;
    m_hotTimer.start(kAfterReleaseInterval);
  }
}

void CGuiToolBar::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CGuiToolBar::changeEvent(QEvent* event) {
  QToolBar::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    update();
    if (parentWidget()) parentWidget()->updateGeometry();
  }
}

void CGuiToolBar::resizeEvent(QResizeEvent* event) {
  QToolBar::resizeEvent(event);
  update();  // the gradients span the whole bar
}

void CGuiToolBar::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  PaintFrameAndGripper(painter);
  painter.save();
  painter.setClipRect(ClientArea());
  bool silver = false;
  PaintBackground(painter, silver);
  const QRect clip = event->rect();
  const QList<Item> items = Items();
  QRect previous;
  for (int i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    if (!item.widget->isVisible()) continue;
    const QRect r = item.widget->geometry();
    if (item.action->isSeparator()) {
      PaintSeparator(painter, r, previous);
    } else if (r.intersects(clip)) {
      PaintButton(painter, i, item, silver);
    }
    previous = r;
  }
  painter.restore();
}

void CGuiToolBar::PaintFrameAndGripper(QPainter& painter) const {
  const QRect r = rect();
  painter.fillRect(r, GuiDrawLayer::GetFaceColor(m_nStyle));
  if (m_nStyle == kGuiStyleGradient) {
    painter.setPen(GuiDrawLayer::GetBorderColor(m_nStyle));
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  }

  const QRect grip = GripperArea();
  if (grip.isEmpty()) return;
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
  if (isFloating()) return;

  const int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
  if (m_nStyle == kGuiStyleGradient) {
    const QColor light = GuiDrawLayer::SysHighlight(), dark = GuiDrawLayer::GetBorderColor(m_nStyle);
    auto dot = [&](int x, int y) {
      painter.fillRect(x + 1, y + 1, 2, 2, light);
      painter.fillRect(x, y, 2, 2, dark);
    };
    if (Vertical())
      for (int x = left + 4; x < right - 2; x += 4) dot(x, top + 3);
    else
      for (int y = top + 7; y < bottom - 4; y += 4) dot(left + 5, y);
  } else {
    painter.setPen(GuiDrawLayer::SysShadow());
    if (Vertical())
      for (int x = left + 2; x < right - 2; x += 2) painter.drawLine(x, top + 2, x, top + 4);
    else
      for (int y = top + 6; y < bottom - 3; y += 2) painter.drawLine(left + 4, y, left + 6, y);
  }
}

void CGuiToolBar::PaintBackground(QPainter& painter, bool& silver) const {
  const QRect client = ClientArea();
  if (m_nStyle == kGuiStyleGradient) {
    silver = GuiDrawLayer::NearestColor(GuiDrawLayer::HighlightPlus10()) == QColor(188, 190, 201);
    const QColor base = g_bThemeActive ? GuiDrawLayer::HighlightTintLight() : GuiDrawLayer::MenuFaceTint();
    CGradient gradient(client.size());
    if (Vertical()) gradient.PrepareUp(m_nStyle, base);
    else gradient.PrepareFace(m_nStyle, base);
    gradient.Draw(painter, client);
  } else {
    painter.fillRect(client, GuiDrawLayer::LightFaceTint());
  }
}

void CGuiToolBar::PaintButton(QPainter& painter, int index, const Item& item, bool silver) const {
  const QRect r = item.widget->geometry();
  const QAction* action = item.action;
  const bool enabled = action->isEnabled();
  const bool toggled = action->isCheckable() && action->isChecked();
  const bool down = action == m_downAction && m_bDownInside;
  const bool hot = index == m_nHotIndex && !m_rcHot.isEmpty() && m_rcHot == r;
  const bool themed = m_nStyle == kGuiStyleGradient && g_bThemeActive;
  bool hotRaised = false;

  if (enabled) {
    if (hot) {
      Frame(painter, r, silver ? GuiDrawLayer::GetBorderColor(g_nVisualStyle) : GuiDrawLayer::HighlightPlus10());
      QColor fill;
      if (toggled) fill = GuiDrawLayer::HighlightTintLight();
      else if (themed) fill = down ? QColor(249, 200, 102) : QColor(252, 230, 186);
      else fill = down ? GuiDrawLayer::HighlightTintMedium() : GuiDrawLayer::HighlightTintLight();
      painter.fillRect(r.adjusted(1, 1, -1, -1), fill);
      hotRaised = !toggled && !down;
    } else if (toggled) {
      Frame(painter, r, GuiDrawLayer::HighlightPlus10());
      painter.fillRect(r.adjusted(1, 1, -1, -1), themed ? QColor(249, 200, 102) : GuiDrawLayer::HighlightTintLight());
    } else if (m_nStyle != kGuiStyleGradient) {
      painter.fillRect(r, GuiDrawLayer::LightFaceTint());
    }
  }

  const QPixmap pixmap = action->icon().pixmap(iconSize());
  if (pixmap.isNull()) return;
  if (!enabled) {
    painter.drawPixmap(r.left() + 2, r.top() + 4, Silhouette(pixmap, GuiDrawLayer::GetBorderColor(kGuiStyleFlat)));
  } else if (hotRaised && g_nVisualStyle != kGuiStyleGradient) {
    painter.drawPixmap(r.left() + 3, r.top() + 5, Silhouette(pixmap, GuiDrawLayer::GetBorderColor(kGuiStyleFlat)));
    painter.drawPixmap(r.left() + 1, r.top() + 3, pixmap);
  } else {
    painter.drawPixmap(r.left() + 2, r.top() + 4, pixmap);
  }
}

void CGuiToolBar::PaintSeparator(QPainter& painter, const QRect& rect, const QRect& previous) const {
  const bool gradient = m_nStyle == kGuiStyleGradient;
  painter.setPen(GuiDrawLayer::GetBorderColor(m_nStyle));
  if (!Vertical()) {
    const int x = rect.left() + rect.width() / 2 - 1;
    painter.drawLine(x, rect.top() + (gradient ? 4 : 1), x, rect.bottom() + 1 - (gradient ? 2 : 1));
    return;
  }
  const int top = previous.isValid() ? previous.bottom() + 1 : rect.top();
  const int y = top + rect.height() / 2 - 1;
  painter.drawLine(rect.left(), y, rect.right(), y);
  painter.setPen(GuiDrawLayer::MenuFaceTint());
  painter.drawLine(rect.left() + 2, y + 1, rect.right(), y + 1);
}
