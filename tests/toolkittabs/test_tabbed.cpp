#include <gtest/gtest.h>

#include <QCursor>
#include <QSignalSpy>
#include <QTest>

#include "platform/qt/qtdialogwindow.h"
#include "toolkit/colors.h"
#include "toolkit/guicombobox.h"
#include "toolkit/guitabwnd.h"

namespace {

TEST(Tabbed, ConstructionSetsFlatStyleAndMdiDefaults) {
  g_nVisualStyle = kGuiStyleGradient;
  CGuiTabbed tabbed;
  EXPECT_EQ(g_nVisualStyle, kGuiStyleFlat);
  EXPECT_EQ(tabbed.TabsPosition(), 0);
  EXPECT_EQ(tabbed.ToolTipMode(), 2);
  EXPECT_TRUE(tabbed.MDIMode());
  EXPECT_FALSE(tabbed.NotifyParent());
  const struct {
    GuiTabbedButton* button;
    int id;
    const char* tip;
  } buttons[] = {{tabbed.ScrollLeftButton(), kGuiTabScrollLeftCommand, "Scroll Left"},
                 {tabbed.ScrollRightButton(), kGuiTabScrollRightCommand, "Scroll Right"},
                 {tabbed.CloseButton(), kGuiTabCloseCommand, "Close"}};
  for (const auto& b : buttons) {
    EXPECT_EQ(plat::ControlId(b.button), b.id);
    EXPECT_EQ(b.button->toolTip(), b.tip);
  }
}

class TabbedTest : public ::testing::Test {
protected:
  void SetUp() override {
    tabbed.resize(200, 24);
    for (int i = 0; i < 8; ++i) tabbed.AddTab(nullptr, QString("Window %1").arg(i + 1));
    tabbed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabbed));
  }
  bool LeftOn() const { return tabbed.ScrollLeftButton()->isEnabled(); }
  bool RightOn() const { return tabbed.ScrollRightButton()->isEnabled(); }

  CGuiTabbed tabbed;
};

TEST_F(TabbedTest, ButtonsSitAtTheRightEndAndBoundTheTabs) {
  const int right = tabbed.width() - 2;
  EXPECT_EQ(tabbed.CloseButton()->geometry().right(), right - 1);
  EXPECT_EQ(tabbed.ScrollRightButton()->geometry().right() + 1, tabbed.CloseButton()->geometry().left());
  EXPECT_EQ(tabbed.ScrollLeftButton()->geometry().right() + 1, tabbed.ScrollRightButton()->geometry().left());
  // A tab hidden behind the buttons cannot be hit there.
  const QPoint behind = tabbed.CloseButton()->geometry().center();
  EXPECT_EQ(tabbed.TabAt(behind - QPoint(tabbed.CloseButton()->x() - tabbed.ScrollLeftButton()->x() + 2, 0)), -1);
}

TEST_F(TabbedTest, ScrollingByTenUntilTheEndComesIntoView) {
  EXPECT_FALSE(LeftOn());
  EXPECT_TRUE(RightOn());
  const int firstLeft = tabbed.Tab(0).rect.left();
  tabbed.OnCommand(kGuiTabScrollRightCommand);
  EXPECT_EQ(tabbed.ScrollOffset(), -10);
  EXPECT_EQ(tabbed.Tab(0).rect.left(), firstLeft - 10);
  EXPECT_TRUE(LeftOn());

  int steps = 1;
  while (RightOn() && steps < 200) {
    tabbed.OnCommand(kGuiTabScrollRightCommand);
    ++steps;
  }
  ASSERT_LT(steps, 200);
  const int end = tabbed.Tab(7).rect.right() + 1;
  const int areaRight = tabbed.ScrollLeftButton()->x() - 2;
  EXPECT_LE(end, areaRight - 20);
  EXPECT_GT(end + 10, areaRight - 20);

  while (LeftOn()) tabbed.OnCommand(kGuiTabScrollLeftCommand);
  EXPECT_EQ(tabbed.ScrollOffset(), 0);
}

TEST_F(TabbedTest, TabsThatFitNeedNoScrolling) {
  tabbed.resize(2000, 24);
  EXPECT_FALSE(LeftOn());
  EXPECT_FALSE(RightOn());
}

TEST_F(TabbedTest, CloseDoesNothingHere) {
  tabbed.OnCommand(kGuiTabCloseCommand);
  EXPECT_EQ(tabbed.GetCount(), 8);
}

TEST_F(TabbedTest, HeldScrollButtonRepeatsWhileThePointerIsOverIt) {
  GuiTabbedButton* right = tabbed.ScrollRightButton();
  EXPECT_EQ(right->RepeatPeriod(), 50);
  QCursor::setPos(right->mapToGlobal(right->rect().center()));
  QTest::mousePress(right, Qt::LeftButton, {}, right->rect().center());
  EXPECT_TRUE(right->IsRepeating());
  EXPECT_TRUE(QTest::qWaitFor([&] { return tabbed.ScrollOffset() <= -20; }, 2000));  // two ticks

  QCursor::setPos(tabbed.mapToGlobal(QPoint(5, 5)));  // pointer leaves: the next tick stops it
  EXPECT_TRUE(QTest::qWaitFor([&] { return !right->IsRepeating(); }, 2000));
  const int stopped = tabbed.ScrollOffset();
  QTest::qWait(120);
  EXPECT_EQ(tabbed.ScrollOffset(), stopped);
  QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(-5, -5));  // released outside: no click
  EXPECT_EQ(tabbed.ScrollOffset(), stopped);
}

TEST_F(TabbedTest, ReleaseOverTheButtonIsOneCommandAndStopsRepeating) {
  GuiTabbedButton* right = tabbed.ScrollRightButton();
  QSignalSpy commands(right, &GuiTabbedButton::Command);
  QCursor::setPos(right->mapToGlobal(right->rect().center()));
  QTest::mouseClick(right, Qt::LeftButton, {}, right->rect().center());
  EXPECT_FALSE(right->IsRepeating());
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands.at(0).at(0).toInt(), kGuiTabScrollRightCommand);
}

TEST_F(TabbedTest, WindowListReplacesTheButtons) {
  tabbed.SetWindowListMode(true);
  CGuiComboBoxExt* list = tabbed.WindowList();
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(tabbed.ScrollLeftButton()->isVisible());
  ASSERT_EQ(list->count(), 8);
  EXPECT_EQ(list->itemText(3), "Window 4");
  emit list->activated(5);
  EXPECT_EQ(tabbed.GetCurSel(), 5);

  tabbed.SetWindowListMode(false);
  EXPECT_FALSE(list->isVisible());
  EXPECT_TRUE(tabbed.CloseButton()->isVisible());
}

}  // namespace
