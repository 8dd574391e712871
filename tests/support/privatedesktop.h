// Real windows under a window manager, for what the manager decides: where a
// window lies with its frame, which window gets the keyboard. A test starts a
// virtual screen of its own and runs a copy of its program there as a child.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QWidget>

// A virtual screen with a window manager of the test's own, which maximizes the
// frame only after it is shown, as desktops do. Display() is empty when Xvfb
// or openbox is missing.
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
  PrivateDesktop(const PrivateDesktop&) = delete;
  PrivateDesktop& operator=(const PrivateDesktop&) = delete;
  const QString& Display() const { return m_display; }

  // A child's environment for this desktop: its display on the X platform.
  // scratch is a folder of the test's own, for the leak checker's
  // suppressions (the desktop's message bus library keeps a buffer to the
  // end; not the program's).
  static void Use(QProcessEnvironment& env, const QString& display, const QString& scratch) {
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QFile suppressions(scratch + QStringLiteral("/lsan.supp"));
    if (suppressions.open(QIODevice::WriteOnly)) suppressions.write("leak:libdbus-1.so\n");
    const QString lsan = env.value(QStringLiteral("LSAN_OPTIONS"));
    env.insert(QStringLiteral("LSAN_OPTIONS"), (lsan.isEmpty() ? QString() : lsan + QLatin1Char(':')) +
                                                   QStringLiteral("suppressions=") + suppressions.fileName());
  }

private:
  QProcess m_server, m_wm;
  QString m_display;
};

// The pointer and the keys of the X server, through xdotool. Each step waits a
// little for the program to take it, unless it is sent from a thread of its
// own (wait false), which then waits for what it expects.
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
  void Key(const char* keys) { Run({QStringLiteral("key"), QString::fromLatin1(keys)}); }
  // Text typed key by key.
  void Type(const char* text) {
    Run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("--"),
         QString::fromLatin1(text)});
  }
  // The keys with the X keyboard focus put on the widget's window first.
  void KeyIn(const QWidget* widget, const char* keys) {
    Run({QStringLiteral("windowfocus"), QString::number(widget->winId()), QStringLiteral("key"),
         QString::fromLatin1(keys)});
  }

private:
  void Run(const QStringList& args) {
    QProcess::execute(m_tool, args);
    if (m_wait) QTest::qWait(400);
  }
  QString m_tool;
  bool m_wait;
};
