#include "toolkit/guiframe.h"

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QImage>
#include <QPixmap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include "appicon/appicon.h"
#include "platform/core/services.h"
#include "platform/qt/qtcp1252.h"
#include "resources/menus.h"
#include "toolkit/autohide.h"
#include "toolkit/colors.h"
#include "toolkit/dockpane.h"
#include "toolkit/dragtracker.h"
#include "toolkit/guimditabbed.h"
#include "toolkit/guistatusbar.h"
#include "toolkit/guitoolbutton.h"
#include "toolkit/themelib.h"
#include "toolkit/menuhook.h"

namespace {

// The sides in the order the frame creates each kind of dock bar and strip in, and
// the ids of the standard dock bars on them.
constexpr unsigned kSides[4] = {kCbrsAlignTop, kCbrsAlignBottom, kCbrsAlignLeft, kCbrsAlignRight};
constexpr int kStandardDockBarIds[4] = {kDockBarIdTop, kDockBarIdBottom, kDockBarIdLeft, kDockBarIdRight};

QString ProfileNameOf(const QString& application) {
  QString name = application;
  name.replace(QLatin1Char(' '), QLatin1Char('_'));
  return name;
}

QSize ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize();
}

// Whether the pointer can take a floating frame by its caption: the caption shows on
// the work area of a screen in its full height, over enough of its length to grab.
bool CaptionReachable(const QRect& frame) {
  constexpr int kGrip = 40;
  const QRect caption(frame.topLeft(), QSize(frame.width(), kGuiMiniFrameBorders.top()));
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect shown = caption & screen->availableGeometry();
    if (shown.height() == caption.height() && shown.width() >= std::min(caption.width(), kGrip)) return true;
  }
  return false;
}

// Where a floating frame comes back. Left on a screen of another size: at its place
// scaled by the two sizes; left where the pointer cannot take it by its caption (on a
// screen that is gone): where it was. Either is then put wholly on the work area of
// the screen it is on (the primary one when it is on none); a frame larger than the
// work area keeps its top-left corner on it. Otherwise exactly where it was.
QPoint ComeBackPlace(QRect frame, QSize saved) {
  const QSize now = ScreenSize();
  if (!now.isEmpty() && !saved.isEmpty() && now != saved)
    frame.moveTopLeft(QPoint(frame.left() * now.width() / saved.width(), frame.top() * now.height() / saved.height()));
  else if (CaptionReachable(frame))
    return frame.topLeft();
  const QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (!screen) screen = QGuiApplication::screenAt(frame.topLeft());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return frame.topLeft();
  const QRect work = screen->availableGeometry();
  const int x = std::max(work.left(), std::min(frame.left(), work.right() + 1 - frame.width()));
  const int y = std::max(work.top(), std::min(frame.top(), work.bottom() + 1 - frame.height()));
  return QPoint(x, y);
}

// The inside of a window of that size with its frame. A window of no width or
// height is never shown by the display: at least a pixel.
QSize InsideSize(QSize window, QMargins frame) { return window.shrunkBy(frame).expandedTo(QSize(1, 1)); }

// The placement a frame takes without a saved one, work-area coordinates.
constexpr int kDefaultLeft = 10, kDefaultTop = 10, kDefaultWidth = 590, kDefaultHeight = 390;

