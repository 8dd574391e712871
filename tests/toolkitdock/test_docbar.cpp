#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "tests/support/guitestframe.h"
#include "toolkit/colors.h"

namespace {

QVector<int> Rows(const CGuiDockBarBase* dockBar, const QVector<CGuiBar*>& bars) {
  QVector<int> rows;
  for (CGuiBar* bar : bars) rows.push_back(dockBar->RowOf(bar));
  return rows;
}

}  // namespace

// Toolkit toolbars and the menu bar touch their neighbours; other bars overlap by 2.
TEST(DockBarLayout, NeighboursOverlapByKind) {
  struct Case {
    GuiBarKind kind;
    int secondLeft;  // first bar at -2, 50 wide
    int height;      // of the dock bar for a 22-high row
  };
  const Case cases[] = {
      {GuiBarKind::ToolBar, 48, 20},
      {GuiBarKind::MenuBar, 48, 20},
      {GuiBarKind::Other, 46, 18},
  };
  for (const Case& c : cases) {
    GuiTestFrame frame;
    CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
    TestBar a(c.kind, 1, QSize(50, 22)), b(c.kind == GuiBarKind::MenuBar ? GuiBarKind::ToolBar : c.kind, 2, QSize(50, 22));
    top->DockControlBar(&a);
    const QRect at(60, 0, 50, 22);
    top->DockControlBar(&b, &at);
    b.move(0, 0);  // let the layout place it right after the first
    const QSize size = top->CalcFixedLayout(true, true, QRect(0, 0, 600, 400));
    EXPECT_EQ(a.geometry(), QRect(-2, -2, 50, 22));
    EXPECT_EQ(b.geometry().left(), c.secondLeft) << int(c.kind);
    EXPECT_EQ(size.height(), c.height) << int(c.kind);
    EXPECT_EQ(a.m_rectMRUDockPos, a.geometry());
  }
}

// A bar keeps its place further along the row, and is pulled back before the end.
TEST(DockBarLayout, KeepsPositionAndPullsBackAtTheEnd) {
  GuiTestFrame frame;
  CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
  TestBar a(GuiBarKind::ToolBar, 1, QSize(50, 22)), b(GuiBarKind::ToolBar, 2, QSize(60, 22));
  top->DockControlBar(&a);
  QRect at(200, 0, 60, 22);
  top->DockControlBar(&b, &at);
  top->CalcFixedLayout(true, true, QRect(0, 0, 600, 40));
  EXPECT_EQ(b.geometry().topLeft(), QPoint(200, -2));
  b.move(570, 0);
  top->CalcFixedLayout(true, true, QRect(0, 0, 600, 40));
  EXPECT_EQ(b.geometry().left(), 540);  // 600 - 60
  EXPECT_EQ(top->RowOf(&b), 0);
}

// Pulled back by a row too short for it (a frame not yet at its size), a bar returns
// to where it was docked once there is room again.
TEST(DockBarLayout, PulledBackBarReturnsWhenThereIsRoom) {
  GuiTestFrame frame;
  CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
  TestBar bar(GuiBarKind::ToolBar, 1, QSize(60, 22));
  const QRect at(300, 0, 60, 22);
  top->DockControlBar(&bar, &at);
  top->CalcFixedLayout(true, true, QRect(0, 0, 100, 40));
  EXPECT_EQ(bar.geometry().left(), 40);  // 100 - 60
  EXPECT_EQ(bar.DockPos().x(), 300);
  top->CalcFixedLayout(true, true, QRect(0, 0, 600, 40));
  EXPECT_EQ(bar.geometry().left(), 300);
}

// Wrapped by a row too short for it in a frame not shown yet (not yet at its size), a
// bar is back in the row it was docked in once there is room, and what the frame
// keeps is that row all along; a bar docked by the user into a row of its own keeps it.
TEST(DockBarLayout, WrappedBarReturnsToItsRowWhenThereIsRoom) {
  GuiTestFrame frame;
  CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
  TestBar a(GuiBarKind::ToolBar, 1, QSize(300, 22)), b(GuiBarKind::ToolBar, 2, QSize(60, 22));
  top->DockControlBar(&a);
  const QRect beside(310, 0, 60, 22);
  top->DockControlBar(&b, &beside);
  top->CalcFixedLayout(true, true, QRect(0, 0, 200, 40));
  EXPECT_EQ(top->RowOf(&b), 1);
  EXPECT_EQ(top->DockedRowOf(&b), 0);
  top->CalcFixedLayout(true, true, QRect(0, 0, 600, 40));
  EXPECT_EQ(top->RowOf(&b), 0);
  EXPECT_EQ(b.geometry().left(), 310);

  const QRect below(10, 30, 60, 22);
  top->DockControlBar(&b, &below);
  top->CalcFixedLayout(true, true, QRect(0, 0, 600, 60));
  EXPECT_EQ(top->RowOf(&b), 1);
  EXPECT_EQ(top->DockedRowOf(&b), 1);
}

