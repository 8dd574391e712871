// The frame the toolkit tests dock into: the toolkit frame's docking layout (edge
// dock bars outermost, then the auto-hide strips, the side strips, the standard dock
// bars and the central area; bars float in CGuiMiniFrame).
#pragma once

#include <QEvent>
#include <QWidget>

#include "toolkit/autohide.h"
#include "toolkit/docbar.h"
#include "toolkit/dockpane.h"
#include "toolkit/dragtracker.h"
#include "toolkit/guiframe.h"
#include "toolkit/miniframe.h"

// A bar of a given kind and horizontal size, for layouts that need no real content.
class TestBar : public CGuiBar {
public:
  TestBar(GuiBarKind kind, int id, QSize horz, QWidget* parent = nullptr)
      : CGuiBar(id, parent), m_kind(kind), m_horz(horz) {}
  GuiBarKind Kind() const override { return m_kind; }
  QSize sizeHint() const override { return m_horz; }

private:
  GuiBarKind m_kind;
  QSize m_horz;
};

// A toolkit frame docked by the frame's own EnableDocking, with the test suites'
// names for its parts. Its own menu bar and toolbar are hidden: the tests dock bars
// of their own. The dock area is what the tests' bars dock into.
class GuiTestFrame : public CGuiFrameBase {
public:
  explicit GuiTestFrame(QSize size = QSize(600, 400)) : CGuiFrameBase("%s-Test", nullptr) {
    MenuBar().hide();
    ToolBarWnd().hide();
    EnableDocking();
    resize(size);
  }
  // The dock area fills the frame; a frame not shown yet lays out at its size too.
  void resize(QSize size) {
    CGuiFrameBase::resize(size);
    DockArea()->resize(size);
  }
  void resize(int width, int height) { resize(QSize(width, height)); }

  using CGuiFrameBase::SetClient;
  CGuiDockBarBase* Edge(unsigned side) const { return EdgeDockBar(side); }
  CGuiDockBarBase* Standard(unsigned side) const { return DockArea()->StandardDockBar(side); }
  CGuiDockToolBarEx* AutoHide(unsigned side) const { return AutoHideStrip(side); }
  CGuiDockToolBar* Side(unsigned side) const { return SideStrip(side); }
  QRect Central() const { return DockArea()->ClientRect(); }
  QRect InsideEdge() const { return DockArea()->InsideEdge(); }
  QVector<CGuiDockBarBase*> DockBars() const { return DockArea()->DockBars(); }
  void RecalcLayout() { DockArea()->RecalcLayout(); }
  void DockControlBar(CGuiBar* bar, CGuiDockBarBase* dockBar, const QRect* rect) {
    DockArea()->DockControlBar(bar, dockBar, rect);
  }
  void FloatControlBar(CGuiBar* bar, QPoint topLeft, unsigned style) {
    DockArea()->FloatControlBar(bar, topLeft, style);
  }
};
