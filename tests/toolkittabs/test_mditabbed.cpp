/*
 * Checks the tab strip that mirrors the sub-windows of a QMdiArea as tabs. The fixture places the
 * strip on the top 23 rows of a frame and the MDI area from row 24 down, then adds three titled
 * sub-windows before any sync, so the strip starts with no tabs. Each test calls UpdateWindows to
 * bring the tabs in line with the area, then checks tab order, removal, selection, the close
 * command, the deferred follow-up pass and how the strip takes room in a frame layout.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#include "platform/qt/qtdialogwindow.h"
#include "toolkit/guimditabbed.h"

namespace {

class MdiTabbedTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame.resize(600, 400);
    strip = new CGuiMDITabbed(&frame);
    area = new QMdiArea(&frame);
    area->setGeometry(0, 24, 600, 376);
    strip->setGeometry(2, 0, 597, 23);
    // The three windows exist before the strip has synced once; FrameLayoutGivesTheStripTheTopRows
    // relies on the strip still having no tabs at that point.
    for (const char* title : {"Result A", "Graph B", "Result C"}) Add(title);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  }

  // Keeps every sub-window in creation order, so an index into windows names a window by when it
  // was added, not by its tab position.
  QMdiSubWindow* Add(const QString& title) {
    QMdiSubWindow* sub = area->addSubWindow(new QLabel(title));
    sub->setWindowTitle(title);
    sub->show();
    windows.push_back(sub);
    return sub;
  }

  // Tab captions in strip order, for comparing a whole tab row at once.
  std::vector<QString> Texts() const {
    std::vector<QString> texts;
    for (int i = 0; i < strip->GetCount(); ++i) texts.push_back(strip->Tab(i).strText);
    return texts;
  }

  // Delivers only pending DeferredDelete events, so widgets scheduled for deletion are really gone
  // before the next UpdateWindows pass looks at the area.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  QWidget frame;
  CGuiMDITabbed* strip = nullptr;
  QMdiArea* area = nullptr;
  std::vector<QMdiSubWindow*> windows;
};

TEST_F(MdiTabbedTest, HasTheStripId) { EXPECT_EQ(plat::ControlId(strip), kGuiMdiTabId); }

// Making windows[1] active puts Graph B first; the untitled fourth window is skipped, and every
// tab takes the menu id set before the pass.
TEST_F(MdiTabbedTest, TabsFollowTheChildWindowsTopmostFirst) {
  Add(QString());  // an untitled window gets no tab
  strip->SetMenuId(42);
  area->setActiveSubWindow(windows[1]);
  strip->UpdateWindows();
  EXPECT_EQ(strip->MdiArea(), area);  // found in the top-level window
  EXPECT_EQ(Texts(), (std::vector<QString>{"Graph B", "Result C", "Result A"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(strip->Tab(i).nMenu, 42);
  EXPECT_TRUE(strip->IsFollowUpArmed());

  // A retitled window keeps its tab and takes the new caption, and the window that gained a title
  // gets a tab on the next pass, giving four.
  windows[2]->setWindowTitle("Result C renamed");
  windows[3]->setWindowTitle("Late title");
  strip->UpdateWindows();
  EXPECT_EQ(strip->GetCount(), 4);
  EXPECT_TRUE(strip->FindItem(windows[3]));
  EXPECT_EQ(strip->Tab(1).strText, "Result C renamed");
}

// With two windows gone, one pass removes only one tab, so a second pass is needed to reach the
// single remaining Graph B.
TEST_F(MdiTabbedTest, VanishedWindowsGoOnePerPass) {
  strip->UpdateWindows();
  ASSERT_EQ(strip->GetCount(), 3);
  windows[0]->close();
  windows[2]->close();
  Flush();
  strip->UpdateWindows();
  EXPECT_EQ(strip->GetCount(), 2);
  strip->UpdateWindows();
  EXPECT_EQ(Texts(), std::vector<QString>{"Graph B"});
}

TEST_F(MdiTabbedTest, SelectingATabActivatesItsWindow) {
  strip->UpdateWindows();
  const int graph = 1;
  ASSERT_EQ(strip->Tab(graph).strText, "Graph B");
  QTest::mouseClick(strip, Qt::LeftButton, {}, strip->Tab(graph).rect.center());
  EXPECT_EQ(strip->GetCurSel(), graph);
  EXPECT_EQ(area->activeSubWindow(), windows[1]);
}

// Closing goes through the MDI window; the tab disappears only after its window is deleted and the
// next pass runs, and the selection stays on the first tab.
TEST_F(MdiTabbedTest, CloseCommandClosesTheSelectedWindow) {
  strip->UpdateWindows();
  QSignalSpy layout(strip, &CGuiTabWnd::RecalcLayoutRequested);
  strip->SetCurSel(0);
  QWidget* selected = strip->GetTabWnd(0);
  strip->OnCommand(kGuiTabCloseCommand);
  Flush();
  strip->UpdateWindows();
  EXPECT_EQ(strip->GetCount(), 2);
  EXPECT_FALSE(strip->FindItem(selected));
  EXPECT_EQ(strip->GetCurSel(), 0);
  EXPECT_GE(layout.count(), 1);  // the selection ended on the first tab
}

// With the strip hidden, UpdateWindows arms a follow-up pass that emits one layout request later
// on; after it runs the flag is clear and draining all events yields no second request.
TEST_F(MdiTabbedTest, FollowUpPassAsksForLayoutWhenVisibilityIsStale) {
  strip->hide();
  strip->UpdateWindows();
  QSignalSpy layout(strip, &CGuiTabWnd::RecalcLayoutRequested);
  ASSERT_TRUE(layout.wait(2000));
  EXPECT_FALSE(strip->IsFollowUpArmed());
  // The follow-up pass armed no other: nothing more comes once what is pending is handled.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(layout.count(), 1);
}

// PlaceInClient with tabs takes 24 rows: a client starting at y 30 becomes y 54 and 370 high
// becomes 346, while the strip sits at (2, 30), 597 wide and 23 high; with no tabs or with false
// it returns the client unchanged and hides the strip.
TEST_F(MdiTabbedTest, FrameLayoutGivesTheStripTheTopRows) {
  const QRect client(0, 30, 600, 370);
  EXPECT_EQ(strip->PlaceInClient(client, true), client) << "no tabs yet";
  EXPECT_FALSE(strip->isVisible());

  strip->UpdateWindows();
  EXPECT_EQ(strip->PlaceInClient(client, true), QRect(0, 54, 600, 346));
  EXPECT_TRUE(strip->isVisible());
  EXPECT_EQ(strip->geometry(), QRect(2, 30, 597, 23));

  EXPECT_EQ(strip->PlaceInClient(client, false), client);
  EXPECT_FALSE(strip->isVisible());
}

}  // namespace
