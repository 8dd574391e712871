// The toolkit's bars, dock bars, strips, panes and floating frames working together
// in one frame, with real widgets on every side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>

#include "resources/ids.h"
#include "resources/menus.h"
#include "tests/support/guitestframe.h"
#include "toolkit/colors.h"
#include "toolkit/docspecial.h"
#include "toolkit/guitabwnd.h"
#include "toolkit/guitoolbar.h"
#include "toolkit/menubar.h"
#include "tests/support/waitfor.h"
#include "tests/support/qttestmain.h"

namespace {

constexpr unsigned kShown = 0x10000000;

CGuiControlBar* MakePane(GuiTestFrame& frame, int id, const QString& title) {
  auto* pane = new CGuiControlBar(id);
  pane->Create(title, kShown | kCbrsSizeDynamic, frame.DockArea());
  pane->EnableDocking(kCbrsAlignAny, frame.DockArea());
  (new QLabel(title, pane))->show();  // the content
  return pane;
}

// A pane left in an edge dock bar of a frame without standard dock bars (each side's
// made an edge dock bar): the frame declines to take it, and the layout still ends
// with the pane where it was.
TEST(ToolkitFrame, LayoutEndsWhenTheFrameDeclinesAPane) {
  GuiTestFrame frame;
  GuiEnableDockingExtenEx(frame, kCbrsAlignAny);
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
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) GTEST_SKIP() << "no active window on this platform";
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

  // Opening, as the pointer moves over the button: a fifth of the thickness per
  // step, ending at the full thickness.
  QVector<int> widths;
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(button, &move);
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
  ASSERT_SOON(!pane->IsSliding());
  EXPECT_EQ(pane->height(), 100);
  EXPECT_EQ(pane->geometry().bottom(), strip->geometry().top() - 3);
  pane->CloseAnimated();
  ASSERT_SOON(!pane->isVisible());
  EXPECT_EQ(strip->GetCount(), 1);
  EXPECT_TRUE(pane->IsAutoHide());
}

