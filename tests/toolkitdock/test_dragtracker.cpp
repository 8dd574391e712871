#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

#include "tests/support/guitestframe.h"

namespace {

QWidget* Target(QWidget* fallback) {
  return QWidget::mouseGrabber() ? QWidget::mouseGrabber() : fallback;
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QWidget* target = Target(widget);
  QMouseEvent event(type, target->mapFromGlobal(QPointF(global)), QPointF(global), button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

void SendKey(QWidget* widget, QEvent::Type type, int key) {
  QWidget* target = QWidget::keyboardGrabber() ? QWidget::keyboardGrabber() : widget;
  QKeyEvent event(type, key, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Runs the steps one by one from the event loop, so they reach the modal drag loop.
class Script {
public:
  explicit Script(std::deque<std::function<void()>> steps) : m_steps(std::move(steps)) {
    QTimer::singleShot(0, &m_guard, [this] { Next(); });
  }
  bool Done() const { return m_steps.empty(); }

private:
  void Next() {
    if (m_steps.empty()) return;
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    step();
    QTimer::singleShot(0, &m_guard, [this] { Next(); });
  }
  QObject m_guard;  // pending steps die with the script
  std::deque<std::function<void()>> m_steps;
};

// The menu bar and the toolbar in the top edge dock bar, a pane in the left standard one.
class DragTest : public ::testing::Test {
protected:
  void SetUp() override {
    frame.move(100, 100);
    for (CGuiBar* bar : {static_cast<CGuiBar*>(&menu), static_cast<CGuiBar*>(&tool), static_cast<CGuiBar*>(&pane)})
      bar->EnableDocking(kCbrsAlignAny, frame.DockArea());
    frame.Edge(kCbrsAlignTop)->DockControlBar(&menu);
    frame.Edge(kCbrsAlignTop)->DockControlBar(&tool);
    frame.Standard(kCbrsAlignLeft)->DockControlBar(&pane);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.RecalcLayout();
    ASSERT_EQ(tool.geometry(), QRect(0, 20, 120, 22));
  }

  // Menu bar and toolbar back in their own rows of the top edge dock bar.
  void Reset() {
    CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
    for (CGuiBar* bar : {static_cast<CGuiBar*>(&menu), static_cast<CGuiBar*>(&tool)})
      if (bar->DockBar()) bar->DockBar()->RemoveControlBar(bar);
    frame.DockControlBar(&menu, top, nullptr);
    frame.DockControlBar(&tool, top, nullptr);
    frame.RecalcLayout();
    ASSERT_EQ(tool.geometry(), QRect(0, 20, 120, 22));
  }

  QPoint Global(QPoint framePos) const { return frame.mapToGlobal(framePos); }

  // Presses at frame point `from` on the toolbar, moves by `delta` in two steps with
  // `during` run between them, then releases unless `release` is false.
  void Drag(QPoint from, QPoint delta, std::function<void()> during = {}, bool release = true) {
    const QPoint start = Global(from);
    const QPoint end = start + delta;
    std::deque<std::function<void()>> steps;
    steps.push_back([=, this] { SendMouse(&tool, QEvent::MouseMove, start + delta / 2, Qt::NoButton, Qt::LeftButton); });
    steps.push_back([=, this] { SendMouse(&tool, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton); });
    if (during) steps.push_back(during);
    if (release)
      steps.push_back([=, this] { SendMouse(&tool, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton); });
    Script script(std::move(steps));
    SendMouse(&tool, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(script.Done());
  }

  GuiTestFrame frame;
  TestBar menu{GuiBarKind::MenuBar, kGuiMenuBarId, QSize(200, 22)};
  TestBar tool{GuiBarKind::ToolBar, 0xE800, QSize(120, 22)};
  TestBar pane{GuiBarKind::ControlBar, 100, QSize(100, 60)};
};

}  // namespace

// The docking-target test of the toolkit's rules, rectangles in frame coordinates.
TEST_F(DragTest, CanDockFollowsBarKinds) {
  struct Case {
    const char* what;
    CGuiBar* dragged;
    QRect rect;
    unsigned dockStyle;
    unsigned expected;
    CGuiDockBarBase* dockBar;
  };
  const Case cases[] = {
      {"toolbar over edge top", &tool, QRect(300, 5, 120, 22), kCbrsAlignAny, kCbrsAlignTop, frame.Edge(kCbrsAlignTop)},
      {"toolbar over empty standard top", &tool, QRect(300, 43, 120, 22), kCbrsAlignTop, 0, nullptr},
      {"toolbar over docked pane", &tool, QRect(10, 60, 22, 120), kCbrsAlignLeft, 0, nullptr},
      {"pane over edge top", &pane, QRect(300, 5, 120, 22), kCbrsAlignAny, 0, nullptr},
      {"pane over standard top", &pane, QRect(300, 43, 120, 22), kCbrsAlignTop, kCbrsAlignTop, frame.Standard(kCbrsAlignTop)},
      {"multi-float bit kept", &pane, QRect(300, 43, 120, 22), kCbrsAlignTop | kCbrsFloatMulti, kCbrsAlignTop, frame.Standard(kCbrsAlignTop)},
      {"side not allowed", &tool, QRect(300, 5, 120, 22), kCbrsAlignLeft, 0, nullptr},
      {"nothing there", &tool, QRect(300, 200, 120, 22), kCbrsAlignAny, 0, nullptr},
  };
  for (const Case& c : cases) {
    CGuiDockBarBase* found = reinterpret_cast<CGuiDockBarBase*>(1);
    const QRect global(Global(c.rect.topLeft()), c.rect.size());
    EXPECT_EQ(c.dragged->DockContext()->CanDock(global, c.dockStyle, &found), c.expected) << c.what;
    EXPECT_EQ(found, c.dockBar) << c.what;
  }
}

// Released where nothing may take it, the toolbar floats with the orientation it had,
// or the other one with Shift.
TEST_F(DragTest, ReleasedWithoutTargetFloats) {
  struct Case {
    const char* what;
    QPoint delta;
    int key;  // held from the second move on (0 none)
    unsigned align;
  };
  const Case cases[] = {
      {"over the empty standard top dock bar", QPoint(200, 23), 0, kCbrsAlignTop},
      {"over the docked pane", QPoint(10, 40), 0, kCbrsAlignTop},
      {"Ctrl over the menu bar's row", QPoint(300, -22), Qt::Key_Control, kCbrsAlignTop},
      {"Shift in the open", QPoint(300, 180), Qt::Key_Shift, kCbrsAlignLeft},
  };
  for (const Case& c : cases) {
    Reset();
    std::function<void()> during;
    if (c.key) during = [&] { SendKey(&tool, QEvent::KeyPress, c.key); };
    const QPoint from(10, 30);
    CGuiDockContext* context = tool.DockContext();
    QRect floatRect;
    Drag(from, c.delta, [&] {
      if (during) during();
      floatRect = c.align == kCbrsAlignTop ? context->FrameDragRectHorz() : context->FrameDragRectVert();
      EXPECT_EQ(context->OverDockStyle(), 0u) << c.what;
      EXPECT_EQ(context->FeedbackRect(), floatRect) << c.what;
    });
    EXPECT_TRUE(tool.IsFloating()) << c.what;
    EXPECT_EQ(tool.DockBar(), nullptr) << c.what;
    EXPECT_EQ(tool.BarStyle() & kCbrsAlignAny, c.align) << c.what;
    EXPECT_EQ(tool.m_ptMRUFloatPos, floatRect.topLeft()) << c.what;
    EXPECT_EQ(tool.window()->pos(), floatRect.topLeft()) << c.what;
    EXPECT_EQ(context->FeedbackRect(), QRect()) << c.what;
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Floating rectangles carry the floating frame's borders around the bar.
    const QSize bar = c.align == kCbrsAlignTop ? QSize(120, 22) : QSize(22, 120);
    EXPECT_EQ(floatRect.size(), bar.grownBy(kGuiMiniFrameBorders)) << c.what;
  }
}

// Dropped onto the menu bar's row, the toolbar joins it; the menu bar stays first.
TEST_F(DragTest, DockingOntoMenuBarRowKeepsMenuBarFirst) {
  struct Case {
    int dropLeft;  // in the dock bar
    int menuRow, toolRow;
  };
  for (const Case& c : {Case{300, 0, 0}, Case{-10, 1, 0}}) {
    Reset();
    Drag(QPoint(10, 30), QPoint(c.dropLeft, -22));
    CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
    EXPECT_EQ(tool.DockBar(), top);
    EXPECT_EQ(top->RowOf(&menu), c.menuRow) << c.dropLeft;
    EXPECT_EQ(top->RowOf(&tool), c.toolRow) << c.dropLeft;
    EXPECT_TRUE(top->IsFirstInRow(&menu)) << c.dropLeft;
    EXPECT_EQ(tool.m_nMRUDockId, 0x2000);
    EXPECT_EQ(tool.m_rectMRUDockPos.topLeft(), c.dropLeft > 0 ? QPoint(300, -2) : QPoint(-2, -2));
    if (c.dropLeft > 0) {
      EXPECT_EQ(tool.geometry(), QRect(300, -2, 120, 22));
    }
  }
}

// Escape, the right button or the loss of the mouse to another window leave the bar
// where it was and erase the feedback.
TEST_F(DragTest, CancelLeavesBarInPlace) {
  enum Cancel { Escape, RightButton, CaptureLost };
  QWidget other;
  other.show();
  for (Cancel cancel : {Escape, RightButton, CaptureLost}) {
    Reset();
    const QRect before = tool.geometry();
    const QPoint end = Global(QPoint(310, 210));
    bool shown = false;
    Drag(QPoint(10, 30), QPoint(300, 180), [&] {
      shown = !tool.DockContext()->FeedbackRect().isNull();
      if (cancel == Escape) {
        SendKey(&tool, QEvent::KeyPress, Qt::Key_Escape);
      } else if (cancel == RightButton) {
        SendMouse(&tool, QEvent::MouseButtonPress, end, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
      } else {
        other.grabMouse();
        SendMouse(&tool, QEvent::MouseMove, end + QPoint(5, 5), Qt::NoButton, Qt::LeftButton);
      }
    }, false);
    if (cancel == CaptureLost) other.releaseMouse();
    EXPECT_TRUE(shown);
    EXPECT_EQ(tool.DockBar(), frame.Edge(kCbrsAlignTop)) << cancel;
    EXPECT_EQ(tool.geometry(), before) << cancel;
    EXPECT_FALSE(tool.IsFloating());
    EXPECT_EQ(tool.DockContext()->FeedbackRect(), QRect()) << cancel;
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
  }
}

// The first drawing shows nothing and the second draws and erases at once, so a click
// on the gripper leaves no trace; the frame shows from the third.
TEST_F(DragTest, FeedbackStartsWithTheSecondMovement) {
  CGuiDockContext* context = tool.DockContext();
  const QRect before = tool.geometry();
  const QPoint start = Global(QPoint(10, 30));
  {
    Script script({[&] { SendMouse(&tool, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton); }});
    SendMouse(&tool, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  }
  EXPECT_EQ(context->FeedbackWidget(), nullptr);
  EXPECT_EQ(tool.geometry(), before);
  EXPECT_EQ(tool.DockBar(), frame.Edge(kCbrsAlignTop));

  QVector<bool> shown;
  auto move = [&](QPoint to) {
    return [&, to] {
      SendMouse(&tool, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
      shown.push_back(!context->FeedbackRect().isNull());
    };
  };
  Script script({move(start + QPoint(5, 100)), move(start + QPoint(10, 100)), move(start + QPoint(15, 100)),
                 [&] { SendKey(&tool, QEvent::KeyPress, Qt::Key_Escape); }});
  SendMouse(&tool, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(shown, (QVector<bool>{false, true, true}));
}

// No drag while another window holds the mouse.
TEST_F(DragTest, NoDragWhileAnotherWindowHoldsTheMouse) {
  QWidget other;
  other.show();
  other.grabMouse();
  const QRect before = tool.geometry();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(Global(QPoint(10, 30))), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&tool, &press);  // returns at once: no loop runs
  EXPECT_FALSE(tool.DockContext()->InLoop());
  EXPECT_EQ(QWidget::mouseGrabber(), &other);
  other.releaseMouse();
  EXPECT_EQ(tool.geometry(), before);
  EXPECT_EQ(tool.DockBar(), frame.Edge(kCbrsAlignTop));
}

// A double click floats a docked bar where it last docked and docks it back there.
TEST_F(DragTest, DoubleClickTogglesDocking) {
  Drag(QPoint(10, 30), QPoint(300, -22));
  ASSERT_EQ(tool.geometry(), QRect(300, -2, 120, 22));
  auto doubleClick = [&] {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(tool.mapToGlobal(QPoint(5, 5))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&tool, &event);
  };
  doubleClick();
  EXPECT_TRUE(tool.IsFloating());
  EXPECT_EQ(tool.window()->pos(), Global(QPoint(300, -2)));  // no floating point yet
  doubleClick();
  EXPECT_FALSE(tool.IsFloating());
  EXPECT_EQ(tool.DockBar(), frame.Edge(kCbrsAlignTop));
  EXPECT_EQ(tool.geometry(), QRect(300, -2, 120, 22));
  EXPECT_TRUE(frame.Edge(kCbrsAlignTop)->IsFirstInRow(&menu));
}

namespace {

// A floating bar whose width follows the requested length.
class StretchBar : public TestBar {
public:
  using TestBar::TestBar;
  QSize CalcDynamicLayout(int length, unsigned mode) override {
    if (length > 0 && (mode & kLmHorz) && !(mode & kLmLengthY)) m_width = length;
    return QSize(m_width, 22);
  }
  int m_width = 100;
};

}  // namespace

// Stretching a floating bar by an edge refloats it with the new size, dynamic; a size
// whose frame would not meet the desktop is refused.
TEST_F(DragTest, ResizeByEdgeRefloatsWithNewSize) {
  const QRect desk = QGuiApplication::primaryScreen()->geometry();
  struct Case {
    const char* what;
    QPoint floatAt;
    int hit;
    int dx;
    int width;
    int frameLeftShift;
  };
  const Case cases[] = {
      {"right edge", QPoint(200, 300), kHitRight, 30, 130, 0},
      {"left edge", QPoint(200, 300), kHitLeft, -30, 130, -30},
      {"left edge inwards", QPoint(200, 300), kHitLeft, 40, 60, 40},
      {"frame off the desktop", desk.topLeft() - QPoint(500, 0), kHitRight, 30, 100, 0},
  };
  for (const Case& c : cases) {
    StretchBar bar(GuiBarKind::ToolBar, 0xE800, QSize(100, 22));
    bar.EnableDocking(kCbrsAlignAny | kCbrsFloatMulti, frame.DockArea());
    frame.FloatControlBar(&bar, c.floatAt, kCbrsAlignTop);
    const QPoint edge = bar.mapToGlobal(QPoint(c.hit == kHitLeft ? 0 : 100, 10));
    const QPoint end = edge + QPoint(c.dx, 0);
    Script script({[&] { SendMouse(&bar, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton); },
                   [&] { SendMouse(&bar, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton); }});
    bar.DockContext()->StartResize(c.hit, edge);
    EXPECT_TRUE(script.Done()) << c.what;
    EXPECT_EQ(bar.m_width, c.width) << c.what;
    EXPECT_EQ(bar.window()->geometry(),
              QRect(c.floatAt + QPoint(c.frameLeftShift, 0), QSize(c.width, 22).grownBy(kGuiMiniFrameBorders)))
        << c.what;
    EXPECT_EQ(bar.BarStyle() & (kCbrsAlignAny | kCbrsSizeDynamic | kCbrsFloatMulti),
              kCbrsAlignTop | kCbrsSizeDynamic | kCbrsFloatMulti);
  }
}
