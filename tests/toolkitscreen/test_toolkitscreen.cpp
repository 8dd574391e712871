// The toolkit on a real display under a window manager, as a user meets it: the
// menu bar's popups lie on the screen wherever the bar is, the main frame shows
// whatever size its profile holds, Ctrl or Shift held before a bar's drag
// counts, the floating menu bar takes the size its frame's edges ask for, and
// the toolbar lights the button under the pointer. Each case runs this program
// again as a child on a virtual screen of the test's own (Xvfb with openbox);
// the child plays the user with real clicks and keys (xdotool), looks at the
// screen, and reports a line per check.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainframe.h"
#include "platform/qt/qtservices.h"
#include "tests/support/privatedesktop.h"
#include "toolkit/menubar.h"

namespace {

// ------------------------------------------------------------------- the child

// Until the window manager has placed the frame and the layout rests.
void Settle(QWidget& frame) { SettleWindow(frame, 10000); }

std::string Rect(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
         std::to_string(r.y());
}

// Where each popup was when it first showed.
class PopupWatch : public QObject {
public:
  PopupWatch() { qApp->installEventFilter(this); }
  ~PopupWatch() override { qApp->removeEventFilter(this); }
  QRect ShownAt(const QMenu* menu) const {
    auto it = m_shown.find(menu);
    return it == m_shown.end() ? QRect() : it->second;
  }

protected:
  // Once the popup's show has been dealt with (the menu hook frames it then).
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* menu = qobject_cast<QMenu*>(watched)) {
        QPointer<QMenu> shown = menu;
        QMetaObject::invokeMethod(this, [this, shown] {
          if (shown) m_shown[shown] = shown->geometry();
        }, Qt::QueuedConnection);
      }
    return false;
  }

private:
  std::map<const QMenu*, QRect> m_shown;
};

QMenu* OpenPopup() {
  QMenu* menu = nullptr;
  const bool open = QTest::qWaitFor([&menu] {
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && menu->isVisible() && menu->windowHandle() && menu->windowHandle()->isExposed();
  }, 5000);
  return open ? menu : nullptr;
}

// The share of the popup's own opaque pixels that the screen shows at its place.
double ShownShare(QMenu* menu) {
  const QImage own = menu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QRect at = menu->geometry();
  const QImage screen = menu->screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_ARGB32);
  const qreal ratio = own.width() / qreal(std::max(at.width(), 1));
  long opaque = 0, same = 0;
  for (int y = 0; y < at.height(); ++y)
    for (int x = 0; x < at.width(); ++x) {
      const QRgb mine = own.pixel(int(x * ratio), int(y * ratio));
      if (qAlpha(mine) != 255) continue;
      ++opaque;
      const QPoint p = at.topLeft() + QPoint(x, y);
      if (!screen.rect().contains(p)) continue;
      const QRgb seen = screen.pixel(p);
      if (std::abs(qRed(seen) - qRed(mine)) + std::abs(qGreen(seen) - qGreen(mine)) +
              std::abs(qBlue(seen) - qBlue(mine)) <= 24)
        ++same;
    }
  return opaque ? double(same) / double(opaque) : 0.0;
}

// The open popup: on the screen, at the size it was placed with, and shown there
// whole as the screen shows it; for a horizontal bar (the title rectangle given,
// in global coordinates) its top on the row under the title, which the pressed
// title's frame reaches: the popup's border, open there, joins the title.
std::string CheckPopup(const std::string& what, const PopupWatch& watch, const QRect& titleBelow = QRect()) {
  QMenu* menu = OpenPopup();
  if (!menu) return what + ": no popup\n";
  // Until the screen shows the popup whole at its size of the moment, with every
  // event pending for it delivered: a popup that grows after it showed has grown
  // by then, and is judged at its new size against where it was shown.
  const bool onScreen = QTest::qWaitFor([menu] {
    QGuiApplication::sync();
    return ShownShare(menu) >= 0.97;
  }, 5000);
  const QRect now = menu->geometry();
  const QRect shown = watch.ShownAt(menu);
  const QRect screen = menu->screen()->geometry();
  std::string faults = onScreen ? std::string() : std::string(" never shown whole on the screen");
  if (!screen.contains(now)) faults += " off the screen " + Rect(now);
  if (shown != now) faults += " shown at " + Rect(shown) + " then " + Rect(now);
  const double share = ShownShare(menu);
  if (share < 0.97) faults += " screen shows " + std::to_string(int(share * 100)) + "%";
  if (!titleBelow.isNull() && now.top() != titleBelow.bottom() + 1)
    faults += " top " + std::to_string(now.top()) + " under a title ending at " + std::to_string(titleBelow.bottom());
  return what + ":" + (faults.empty() ? std::string(" ok") : faults) + "\n";
}

