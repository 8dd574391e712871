/*
 * Lays out the frame's central widget by taking rectangles from the outside in: the frame's edge
 * dock bars, its auto-hide strips, its side strips, this area's own standard dock bars, then an
 * optional tab strip. Whatever is left goes to the client window. The standard dock bars live in
 * m_standard, and replacing one moves its bars into the new one row by row. Docking, floating,
 * resizing and strip visibility changes all end in RecalcLayout.
 */
#include "toolkit/guidockarea.h"

#include <QEvent>

#include "toolkit/autohide.h"
#include "toolkit/guiframe.h"
#include "toolkit/guimditabbed.h"
#include "toolkit/miniframe.h"

namespace {

// A window the user can resize by its border; the strips of its frame say so in their style.
bool HasSizingBorder(const QWidget* window) {
  const Qt::WindowFlags flags = window->windowFlags();
  // A window whose minimum and maximum sizes are equal cannot be resized, so it gets no sizing
  // border.
  return window->isWindow() && !(flags & Qt::FramelessWindowHint) && !(flags & Qt::MSWindowsFixedSizeDialogHint) &&
         window->minimumSize() != window->maximumSize();
}

}  // namespace

CGuiDockArea::CGuiDockArea(CGuiFrameBase& frame) : QWidget(&frame), m_frame(&frame) {
  setObjectName(QStringLiteral("CGuiDockArea"));
}

bool CGuiDockArea::StripsHaveSizingBorder() const { return HasSizingBorder(window()); }

void CGuiDockArea::AddStandardDockBar(CGuiDockBarBase* dockBar) {
  m_standard.push_back(dockBar);
  dockBar->show();
}

void CGuiDockArea::ReplaceStandardDockBar(CGuiDockBarBase* dockBar) {
  CGuiDockBarBase* old = nullptr;
  for (CGuiDockBarBase* standard : std::as_const(m_standard))
    if (standard->DockId() == dockBar->DockId()) old = standard;
  // Already in the list, so there is nothing to move, and deleting old here would delete the bar
  // being kept.
  if (old == dockBar) return;
  if (!old) {
    m_standard.push_back(dockBar);
  } else {
    m_standard[m_standard.indexOf(old)] = dockBar;
    bool newRow = true;
    // A null entry ends a row. For entries A, B, null, C, bars A and B share the first row and C
    // starts a new one. A bar's place along its row is x on a horizontal dock and y on a vertical
    // one.
    for (CGuiBar* bar : QVector<CGuiBar*>(old->Entries())) {
      if (bar) dockBar->DockControlBarInRow(bar, newRow, old->IsHorzDock() ? bar->x() : bar->y());
      newRow = !bar;
    }
    delete old;
  }
  dockBar->show();
  RecalcLayout();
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
  // m_tabStrip tracks deletion, and m_tabs is used only while m_tabStrip is still set.
  if (tabs) {
    tabs->setParent(this);
    m_tabStrip = tabs;
  }
  RecalcLayout();
}

QVector<CGuiDockBarBase*> CGuiDockArea::DockBars() const {
  return m_frame ? m_frame->EdgeDockBars() + m_standard : m_standard;
}

CGuiDockToolBarEx* CGuiDockArea::AutoHideStrip(unsigned align) const {
  return m_frame ? m_frame->AutoHideStrip(align) : nullptr;
}

void CGuiDockArea::RecalcLayout() {
  // Placing bars can trigger resize or show events that call back into this method; the flag makes
  // those calls return at once.
  if (m_bInLayout || !m_frame) return;
  m_bInLayout = true;
  QRect area = GuiRepositionDockBars(m_frame->EdgeDockBars(), rect());
  // Recorded before the strips and standard dock bars take their room.
  m_insideEdge = area;
  area = GuiRepositionStrips(m_frame->AutoHideStrips(), area);
  area = GuiRepositionStrips(m_frame->SideStrips(), area);
  area = GuiRepositionDockBars(m_standard, area);
  if (m_tabs && m_tabStrip) area = m_tabs->PlaceInClient(area, window()->isVisible());
  m_clientRect = area;
  if (m_client) m_client->setGeometry(area);
  m_bInLayout = false;
}

void CGuiDockArea::DockControlBar(CGuiBar* bar, CGuiDockBarBase* dockBar, const QRect* rect) {
  // If no default dock bar is found, the bar stays undocked, but the layout is still recalculated.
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
  // Only watches the event and never consumes it.
  return QWidget::eventFilter(watched, event);
}