// Mouse input as the drag loop sees it: to the widget holding the grab.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QWidget* target = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : widget;
  QMouseEvent event(type, target->mapFromGlobal(QPointF(global)), QPointF(global), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Presses on widget at local point `from`, moves by `delta` in two steps from inside
// the modal drag loop, and releases.
void Drag(QWidget* widget, QPoint from, QPoint delta) {
  const QPoint start = widget->mapToGlobal(from), end = start + delta;
  std::deque<std::function<void()>> steps{
      [=] { SendMouse(widget, QEvent::MouseMove, start + delta / 2, Qt::NoButton, Qt::LeftButton); },
      [=] { SendMouse(widget, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton); },
      [=] { SendMouse(widget, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton); }};
  QObject guard;
  std::function<void()> next = [&] {
    if (steps.empty()) return;
    auto step = std::move(steps.front());
    steps.pop_front();
    step();
    QTimer::singleShot(0, &guard, next);
  };
  QTimer::singleShot(0, &guard, next);
  SendMouse(widget, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(steps.empty());
}

// The frame's two bars: a menu bar with four titles and the flat toolbar.
struct TwoBars {
  explicit TwoBars(GuiTestFrame& frame) {
    for (const char* title : {"&File", "&Edit", "&View", "&Help"}) root.addMenu(QString::fromLatin1(title))->addAction("One");
    menu.LoadMenuBar(&root);
    menu.SetGripper(true);
    tool.setWindowTitle("VARDO Model ToolBar");
    for (int i = 0; i < 4; ++i) {
      QPixmap icon(16, 16);
      icon.fill(QColor(40 * i, 120, 200));
      tool.addAction(QIcon(icon), QString("Button %1").arg(i));
      if (i == 1) tool.addSeparator();
    }
    for (CGuiBar* bar : {static_cast<CGuiBar*>(&menu), static_cast<CGuiBar*>(&tool)}) {
      bar->EnableDocking(kCbrsAlignAny, frame.DockArea());
      frame.DockControlBar(bar, frame.Edge(kCbrsAlignTop), nullptr);
    }
    frame.RecalcLayout();
  }
  QMenu root;
  CMenuBar menu;
  CGuiToolBarWnd tool;
};

}  // namespace

// The menu bar and the flat toolbar share the top edge dock bar: the toolbar dragged
// onto the menu bar's row sits beside it, dragged out it floats in a toolkit floating
// frame, and a caption double click docks it back where it was; the menu bar floats
// and docks back the same way and still begins its row.
TEST(ToolkitFrame, MenuBarAndToolBarShareTheTopEdgeDockBarAndFloat) {
  GuiTestFrame frame(QSize(800, 400));
  frame.move(50, 50);
  TwoBars bars(frame);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  frame.RecalcLayout();
  CGuiDockBarBase* top = frame.Edge(kCbrsAlignTop);
  ASSERT_EQ(bars.menu.DockBar(), top);
  ASSERT_EQ(bars.tool.DockBar(), top);
  EXPECT_EQ(top->RowOf(&bars.menu), 0);
  EXPECT_EQ(top->RowOf(&bars.tool), 1);
  EXPECT_LT(bars.menu.width(), top->width());  // the titles' width, not the whole row

  // Onto the menu bar's row, right of its titles, by the toolbar's gripper.
  const QPoint grip(5, bars.tool.height() / 2);
  const QPoint target = top->mapToGlobal(QPoint(bars.menu.geometry().right() + 40, bars.menu.geometry().top() + 2));
  Drag(&bars.tool, grip, target - bars.tool.mapToGlobal(QPoint(0, 0)));
  ASSERT_EQ(bars.tool.DockBar(), top);
  EXPECT_EQ(top->RowOf(&bars.tool), 0);
  EXPECT_TRUE(top->IsFirstInRow(&bars.menu));
  EXPECT_GE(bars.tool.x(), bars.menu.geometry().right() + 1);  // edge to edge at most
  EXPECT_EQ(bars.tool.y(), bars.menu.y());
  const QRect docked = bars.tool.geometry();

  // Out into the open: a floating frame with the toolbar's title and a close button.
  Drag(&bars.tool, grip, QPoint(200, 220));
  ASSERT_TRUE(bars.tool.IsFloating());
  CGuiMiniFrame* mini = CGuiMiniFrame::FrameOf(&bars.tool);
  ASSERT_NE(mini, nullptr);
  EXPECT_TRUE(mini->IsToolBarFrame());
  EXPECT_EQ(mini->windowTitle(), "VARDO Model ToolBar");
  EXPECT_TRUE(bars.tool.GripperArea().isEmpty());
  EXPECT_EQ(bars.tool.geometry(), mini->ClientRect());
  EXPECT_EQ(mini->ClientRect().size(), bars.tool.CalcDynamicLayout(-1, kLmHorz | kLmMruWidth));
  QToolButton* button = bars.tool.ButtonFor(bars.tool.actions().first());
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());

  // A click on a floating button still reaches its action.
  int hits = 0;
  QObject::connect(bars.tool.actions().first(), &QAction::triggered, [&] { ++hits; });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(hits, 1);

  // Back by a caption double click, to the place it had.
  mini->NcDoubleClick(kHitCaption);
  ASSERT_FALSE(bars.tool.IsFloating());
  EXPECT_EQ(bars.tool.DockBar(), top);
  frame.RecalcLayout();
  EXPECT_EQ(bars.tool.geometry(), docked);
  ASSERT_SOON(CGuiMiniFrame::FrameOf(&bars.tool) == nullptr && frame.findChildren<CGuiMiniFrame*>().isEmpty());

  // The menu bar floats without a close button and docks back first in its row.
  bars.menu.DockContext()->ToggleDocking();
  ASSERT_TRUE(bars.menu.IsFloating());
  CGuiMiniFrame* menuFrame = CGuiMiniFrame::FrameOf(&bars.menu);
  ASSERT_NE(menuFrame, nullptr);
  EXPECT_TRUE(menuFrame->IsMenuBarFrame());
  EXPECT_TRUE(bars.menu.GripperArea().isEmpty());
  bars.menu.DockContext()->ToggleDocking();
  frame.RecalcLayout();
  EXPECT_EQ(bars.menu.DockBar(), top);
  EXPECT_TRUE(top->IsFirstInRow(&bars.menu));
  EXPECT_EQ(top->RowOf(&bars.menu), top->RowOf(&bars.tool));
}

// The tab-window dock bar lays out as a standard dock bar and keeps its tab window
// over the whole of it.
TEST(ToolkitFrame, TabDockBarKeepsItsTabWindowFilled) {
  GuiTestFrame frame;
  CGuiDocSpecial special(frame.DockArea(), GuiDockSideStyle(kCbrsAlignBottom), kDockBarIdBottom, frame.DockArea());
  CGuiControlBar* pane = MakePane(frame, 7010, "Tabbed");
  pane->m_sizeHorz = QSize(300, 80);
  special.DockControlBar(pane);
  EXPECT_EQ(special.CalcDynamicLayout(-1, kLmHorz), special.CalcFixedLayout(false, true, QRect()));
  frame.show();
  special.setGeometry(0, 300, 600, 80);
  EXPECT_EQ(special.TabWnd()->geometry(), QRect(0, 0, 600, 80));
  EXPECT_TRUE(special.TabWnd()->isVisibleTo(&special));
}

