// The main frame's bars come back after a restart as the user left them. Every
// start is a real process (this program with --child), run on a settings folder
// of the test's own; the frame is shown, something is done to the bars, the
// bars are reported, and the frame is closed as the user closes it.
//
// The children take the platform from the environment (offscreen under ctest),
// and then run again on a virtual screen with a window manager, which places and
// maximizes the frame itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QPointer>
#include <QWindow>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "app/mainframe.h"
#include "platform/qt/qtservices.h"
#include "resources/ids.h"
#include "tests/support/privatedesktop.h"
#include "toolkit/miniframe.h"
#include "views/graphdoc.h"
#include "views/graphview.h"
#include "views/richtext.h"

namespace {

// ------------------------------------------------------------------- the child

// One line per bar: where it lies in the frame (or where its floating window is),
// its dock bar and row, and whether it shows.
std::string Report(CMainFrame& frame) {
  std::string out;
  for (CGuiBar* bar : {static_cast<CGuiBar*>(&frame.MenuBar()), static_cast<CGuiBar*>(frame.ToolBar())}) {
    const bool floating = bar->IsFloating();
    const QPoint at = floating ? bar->window()->pos() : bar->mapTo(&frame, QPoint(0, 0));
    char line[200];
    std::snprintf(line, sizeof line, "bar %d dock %d row %d at %d,%d size %dx%d %s %s\n", bar->BarId(),
                  bar->DockBar() ? bar->DockBar()->DockId() : 0, bar->DockBar() ? bar->DockBar()->RowOf(bar) : -1,
                  at.x(), at.y(), bar->width(), bar->height(), floating ? "floating" : "docked",
                  bar->isHidden() ? "hidden" : "shown");
    out += line;
  }
  return out + (frame.statusBar()->isHidden() ? "status bar hidden\n" : "status bar shown\n");
}

// Until the window manager has maximized the frame and the layout rests.
void Settle(QWidget& frame) { SettleWindow(frame); }

// Until the bar's floating frame shows where it was floated: mapped, exposed,
// and placed at the point asked for (a loaded machine maps it late).
bool FloatsAt(const CGuiBar* bar, QPoint at) {
  return QTest::qWaitFor([bar, at] {
    const QWidget* frame = bar->window();
    return bar->IsFloating() && frame->isVisible() && frame->windowHandle() && frame->windowHandle()->isExposed() &&
           frame->pos() == at;
  }, 20000);
}

// The pointer's arrivals and moves that reach a widget.
class PointerEvents : public QObject {
public:
  explicit PointerEvents(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
  ~PointerEvents() override {
    if (m_widget) m_widget->removeEventFilter(this);
  }
  int Count() const { return m_count; }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Enter:
      case QEvent::MouseMove:
      case QEvent::HoverEnter:
      case QEvent::HoverMove: ++m_count; break;
      default: break;
    }
    return false;
  }

private:
  QPointer<QWidget> m_widget;
  int m_count = 0;
};

// The pointer moves about a little over the point, as a hand does, until hot says
// so; after each move, until the widget has been told of it.
bool Hovered(Xdo& xdo, QWidget* widget, QPoint at, const std::function<bool()>& hot) {
  PointerEvents told(widget);
  for (int i = 0; i < 4 && !hot(); ++i) {
    const int before = told.Count();
    xdo.MoveTo(widget, at + QPoint(i % 2, i / 2));
    // Either wait may end without it: the loop moves again, and the caller judges hot().
    (void)QTest::qWaitFor([&] { return told.Count() > before || hot(); }, 5000);
    (void)QTest::qWaitFor(hot, 2000);
  }
  return hot();
}

// The first toolbar button lights under the pointer.
bool ButtonHot(Xdo& xdo, CMainFrame& frame) {
  CGuiToolBarWnd* toolBar = frame.ToolBar();
  QToolButton* button = nullptr;
  for (QAction* action : toolBar->actions())
    if (!action->isSeparator() && !button) button = toolBar->ButtonFor(action);
  return Hovered(xdo, button, button->rect().center(), [&] { return toolBar->IsHot(button); });
}

