// The menu bar in a real toolkit frame, its keys routed by Qt as a desktop sends
// them: through the frame's window to whatever Qt delivers them to.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <functional>

#include "platform/core/scriptedservices.h"
#include "toolkit/guiframe.h"
#include "toolkit/dragtracker.h"
#include "toolkit/guitoolbar.h"
#include "toolkit/miniframe.h"
#include "toolkit/menubar.h"
#include "toolkit/guitoolbutton.h"
#include "toolkit/subclasswnd.h"

namespace {

// A multiple-document frame with File and View; View's second item hides the toolbar.
struct KeyFrame {
  KeyFrame() : scope(services) {
    QMenu* file = root.addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"));
    file->addAction(QStringLiteral("&Save"));
    QMenu* view = root.addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("&Status Bar"));
    toolbar = view->addAction(QStringLiteral("&Toolbar"));
    QObject::connect(toolbar, &QAction::triggered, &frame, [this] { frame.ToggleBar(&frame.ToolBarWnd()); });
    frame.ToolBarWnd().addAction(QStringLiteral("tool"));
    EXPECT_EQ(frame.InitMenuBar(&root, 2), 0);
    frame.EnableDocking();
    frame.DockArea()->DockControlBar(&frame.MenuBar(), frame.DockBarTop(), nullptr);
    frame.DockArea()->DockControlBar(&frame.ToolBarWnd(), frame.DockBarTop(), nullptr);
    frame.resize(500, 350);
    frame.show();
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
  }
  ~KeyFrame() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QCoreApplication::processEvents();
  }

  // A key as the desktop sends it: to the window that has the keyboard, the open
  // popup's while one is open.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* popup = QApplication::activePopupWidget();
    QWindow* window = popup ? popup->windowHandle() : frame.windowHandle();
    QTest::keyClick(window, key, mods);
    QCoreApplication::processEvents();
  }
  // A click straight to the widget: one through the test platform would make the
  // popup the active window, which a desktop never does.
  static void Click(QWidget* widget, QPoint at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(widget, &event);
    }
    QCoreApplication::processEvents();
  }
  QMenu* Open() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  QRect Title(const QString& caption) {
    CMenuBar& bar = frame.MenuBar();
    for (int i = 0; i < bar.ItemCount(); ++i)
      if (auto* button = dynamic_cast<CMenuButton*>(bar.Item(i)); button && button->caption == caption) return button->rect;
    return QRect();
  }
  QMenu* Popup(int index) const { return root.actions().at(index)->menu(); }

  plat::ScriptedServices services;
  plat::ScopedServices scope;
  QMenu root;
  CGuiMDIFrame frame;
  QAction* toolbar = nullptr;
};

}  // namespace