// The frame's status bar, without making one as QMainWindow::statusBar() would.
QStatusBar* StatusBarOf(const QMainWindow* frame) {
  return frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

CGuiFrameBase::CGuiFrameBase(const char* sectionFormat, QWidget* parent)
    : QMainWindow(parent),
      m_dockArea(new CGuiDockArea(*this)),
      m_sectionFormat(sectionFormat),
      m_strProfileName(ProfileNameOf(QCoreApplication::applicationName())),
      m_wndMenuBar(new CMenuBar(m_dockArea, kGuiMenuBarId)),
      m_wndToolBar(new CGuiToolBarWnd(QString(), m_dockArea, kGuiToolBarId)) {
  setCentralWidget(m_dockArea);
  qApp->installEventFilter(this);
}

CGuiFrameBase::~CGuiFrameBase() {
  // A frame that goes without a close (a start that ends early) is saved all the same.
  if (m_bUnsaved) SavePlacement();
  if (qApp) qApp->removeEventFilter(this);
  m_CoolMenuManager.Install(nullptr);
  m_dockArea->m_frame = nullptr;
}

QString CGuiFrameBase::PlacementSection() const {
  return QString::fromLatin1(m_sectionFormat).replace(QLatin1String("%s"), m_strProfileName).left(255);
}

GuiFramePlacement CGuiFrameBase::PreCreateWindow() {
  auto& services = plat::Services();
  const std::string section = PlacementSection().toStdString();
  const int left = services.GetProfileInt(section, "left", kDefaultLeft);
  const int top = services.GetProfileInt(section, "top", kDefaultTop);
  const int bottom = services.GetProfileInt(section, "bottom", kDefaultTop + kDefaultHeight);
  const int right = services.GetProfileInt(section, "right", kDefaultLeft + kDefaultWidth);
  GuiFramePlacement placement;
  placement.status = services.GetProfileInt(section, "status", 1);
  placement.style = services.GetProfileInt(section, "Style", kGuiStyleFlat);
  placement.theme = services.GetProfileInt(section, "Theme", 0);
  g_nVisualStyle = placement.style;
  g_bThemeActive = placement.theme;
  m_nStyle = placement.style;
  // Work-area coordinates, kept where at least an icon's room of the window shows.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect();
  const QSize screenSize = screen ? screen->geometry().size() : QSize(32767, 32767);
  const int icon = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
  const int x = std::min(left + work.left(), screenSize.width() - icon);
  const int y = std::min(top + work.top(), screenSize.height() - icon);
  // A width or height of nothing or less is no window to restore to: such a
  // side takes the default placement's.
  placement.rect =
      QRect(x, y, right > left ? right - left : kDefaultWidth, bottom > top ? bottom - top : kDefaultHeight);
  // A window's position is its frame's (its title bar then lies on the screen);
  // the size is the inside's until the frame is known (FitToFrame).
  m_rectPlaced = m_rectNormal = placement.rect;
  m_nFitsLeft = kFrameFits;
  m_sizeFitted = InsideSize(placement.rect.size(), m_frameMargins);
  resize(m_sizeFitted);
  move(placement.rect.topLeft());
  return placement;
}

void CGuiFrameBase::SavePlacement() {
  m_bUnsaved = false;
  auto& services = plat::Services();
  const std::string section = PlacementSection().toStdString();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QPoint work = screen ? screen->availableGeometry().topLeft() : QPoint();
  const bool shownNormal = !isMaximized() && !isMinimized() && !m_bHoldNormal;
  const QRect normal = (shownNormal         ? (isVisible() ? frameGeometry() : geometry().marginsAdded(m_frameMargins))
                        : m_rectNormal.isNull() ? normalGeometry().marginsAdded(m_frameMargins)
                                                : m_rectNormal)
                           .translated(-work);
  services.DeleteProfileSection(section);  // nothing an older version wrote stays
  services.WriteProfileInt(section, "left", normal.left());
  services.WriteProfileInt(section, "right", normal.left() + normal.width());
  services.WriteProfileInt(section, "bottom", normal.top() + normal.height());
  services.WriteProfileInt(section, "top", normal.top());
  services.WriteProfileInt(section, "status", isMaximized() ? 3 : isMinimized() ? 2 : 1);
  services.WriteProfileInt(section, "Style", g_nVisualStyle);
  services.WriteProfileInt(section, "Theme", g_bThemeActive);
  SaveBarState();
  for (CGuiControlBar* pane : findChildren<CGuiControlBar*>()) pane->SaveState(m_strProfileName);
}

void CGuiFrameBase::BeginNormalHold() {
  m_bHoldNormal = true;
  m_holdEndsIn.reset();
}

void CGuiFrameBase::EndNormalHold(Qt::WindowStates endsIn) {
  if (!m_bHoldNormal) return;
  m_holdEndsIn = endsIn;
  m_nHoldAsks = 0;
  EndHoldWhenShown();
}

void CGuiFrameBase::EndHoldWhenShown(bool userInput) {
  if (!m_bHoldNormal || !m_holdEndsIn) return;
  if (!userInput) {
    const QScreen* shownOn = screen();
    if (isMinimized() || !isVisible() || !windowHandle() || !windowHandle()->isExposed()) return;
    if ((*m_holdEndsIn & Qt::WindowMaximized) && !isMaximized()) {
      // The window manager may end the restore normal all the same (it takes
      // the maximized state off and puts it back in passing): asked again.
      constexpr int kAsks = 3;
      if (m_nHoldAsks++ < kAsks)
        QTimer::singleShot(0, this, [this] {
          if (m_bHoldNormal && !isMaximized() && !isMinimized()) setWindowState(windowState() | Qt::WindowMaximized);
        });
      return;
    }
    if ((*m_holdEndsIn & Qt::WindowMaximized) && (!shownOn || !frameGeometry().contains(shownOn->availableGeometry())))
      return;
  }
  m_bHoldNormal = false;
  m_holdEndsIn.reset();
  NoteNormalRect();
}

void CGuiFrameBase::NoteNormalRect() {
  if (m_bHoldNormal || !isVisible() ||
      (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
    return;
  m_rectNormal = frameGeometry();
}

QVector<CGuiBar*> CGuiFrameBase::ControlBars() const {
  QVector<CGuiBar*> bars{m_wndMenuBar, m_wndToolBar};
  for (CGuiControlBar* pane : findChildren<CGuiControlBar*>()) bars.push_back(pane);
  return bars;
}

CGuiBar* CGuiFrameBase::ControlBar(int id) const {
  for (CGuiBar* bar : ControlBars())
    if (bar->BarId() == id) return bar;
  return nullptr;
}

// One record per bar, in dock bar and row order, so that docking them again in that
// order rebuilds the rows. A docked bar is kept by the row it shows in and the place
// it was docked at along the row, not where a short row pulled it back.
void CGuiFrameBase::SaveBarState() {
  auto& services = plat::Services();
  const std::string section = BarStateSection().toStdString();
  services.DeleteProfileSection(section);  // no record of a bar that is gone stays
  QVector<CGuiBar*> bars;
  for (CGuiDockBarBase* dockBar : m_dockArea->DockBars())
    for (CGuiBar* bar : dockBar->Entries())
      if (bar && ControlBars().contains(bar)) bars.push_back(bar);
  for (CGuiBar* bar : ControlBars())
    if (!bars.contains(bar)) bars.push_back(bar);  // floating ones
  services.WriteProfileInt(section, "Count", static_cast<int>(bars.size()));
  // Floating places are the screen's: kept with its size.
  services.WriteProfileInt(section, "ScreenWidth", ScreenSize().width());
  services.WriteProfileInt(section, "ScreenHeight", ScreenSize().height());
  for (int i = 0; i < bars.size(); ++i) {
    CGuiBar* bar = bars[i];
    const std::string key = "Bar" + std::to_string(i) + ".";
    const bool floating = bar->IsFloating() || !bar->DockBar();
    const QPoint at = floating ? QPoint() : bar->DockPos();
    const QPoint floatAt = floating && bar->window() != window() ? bar->window()->pos() : bar->m_ptMRUFloatPos;
    services.WriteProfileInt(section, key + "Id", bar->BarId());
    services.WriteProfileInt(section, key + "Dock", floating ? 0 : bar->DockBar()->DockId());
    services.WriteProfileInt(section, key + "X", at.x());
    services.WriteProfileInt(section, key + "Y", at.y());
    services.WriteProfileInt(section, key + "Row", floating ? 0 : bar->DockBar()->DockedRowOf(bar));
    services.WriteProfileInt(section, key + "FloatX", floatAt.x());
    services.WriteProfileInt(section, key + "FloatY", floatAt.y());
    services.WriteProfileInt(section, key + "Horz", (bar->BarStyle() & kCbrsOrientVert) ? 0 : 1);
    services.WriteProfileInt(section, key + "MRUWidth", bar->m_nMRUWidth);
    services.WriteProfileInt(section, key + "Visible", IsBarShown(bar) ? 1 : 0);
  }
  // The status bar is a bar of the frame too: whether the user shows it.
  if (const QStatusBar* status = StatusBarOf(this))
    services.WriteProfileInt(section, "StatusBar.Visible", status->isHidden() ? 0 : 1);
}

bool CGuiFrameBase::CheckBarState() const {
  auto& services = plat::Services();
  const std::string section = BarStateSection().toStdString();
  const int count = services.GetProfileInt(section, "Count", 0);
  for (int i = 0; i < count; ++i) {
    const int id = services.GetProfileInt(section, "Bar" + std::to_string(i) + ".Id", 0);
    if (id == 0 || !ControlBar(id)) return false;
  }
  return services.GetProfileInt(section, "StatusBar.Visible", -1) < 0 || StatusBarOf(this);
}

void CGuiFrameBase::LoadBars() {
  if (!CheckBarState()) return;
  auto& services = plat::Services();
  const std::string section = BarStateSection().toStdString();
  const QVector<CGuiDockBarBase*> dockBars = m_dockArea->DockBars();
  struct Docked {
    CGuiBar* bar;
    int dock;   // index in dockBars
    int row;    // the saved row; without one, the place across the dock bar stands for it
    int along;
  };
  QVector<Docked> docked;
  QVector<QPair<CGuiBar*, bool>> visibility;
  const QSize savedScreen(services.GetProfileInt(section, "ScreenWidth", 0),
                          services.GetProfileInt(section, "ScreenHeight", 0));
  const int count = services.GetProfileInt(section, "Count", 0);
  for (int i = 0; i < count; ++i) {
    const std::string key = "Bar" + std::to_string(i) + ".";
    CGuiBar* bar = ControlBar(services.GetProfileInt(section, key + "Id", 0));
    if (bar->Kind() == GuiBarKind::ControlBar) continue;  // panes restore their own state
    bar->m_nMRUWidth = services.GetProfileInt(section, key + "MRUWidth", bar->m_nMRUWidth);
    // The menu bar is the way to every command: never restored hidden.
    visibility.push_back({bar, bar->Kind() == GuiBarKind::MenuBar ||
                                   services.GetProfileInt(section, key + "Visible", 1) != 0});
    const int dockId = services.GetProfileInt(section, key + "Dock", 0);
    const QPoint floatAt(services.GetProfileInt(section, key + "FloatX", 100),
                         services.GetProfileInt(section, key + "FloatY", 100));
    int dock = -1;
    for (int d = 0; d < dockBars.size(); ++d)
      if (dockBars[d]->DockId() == dockId) dock = d;
    if (dock >= 0) {
      const QPoint at(services.GetProfileInt(section, key + "X", -kCxBorder2),
                      services.GetProfileInt(section, key + "Y", -kCyBorder2));
      const bool horz = dockBars[dock]->IsHorzDock();
      const int row = services.GetProfileInt(section, key + "Row", horz ? at.y() : at.x());
      docked.push_back({bar, dock, row, horz ? at.x() : at.y()});
      bar->m_ptMRUFloatPos = floatAt;  // where it floats when the user next floats it
    } else {
      const bool horz = services.GetProfileInt(section, key + "Horz", 1) != 0;
      m_dockArea->FloatControlBar(bar, floatAt, horz ? kCbrsAlignTop : kCbrsAlignLeft);
      // Where the user can reach its caption.
      if (QWidget* floating = bar->window(); floating != this)
        floating->move(ComeBackPlace(floating->frameGeometry(), savedScreen));
      bar->m_ptMRUFloatPos = bar->window() != this ? bar->window()->pos() : floatAt;
    }
  }
  // The rows are built again from the saved ones, each with its bars in their saved
  // order (not by their places along it, which a row too short has pulled back),
  // whatever sizes the bars have in a frame not yet shown.
  std::stable_sort(docked.begin(), docked.end(),
                   [](const Docked& a, const Docked& b) { return std::tie(a.dock, a.row) < std::tie(b.dock, b.row); });
  for (const Docked& d : docked)
    if (d.bar->DockBar()) d.bar->DockBar()->RemoveControlBar(d.bar);
  for (int i = 0; i < docked.size(); ++i) {
    const Docked& d = docked[i];
    const bool newRow = i == 0 || docked[i - 1].dock != d.dock || docked[i - 1].row != d.row;
    dockBars[d.dock]->DockControlBarInRow(d.bar, newRow, d.along);
  }
  for (const auto& [bar, visible] : visibility) bar->setVisible(visible);
  if (QStatusBar* status = StatusBarOf(this))
    status->setVisible(services.GetProfileInt(section, "StatusBar.Visible", 1) != 0);
  for (CGuiControlBar* pane : findChildren<CGuiControlBar*>()) pane->LoadState(m_strProfileName);
  m_dockArea->RecalcLayout();
}

int CGuiFrameBase::InitMenuBar(QMenu* menu, int resourceId) {
  // Visible child, top-aligned with a bottom border, gripper, dynamic size.
  if (!m_wndMenuBar->CreateEx(m_dockArea, 0x50402804, QMargins(), kGuiMenuBarId)) return -1;
  if (!m_wndMenuBar->LoadMenuBar(menu)) return -1;
  m_pMenuDefault = menu;
  m_NewMenu.LoadMenu(resourceId);
  m_CoolMenuManager.Install(this);
  return 0;
}

int CGuiFrameBase::InitToolBar(int resourceId, int id) {
  m_wndToolBar->SetBarId(id);
  m_wndToolBar->setProperty("controlId", id);
  const std::optional<CCoolMenuManager::ToolbarResource> toolbar =
      m_toolbarSource ? m_toolbarSource(resourceId) : std::nullopt;
  if (!toolbar || toolbar->imageSize.isEmpty()) return -1;
  // The images, made transparent where the bitmap shows light grey.
  const QSize size = toolbar->imageSize;
  const QImage bitmap = toolbar->strip.convertToFormat(QImage::Format_ARGB32);
  const QRgb mask = qRgb(192, 192, 192);
  m_wndToolBar->setIconSize(size);
  int image = 0;
  for (int command : toolbar->commands) {
    if (command == 0) {
      m_wndToolBar->addSeparator();
      continue;
    }
    QImage face = bitmap.copy(image++ * size.width(), 0, size.width(), size.height());
    for (int y = 0; y < face.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(face.scanLine(y));
      for (int x = 0; x < face.width(); ++x)
        if ((line[x] & 0xFFFFFF) == (mask & 0xFFFFFF)) line[x] = 0;
    }
    auto* action = new QAction(QIcon(QPixmap::fromImage(face)), QString(), this);
    action->setProperty("commandId", command);
    m_wndToolBar->addAction(action);
  }
  return 0;
}

CGuiFrameBase::SideMembers<CGuiDocBarExtenEx> CGuiFrameBase::kEdgeDockBars = {
    &CGuiFrameBase::m_pDockBarTop, &CGuiFrameBase::m_pDockBarBottom, &CGuiFrameBase::m_pDockBarLeft,
    &CGuiFrameBase::m_pDockBarRight};
CGuiFrameBase::SideMembers<CGuiDockToolBarEx> CGuiFrameBase::kAutoHideStrips = {
    &CGuiFrameBase::m_wndAutoHideTop, &CGuiFrameBase::m_wndAutoHideBottom, &CGuiFrameBase::m_wndAutoHideLeft,
    &CGuiFrameBase::m_wndAutoHideRight};
CGuiFrameBase::SideMembers<CGuiDockToolBar> CGuiFrameBase::kSideStrips = {
    &CGuiFrameBase::m_wndSideTop, &CGuiFrameBase::m_wndSideBottom, &CGuiFrameBase::m_wndSideLeft,
    &CGuiFrameBase::m_wndSideRight};

template <class T>
T* CGuiFrameBase::OnSide(const SideMembers<T>& members, unsigned align) const {
  for (int i = 0; i < 4; ++i)
    if (kSides[i] & align) return this->*members[i];
  return nullptr;
}

template <class Base, class T>
QVector<Base*> CGuiFrameBase::InOrder(const SideMembers<T>& members) const {
  QVector<Base*> pieces;
  for (T* CGuiFrameBase::*member : members)
    if (T* piece = this->*member) pieces.push_back(piece);
  return pieces;
}

template <class T, class Make>
void CGuiFrameBase::CreateOnEachSide(const SideMembers<T>& members, Make make) {
  for (int i = 0; i < 4; ++i) this->*members[i] = make(kSides[i]);
}

CGuiDockBarBase* CGuiFrameBase::EdgeDockBar(unsigned align) const { return OnSide(kEdgeDockBars, align); }
CGuiDockToolBarEx* CGuiFrameBase::AutoHideStrip(unsigned align) const { return OnSide(kAutoHideStrips, align); }
CGuiDockToolBar* CGuiFrameBase::SideStrip(unsigned align) const { return OnSide(kSideStrips, align); }
QVector<CGuiDockBarBase*> CGuiFrameBase::EdgeDockBars() const { return InOrder<CGuiDockBarBase>(kEdgeDockBars); }
QVector<CGuiBar*> CGuiFrameBase::AutoHideStrips() const { return InOrder<CGuiBar>(kAutoHideStrips); }
QVector<CGuiBar*> CGuiFrameBase::SideStrips() const { return InOrder<CGuiBar>(kSideStrips); }

void CGuiFrameBase::EnableDocking() {
  if (m_pDockBarTop) return;  // once
  // Creation order is layout order, from the frame's edge inwards: each kind on the
  // four sides before the next kind.
  CreateOnEachSide(kEdgeDockBars, [this](unsigned side) {
    auto* dockBar = new CGuiDocBarExtenEx(m_dockArea, GuiDockSideStyle(side), int(side), m_dockArea);
    dockBar->show();
    return dockBar;
  });
  const bool sizingBorder = m_dockArea->StripsHaveSizingBorder();
  const auto makeStrip = [this, sizingBorder](auto* strip, unsigned side) {
    strip->Create(m_dockArea, side, sizingBorder);
    strip->installEventFilter(m_dockArea);  // shown or hidden, it changes the room the others get
    return strip;
  };
  CreateOnEachSide(kAutoHideStrips, [&](unsigned side) { return makeStrip(new CGuiDockToolBarEx, side); });
  CreateOnEachSide(kSideStrips, [&](unsigned side) { return makeStrip(new CGuiDockToolBar, side); });
  for (int i = 0; i < 4; ++i)
    m_dockArea->AddStandardDockBar(
        new CGuiDocBarExten(m_dockArea, GuiDockSideStyle(kSides[i]), kStandardDockBarIds[i], m_dockArea));
  m_dockArea->RecalcLayout();
  for (CGuiBar* bar : {static_cast<CGuiBar*>(m_wndMenuBar), static_cast<CGuiBar*>(m_wndToolBar)})
    bar->EnableDocking(kCbrsAlignAny, m_dockArea);
}

namespace {

template <class DockBar>
void EnableDockingWith(CGuiFrameBase& frame, unsigned dockStyle) {
  frame.EnableDocking();
  CGuiDockArea* area = frame.DockArea();
  for (int i = 0; i < 4; ++i) {
    if (!(dockStyle & kSides[i])) continue;
    bool already = false;
    for (CGuiDockBarBase* dockBar : area->DockBars())
      already = already || (dockBar->DockId() == kStandardDockBarIds[i] && qobject_cast<DockBar*>(dockBar));
    if (!already)
      area->ReplaceStandardDockBar(new DockBar(area, GuiDockSideStyle(kSides[i]), kStandardDockBarIds[i], area));
  }
}

}  // namespace

void GuiEnableDockingExten(CGuiFrameBase& frame, unsigned dockStyle) {
  EnableDockingWith<CGuiDocBarExten>(frame, dockStyle);
}
void GuiEnableDockingExtenEx(CGuiFrameBase& frame, unsigned dockStyle) {
  EnableDockingWith<CGuiDocBarExtenEx>(frame, dockStyle);
}

int CGuiFrameBase::InitStatusBar(const unsigned* ids, int count) {
  auto* bar = new CGuiStatusBar(this);
  bar->setProperty("controlId", 0xE801);
  if (!bar->SetIndicators(ids, count)) {
    delete bar;
    return -1;
  }
  m_wndGuiStatusBar = bar;
  setStatusBar(bar);
  return 0;
}

bool CGuiFrameBase::PreCreateWindowWithIcon(const QIcon& icon) {
  setWindowIcon(icon);
  return true;
}

void CGuiFrameBase::SaveControlBarStates() {
  for (CGuiControlBar* pane : findChildren<CGuiControlBar*>()) pane->SaveState(m_strProfileName);
}

void CGuiFrameBase::LoadControlBarStates() {
  for (CGuiControlBar* pane : findChildren<CGuiControlBar*>()) pane->LoadState(m_strProfileName);
}

void CGuiFrameBase::ShowControlBar(CGuiBar* bar, bool show) {
  if (bar->Kind() == GuiBarKind::MenuBar) show = true;  // it must stay reachable
  m_heldBars.remove(bar);  // the user's choice from now on
  bar->setVisible(show);
  m_dockArea->RecalcLayout();
}

void CGuiFrameBase::HideBarForNow(CGuiBar* bar, bool hide) {
  if (!hide) {
    ShowControlBar(bar, true);
    return;
  }
  if (!m_heldBars.contains(bar)) m_heldBars.insert(bar, !bar->isHidden());
  bar->setVisible(false);
  m_dockArea->RecalcLayout();
}

bool CGuiFrameBase::IsBarShown(const CGuiBar* bar) const { return m_heldBars.value(bar, !bar->isHidden()); }

void CGuiFrameBase::SetStyle(int style) {
  m_nStyle = style;
  g_bThemeActive = CUxThemeApi().IsAppThemed();
  g_nVisualStyle = style;
  g_nMenuVisualStyle = style;
  // The title buttons and the child's icon take the style and its face.
  for (int i = 0; i < m_wndMenuBar->ItemCount(); ++i) {
    CGuiToolButton* button = nullptr;
    if (auto* title = dynamic_cast<CMenuButton*>(m_wndMenuBar->Item(i))) button = title->Button();
    if (auto* icon = dynamic_cast<CMenuIcon*>(m_wndMenuBar->Item(i))) button = icon->Button();
    if (!button) continue;
    button->SetColor(GuiDrawLayer::GetFaceColor(style));
    button->SetStyle(style, true);
  }
  // The maximized child's buttons keep a look of their own.
  if (CMenuControl* control = m_wndMenuBar->ControlItem())
    for (CGuiToolButton* button : control->buttons)
      if (button) button->SetStyle(kGuiToolButtonStyle, true);
  m_wndMenuBar->SetVisualStyle(style);
  m_wndToolBar->SetVisualStyle(style);
  m_CoolMenuManager.m_nStyle = style;
  for (CGuiDockBarBase* dockBar : EdgeDockBars()) dockBar->SetStyle(style);
  for (CGuiControlBar* pane : findChildren<CGuiControlBar*>()) pane->SetPaneStyle(style);
  update();
  m_dockArea->update();
}

bool CGuiFrameBase::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress) EndHoldWhenShown(true);
  // Keys reach the window's own focus widget, or the window itself. The application's
  // focus widget can still be a popup that has closed, which gets none of them.
  QWidget* const keyTarget = focusWidget() ? focusWidget() : this;
  if (type == QEvent::ShortcutOverride && isActiveWindow() && !QApplication::activePopupWidget() &&
      watched == keyTarget &&
      m_wndMenuBar->WantsKey(static_cast<QKeyEvent*>(event))) {
    // The menu bar's keys come before the accelerators: the key goes on as a key press.
    event->accept();
    return true;
  }
  const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                     type == QEvent::MouseButtonRelease || type == QEvent::Wheel;
  if ((key || mouse) && isActiveWindow() && !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) {
    // Once per event: for its first receiver, not again on its way up to the parents.
    auto* widget = qobject_cast<QWidget*>(watched);
    const QWidget* first = key ? keyTarget : widget;
    if (widget && widget == first && widget->window() == this &&
        m_wndMenuBar->TranslateFrameMessage(watched, event))
      return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void CGuiFrameBase::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) Placed();
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
    OnSysColorChange();
}

void CGuiFrameBase::OnSysColorChange() {
  g_bThemeActive = CUxThemeApi().IsAppThemed();
  m_dockArea->RecalcLayout();
  m_dockArea->update();
}

void CGuiFrameBase::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  Placed();
}