// The first title of the menu bar lights under the pointer.
QPoint FirstTitle(CMenuBar& menuBar) {
  QPoint title;
  for (int i = menuBar.ItemCount() - 1; i >= 0; --i)
    if (menuBar.Item(i)->IsTrackable()) title = menuBar.Item(i)->rect.center();
  return title;
}
bool TitleHot(Xdo& xdo, CMainFrame& frame) {
  CMenuBar& menuBar = frame.MenuBar();
  return Hovered(xdo, &menuBar, FirstTitle(menuBar), [&menuBar] { return menuBar.TrackingState() == kTrackHot; });
}

// The pointer rests on the client area until nothing is lit; false when something stays lit.
bool Rest(Xdo& xdo, CMainFrame& frame) {
  QWidget* client = frame.DockArea()->Client();
  xdo.MoveTo(client, client->rect().center());
  CGuiToolBarWnd* toolBar = frame.ToolBar();
  return QTest::qWaitFor([&] {
    for (QAction* action : toolBar->actions())
      if (QToolButton* button = toolBar->ButtonFor(action); button && toolBar->IsHot(button)) return false;
    return frame.MenuBar().TrackingState() == kTrackNone;
  }, 5000);
}

// Where the menu bar's titles end, in its own coordinates.
int TitlesEnd(CMenuBar& menuBar) {
  int end = 0;
  for (int i = 0; i < menuBar.ItemCount(); ++i)
    if (menuBar.Item(i)->IsTrackable()) end = std::max(end, menuBar.Item(i)->rect.right());
  return end;
}

// How far the toolbar's gripper goes to land right of the menu bar's titles, in its row.
QPoint ToTitlesEnd(CMainFrame& frame) {
  CMenuBar& menuBar = frame.MenuBar();
  const QPoint target = menuBar.mapTo(&frame, QPoint(TitlesEnd(menuBar) + 60, 0));
  return target - frame.ToolBar()->mapTo(&frame, QPoint(0, 0));
}

// The toolbar dragged up beside the menu bar's titles, then the menu bar dragged far
// along its row: while it is dragged it takes the row alone and the toolbar drops
// into a row below it.
std::string MenuBarAlongItsRow(CMainFrame& frame) {
  Xdo xdo;
  if (!xdo.Usable()) return "no xdotool\n";
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) return "frame never active\n";
  CGuiToolBarWnd* toolBar = frame.ToolBar();
  xdo.Drag(toolBar, toolBar->GripperArea().center(), ToTitlesEnd(frame));
  CMenuBar& menuBar = frame.MenuBar();
  xdo.Drag(&menuBar, menuBar.GripperArea().center(), QPoint(1090, 0));
  return std::string();
}

// The user drags the bars between the rows of the top dock bar by their grippers,
// each way; one line per drop: the rows of both bars and which comes first.
std::string DragBetweenRows(CMainFrame& frame) {
  Xdo xdo;
  if (!xdo.Usable()) return "no xdotool\n";
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) return "frame never active\n";
  CMenuBar& menuBar = frame.MenuBar();
  CGuiToolBarWnd* toolBar = frame.ToolBar();
  CGuiDockBarBase* top = frame.DockBarTop();
  std::string out;
  auto rows = [&](const char* what) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: menu bar row %d, toolbar row %d%s\n", what, top->RowOf(&menuBar),
                  top->RowOf(toolBar),
                  top->RowOf(toolBar) == top->RowOf(&menuBar) && toolBar->x() > menuBar.x() ? ", toolbar right of menu bar" : "");
    out += line;
  };
  rows("fresh");

  xdo.Drag(toolBar, toolBar->GripperArea().center(), ToTitlesEnd(frame));
  rows("toolbar into the menu bar's row");
  // The menu bar alone into a second row. While it is dragged it takes the whole
  // first row and the toolbar shows in a row below it for the time: its middle goes
  // below that row, its rectangle still over the dock bar.
  xdo.Drag(&menuBar, menuBar.GripperArea().center(), QPoint(2, menuBar.height() + toolBar->height() - 4));
  rows("menu bar into a row of its own");

  xdo.Drag(toolBar, toolBar->GripperArea().center(), QPoint(60, -4));
  rows("toolbar along its row");
  xdo.Drag(toolBar, toolBar->GripperArea().center(), ToTitlesEnd(frame));
  rows("toolbar onto the menu bar's row");
  return out;
}

