#include "toolkit/menuhook.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QRegion>
#include <QScreen>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "toolkit/colors.h"
#include "toolkit/newmenu.h"

int g_nMenuColorIndex = 4;  // flat menus are never reported here
int g_nMenuVisualStyle = kGuiStyleFlat;
bool g_bMenuSystemDropShadow = false;

namespace {

constexpr const char* kSavedMargins = "OldMenuMargins";
constexpr const char* kWatchedForDestruction = "MenuHookWatched";

QRect s_pressedTitle;
bool s_pressedVertical = false;
QPointer<QMenu> s_pendingMenu;

QColor Pal(QPalette::ColorRole role) { return QGuiApplication::palette().color(QPalette::Active, role); }

// A one-pixel frame whose outer edge is (l, t)-(r, b), right and bottom exclusive.
void Frame(QPainter& p, int l, int t, int r, int b, const QColor& colour) {
  if (r <= l || b <= t) return;
  p.fillRect(l, t, r - l, 1, colour);
  p.fillRect(l, b - 1, r - l, 1, colour);
  p.fillRect(l, t, 1, b - t, colour);
  p.fillRect(r - 1, t, 1, b - t, colour);
}

// The application's windows that may lie under a popup, bottom first: the active
// window after the windows that own it, then the windows it owns (floating bars,
// modeless dialogs), which stay above their owner.
std::vector<QWidget*> WindowsUnder(const QWidget* popup) {
  QWidget* host = QApplication::activeWindow();
  if (!host || host == popup || host->windowType() == Qt::Popup)
    host = popup->parentWidget() ? popup->parentWidget()->window() : nullptr;
  std::vector<QWidget*> windows;
  for (QWidget* w = host; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
    windows.insert(windows.begin(), w);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != host && w->parentWidget() && w->parentWidget()->window() == host) windows.push_back(w);
  std::erase_if(windows, [popup](const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return w == popup || !w->isVisible() || w->isMinimized() || type == Qt::Popup || type == Qt::ToolTip;
  });
  return windows;
}

}  // namespace

// The screen under the popup, with the application's own windows drawn over it as
// they are now: the screen alone can still show a popup that has just closed (or
// anything else not yet repainted), as a window repaints what it uncovers only later.
QImage CNewMenuHook::UnderPopup(const QWidget* popup) {
  QScreen* screen = popup->screen();
  if (!screen) return QImage();
  const QRect g = popup->geometry();
  const QPoint at = g.topLeft() - screen->geometry().topLeft();
  const QPixmap shot = screen->grabWindow(0, at.x(), at.y(), g.width(), g.height());
  if (shot.isNull()) return QImage();
  QImage under(g.size(), QImage::Format_RGB32);
  QPainter painter(&under);
  painter.drawPixmap(under.rect(), shot);
  // Popups still open (a submenu's parent) lie over every window and show on the screen.
  QRegion popups;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != popup && w->isVisible() && w->windowType() == Qt::Popup) popups += w->geometry();
  for (QWidget* window : WindowsUnder(popup)) {
    const QRegion source =
        (QRegion(window->rect() & QRect(window->mapFromGlobal(g.topLeft()), g.size())) -
         popups.translated(-window->mapToGlobal(QPoint(0, 0))));
    if (source.isEmpty()) continue;
    window->render(&painter, window->mapToGlobal(source.boundingRect().topLeft()) - g.topLeft(), source,
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
  }
  return under;
}

QColor MenuSysColor(int index) {
  switch (index) {
    case 5: return Pal(QPalette::Base);
    default: return Pal(QPalette::Window);  // menu and menu bar
  }
}

// ---------------------------------------------------------------- themes

CMenuTheme::CMenuTheme(int id, int flags, bool systemDropShadow)
    : m_nId(id), m_nFlags(flags), m_bShadow(systemDropShadow),
      m_insets(systemDropShadow ? QMargins(2, 2, 2, 2) : QMargins(2, 2, 5, 6)) {
  const bool xp = id == 2 || id == 3;
  m_measure = xp ? &menupaint::XPMeasure : &menupaint::ClassicMeasure;
  m_item = xp ? &menupaint::XPItem : (id == 4 || id == 5) ? &menupaint::SpecialItem : &menupaint::ClassicItem;
  m_title = &menupaint::Title;
}

