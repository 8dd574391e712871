// The user of a real-window test, on a thread of its own: the program's modal
// loops (a message box's among them) keep running while it types through the X
// server (xdotool), and it looks at the windows through the UI thread. For the
// children of the tests on a private desktop (tests/support/privatedesktop.h).
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/core/dialog.h"
#include "platform/qt/qtdialogwindow.h"
#include "platform/qt/qtservices.h"
#include "tests/support/privatedesktop.h"

// The real message boxes and profile, on the test's program folder.
class DesktopServices : public plat::QtServices {
public:
  explicit DesktopServices(std::string folder) : m_folder(std::move(folder)) {}
  std::string ModuleFolder() override { return m_folder; }

private:
  std::string m_folder;
};

class User {
public:
  template <class F>
  auto Ui(F f) {
    using R = decltype(f());
    if constexpr (std::is_void_v<R>) {
      QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
    } else {
      R r{};
      QMetaObject::invokeMethod(qApp, [&r, &f] { r = f(); }, Qt::BlockingQueuedConnection);
      return r;
    }
  }
  // Looks every 50 ms, the pace of a user looking again; a wait that runs out
  // says so on the error output, which the parent shows with the failure.
  bool WaitFor(const std::function<bool()>& ready, int tries = 400) {
    for (int i = 0; i < tries; ++i) {
      if (Ui(ready)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "a wait of the user ran out after %d ms\n", tries * 50);
    return false;
  }
  void ClickOn(const std::function<QWidget*()>& widget) {
    xdo.MoveTo(Ui([&widget] { return widget()->mapToGlobal(widget()->rect().center()); }));
    xdo.Click();
  }
  Xdo xdo{false};
};

inline bool ActiveMessageBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box && QApplication::activeWindow() == box;
}

// Runs the user's part on its thread while the program's loops run here: those
// body runs (a modal dialog's, say), then until the part is done.
inline void WithUser(const std::function<void(User&)>& part, const std::function<void()>& body = nullptr) {
  std::atomic<bool> done = false;
  User user;
  std::thread t([&] {
    part(user);
    done = true;
  });
  if (body) body();
  while (!done) QTest::qWait(50);
  t.join();
}

inline QWidget* WindowOf(CDialog& d) { return dynamic_cast<QWidget*>(d.Window()); }
inline QLineEdit* EditOf(CDialog& d, int id) {
  auto* w = dynamic_cast<plat::QtDialogWindow*>(d.Window());
  return w ? qobject_cast<QLineEdit*>(w->Control(id)) : nullptr;
}
