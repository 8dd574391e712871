// The beginner wizard on a virtual screen under a window manager: the frame is
// minimized and restored as the wizard starts and ends, keeping the normal
// rectangle it saves, and the user's keys go to the main window while the
// wizard hides its bars. The program runs as a process of its own (this
// program with --child) on the test's display and reports one line per check.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/beginnerwizard.h"
#include "app/vardowinapp.h"
#include "tests/support/fakewindow.h"
#include "platform/qt/qtdialogwindow.h"
#include "resources/ids.h"
#include "tests/inputs/media_fixture.h"
#include "tests/support/privatedesktop.h"

namespace {

// ------------------------------------------------------------------- the child

// Keys through the X server, as the keyboard sends them to the active window;
// each delivered before the next.
bool SendKeys(const QStringList& keys) {
  Xdo xdo;
  if (!xdo.Usable()) return false;
  for (const QString& key : keys) xdo.Key(key.toLatin1().constData());
  return true;
}

// Whether the frame was minimized, and whether its menu bar was hidden then;
// whether the window manager took its window off the screen (iconified it),
// and whether it is back on the screen since.
struct StateLog : QObject {
  bool minimized = false;
  bool barsHiddenWhenMinimized = false;
  bool offScreen = false;
  bool backOnScreen = false;
  std::string trace;  // what came, in order, for a failure to show
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* frame = qobject_cast<CMainFrame*>(watched);
    if (frame && event->type() == QEvent::WindowStateChange)
      trace += " state " + std::to_string(frame->windowState().toInt());
    if (auto* w = qobject_cast<QWindow*>(watched); w && event->type() == QEvent::Expose)
      trace += std::string(" expose ") + (w->isExposed() ? "1" : "0");
    if (frame && event->type() == QEvent::Resize)
      trace += " size " + std::to_string(frame->width()) + "x" + std::to_string(frame->height());
    if (frame && event->type() == QEvent::WindowStateChange && frame->isMinimized()) {
      minimized = true;
      barsHiddenWhenMinimized = frame->MenuBar().isHidden();
    }
    auto* window = qobject_cast<QWindow*>(watched);
    if (window && event->type() == QEvent::Expose) {
      if (!window->isExposed()) offScreen = true;
      else if (offScreen) backOnScreen = true;
    }
    return false;
  }
  void Clear() {
    minimized = offScreen = backOnScreen = false;
    trace.clear();
  }
};

