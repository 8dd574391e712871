/*
 * Checks CGuiTabWnd, a row of tabs each tied to a page widget, with only the selected tab's page
 * visible. The fixture creates a 300 by 180 strip inside a parent and adds three pages, and the
 * tests drive it by mouse clicks and direct calls. They cover the pastel colour for a tab
 * position, tab and page geometry with the row at the bottom or top, narrowing, selection and its
 * notification, deletion, the context menu, painting by style, cutting long captions, and the
 * layout request sent when a caption changes, up to a frame that lays itself out again.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <vector>

#include "toolkit/colors.h"
#include "toolkit/guitabwnd.h"
#include "tests/support/guitestframe.h"

namespace {

// Colours are by 1-based position; 11 and 24 reuse the colours of 1 and 4, and position 2 is the
// colour PaintsByStyle expects on the second tab.
TEST(TabPastel, ByPositionRepeatingEveryTen) {
  const struct {
    int position;
    QColor colour;
  } cases[] = {
      {1, {147, 174, 230}},  {2, {255, 223, 133}},  {3, {210, 221, 189}}, {4, {244, 189, 189}},
      {5, {210, 198, 235}},  {6, {186, 211, 204}},  {7, {247, 202, 165}}, {8, {219, 177, 197}},
      {9, {180, 199, 237}},  {10, {244, 189, 189}}, {11, {147, 174, 230}}, {20, {247, 202, 165}},
      {24, {244, 189, 189}},
  };
  for (const auto& c : cases) EXPECT_EQ(GuiTabPastel(c.position), c.colour) << "position " << c.position;
}

class TabWndTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent.resize(320, 200);
    strip = new CGuiTabWnd(&parent);
    strip->Create(QRect(0, 0, 300, 180), &parent, 500);
    for (const char* text : {"One", "Two", "Three"}) {
      auto* page = new QWidget(strip);
      pages.push_back(page);
      strip->AddTab(page, text);
    }
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  }

  // Centre of a tab in strip coordinates, used as the click point.
  QPoint Centre(int index) const { return strip->Tab(index).rect.center(); }
  // Visibility of each page in the order the pages were added.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (QWidget* page : pages) shown.push_back(page->isVisible());
    return shown;
  }

  QWidget parent;
  CGuiTabWnd* strip = nullptr;
  std::vector<QWidget*> pages;
};

// Adding never moves the selection off tab 0, and FindItem knows only widgets added as pages, not
// the parent.
TEST_F(TabWndTest, FirstTabStaysSelectedAsTabsAreAdded) {
  EXPECT_EQ(strip->GetCount(), 3);
  EXPECT_EQ(strip->GetCurSel(), 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(strip->FindItem(pages[2]));
  EXPECT_FALSE(strip->FindItem(&parent));
}

// The row's top is 180 - 15 - 5 = 160 and each tab is 19 high; tabs start at x 4 and lie edge to
// edge, each as wide as its caption in 11-pixel MS Sans Serif plus 31. The page comes out as (2,
// 2, 295, 156).
TEST_F(TabWndTest, BottomRowLayoutAndPageArea) {
  const int rowTop = 180 - 15 - 5;
  int x = 4;
  for (int i = 0; i < 3; ++i) {
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    const int width = QFontMetrics(font).horizontalAdvance(strip->Tab(i).strText) + 15 + 16;
    EXPECT_EQ(strip->Tab(i).rect, QRect(x, rowTop, width, 19)) << i;
    x += width;
  }
  // Client shrunk by 1, less the 20-pixel row, then the page's own inset.
  EXPECT_EQ(pages[0]->geometry(), QRect(2, 2, 300 - 2 - 3, 180 - 2 - 20 - 2));
}

// At 60 pixels each of the three tabs gets (60 - 12) / 3 = 16 pixels, one apart from x 4, so they
// start at 4, 21 and 38.
TEST_F(TabWndTest, NarrowStripSharesItsWidthAmongTabs) {
  strip->resize(60, 180);
  const int width = (60 - 12) / 3;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(strip->Tab(i).rect, QRect(4 + i * (width + 1), 160, width, 19)) << i;
  strip->SetToolTipMode(1);  // without tool tips the tabs keep their widths
  EXPECT_GT(strip->Tab(0).rect.width(), width);
}

// With the row on top, the selected first tab is its caption plus 24 and an unselected one its
// caption plus 14, so selection widens a tab by 10; the page starts at row 24.
TEST_F(TabWndTest, TopRowWidensTheSelectedTab) {
  strip->SetTabsPosition(0);
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  const QFontMetrics metrics(font);
  EXPECT_EQ(strip->Tab(0).rect, QRect(4, 0, metrics.horizontalAdvance("One") + 24, 19));
  EXPECT_EQ(strip->Tab(1).rect.width(), metrics.horizontalAdvance("Two") + 14);
  EXPECT_EQ(pages[0]->geometry().top(), 1 + 22 + 1);
}

// The click selects tab 2, shows only its page, sends one notify command and gives the parent the
// tab's caption as its title; with notifying off a later click still selects but sends nothing.
TEST_F(TabWndTest, LeftClickSelectsAndNotifiesParent) {
  QSignalSpy commands(strip, &CGuiTabWnd::Command);
  QTest::mouseClick(strip, Qt::LeftButton, {}, Centre(2));
  EXPECT_EQ(strip->GetCurSel(), 2);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands.at(0).at(0).toInt(), kGuiTabNotifyCommand);
  EXPECT_EQ(parent.windowTitle(), "Three");

  strip->SetNotifyParent(false);
  QTest::mouseClick(strip, Qt::LeftButton, {}, Centre(1));
  EXPECT_EQ(strip->GetCurSel(), 1);
  EXPECT_EQ(commands.count(), 1);
}

// Deleting the selected tab moves to the next, or to the previous when it was the last; deleting a
// tab before the selection lowers the index by one so the same page stays shown. Each case builds
// its own strip and erases the deleted page from own to match.
TEST_F(TabWndTest, DeleteMovesTheSelection) {
  const struct {
    int selected;
    int deleted;
    int selectedAfter;
    std::vector<bool> shown;  // of the pages left
  } cases[] = {
      {0, 0, 0, {true, false}},  // the new first tab
      {2, 2, 1, {false, true}},  // the one before
      {2, 0, 1, {false, true}},  // a tab before the selection
      {0, 2, 0, {true, false}},
  };
  for (const auto& c : cases) {
    CGuiTabWnd tabs;
    tabs.resize(300, 100);
    std::vector<QWidget*> own;
    for (int i = 0; i < 3; ++i) {
      own.push_back(new QWidget(&tabs));
      tabs.AddTab(own.back(), QString::number(i));
    }
    tabs.show();
    tabs.SetCurSel(c.selected);
    tabs.DeleteTab(c.deleted);
    own.erase(own.begin() + c.deleted);
    EXPECT_EQ(tabs.GetCurSel(), c.selectedAfter) << c.selected << "/" << c.deleted;
    std::vector<bool> shown;
    for (QWidget* w : own) shown.push_back(w->isVisible());
    EXPECT_EQ(shown, c.shown) << c.selected << "/" << c.deleted;
  }
}

// SetTabMenu(77, 1) ties menu 77 to tab 1: right-clicking tab 2 only selects, while right-clicking
// tab 1 asks the loader once for 77 and pops up the submenu held by the loaded menu's second
// action.
TEST_F(TabWndTest, RightClickShowsTheFirstSubmenuOfTheTabMenu) {
  std::vector<int> asked;
  strip->SetMenuLoader([&asked](int id) {
    asked.push_back(id);
    auto* menu = new QMenu;
    menu->addAction("plain");
    menu->addMenu("sub")->addAction("inside");
    return menu;
  });
  strip->SetTabMenu(77, 1);

  QTest::mouseClick(strip, Qt::RightButton, {}, Centre(2));  // no menu: only selects
  EXPECT_EQ(strip->GetCurSel(), 2);
  EXPECT_TRUE(asked.empty());

  QTest::mouseClick(strip, Qt::RightButton, {}, Centre(1));
  EXPECT_EQ(strip->GetCurSel(), 1);
  EXPECT_EQ(asked, std::vector<int>{77});
  ASSERT_NE(strip->ContextMenu(), nullptr);
  QMenu* sub = strip->ContextMenu()->actions().at(1)->menu();
  EXPECT_TRUE(sub->isVisible());
  sub->close();
}

// In the flat style the selected tab's corner is black and an unselected tab's inside is the face
// colour. In the gradient style the second tab's inside comes out close to the position-2 pastel,
// with tolerances for the gradient, and its corner is in the border colour.
TEST_F(TabWndTest, PaintsByStyle) {
  const QPoint second = strip->Tab(1).rect.topLeft() + QPoint(2, 1);
  const QPoint firstCorner = strip->Tab(0).rect.topLeft();

  strip->SetStyle(kGuiStyleFlat);
  QImage image = strip->grab().toImage();
  EXPECT_EQ(QColor(image.pixel(firstCorner)), QColor(Qt::black));  // the selected tab's outline
  EXPECT_EQ(QColor(image.pixel(second)), GuiDrawLayer::GetFaceColor(kGuiStyleFlat));

  strip->SetStyle(kGuiStyleGradient);
  image = strip->grab().toImage();
  const QColor pastel(image.pixel(second));
  EXPECT_NEAR(pastel.red(), 255, 8);
  EXPECT_NEAR(pastel.green(), 223, 8);
  EXPECT_NEAR(pastel.blue(), 133, 12);
  EXPECT_EQ(QColor(image.pixel(strip->Tab(1).rect.topLeft())), GuiDrawLayer::GetBorderColor(kGuiStyleGradient));
}

// Text at exactly its full width comes back whole; narrower widths give a prefix of the caption
// plus "...". Apart from the case where only the dots are left, as a width of 5 may give, the
// result fits the width.
TEST(TabCaption, TooWideIsCutAndEndedWithDots) {
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  const QFontMetrics metrics(font);
  const int full = metrics.horizontalAdvance("Blood lead");
  EXPECT_EQ(CGuiTabWnd::CutText(metrics, "Blood lead", full), "Blood lead");
  for (const int width : {full - 1, full / 2, 5}) {
    const QString cut = CGuiTabWnd::CutText(metrics, "Blood lead", width);
    EXPECT_TRUE(cut.endsWith("...")) << width;
    EXPECT_TRUE(QString("Blood lead").startsWith(cut.chopped(3))) << width;
    if (cut != "...") {
      EXPECT_LE(metrics.horizontalAdvance(cut), width);
    }
  }
}

// Setting the caption a tab already has sends no layout request; a new caption sends exactly one
// and is shown.
TEST_F(TabWndTest, ChangedTextAsksForLayoutOnce) {
  QSignalSpy layout(strip, &CGuiTabWnd::RecalcLayoutRequested);
  strip->SetTabText(pages[1], "Two");
  EXPECT_EQ(layout.count(), 0);
  strip->SetTabText(pages[1], "Deux");
  EXPECT_EQ(layout.count(), 1);
  EXPECT_EQ(strip->Tab(1).strText, "Deux");
}

// The request reaches the frame the strip lies in: it lays out again, and its
// client window is back in its place.
TEST(TabWndInFrame, ChangedTextLaysTheFrameOut) {
  GuiTestFrame frame;
  auto* client = new QWidget;
  frame.SetClient(client);
  const QRect placed = client->geometry();
  ASSERT_FALSE(placed.isEmpty());
  auto* tabs = new CGuiTabWnd(frame.DockArea());
  tabs->AddTab(new QWidget, QStringLiteral("One"));
  client->setGeometry(0, 0, 1, 1);
  tabs->SetTabText(0, QStringLiteral("Two"));
  EXPECT_EQ(client->geometry(), placed);
}

}  // namespace
