// The toolkit frames: placement from the profile, the menu bar's keys ahead of the
// accelerators, the docking layout, the tab strip and the status bar.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QApplication>
#include <QPalette>

#include "appicon/appicon.h"
#include "tests/support/scriptedservices.h"
#include "toolkit/autohide.h"
#include "toolkit/colors.h"
#include "toolkit/guiframe.h"
#include "toolkit/guimditabbed.h"
#include "toolkit/guistatusbar.h"
#include "toolkit/guitoolbutton.h"
#include "toolkit/themelib.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "tests/support/waitfor.h"

namespace {

struct Menu {
  Menu() {
    for (const char* title : {"&File", "&Edit"}) root.addMenu(QString::fromLatin1(title))->addAction("One");
  }
  QMenu root;
};

// Without a saved section the single-document frame takes the default placement;
// with one it takes the saved rectangle, style and theme flag.
TEST(ToolkitFrames, SingleDocumentFramePlacementFromItsOwnSection) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  {
    CGuiFrameWnd frame;
    EXPECT_EQ(frame.PlacementSection(), frame.ProfileName() + "-Main");
    const GuiFramePlacement placement = frame.PreCreateWindow();
    EXPECT_EQ(placement.rect, QRect(work.topLeft() + QPoint(10, 10), QSize(590, 390)));
    EXPECT_EQ(placement.status, 1);
    EXPECT_EQ(g_nVisualStyle, kGuiStyleFlat);
    EXPECT_EQ(g_bThemeActive, 0);
  }
  const std::string section = CGuiFrameWnd().PlacementSection().toStdString();
  for (const auto& [name, value] : {std::pair<const char*, int>{"left", 20}, {"top", 30}, {"right", 420},
                                    {"bottom", 330}, {"Style", kGuiStyleGradient}, {"Theme", 1}})
    services.SetProfileInt(section, name, value);
  CGuiFrameWnd frame;
  frame.PreCreateWindow();
  EXPECT_EQ(frame.geometry(), QRect(work.topLeft() + QPoint(20, 30), QSize(400, 300)));
  EXPECT_EQ(g_nVisualStyle, kGuiStyleGradient);
  EXPECT_EQ(frame.Style(), kGuiStyleGradient);
  EXPECT_EQ(g_bThemeActive, 1);
  g_nVisualStyle = kGuiStyleFlat;
  g_bThemeActive = 0;
}

