// A virtual screen with a window manager of a test's own (Xvfb and openbox),
// and the X server's pointer and keys through xdotool, for tests of real
// windows: focus, typing and placement as a desktop decides them.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

// A test that cannot have its desktop (Xvfb, openbox, xdotool and the like) is
// skipped, except under the test command (VARDO_REQUIRE_DESKTOP set), which
// installs them: there it fails.
#define SKIP_WITHOUT_DESKTOP(why)                                              \
  do {                                                                         \
    if (qEnvironmentVariableIsSet("VARDO_REQUIRE_DESKTOP")) GTEST_FAIL() << why; \
    GTEST_SKIP() << why;                                                       \
  } while (0)

// The screen is 1600x1000 unless another size is given; the window manager decorates and places windows
// (and maximizes a frame only after it is shown, as desktops do). Display() is
// empty when Xvfb or openbox is missing.
class PrivateDesktop {
public:
  explicit PrivateDesktop(const char* size = "1600x1000x24") {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString wm = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || wm.isEmpty()) return;
    // The server picks a free display and writes its number. Its own messages
    // (the keymap compiler's, each time a client changes the keys) and the
    // window manager's are never read: left in a pipe, they would fill it and
    // stop the writer, and the desktop with it.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QString::fromLatin1(size), QStringLiteral("-nolisten"),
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
    m_wm.setStandardOutputFile(QProcess::nullDevice());
    m_wm.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_wm.start(wm, {});
    if (!m_wm.waitForStarted(5000) || !WindowManagerRunning(env)) m_display.clear();
  }
  ~PrivateDesktop() {
    // A window manager gone before its time leaves windows that never show:
    // said here, so the failure it caused is understood.
    if (!m_display.isEmpty() && m_wm.state() != QProcess::Running)
      ADD_FAILURE() << "the window manager ended early (exit " << m_wm.exitCode() << ")";
    for (QProcess* p : {&m_wm, &m_server}) {
      p->terminate();
      if (!p->waitForFinished(3000)) p->kill();
      p->waitForFinished(3000);
    }
  }
  PrivateDesktop(const PrivateDesktop&) = delete;
  PrivateDesktop& operator=(const PrivateDesktop&) = delete;
  const QString& Display() const { return m_display; }

private:
  // The window manager manages new windows once it has put up its check window on the root.
  bool WindowManagerRunning(const QProcessEnvironment& env) {
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (xprop.isEmpty()) return false;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000 && m_wm.state() == QProcess::Running) {
      QProcess probe;
      probe.setProcessEnvironment(env);
      probe.start(xprop, {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
      probe.waitForFinished(5000);
      if (probe.readAllStandardOutput().contains("window id")) return true;
      QThread::msleep(20);
    }
    return false;
  }
  QProcess m_server, m_wm;
  QString m_display;
};

// Every event the X server has sent this program until now, and what those
// events posted, delivered.
inline void DeliverPending() {
  QGuiApplication::sync();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Until the window manager has framed the window (when it has a frame) and
// placed it, filling the screen's work area when it is maximized, and the
// window rests: the same frame for three looks 100 ms apart, every pending
// event delivered before each (the window manager's later moves and the
// program's own placement once framed give no signal of their own). For the
// children of the tests: one whose window never gets there ends, saying so,
// and the test that started it fails.
inline void SettleWindow(QWidget& window, int timeoutMs = 20000) {
  const auto placed = [&window] {
    const QWindow* handle = window.windowHandle();
    if (!handle || !handle->isExposed()) return false;
    if (!(window.windowFlags() & Qt::FramelessWindowHint) && handle->frameMargins().isNull()) return false;
    return !window.isMaximized() || window.frameGeometry() == window.screen()->availableGeometry();
  };
  QElapsedTimer clock;
  clock.start();
  QRect last;
  for (int still = 0; clock.elapsed() < timeoutMs;) {
    if (!QTest::qWaitFor(placed, timeoutMs - static_cast<int>(clock.elapsed()))) break;
    DeliverPending();
    still = window.frameGeometry() == last ? still + 1 : 0;
    last = window.frameGeometry();
    if (still >= 3) return;
    QTest::qWait(100);  // the pace of looking again, events handled meanwhile
  }
  std::fprintf(stderr, "window \"%s\" never settled: exposed %d, frame %d,%d %dx%d, maximized %d\n",
               qPrintable(window.windowTitle()), window.windowHandle() && window.windowHandle()->isExposed(),
               window.frameGeometry().x(), window.frameGeometry().y(), window.frameGeometry().width(),
               window.frameGeometry().height(), window.isMaximized());
  std::exit(9);
}

// The environment of a program the test starts: its settings under home, and on
// the desktop display when one is named (else the platform of the environment).
inline QProcessEnvironment ChildEnvironment(const QString& home, const QString& display) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  if (!display.isEmpty()) {
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The desktop's message bus library keeps a buffer to the end; not the program's.
    QFile suppressions(QDir(home).filePath(QStringLiteral("lsan.supp")));
    if (suppressions.open(QIODevice::WriteOnly)) suppressions.write("leak:libdbus-1.so\n");
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) +
                                                   QStringLiteral("suppressions=") + suppressions.fileName());
  }
  return env;
}