bool CMenuTheme::OnInitWindow(QWidget*, CMenuHookData& data) {
  if (!DrawsBorder()) return false;
  data.flags |= 0x02;
  return true;
}

void CMenuTheme::OnUninitWindow(QWidget*, CMenuHookData& data) { data.flags &= ~0x02; }

QRect CMenuTheme::OnCalcFrameRect(const QRect& window) const {
  if (!DrawsBorder()) return window;
  return window.adjusted(m_insets.left(), m_insets.top(), -m_insets.right(), -m_insets.bottom());
}

QRect CMenuTheme::OnWindowPosChanging(const QRect& geometry) const {
  if (!DrawsBorder()) return geometry;
  const int grow = m_bShadow ? -2 : 2;
  return QRect(geometry.x(), geometry.y() - 1, geometry.width() + grow, geometry.height() + grow);
}

bool CMenuTheme::OnNcPaint(QPainter& p, QSize size, CMenuHookData* data) const {
  if (!DrawsBorder()) return false;
  const int w = size.width(), h = size.height(), s = m_bShadow ? 0 : 4;
  Frame(p, 1, 1, w - 1 - s, h - 1 - s, MenuSysColor(g_nMenuColorIndex));
  Frame(p, 0, 0, w - s, h - s, GuiDrawLayer::SysHighlight());
  if (!m_bShadow) DrawShadow(p, size, data);
  return true;
}

bool CMenuTheme::OnEraseBkgnd(QPainter& p, const QRect& client, const CMenuHookData*) const {
  p.fillRect(client, MenuSysColor(4));
  return true;
}

// The shadow darkens the screen under the popup's right and bottom edges by k parts
// in 255. With the screen read when the popup showed, the darkened pixels are painted
// as they are; without it (a platform that does not let the screen be read) black is
// laid over at alpha k and the translucent popup lets the desktop show through.
void CMenuTheme::DrawShadow(QPainter& p, QSize size, const CMenuHookData* data) const {
  const int w = size.width(), h = size.height();
  const QImage* under = data && !data->under.isNull() && data->under.size() == size ? &data->under : nullptr;
  auto dark = [&](int x, int y, int k) {
    if (under)
      p.fillRect(x, y, 1, 1, GuiDrawLayer::DarkenColor(std::clamp(k, 0, 255), under->pixelColor(x, y)));
    else if (k > 0)
      p.fillRect(x, y, 1, 1, QColor(0, 0, 0, std::min(k, 255)));
  };
  for (int c = 1; c <= 4; ++c) {
    const int x = w - c;
    for (int y = 0; y < h - 4; ++y) {  // right edge, fading out again into the corner
      const int k = y < 4 ? 0 : y < 8 ? 3 * c * (y - 3) : 15 * c;
      dark(x, y, k);
    }
    for (int y = h - 4; y < h; ++y) dark(x, y, 15 * c - 3 * c * (y - (h - 5)) - 3 * (4 - c));
    const int y = h - c;
    for (int x2 = 0; x2 < w - 4; ++x2) {  // bottom edge
      const int k = x2 < 4 ? 0 : x2 < 8 ? 3 * c * (x2 - 3) : 15 * c;
      dark(x2, y, k);
    }
  }
}

bool CMenuThemeXP::OnNcPaint(QPainter& p, QSize size, CMenuHookData* data) const {
  if (!DrawsBorder()) return false;
  const int w = size.width(), h = size.height(), s = SystemDropShadow() ? 0 : 4;
  Frame(p, 1, 1, w - 1 - s, h - 1 - s, Pal(QPalette::Base));
  Frame(p, 0, 0, w - s, h - s, GuiDrawLayer::HighlightTintDark());
  if (!SystemDropShadow()) DrawShadow(p, size, data);
  p.fillRect(1, 1, 1, std::max(0, h - 4 - 1), GuiDrawLayer::GetFaceColor(kGuiStyleFlat));
  if (g_nMenuVisualStyle == kGuiStyleGradient && g_bThemeActive &&
      GuiDrawLayer::HighlightPlus10() != QColor(188, 190, 201))
    Frame(p, 0, 0, w, h, GuiDrawLayer::HighlightPlus10());
  // Leave the top (or left) edge open where the popup joins its pressed title.
  if (data && !data->titleGap.isNull()) {
    const QColor colour = MenuSysColor(g_nMenuColorIndex);
    const QRect t = data->titleGap;
    if (!data->titleVertical) {
      const int len = (t.right() + 1 - 5) - t.left() - 1;
      if (len > 0) p.fillRect(1, 0, len, 1, colour);
    } else {
      const int len = (t.bottom() + 1 - 3) - t.top() - 1;
      if (len > 0) p.fillRect(0, 1, 1, len, colour);
    }
  }
  return true;
}