void CloseAll(Xdo& xdo, CMenuBar& bar) {
  for (int i = 0; i < 3 && (QApplication::activePopupWidget() || bar.TrackingState() != kTrackNone); ++i)
    xdo.Key("Escape");
  EXPECT_TRUE(QTest::qWaitFor([&bar] { return !QApplication::activePopupWidget() && bar.TrackingState() == kTrackNone; },
                              3000)) << "the menus did not close";
}

// Every title of the bar whose middle lies on the screen opened with a click;
// with keys as well when asked.
std::string EachTitle(const std::string& where, CMainFrame& frame, Xdo& xdo, bool keys, bool checkBelow) {
  CMenuBar& bar = frame.MenuBar();
  PopupWatch watch;
  std::string out;
  const QRect screen = frame.screen()->geometry();
  for (int i = 0; i < bar.ItemCount(); ++i) {
    auto* title = dynamic_cast<CMenuButton*>(bar.Item(i));
    if (!title || !title->Popup() || (title->state & kMbHidden)) continue;
    const QRect global(bar.mapToGlobal(title->rect.topLeft()), title->rect.size());
    if (!screen.contains(global.center())) continue;
    const std::string name = title->caption.toStdString();
    xdo.Click(&bar, title->rect.center());
    out += CheckPopup(where + " " + name + " clicked", watch, checkBelow ? global : QRect());
    CloseAll(xdo, bar);
    if (keys && !title->mnemonic.isNull()) {
      const std::string key = "alt+" + QString(title->mnemonic).toLower().toStdString();
      xdo.Key(key.c_str());
      out += CheckPopup(where + " " + name + " by " + key, watch);
      CloseAll(xdo, bar);
    }
  }
  return out;
}

// The submenu of the first popup that has one, opened with a click on its entry.
std::string Submenu(const std::string& where, CMainFrame& frame, Xdo& xdo) {
  CMenuBar& bar = frame.MenuBar();
  PopupWatch watch;
  for (int i = 0; i < bar.ItemCount(); ++i) {
    auto* title = dynamic_cast<CMenuButton*>(bar.Item(i));
    if (!title || !title->Popup()) continue;
    for (QAction* entry : title->Popup()->actions()) {
      if (!entry->menu()) continue;
      xdo.Click(&bar, title->rect.center());
      QMenu* popup = OpenPopup();
      if (!popup) return where + " submenu: no popup\n";
      xdo.Click(popup, popup->actionGeometry(entry).center());
      if (!QTest::qWaitFor([entry] { return entry->menu()->isVisible(); }, 5000))
        return where + " submenu " + entry->text().toStdString() + ": did not open\n";
      const std::string out = CheckPopup(where + " submenu " + entry->text().toStdString(), watch);
      CloseAll(xdo, bar);
      return out;
    }
  }
  return where + " submenu: none\n";
}