// In a frame that shows, a wrap is for good, by the row's width or by the menu bar's
// rule: the bar starts the new row, stays at its start when the row has room again,
// and that row is the one the frame keeps.
TEST(DockBarLayout, WrapInAShownFrameStartsTheNewRowForGood) {
  struct Case {
    GuiBarKind kind;
    int id;
    int narrow;  // the width of the layout that wraps it
  };
  const Case cases[] = {
      {GuiBarKind::ToolBar, 2, 200},               // no room beside a 300-wide bar
      {GuiBarKind::MenuBar, kGuiMenuBarId, 600},  // never beside another bar
  };
  for (const Case& c : cases) {
    GuiTestFrame frame;
    frame.show();
    CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
    TestBar a(GuiBarKind::ToolBar, 1, QSize(300, 22)), b(c.kind, c.id, QSize(60, 22));
    top->DockControlBar(&a);
    const QRect beside(310, 0, 60, 22);
    top->DockControlBar(&b, &beside);
    top->CalcFixedLayout(true, true, QRect(0, 0, c.narrow, 40));
    EXPECT_EQ(top->RowOf(&b), 1) << c.id;
    EXPECT_EQ(b.geometry().left(), 0) << c.id;
    top->CalcFixedLayout(true, true, QRect(0, 0, 600, 60));
    EXPECT_EQ(top->RowOf(&b), 1) << c.id;
    EXPECT_EQ(top->DockedRowOf(&b), 1) << c.id;
    EXPECT_EQ(b.geometry().left(), 0) << c.id;
    EXPECT_EQ(top->Entries(), (QVector<CGuiBar*>{nullptr, &a, nullptr, &b, nullptr})) << c.id;
  }
}

// A bar dropped within its own dock bar lands in the row the drop's middle lies in,
// its own row measured with the bar still in it: along its row it stays there, onto
// the next row it joins it, and back up it joins the first one.
TEST(DockBarLayout, BarDroppedIntoARowOfItsOwnDockBarLandsThere) {
  GuiTestFrame frame;
  CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
  TestBar menu(GuiBarKind::MenuBar, kGuiMenuBarId, QSize(200, 22)), tool(GuiBarKind::ToolBar, 2, QSize(150, 26));
  top->DockControlBar(&tool);
  top->DockControlBar(&menu);
  frame.RecalcLayout();
  ASSERT_EQ(Rows(top, {&tool, &menu}), (QVector<int>{0, 1}));

  const QRect along = tool.geometry().translated(60, -4);
  top->DockControlBar(&tool, &along);
  frame.RecalcLayout();
  EXPECT_EQ(Rows(top, {&tool, &menu}), (QVector<int>{0, 1}));

  const QRect onto(QPoint(menu.geometry().right() + 60, menu.y()), tool.size());
  top->DockControlBar(&tool, &onto);
  frame.RecalcLayout();
  EXPECT_EQ(Rows(top, {&menu, &tool}), (QVector<int>{0, 0}));
  EXPECT_GT(tool.x(), menu.geometry().right());

  const QRect below(QPoint(10, menu.geometry().bottom() - 4), tool.size());
  top->DockControlBar(&tool, &below);
  frame.RecalcLayout();
  ASSERT_EQ(Rows(top, {&menu, &tool}), (QVector<int>{0, 1}));
  const QRect up(QPoint(menu.geometry().right() + 60, menu.y()), tool.size());
  top->DockControlBar(&tool, &up);
  frame.RecalcLayout();
  EXPECT_EQ(Rows(top, {&menu, &tool}), (QVector<int>{0, 0}));
}

// The free functions put standard dock bars of one class on the sides asked for;
// a side that has one of that class keeps it, and a replaced one's bars move over.
TEST(DockBarLayout, StandardDockBarsReplacedByClass) {
  GuiTestFrame frame;
  TestBar pane(GuiBarKind::ControlBar, 7, QSize(80, 60));
  CGuiDockBarBase* left = frame.Standard(kCbrsAlignLeft);
  left->DockControlBar(&pane);
  const QVector<CGuiDockBarBase*> before = frame.DockBars();
  GuiEnableDockingExten(frame, kCbrsAlignAny);
  EXPECT_EQ(frame.DockBars(), before);

  GuiEnableDockingExtenEx(frame, kCbrsAlignLeft | kCbrsAlignTop);
  for (CGuiDockBarBase* dockBar : frame.DockBars().mid(4)) {
    const bool replaced = dockBar->DockId() == kDockBarIdLeft || dockBar->DockId() == kDockBarIdTop;
    EXPECT_EQ(dockBar->objectName(), replaced ? "CGuiDocBarExtenEx" : "CGuiDocBarExten") << dockBar->DockId();
    EXPECT_EQ(dockBar->BarStyle() & kCbrsAlignAny, frame.DockBars().at(frame.DockBars().indexOf(dockBar) - 4)->BarStyle() & kCbrsAlignAny);
  }
  EXPECT_EQ(frame.DockBars().size(), 8);
  ASSERT_NE(pane.DockBar(), nullptr);
  EXPECT_EQ(pane.DockBar()->DockId(), kDockBarIdLeft);
  EXPECT_EQ(pane.parentWidget(), pane.DockBar());
}

