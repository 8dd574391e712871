// Also the main of these tests: widgets need the application object.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/subclasswnd.h"
#include "tests/support/waitfor.h"

namespace {

const QEvent::Type kProbe = static_cast<QEvent::Type>(QEvent::User + 17);
const QEvent::Type kInner = static_cast<QEvent::Type>(QEvent::User + 18);

using Log = std::vector<std::string>;

// A widget that records the probes its own handler receives.
class Target : public QWidget {
public:
  Target(Log& log, std::string name, QWidget* parent = nullptr)
      : QWidget(parent), m_log(log), m_name(std::move(name)) {}

protected:
  bool event(QEvent* e) override {
    if (e->type() == kProbe || e->type() == kInner) m_log.push_back(m_name);
    if (e->type() == QEvent::MouseButtonPress) m_log.push_back(m_name + " press");
    return QWidget::event(e);
  }
  void mousePressEvent(QMouseEvent* e) override { e->ignore(); }

private:
  Log& m_log;
  std::string m_name;
};

// A hook that records probes and passes them on, or swallows them.
class Hook : public CSubclassWnd {
public:
  Hook(Log& log, std::string name, bool swallow = false)
      : m_log(log), m_name(std::move(name)), m_swallow(swallow) {}

  bool WindowProc(QEvent* e) override {
    if (e->type() != kProbe) return CSubclassWnd::WindowProc(e);
    m_log.push_back(m_name);
    if (m_swallow) return true;
    const bool result = CSubclassWnd::WindowProc(e);
    m_log.push_back(m_name + " after");
    return result;
  }

private:
  Log& m_log;
  std::string m_name;
  bool m_swallow;
};

void Probe(QWidget* w) {
  QEvent e(kProbe);
  QApplication::sendEvent(w, &e);
}

TEST(SubclassChain, EventsTravelFromTheNewestHookToTheWidget) {
  Log log;
  Target w(log, "W");
  Hook a(log, "A"), b(log, "B");
  a.HookWindow(&w);
  b.HookWindow(&w);
  Probe(&w);
  EXPECT_EQ(log, (Log{"B", "A", "A after", "B after", "W"}));

  log.clear();
  Hook stop(log, "S", /*swallow=*/true);
  stop.HookWindow(&w);
  Probe(&w);
  EXPECT_EQ(log, Log{"S"});
}

// Every order of unhooking three hooks keeps the rest linked in their order,
// and the last unhook leaves the widget as it was.
TEST(SubclassChain, UnhookingInAnyOrderKeepsTheRestLinked) {
  std::array<int, 3> order{0, 1, 2};
  do {
    Log log;
    Target w(log, "W");
    std::vector<std::unique_ptr<Hook>> hooks;
    for (const char* name : {"A", "B", "C"}) {
      hooks.push_back(std::make_unique<Hook>(log, name));
      hooks.back()->HookWindow(&w);
    }
    std::vector<int> live{2, 1, 0};  // newest first
    for (int index : order) {
      SCOPED_TRACE("unhooking " + std::to_string(index));
      EXPECT_TRUE(hooks[index]->HookWindow(nullptr));
      EXPECT_EQ(hooks[index]->Window(), nullptr);
      live.erase(std::find(live.begin(), live.end(), index));

      Log expected;
      for (int i : live) expected.push_back(std::string(1, char('A' + i)));
      for (auto it = live.rbegin(); it != live.rend(); ++it)
        expected.push_back(std::string(1, char('A' + *it)) + " after");
      expected.push_back("W");
      log.clear();
      Probe(&w);
      EXPECT_EQ(log, expected);
      EXPECT_EQ(CSubclassWnd::IsWatched(&w), !live.empty());
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST(SubclassChain, DestroyingAHookUnhooksItFirst) {
  Log log;
  Target w(log, "W");
  Hook a(log, "A");
  a.HookWindow(&w);
  {
    Hook b(log, "B");
    b.HookWindow(&w);
  }
  Probe(&w);
  EXPECT_EQ(log, (Log{"A", "A after", "W"}));

  Hook idle(log, "I");
  EXPECT_TRUE(idle.HookWindow(nullptr));  // watches nothing: stays so
  EXPECT_EQ(idle.Window(), nullptr);
}

TEST(SubclassChain, HookingAnotherWidgetLeavesTheFirst) {
  Log log;
  Target w1(log, "W1"), w2(log, "W2");
  Hook a(log, "A");
  a.HookWindow(&w1);
  a.HookWindow(&w2);
  EXPECT_FALSE(CSubclassWnd::IsWatched(&w1));
  Probe(&w1);
  Probe(&w2);
  EXPECT_EQ(log, (Log{"W1", "A", "A after", "W2"}));
}

// The widget going away, directly or through a deferred delete that the chain
// itself passes to the widget, detaches every hook.
TEST(SubclassChain, WidgetGoingAwayDetachesEveryHook) {
  for (bool deferred : {false, true}) {
    SCOPED_TRACE(deferred ? "deleteLater" : "delete");
    Log log;
    Hook a(log, "A"), b(log, "B");
    auto* w = new Target(log, "W");
    a.HookWindow(w);
    b.HookWindow(w);
    if (deferred) {
      w->deleteLater();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
      delete w;
    }
    EXPECT_EQ(a.Window(), nullptr);
    EXPECT_EQ(b.Window(), nullptr);
    EXPECT_FALSE(CSubclassWnd::IsWatched(w));

    // No stale chain, even for a widget that may reuse the address.
    Target fresh(log, "F");
    b.HookWindow(&fresh);
    log.clear();
    Probe(&fresh);
    EXPECT_EQ(log, (Log{"B", "B after", "F"}));
  }
}

// A hook on one widget sends to another watched widget while handling its event.
class NestingHook : public CSubclassWnd {
public:
  QWidget* other = nullptr;
  Log& log;
  explicit NestingHook(Log& l) : log(l) {}

  bool WindowProc(QEvent* e) override {
    if (e->type() != kProbe) return CSubclassWnd::WindowProc(e);
    QEvent inner(kInner);
    QApplication::sendEvent(other, &inner);
    const Message now = CurrentMessage();
    if (now.window == Window() && now.event == e) log.push_back("outer restored");
    return CallDefault();
  }
};

class InnerHook : public CSubclassWnd {
public:
  Log& log;
  explicit InnerHook(Log& l) : log(l) {}
  bool WindowProc(QEvent* e) override {
    const Message now = CurrentMessage();
    if (e->type() == kInner && now.window == Window() && now.event == e) log.push_back("inner current");
    return CSubclassWnd::WindowProc(e);
  }
};

TEST(SubclassChain, NestedEventsSeeTheirOwnCurrentMessage) {
  Log log;
  Target w1(log, "W1"), w2(log, "W2");
  NestingHook outer(log);
  InnerHook inner(log);
  outer.other = &w2;
  outer.HookWindow(&w1);
  inner.HookWindow(&w2);
  Probe(&w1);
  EXPECT_EQ(log, (Log{"inner current", "W2", "outer restored", "W1"}));
  EXPECT_EQ(CSubclassWnd::CurrentMessage().event, nullptr);
}

// An event the widget ignores still goes on to its parent.
TEST(SubclassChain, IgnoredMouseEventsStillPropagate) {
  Log log;
  Target parent(log, "P");
  auto* child = new Target(log, "C", &parent);
  child->setGeometry(10, 10, 50, 50);
  parent.resize(100, 100);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  Hook h(log, "H");
  h.HookWindow(child);
  QTest::mousePress(child, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(child, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(log, (Log{"C press", "P press"}));
}

// Filters other code put on the widget before the first hook keep working: the
// chain hands the event on to them, and a hook that consumes it stops them too.
class Recorder : public QObject {
public:
  Recorder(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == kProbe) m_log.push_back(m_name);
    return false;
  }

private:
  Log& m_log;
  std::string m_name;
};

TEST(SubclassChain, FiltersInstalledBeforeTheFirstHookStillRun) {
  Log log;
  Target w(log, "W");
  Recorder before(log, "before");
  w.installEventFilter(&before);
  Hook a(log, "A");
  a.HookWindow(&w);
  Recorder after(log, "after hook");
  w.installEventFilter(&after);
  Probe(&w);
  EXPECT_EQ(log, (Log{"after hook", "A", "A after", "before", "W"}));

  log.clear();
  Hook stop(log, "S", /*swallow=*/true);
  stop.HookWindow(&w);
  Probe(&w);
  EXPECT_EQ(log, (Log{"after hook", "S"}));
}

// The size grip of a main window's status bar watches the window's state through
// an event filter; with a hook on the window it still hides when maximized.
TEST(SubclassChain, MaximizedMainWindowWithAHookHidesItsSizeGrip) {
  QMainWindow window;
  window.statusBar()->setSizeGripEnabled(true);
  Log log;
  Hook hook(log, "H");
  hook.HookWindow(&window);
  window.resize(300, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* grip = window.statusBar()->findChild<QSizeGrip*>();
  ASSERT_NE(grip, nullptr);
  ASSERT_SOON(grip->isVisible());
  window.setWindowState(Qt::WindowMaximized);
  ASSERT_SOON(!grip->isVisible());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
