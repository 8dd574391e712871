#include "toolkit/guiframe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QStyle>

#include "platform/core/services.h"
#include "toolkit/colors.h"
#include "toolkit/dockpane.h"
#include "toolkit/menuhook.h"

namespace {

QString ProfileNameOf(const QString& application) {
  QString name = application;
  name.replace(QLatin1Char(' '), QLatin1Char('_'));
  return name;
}

}  // namespace

CGuiFrameBase::CGuiFrameBase(const char* sectionFormat, QWidget* parent)
    : QMainWindow(parent),
      m_strProfileName(ProfileNameOf(QCoreApplication::applicationName())),
      m_sectionFormat(sectionFormat),
      m_dockArea(new CGuiDockArea(this)),
      m_wndMenuBar(new CMenuBar(m_dockArea, kGuiMenuBarId)),
      m_wndToolBar(new CGuiToolBar(QString(), m_dockArea, kGuiToolBarId)) {
  setCentralWidget(m_dockArea);
  qApp->installEventFilter(this);
}

CGuiFrameBase::~CGuiFrameBase() {
  if (qApp) qApp->removeEventFilter(this);
  m_CoolMenuManager.Install(nullptr);
}

QString CGuiFrameBase::PlacementSection() const {
  return QString::fromLatin1(m_sectionFormat).replace(QLatin1String("%s"), m_strProfileName).left(255);
}

GuiFramePlacement CGuiFrameBase::PreCreateWindow() {
  auto& services = plat::Services();
  const std::string section = PlacementSection().toStdString();
  const int left = services.GetProfileInt(section, "left", 10);
  const int top = services.GetProfileInt(section, "top", 10);
  const int bottom = services.GetProfileInt(section, "bottom", 400);
  const int right = services.GetProfileInt(section, "right", 600);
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
  placement.rect = QRect(x, y, right - left, bottom - top);
  setGeometry(placement.rect);
  return placement;
}

void CGuiFrameBase::SavePlacement() {
  auto& services = plat::Services();
  const std::string section = PlacementSection().toStdString();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QPoint work = screen ? screen->availableGeometry().topLeft() : QPoint();
  const QRect normal = (isMaximized() || isMinimized() ? normalGeometry() : geometry()).translated(-work);
  services.WriteProfileInt(section, "left", normal.left());
  services.WriteProfileInt(section, "right", normal.left() + normal.width());
  services.WriteProfileInt(section, "bottom", normal.top() + normal.height());
  services.WriteProfileInt(section, "top", normal.top());
  services.WriteProfileInt(section, "status", isMaximized() ? 3 : isMinimized() ? 2 : 1);
  services.WriteProfileInt(section, "Style", g_nVisualStyle);
  services.WriteProfileInt(section, "Theme", g_bThemeActive);
  for (CGuiControlBar* pane : findChildren<CGuiControlBar*>()) pane->SaveState(m_strProfileName);
}

int CGuiFrameBase::InitMenuBar(QMenu* menu, int resourceId) {
  m_wndMenuBar->SetGripper(true);
  if (!m_wndMenuBar->LoadMenuBar(menu)) return -1;
  m_NewMenu.LoadMenu(resourceId);
  m_CoolMenuManager.Install(this);
  return 0;
}

int CGuiFrameBase::InitToolBar(const QString& title, QSize iconSize) {
  m_wndToolBar->setWindowTitle(title);
  m_wndToolBar->setIconSize(iconSize);
  return 0;
}

void CGuiFrameBase::EnableDocking() {
  m_dockArea->EnableDocking();
  for (CGuiBar* bar : {static_cast<CGuiBar*>(m_wndMenuBar), static_cast<CGuiBar*>(m_wndToolBar)})
    bar->EnableDocking(kCbrsAlignAny, m_dockArea);
}

void CGuiFrameBase::ShowControlBar(CGuiBar* bar, bool show) {
  bar->setVisible(show);
  m_dockArea->RecalcLayout();
}

void CGuiFrameBase::SetStyle(int style) {
  m_nStyle = style;
  g_nVisualStyle = style;
  g_nMenuVisualStyle = style;
  m_wndMenuBar->SetVisualStyle(style);
  m_wndToolBar->SetVisualStyle(style);
  m_CoolMenuManager.m_nStyle = style;
  for (CGuiDockBarBase* dockBar : m_dockArea->EdgeDockBars()) dockBar->SetStyle(style);
  for (CGuiControlBar* pane : findChildren<CGuiControlBar*>()) pane->SetPaneStyle(style);
  update();
  m_dockArea->update();
}

bool CGuiFrameBase::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                     type == QEvent::MouseButtonRelease || type == QEvent::Wheel;
  if ((key || mouse) && isActiveWindow() && !QApplication::activePopupWidget() && !QApplication::activeModalWidget()) {
    // Once per event: for its first receiver, not again on its way up to the parents.
    auto* widget = qobject_cast<QWidget*>(watched);
    const QWidget* first = key ? (QApplication::focusWidget() ? QApplication::focusWidget() : this) : widget;
    if (widget && widget == first && widget->window() == this &&
        m_wndMenuBar->TranslateFrameMessage(watched, event))
      return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void CGuiFrameBase::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
    m_dockArea->RecalcLayout();
    m_dockArea->update();
  }
}

CGuiMDIFrame::CGuiMDIFrame(QWidget* parent) : CGuiFrameBase("%sMain", parent), m_client(new QMdiArea) {
  SetClient(m_client);
  MenuBar().SetMdiClient(m_client);  // the maximized child's icon and buttons
}

CGuiFrameWnd::CGuiFrameWnd(QWidget* parent) : CGuiFrameBase("%s-Main", parent) {}