// Whatever closed the last popup, and however, Alt with a letter opens that title's
// popup again, and Alt alone still highlights the first title.
TEST(MenuBarInFrame, KeysKeepWorkingAfterAPopupClosed) {
  struct Case {
    const char* name;
    std::function<void(KeyFrame&)> close;
  };
  const Case cases[] = {
      {"none", [](KeyFrame&) {}},
      {"item chosen by keys", [](KeyFrame& f) { f.Key(Qt::Key_V, Qt::AltModifier); f.Key(Qt::Key_Down); f.Key(Qt::Key_Return); }},
      {"keys, then Esc", [](KeyFrame& f) { f.Key(Qt::Key_V, Qt::AltModifier); f.Key(Qt::Key_Down); f.Key(Qt::Key_Escape); }},
      {"arrow to the next title, then Esc",
       [](KeyFrame& f) { f.Key(Qt::Key_F, Qt::AltModifier); f.Key(Qt::Key_Down); f.Key(Qt::Key_Right); f.Key(Qt::Key_Escape); }},
      {"item chosen by the mouse", [](KeyFrame& f) {
         f.Click(&f.frame.MenuBar(), f.Title(QStringLiteral("&View")).center());
         ASSERT_NE(f.Open(), nullptr);
         f.Click(f.Open(), f.Open()->actionGeometry(f.toolbar).center());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyFrame f;
    c.close(f);
    QTRY_COMPARE(f.Open(), static_cast<QMenu*>(nullptr));
    QTRY_COMPARE(f.frame.MenuBar().TrackingState(), int(kTrackNone));
    f.Key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(f.Open(), f.Popup(0));
    f.Key(Qt::Key_Escape);
    QTRY_COMPARE(f.frame.MenuBar().TrackingState(), int(kTrackNone));
    // A click in the window changes nothing about it.
    QTest::mouseClick(f.frame.DockArea()->Client(), Qt::LeftButton);
    f.Key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(f.Open(), f.Popup(1));
    f.Key(Qt::Key_Escape);
    QTRY_COMPARE(f.frame.MenuBar().TrackingState(), int(kTrackNone));
    QTest::keyPress(f.frame.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(f.frame.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(f.frame.MenuBar().TrackingState(), int(kTrackButton));
  }
}

// Dragged out of its dock bar, the menu bar floats in a frame whose caption carries
// the bar's title (and no close button).
TEST(MenuBarInFrame, FloatingMenuBarShowsItsTitle) {
  KeyFrame f;
  CMenuBar& bar = f.frame.MenuBar();
  EXPECT_EQ(bar.windowTitle(), "MenuBar");
  bar.DockContext()->ToggleDocking();
  ASSERT_TRUE(bar.IsFloating());
  CGuiMiniFrame* mini = CGuiMiniFrame::FrameOf(&bar);
  ASSERT_NE(mini, nullptr);
  EXPECT_TRUE(mini->IsMenuBarFrame());
  EXPECT_EQ(mini->windowTitle(), "MenuBar");
  EXPECT_EQ(mini->VisibleTitle(), "MenuBar");
  bar.DockContext()->ToggleDocking();
  EXPECT_FALSE(bar.IsFloating());
}

// While the frame hides its menu bar for a time, the bar's keys do nothing: no
// popup opens, no title lights, and the bar comes back with no title lit, also
// when one was lit as it went.
TEST(MenuBarInFrame, HiddenMenuBarTakesNoKeys) {
  KeyFrame f;
  CMenuBar& bar = f.frame.MenuBar();
  auto altTap = [&f] {
    QTest::keyPress(f.frame.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(f.frame.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
  };
  altTap();  // a title lit as the bar goes
  ASSERT_EQ(bar.TrackingState(), int(kTrackButton));
  f.frame.HideBarForNow(&bar, true);
  EXPECT_EQ(bar.TrackingState(), int(kTrackNone));
  f.Key(Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(f.Open(), nullptr);
  altTap();
  EXPECT_EQ(bar.TrackingState(), int(kTrackNone));
  f.Key(Qt::Key_V);
  f.Key(Qt::Key_Return);
  EXPECT_EQ(f.Open(), nullptr);
  f.Key(Qt::Key_F10);
  EXPECT_EQ(bar.TrackingState(), int(kTrackNone));
  f.frame.HideBarForNow(&bar, false);
  EXPECT_EQ(bar.TrackingState(), int(kTrackNone));
  for (int i = 0; i < bar.ItemCount(); ++i) EXPECT_EQ(bar.Item(i)->state & (kMbHot | kMbPressed), 0) << i;
  // Shown, its keys work again.
  f.Key(Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(f.Open(), f.Popup(0));
}

namespace {

// Sees every event of a widget first and passes each on, counting the menu messages.
struct MenuMessageCounter : CSubclassWnd {
  bool WindowProc(QEvent* event) override {
    if (event->type() == CMdiMenuMessage::EventType()) ++messages;
    return CSubclassWnd::WindowProc(event);
  }
  int messages = 0;
};

}  // namespace

// The menu bar's client hook watches the multiple-document area on the subclassing
// chain: the menu the area is told to show becomes the bar's (a newer hook on the
// area seeing the message first), and the child active then is the one whose icon
// and buttons show while it is maximized.
TEST(MenuBarInFrame, ClientHookSwitchesMenusAndFollowsTheChild) {
  KeyFrame f;
  CMenuBar& bar = f.frame.MenuBar();
  QMdiArea* area = f.frame.MdiClient();
  EXPECT_EQ(bar.ClientHook().Window(), area);
  EXPECT_TRUE(CSubclassWnd::IsWatched(area));
  auto captions = [&bar] {
    QStringList out;
    for (int i = 0; i < bar.ItemCount(); ++i)
      if (auto* title = dynamic_cast<CMenuButton*>(bar.Item(i))) out << title->caption;
    return out;
  };
  ASSERT_EQ(captions(), QStringList({"&File", "&View"}));

  QMenu other, windows;
  other.addMenu(QStringLiteral("&Text"))->addAction(QStringLiteral("&Copy"));
  other.addMenu(&windows)->setText(QStringLiteral("&Window"));
  MenuMessageCounter counter;
  counter.HookWindow(area);
  f.frame.MDISetMenu(&other, &windows);
  EXPECT_EQ(counter.messages, 1);
  EXPECT_EQ(bar.Menu(), &other);
  EXPECT_EQ(bar.WindowMenu(), &windows);
  EXPECT_EQ(captions(), QStringList({"&Text", "&Window"}));
  // Redrawing changes nothing.
  CMdiMenuMessage refresh(CMdiMenuMessage::RefreshMenu);
  QCoreApplication::sendEvent(area, &refresh);
  EXPECT_EQ(bar.Menu(), &other);

  // A maximized child becomes active: the frame's own menu again, with the child's
  // icon first and its buttons last; restored, they go.
  QMdiSubWindow* child = area->addSubWindow(new QLabel(QStringLiteral("result")));
  child->showMaximized();
  area->setActiveSubWindow(child);
  QCoreApplication::processEvents();
  EXPECT_GE(counter.messages, 2);
  EXPECT_EQ(bar.Menu(), &f.root);
  ASSERT_NE(bar.IconItem(), nullptr);
  EXPECT_TRUE(bar.IsMaximizedChild());
  EXPECT_TRUE(bar.IconItem()->IsTrackable());
  for (CGuiToolButton* button : bar.ControlItem()->buttons) EXPECT_TRUE(button->isVisible());
  child->showNormal();
  QCoreApplication::processEvents();
  EXPECT_FALSE(bar.IsMaximizedChild());
  EXPECT_FALSE(bar.IconItem()->IsTrackable());
  for (CGuiToolButton* button : bar.ControlItem()->buttons) EXPECT_FALSE(button->isVisible());
  counter.HookWindow(nullptr);
  EXPECT_EQ(bar.ClientHook().Window(), area);  // the older hook stays
  delete child;
}