// The single-document frame's view lies inside the docking layout, under the menu
// bar; Alt reaches the menu bar through the frame before anything else.
TEST(ToolkitFrames, SingleDocumentFrameDocksItsMenuBarAndForwardsKeys) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  Menu menu;
  CGuiFrameWnd frame;
  auto* view = new QLabel("view");
  frame.SetView(view);
  ASSERT_EQ(frame.InitMenuBar(&menu.root, 2), 0);
  frame.EnableDocking();
  frame.DockArea()->DockControlBar(&frame.MenuBar(), frame.DockBarTop(), nullptr);
  frame.resize(400, 300);
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  EXPECT_EQ(frame.View(), view);
  EXPECT_EQ(frame.MenuBar().DockBar(), frame.DockBarTop());
  EXPECT_GE(view->geometry().top(), frame.MenuBar().geometry().bottom());
  QTest::keyPress(view, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(view, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(frame.MenuBar().TrackingState(), int(kTrackButton));
  EXPECT_EQ(frame.MenuBar().CurrentIndex(), 0);
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_EQ(frame.MenuBar().TrackingState(), int(kTrackNone));

  // A title's mnemonic comes before an accelerator on the same keys; other keys not.
  int fired = 0;
  auto* accel = new QAction(&frame);
  accel->setShortcuts({QKeySequence("Alt+E"), QKeySequence("Alt+Q")});
  frame.addAction(accel);
  QObject::connect(accel, &QAction::triggered, [&] { ++fired; });
  QTest::keyClick(view, Qt::Key_Q, Qt::AltModifier);
  EXPECT_EQ(fired, 1);
  QWidget* opened = nullptr;
  QTimer::singleShot(0, [&] {
    opened = QApplication::activePopupWidget();
    if (opened) opened->close();
  });
  QTest::keyClick(view, Qt::Key_E, Qt::AltModifier);
  EXPECT_EQ(fired, 1);
  ASSERT_SOON(opened != nullptr);
  EXPECT_EQ(opened, menu.root.actions().at(1)->menu());
  ASSERT_SOON_EQ(frame.MenuBar().TrackingState(), int(kTrackNone));
}

// Only the multiple-document frame has a docking-target test of its own: the first
// dock bar of the side the rectangle meets.
template <typename Frame>
concept HasFrameDockingTest = requires(const Frame& frame, const QRect& rect) { frame.CanDock(rect, 0u); };
static_assert(HasFrameDockingTest<CGuiMDIFrame>);
static_assert(!HasFrameDockingTest<CGuiFrameWnd>);

TEST(ToolkitFrames, MultipleDocumentFrameDockingTarget) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  Menu menu;
  CGuiMDIFrame frame;
  ASSERT_EQ(frame.InitMenuBar(&menu.root, 2), 0);
  frame.EnableDocking();
  frame.DockArea()->DockControlBar(&frame.MenuBar(), frame.DockBarTop(), nullptr);
  frame.resize(400, 300);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  CGuiDockBarBase* found = nullptr;
  const QRect overTop(frame.DockBarTop()->mapToGlobal(QPoint(10, 2)), QSize(30, 10));
  EXPECT_EQ(frame.CanDock(overTop, kCbrsAlignAny, &found), unsigned(kCbrsAlignTop));
  EXPECT_EQ(found, frame.DockBarTop());
  EXPECT_EQ(frame.CanDock(overTop, kCbrsAlignLeft | kCbrsAlignRight, &found), 0u);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(frame.CanDock(QRect(-5000, -5000, 2, 2), kCbrsAlignAny), 0u);
}

// The tab strip takes the top of the MDI client and the menu bar gives up the
// maximized child's buttons; the toolkit status bar carries the given panes.
TEST(ToolkitFrames, MultipleDocumentFrameTabStripAndStatusBar) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  Menu menu;
  CGuiMDIFrame frame;
  ASSERT_EQ(frame.InitMenuBar(&menu.root, 2), 0);
  ASSERT_NE(frame.MenuBar().ControlItem(), nullptr);
  const unsigned panes[] = {0, 59137, 59138};
  ASSERT_EQ(frame.InitStatusBar(panes, 3), 0);
  EXPECT_EQ(frame.statusBar(), frame.GuiStatusBar());
  EXPECT_EQ(frame.GuiStatusBar()->PaneCount(), 3);
  frame.EnableDocking();
  ASSERT_TRUE(frame.InitMDITabbed());
  EXPECT_TRUE(frame.InitMDITabbed());  // once
  EXPECT_EQ(frame.DockArea()->TabStrip(), frame.MdiTabbed());
  frame.MenuBar().SetMenu(&menu.root);
  EXPECT_EQ(frame.MenuBar().ControlItem(), nullptr);
  frame.resize(500, 400);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  auto* child = frame.MdiClient()->addSubWindow(new QLabel("child"));
  child->setWindowTitle("Result");
  child->show();
  frame.MdiClient()->setActiveSubWindow(child);
  ASSERT_SOON_EQ(frame.MdiTabbed()->GetCount(), 1);
  frame.DockArea()->RecalcLayout();
  EXPECT_GT(frame.MdiClient()->geometry().top(), frame.MdiTabbed()->geometry().top());

  // The last window closed from the strip's Close button: the strip asks for a
  // layout, and the frame gives the client area its room back.
  const int withTabs = frame.MdiClient()->geometry().top();
  frame.MdiTabbed()->OnCommand(kGuiTabCloseCommand);
  ASSERT_SOON(frame.MdiTabbed()->isHidden());
  EXPECT_EQ(frame.MdiClient()->geometry().top(), withTabs - kGuiMdiTabHeight);

  // A window that gets its title after it was activated gets its tab in a later
  // pass, whose follow-up has the frame lay out again: the strip shows.
  auto* later = frame.MdiClient()->addSubWindow(new QLabel("later"));
  later->show();
  frame.MdiClient()->setActiveSubWindow(later);
  QApplication::processEvents();
  ASSERT_TRUE(frame.MdiTabbed()->isHidden());
  later->setWindowTitle("Later");
  frame.MdiTabbed()->UpdateWindows();
  ASSERT_SOON(frame.MdiTabbed()->isVisible());
  EXPECT_EQ(frame.MdiClient()->geometry().top(), withTabs);
}

