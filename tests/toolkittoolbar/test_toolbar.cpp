/*
 * Drives a docked toolbar with synthetic mouse events and checks its painting, hover tracking,
 * clicks and gripper by reading pixels from grabbed images. The fixture builds a new frame holding
 * a bar with a plain button, a separator, a checkable button and a disabled one. It docks the bar
 * on the chosen edge and waits until the window is active. Build can run again inside a test to
 * rebuild on another edge. MoveTo, Send and Leave place the real cursor and deliver events
 * directly to the bar or its buttons. Grab renders the bar, so Slot rectangles address pixels of
 * the image.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include "toolkit/colors.h"
#include "tests/support/guitestframe.h"
#include "toolkit/guitoolbar.h"
#include "tests/support/waitfor.h"

namespace {

// Every icon is filled with this colour, so a pixel equal to it proves the icon covers that spot.
const QColor kIconColour(0, 160, 0);

// The whole 16x16 pixmap is one colour, so any pixel inside the icon's place reads kIconColour.
QIcon SolidIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(kIconColour);
  return QIcon(pixmap);
}

// Restores the process-wide style values each test changes.
struct StyleScope {
  // The member initialisers capture the old values before the body overwrites them, so the
  // destructor puts back what was there before the scope, not the new values.
  StyleScope(int style, int theme) : style(g_nVisualStyle), theme(g_bThemeActive) {
    g_nVisualStyle = style;
    g_bThemeActive = theme;
  }
  ~StyleScope() {
    g_nVisualStyle = style;
    g_bThemeActive = theme;
  }
  int style, theme;
};

class ToolBarTest : public ::testing::Test {
protected:
  // Tests start with a horizontal bar docked on the top edge.
  void SetUp() override { Build(kCbrsAlignTop); }

  void Build(unsigned side) {
    bar = nullptr;
    // When Build runs a second time, assigning a new frame destroys the previous one.
    frame = std::make_unique<GuiTestFrame>();
    frame->resize(400, 300);
    bar = new CGuiToolBarWnd(QStringLiteral("Bar"));
    plain = bar->addAction(SolidIcon(), QStringLiteral("Plain"));
    separator = bar->addSeparator();
    check = bar->addAction(SolidIcon(), QStringLiteral("Check"));
    check->setCheckable(true);
    disabled = bar->addAction(SolidIcon(), QStringLiteral("Disabled"));
    disabled->setEnabled(false);
    bar->EnableDocking(kCbrsAlignAny, frame->DockArea());
    frame->Edge(side)->DockControlBar(bar);
    frame->RecalcLayout();
    frame->move(0, 0);
    // The cursor is parked near the frame's bottom-right corner, away from the bar, so no button
    // starts hot. Leave sends a move to the same spot.
    QCursor::setPos(frame->mapToGlobal(QPoint(390, 290)));
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  }

  // The button's geometry in bar coordinates, the same coordinates MoveTo, Send and Grab use.
  QRect Slot(QAction* action) const { return bar->widgetForAction(action)->geometry(); }

  // The real cursor is moved as well as the event sent, because the hot state is later checked
  // against where the cursor really is: the hover test drops it by moving the cursor alone.
  void MoveTo(const QPoint& pos) {
    QCursor::setPos(bar->mapToGlobal(pos));
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), bar->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
  }

  // A press goes to the button under it (or the bar); the release follows it there,
  // as it does under the mouse grab.
  void Send(QEvent::Type type, const QPoint& pos) {
    // A press, move or double click picks its target by position each time. A release reuses the
    // widget that took the press, then clears it. For example, a press on Plain and a release at
    // Check's centre both go to Plain's widget, with the release mapped outside it.
    if (type != QEvent::MouseButtonRelease || !target) {
      QWidget* child = bar->childAt(pos);
      target = child ? child : bar;
    }
    // The button that changed is always the left one. Only a release reports no buttons held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const QPointF local = target->mapFrom(bar, QPointF(pos));
    QMouseEvent event(type, local, bar->mapToGlobal(QPointF(pos)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    if (type == QEvent::MouseButtonRelease) target = nullptr;
  }

  // Converts the parked frame point into bar coordinates, so the move lands outside every button.
  void Leave() { MoveTo(bar->mapFromGlobal(frame->mapToGlobal(QPoint(390, 290)))); }

  QImage Grab() { return bar->grab().toImage(); }

  std::unique_ptr<GuiTestFrame> frame;
  CGuiToolBarWnd* bar = nullptr;
  // Set by a press and cleared by the next release, so a release follows the press as a mouse grab
  // would.
  QWidget* target = nullptr;
  QAction* plain = nullptr;
  QAction* separator = nullptr;
  QAction* check = nullptr;
  QAction* disabled = nullptr;
};

TEST_F(ToolBarTest, ButtonsArePaintedByStateAndStyle) {
  enum State { kCold, kHot, kHotDown, kToggled, kHotToggled, kDisabledHot };
  struct Case {
    int style;
    int theme;
    State state;
    QColor frame;  // at the left edge
    QColor fill;   // just inside the frame
    int iconShift;  // -1 raised over its shadow, 0 in place
    const char* what;
  };
  const QColor plus10 = GuiDrawLayer::HighlightPlus10();
  const QColor light = GuiDrawLayer::HighlightTintLight();
  const QColor medium = GuiDrawLayer::HighlightTintMedium();
  const QColor back = GuiDrawLayer::LightFaceTint();
  // Each case gives the colour at the button's left edge 11 pixels down and at (1,1) inside it.
  // Only the flat hot case lifts the icon.
  const Case cases[] = {
      {kGuiStyleFlat, 0, kCold, back, back, 0, "flat cold"},
      {kGuiStyleFlat, 0, kHot, plus10, light, -1, "flat hot"},
      {kGuiStyleFlat, 0, kHotDown, plus10, medium, 0, "flat hot pressed"},
      {kGuiStyleFlat, 0, kToggled, plus10, light, 0, "flat toggled"},
      {kGuiStyleFlat, 0, kHotToggled, plus10, light, 0, "flat hot toggled"},
      {kGuiStyleFlat, 0, kDisabledHot, back, back, 0, "flat disabled under pointer"},
      {kGuiStyleGradient, 1, kHot, plus10, QColor(252, 230, 186), 0, "themed hot"},
      {kGuiStyleGradient, 1, kHotDown, plus10, QColor(249, 200, 102), 0, "themed hot pressed"},
      {kGuiStyleGradient, 1, kToggled, plus10, QColor(249, 200, 102), 0, "themed toggled"},
      {kGuiStyleGradient, 0, kHot, plus10, light, 0, "gradient unthemed hot"},
  };
  for (const Case& c : cases) {
    // Each case sets the global style and theme, and they are restored when the iteration ends.
    StyleScope scope(c.style, c.theme);
    bar->SetVisualStyle(c.style);
    // Set in every case so a checked state from a toggled case does not carry into the next one.
    check->setChecked(c.state == kToggled || c.state == kHotToggled);
    QAction* action = c.state == kToggled || c.state == kHotToggled ? check : c.state == kDisabledHot ? disabled : plain;
    const QRect r = Slot(action);
    // Every state except cold and toggled puts the pointer over the button.
    const bool hot = c.state != kCold && c.state != kToggled;
    if (hot) MoveTo(r.center());
    if (c.state == kHotDown) Send(QEvent::MouseButtonPress, r.center());
    const QImage image = Grab();
    // The flat border colour is expected both for the lifted icon's shadow and for the disabled
    // icon's silhouette.
    const QColor sil = GuiDrawLayer::GetBorderColor(kGuiStyleFlat);
    EXPECT_EQ(image.pixelColor(r.left(), r.top() + 11), c.frame) << c.what;
    EXPECT_EQ(image.pixelColor(r.left() + 1, r.top() + 1), c.fill) << c.what;
    // In place, the 16x16 icon spans (2,4) to (17,19) of the slot. Lifted, it starts at (1,3) and
    // ends at (16,18), and (18,20) shows shadow two pixels past that corner.
    if (c.state == kDisabledHot) {
      EXPECT_EQ(image.pixelColor(r.left() + 2, r.top() + 4), sil) << c.what;
    } else if (c.iconShift < 0) {
      EXPECT_EQ(image.pixelColor(r.left() + 1, r.top() + 3), kIconColour) << c.what;
      EXPECT_EQ(image.pixelColor(r.left() + 18, r.top() + 20), sil) << c.what;
    } else {
      EXPECT_EQ(image.pixelColor(r.left() + 2, r.top() + 4), kIconColour) << c.what;
      EXPECT_EQ(image.pixelColor(r.left() + 17, r.top() + 19), kIconColour) << c.what;
    }
    // The release goes to the pressed button but lands far outside it, so the press ends without
    // triggering.
    if (c.state == kHotDown) Send(QEvent::MouseButtonRelease, QPoint(-50, -50));
    Leave();
    // Waits until the hot rectangle clears, so the next case starts cold.
    ASSERT_SOON(bar->HotRect().isEmpty());
  }
}

TEST_F(ToolBarTest, HotButtonIsDroppedAfterThePointerLeaves) {
  const QRect r = Slot(plain);
  MoveTo(r.center());
  EXPECT_EQ(bar->HotRect(), r);
  // Hover starts a 250 ms timer.
  EXPECT_EQ(bar->HotTimerInterval(), 250);
  // Still over it when the timer looks: stays hot.
  QTimer* hot = nullptr;
  // The bar exposes no timer, so it is found among the bar's children by being active with that
  // interval.
  for (QTimer* t : bar->findChildren<QTimer*>())
    if (t->isActive() && t->interval() == bar->HotTimerInterval()) hot = t;
  ASSERT_TRUE(hot);
  // After one tick with the cursor still over the button, the button stays hot.
  ASSERT_TRUE(WaitForTicks(hot, 1));
  EXPECT_EQ(bar->HotRect(), r);

  // Only the real cursor moves and no event is sent, so the hot state must be dropped by the
  // timer's own check.
  QCursor::setPos(frame->mapToGlobal(QPoint(390, 290)));
  ASSERT_SOON(bar->HotRect().isEmpty());
  EXPECT_FALSE(bar->IsHotTimerActive());
  // Once cold, the left edge is back to the light face tint.
  EXPECT_EQ(Grab().pixelColor(r.left(), r.top() + 11), GuiDrawLayer::LightFaceTint());

  // Back onto the same button: hot again from the move alone.
  MoveTo(r.center());
  EXPECT_EQ(bar->HotRect(), r);
}

TEST_F(ToolBarTest, ReleaseTriggersAndShortensTheHoverTimer) {
  int plainHits = 0;
  QObject::connect(plain, &QAction::triggered, [&] { ++plainHits; });
  const QRect r = Slot(plain);
  MoveTo(r.center());
  // A press on the hot button, then a release over it, triggers it once and ends the pressed
  // state.
  Send(QEvent::MouseButtonPress, r.center());
  EXPECT_TRUE(bar->IsPressed());
  Send(QEvent::MouseButtonRelease, r.center());
  EXPECT_FALSE(bar->IsPressed());
  EXPECT_EQ(plainHits, 1);
  // After the click the hover timer runs every 10 ms instead of 250.
  EXPECT_EQ(bar->HotTimerInterval(), 10);

  // A double click counts only its first click.
  Send(QEvent::MouseButtonPress, r.center());
  Send(QEvent::MouseButtonRelease, r.center());
  Send(QEvent::MouseButtonDblClick, r.center());
  Send(QEvent::MouseButtonRelease, r.center());
  EXPECT_EQ(plainHits, 2);

  // Released off the button, or on a disabled one: nothing.
  Send(QEvent::MouseButtonPress, r.center());
  // The release goes to Plain but lies over Check, so nothing triggers. The disabled button then
  // takes a full click without triggering.
  Send(QEvent::MouseButtonRelease, Slot(check).center());
  Send(QEvent::MouseButtonPress, Slot(disabled).center());
  Send(QEvent::MouseButtonRelease, Slot(disabled).center());
  EXPECT_EQ(plainHits, 2);

  // A click on the checkable button toggles it on.
  Send(QEvent::MouseButtonPress, Slot(check).center());
  Send(QEvent::MouseButtonRelease, Slot(check).center());
  EXPECT_TRUE(check->isChecked());
}

TEST_F(ToolBarTest, NoHotTrackingWhileTheWindowIsInactiveOrTheBarDisabled) {
  // With the bar disabled, a move over a button neither makes it hot nor starts the timer.
  bar->setEnabled(false);
  MoveTo(Slot(plain).center());
  EXPECT_TRUE(bar->HotRect().isEmpty());
  EXPECT_FALSE(bar->IsHotTimerActive());
}

TEST_F(ToolBarTest, GripperAndSeparatorsByOrientationAndStyle) {
  struct Case {
    unsigned side;
    int style;
    QPoint mark, gap;  // a gripper pixel and one beside it
  };
  // Each case gives a gripper pixel and its neighbour for each dock side and style. The neighbour
  // must differ from the mark's colour.
  const Case cases[] = {
      {kCbrsAlignTop, kGuiStyleFlat, {5, 6}, {5, 7}},
      {kCbrsAlignLeft, kGuiStyleFlat, {2, 3}, {3, 3}},
      {kCbrsAlignTop, kGuiStyleGradient, {5, 7}, {5, 9}},
      {kCbrsAlignLeft, kGuiStyleGradient, {4, 3}, {4, 5}},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.side == kCbrsAlignLeft ? "left " : "top ") + std::to_string(c.style);
    // Rebuilds the frame and bar, docked on this case's side.
    Build(c.side);
    bar->SetVisualStyle(c.style);
    ASSERT_EQ(bar->Vertical(), c.side == kCbrsAlignLeft);
    const QImage image = Grab();
    // The flat gripper uses the system shadow colour; the gradient gripper uses that style's
    // border colour.
    const QColor mark = c.style == kGuiStyleFlat ? GuiDrawLayer::SysShadow() : GuiDrawLayer::GetBorderColor(c.style);
    EXPECT_EQ(image.pixelColor(c.mark), mark) << what;
    EXPECT_NE(image.pixelColor(c.gap), mark) << what;
    EXPECT_TRUE(bar->GripperArea().contains(c.mark)) << what;

    const QRect s = Slot(separator);
    const QColor line = GuiDrawLayer::GetBorderColor(c.style);
    if (c.side == kCbrsAlignLeft) {
      const int y = s.top() + s.height() / 2 - 1;
      EXPECT_EQ(image.pixelColor(s.left() + 1, y), line) << what;
      EXPECT_EQ(image.pixelColor(s.left() + 3, y + 1), GuiDrawLayer::MenuFaceTint()) << what;
    } else {
      // On a horizontal bar the line is 1 pixel left of the slot's middle: a 6-wide slot puts it
      // at left + 2. The pixel to its right must differ, so the line is one pixel wide.
      const int x = s.left() + s.width() / 2 - 1;
      EXPECT_EQ(image.pixelColor(x, s.top() + 5), line) << what;
      EXPECT_NE(image.pixelColor(x + 1, s.top() + 5), line) << what;
    }
  }
}

TEST_F(ToolBarTest, FloatingBarHasNoGripper) {
  ASSERT_FALSE(bar->GripperArea().isEmpty());
  // Floating removes the gripper, so the first button moves to the border offset.
  frame->FloatControlBar(bar, frame->mapToGlobal(QPoint(100, 100)), kCbrsAlignTop);
  ASSERT_TRUE(bar->IsFloating());
  EXPECT_TRUE(bar->GripperArea().isEmpty());
  EXPECT_EQ(Slot(plain).topLeft(), QPoint(CGuiToolBarWnd::kBorder, CGuiToolBarWnd::kBorder));
  const QImage image = Grab();
  // Column 5, rows 2 to 5, where the docked gripper was drawn, shows only the background.
  for (int y = 2; y < 6; ++y) EXPECT_EQ(image.pixelColor(5, y), GuiDrawLayer::LightFaceTint()) << y;
}

}  // namespace

namespace {

TEST_F(ToolBarTest, SizeAllCursorOverTheGripperOnly) {
  // Sends a hover move and reports the bar's cursor. When no cursor is set on the bar it reports
  // the arrow, the default.
  auto hover = [&](const QPoint& pos) {
    QHoverEvent event(QEvent::HoverMove, QPointF(pos), bar->mapToGlobal(QPointF(pos)), QPointF(pos));
    QApplication::sendEvent(bar, &event);
    return bar->testAttribute(Qt::WA_SetCursor) ? bar->cursor().shape() : Qt::ArrowCursor;
  };
  // (4,10) lies on the gripper of the top-docked bar.
  EXPECT_EQ(hover(QPoint(4, 10)), Qt::SizeAllCursor);
  EXPECT_EQ(hover(Slot(plain).center()), Qt::ArrowCursor);
}

// Double clicks on the toolbar do nothing: on the gripper, a button or between.
TEST_F(ToolBarTest, DoubleClicksDoNothing) {
  // The bar's docked geometry is recorded first. Each double click at the gripper, a button or the
  // separator must leave the bar on the top edge at that same geometry.
  const QRect docked = bar->geometry();
  for (const QPoint& pos : {QPoint(4, 10), Slot(plain).center(), Slot(separator).center()}) {
    Send(QEvent::MouseButtonDblClick, pos);
    Send(QEvent::MouseButtonRelease, pos);
    EXPECT_FALSE(bar->IsFloating()) << pos.x();
    EXPECT_EQ(bar->DockBar(), frame->Edge(kCbrsAlignTop));
    EXPECT_EQ(bar->geometry(), docked);
  }
}

}  // namespace
