// The toolkit's bars, dock bars, strips, panes and floating frames working together
// in one frame, with real widgets on every side.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "tests/support/guitestframe.h"

namespace {

constexpr unsigned kShown = 0x10000000;

CGuiControlBar* MakePane(GuiTestFrame& frame, int id, const QString& title) {
  auto* pane = new CGuiControlBar(id);
  pane->Create(title, kShown | kCbrsSizeDynamic, &frame);
  pane->EnableDocking(kCbrsAlignAny, &frame);
  (new QLabel(title, pane))->show();  // the content
  return pane;
}

// A pane left in an edge dock bar of a frame without standard dock bars: the frame
// declines to take it, and the layout still ends with the pane where it was.
TEST(ToolkitFrame, LayoutEndsWhenTheFrameDeclinesAPane) {
  GuiTestFrame frame(kCbrsAlignAny);
  ASSERT_EQ(frame.Standard(kCbrsAlignLeft), nullptr);
  CGuiControlBar* pane = MakePane(frame, 7001, "Declined");
  TestBar tool(GuiBarKind::ToolBar, 59392, QSize(40, 24));
  frame.Edge(kCbrsAlignLeft)->DockControlBar(pane);
  frame.Edge(kCbrsAlignLeft)->DockControlBar(&tool);
  frame.RecalcLayout();  // never returned before
  EXPECT_EQ(pane->DockBar(), frame.Edge(kCbrsAlignLeft));
  EXPECT_EQ(tool.DockBar(), frame.Edge(kCbrsAlignLeft));
  EXPECT_GT(frame.Edge(kCbrsAlignLeft)->width(), 0);

  // With a standard dock bar on the side, the same pane is handed over.
  GuiTestFrame full;
  CGuiControlBar* other = MakePane(full, 7002, "Taken");
  full.Edge(kCbrsAlignLeft)->DockControlBar(other);
  full.RecalcLayout();
  EXPECT_EQ(other->DockBar(), full.Standard(kCbrsAlignLeft));
}

// A bar that is not a pane does not stay in a pane's row: the frame docks it into
// its edge dock bar of that side.
TEST(ToolkitFrame, NonPaneBarLeavesAPaneRowForTheEdgeDockBar) {
  GuiTestFrame frame;
  CGuiControlBar* pane = MakePane(frame, 7003, "Pane");
  TestBar tool(GuiBarKind::ToolBar, 59392, QSize(60, 24));
  frame.Standard(kCbrsAlignBottom)->DockControlBar(pane);
  frame.RecalcLayout();  // the pane's row gets its height
  const QRect beside(QPoint(250, 0), QSize(60, 24));
  frame.Standard(kCbrsAlignBottom)->DockControlBar(&tool, &beside);
  frame.RecalcLayout();
  EXPECT_EQ(tool.DockBar(), frame.Edge(kCbrsAlignBottom));
  EXPECT_EQ(pane->DockBar(), frame.Standard(kCbrsAlignBottom));
}

// The auto-hide button puts a docked pane behind a button in its side's strip; the
// strip button slides the panel out beside the strip in five steps; the caption's
// auto-hide button docks it again.
TEST(ToolkitFrame, AutoHiddenPaneReopensFromItsStripButton) {
  GuiTestFrame frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  CGuiControlBar* pane = MakePane(frame, 7004, "Output");
  pane->m_sizeVert = QSize(150, 200);
  frame.Standard(kCbrsAlignLeft)->DockControlBar(pane);
  frame.RecalcLayout();
  const QRect central = frame.Central();

  QTest::mouseClick(pane, Qt::LeftButton, {}, pane->AutoHideButtonRect().center());
  ASSERT_TRUE(pane->IsAutoHide());
  CGuiDockToolBarEx* strip = frame.AutoHide(kCbrsAlignLeft);
  ASSERT_EQ(strip->GetCount(), 1);
  CDockButton* button = strip->Buttons()[0];
  EXPECT_EQ(button->m_strText, "Output");
  EXPECT_TRUE(button->isVisible());
  EXPECT_FALSE(pane->isVisible());
  EXPECT_EQ(strip->geometry().width(), kGuiAutoHideStripSize);
  EXPECT_LT(frame.Central().width(), central.width() + 150);  // the pane's room went to the strip

  // Opening: a fifth of the thickness per step, ending at the full thickness.
  QVector<int> widths;
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(pane->isVisible());
  EXPECT_EQ(pane->SlideStep(), 30);
  while (pane->IsSliding()) {
    QTest::qWait(5);
    if (widths.isEmpty() || widths.back() != pane->width()) widths.push_back(pane->width());
  }
  EXPECT_EQ(widths.back(), 150);
  EXPECT_GE(widths.size(), 2);
  const QRect open = pane->geometry();
  EXPECT_EQ(open.left(), strip->geometry().left() + kGuiAutoHideStripSize);
  EXPECT_EQ(open.top(), frame.Standard(kCbrsAlignLeft)->y());
  EXPECT_EQ(open.height(), frame.Standard(kCbrsAlignLeft)->height());
  EXPECT_TRUE(pane->findChild<QLabel*>()->isVisible());

  // The caption's auto-hide button ends auto-hide: docked again, the strip empty.
  QTest::mouseClick(pane, Qt::LeftButton, {}, pane->AutoHideButtonRect().center());
  EXPECT_FALSE(pane->IsAutoHide());
  EXPECT_EQ(strip->GetCount(), 0);
  EXPECT_TRUE(strip->isHidden());
  EXPECT_EQ(pane->DockBar(), frame.Standard(kCbrsAlignLeft));
  EXPECT_TRUE(pane->isVisible());
  EXPECT_EQ(frame.Central(), central);
}

// Closing slides the panel back in and hides it; its button stays.
TEST(ToolkitFrame, AutoHiddenPaneClosesBackIntoItsStrip) {
  GuiTestFrame frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  CGuiControlBar* pane = MakePane(frame, 7005, "Log");
  frame.Standard(kCbrsAlignBottom)->DockControlBar(pane);
  frame.RecalcLayout();
  pane->SetAutoHide(true);
  CGuiDockToolBarEx* strip = frame.AutoHide(kCbrsAlignBottom);
  ASSERT_EQ(strip->GetCount(), 1);
  pane->OpenAnimated();
  QTRY_VERIFY(!pane->IsSliding());
  EXPECT_EQ(pane->height(), 100);
  EXPECT_EQ(pane->geometry().bottom(), strip->geometry().top() - 3);
  pane->CloseAnimated();
  QTRY_VERIFY(!pane->isVisible());
  EXPECT_EQ(strip->GetCount(), 1);
  EXPECT_TRUE(pane->IsAutoHide());
}

}  // namespace