void CGuiFrameBase::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  Placed();
}

void CGuiFrameBase::Placed() {
  FitToFrame();
  EndHoldWhenShown();
  NoteNormalRect();
}

void CGuiFrameBase::FitToFrame(bool settled) {
  if (!isVisible() || !windowHandle() ||
      (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
    return;
  const QMargins margins = windowHandle()->frameMargins();
  if (margins.isNull()) return;  // not framed (yet)
  m_frameMargins = margins;
  if (m_nFitsLeft <= 0 || m_rectPlaced.isNull()) return;
  // Until the frame matches, as long as the window keeps the size it was
  // given here (a window the user or the program sized otherwise is let be; a
  // restore the manager has not finished is waited for). The manager may
  // show the frame of the maximized window first (no borders) and the normal
  // one after, and a frame that changes alone sends no event: the frame is
  // looked at again shortly, until it still matches then.
  const bool matches = frameGeometry() == m_rectPlaced;
  if (matches && settled) {
    m_nFitsLeft = 0;
    return;
  }
  if (!matches && size() == m_sizeFitted) {
    --m_nFitsLeft;
    m_sizeFitted = InsideSize(m_rectPlaced.size(), margins);
    resize(m_sizeFitted);
    move(m_rectPlaced.topLeft());
  } else if (!matches && settled) {
    m_nFitsLeft = 0;  // sized otherwise
    return;
  }
  if (!m_bFitCheckDue) {
    m_bFitCheckDue = true;
    QTimer::singleShot(300, this, [this] {
      m_bFitCheckDue = false;
      FitToFrame(true);
    });
  }
}

void CGuiFrameBase::showEvent(QShowEvent* event) {
  m_bUnsaved = true;
  QMainWindow::showEvent(event);
}

void CGuiFrameBase::closeEvent(QCloseEvent* event) {
  if (!event->isAccepted()) return;
  SavePlacement();
  QMainWindow::closeEvent(event);
}

CGuiMDIFrame::CGuiMDIFrame(QWidget* parent) : CGuiFrameBase("%sMain", parent), m_client(new QMdiArea) {
  SetClient(m_client);
  MenuBar().SetMdiClient(m_client);  // its hook switches the menus; the maximized child's icon and buttons
  // Closing the active child activates the one that was active before it.
  m_client->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  connect(m_client, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) { OnUpdateFrameMenu(child); });
}

CGuiMDIFrame::~CGuiMDIFrame() {
  // Children activate as the window goes; neither the tab strip nor the menus must hear of it.
  if (m_wndMDITabs) disconnect(m_client, nullptr, m_wndMDITabs, nullptr);
  disconnect(m_client, nullptr, this, nullptr);
}

void CGuiMDIFrame::MDISetMenu(QMenu* frameMenu, QMenu* windowMenu) {
  CMdiMenuMessage message(CMdiMenuMessage::SetMenu, frameMenu, windowMenu);
  QCoreApplication::sendEvent(m_client, &message);
}

void CGuiMDIFrame::OnUpdateFrameMenu(QMdiSubWindow*) { MDISetMenu(DefaultMenu()); }

bool CGuiMDIFrame::InitMDITabbed() {
  if (m_wndMDITabs) return true;
  // A new strip resets the toolkit style; the frame's, read from the profile, stays.
  const int style = g_nVisualStyle;
  m_wndMDITabs = new CGuiMDITabbed(DockArea());
  g_nVisualStyle = style;
  m_wndMDITabs->SetStyle(Style());
  m_wndMDITabs->setProperty("controlId", 819);
  m_wndMDITabs->SetMdiArea(m_client);
  m_wndMDITabs->show();
  DockArea()->SetTabStrip(m_wndMDITabs);
  MenuBar().SetSuppressMDIUpdate(true);
  connect(m_client, &QMdiArea::subWindowActivated, m_wndMDITabs, [this] {
    m_wndMDITabs->UpdateWindows();
    DockArea()->RecalcLayout();
  });
  return true;
}

unsigned CGuiMDIFrame::CanDock(const QRect& rect, unsigned dockStyle, CGuiDockBarBase** out) const {
  if (out) *out = nullptr;
  for (CGuiDockBarBase* dockBar : DockArea()->DockBars()) {
    if (!dockBar->isVisible() || !(dockBar->BarStyle() & dockStyle & kCbrsAlignAny)) continue;
    QRect own(dockBar->mapToGlobal(QPoint(0, 0)), dockBar->size());
    if (own.width() == 0) own.setWidth(1);
    if (own.height() == 0) own.setHeight(1);
    if (!own.intersects(rect)) continue;
    if (out) *out = dockBar;
    return dockBar->BarStyle() & dockStyle & (kCbrsAlignAny | kCbrsFloatMulti);
  }
  return 0;
}

QRect CGuiMDIFrame::NextChildPlace(const QMdiSubWindow* child) const {
  // Each place a caption and a border below and right of the last; as many as
  // a third of the area's height holds, then from the corner again.
  const QRect area = m_client->viewport()->rect();
  QStyle* style = child->style();
  const int spacing = std::max(1, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child) +
                                      style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, child));
  const int stagger = area.height() / (3 * spacing);
  const int at = spacing * (m_nChildrenPlaced % (stagger + 1));
  const QSize size = QSize(area.width() - stagger * spacing, area.height() - stagger * spacing)
                         .expandedTo(child->minimumSizeHint());
  return QRect(area.topLeft() + QPoint(at, at), size);
}