std::string Popups(CMainFrame& frame) {
  Xdo xdo;
  CMenuBar& bar = frame.MenuBar();
  CGuiDockArea& area = *frame.DockArea();
  const QRect screen = frame.screen()->geometry();
  const auto dock = [&](CGuiDockBarBase* side) {
    area.DockControlBar(&bar, side, nullptr);
    area.RecalcLayout();
    Settle(frame);
  };
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) return "frame never active\n";
  std::string out = EachTitle("top", frame, xdo, false, true);
  dock(frame.DockBarRight());
  out += EachTitle("right", frame, xdo, true, false);
  out += Submenu("right", frame, xdo);
  dock(frame.DockBarLeft());
  out += EachTitle("left", frame, xdo, false, false);
  dock(frame.DockBarBottom());
  out += EachTitle("bottom", frame, xdo, false, false);
  // Floating near the right edge of the screen.
  area.FloatControlBar(&bar, QPoint(screen.right() - 360, 300), kCbrsAlignTop);
  if (!QTest::qWaitFor([&bar] { return bar.window()->windowHandle() && bar.window()->windowHandle()->isExposed(); },
                       10000))
    return out + "floating bar never shown\n";
  Settle(*bar.window());
  out += EachTitle("floating", frame, xdo, false, false);
  // The frame near the right edge, the bar at its top.
  dock(frame.DockBarTop());
  frame.showNormal();
  Settle(frame);
  frame.setGeometry(QRect(screen.right() - 460, 100, 450, 400));
  Settle(frame);
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) return out + "frame never active again\n";
  out += EachTitle("frame right", frame, xdo, true, true);
  return out;
}

// The frame with a saved placement of these edges, as the program shows it.
std::string ShownWithSize(const std::string& edges) {
  CMainFrame frame(nullptr);
  int left = 0, top = 0, right = 0, bottom = 0;
  std::istringstream(edges) >> left >> top >> right >> bottom;
  const std::string section = frame.PlacementSection().toStdString();
  auto& services = plat::Services();
  services.WriteProfileInt(section, "left", left);
  services.WriteProfileInt(section, "top", top);
  services.WriteProfileInt(section, "right", right);
  services.WriteProfileInt(section, "bottom", bottom);
  if (!frame.LoadFrame()) return "not loaded\n";
  frame.showMaximized();
  const bool shown = QTest::qWaitFor([&frame] {
    return frame.windowHandle() && frame.windowHandle()->isExposed() && frame.isMaximized() &&
           frame.geometry().width() > 400;
  }, 10000);
  return std::string("shown maximized: ") + (shown ? "yes\n" : "no\n");
}

// The toolbar dragged by its gripper with a key held from before the press.
std::string DragHolding(CMainFrame& frame, const std::string& key) {
  Xdo xdo;
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) return "frame never active\n";
  CGuiToolBarWnd* toolBar = frame.ToolBar();
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  QProcess::execute(tool, {QStringLiteral("keydown"), QString::fromStdString(key)});
  const Qt::KeyboardModifier held = key == "ctrl" ? Qt::ControlModifier : Qt::ShiftModifier;
  if (!QTest::qWaitFor([held] { return (QGuiApplication::queryKeyboardModifiers() & held) != 0; }, 5000))
    return key + " never held\n";
  // Along its own dock bar with Ctrl; into the open client area with Shift.
  const QPoint by = key == "ctrl" ? QPoint(250, 0) : QPoint(300, 300);
  xdo.Drag(toolBar, toolBar->GripperArea().center(), by);
  QProcess::execute(tool, {QStringLiteral("keyup"), QString::fromStdString(key)});
  (void)QTest::qWaitFor([toolBar] { return toolBar->IsFloating() && toolBar->window()->isVisible(); }, 3000);  // judged below
  const bool vertical = (toolBar->BarStyle() & kCbrsOrientVert) != 0;
  return std::string("floating: ") + (toolBar->IsFloating() ? "yes" : "no") + (vertical ? " vertical\n" : " horizontal\n");
}

