// The frame the toolkit tests dock into: the toolkit frame's own docking layout
// (edge dock bars outermost, then the auto-hide strips, the side strips, the standard
// dock bars and the central area; bars float in CGuiMiniFrame). A side may be left
// without a standard dock bar.
#pragma once

#include <QEvent>
#include <QWidget>

#include "toolkit/autohide.h"
#include "toolkit/docbar.h"
#include "toolkit/dockpane.h"
#include "toolkit/dragtracker.h"
#include "toolkit/guidockarea.h"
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

// The toolkit frame's docking layout with the test suites' names for its parts.
class GuiTestFrame : public CGuiDockArea {
public:
  // missingStandard: sides (alignment bits) that get no standard dock bar.
  explicit GuiTestFrame(unsigned missingStandard = 0, QSize size = QSize(600, 400)) {
    EnableDocking(missingStandard);
    resize(size);
  }

  CGuiDockBarBase* Edge(unsigned side) const { return EdgeDockBar(side); }
  CGuiDockBarBase* Standard(unsigned side) const { return StandardDockBar(side); }
  CGuiDockToolBarEx* AutoHide(unsigned side) const { return AutoHideStrip(side); }
  CGuiDockToolBar* Side(unsigned side) const { return SideStrip(side); }
  QRect Central() const { return ClientRect(); }
};
