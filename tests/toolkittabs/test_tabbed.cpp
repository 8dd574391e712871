/*
 * Checks the scrolling tab strip CGuiTabbed, its scroll-left, scroll-right and close buttons, and
 * the shared glyph strip those buttons draw from. ShapeOf classifies the pixels of a rendered
 * glyph or button as a left, right or down triangle, a cross or something else, so the tests check
 * icons by shape rather than by exact pixels. The fixture gives the strip eight tabs in 200
 * pixels, more than fit, so the scroll buttons have work to do. Tests cover construction defaults,
 * how the buttons look and where they sit, scrolling in 10-pixel steps, auto-repeat while a button
 * is held, and the window-list mode.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QSignalSpy>
#include <QTest>

#include <QApplication>
#include <QMouseEvent>

#include <functional>
#include <vector>

#include "platform/qt/qtdialogwindow.h"
#include "toolkit/colors.h"
#include "toolkit/guicombobox.h"
#include "toolkit/guitabwnd.h"
#include "tests/support/waitfor.h"

namespace {

// The enumerator order must match the names array in ShapeName, which is indexed by the
// enumerator's value.
enum class Shape { None, PointsLeft, PointsRight, PointsDown, Cross, Other };

const char* ShapeName(Shape shape) {
  const char* names[] = {"none", "points left", "points right", "points down", "cross", "other"};
  return names[static_cast<int>(shape)];
}

// What the pixels that pass ink draw: a triangle pointing left, right or down (its
// columns or rows growing strictly towards its base), a cross (corners and middle
// inked, the same mirrored both ways) or anything else.
Shape ShapeOf(const QImage& image, const std::function<bool(QColor)>& ink) {
  // QRect's union with an empty rect yields the other rect, so the box grows to the bounding box
  // of all inked pixels.
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (ink(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
  // No inked pixel at all is the None shape.
  if (box.isEmpty()) return Shape::None;
  // Coordinates relative to the bounding box, so the checks below ignore where in the image the
  // glyph lies.
  auto at = [&](int x, int y) { return ink(image.pixelColor(box.left() + x, box.top() + y)); };
  // Count of inked pixels per box column and per box row; the triangle tests read these profiles.
  std::vector<int> columns(box.width()), rows(box.height());
  bool mirrored = true;
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x) {
      if (!at(x, y)) continue;
      ++columns[x];
      ++rows[y];
      // Cleared by any inked pixel whose left-right or top-bottom mirror is not inked, so it stays
      // true only for a shape symmetric both ways.
      mirrored &= at(box.width() - 1 - x, y) && at(x, box.height() - 1 - y);
    }
  // Strictly increasing and at least two long; a single column or row is never a triangle. Columns
  // {1, 3, 5} rise, so the widest part is at the right and the apex points left.
  auto rising = [](const std::vector<int>& v) {
    for (size_t i = 1; i < v.size(); ++i)
      if (v[i] <= v[i - 1]) return false;
    return v.size() > 1;
  };
  // Falling is rising on a reversed copy, so {5, 3, 1} counts as falling.
  auto falling = [&](std::vector<int> v) { return rising(std::vector<int>(v.rbegin(), v.rend())); };
  // Columns are tested before rows, so a shape whose profiles match both ways is classed by its
  // columns; a down triangle has columns like {1, 2, 3, 2, 1}, which neither rise nor fall.
  if (rising(columns)) return Shape::PointsLeft;
  if (falling(columns)) return Shape::PointsRight;
  if (falling(rows)) return Shape::PointsDown;
  const int w = box.width() - 1, h = box.height() - 1;
  // A cross must be mirrored both ways and have all four box corners and the centre inked, as an X
  // does.
  if (mirrored && at(0, 0) && at(w, 0) && at(0, h) && at(w, h) && at(w / 2, h / 2)) return Shape::Cross;
  return Shape::Other;
}

// Any alpha above zero counts as ink, for glyph images whose background is transparent.
bool Opaque(QColor c) { return c.alpha() > 0; }

// The toolkit's glyph strip by the indexes its users take: the tab strip's scroll
// left, scroll right and close (4, 2, 10), the combo box's drop arrow (0) and the
// caption buttons' close (6).
TEST(TabbedIcons, TheGlyphStripHoldsWhatEachIndexStandsFor) {
  CGuiImageList list;
  ASSERT_TRUE(list.Create(kGuiGlyphBitmap, 9, 11, qRgb(255, 0, 255)));
  const struct {
    int index;
    Shape shape;
  } cases[] = {{4, Shape::PointsLeft}, {2, Shape::PointsRight}, {10, Shape::Cross},
               {0, Shape::PointsDown}, {6, Shape::Cross}};
  for (const auto& c : cases) {
    // Each index must draw the shape its users rely on.
    EXPECT_STREQ(ShapeName(ShapeOf(list.Image(c.index), Opaque)), ShapeName(c.shape)) << "glyph " << c.index;
    // The same as an icon, and in white as the glyph after it.
    const QIcon icon = list.ExtractIcon(c.index);
    // The extracted icon is 9 by 9 and, once both are ARGB32, has exactly the pixels of the list
    // image at that index.
    ASSERT_EQ(icon.availableSizes().value(0), QSize(9, 9));
    EXPECT_EQ(icon.pixmap(9, 9).toImage().convertToFormat(QImage::Format_ARGB32),
              list.Image(c.index).convertToFormat(QImage::Format_ARGB32));
    // The glyph at the next index must draw the same shape using only white pixels.
    EXPECT_STREQ(ShapeName(ShapeOf(list.Image(c.index + 1), [](QColor p) { return p == QColor(Qt::white); })),
              ShapeName(c.shape));
  }
  EXPECT_TRUE(list.ExtractIcon(16).isNull());
}

// Constructing the strip sets the process-wide g_nVisualStyle to flat even when it was gradient,
// so tests running after this one see the flat style.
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

// Eight tabs with no page widgets, captioned Window 1 to Window 8, in a 200-pixel strip: too wide
// to fit, so scroll right starts enabled.
class TabbedTest : public ::testing::Test {
protected:
  void SetUp() override {
    tabbed.resize(200, 24);
    for (int i = 0; i < 8; ++i) tabbed.AddTab(nullptr, QString("Window %1").arg(i + 1));
    tabbed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabbed));
  }
  // Whether a scroll button is enabled stands for whether the strip can still scroll that way.
  bool LeftOn() const { return tabbed.ScrollLeftButton()->isEnabled(); }
  bool RightOn() const { return tabbed.ScrollRightButton()->isEnabled(); }

  CGuiTabbed tabbed;
};

// The buttons are tool buttons: the strip's tint as their face, their icons black
// while enabled and greyed while not, and the tool button's hot and pressed looks.
TEST_F(TabbedTest, ButtonsAreToolButtonsShowingTheirIcons) {
  // One step right first, so scroll left is enabled too and all three buttons are grabbed in their
  // enabled look.
  tabbed.OnCommand(kGuiTabScrollRightCommand);
  const QColor face = GuiDrawLayer::MenuFaceTint();
  auto black = [](QColor c) { return c == QColor(Qt::black); };
  auto notFace = [&](QColor c) { return c != face; };
  const struct {
    GuiTabbedButton* button;
    Shape shape;
  } cases[] = {{tabbed.ScrollLeftButton(), Shape::PointsLeft},
               {tabbed.ScrollRightButton(), Shape::PointsRight},
               {tabbed.CloseButton(), Shape::Cross}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button->toolTip().toStdString());
    EXPECT_NE(qobject_cast<CGuiToolButton*>(c.button), nullptr);
    EXPECT_EQ(c.button->objectName(), "GuiTabbedButton");
    EXPECT_EQ(c.button->Style(), kGuiStyleFlat);
    ASSERT_TRUE(c.button->isEnabled());
    const QImage cold = c.button->grab().toImage();
    EXPECT_EQ(cold.pixelColor(0, 0), face);
    EXPECT_STREQ(ShapeName(ShapeOf(cold, black)), ShapeName(c.shape));
    EXPECT_STREQ(ShapeName(ShapeOf(cold, notFace)), ShapeName(c.shape));  // nothing else drawn
  }

  // Disabled, the left arrow has no black pixels left, yet its non-face pixels still form a left
  // arrow: the icon is greyed, not removed.
  tabbed.OnCommand(kGuiTabScrollLeftCommand);  // back at the start: scroll left is off
  GuiTabbedButton* left = tabbed.ScrollLeftButton();
  ASSERT_FALSE(left->isEnabled());
  const QImage off = left->grab().toImage();
  EXPECT_STREQ(ShapeName(ShapeOf(off, black)), ShapeName(Shape::None));
  EXPECT_STREQ(ShapeName(ShapeOf(off, notFace)), ShapeName(Shape::PointsLeft));

  // Hover is checked with a real cursor position plus a sent move event, which needs an active
  // window.
  tabbed.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&tabbed));
  GuiTabbedButton* close = tabbed.CloseButton();
  QCursor::setPos(close->mapToGlobal(QPoint(3, 3)));
  QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), close->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(close, &move);
  ASSERT_TRUE(close->IsHot());
  // Hot and pressed share the highlight edge at the middle of the left column; only the inner fill
  // changes from the light to the medium tint.
  const int mid = close->height() / 2;
  QImage image = close->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, mid), GuiDrawLayer::HighlightPlus10());
  EXPECT_EQ(image.pixelColor(1, 1), GuiDrawLayer::HighlightTintLight());
  close->setDown(true);
  image = close->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, mid), GuiDrawLayer::HighlightPlus10());
  EXPECT_EQ(image.pixelColor(1, 1), GuiDrawLayer::HighlightTintMedium());
  close->setDown(false);
  QCursor::setPos(tabbed.mapToGlobal(QPoint(5, 5)));
  // Leaving is noticed only after the cursor moves, so the check polls until hot clears.
  ASSERT_SOON(!close->IsHot());

  // The tool button's style switch: kept with its fill flag and shown at once.
  close->SetStyle(kGuiStyleGradient, false);
  EXPECT_EQ(close->Style(), kGuiStyleGradient);
  EXPECT_FALSE(close->IsFill());
  EXPECT_NE(close->grab().toImage().pixelColor(1, 1), face);
}

// The close button ends one pixel inside the strip's right edge less 2, for example at x 197 in a
// 200-wide strip, with scroll right and scroll left abutting it in turn to the left.
TEST_F(TabbedTest, ButtonsSitAtTheRightEndAndBoundTheTabs) {
  const int right = tabbed.width() - 2;
  EXPECT_EQ(tabbed.CloseButton()->geometry().right(), right - 1);
  EXPECT_EQ(tabbed.ScrollRightButton()->geometry().right() + 1, tabbed.CloseButton()->geometry().left());
  EXPECT_EQ(tabbed.ScrollLeftButton()->geometry().right() + 1, tabbed.ScrollRightButton()->geometry().left());
  // A tab hidden behind the buttons cannot be hit there.
  const QPoint behind = tabbed.CloseButton()->geometry().center();
  // The probe point is the close button's centre moved left by the distance back to scroll left
  // plus 2, which still lies over the buttons, where no tab may be hit.
  EXPECT_EQ(tabbed.TabAt(behind - QPoint(tabbed.CloseButton()->x() - tabbed.ScrollLeftButton()->x() + 2, 0)), -1);
}

// Each step moves the offset by 10 and every tab with it. Scrolling stops at the first step that
// brings the last tab's end at least 20 pixels inside the tab area, which ends 2 pixels left of
// scroll left; the 200-step cap only guards the loop.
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

// In the plain strip the close command removes no tab; the MDI strip overrides that.
TEST_F(TabbedTest, CloseDoesNothingHere) {
  tabbed.OnCommand(kGuiTabCloseCommand);
  EXPECT_EQ(tabbed.GetCount(), 8);
}

// Held down, the button repeats every 50 ms; reaching offset -20 proves at least two steps. Once
// the pointer is off the button the next tick stops repeating, and a release outside sends no
// extra command.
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
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(tabbed.ScrollOffset(), stopped);
  QTest::mouseRelease(right, Qt::LeftButton, {}, QPoint(-5, -5));  // released outside: no click
  EXPECT_EQ(tabbed.ScrollOffset(), stopped);
}

// A press and release over the button is exactly one Command carrying the scroll-right id, and
// repeating has stopped afterwards.
TEST_F(TabbedTest, ReleaseOverTheButtonIsOneCommandAndStopsRepeating) {
  GuiTabbedButton* right = tabbed.ScrollRightButton();
  QSignalSpy commands(right, &GuiTabbedButton::Command);
  QCursor::setPos(right->mapToGlobal(right->rect().center()));
  QTest::mouseClick(right, Qt::LeftButton, {}, right->rect().center());
  EXPECT_FALSE(right->IsRepeating());
  ASSERT_EQ(commands.count(), 1);
  EXPECT_EQ(commands.at(0).at(0).toInt(), kGuiTabScrollRightCommand);
}

// In window-list mode a combo box with one entry per tab, in tab order, takes the buttons' place,
// and activating an entry selects that tab; leaving the mode brings the buttons back.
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