// A change of the system's colours asks the theme library again, even when the
// flag read from the profile said visual styles were on.
TEST(ToolkitFrames, ColourChangeAsksForTheThemeAgain) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  CGuiMDIFrame frame;
  g_bThemeActive = 1;
  // (Qt tells the widgets once the event loop runs: the notice is sent here.)
  const QPalette system = QApplication::palette();
  QPalette changed = system;
  changed.setColor(QPalette::Button, QColor(201, 202, 203));
  QApplication::setPalette(changed);
  QEvent notice(QEvent::ApplicationPaletteChange);
  QApplication::sendEvent(&frame, &notice);
  QApplication::setPalette(system);
  EXPECT_EQ(g_bThemeActive, CUxThemeApi().IsAppThemed());
  g_bThemeActive = 0;
}

// Docking set up: the frame holds its edge dock bars, which the layout takes
// first (outermost), the standard dock bars last.
TEST(ToolkitFrames, EnableDockingMakesTheLayoutInItsOrder) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  CGuiMDIFrame frame;
  EXPECT_EQ(frame.DockBarTop(), nullptr);
  frame.EnableDocking();
  frame.EnableDocking();  // once
  CGuiDockArea* area = frame.DockArea();
  const struct {
    CGuiDockBarBase* dockBar;
    unsigned align;
  } edges[] = {{frame.DockBarTop(), kCbrsAlignTop},
               {frame.DockBarBottom(), kCbrsAlignBottom},
               {frame.DockBarLeft(), kCbrsAlignLeft},
               {frame.DockBarRight(), kCbrsAlignRight}};
  for (const auto& e : edges) {
    ASSERT_NE(e.dockBar, nullptr) << e.align;
    EXPECT_EQ(e.dockBar, frame.EdgeDockBar(e.align));
    EXPECT_EQ(e.dockBar->DockId(), int(e.align));
    ASSERT_NE(frame.AutoHideStrip(e.align), nullptr);
    EXPECT_EQ(area->AutoHideStrip(e.align), frame.AutoHideStrip(e.align));  // where panes auto-hide
    ASSERT_NE(frame.SideStrip(e.align), nullptr);
    EXPECT_EQ(frame.AutoHideStrip(e.align)->BarStyle() & kCbrsAlignAny, e.align);
    EXPECT_EQ(frame.SideStrip(e.align)->BarStyle() & kCbrsAlignAny, e.align);
  }
  ASSERT_EQ(area->DockBars().size(), 8);
  EXPECT_EQ(area->DockBars()[4]->DockId(), kDockBarIdTop);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(area->DockBars()[i], edges[i].dockBar);
  for (int i = 4; i < 8; ++i) EXPECT_FALSE(area->DockBars()[i]->IsEdge());
}