// Hot tracking of the toolbar with the pointer of the X server, judged by what
// the screen shows: a button lights as the pointer comes and goes flat once it
// left; straight back onto the same button from the client area it lights
// again (the bar keeps its hot index); onto another, that one lights and the
// first goes flat.
std::string HotButton(CMainFrame& frame) {
  Xdo xdo;
  frame.activateWindow();
  (void)QTest::qWaitForWindowActive(&frame);
  CGuiToolBarWnd* toolBar = frame.ToolBar();
  std::vector<QWidget*> buttons;
  for (QAction* action : toolBar->actions())
    if (!action->isSeparator() && buttons.size() < 2) {
      action->setEnabled(true);  // without the application no command runs: as the program's are
      buttons.push_back(toolBar->widgetForAction(action));
    }
  if (buttons.size() < 2) return "no buttons\n";
  // A button's top-left pixel on the screen: its frame when lit, the bar's face when flat.
  const auto shown = [](const QWidget* button) {
    const QPoint at = button->mapToGlobal(QPoint(0, 0));
    return button->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
  };
  const QPoint away = frame.MdiArea()->mapToGlobal(frame.MdiArea()->rect().center());
  std::string out;
  xdo.MoveTo(away);
  (void)QTest::qWaitFor([&] { return !toolBar->IsHot(buttons[0]); }, 5000);
  const QColor flat = shown(buttons[0]);
  const auto looks = [&](const QWidget* button, bool lit) {
    return QTest::qWaitFor([&] { return (shown(button) != flat) == lit; }, 5000);
  };
  xdo.MoveTo(buttons[0], buttons[0]->rect().center());
  out += std::string("lit: ") + (looks(buttons[0], true) ? "yes" : "no");
  xdo.MoveTo(away);
  out += std::string(", flat after leaving: ") +
         (QTest::qWaitFor([&] { return toolBar->HotRect().isEmpty(); }, 5000) && looks(buttons[0], false) ? "yes\n"
                                                                                                           : "no\n");
  xdo.MoveTo(buttons[0], buttons[0]->rect().center() + QPoint(1, 1));
  const bool kept = QTest::qWaitFor([&] { return toolBar->HotRect() == buttons[0]->geometry(); }, 5000);
  out += std::string("back on it: hot index kept ") + (kept && toolBar->HotIndex() >= 0 ? "yes" : "no") + ", lit " +
         (looks(buttons[0], true) ? "yes\n" : "no\n");
  xdo.MoveTo(buttons[1], buttons[1]->rect().center());
  const bool second = looks(buttons[1], true);
  out += std::string("onto another: lit ") + (second ? "yes" : "no") + ", the first flat " +
         (looks(buttons[0], false) ? "yes\n" : "no\n");
  return out;
}

// The floating menu bar's frame dragged by each edge with the pointer of the X
// server: from the top or bottom edge it takes an arrangement at least as tall
// as the frame asked for (taller and no wider when pulled out, shorter and no
// narrower when pushed in); from the left or right edge, one no wider than asked.
// A push inward goes further than a row is tall in any font, so it always
// asks for fewer rows.
std::string MenuBarEdges(CMainFrame& frame) {
  Xdo xdo;
  CMenuBar& bar = frame.MenuBar();
  frame.DockArea()->FloatControlBar(&bar, QPoint(300, 300), kCbrsAlignTop);
  QWidget* mini = bar.window();
  if (!QTest::qWaitFor([mini] { return mini->windowHandle() && mini->windowHandle()->isExposed(); }, 10000))
    return "floating bar never shown\n";
  Settle(*mini);
  struct Edge {
    const char* name;
    QPoint at;  // fractions of the frame's size, in 1/2
    QPoint by;
  };
  std::string out;
  for (const Edge& edge : {Edge{"bottom out", {1, 2}, {0, 50}}, Edge{"bottom in", {1, 2}, {0, -40}},
                           Edge{"top out", {1, 0}, {0, -25}}, Edge{"right out", {2, 1}, {150, 0}},
                           Edge{"left in", {0, 1}, {80, 0}}}) {
    const QRect before = mini->frameGeometry();
    const QPoint at(edge.at.x() * (mini->width() - 1) / 2, edge.at.y() * (mini->height() - 1) / 2);
    xdo.Drag(mini, at, edge.by);
    (void)QTest::qWaitFor([&] { return mini->frameGeometry() != before; }, 5000);  // judged below
    Settle(*mini);
    const QRect after = mini->frameGeometry();
    const bool vertical = edge.by.x() == 0;
    // The far edge (right, bottom) grows with the move, the near one against it.
    const int outward = vertical ? (edge.at.y() == 2 ? edge.by.y() : -edge.by.y())
                                 : (edge.at.x() == 2 ? edge.by.x() : -edge.by.x());
    const int asked = (vertical ? before.height() : before.width()) + outward;
    bool ok;
    if (vertical)
      ok = after.height() >= asked && (outward > 0 ? after.width() < before.width() && after.height() > before.height()
                                                  : after.width() > before.width() && after.height() < before.height());
    else
      ok = after.width() <= asked && (outward > 0 ? after.width() > before.width() : after.width() < before.width());
    out += std::string(edge.name) + ": " + (ok ? "ok" : "not ok") + " (" + Rect(before) + " asked " +
           std::to_string(asked) + " took " + Rect(after) + ")\n";
  }
  return out;
}