void CGuiMDIFrame::AddMDIChild(QMdiSubWindow* child) {
  // The current child even while a dialog is the active window.
  const QMdiSubWindow* current = m_client->currentSubWindow();
  const bool maximized = current && current->isMaximized();
  m_client->addSubWindow(child);
  if (!m_client->viewport()->rect().isEmpty()) {
    child->setGeometry(NextChildPlace(child));
    ++m_nChildrenPlaced;
  }
  connect(child, &QMdiSubWindow::windowStateChanged, this, [this, child](Qt::WindowStates was, Qt::WindowStates now) {
    if ((was & Qt::WindowMaximized) && !(now & (Qt::WindowMaximized | Qt::WindowMinimized))) KeepInsideArea(child);
    if (!(was & Qt::WindowMinimized) && (now & Qt::WindowMinimized) && child == m_client->currentSubWindow()) {
      // Once Qt has done minimizing (it gives the child the focus, which would
      // keep it active).
      QPointer<QMdiSubWindow> minimized = child;
      QMetaObject::invokeMethod(this, [this, minimized] { ActivateAfterMinimize(minimized); }, Qt::QueuedConnection);
    }
  });
  if (maximized) child->showMaximized();
  else child->showNormal();
  m_client->setActiveSubWindow(child);
}

void CGuiMDIFrame::ActivateAfterMinimize(QMdiSubWindow* minimized) {
  if (!minimized || !minimized->isMinimized() || minimized != m_client->currentSubWindow()) return;
  // The one on top of the others that is not minimized; with none, the
  // minimized child stays active.
  const QList<QMdiSubWindow*> stack = m_client->subWindowList(QMdiArea::StackingOrder);
  for (qsizetype i = stack.size() - 1; i >= 0; --i) {
    QMdiSubWindow* window = stack[i];
    if (window == minimized || window->isHidden() || window->isMinimized() || !window->isEnabled()) continue;
    m_client->setActiveSubWindow(window);
    return;
  }
}