// Both frames save themselves: when they are closed, and when a shown frame goes
// without a close (a start that ends early). A frame never shown saves nothing.
TEST(ToolkitFrames, FramesSaveThemselvesOnCloseAndWhenTheyGo) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  for (const bool close : {true, false}) {
    for (const bool mdi : {true, false}) {
      SCOPED_TRACE(std::string(mdi ? "multiple" : "single") + (close ? ", closed" : ", deleted"));
      plat::ScriptedServices services;
      plat::ScopedServices scope(services);
      std::string section, bars;
      QRect framed;  // the whole window, frame included, is what is kept
      {
        std::unique_ptr<CGuiFrameBase> frame;
        if (mdi)
          frame = std::make_unique<CGuiMDIFrame>();
        else
          frame = std::make_unique<CGuiFrameWnd>();
        section = frame->PlacementSection().toStdString();
        bars = frame->BarStateSection().toStdString();
        frame->PreCreateWindow();
        frame->EnableDocking();
        frame->DockArea()->DockControlBar(&frame->ToolBarWnd(), frame->DockBarTop(), nullptr);
        frame->setGeometry(QRect(work.topLeft() + QPoint(30, 40), QSize(420, 320)));
        EXPECT_FALSE(services.ProfileInt(section, "left"));
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        framed = frame->frameGeometry().translated(-work.topLeft());
        EXPECT_TRUE(framed.contains(QRect(QPoint(30, 40), QSize(420, 320))));
        if (close) {
          EXPECT_TRUE(frame->close());
        }
      }
      EXPECT_EQ(services.ProfileInt(section, "left"), framed.left());
      EXPECT_EQ(services.ProfileInt(section, "top"), framed.top());
      EXPECT_EQ(services.ProfileInt(section, "right"), framed.left() + framed.width());
      EXPECT_EQ(services.ProfileInt(section, "bottom"), framed.top() + framed.height());
      EXPECT_EQ(services.ProfileInt(bars, "Count"), 2);
    }
  }
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  { CGuiFrameWnd().PreCreateWindow(); }
  EXPECT_FALSE(services.ProfileInt(CGuiFrameWnd().PlacementSection().toStdString(), "left"));
}

// The tab strip, made after the profile was read, keeps the frame's saved style.
TEST(ToolkitFrames, TabStripKeepsTheSavedStyle) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  const std::string section = CGuiMDIFrame().PlacementSection().toStdString();
  services.SetProfileInt(section, "Style", kGuiStyleGradient);
  {
    CGuiMDIFrame frame;
    frame.PreCreateWindow();
    frame.EnableDocking();
    ASSERT_TRUE(frame.InitMDITabbed());
    EXPECT_EQ(g_nVisualStyle, kGuiStyleGradient);
    EXPECT_EQ(frame.MdiTabbed()->Style(), kGuiStyleGradient);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_TRUE(frame.close());
  }
  EXPECT_EQ(services.ProfileInt(section, "Style"), kGuiStyleGradient);
  g_nVisualStyle = kGuiStyleFlat;
}

// A single-document frame loaded from resource 2 has its title and its accelerators
// and no window menu; its toolbar goes under the resource's id.
TEST(ToolkitFrames, SingleDocumentFrameLoadsItsResource) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  CGuiFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(res::IDR_MAINFRAME));
  EXPECT_EQ(frame.windowTitle(), QString::fromLatin1(res::kFrameTitle));
  // The title is the first line of the resource's string; without a string the
  // frame keeps the title it had.
  const struct {
    int id;
    const char* title;
  } titles[] = {{res::IDR_TEXTTYPE, "Table"}, {res::IDR_GRAPHTYPE, "Graph"}, {res::IDR_TOOLBAR, "Before"}};
  for (const auto& t : titles) {
    CGuiFrameWnd titled;
    titled.setWindowTitle("Before");
    ASSERT_TRUE(titled.LoadFrame(t.id));
    EXPECT_EQ(titled.windowTitle(), t.title) << t.id;
    EXPECT_EQ(titled.HelpId(), t.id);
  }
  // The program's icon, whatever the application's is.
  ASSERT_TRUE(QApplication::windowIcon().isNull());
  EXPECT_EQ(frame.windowIcon().pixmap(32, 32).toImage(), ApplicationIcon().pixmap(32, 32).toImage());
  CGuiFrameWnd other;
  ASSERT_TRUE(other.LoadFrame(res::IDR_TEXTTYPE));
  EXPECT_TRUE(other.windowIcon().isNull());
  EXPECT_EQ(frame.HelpId(), res::IDR_MAINFRAME);
  EXPECT_EQ(frame.menuWidget(), nullptr);
  std::vector<int> commands;
  QObject::connect(&frame, &CGuiFrameWnd::command, [&](int id) { commands.push_back(id); });
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_P, Qt::ControlModifier);
  QTest::keyClick(&frame, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(commands, (std::vector<int>{res::ID_FILE_PRINT, res::ID_EDIT_PASTE}));

  // Without the toolbar resource there is no toolbar to load.
  EXPECT_EQ(frame.InitToolBar(res::IDR_TOOLBAR), -1);
  frame.SetToolbarSource([](int id) -> std::optional<CCoolMenuManager::ToolbarResource> {
    if (id != res::IDR_TOOLBAR) return std::nullopt;
    // Two 16 x 15 images on light grey, each with a dark mark at (3, 4).
    QImage strip(32, 15, QImage::Format_RGB32);
    strip.fill(qRgb(192, 192, 192));
    strip.setPixel(3, 4, qRgb(10, 20, 30));
    strip.setPixel(19, 4, qRgb(30, 20, 10));
    return CCoolMenuManager::ToolbarResource{strip, QSize(16, 15), {res::ID_FILE_PRINT, 0, res::ID_APP_EXIT}};
  });
  EXPECT_EQ(frame.InitToolBar(4711), -1);
  ASSERT_EQ(frame.InitToolBar(res::IDR_TOOLBAR), 0);
  EXPECT_EQ(frame.ToolBarWnd().BarId(), res::IDR_TOOLBAR);
  EXPECT_EQ(frame.ControlBar(res::IDR_TOOLBAR), &frame.ToolBarWnd());
  EXPECT_EQ(frame.ToolBarWnd().iconSize(), QSize(16, 15));
  const QList<QAction*> buttons = frame.ToolBarWnd().actions();
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_TRUE(buttons[1]->isSeparator());
  // The light grey is the mask: transparent there, the marks kept, each image its own.
  const struct {
    int button;
    QRgb mark;
  } images[] = {{0, qRgb(10, 20, 30)}, {2, qRgb(30, 20, 10)}};
  for (const auto& i : images) {
    EXPECT_EQ(buttons[i.button]->property("commandId").toInt(), i.button == 0 ? res::ID_FILE_PRINT : res::ID_APP_EXIT);
    const QImage image = buttons[i.button]->icon().pixmap(QSize(16, 15)).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(16, 15));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(image.pixel(3, 4), i.mark | 0xFF000000u);
  }
}