int RunChild(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string step = argv[2];
  plat::QtServices services;
  plat::SetServices(&services);
  std::string out;
  if (step == "size") {
    out = ShownWithSize(argc > 3 ? argv[3] : "");
  } else {
    CMainFrame frame(nullptr);
    if (!frame.LoadFrame()) return 2;
    frame.showMaximized();
    Settle(frame);
    if (step == "popups")
      out = Popups(frame);
    else if (step == "ctrl" || step == "shift")
      out = DragHolding(frame, step);
    else if (step == "hot")
      out = HotButton(frame);
    else if (step == "menuedges")
      out = MenuBarEdges(frame);
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

// ------------------------------------------------------------------ the parent

struct ToolkitScreen : DesktopSuite {
  std::string Run(const QStringList& args) { return DesktopSuite::Run(args, 240000); }
};

// Every popup of the menu bar, wherever the bar lies and however it is opened,
// lies whole on the screen at the size it was placed with; under a horizontal
// bar it opens right below the pressed title.
TEST_F(ToolkitScreen, PopupsLieOnTheScreen) {
  const std::string report = Run({QStringLiteral("popups")});
  std::istringstream lines(report);
  std::string line;
  int popups = 0;
  while (std::getline(lines, line)) {
    ++popups;
    EXPECT_TRUE(line.size() > 4 && line.compare(line.size() - 4, 4, ": ok") == 0) << line;
  }
  EXPECT_GT(popups, 20) << report;
  for (const char* where : {"top ", "right ", "left ", "bottom ", "floating ", "frame right ", "right submenu"})
    EXPECT_NE(report.find(where), std::string::npos) << where << "\n" << report;
}

// The frame shows, maximized, whatever width or height its profile holds.
TEST_F(ToolkitScreen, FrameShowsWhateverItsSavedSize) {
  for (const char* edges : {"100 100 100 500", "300 100 50 500", "100 100 600 100", "100 400 600 50", "100 100 104 103"})
    EXPECT_EQ(Run({QStringLiteral("size"), QString::fromLatin1(edges)}), "shown maximized: yes\n") << edges;
}

// Ctrl held from before the press: the toolbar floats where it is let go, even
// over a dock bar that would take it. Shift held: it floats turned.
TEST_F(ToolkitScreen, KeysHeldBeforeTheDragCount) {
  EXPECT_EQ(Run({QStringLiteral("ctrl")}), "floating: yes horizontal\n");
  EXPECT_EQ(Run({QStringLiteral("shift")}), "floating: yes vertical\n");
}

// The button under the pointer is drawn lit, also back on it after the client area.
// The floating menu bar takes the height its top or bottom edge asks for, and
// the width its left or right edge asks for.
TEST_F(ToolkitScreen, FloatingMenuBarTakesTheSizeItsEdgesAsk) {
  const std::string report = Run({QStringLiteral("menuedges")});
  for (const char* edge : {"bottom out: ok", "bottom in: ok", "top out: ok", "right out: ok", "left in: ok"})
    EXPECT_NE(report.find(edge), std::string::npos) << edge << "\n" << report;
}

TEST_F(ToolkitScreen, ToolbarLightsTheButtonUnderThePointer) {
  EXPECT_EQ(Run({QStringLiteral("hot")}), "lit: yes, flat after leaving: yes\n"
                                          "back on it: hot index kept yes, lit yes\n"
                                          "onto another: lit yes, the first flat yes\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