void CGuiMDIFrame::KeepInsideArea(QMdiSubWindow* child) {
  // Placed while the area was larger: its caption buttons are reachable still.
  const QRect area = m_client->viewport()->rect();
  if (area.isEmpty()) return;
  QRect r = child->geometry();
  r.setSize(r.size().boundedTo(area.size()).expandedTo(child->minimumSizeHint()));
  r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
  r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
  if (r != child->geometry()) child->setGeometry(r);
}

void CGuiMDIFrame::MDINext(bool previous) {
  QMdiSubWindow* active = m_client->currentSubWindow();
  if (!active) return;
  // The stacking order, bottom first: the next window is the one below the
  // active one (round from the top), the previous the one above it, which is
  // the bottom one while the active lies on top.
  const QList<QMdiSubWindow*> stack = m_client->subWindowList(QMdiArea::StackingOrder);
  const qsizetype at = stack.indexOf(active);
  if (at < 0) return;
  QMdiSubWindow* to = nullptr;
  for (qsizetype i = 1; i < stack.size(); ++i) {
    QMdiSubWindow* window = stack[(at - i + stack.size()) % stack.size()];
    if (window->isHidden() || !window->isEnabled()) continue;
    to = window;
    if (!previous) break;
  }
  if (!to) return;
  m_client->setActiveSubWindow(to);
  // Under all the others, so that the next call goes on to a third window.
  if (!previous) active->lower();
}

