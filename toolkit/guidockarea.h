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
class CGuiMDITabbed;

class CGuiDockArea;

// Docking enabled on the frame (standard dock bars only on the sides of dockStyle),
// then each standard dock bar of those sides made one of the named class, unless it
// is one already.
void GuiEnableDockingExten(CGuiDockArea& frame, unsigned dockStyle);
void GuiEnableDockingExtenEx(CGuiDockArea& frame, unsigned dockStyle);

class CGuiDockArea : public QWidget, public IGuiDockFrame {
  Q_OBJECT

public:
  explicit CGuiDockArea(QWidget* parent = nullptr);

  // Creates the dock bars and strips in layout order, once; sides named in
  // withoutStandard get no standard dock bar.
  void EnableDocking(unsigned withoutStandard = 0);
  // The pieces a frame creates itself, added in the order of their creation,
  // which is the layout's from the outside in (edge dock bars, auto-hide strips,
  // side strips, standard dock bars); the dock area lays them out from then on.
  void AddEdgeDockBar(CGuiDockBarBase* dockBar);
  void AddAutoHideStrip(CGuiDockToolBarEx* strip);
  void AddSideStrip(CGuiDockToolBar* strip);
  void AddStandardDockBar(CGuiDockBarBase* dockBar);
  // Whether a window of the frame takes its strips' sizing-border style.
  bool StripsHaveSizingBorder() const;
  bool IsDockingEnabled() const { return !m_edge.isEmpty(); }
  void SetClient(QWidget* client);
  QWidget* Client() const { return m_client; }
  // A tab strip over the top rows of the client area while it has tabs.
  void SetTabStrip(CGuiMDITabbed* tabs);
  CGuiMDITabbed* TabStrip() const { return m_tabStrip ? m_tabs : nullptr; }

  CGuiDockBarBase* EdgeDockBar(unsigned align) const;
  CGuiDockToolBar* SideStrip(unsigned align) const;
  // From the last layout: the client window's place, and what the edge dock bars left.
  QRect ClientRect() const { return m_clientRect; }
  QRect InsideEdge() const { return m_insideEdge; }
  QVector<CGuiDockBarBase*> EdgeDockBars() const { return m_edge; }

  QVector<CGuiDockBarBase*> DockBars() const override { return m_edge + m_standard; }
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
  QVector<CGuiDockBarBase*> m_edge, m_standard;
  QVector<CGuiBar*> m_autoHide, m_side;
  QPointer<QWidget> m_client;
  QRect m_clientRect, m_insideEdge;
  QPointer<QWidget> m_tabStrip;  // the CGuiMDITabbed
  CGuiMDITabbed* m_tabs = nullptr;
  bool m_bInLayout = false;
};
