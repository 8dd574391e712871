// The menu bar in a real toolkit frame, its keys routed by Qt as a desktop sends
// them: through the frame's window to whatever Qt delivers them to.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <functional>

#include "tests/support/scriptedservices.h"
#include "platform/qt/windowmessage.h"
#include "toolkit/guiframe.h"
#include "toolkit/dragtracker.h"
#include "toolkit/guitoolbar.h"
#include "toolkit/miniframe.h"
#include "toolkit/menubar.h"
#include "toolkit/guitoolbutton.h"
#include "toolkit/colors.h"
#include "toolkit/glyphs.h"
#include "toolkit/subclasswnd.h"
#include "tests/support/waitfor.h"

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
    ASSERT_SOON_EQ(f.Open(), static_cast<QMenu*>(nullptr));
    ASSERT_SOON_EQ(f.frame.MenuBar().TrackingState(), int(kTrackNone));
    f.Key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(f.Open(), f.Popup(0));
    f.Key(Qt::Key_Escape);
    ASSERT_SOON_EQ(f.frame.MenuBar().TrackingState(), int(kTrackNone));
    // A click in the window changes nothing about it.
    QTest::mouseClick(f.frame.DockArea()->Client(), Qt::LeftButton);
    f.Key(Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(f.Open(), f.Popup(1));
    f.Key(Qt::Key_Escape);
    ASSERT_SOON_EQ(f.frame.MenuBar().TrackingState(), int(kTrackNone));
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

namespace {

// A side the menu bar docks at.
struct Side {
  const char* name;
  CGuiDockBarBase* (CGuiFrameBase::*dockBar)() const;
  bool horz;
};
const Side kSides[] = {{"top", &CGuiFrameBase::DockBarTop, true},
                       {"left", &CGuiFrameBase::DockBarLeft, false},
                       {"right", &CGuiFrameBase::DockBarRight, false}};

// The frame with a maximized child whose icon is one colour, and its menu bar
// docked at a side.
struct MaximizedFrame : KeyFrame {
  explicit MaximizedFrame(const Side& side) {
    QPixmap picture(16, 16);
    picture.fill(kIconColour);
    child = frame.MdiClient()->addSubWindow(new QLabel(QStringLiteral("result")));
    child->setWindowIcon(QIcon(picture));
    child->showMaximized();
    frame.MdiClient()->setActiveSubWindow(child);
    frame.DockArea()->DockControlBar(&frame.MenuBar(), (frame.*side.dockBar)(), nullptr);
    QCoreApplication::processEvents();
  }
  // The frame as the user sees it, and a rectangle of a widget in its coordinates.
  QImage Screen() { return frame.grab().toImage(); }
  QRect InFrame(const QWidget* widget, const QRect& rect) const {
    return QRect(widget->mapTo(&frame, rect.topLeft()), rect.size());
  }
  int TitleIndex(const QString& caption) {
    CMenuBar& bar = frame.MenuBar();
    for (int i = 0; i < bar.ItemCount(); ++i)
      if (auto* title = dynamic_cast<CMenuButton*>(bar.Item(i)); title && title->caption == caption) return i;
    return -1;
  }

  static constexpr QColor kIconColour{0, 0, 128};
  QMdiSubWindow* child = nullptr;
};

// The pixels of a one-pixel frame around rect that do not show the colour; the
// bottom edge, when open, only at its corners.
QStringList MissingEdges(const QImage& image, const QRect& rect, const QColor& colour, bool openBottom) {
  QStringList missing;
  auto check = [&](const char* edge, int x, int y) {
    if (!image.rect().contains(x, y) || image.pixelColor(x, y) != colour)
      missing << QStringLiteral("%1 (%2, %3)").arg(QLatin1String(edge)).arg(x).arg(y);
  };
  for (int x = rect.left(); x <= rect.right(); ++x) {
    check("top", x, rect.top());
    if (!openBottom || x == rect.left() || x == rect.right()) check("bottom", x, rect.bottom());
  }
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    check("left", rect.left(), y);
    check("right", rect.right(), y);
  }
  return missing;
}

}  // namespace