bool CGuiMDIFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && isActiveWindow() && !QApplication::activePopupWidget() &&
      !QApplication::activeModalWidget() && watched == (focusWidget() ? focusWidget() : this)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool window = key->key() == Qt::Key_F6 || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (window && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier && m_client->currentSubWindow()) {
      MDINext((mods & Qt::ShiftModifier) || key->key() == Qt::Key_Backtab);
      return true;
    }
  }
  return CGuiFrameBase::eventFilter(watched, event);
}

void CGuiMDIFrame::OnUpdateFrameTitle() {
  if (m_wndMDITabs) m_wndMDITabs->UpdateWindows();
}

void CGuiMDIFrame::SetStyle(int style) {
  if (m_wndMDITabs) m_wndMDITabs->SetStyle(style);
  CGuiFrameBase::SetStyle(style);
}

CGuiFrameWnd::CGuiFrameWnd(QWidget* parent) : CGuiFrameBase("%s-Main", parent) {}

bool CGuiFrameWnd::LoadFrame(int resourceId) {
  m_nIDHelp = resourceId;
  if (const char* text = res::ResourceString(resourceId))
    setWindowTitle(plat::FromCp1252(text).section(QLatin1Char('\n'), 0, 0));
  PreCreateWindow();
  // The program's icon is the only icon resource, under the main frame's id.
  setWindowIcon(resourceId == res::IDR_MAINFRAME ? ApplicationIcon() : QIcon());
  // Accelerator table 2 is the only one.
  if (resourceId != res::IDR_MAINFRAME) return true;
  for (const res::Accelerator& accelerator : res::Accelerators()) {
    auto* action = new QAction(this);
    action->setShortcut(QKeySequence(QString::fromLatin1(accelerator.keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setProperty("commandId", accelerator.id);
    connect(action, &QAction::triggered, this, [this, id = accelerator.id] { emit command(id); });
    addAction(action);
  }
  return true;
}

int CGuiFrameWnd::InitStatusBar(const unsigned* ids, int count) {
  const int result = CGuiFrameBase::InitStatusBar(ids, count);
  if (result == 0 && m_nStatusStyle) GuiStatusBar()->SetStyle(m_nStatusStyle);
  return result;
}

void CGuiFrameWnd::SetStyle(int style) {
  m_nStatusStyle = style;
  if (GuiStatusBar()) GuiStatusBar()->SetStyle(style);
  CGuiFrameBase::SetStyle(style);
}