// The style switch asks the theme flag again and reaches every part: the tab strip
// and the maximized child's buttons (in their own look) of the multiple-document
// frame, the status bar of the single-document one, also one made afterwards.
TEST(ToolkitFrames, StyleSwitchReachesEveryPart) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  Menu menu;
  {
    CGuiMDIFrame frame;
    ASSERT_EQ(frame.InitMenuBar(&menu.root, 2), 0);
    frame.EnableDocking();
    ASSERT_TRUE(frame.InitMDITabbed());
    CMenuControl* control = frame.MenuBar().ControlItem();
    ASSERT_NE(control, nullptr);
    g_bThemeActive = 1;
    frame.SetStyle(kGuiStyleGradient);
    EXPECT_EQ(g_bThemeActive, CUxThemeApi().IsAppThemed());
    EXPECT_EQ(frame.MdiTabbed()->Style(), kGuiStyleGradient);
    for (CGuiToolButton* button : control->buttons) EXPECT_EQ(button->Style(), kGuiToolButtonStyle);
    // The title buttons take the style and its face.
    int titles = 0;
    for (int i = 0; i < frame.MenuBar().ItemCount(); ++i)
      if (auto* title = dynamic_cast<CMenuButton*>(frame.MenuBar().Item(i))) {
        ++titles;
        EXPECT_EQ(title->Button()->Style(), kGuiStyleGradient) << i;
        EXPECT_EQ(title->Button()->Color(), GuiDrawLayer::GetFaceColor(kGuiStyleGradient)) << i;
      }
    EXPECT_GT(titles, 0);
  }
  {
    CGuiFrameWnd frame;
    frame.SetStyle(kGuiStyleGradient);
    const unsigned panes[] = {0, 59137};
    ASSERT_EQ(frame.InitStatusBar(panes, 2), 0);
    EXPECT_EQ(frame.GuiStatusBar()->Style(), kGuiStyleGradient);
    frame.SetStyle(kGuiStyleFlat);
    EXPECT_EQ(frame.GuiStatusBar()->Style(), kGuiStyleFlat);
  }
  g_nVisualStyle = kGuiStyleFlat;
  g_nMenuVisualStyle = kGuiStyleFlat;
  g_bThemeActive = 0;
}

}  // namespace
