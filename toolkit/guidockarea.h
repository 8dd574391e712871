// The docking layout of a toolkit frame around its client window. From the outside
// in: the edge dock bars (the menu bar and toolbars), the auto-hide strips, the side
// strips, the standard dock bars (docking panes) and the client window. Bars float
// in CGuiMiniFrame.
#pragma once

#include <QPointer>
#include <QWidget>

#include "toolkit/docbar.h"

class CGuiDockToolBar;
class CGuiDockToolBarEx;
class CGuiFrameBase;
class CGuiMDITabbed;

// The frame's central widget: the parent of the dock bars and strips, which the
// frame's EnableDocking makes. It lays out what the frame's members hold (edge dock
// bars, auto-hide and side strips) and the standard dock bars of its own list.
class CGuiDockArea : public QWidget, public IGuiDockFrame {
  Q_OBJECT

public:
  explicit CGuiDockArea(CGuiFrameBase& frame);

  // The standard dock bars are added in the order of their creation, the layout's.
  void AddStandardDockBar(CGuiDockBarBase* dockBar);
  // Whether a window of the frame takes its strips' sizing-border style.
  bool StripsHaveSizingBorder() const;
  void SetClient(QWidget* client);
  QWidget* Client() const { return m_client; }
  // A tab strip over the top rows of the client area while it has tabs.
  void SetTabStrip(CGuiMDITabbed* tabs);
  CGuiMDITabbed* TabStrip() const { return m_tabStrip ? m_tabs : nullptr; }  // tests only

  // From the last layout: the client window's place, and what the edge dock bars left.
  QRect ClientRect() const { return m_clientRect; }
  QRect InsideEdge() const { return m_insideEdge; }  // tests only

  QVector<CGuiDockBarBase*> DockBars() const override;
  // Puts dockBar in the place of the standard dock bar with its id (or after the
  // others when there is none); it takes that one's bars, row by row, and the old
  // one is deleted.
  void ReplaceStandardDockBar(CGuiDockBarBase* dockBar);
  void RecalcLayout() override;
  void DockControlBar(CGuiBar* bar, CGuiDockBarBase* dockBar, const QRect* rect) override;
  void FloatControlBar(CGuiBar* bar, QPoint topLeft, unsigned style) override;
  QRect ClientArea() const override { return rect(); }
  CGuiDockToolBarEx* AutoHideStrip(unsigned align) const override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class CGuiFrameBase;
  // Cleared as the frame goes: its children still lay out while Qt takes them
  // down, after the frame's own part is gone.
  CGuiFrameBase* m_frame;
  QVector<CGuiDockBarBase*> m_standard;
  QPointer<QWidget> m_client;
  QRect m_clientRect, m_insideEdge;
  QPointer<QWidget> m_tabStrip;  // the CGuiMDITabbed
  CGuiMDITabbed* m_tabs = nullptr;
  bool m_bInLayout = false;
};
