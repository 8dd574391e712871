#include "toolkit/guidockarea.h"

#include <QEvent>

#include "toolkit/autohide.h"
#include "toolkit/guimditabbed.h"
#include "toolkit/miniframe.h"

namespace {

constexpr unsigned kSides[4] = {kCbrsAlignTop, kCbrsAlignBottom, kCbrsAlignLeft, kCbrsAlignRight};

template <class T>
T* FindSide(const QVector<T*>& bars, unsigned align) {
  for (T* bar : bars)
    if (bar->BarStyle() & align) return bar;
  return nullptr;
}

// A window the user can resize by its border; the strips of its frame say so in their style.
bool HasSizingBorder(const QWidget* window) {
  const Qt::WindowFlags flags = window->windowFlags();
  return window->isWindow() && !(flags & Qt::FramelessWindowHint) && !(flags & Qt::MSWindowsFixedSizeDialogHint) &&
         window->minimumSize() != window->maximumSize();
}

}  // namespace

CGuiDockArea::CGuiDockArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CGuiDockArea"));
}

void CGuiDockArea::EnableDocking(unsigned withoutStandard) {
  if (IsDockingEnabled()) return;
  const bool sizingBorder = StripsHaveSizingBorder();
  for (unsigned side : kSides) AddEdgeDockBar(new CGuiDocBarExtenEx(this, GuiDockSideStyle(side), int(side), this));
  for (unsigned side : kSides) {
    auto* strip = new CGuiDockToolBarEx;
    strip->Create(this, side, sizingBorder);
    AddAutoHideStrip(strip);
  }
  for (unsigned side : kSides) {
    auto* strip = new CGuiDockToolBar;
    strip->Create(this, side, sizingBorder);
    AddSideStrip(strip);
  }
  const int ids[4] = {kDockBarIdTop, kDockBarIdBottom, kDockBarIdLeft, kDockBarIdRight};
  for (int i = 0; i < 4; ++i)
    if (!(withoutStandard & kSides[i]))
      AddStandardDockBar(new CGuiDocBarExten(this, GuiDockSideStyle(kSides[i]), ids[i], this));
  RecalcLayout();
}

bool CGuiDockArea::StripsHaveSizingBorder() const { return HasSizingBorder(window()); }

void CGuiDockArea::AddEdgeDockBar(CGuiDockBarBase* dockBar) {
  m_edge.push_back(dockBar);
  dockBar->show();
}

void CGuiDockArea::AddAutoHideStrip(CGuiDockToolBarEx* strip) {
  strip->installEventFilter(this);
  m_autoHide.push_back(strip);
}

void CGuiDockArea::AddSideStrip(CGuiDockToolBar* strip) { m_side.push_back(strip); }

void CGuiDockArea::AddStandardDockBar(CGuiDockBarBase* dockBar) {
  m_standard.push_back(dockBar);
  dockBar->show();
}

void CGuiDockArea::ReplaceStandardDockBar(CGuiDockBarBase* dockBar) {
  CGuiDockBarBase* old = nullptr;
  for (CGuiDockBarBase* standard : std::as_const(m_standard))
    if (standard->DockId() == dockBar->DockId()) old = standard;
  if (old == dockBar) return;
  if (!old) {
    m_standard.push_back(dockBar);
  } else {
    m_standard[m_standard.indexOf(old)] = dockBar;
    bool newRow = true;
    for (CGuiBar* bar : QVector<CGuiBar*>(old->Entries())) {
      if (bar) dockBar->DockControlBarInRow(bar, newRow, old->IsHorzDock() ? bar->x() : bar->y());
      newRow = !bar;
    }
    delete old;
  }
  dockBar->show();
  RecalcLayout();
}

namespace {

template <class DockBar>
void EnableDockingWith(CGuiDockArea& frame, unsigned dockStyle) {
  frame.EnableDocking(~dockStyle & kCbrsAlignAny);
  const int ids[4] = {kDockBarIdTop, kDockBarIdBottom, kDockBarIdLeft, kDockBarIdRight};
  for (int i = 0; i < 4; ++i) {
    if (!(dockStyle & kSides[i])) continue;
    bool already = false;
    for (CGuiDockBarBase* dockBar : frame.DockBars())
      already = already || (dockBar->DockId() == ids[i] && qobject_cast<DockBar*>(dockBar));
    if (!already) frame.ReplaceStandardDockBar(new DockBar(&frame, GuiDockSideStyle(kSides[i]), ids[i], &frame));
  }
}

}  // namespace

void GuiEnableDockingExten(CGuiDockArea& frame, unsigned dockStyle) { EnableDockingWith<CGuiDocBarExten>(frame, dockStyle); }
void GuiEnableDockingExtenEx(CGuiDockArea& frame, unsigned dockStyle) {
  EnableDockingWith<CGuiDocBarExtenEx>(frame, dockStyle);
}

void CGuiDockArea::SetClient(QWidget* client) {
  m_client = client;
  if (client) {
    client->setParent(this);
    client->show();
    client->lower();  // open auto-hide panels lie over it
  }
  RecalcLayout();
}

void CGuiDockArea::SetTabStrip(CGuiMDITabbed* tabs) {
  m_tabs = tabs;
  m_tabStrip = nullptr;
  if (tabs) {
    tabs->setParent(this);
    m_tabStrip = tabs;
  }
  RecalcLayout();
}

CGuiDockBarBase* CGuiDockArea::EdgeDockBar(unsigned align) const { return FindSide(m_edge, align); }
CGuiDockToolBarEx* CGuiDockArea::AutoHideStrip(unsigned align) const {
  return static_cast<CGuiDockToolBarEx*>(FindSide(m_autoHide, align));
}
CGuiDockToolBar* CGuiDockArea::SideStrip(unsigned align) const {
  return static_cast<CGuiDockToolBar*>(FindSide(m_side, align));
}

void CGuiDockArea::RecalcLayout() {
  if (m_bInLayout) return;
  m_bInLayout = true;
  QRect area = GuiRepositionDockBars(m_edge, rect());
  m_insideEdge = area;
  area = GuiRepositionStrips(m_autoHide, area);
  area = GuiRepositionStrips(m_side, area);
  area = GuiRepositionDockBars(m_standard, area);
  if (m_tabs && m_tabStrip) area = m_tabs->PlaceInClient(area, window()->isVisible());
  m_clientRect = area;
  if (m_client) m_client->setGeometry(area);
  m_bInLayout = false;
}

void CGuiDockArea::DockControlBar(CGuiBar* bar, CGuiDockBarBase* dockBar, const QRect* rect) {
  if (!dockBar) dockBar = GuiDefaultDockBar(DockBars(), bar);
  if (dockBar) dockBar->DockControlBar(bar, rect);
  RecalcLayout();
}

void CGuiDockArea::FloatControlBar(CGuiBar* bar, QPoint topLeft, unsigned style) {
  CGuiMiniFrame::FloatBar(bar, topLeft, style);
  RecalcLayout();
}

void CGuiDockArea::resizeEvent(QResizeEvent*) { RecalcLayout(); }

bool CGuiDockArea::eventFilter(QObject* watched, QEvent* event) {
  // A strip that shows or hides changes the room the others get.
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) RecalcLayout();
  return QWidget::eventFilter(watched, event);
}