// Hover lights the bars after each way a press on a bar or its frame ends: a click on
// the floating menu bar's caption, a drag of the docked toolbar along its row, a move
// of the floating frame and a resize of it by its border.
std::string HoverAfterPresses(CMainFrame& frame) {
  Xdo xdo;
  if (!xdo.Usable()) return "no xdotool\n";
  CMenuBar& menuBar = frame.MenuBar();
  CGuiToolBarWnd* toolBar = frame.ToolBar();
  const QPoint menuAt = frame.screen()->availableGeometry().topLeft() + QPoint(300, 500);
  frame.DockArea()->FloatControlBar(&menuBar, menuAt, kCbrsAlignTop);
  Settle(frame);
  if (!FloatsAt(&menuBar, menuAt)) return "menu bar never floated where it was put\n" + Report(frame);
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) return "frame never active\n";
  CGuiMiniFrame* menuFrame = CGuiMiniFrame::FrameOf(&menuBar);
  std::string out;
  auto check = [&](const std::string& after) {
    const bool button = ButtonHot(xdo, frame);
    if (!Rest(xdo, frame)) out += "toolbar button still lit at rest after " + after + "\n";
    const bool title = TitleHot(xdo, frame);
    if (!Rest(xdo, frame)) out += "menu title still lit at rest after " + after + "\n";
    out += "toolbar button hot after " + after + (button ? ": yes\n" : ": no\n");
    out += "menu title hot after " + after + (title ? ": yes\n" : ": no\n");
  };
  const QPoint caption(menuFrame->width() / 2, 10);
  xdo.Drag(menuFrame, caption, QPoint());
  check("a click on the caption");
  xdo.Drag(toolBar, toolBar->GripperArea().center(), QPoint(40, 0));
  check("a drag along the row");
  xdo.Drag(menuFrame, caption, QPoint(30, 20));
  check("a move of the floating frame");
  xdo.Drag(menuFrame, QPoint(menuFrame->width() - 2, menuFrame->height() / 2), QPoint(-60, 0));
  check("a resize of the floating frame");
  return out;
}

// Whether each floating bar's frame lies wholly on the screen's work area.
std::string FloatingOnScreen(CMainFrame& frame) {
  std::string out;
  for (CGuiBar* bar : {static_cast<CGuiBar*>(&frame.MenuBar()), static_cast<CGuiBar*>(frame.ToolBar())}) {
    if (!bar->IsFloating()) continue;
    const QRect work = frame.screen()->availableGeometry();
    const QRect at = bar->window()->frameGeometry();
    out += "bar " + std::to_string(bar->BarId()) + " wholly on the screen: " +
           (work.contains(at) ? "yes\n" : "no\n");
  }
  return out;
}

// The requests to close a window that reach the program.
class CloseRequests : public QObject {
public:
  CloseRequests() { qApp->installEventFilter(this); }
  ~CloseRequests() override { qApp->removeEventFilter(this); }
  int Count() const { return m_count; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      ++m_count;
    return false;
  }

private:
  int m_count = 0;
};