// A right click on the pane's caption shows the first submenu of its menu; the chosen
// command comes out of the pane.
TEST(ToolkitFrame, PaneCaptionContextMenuSendsItsCommand) {
  GuiTestFrame frame;
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  CGuiControlBar* pane = MakePane(frame, 7011, "Context");
  frame.Standard(kCbrsAlignRight)->DockControlBar(pane);
  frame.RecalcLayout();
  pane->SetMenuId(res::IDR_MAINFRAME);
  int command = 0;
  QObject::connect(pane, &CGuiControlBar::MenuCommand, [&](int id) { command = id; });
  QString firstText;
  QTimer::singleShot(0, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return;
    firstText = popup->actions().front()->text();
    popup->actions().front()->trigger();
    popup->close();
  });
  const QPoint caption(30, 10);
  QContextMenuEvent event(QContextMenuEvent::Mouse, caption, pane->mapToGlobal(caption));
  QApplication::sendEvent(pane, &event);
  const res::MenuItem& firstItem = res::Menu(res::IDR_MAINFRAME).front().items.front();
  EXPECT_EQ(firstText.toStdString(), firstItem.text);
  EXPECT_EQ(command, firstItem.id);
}

// Not a check: lays out a frame of every kind of bar in both visual styles and saves
// what it looks like (scripts/pictures.sh).
void SaveToolkitPictures(const QString& folder) {
  for (int style : {kGuiStyleFlat, kGuiStyleGradient}) {
    g_nVisualStyle = style;
    GuiTestFrame frame(QSize(900, 560));
    frame.setWindowTitle(style == kGuiStyleFlat ? "Toolkit bars - flat" : "Toolkit bars - gradient");
    frame.move(40, 40);
    TwoBars bars(frame);
    bars.menu.SetVisualStyle(style);
    bars.tool.SetVisualStyle(style);
    CGuiControlBar* left = MakePane(frame, 7020, "Input summary");
    CGuiControlBar* bottom1 = MakePane(frame, 7021, "Output");
    CGuiControlBar* bottom2 = MakePane(frame, 7022, "Messages");
    CGuiControlBar* hidden = MakePane(frame, 7023, "Auto-hidden pane");
    for (CGuiControlBar* pane : {left, bottom1, bottom2, hidden}) pane->SetPaneStyle(style);
    left->m_sizeVert = QSize(180, 200);
    frame.Standard(kCbrsAlignLeft)->DockControlBar(left);
    frame.Standard(kCbrsAlignBottom)->DockControlBar(bottom1);
    frame.RecalcLayout();
    const QRect beside(QPoint(400, 0), QSize(200, 100));
    frame.Standard(kCbrsAlignBottom)->DockControlBar(bottom2, &beside);
    frame.Standard(kCbrsAlignRight)->DockControlBar(hidden);
    frame.show();
    frame.activateWindow();
    if (!QTest::qWaitForWindowExposed(&frame)) return;
    frame.RecalcLayout();
    hidden->SetAutoHide(true);
    left->Activate();
    // Hot the second toolbar button, press a menu title.
    QToolButton* hot = bars.tool.ButtonFor(bars.tool.actions().at(1));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), hot->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(hot, &move);
    (void)QTest::qWaitFor([&] { return bars.tool.IsHot(hot); }, 5000);
    const QString name = folder + (style == kGuiStyleFlat ? "/frame_flat.png" : "/frame_gradient.png");
    frame.grab().save(name);
    // A second look with the auto-hidden pane open and the toolbar floating.
    hidden->OpenAnimated();
    (void)QTest::qWaitFor([&] { return !hidden->IsSliding(); }, 5000);
    frame.FloatControlBar(&bars.tool, frame.mapToGlobal(QPoint(500, 200)), kCbrsAlignTop);
    (void)QTest::qWaitFor([&] { return bars.tool.window()->windowHandle() && bars.tool.window()->windowHandle()->isExposed(); }, 5000);
    frame.grab().save(folder + (style == kGuiStyleFlat ? "/frame_flat_open.png" : "/frame_gradient_open.png"));
  }
  g_nVisualStyle = kGuiStyleFlat;
}

static const bool kPicturesMade = RegisterPictureMaker(&SaveToolkitPictures);