// Wrapping: the limit is the extent less twice the border in edge dock bars, less the
// overlap in standard ones.
TEST(DockBarLayout, WrapLimitByDockBarClass) {
  struct Case {
    bool edge;
    GuiBarKind kind;
    int firstWidth;  // second bar starts at firstWidth - 2 - overlap
    bool wraps;
  };
  const Case cases[] = {
      {true, GuiBarKind::ToolBar, 100, true},   // left 98 = 100 - 2
      {true, GuiBarKind::ToolBar, 99, false},   // left 97
      {false, GuiBarKind::ToolBar, 100, false}, // left 98 < 100 - 0
      {false, GuiBarKind::ToolBar, 102, true},  // left 100
      {false, GuiBarKind::Other, 102, true},    // left 98 = 100 - 2
      {false, GuiBarKind::Other, 101, false},
  };
  for (const Case& c : cases) {
    GuiTestFrame frame;
    CGuiDockBarBase* dock = c.edge ? frame.Edge(kCbrsAlignTop) : frame.Standard(kCbrsAlignTop);
    TestBar a(c.kind, 1, QSize(c.firstWidth, 22)), b(c.kind, 2, QSize(30, 22));
    dock->DockControlBar(&a);
    const QRect at(c.firstWidth, 0, 30, 22);
    dock->DockControlBar(&b, &at);
    b.move(0, 0);
    dock->CalcFixedLayout(true, true, QRect(0, 0, 100, 100));
    EXPECT_EQ(dock->RowOf(&b), c.wraps ? 1 : 0) << c.edge << " " << c.firstWidth;
    if (c.wraps) {
      EXPECT_EQ(b.geometry().left(), -GuiBarOverlap(&b));
      EXPECT_EQ(b.geometry().top(), -2 + 22 - GuiBarOverlap(&a));
    }
  }
}

// In a left or right edge dock bar, a bar whose top lies at or below the available
// height less 2 starts a new column.
TEST(DockBarLayout, VerticalEdgeWrapsIntoNewColumn) {
  for (int firstHeight : {100, 99}) {
    GuiTestFrame frame;
    CGuiDockBarBase* left = frame.Edge(kCbrsAlignLeft);
    TestBar a(GuiBarKind::ToolBar, 1, QSize(firstHeight, 24)), b(GuiBarKind::ToolBar, 2, QSize(30, 24));
    left->DockControlBar(&a);
    const QRect at(0, firstHeight, 24, 30);
    left->DockControlBar(&b, &at);
    b.move(0, 0);
    EXPECT_EQ(a.BarStyle() & kCbrsAlignAny, kCbrsAlignLeft);
    const QSize size = left->CalcFixedLayout(true, false, QRect(0, 0, 100, 100));
    EXPECT_EQ(a.geometry().size(), QSize(24, firstHeight));  // vertical layout
    const bool wraps = firstHeight == 100;
    EXPECT_EQ(left->RowOf(&b), wraps ? 1 : 0);
    EXPECT_EQ(b.geometry().left(), wraps ? 22 : -2);
    EXPECT_EQ(size.width(), wraps ? 46 : 22);
  }
}

// The menu bar begins a row of an edge dock bar even with room beside it.
TEST(DockBarLayout, MenuBarStartsRowOnlyInEdgeDockBars) {
  for (bool edge : {true, false}) {
    GuiTestFrame frame;
    CGuiDockBarBase* dock = edge ? frame.Edge(kCbrsAlignTop) : frame.Standard(kCbrsAlignTop);
    TestBar tool(GuiBarKind::ToolBar, 0xE800, QSize(80, 22));
    TestBar menu(GuiBarKind::MenuBar, kGuiMenuBarId, QSize(120, 22));
    dock->DockControlBar(&tool);
    const QRect at(100, 0, 120, 22);
    dock->DockControlBar(&menu, &at);
    ASSERT_EQ(Rows(dock, {&tool, &menu}), (QVector<int>{0, 0}));
    dock->CalcFixedLayout(true, true, QRect(0, 0, 600, 100));
    EXPECT_EQ(Rows(dock, {&tool, &menu}), (QVector<int>{0, edge ? 1 : 0})) << edge;
    EXPECT_EQ(dock->IsFirstInRow(&menu), edge);
  }
}