// Both bars float; the user clicks them and hovers over them, and uses the menu bar's
// keys after each click. One line per check.
std::string UseFloatingBars(CMainFrame& frame) {
  Xdo xdo;
  if (!xdo.Usable()) return "no xdotool\n";
  const QPoint origin = frame.screen()->availableGeometry().topLeft();
  CGuiToolBarWnd* toolBar = frame.ToolBar();
  CMenuBar& menuBar = frame.MenuBar();
  frame.DockArea()->FloatControlBar(toolBar, origin + QPoint(300, 300), kCbrsAlignTop);
  frame.DockArea()->FloatControlBar(&menuBar, origin + QPoint(300, 500), kCbrsAlignTop);
  Settle(frame);
  if (!FloatsAt(toolBar, origin + QPoint(300, 300)) || !FloatsAt(&menuBar, origin + QPoint(300, 500)))
    return "bars never floated where they were put\n" + Report(frame);
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) return "frame never active\n";
  std::string out;
  auto note = [&out](const char* what, bool yes) { out += std::string(what) + (yes ? ": yes\n" : ": no\n"); };
  // The keys of the menu bar reach it: F10 highlights the first title, Alt+F opens
  // the File popup (closed again from inside its loop).
  auto keysWork = [&](const char* after) {
    const bool active = QTest::qWaitFor([&frame] { return QApplication::activeWindow() == &frame; }, 10000);
    xdo.Key("F10");
    const bool f10 = QTest::qWaitFor([&menuBar] { return menuBar.TrackingState() != kTrackNone; }, 10000);
    xdo.Key("Escape");
    bool popup = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&popup] {
      if (QWidget* open = QApplication::activePopupWidget()) {
        popup = true;
        open->close();
      }
    });
    watch.start(50);
    xdo.Key("alt+f");
    (void)QTest::qWaitFor([&popup] { return popup; }, 10000);  // noted below
    watch.stop();
    xdo.Key("Escape");
    note((std::string("frame active after ") + after).c_str(), active);
    note((std::string("F10 after ") + after).c_str(), f10);
    note((std::string("Alt+F after ") + after).c_str(), popup);
  };

  // Hover over a toolbar button and over a title, with the frame active.
  note("toolbar button hot", ButtonHot(xdo, frame));
  note("menu title hot", TitleHot(xdo, frame));

  // A click on the floating menu bar's caption, and on the toolbar's background.
  CGuiMiniFrame* menuFrame = CGuiMiniFrame::FrameOf(&menuBar);
  xdo.Click(menuFrame, QPoint(menuFrame->width() / 2, 10));
  keysWork("menu bar caption");
  QPoint spare(-1, -1);
  for (int x = menuBar.width() - 1; x >= 0 && spare.x() < 0; --x)
    if (menuBar.HitTest(QPoint(x, menuBar.height() / 2)) < 0 && !menuBar.childAt(x, menuBar.height() / 2))
      spare = QPoint(x, menuBar.height() / 2);
  xdo.Click(&menuBar, spare);
  keysWork("menu bar empty area");
  QPoint empty(-1, -1);
  for (int x = toolBar->width() - 1; x >= 0 && empty.x() < 0; --x)
    if (!toolBar->ButtonAt(QPoint(x, toolBar->height() / 2)) && !toolBar->childAt(x, toolBar->height() / 2))
      empty = QPoint(x, toolBar->height() / 2);
  xdo.Click(toolBar, empty);
  keysWork("toolbar background");

  // The window manager's close key with the keyboard forced onto the menu bar's
  // floating frame: the menu bar stays (whichever window the manager closes,
  // once the request to close has come).
  CloseRequests closes;
  xdo.KeyIn(CGuiMiniFrame::FrameOf(&menuBar), "alt+F4");
  const bool asked = QTest::qWaitFor([&closes] { return closes.Count() > 0; }, 10000);
  note("close asked by Alt+F4", asked);
  note("menu bar shown after Alt+F4 on its frame", !menuBar.isHidden());
  return out;
}

