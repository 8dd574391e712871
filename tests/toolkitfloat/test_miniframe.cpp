/*
 * Checks the toolkit's floating frames through their public calls. A `Floated` fixture docks a bar
 * of a chosen kind into a `GuiTestFrame` and floats it. Each test then drives hit testing, caption
 * clicks, hover ticks and painting on the resulting `CGuiMiniFrame`, checking frame size, client
 * placement, close rectangle and title cut as exact numbers. The last test covers
 * `CGuiMiniFrameWnd`, which reparents a hosted widget under a button rectangle, closes on Escape
 * or a click, and tears off into a captioned window. Frames go away through posted deferred
 * deletes, so tests flush those before checking a `QPointer`.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "toolkit/colors.h"
#include "toolkit/docbar.h"
#include "toolkit/dragtracker.h"
#include "toolkit/miniframe.h"
#include "toolkit/miniframewnd.h"
#include "tests/support/guitestframe.h"
#include "tests/support/waitfor.h"

namespace {

// Builds a 200x24 bar inside the frame's dock area, docks it unless it is a pane, shows and lays
// out the frame, then floats the bar. The frame member comes first so it exists before the bar is
// parented to its dock area.
struct Floated {
  GuiTestFrame frame;
  TestBar* bar;
  CGuiMiniFrame* mini;
  Floated(GuiBarKind kind, const QString& title = QStringLiteral("Standard"), int id = 0xE800) {
    bar = new TestBar(kind, id, QSize(200, 24), frame.DockArea());
    bar->setWindowTitle(title);
    bar->EnableDocking(kCbrsAlignAny, frame.DockArea());
    if (kind != GuiBarKind::ControlBar) frame.DockControlBar(bar, nullptr, nullptr);  // panes stay off edge dock bars
    frame.show();
    frame.RecalcLayout();
    mini = CGuiMiniFrame::FloatBar(bar, QPoint(100, 100), kCbrsAlignTop);
  }
};

TEST(MiniFrame, FloatingLaysTheBarInsideTheToolkitBorders) {
  Floated f(GuiBarKind::ToolBar);
  ASSERT_NE(f.mini, nullptr);
  EXPECT_EQ(CGuiMiniFrame::FrameOf(f.bar), f.mini);
  EXPECT_TRUE(f.bar->IsFloating());
  // The frame adds 4 px of border on each side (200+8 = 208) and 25 px in height: a 21 px caption
  // plus a 4 px bottom border. That puts the bar's client origin at (4,21), as the next check
  // confirms.
  EXPECT_EQ(f.mini->size(), QSize(200 + 8, 24 + 25));
  EXPECT_EQ(f.bar->geometry(), QRect(4, 21, 200, 24));
  EXPECT_EQ(f.mini->windowTitle(), QStringLiteral("Standard"));
  // For the 208-wide frame the close rectangle runs from x 188 to 203 and y 4 to 20, inside the
  // caption.
  EXPECT_EQ(f.mini->CloseRect(), QRect(QPoint(208 - 20, 4), QPoint(208 - 5, 20)));
  EXPECT_EQ(f.mini->CloseButton().ToolTip(), QStringLiteral("Close"));
  EXPECT_EQ(f.mini->CloseButton().Glyph(), 6);
  // Floating again reuses the frame.
  EXPECT_EQ(CGuiMiniFrame::FloatBar(f.bar, QPoint(50, 60), kCbrsAlignTop), f.mini);
  // The reused frame is moved to the new point.
  EXPECT_EQ(f.mini->pos(), QPoint(50, 60));
}

// On a menu bar frame the close button's place hit-tests as plain caption, so a click there cannot
// close the menu bar.
TEST(MiniFrame, HeldBarDecidesContentAndCloseButton) {
  struct Case {
    GuiBarKind kind;
    int id;
    int content;
    bool menu, tool;
    int closeHit;  // what a click on the button's place means
  } cases[] = {
      {GuiBarKind::ToolBar, 0xE800, -1, false, true, kHitClose},
      {GuiBarKind::MenuBar, kGuiMenuBarId, 0, true, false, kHitCaption},
      {GuiBarKind::Other, 0xE801, 0, false, false, kHitClose},
      {GuiBarKind::ControlBar, 0xE802, 1, false, false, kHitClose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // A fresh fixture per case floats each bar in its own frame, and `SCOPED_TRACE` tags any
    // failure with the bar id.
    Floated f(c.kind, QStringLiteral("Bar"), c.id);
    EXPECT_EQ(f.mini->Content(), c.content);
    EXPECT_EQ(f.mini->IsMenuBarFrame(), c.menu);
    EXPECT_EQ(f.mini->IsToolBarFrame(), c.tool);
    EXPECT_EQ(f.mini->HitTest(f.mini->CloseRect().center()), c.closeHit);
  }
}

// Borders are probed at each side's outermost pixel, the caption at y 10 and the client at y 30.
// For a 208-wide frame, w-12 = 196 falls inside the close rectangle (188..203), and a point right
// of the frame hits nothing.
TEST(MiniFrame, HitTestByZone) {
  Floated f(GuiBarKind::Other);
  const int w = f.mini->width(), h = f.mini->height();
  struct Case {
    QPoint p;
    int hit;
  } cases[] = {
      {{0, 30}, kHitLeft},   {{w - 1, 30}, kHitRight}, {{50, 0}, kHitTop},
      {{50, h - 1}, kHitBottom}, {{50, 10}, kHitCaption}, {{50, 30}, kHitClient},
      {{w - 12, 10}, kHitClose}, {{w + 5, 10}, kHitNowhere},
  };
  for (const Case& c : cases) EXPECT_EQ(f.mini->HitTest(c.p), c.hit) << c.p.x() << "," << c.p.y();
}

// The title is cut by whole characters: the shown text is a prefix that fits the limit in the
// caption font, while one more character would not.
TEST(MiniFrame, LongTitleIsCutAtTheEndWithoutEllipsis) {
  const QString longTitle = QStringLiteral("A very long floating toolbar title that cannot fit");
  Floated f(GuiBarKind::ToolBar, longTitle);
  const QString shown = f.mini->VisibleTitle();
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_LT(shown.size(), longTitle.size());
  EXPECT_TRUE(longTitle.startsWith(shown));
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(11);
  font.setWeight(QFont::Bold);
  const QFontMetrics metrics(font);
  // For the 208-wide frame the limit is 208-7-10 = 191 px.
  const int limit = f.mini->width() - 7 - 10;  // caption text width less 10
  EXPECT_LE(metrics.horizontalAdvance(shown), limit);
  EXPECT_GT(metrics.horizontalAdvance(longTitle.left(shown.size() + 1)), limit);

  // A title that fits is shown whole.
  Floated s(GuiBarKind::ToolBar, QStringLiteral("Std"));
  EXPECT_EQ(s.mini->VisibleTitle(), QStringLiteral("Std"));

  // Retitling the bar carries over to the frame, whose window title stops at 259 characters for a
  // 300-character title.
  f.bar->setWindowTitle(QString(300, QLatin1Char('x')));
  EXPECT_EQ(f.mini->windowTitle().size(), 259);
}

// A toolbar frame starts with its first paint pending, and a timer clears that flag later.
TEST(MiniFrame, FirstToolkitCaptionComesFromItsTimer) {
  Floated f(GuiBarKind::ToolBar);
  EXPECT_TRUE(f.mini->FirstPaintPending());
  // The timer's own delay is not what is tested here; a loaded machine may be late.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !f.mini->FirstPaintPending(); }, 5000));
}

// On a toolbar frame, a press on close hides bar and frame at once and resets the button and hover
// timer. The frame survives, so the bar's next show brings back the same frame.
TEST(MiniFrame, ToolBarCloseHidesAndKeepsTheFrame) {
  Floated f(GuiBarKind::ToolBar);
  QPointer<CGuiMiniFrame> mini = f.mini;
  mini->NcButtonDown(kHitClose, QPoint());
  EXPECT_FALSE(f.bar->isVisible());
  EXPECT_FALSE(mini->isVisible());
  EXPECT_EQ(mini->CloseState(), CGuiCaptionButton::Normal);
  EXPECT_FALSE(mini->HoverTimerActive());
  // Flushing posted deletes here means a scheduled deletion would already have nulled the
  // `QPointer`.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(mini.isNull());
  f.bar->show();  // the next showing of the toolbar
  EXPECT_TRUE(mini->isVisible());
  EXPECT_EQ(CGuiMiniFrame::FrameOf(f.bar), mini.data());
}

// For other bars the press only arms the button. Release over the button closes the frame, release
// elsewhere just resets it, and `close()` hides the bar while the frame stays attached.
TEST(MiniFrame, OtherBarClosesOnReleaseOverTheButton) {
  Floated f(GuiBarKind::Other);
  f.mini->NcButtonDown(kHitClose, QPoint());
  EXPECT_EQ(f.mini->CloseState(), CGuiCaptionButton::Pressed);
  EXPECT_TRUE(f.bar->isVisible());
  f.mini->NcButtonUp(kHitClose);
  EXPECT_EQ(f.mini->CloseState(), CGuiCaptionButton::Normal);
  EXPECT_FALSE(f.mini->isVisible());

  Floated g(GuiBarKind::Other);
  g.mini->NcButtonDown(kHitClose, QPoint());
  g.mini->NcButtonUp(kHitCaption);  // released elsewhere: nothing closes
  EXPECT_TRUE(g.mini->isVisible());
  EXPECT_EQ(g.mini->CloseState(), CGuiCaptionButton::Normal);

  Floated c(GuiBarKind::Other);
  c.mini->close();
  EXPECT_FALSE(c.bar->isVisible());
  EXPECT_EQ(CGuiMiniFrame::FrameOf(c.bar), c.mini);

  // The menu bar's frame cannot be closed: the menu bar stays.
  Floated m(GuiBarKind::MenuBar, QStringLiteral("Menu"), kGuiMenuBarId);
  EXPECT_FALSE(m.mini->close());
  EXPECT_TRUE(m.bar->isVisible());
}

// Frames of bars leave the keyboard with their owner; a docking pane's frame takes
// it, for the pane's content.
TEST(MiniFrame, OnlyAPaneFrameTakesTheKeyboard) {
  for (const GuiBarKind kind : {GuiBarKind::ToolBar, GuiBarKind::MenuBar, GuiBarKind::Other})
    EXPECT_TRUE(Floated(kind).mini->KeepsKeysWithOwner()) << int(kind);
  Floated pane(GuiBarKind::ControlBar);
  EXPECT_FALSE(pane.mini->KeepsKeysWithOwner());
  // While the pane floats, its owner window still resolves to the test frame.
  EXPECT_TRUE(GuiOwnerWindow(pane.bar) == &pane.frame);
}

// Moving over the close place turns the button Hot and starts a hover timer. `HoverTick` keeps Hot
// while the cursor is inside the close rectangle; 30 px to the right, past the frame edge, it
// returns to Normal and stops the timer.
TEST(MiniFrame, HotCloseButtonReturnsToNormalWhenTheCursorLeaves) {
  Floated f(GuiBarKind::ToolBar);
  f.mini->NcMouseMove(kHitCaption);
  EXPECT_EQ(f.mini->CloseState(), CGuiCaptionButton::Normal);
  f.mini->NcMouseMove(kHitClose);
  EXPECT_EQ(f.mini->CloseState(), CGuiCaptionButton::Hot);
  EXPECT_TRUE(f.mini->HoverTimerActive());
  // `HoverTick` takes screen coordinates, so the close centre is mapped to global first.
  const QPoint inside = f.mini->mapToGlobal(f.mini->CloseRect().center());
  f.mini->HoverTick(inside);
  EXPECT_EQ(f.mini->CloseState(), CGuiCaptionButton::Hot);
  f.mini->HoverTick(inside + QPoint(30, 0));
  EXPECT_EQ(f.mini->CloseState(), CGuiCaptionButton::Normal);
  EXPECT_FALSE(f.mini->HoverTimerActive());
}

// Presses on the borders or client of a toolbar frame start no dock-context loop, so the frame
// cannot be resized by dragging its edges.
TEST(MiniFrame, ToolBarIsNotSizedByItsBorders) {
  Floated f(GuiBarKind::ToolBar);
  for (int hit : {kHitLeft, kHitRight, kHitTop, kHitBottom, kHitClient}) {
    f.mini->NcButtonDown(hit, QPoint(110, 110));
    EXPECT_FALSE(f.bar->DockContext()->InLoop()) << hit;
  }
}

// A double click in the client leaves the bar floating. On the caption it docks the bar back to
// the top edge dock bar, reparents the bar there, and the frame is deleted at the next
// deferred-delete flush.
TEST(MiniFrame, CaptionDoubleClickDocksAgainAndDropsTheFrame) {
  Floated f(GuiBarKind::ToolBar);
  QPointer<CGuiMiniFrame> mini = f.mini;
  mini->NcDoubleClick(kHitClient);
  EXPECT_TRUE(f.bar->IsFloating());
  mini->NcDoubleClick(kHitCaption);
  EXPECT_FALSE(f.bar->IsFloating());
  EXPECT_EQ(f.bar->DockBar(), f.frame.Edge(kCbrsAlignTop));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(mini.isNull());
  EXPECT_EQ(f.bar->parentWidget(), f.frame.Edge(kCbrsAlignTop));  // the bar outlives its frame
}

// The bar is hidden so the grab shows only the frame's own painting. The close area gets a glyph
// only for the toolbar, since the menu bar's frame has no close button.
TEST(MiniFrame, PaintsToolkitCaption) {
  struct Case {
    GuiBarKind kind;
    int id;
    bool button;
  } cases[] = {{GuiBarKind::ToolBar, 0xE800, true}, {GuiBarKind::MenuBar, kGuiMenuBarId, false}};
  for (const Case& c : cases) {
    Floated f(c.kind, QStringLiteral("Menu Bar"), c.id);
    f.bar->hide();
    f.mini->show();
    const QImage img = f.mini->grab().toImage();
    const QColor border = GuiDrawLayer::GetBorderColor(g_nVisualStyle);
    const QColor face = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
    EXPECT_EQ(img.pixelColor(0, 0), border);
    EXPECT_EQ(img.pixelColor(3, 10), face);                      // caption frame, left
    EXPECT_EQ(img.pixelColor(3, 3), face);                       // caption frame, top
    EXPECT_EQ(img.pixelColor(3, 20 - 0), face);
    EXPECT_EQ(img.pixelColor(3, 21), face);
    EXPECT_EQ(img.pixelColor(5, 21), face);                      // second frame's top
    EXPECT_EQ(img.pixelColor(4 + 5, 20), GuiDrawLayer::SysButtonHighlight());  // outside the client
    // More than ten `ShadowTint` pixels in x 5..79, y 6..18 count as drawn title text, without
    // depending on the font's exact pixels.
    int title = 0;
    for (int x = 5; x < 80; ++x)
      for (int y = 6; y < 19; ++y) title += img.pixelColor(x, y) == GuiDrawLayer::ShadowTint();
    EXPECT_GT(title, 10);
    // The close button draws its glyph over the border colour.
    int glyph = 0;
    const QRect close = f.mini->CloseRect();
    for (int x = close.left(); x <= close.right(); ++x)
      for (int y = close.top(); y < 20; ++y) glyph += img.pixelColor(x, y) != border;
    EXPECT_EQ(glyph > 0, c.button);
  }
}

}  // namespace

// The drop-down frame under a toolbar button: sized to its window, closed by Escape
// or a click in the window, torn off by its grip strip into a window that stays.
TEST(MiniFrameWnd, DropsDownUnderTheButtonAndTearsOff) {
  // The button rectangle is 23x22 in screen space at owner point (20,10); the drop-down opens one
  // pixel below its bottom-left corner.
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  auto* hosted = new QLabel("Drop-down content", &owner);
  hosted->resize(120, 60);
  hosted->hide();
  const QRect button(owner.mapToGlobal(QPoint(20, 10)), QSize(23, 22));

  QPointer<CGuiMiniFrameWnd> frame = new CGuiMiniFrameWnd;
  ASSERT_TRUE(frame->Create(&owner, hosted, button));
  // The size is the hosted 120x60 grown by 3 px both ways, plus 9 px more in height.
  EXPECT_EQ(frame->geometry(), QRect(button.bottomLeft() + QPoint(0, 1), QSize(123, 60 + 3 + 9)));
  EXPECT_EQ(hosted->parentWidget(), frame.data());
  EXPECT_TRUE(hosted->isVisible());
  EXPECT_EQ(hosted->geometry().top(), CGuiMiniFrameWnd::kGripHeight + 1);
  // Escape schedules the frame's deletion and hands the hosted widget back to the owner, hidden.
  QTest::keyClick(frame, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
  EXPECT_EQ(hosted->parentWidget(), &owner);
  EXPECT_TRUE(hosted->isHidden());

  // A release in the window is its own first, then the drop-down closes.
  frame = new CGuiMiniFrameWnd;
  ASSERT_TRUE(frame->Create(&owner, hosted, button));
  int released = 0;
  // Counts releases reaching the hosted widget without consuming them, showing the click is
  // delivered before the frame closes.
  struct Probe : QObject {
    int& n;
    explicit Probe(int& count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonRelease) ++n;
      return false;
    }
  } probe(released);
  hosted->installEventFilter(&probe);
  QTest::mouseClick(hosted, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(released, 1);
  // The close follows the release rather than happening inside it, so the test waits for it.
  ASSERT_SOON(frame.isNull());
  hosted->removeEventFilter(&probe);

  // Torn off it gets a caption, keeps its window on clicks and goes by its close button.
  frame = new CGuiMiniFrameWnd;
  ASSERT_TRUE(frame->Create(&owner, hosted, button));
  // `Create` on a frame already showing returns false and closes it, so a repeated button press
  // toggles the drop-down.
  EXPECT_FALSE(frame->Create(&owner, hosted, button));  // already showing: only closes
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(frame.isNull());
  frame = new CGuiMiniFrameWnd;
  ASSERT_TRUE(frame->Create(&owner, hosted, button));
  // A click on the grip tears the frame off: the grip area empties, and a caption of
  // `kCaptionHeight` takes its place above the hosted widget.
  QTest::mouseClick(frame, Qt::LeftButton, {}, frame->GripRect().center());
  ASSERT_TRUE(frame->IsTornOff());
  EXPECT_TRUE(frame->GripRect().isEmpty());
  EXPECT_EQ(hosted->geometry().top(), CGuiMiniFrameWnd::kCaptionHeight + 1);
  EXPECT_EQ(frame->height(), 60 + 3 + CGuiMiniFrameWnd::kCaptionHeight);
  QTest::mouseClick(hosted, Qt::LeftButton, {}, QPoint(10, 10));
  // A click inside a torn-off frame does not close it; `processEvents` lets any posted close run
  // before the check.
  QCoreApplication::processEvents();
  ASSERT_FALSE(frame.isNull());
  EXPECT_TRUE(frame->isVisible());
  // Only the caption's close button ends a torn-off frame, hiding the hosted widget again.
  QTest::mouseClick(frame, Qt::LeftButton, {}, frame->CloseRect().center());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(hosted->isHidden());
}