// A layout query computes the size but moves nothing.
TEST(DockBarLayout, QueryMovesNothing) {
  GuiTestFrame frame;
  CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
  TestBar a(GuiBarKind::ToolBar, 1, QSize(50, 30));
  top->DockControlBar(&a);
  a.move(7, 7);
  EXPECT_EQ(top->CalcFixedLayout(true, true, QRect(0, 0, 600, 400), true).height(), 28);
  EXPECT_EQ(a.pos(), QPoint(7, 7));
  EXPECT_EQ(a.m_rectMRUDockPos, QRect());
}

// An edge dock bar hands a docking pane to the standard dock bar of its side.
TEST(DockBarLayout, EdgeDockBarPassesPanesToStandardDockBar) {
  GuiTestFrame frame;
  TestBar tool(GuiBarKind::ToolBar, 0xE800, QSize(80, 22));
  TestBar pane(GuiBarKind::ControlBar, 100, QSize(150, 60));
  frame.Edge(kCbrsAlignBottom)->DockControlBar(&tool);
  frame.Edge(kCbrsAlignBottom)->DockControlBar(&pane);
  frame.RecalcLayout();
  EXPECT_EQ(pane.DockBar(), frame.Standard(kCbrsAlignBottom));
  EXPECT_EQ(tool.DockBar(), frame.Edge(kCbrsAlignBottom));
  EXPECT_EQ(frame.Edge(kCbrsAlignBottom)->Entries(), (QVector<CGuiBar*>{nullptr, &tool, nullptr}));
  EXPECT_EQ(pane.parentWidget(), frame.Standard(kCbrsAlignBottom));
}

// The frame gives each dock bar its band, outermost first.
TEST(DockBarLayout, FrameBandsFollowCreationOrder) {
  GuiTestFrame frame;
  TestBar menu(GuiBarKind::MenuBar, kGuiMenuBarId, QSize(120, 22));
  TestBar tool(GuiBarKind::ToolBar, 0xE800, QSize(80, 22));
  TestBar pane(GuiBarKind::ControlBar, 100, QSize(100, 60));
  frame.Edge(kCbrsAlignTop)->DockControlBar(&menu);
  frame.Edge(kCbrsAlignTop)->DockControlBar(&tool);
  frame.Standard(kCbrsAlignLeft)->DockControlBar(&pane);
  frame.RecalcLayout();
  // Rows from -2: the first ends at 20, the second (starting at 0 after a toolbar) at 42.
  EXPECT_EQ(frame.Edge(kCbrsAlignTop)->geometry(), QRect(0, 0, 600, 42));
  EXPECT_EQ(frame.Edge(kCbrsAlignBottom)->geometry(), QRect(0, 400, 600, 0));
  EXPECT_EQ(frame.Edge(kCbrsAlignLeft)->geometry(), QRect(0, 42, 0, 358));
  EXPECT_EQ(frame.Standard(kCbrsAlignTop)->geometry(), QRect(3, 45, 594, 0));
  EXPECT_EQ(frame.Standard(kCbrsAlignLeft)->geometry(), QRect(3, 45, 56, 352));  // -2 + 60 - 2
  EXPECT_EQ(frame.Central(), QRect(59, 45, 538, 352));
  EXPECT_EQ(tool.geometry().topLeft(), QPoint(0, 20));
}

// Both kinds of dock bar paint their surface in the face colour of the visual style.
TEST(DockBarPaint, FillsWithFaceColour) {
  const int saved = g_nVisualStyle;
  for (int style : {kGuiStyleFlat, kGuiStyleGradient}) {
    g_nVisualStyle = style;
    GuiTestFrame frame;
    TestBar tool(GuiBarKind::ToolBar, 0xE800, QSize(80, 22));
    TestBar pane(GuiBarKind::ControlBar, 100, QSize(100, 60));
    frame.Edge(kCbrsAlignTop)->DockControlBar(&tool);
    frame.Standard(kCbrsAlignLeft)->DockControlBar(&pane);
    frame.Edge(kCbrsAlignTop)->SetStyle(style);
    frame.RecalcLayout();
    const QImage image = frame.grab().toImage();
    const QColor face = GuiDrawLayer::GetFaceColor(style);
    EXPECT_EQ(image.pixelColor(300, 10), face) << style;  // edge top beside the toolbar
    EXPECT_EQ(image.pixelColor(20, 300), face) << style;  // standard left below the pane
  }
  g_nVisualStyle = saved;
}