int RunChild(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string step = argv[2];
  plat::QtServices services;
  plat::SetServices(&services);
  int rc = 0;
  {
    CMainFrame frame(nullptr);
    if (!frame.LoadFrame()) return 2;
    frame.showMaximized();
    Settle(frame);
    std::string out = "before\n" + Report(frame);
    CGuiToolBarWnd* toolBar = frame.ToolBar();
    std::string notes;
    if (step == "move" || step == "quitearly") {
      // Where a drag along its row ends.
      const QRect to(QPoint(100, toolBar->y()), toolBar->size());
      frame.DockArea()->DockControlBar(toolBar, frame.DockBarTop(), &to);
    } else if (step == "share") {
      // Docked into the menu bar's row, right after it.
      const QRect to(QPoint(frame.MenuBar().geometry().right() + 10, frame.MenuBar().y()), toolBar->size());
      frame.DockArea()->DockControlBar(toolBar, frame.DockBarTop(), &to);
    } else if (step == "floatmenu") {
      // The floating menu bar's frame is closed as a window manager closes it.
      const QPoint at = frame.screen()->availableGeometry().topLeft() + QPoint(300, 500);
      frame.DockArea()->FloatControlBar(&frame.MenuBar(), at, kCbrsAlignTop);
      Settle(frame);
      frame.MenuBar().window()->close();
    } else if (step == "exitfloating") {
      // Both bars float and the user chooses Exit: the program ends, with no
      // floating frame left on the screen.
      const QPoint at = frame.screen()->availableGeometry().topLeft() + QPoint(300, 500);
      frame.DockArea()->FloatControlBar(&frame.MenuBar(), at, kCbrsAlignTop);
      frame.DockArea()->FloatControlBar(toolBar, at + QPoint(0, 100), kCbrsAlignTop);
      Settle(frame);
      out += "after\n" + Report(frame);
      QWidget* menuFrame = frame.MenuBar().window();
      bool ended = true;
      QTimer::singleShot(0, &frame, [&frame] { frame.OnCommand(res::ID_APP_EXIT); });
      QTimer::singleShot(5000, &app, [&app, &ended] {
        ended = false;
        app.exit(4);
      });
      app.exec();
      out += std::string("program ended: ") + (ended ? "yes\n" : "no\n");
      out += std::string("menu bar frame gone: ") + (menuFrame->isVisible() ? "no\n" : "yes\n");
      std::fputs(out.c_str(), stdout);
      std::fflush(stdout);
      plat::SetServices(nullptr);
      return 0;
    } else if (step == "hidemenu") {
      // How an earlier version lost it.
      frame.MenuBar().hide();
    } else if (step == "floatkeys") {
      notes = UseFloatingBars(frame);
    } else if (step == "sharefar") {
      CMenuBar& menuBar = frame.MenuBar();
      const QRect menuAt(QPoint(200, menuBar.y()), menuBar.size());
      frame.DockArea()->DockControlBar(&menuBar, frame.DockBarTop(), &menuAt);
      const QRect toolAt(QPoint(menuBar.geometry().right() + 100, menuBar.y()), toolBar->size());
      frame.DockArea()->DockControlBar(toolBar, frame.DockBarTop(), &toolAt);
    } else if (step == "menualong") {
      notes = MenuBarAlongItsRow(frame);
    } else if (step == "rows") {
      notes = DragBetweenRows(frame);
    } else if (step == "hover") {
      notes = HoverAfterPresses(frame);
    } else if (step == "floatfar") {
      // Left floating far on a large screen.
      const QPoint at = frame.screen()->availableGeometry().topLeft() + QPoint(1000, 800);
      frame.DockArea()->FloatControlBar(&frame.MenuBar(), at, kCbrsAlignTop);
    } else if (step.rfind("floatsaved:", 0) == 0) {
      const QPoint at = frame.screen()->availableGeometry().topLeft() + QPoint(300, 500);
      frame.DockArea()->FloatControlBar(&frame.MenuBar(), at, kCbrsAlignTop);
    } else if (step == "onscreen") {
      notes = FloatingOnScreen(frame);

    } else if (step == "float") {
      const QPoint at = frame.screen()->availableGeometry().topLeft() + QPoint(400, 300);
      frame.DockArea()->FloatControlBar(toolBar, at, kCbrsAlignTop);
    } else if (step == "toggle") {
      frame.OnCommand(res::ID_VIEW_TOOLBAR);
      frame.OnCommand(res::ID_VIEW_TOOLBAR);
      frame.OnCommand(res::ID_VIEW_STATUS_BAR);
      frame.OnCommand(res::ID_VIEW_STATUS_BAR);
    } else if (step == "hidestatus") {
      frame.OnCommand(res::ID_VIEW_STATUS_BAR);
    } else if (step == "graph") {
      // A graph window hides the toolbar while it is open; it is open at exit.
      auto doc = std::make_unique<CGraphFrameDoc>(std::make_unique<CGraphDoc>());
      auto* view = new CGraphView(doc.get());
      frame.AddChild(new CTableFrm(std::move(doc), view));
    }
    Settle(frame);
    out += "after\n" + Report(frame) + notes;
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    // A start that ends early deletes the frame without closing it.
    if (step != "quitearly" && !frame.close()) rc = 3;
    // Left at this place, as on a second screen that is gone by the next start.
    if (int x = 0, y = 0; std::sscanf(step.c_str(), "floatsaved:%d,%d", &x, &y) == 2) {
      const std::string section = frame.BarStateSection().toStdString();
      for (int i = 0; i < services.GetProfileInt(section, "Count", 0); ++i) {
        const std::string key = "Bar" + std::to_string(i) + ".";
        if (services.GetProfileInt(section, key + "Id", 0) != kGuiMenuBarId) continue;
        services.WriteProfileInt(section, key + "FloatX", x);
        services.WriteProfileInt(section, key + "FloatY", y);
      }
    }
  }
  plat::SetServices(nullptr);
  return rc;
}