bool CMenuThemeXP::OnEraseBkgnd(QPainter& p, const QRect& client, const CMenuHookData* data) const {
  p.fillRect(client, data && data->menu ? MenuSysColor(g_nMenuColorIndex) : MenuSysColor(4));
  return true;
}

// ---------------------------------------------------------------- popup style

class CNewMenuHook::MenuStyle : public QProxyStyle {
public:
  explicit MenuStyle(CNewMenuHook& hook) : m_hook(hook) {}

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (Themed(widget) && (metric == PM_MenuPanelWidth || metric == PM_MenuHMargin || metric == PM_MenuVMargin))
      return 0;  // the theme's insets are the menu's contents margins
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_PanelMenu && Themed(widget)) {
      CMenuTheme* theme = m_hook.CurrentTheme();
      CMenuHookData* data = m_hook.HookData(widget);
      painter->save();
      theme->OnEraseBkgnd(*painter, theme->OnCalcFrameRect(widget->rect()), data);
      if (!data || data->redraw) theme->OnNcPaint(*painter, widget->size(), data);
      painter->restore();
      return;
    }
    if (element == PE_FrameMenu && Themed(widget)) return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuEmptyArea && Themed(widget)) {
      CMenuTheme* theme = m_hook.CurrentTheme();
      theme->OnEraseBkgnd(*painter, theme->OnCalcFrameRect(widget->rect()), m_hook.HookData(widget));
      return;
    }
    if (element == CE_MenuItem) {
      const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
      const auto* menu = qobject_cast<const QMenu*>(widget);
      if (item && menu) {
        QAction* action = menu->actionAt(item->rect.center());
        if (action)
          for (CMenuItemPainter* p : m_hook.Painters())
            if (p->OnDrawItem(*painter, menu, action, *item)) return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    if (type == CT_MenuItem) {
      const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
      const auto* menu = qobject_cast<const QMenu*>(widget);
      if (item && menu) {
        // The option carries no action: find it by its text before any tab.
        const QString key = item->text.section(QLatin1Char('\t'), 0, 0);
        const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
        for (QAction* action : menu->actions()) {
          if (!action->isVisible() || action->isSeparator() != separator) continue;
          if (!separator && action->text().section(QLatin1Char('\t'), 0, 0) != key) continue;
          QSize measured;
          for (CMenuItemPainter* p : m_hook.Painters())
            if (p->OnMeasureItem(menu, action, *item, measured)) return measured;
          break;
        }
      }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
  }

private:
  bool Themed(const QWidget* widget) const {
    return widget && m_hook.CurrentTheme() && m_hook.CurrentTheme()->DrawsBorder() &&
           qobject_cast<const QMenu*>(widget);
  }

  CNewMenuHook& m_hook;
};

// ---------------------------------------------------------------- the hook

class CNewMenuHook::Filter : public QObject {
public:
  explicit Filter(CNewMenuHook& hook) : QObject(QCoreApplication::instance()), m_hook(hook) {}

  // The hook sees every event of the application first; a hooked popup's
  // events then go through the hook's own handling and on to the popup.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu) return false;
    m_hook.CallWndProcHook(menu, event);
    return m_hook.HookData(menu) && m_hook.MenuWindowProc(menu, event);
  }

  // Gives a menu the popup style and the current theme's insets, once.
  bool Style(QMenu* menu) {
    if (menu->style() == m_hook.PopupStyle()) return false;
    CMenuTheme* theme = m_hook.CurrentTheme();
    menu->setProperty(kSavedMargins, QVariant::fromValue(menu->contentsMargins()));
    menu->setAttribute(Qt::WA_TranslucentBackground, theme && !theme->SystemDropShadow());
    menu->setStyle(m_hook.PopupStyle());
    if (theme && theme->DrawsBorder()) menu->setContentsMargins(theme->Insets());
    return true;
  }

private:
  CNewMenuHook& m_hook;
};

// Built with the program's static objects; the filter goes on the application
// as soon as there is one.
CNewMenuHook g_NewMenuHook;