int RunChild(int argc, char** argv) {
  QApplication qapp(argc, argv);
  std::string out;
  auto note = [&out](const char* what, bool yes) { out += std::string(what) + (yes ? ": yes\n" : ": no\n"); };
  {
    ShippedFolder folder;
    folder.Services().SetModuleFolder(folder.Path(""));
    plat::QtWindowFactory factory;
    plat::ScopedWindowFactory windows{factory};
    RegisterDialogTemplates();
    // The user's normal frame; the program shows it maximized all the same.
    QCoreApplication::setApplicationName(QStringLiteral("VARDOwin"));
    const std::string section = "VARDOwinMain";
    const int normal[4] = {100, 80, 900, 700};  // left, top, right, bottom
    const char* const edges[4] = {"left", "top", "right", "bottom"};
    for (int i = 0; i < 4; ++i) folder.Services().SetProfileInt(section, edges[i], normal[i]);
    CVARDOwinApp app;
    InstallWizardHooks(app);
    app.InitInstance({});
    CMainFrame& frame = *app.m_pMainFrame;
    // Maximized by the window manager, not only in Qt's own state: the
    // minimize takes the state the frame is to come back to from it.
    SettleWindow(frame);
    // The frame's states as the window system reports them.
    StateLog states;
    frame.installEventFilter(&states);
    frame.windowHandle()->installEventFilter(&states);
    // Minimized by the window manager too (not only in Qt's own state), and on
    // the screen again, maximized.
    auto minimizedAndBack = [&] {
      // A loaded desktop may iconify late, and the restore then waits up to five seconds for it.
      const bool back =
          states.minimized && QTest::qWaitFor([&] { return states.offScreen && states.backOnScreen; }, 15000) &&
          QTest::qWaitFor([&frame] { return frame.isVisible() && !frame.isMinimized() && frame.isMaximized(); },
                          10000);
      if (!back)
        std::fprintf(stderr,
                     "frame: minimized seen %d, off the screen %d, back %d; visible %d minimized %d maximized %d "
                     "at %d,%d %dx%d\n",
                     states.minimized, states.offScreen, states.backOnScreen, frame.isVisible(), frame.isMinimized(),
                     frame.isMaximized(), frame.frameGeometry().x(), frame.frameGeometry().y(),
                     frame.frameGeometry().width(), frame.frameGeometry().height());
      if (!back) std::fprintf(stderr, "frame's events:%s\n", states.trace.c_str());
      return back;
    };
    app.OnCommand(res::ID_BEGINNER_WIZARD);
    auto* sheet = dynamic_cast<plat::QtDialogWindow*>(app.m_pBeginnerWizard->m_pMasterDlg->Window());
    note("wizard shown", sheet && QTest::qWaitFor([sheet] { return sheet->isVisible(); }, 10000));
    note("menu bar hidden", frame.MenuBar().isHidden());
    note("frame minimized and restored maximized as the wizard starts", minimizedAndBack());
    note("bars hidden before the frame was minimized", states.barsHiddenWhenMinimized);
    // The user brings the main window to the front, the wizard still open.
    frame.activateWindow();
    note("frame active", QTest::qWaitFor([&frame] { return QApplication::activeWindow() == &frame; }, 10000));

    // Whatever menu or dialog opens is noted and closed again.
    bool popup = false, dialog = false;
    const auto look = [&] {
      if (QWidget* open = QApplication::activePopupWidget()) {
        popup = true;
        open->close();
      }
      if (QWidget* modal = QApplication::activeModalWidget()) {
        dialog = true;
        modal->close();
      }
    };
    // A dialog runs a loop of its own, where only a timer sees it; a popup
    // opened by a key is there once the key is delivered.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, look);
    watch.start(50);
    if (!SendKeys({QStringLiteral("alt+c")})) return 5;
    look();
    note("a menu opened by Alt+C", popup);
    popup = false;
    SendKeys({QStringLiteral("alt"), QStringLiteral("p"), QStringLiteral("Return")});
    look();
    note("a menu or dialog opened by Alt, P, Enter", popup || dialog);
    SendKeys({QStringLiteral("alt")});  // and a title would be lit
    watch.stop();

    states.Clear();
    qobject_cast<QAbstractButton*>(sheet->Control(CDialog::IDCANCEL))->click();  // End Wizard
    CMenuBar& bar = frame.MenuBar();
    note("menu bar shown after End Wizard", !bar.isHidden());
    note("frame minimized and restored maximized as the wizard ends", minimizedAndBack());
    note("bars shown before the frame was minimized", !states.barsHiddenWhenMinimized);
    bool lit = bar.TrackingState() != kTrackNone;
    for (int i = 0; i < bar.ItemCount(); ++i) lit = lit || (bar.Item(i)->state & (kMbHot | kMbPressed));
    note("a title lit after End Wizard", lit);
    // The minimize and restore of the wizard's start and end, and one of the
    // program's own saved through while it is minimized, leave the normal
    // rectangle the frame saves as the user had it.
    const auto saved = [&] {
      std::string edgesSaved;
      for (const char* edge : edges)
        edgesSaved += " " + std::to_string(folder.Services().ProfileInt(section, edge).value_or(-1));
      return edgesSaved + "\n";
    };
    states.Clear();
    frame.ShowMinimized();
    (void)QTest::qWaitFor([&] { return states.offScreen; }, 15000);  // judged by what is saved
    frame.SavePlacement();
    out += "saved while minimized:" + saved();
    frame.Restore();
    note("frame back maximized", minimizedAndBack());
    frame.close();
    out += "saved on close:" + saved();
    app.DestroyMainFrame();
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
  return 0;
}

// ------------------------------------------------------------------ the parent

TEST(WizardOnADesktop, FrameMinimizedAndRestoredAndHiddenMenuBarTakesNoKeys) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_WITHOUT_DESKTOP("no xdotool");
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const std::optional<std::string> ran = RunChildProgram({QStringLiteral("--child")}, home.path(), desktop.Display());
  ASSERT_TRUE(ran);
  const std::string& report = *ran;
  for (const char* line : {"wizard shown: yes", "menu bar hidden: yes",
                           "frame minimized and restored maximized as the wizard starts: yes",
                           "bars hidden before the frame was minimized: yes", "frame active: yes",
                           "a menu opened by Alt+C: no", "a menu or dialog opened by Alt, P, Enter: no",
                           "menu bar shown after End Wizard: yes",
                           "frame minimized and restored maximized as the wizard ends: yes",
                           "bars shown before the frame was minimized: yes", "a title lit after End Wizard: no",
                           "saved while minimized: 100 80 900 700", "frame back maximized: yes",
                           "saved on close: 100 80 900 700"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
}

// The program itself, as a user starts it: through the start-up dialogs into
// the wizard, then End Wizard. The window manager's minimize comes when it
// gets to it; the frame must come back from it, on the screen and maximized,
// not stay minimized because the restore was asked for too early.
TEST(WizardOnADesktop, TheProgramsFrameComesBackAfterEndWizard) {
  namespace fs = std::filesystem;
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
  if (xdotool.isEmpty() || xprop.isEmpty()) SKIP_WITHOUT_DESKTOP("no xdotool or xprop");
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const fs::path program = VARDO_PROGRAM_DIR, folder = fs::path(temp.path().toStdString()) / "prog";
  fs::create_directories(folder / "Output");
  fs::copy(program / "Input", folder / "Input");
  fs::copy_file(program / "Version.txt", folder / "Version.txt");
  fs::copy_file(program / "VARDOwin", folder / "VARDOwin");  // it finds its folder from its own path
  const QProcessEnvironment env = ChildEnvironment(temp.path(), desktop.Display());
  const auto run = [&](const QString& tool, const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(tool, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  };
  const auto window = [&](const char* name) {
    return run(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QString::fromLatin1(name)})
        .section(QLatin1Char('\n'), 0, 0);
  };
  QProcess app;
  app.setProcessEnvironment(env);
  app.setWorkingDirectory(QString::fromStdString(folder.string()));
  app.start(QString::fromStdString((folder / "VARDOwin").string()), {});
  ASSERT_TRUE(app.waitForStarted());
  // Enter through the splash, the disclaimer and the user mode (Beginner) until the wizard shows.
  QString wizard;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    wizard = window("Beginner Wizard");
    if (wizard.isEmpty()) run(xdotool, {QStringLiteral("key"), QStringLiteral("Return")});
    return !wizard.isEmpty();
  }, 30000));
  const QString frame = window("VARDO Lead Model");
  ASSERT_FALSE(frame.isEmpty());
  // On the screen and maximized once the wizard's own start has been through.
  const auto shownMaximized = [&] {
    const QString state = run(xprop, {QStringLiteral("-id"), frame, QStringLiteral("_NET_WM_STATE")});
    return state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) &&
           !state.contains(QStringLiteral("_NET_WM_STATE_HIDDEN"));
  };
  ASSERT_TRUE(QTest::qWaitFor(shownMaximized, 10000));
  QProcess spy;  // the frame's state as the window manager sets it, each change a line
  spy.setProcessEnvironment(env);
  spy.start(xprop, {QStringLiteral("-spy"), QStringLiteral("-id"), frame, QStringLiteral("WM_STATE")});
  ASSERT_TRUE(spy.waitForStarted());
  QString states;
  const auto seen = [&] {
    states += QString::fromUtf8(spy.readAllStandardOutput());
    const int iconic = states.indexOf(QStringLiteral("Iconic"));
    return iconic >= 0 && states.indexOf(QStringLiteral("Normal"), iconic) > iconic;
  };
  run(xdotool, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), wizard});
  run(xdotool, {QStringLiteral("key"), QStringLiteral("alt+e")});  // End Wizard
  EXPECT_TRUE(QTest::qWaitFor(seen, 10000)) << "states: " << states.toStdString();
  EXPECT_TRUE(QTest::qWaitFor(shownMaximized, 10000));
  spy.kill();
  spy.waitForFinished();
  app.kill();
  app.waitForFinished();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