// ------------------------------------------------------------------ the parent

struct Start {
  std::string before, after;
};

// One start of the program doing step, on the settings in home, on the desktop
// display names (empty: the platform of the environment); empty reports when it
// failed.
Start StartProgram(const QTemporaryDir& home, const std::string& step, const QString& display) {
  const std::optional<std::string> ran =
      RunChildProgram({QStringLiteral("--child"), QString::fromStdString(step)}, home.path(), display);
  if (!ran) {
    ADD_FAILURE() << "the start doing " << step << " failed";
    return {};
  }
  const std::string& out = *ran;
  const size_t after = out.find("after\n");
  if (out.rfind("before\n", 0) != 0 || after == std::string::npos) {
    ADD_FAILURE() << "no report from " << step << ": " << out;
    return {};
  }
  return {out.substr(7, after - 7), out.substr(after + 6)};
}

// Each case on settings of its own: a start that leaves the bars somehow and exits,
// then a start that must show them as they were left.
void RestartCycles(const QString& display) {
  struct Case {
    const char* step;
    const char* left;  // a part of the first start's report on the bars as left
    bool beforeStep;   // the bars as the user had them before the step (the step hid them for a time)
  };
  const Case cases[] = {
      {"none", "bar 59398 dock 8192 row 0 at -2,-2", false},  // no settings: the menu bar first
      {"move", "bar 59392 dock 8192 row 1 at 100,", false},   // moved along its row
      {"graph", "docked hidden", true},                       // a graph window open at exit
      {"float", "floating shown", false},
      {"share", "bar 59392 dock 8192 row 0 at ", false},     // beside the menu bar
      {"quitearly", "bar 59392 dock 8192 row 1 at 100,", false},
      {"floatmenu", "floating shown", false},               // its frame does not close
      {"hidemenu", "docked hidden", true},  // never restored hidden
      {"hidestatus", "status bar hidden", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const Start first = StartProgram(home, c.step, display);
    EXPECT_NE(first.after.find(c.left), std::string::npos) << first.after;
    // Hidden and shown again from the View menu on the way.
    const Start second = StartProgram(home, "toggle", display);
    EXPECT_EQ(second.before, c.beforeStep ? first.before : first.after);
    EXPECT_EQ(second.after, second.before);
    // And so it stays.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(StartProgram(home, "none", display).before, second.after);
  }
}

TEST(BarRestart, BarsComeBackAsTheUserLeftThem) { RestartCycles(QString()); }

TEST(BarRestart, UnderAWindowManager) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  RestartCycles(desktop.Display());
}

