// The tab strip over the MDI client area: one tab per titled child window.
#pragma once

#include <QPointer>
#include <QTimer>

#include "toolkit/guitabwnd.h"

#include <QMdiArea>

inline constexpr int kGuiMdiTabId = 819;
inline constexpr int kGuiMdiTabHeight = 24;

class CGuiMDITabbed : public CGuiTabbed {
  Q_OBJECT

public:
  explicit CGuiMDITabbed(QWidget* parent = nullptr);

  // The client area whose windows the tabs follow; without one, the first
  // QMdiArea in the strip's top-level window.
  void SetMdiArea(QMdiArea* area) { m_mdiArea = area; }
  QMdiArea* MdiArea() const;
  void SetMenuId(int menuId) { m_nMenu = menuId; }
  int MenuId() const { return m_nMenu; }

  // One pass: titles brought up to date, new titled windows added, at most one
  // tab of a vanished window deleted; arms the 100 ms follow-up pass.
  void UpdateWindows();
  bool IsFollowUpArmed() const { return m_timer.isActive(); }  // tests only

  // The frame's layout: the strip takes the top rows of the client rectangle
  // while it has tabs and the main window is visible, and hides otherwise.
  // Returns what is left for the client area.
  QRect PlaceInClient(const QRect& client, bool mainWindowVisible);

  void OnCommand(int id) override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void FollowUp();

  QPointer<QMdiArea> m_mdiArea;
  int m_nMenu = 0;
  QTimer m_timer;  // the original's timer 1
};