// Wherever the bar docks, its borders keep a title's frame clear of the two rows
// and columns the dock bar hides: hot or pressed, every edge shows (a horizontal
// pressed title opens its bottom towards the popup; a vertical one stays closed);
// and the maximized child's icon shows at the start of the bar.
TEST(MenuBarInFrame, TitleFramesAndTheChildsIconShowWhole) {
  for (const Side& side : kSides) {
    SCOPED_TRACE(side.name);
    MaximizedFrame f(side);
    CMenuBar& bar = f.frame.MenuBar();
    ASSERT_EQ(bar.IsHorz(), side.horz);
    ASSERT_TRUE(bar.IsMaximizedChild());
    const QColor face = GuiDrawLayer::GetFaceColor(g_nVisualStyle);

    const QRect icon = bar.IconItem()->rect;
    EXPECT_EQ(icon.size(), QSize(CMenuBar::SmallIconSize(), CMenuBar::SmallIconSize()));
    const QRect drawn = f.InFrame(&bar, icon.adjusted(1, 1, -1, -1));
    const QImage rest = f.Screen();
    int iconPixels = 0;
    for (int y = drawn.top(); y <= drawn.bottom(); ++y)
      for (int x = drawn.left(); x <= drawn.right(); ++x) iconPixels += rest.pixelColor(x, y) == MaximizedFrame::kIconColour;
    EXPECT_EQ(iconPixels, drawn.width() * drawn.height());

    QTest::keyPress(f.frame.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(f.frame.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    const int file = f.TitleIndex(QStringLiteral("&File"));
    ASSERT_EQ(bar.CurrentIndex(), file);
    const QRect fileRect = bar.Item(file)->rect;
    const QRect hot = side.horz ? fileRect.adjusted(0, 0, -4, 0) : fileRect.adjusted(0, 0, 0, -2);
    const QStringList hotMissing = MissingEdges(f.Screen(), f.InFrame(&bar, hot), GuiDrawLayer::HighlightPlus10(), false);
    EXPECT_TRUE(hotMissing.isEmpty()) << hotMissing.mid(0, 4).join(QStringLiteral("; ")).toStdString();
    f.Key(Qt::Key_Escape);

    const int view = f.TitleIndex(QStringLiteral("&View"));
    bar.TrackPopup(view);
    ASSERT_TRUE(bar.Item(view)->state & kMbPressed);
    const QRect viewRect = bar.Item(view)->rect;
    const QRect pressed = f.InFrame(&bar, side.horz ? viewRect.adjusted(0, 0, -4, 1) : viewRect.adjusted(0, 0, 0, -3));
    const QImage screen = f.Screen();
    const QStringList pressedMissing = MissingEdges(screen, pressed, GuiDrawLayer::HighlightTintDark(), side.horz);
    EXPECT_TRUE(pressedMissing.isEmpty()) << pressedMissing.mid(0, 4).join(QStringLiteral("; ")).toStdString();
    if (side.horz) {
      EXPECT_EQ(screen.pixelColor(pressed.center().x(), pressed.bottom()), face);
    }
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QCoreApplication::processEvents();
  }
}

// With a maximized child, Minimize, Restore and Close sit at the far end of the
// bar, in sight with their glyphs: side by side at its right end in a
// horizontal bar, stacked at its bottom end and framed in a vertical one; each
// w = menu height - 2 x border wide and h = menu height - 4 x border high.
TEST(MenuBarInFrame, ChildButtonsSitAtTheFarEndOfTheBar) {
  const int w = CMenuBar::MenuHeight() - 2 * CMenuBar::BorderWidth();
  const int h = CMenuBar::MenuHeight() - 4 * CMenuBar::BorderWidth();
  for (const Side& side : kSides) {
    SCOPED_TRACE(side.name);
    MaximizedFrame f(side);
    CMenuBar& bar = f.frame.MenuBar();
    ASSERT_TRUE(bar.IsMaximizedChild());
    EXPECT_EQ(bar.ControlItem()->size, QSize(3 * CMenuBar::MenuHeight() - 6 * CMenuBar::BorderWidth() + 3, h + 2));
    const auto& buttons = bar.ControlItem()->buttons;  // Minimize, Restore, Close
    const QRect close = buttons[2]->geometry();
    const QMargins m = bar.Insets(side.horz, false);
    if (side.horz) {
      // The bar is the length it may use wide, with its 2-pixel borders and the
      // gripper's 7 beside; its client area starts 4 pixels further in and ends
      // above the 2-pixel bottom border. Close ends 5 pixels before the length,
      // 3 above the client area's bottom.
      EXPECT_EQ(close, QRect(bar.width() - 3 - w, bar.height() - 5 - h, w, h));
      EXPECT_EQ(buttons[1]->geometry(), close.translated(-(w + 2), 0));
      EXPECT_EQ(buttons[0]->geometry(), close.translated(-(2 * w + 2), 0));
    } else {
      // The bar takes the whole length it may use and its margins; Close ends 5
      // pixels before that length.
      EXPECT_EQ(close, QRect(m.left(), bar.height() - 5 - h, w, h));
      EXPECT_EQ(buttons[1]->geometry(), close.translated(0, -(h + 2)));
      EXPECT_EQ(buttons[0]->geometry(), close.translated(0, -(2 * h + 2)));
    }
    const QImage screen = f.Screen();
    const QColor frameColour = GuiDrawLayer::GetBorderColor(kGuiStyleFlat);
    // Each shows its whole 9-pixel glyph, in black.
    const QImage glyphs = GuiToolkitBitmap(kGuiChildButtonsBitmap);
    // Three glyphs, no two alike.
    for (int i = 0; i < 3; ++i)
      EXPECT_NE(glyphs.copy(9 * i, 0, 9, 9), glyphs.copy(9 * ((i + 1) % 3), 0, 9, 9)) << i;
    auto blackIn = [](const QImage& image, const QRect& rect) {
      int count = 0;
      for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) count += image.pixelColor(x, y) == QColor(Qt::black);
      return count;
    };
    for (int i = 0; i < 3; ++i) {
      const int glyph = blackIn(glyphs, QRect(9 * i, 0, 9, 9));
      EXPECT_GT(glyph, 0);
      EXPECT_EQ(blackIn(screen, f.InFrame(buttons[i], buttons[i]->rect()).intersected(screen.rect())), glyph) << i;
    }
    for (CGuiToolButton* button : buttons) {
      EXPECT_TRUE(button->isVisible());
      const QRect inDock = QRect(button->mapTo(bar.DockBar(), QPoint(0, 0)), button->size());
      EXPECT_TRUE(bar.DockBar()->rect().contains(inDock)) << button->toolTip().toStdString();
      const QRect seen = f.InFrame(button, button->rect());
      for (const QPoint& corner : {seen.topRight(), seen.bottomRight()})
        EXPECT_EQ(screen.pixelColor(corner) == frameColour, !side.horz) << button->toolTip().toStdString();
    }
  }
}

// The titles keep the row the bar's size was computed for, whatever resizes the
// bar after: the maximized child restored (the bar shrinks to its titles), the
// frame made narrower and wider again. Each title lies in the first one's row,
// on the bar but for the last 4 pixels its frame leaves out.
TEST(MenuBarInFrame, TitlesKeepTheRowTheSizeWasComputedFor) {
  MaximizedFrame f(kSides[0]);
  CMenuBar& bar = f.frame.MenuBar();
  const auto offTheRow = [&bar] {
    QStringList off;
    int top = -1;
    for (int i = 0; i < bar.ItemCount(); ++i) {
      auto* title = dynamic_cast<CMenuButton*>(bar.Item(i));
      if (!title) continue;
      if (top < 0) top = title->rect.top();
      if (title->rect.top() != top || !bar.rect().contains(title->rect.adjusted(0, 0, -4, 0))) off << title->caption;
    }
    return off.join(QStringLiteral(", ")).toStdString();
  };
  EXPECT_EQ(offTheRow(), "") << "maximized";
  f.child->showNormal();
  QCoreApplication::processEvents();
  ASSERT_FALSE(bar.IsMaximizedChild());
  EXPECT_EQ(offTheRow(), "") << "restored";
  for (int width : {300, 700}) {
    f.frame.resize(width, 350);
    QCoreApplication::processEvents();
    EXPECT_EQ(offTheRow(), "") << width;
  }
}

// The bar's frame hook is built with it but hooked to no window, so nothing answers
// the registered WM_GETMENU. Hooked (as nothing in the program does), it answers
// with the bar's menu, lists the children in the window menu as that opens (nine
// at most, then "&More windows...", the active one ticked, once however often
// opened), keeps the navigation flags from the entry selected, and greys the
// titles while the frame is inactive.
TEST(MenuBarInFrame, FrameHookAnswersOnlyOnceHooked) {
  EXPECT_EQ(plat::RegisterWindowMessage("CMenuBar::WM_GETMENU"), CMenuBar::WM_GETMENU);
  EXPECT_EQ(plat::RegisterWindowMessage("CMenuBar::MB_SET_MENU_NULL"), CMenuBar::MB_SET_MENU_NULL);
  EXPECT_NE(CMenuBar::WM_GETMENU, CMenuBar::MB_SET_MENU_NULL);
  KeyFrame f;
  CMenuBar& bar = f.frame.MenuBar();
  auto askMenu = [&f] {
    plat::WindowMessage message(CMenuBar::WM_GETMENU);
    QCoreApplication::sendEvent(&f.frame, &message);
    return message.result;
  };
  EXPECT_EQ(bar.FrameHook().Window(), nullptr);
  EXPECT_EQ(bar.FrameHook().m_pBar, &bar);
  EXPECT_EQ(askMenu(), 0);

  bar.FrameHook().HookWindow(&f.frame);
  EXPECT_EQ(askMenu(), reinterpret_cast<qintptr>(bar.Menu()));
  {
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    auto titlesGrey = [&bar] {
      QList<bool> grey;
      for (int i = 0; i < bar.ItemCount(); ++i)
        if (dynamic_cast<CMenuButton*>(bar.Item(i))) grey << ((bar.Item(i)->state & kMbInactive) != 0);
      return grey;
    };
    EXPECT_EQ(titlesGrey(), QList<bool>({true, true}));
    f.frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));
    EXPECT_EQ(titlesGrey(), QList<bool>({false, false}));
  }

  QMdiArea* area = f.frame.MdiClient();
  QList<QMdiSubWindow*> children;
  for (int i = 1; i <= 11; ++i) {
    children << area->addSubWindow(new QLabel(QStringLiteral("child")));
    children.back()->setWindowTitle(QStringLiteral("c%1").arg(i));
    children.back()->show();
  }
  area->setActiveSubWindow(children[1]);
  QCoreApplication::processEvents();
  QMenu other, windows;
  QMenu* edit = other.addMenu(QStringLiteral("&Edit"));
  edit->addMenu(QStringLiteral("&Deeper"))->addAction(QStringLiteral("&Inside"));
  edit->addAction(QStringLiteral("&Plain"));
  windows.addAction(QStringLiteral("&Cascade"));
  other.addMenu(&windows)->setText(QStringLiteral("&Window"));
  f.frame.MDISetMenu(&other, &windows);
  ASSERT_EQ(bar.WindowMenu(), &windows);
  const int windowTitle = bar.ItemCount() - 2;  // before the child's buttons
  ASSERT_EQ(dynamic_cast<CMenuButton*>(bar.Item(windowTitle))->caption, "&Window");
  QStringList expected{"&Cascade", ""};
  for (int i = 1; i <= 9; ++i) expected << QStringLiteral("&%1 c%1").arg(i);
  expected << "&More windows...";
  for (int opening = 0; opening < 2; ++opening) {
    bar.TrackPopup(windowTitle);
    ASSERT_EQ(f.Open(), &windows);
    QStringList texts;
    for (QAction* action : windows.actions()) texts << action->text();
    EXPECT_EQ(texts, expected);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(windows.actions().at(2 + i)->isChecked(), i == 1) << i;
    f.Key(Qt::Key_Escape);
    ASSERT_SOON_EQ(bar.TrackingState(), int(kTrackNone));
  }
  windows.actions().at(2 + 2)->trigger();
  EXPECT_EQ(area->activeSubWindow(), children[2]);

  // The entry selected leads Right into its submenu rather than to the next title.
  f.frame.MDISetMenu(&other, &windows);
  const int editTitle = windowTitle - 1;
  bar.TrackPopup(editTitle);
  ASSERT_EQ(f.Open(), edit);
  edit->setActiveAction(edit->actions().at(0));
  EXPECT_FALSE(bar.IsNoSubmenu());
  EXPECT_TRUE(bar.IsOwnPopup());
  f.Key(Qt::Key_Right);
  EXPECT_EQ(bar.CurrentIndex(), editTitle);
  f.Key(Qt::Key_Escape);
  f.Key(Qt::Key_Escape);
  ASSERT_SOON_EQ(bar.TrackingState(), int(kTrackNone));

  bar.FrameHook().HookWindow(nullptr);
  qDeleteAll(children);
}

// A frame that still shows a menu line of its own loses it once the bar takes the menu.
TEST(MenuBarInFrame, FramesOwnMenuLineGoesWhenTheBarTakesTheMenu) {
  KeyFrame f;
  f.frame.setMenuBar(new QMenuBar);
  f.frame.menuBar()->addMenu(QStringLiteral("Own"));
  f.frame.menuBar()->show();
  ASSERT_TRUE(f.frame.menuWidget()->isVisible());
  f.frame.MenuBar().LoadMenuBar(&f.root);
  ASSERT_SOON(f.frame.menuWidget()->isHidden());
}