// Exit with the bars floating ends the program; the menu bar's frame, which the user
// cannot close, goes with its owner. The next start finds both bars floating.
TEST(BarRestart, ExitWithFloatingBarsEndsTheProgram) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const Start start = StartProgram(home, "exitfloating", desktop.Display());
  EXPECT_NE(start.after.find("program ended: yes"), std::string::npos) << start.after;
  EXPECT_NE(start.after.find("menu bar frame gone: yes"), std::string::npos) << start.after;
  const Start next = StartProgram(home, "none", desktop.Display());
  const std::string left = start.after.substr(0, start.after.find("program ended"));
  EXPECT_EQ(next.before, left);
}

// A floating bar's frame never takes the keyboard from the main frame: after a click
// on either floating bar the menu bar's keys work, and hovering shows the same hot
// feedback as on docked bars.
TEST(BarRestart, FloatingBarsLeaveTheKeysWithTheFrame) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const Start start = StartProgram(home, "floatkeys", desktop.Display());
  if (start.after.find("no xdotool") != std::string::npos) SKIP_WITHOUT_DESKTOP("no xdotool");
  for (const char* check : {"toolbar button hot", "menu title hot", "frame active after menu bar caption",
                            "F10 after menu bar caption", "Alt+F after menu bar caption",
                            "frame active after menu bar empty area", "F10 after menu bar empty area",
                            "Alt+F after menu bar empty area",
                            "frame active after toolbar background", "F10 after toolbar background",
                            "Alt+F after toolbar background", "close asked by Alt+F4",
                            "menu bar shown after Alt+F4 on its frame"})
    EXPECT_NE(start.after.find(std::string(check) + ": yes"), std::string::npos) << check << "\n" << start.after;
}

// Every line of the start's report after its bars is a check that must say yes.
void ExpectAllYes(const Start& start) {
  const std::string notes = start.after.substr(start.after.find('\n', start.after.find('\n') + 1) + 1);
  EXPECT_FALSE(notes.empty());
  EXPECT_EQ(notes.find(": no"), std::string::npos) << notes;
}

// A bar dropped into another row of its own dock bar lands in that row, and a bar
// dragged along its row stays in it.
TEST(BarRestart, BarsDraggedBetweenRowsLandWhereDropped) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const Start start = StartProgram(home, "rows", desktop.Display());
  if (start.after.find("no xdotool") != std::string::npos) SKIP_WITHOUT_DESKTOP("no xdotool");
  for (const char* line : {"fresh: menu bar row 0, toolbar row 1\n",
                           "toolbar into the menu bar's row: menu bar row 0, toolbar row 0, toolbar right of menu bar\n",
                           "menu bar into a row of its own: menu bar row 1, toolbar row 0\n",
                           "toolbar along its row: menu bar row 1, toolbar row 0\n",
                           "toolbar onto the menu bar's row: menu bar row 0, toolbar row 0, toolbar right of menu bar\n"})
    EXPECT_NE(start.after.find(line), std::string::npos) << line << start.after;
}