CNewMenuHook& CNewMenuHook::Instance() { return g_NewMenuHook; }

CNewMenuHook::CNewMenuHook() {
  const bool shadow = g_bMenuSystemDropShadow;
  AddTheme(new CMenuTheme(0, 1, shadow));
  AddTheme(new CMenuTheme(1, 0, shadow));
  AddTheme(new CMenuThemeXP(2, 1, shadow));
  AddTheme(new CMenuThemeXP(3, 0, shadow));
  AddTheme(new CMenuTheme(4, 1, shadow));
  AddTheme(new CMenuTheme(5, 0, shadow));
  SelectTheme(2);
  m_filter.reset(new Filter(*this));
  m_filter->setParent(nullptr);  // lives as long as the hook, not the application
  if (QCoreApplication::instance())
    InstallFilter();
  else
    qAddPreRoutine(&CNewMenuHook::InstallOnApplication);  // used before the application exists
}

void CNewMenuHook::InstallOnApplication() {
  CNewMenuHook& hook = Instance();
  if (QCoreApplication::instance() && hook.m_filter) hook.InstallFilter();
}

void CNewMenuHook::InstallFilter() {
  // The application takes no filter of another thread: the hook was made off the
  // user-interface thread and can frame no popup.
  if (m_filter->thread() != QCoreApplication::instance()->thread()) {
    errno = EPERM;  // the failure's own reason, as a failed installation would leave it
    ShowLastErrorBox();
    throw std::bad_alloc();
  }
  QCoreApplication::instance()->installEventFilter(m_filter.get());
}

void ShowLastErrorBox() {
  const int code = errno;
  if (code == 0) return;
  std::string text;
  if (strerrordesc_np(code)) {  // null for a code the system has no text for
    text = std::strerror(code);
  } else {
    char line[64];
    std::snprintf(line, sizeof line, "Error message 0x%lx not found", static_cast<unsigned long>(code));
    text = line;
  }
  plat::MessageBox(text, "Error", plat::MB_ICONINFORMATION);
}

CNewMenuHook::~CNewMenuHook() {
  if (QCoreApplication::instance() && m_filter) QCoreApplication::instance()->removeEventFilter(m_filter.get());
  while (!m_themes.empty()) m_themes.pop_back();
}

bool CNewMenuHook::AddTheme(CMenuTheme* theme) {
  if (!theme) return false;
  for (const auto& t : m_themes)
    if (t.get() == theme) return false;
  m_themes.emplace_back(theme);
  return true;
}

std::unique_ptr<CMenuTheme> CNewMenuHook::RemoveTheme(int id) {
  for (auto it = m_themes.begin(); it != m_themes.end(); ++it) {
    if ((*it)->Id() != id) continue;
    std::unique_ptr<CMenuTheme> theme = std::move(*it);
    m_themes.erase(it);
    if (m_pCurrent == theme.get()) m_pCurrent = nullptr;
    return theme;
  }
  return nullptr;
}

CMenuTheme* CNewMenuHook::FindTheme(int id) const {
  for (const auto& t : m_themes)
    if (t->Id() == id) return t.get();
  return nullptr;
}

bool CNewMenuHook::SelectTheme(int id) {
  CMenuTheme* theme = FindTheme(id);
  if (!theme) return false;
  m_pCurrent = theme;
  return true;
}

int CNewMenuHook::GetThemeId() const { return m_pCurrent ? m_pCurrent->Id() : -1; }

void CNewMenuHook::AddPainter(CMenuItemPainter* painter) {
  if (std::find(m_painters.begin(), m_painters.end(), painter) == m_painters.end())
    m_painters.insert(m_painters.begin(), painter);
}

void CNewMenuHook::RemovePainter(CMenuItemPainter* painter) {
  m_painters.erase(std::remove(m_painters.begin(), m_painters.end(), painter), m_painters.end());
}

void CNewMenuHook::SetPressedTitle(const QRect& screenRect, bool vertical) {
  s_pressedTitle = screenRect;
  s_pressedVertical = vertical;
}

QRect CNewMenuHook::PressedTitle() { return s_pressedTitle; }

void CNewMenuHook::SetPendingMenu(QMenu* menu) { s_pendingMenu = menu; }