// Runs this test program again with args, its settings under home and on the
// desktop display when one is named; what it printed, or nothing when it did
// not end normally with exit code 0 in time.
inline std::optional<std::string> RunChildProgram(const QStringList& args, const QString& home,
                                                  const QString& display, int timeoutMs = 60000) {
  QProcess child;
  child.setProcessEnvironment(ChildEnvironment(home, display));
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), args);
  if (!child.waitForFinished(timeoutMs) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
    return std::nullopt;
  return child.readAllStandardOutput().toStdString();
}

// The parent of a suite whose cases each run this program again as a child
// ("--child" and the case's arguments) on one private desktop for the whole
// suite; a case is skipped without Xvfb, openbox or xdotool (SKIP_WITHOUT_DESKTOP).
class DesktopSuite : public ::testing::Test {
public:
  static void SetUpTestSuite() { Desktop() = std::make_unique<PrivateDesktop>(); }
  static void TearDownTestSuite() { Desktop().reset(); }

protected:
  void SetUp() override {
    if (Desktop()->Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) SKIP_WITHOUT_DESKTOP("no xdotool");
  }
  // What the child printed; empty, after a failure, when it did not end well in time.
  std::string Run(const QStringList& args, int timeoutMs) {
    QTemporaryDir home;
    const std::optional<std::string> out =
        RunChildProgram(QStringList{QStringLiteral("--child")} + args, home.path(), Desktop()->Display(), timeoutMs);
    if (!out) ADD_FAILURE() << "the child doing " << args.join(QLatin1Char(' ')).toStdString() << " failed";
    return out.value_or(std::string());
  }
  static std::unique_ptr<PrivateDesktop>& Desktop() {
    static std::unique_ptr<PrivateDesktop> desktop;
    return desktop;
  }
};

// The pointer and the keys of the X server, through xdotool. Each step returns
// once this program has taken what the step sent (the X server has done it and
// the events it caused are delivered), unless it is sent from a thread of its
// own (wait false); what follows from an event later (a window the window
// manager maps, a posted event) the test waits for itself.
class Xdo {
public:
  explicit Xdo(bool wait = true) : m_tool(QStandardPaths::findExecutable(QStringLiteral("xdotool"))), m_wait(wait) {}
  bool Usable() const { return !m_tool.isEmpty(); }
  void MoveTo(const QWidget* widget, QPoint local) { MoveTo(widget->mapToGlobal(local)); }
  void MoveTo(QPoint global) {
    Run({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
  }
  void Click(const QWidget* widget, QPoint local) {
    MoveTo(widget, local);
    Click();
  }
  void Click() { Run({QStringLiteral("click"), QStringLiteral("1")}); }
  void DoubleClick() {
    Run({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
         QStringLiteral("120"), QStringLiteral("1")});
  }
  void Key(const char* keys) { Run({QStringLiteral("key"), QString::fromLatin1(keys)}); }
  // Typed key by key, as a user types.
  void Type(const QString& text) {
    Run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("--"), text});
  }
  // Presses at a point of the widget, moves the pointer by the given distance in a
  // few steps, as a hand does, and releases; no move: a click.
  // One xdotool run that the program does not wait for: a press on a bar's gripper
  // starts the drag's own loop, which returns only on the release.
  void Drag(const QWidget* widget, QPoint local, QPoint by) {
    const QPoint start = widget->mapToGlobal(local);
    auto at = [](QPoint p) { return QStringList{QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())}; };
    const QStringList pause{QStringLiteral("sleep"), QStringLiteral("0.3")};
    QStringList args = at(start) + pause + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + pause;
    for (int i = 1; i <= 4 && !by.isNull(); ++i) args += at(start + by * i / 4) + pause;
    args += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    args += RoundTrip();
    QProcess tool;
    tool.start(m_tool, args);
    const bool done = QTest::qWaitFor([&tool] { return tool.state() == QProcess::NotRunning; }, 20000);
    if (!done) ADD_FAILURE() << "xdotool drag did not end";
    Delivered();
  }
  // The keys with the X keyboard focus put on the widget's window first.
  void KeyIn(const QWidget* widget, const char* keys) {
    Run({QStringLiteral("windowfocus"), QString::number(widget->winId()), QStringLiteral("key"),
         QString::fromLatin1(keys)});
  }

private:
  // A query xdotool waits on for its answer: the X server has carried out every
  // request before it by then.
  static QStringList RoundTrip() { return {QStringLiteral("getmouselocation")}; }
  // Every event the X server sent this program until now has been delivered.
  void Delivered() {
    if (m_wait) DeliverPending();
  }
  void Run(const QStringList& args) {
    QProcess tool;
    tool.setStandardOutputFile(QProcess::nullDevice());
    // Text to type takes every argument after it, so it goes alone; xdotool
    // waits for the X server when it closes its connection all the same.
    const bool typing = args.value(0) == QStringLiteral("type");
    tool.start(m_tool, typing ? args : args + RoundTrip());
    if (!tool.waitForFinished(20000)) ADD_FAILURE() << "xdotool did not end: " << args.join(' ').toStdString();
    Delivered();
  }
  QString m_tool;
  bool m_wait;
};

