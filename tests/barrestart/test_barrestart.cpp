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
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/mainframe.h"
#include "platform/qt/qtservices.h"
#include "resources/ids.h"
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
  return out;
}

// Until the window manager has maximized the frame and the layout rests.
void Settle(QWidget& frame) {
  if (!QTest::qWaitForWindowExposed(&frame)) return;
  QRect last;
  int still = 0;
  QElapsedTimer clock;
  clock.start();
  while (still < 3 && clock.elapsed() < 5000) {
    QTest::qWait(100);
    still = frame.geometry() == last ? still + 1 : 0;
    last = frame.geometry();
  }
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
    CGuiToolBar* toolBar = frame.ToolBar();
    if (step == "move") {
      // Where a drag along its row ends.
      const QRect to(QPoint(100, toolBar->y()), toolBar->size());
      frame.DockArea()->DockControlBar(toolBar, frame.DockBarTop(), &to);
    } else if (step == "float") {
      const QPoint at = frame.screen()->availableGeometry().topLeft() + QPoint(400, 300);
      frame.DockArea()->FloatControlBar(toolBar, at, kCbrsAlignTop);
    } else if (step == "toggle") {
      frame.OnCommand(res::ID_VIEW_TOOLBAR);
      frame.OnCommand(res::ID_VIEW_TOOLBAR);
    } else if (step == "graph") {
      // A graph window hides the toolbar while it is open; it is open at exit.
      auto doc = std::make_unique<CGraphFrameDoc>(std::make_unique<CGraphDoc>());
      auto* view = new CGraphView(doc.get());
      frame.AddChild(new CTableFrm(std::move(doc), view));
    }
    Settle(frame);
    out += "after\n" + Report(frame);
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    if (!frame.close()) rc = 3;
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
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
  if (!display.isEmpty()) {
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The desktop's message bus library keeps a buffer to the end; not the program's.
    QFile suppressions(home.filePath(QStringLiteral("lsan.supp")));
    if (suppressions.open(QIODevice::WriteOnly)) suppressions.write("leak:libdbus-1.so\n");
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) +
                                                   QStringLiteral("suppressions=") + suppressions.fileName());
  }
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QString::fromStdString(step)});
  if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
    ADD_FAILURE() << "the start doing " << step << " failed";
    return {};
  }
  const std::string out = child.readAllStandardOutput().toStdString();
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
    EXPECT_EQ(StartProgram(home, "none", display).before, second.after);
  }
}

TEST(BarRestart, BarsComeBackAsTheUserLeftThem) { RestartCycles(QString()); }

// A virtual screen with a window manager of the test's own, which maximizes the
// frame only after it is shown, as desktops do.
class PrivateDesktop {
public:
  PrivateDesktop() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || wm.isEmpty()) return;
    // The server picks a free display and writes its number.
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    QElapsedTimer clock;
    clock.start();
    QByteArray number;
    while (!number.contains('\n') && clock.elapsed() < 10000 && m_server.state() != QProcess::NotRunning) {
      m_server.waitForReadyRead(200);
      number += m_server.readAllStandardOutput();
    }
    if (!number.contains('\n')) return;
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    m_wm.setProcessEnvironment(env);
    m_wm.start(wm, {});
    if (!m_wm.waitForStarted(5000)) m_display.clear();
    QThread::msleep(1000);  // until it manages new windows
  }
  ~PrivateDesktop() {
    for (QProcess* p : {&m_wm, &m_server}) {
      p->terminate();
      if (!p->waitForFinished(3000)) p->kill();
      p->waitForFinished(3000);
    }
  }
  const QString& Display() const { return m_display; }

private:
  QProcess m_server, m_wm;
  QString m_display;
};

TEST(BarRestart, UnderAWindowManager) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) GTEST_SKIP() << "no Xvfb and openbox";
  RestartCycles(desktop.Display());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