QStyle* CNewMenuHook::PopupStyle() const {
  if (!m_style) {
    m_style = new MenuStyle(*const_cast<CNewMenuHook*>(this));
    m_style->setParent(QCoreApplication::instance());  // goes with the application, like the menus using it
  }
  return m_style;
}

void CNewMenuHook::CallWndProcHook(QWidget* window, QEvent* event) {
  // A popup is noticed as it is set up (its polish, once per menu) or, when that
  // went unseen (a menu polished before the hook was there, or one opening again
  // after it was hidden), by its own show.
  if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
    SubclassMenuWindow(window, event->type() == QEvent::Show);
}

bool CNewMenuHook::MenuWindowProc(QMenu* menu, QEvent* event) {
  CMenuHookData* data = HookData(menu);
  if (!data) return false;
  switch (event->type()) {
    case QEvent::Show:
      ShowMenuWindow(menu, *data);
      break;
    case QEvent::Hide:
    case QEvent::Destroy:
      UnsubclassMenuWindow(menu);
      break;
    case QEvent::Move:
      if (menu->pos() != QPoint(0, 0)) data->lastPos = menu->pos();
      break;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) data->flags |= 0x04;
      data->lastKeyPos = QCursor::pos();
      break;
    default: break;
  }
  return false;  // the popup handles every event as well
}

bool CNewMenuHook::SubclassMenuWindow(QWidget* window, bool noticedAtShow) {
  auto* menu = qobject_cast<QMenu*>(window);
  if (!menu) return false;
  if (m_data.count(window)) {
    if (s_pendingMenu) m_data[window].menu = s_pendingMenu, s_pendingMenu = nullptr;
    return false;
  }
  // A menu polished before the hook existed gets the style now and is resized to it.
  if (m_filter && m_filter->Style(menu) && noticedAtShow) menu->adjustSize();
  CMenuHookData data;
  data.flags = noticedAtShow ? 0x01 : 0;
  data.menu = s_pendingMenu;
  s_pendingMenu = nullptr;
  if (m_pCurrent) m_pCurrent->OnInitWindow(menu, data);
  m_data.emplace(window, data);
  // A menu set up but never shown is destroyed without being hidden: its record goes with it.
  if (!menu->property(kWatchedForDestruction).toBool()) {
    menu->setProperty(kWatchedForDestruction, true);
    QObject::connect(menu, &QObject::destroyed, m_filter.get(),
                     [this, key = static_cast<const QWidget*>(menu)] { m_data.erase(key); });
  }
  return true;
}

void CNewMenuHook::ShowMenuWindow(QMenu* menu, CMenuHookData& data) {
  if (!s_pressedTitle.isNull()) {
    const QScreen* screen = menu->screen();
    const QRect desk = screen ? screen->geometry() : QRect();
    const QRect geo = menu->geometry();
    const bool fits = s_pressedVertical ? geo.right() < desk.right() : geo.bottom() < desk.bottom();
    if (fits || desk.isNull()) {
      data.titleGap = s_pressedTitle;
      data.titleVertical = s_pressedVertical;
    }
    s_pressedTitle = QRect();  // later popups and submenus get complete borders
  }
  if (m_pCurrent) {
    QRect geo = m_pCurrent->OnWindowPosChanging(menu->geometry());
    // Grown where it was placed, it is kept on its screen as Qt keeps a popup of that size.
    if (const QScreen* screen = menu->screen()) {
      const QRect desk = screen->geometry();
      if (geo.right() > desk.right()) geo.moveRight(std::max(desk.right(), desk.left() + geo.width() - 1));
      if (geo.bottom() > desk.bottom()) geo.moveBottom(std::max(desk.bottom(), desk.top() + geo.height() - 1));
    }
    if (geo != menu->geometry()) menu->setGeometry(geo);
  }
  data.lastPos = menu->pos();
  // What is under the popup, for the drawn shadow.
  if (m_pCurrent && m_pCurrent->DrawsBorder() && !m_pCurrent->SystemDropShadow()) data.under = UnderPopup(menu);
}

void CNewMenuHook::UnsubclassMenuWindow(QWidget* window) {
  auto it = m_data.find(window);
  if (it == m_data.end()) return;
  if (m_pCurrent) m_pCurrent->OnUninitWindow(window, it->second);
  m_data.erase(it);
}

CMenuHookData* CNewMenuHook::HookData(const QWidget* window) {
  auto it = m_data.find(window);
  return it == m_data.end() ? nullptr : &it->second;
}
