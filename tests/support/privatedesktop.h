#pragma once
// A screen of the test's own with a window manager (Xvfb and openbox), and the
// X server's pointer and keys through xdotool, for tests of what a window
// manager decides: placement, activation, focus and real typing.
#include <QByteArray>
#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QWidget>

// A virtual screen with a window manager of the test's own, which places,
// maximizes and activates windows only after they are shown, as desktops do.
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

// The pointer and the keys of the X server, through xdotool; each step waits for the
// program to take it.
class Xdo {
public:
  Xdo() : m_tool(QStandardPaths::findExecutable(QStringLiteral("xdotool"))) {}
  bool Usable() const { return !m_tool.isEmpty(); }
  void MoveTo(const QWidget* widget, QPoint local) {
    const QPoint at = widget->mapToGlobal(local);
    Run({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
  }
  void Click(const QWidget* widget, QPoint local) {
    MoveTo(widget, local);
    Run({QStringLiteral("click"), QStringLiteral("1")});
  }
  void Key(const char* keys) { Run({QStringLiteral("key"), QString::fromLatin1(keys)}); }
  // The keys with the X keyboard focus put on the widget's window first.
  void KeyIn(const QWidget* widget, const char* keys) {
    Run({QStringLiteral("windowfocus"), QString::number(widget->winId()), QStringLiteral("key"),
         QString::fromLatin1(keys)});
  }

private:
  void Run(const QStringList& args) {
    QProcess::execute(m_tool, args);
    QTest::qWait(400);
  }
  QString m_tool;
};