// The rows as the user left them come back after a restart, whatever size the frame
// has before the window manager maximizes it.
TEST(BarRestart, RowsComeBackAsLeft) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  struct Case {
    const char* step;
    const char* left;  // the bars as left, in the report's lines
  };
  const Case cases[] = {
      // The menu bar alone far along the first row, the toolbar at the start of the
      // row below, where the menu bar's drag pushed it.
      {"menualong", "bar 59398 dock 8192 row 0 at 1[0-9]{3},-2 .*\n"
                    "bar 59392 dock 8192 row 1 at 0,.*\n"
                    "status bar shown\n"},
      // Both in the first row, the toolbar further along it than the frame is wide
      // before it is maximized (590); where exactly follows the menu bar's width,
      // which the desktop's fonts decide.
      {"sharefar", "bar 59398 dock 8192 row 0 at 200,-2 .*\n"
                   "bar 59392 dock 8192 row 0 at [6-9][0-9]{2},-2 .*\n"
                   "status bar shown\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const Start left = StartProgram(home, c.step, desktop.Display());
    if (left.after.find("no xdotool") != std::string::npos) SKIP_WITHOUT_DESKTOP("no xdotool");
    EXPECT_TRUE(std::regex_match(left.after, std::regex(c.left))) << left.after;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(StartProgram(home, "none", desktop.Display()).before, left.after);
  }
}

TEST(BarRestart, HoverLightsTheBarsAfterEveryPress) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const Start start = StartProgram(home, "hover", desktop.Display());
  if (start.after.find("no xdotool") != std::string::npos) SKIP_WITHOUT_DESKTOP("no xdotool");
  ExpectAllYes(start);
  EXPECT_NE(start.after.find("after a resize of the floating frame: yes"), std::string::npos) << start.after;
}

// A bar left floating far out on a large screen comes back wholly on a smaller one;
// on the same screen it comes back where it was left.
TEST(BarRestart, FloatingBarsComeBackOnTheScreen) {
  PrivateDesktop large;
  PrivateDesktop small("1024x768x24");
  if (large.Display().isEmpty() || small.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const Start left = StartProgram(home, "floatfar", large.Display());
  EXPECT_NE(left.after.find("bar 59398 dock 0 row -1 at 1000,800"), std::string::npos) << left.after;
  EXPECT_EQ(StartProgram(home, "none", large.Display()).before, left.after);
  const Start back = StartProgram(home, "onscreen", small.Display());
  EXPECT_NE(back.after.find("bar 59398 wholly on the screen: yes"), std::string::npos) << back.after;
}

// A bar floated on a second screen that is gone comes back wholly on the screen,
// where its caption can be taken; one left partly off the screen with its caption
// within reach comes back exactly there.
TEST(BarRestart, FloatingBarOnNoScreenComesBackOnTheScreen) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  struct Case {
    QPoint left;
    bool stays;
  };
  const Case cases[] = {
      {{2500, 1600}, false},  // beyond the screen's corner
      {{1549, 995}, false},   // a corner of 51 x 5 pixels on it
      {{-480, 300}, false},   // all but some 30 pixels of its caption off the left edge
      {{300, 960}, true},     // most of it below the bottom edge
      {{1300, 500}, true},    // its right part off the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left.x()) + "," + std::to_string(c.left.y()));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    StartProgram(home, "floatsaved:" + std::to_string(c.left.x()) + "," + std::to_string(c.left.y()),
                 desktop.Display());
    const Start back = StartProgram(home, "onscreen", desktop.Display());
    const std::string at = "bar 59398 dock 0 row -1 at " + std::to_string(c.left.x()) + "," + std::to_string(c.left.y());
    if (c.stays)
      EXPECT_NE(back.before.find(at), std::string::npos) << back.before;
    else
      EXPECT_NE(back.after.find("bar 59398 wholly on the screen: yes"), std::string::npos) << back.after;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
