/*
 * Keeps a tab strip in step with the child windows of a multiple-document area and lays it over
 * the area's client rectangle. Each UpdateWindows pass arms a 100 ms timer whose FollowUp runs one
 * more pass, then asks the parent frame to lay out again when the strip's visibility disagrees
 * with whether it has tabs.
 */
#include "toolkit/guimditabbed.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include <algorithm>

#include "platform/qt/controlid.h"

CGuiMDITabbed::CGuiMDITabbed(QWidget* parent) : CGuiTabbed(parent) {
  plat::SetControlId(this, kGuiMdiTabId);
  setContentsMargins(1, 1, 1, 1);  // the border lies outside the tab row
  m_timer.setInterval(100);
  connect(&m_timer, &QTimer::timeout, this, &CGuiMDITabbed::FollowUp);
}

QMdiArea* CGuiMDITabbed::MdiArea() const {
  if (m_mdiArea) return m_mdiArea;
  return window()->findChild<QMdiArea*>();
}

void CGuiMDITabbed::UpdateWindows() {
  QMdiArea* area = MdiArea();
  QList<QMdiSubWindow*> children;
  if (area) children = area->subWindowList(QMdiArea::StackingOrder);
  std::reverse(children.begin(), children.end());  // topmost first, as a z-order walk gives
  for (QMdiSubWindow* child : children) {
    const QString title = child->windowTitle();
    if (FindItem(child)) {
      SetTabText(child, title);
    } else if (!title.isEmpty()) {
      AddTab(child, title);
      SetTabMenu(m_nMenu);
    }
  }
  // Only the first stale tab goes in a pass; the follow-up pass can take one more.
  for (int i = 0; i < m_nTabs; ++i) {
    QWidget* window = GetTabWnd(i);
    if (!window || !children.contains(qobject_cast<QMdiSubWindow*>(window))) {
      DeleteTab(i);
      break;
    }
  }
  m_timer.start();
}

// UpdateWindows restarts the timer, so stopping it here keeps the follow-up to one pass.
void CGuiMDITabbed::FollowUp() {
  UpdateWindows();
  m_timer.stop();
  if (isVisible() != (m_nTabs > 0)) RecalcParentFrame();
}

QRect CGuiMDITabbed::PlaceInClient(const QRect& client, bool mainWindowVisible) {
  if (m_nTabs == 0 || !mainWindowVisible) {
    hide();
    return client;
  }
  // Example: client (0,0,800,600) gives the strip (2,0) at 797×23 and leaves (0,24,800,576) for
  // the area.
  setGeometry(client.left() + 2, client.top(), client.width() - 3, kGuiMdiTabHeight - 1);
  show();
  raise();
  return client.adjusted(0, kGuiMdiTabHeight, 0, 0);
}

void CGuiMDITabbed::OnCommand(int id) {
  if (id != kGuiTabCloseCommand) return CGuiTabbed::OnCommand(id);
  if (QWidget* window = GetTabWnd(m_nSel)) window->close();
  UpdateWindows();
  if (m_nSel == 0) RecalcParentFrame();
}

void CGuiMDITabbed::paintEvent(QPaintEvent* event) {
  CGuiTabbed::paintEvent(event);
  QPainter painter(this);
  painter.setPen(GuiDrawLayer::GetBorderColor(m_nStyle));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
