// Waits for a condition that comes about through the event loop, and fails the
// GoogleTest test when it never does. Qt Test's own QTRY_ macros report to Qt
// Test's log, which a GoogleTest run never reads: a wait that ran out there
// only left the function, and the test passed.
#pragma once

#include <QTest>
#include <gtest/gtest.h>

#define ASSERT_SOON_WITHIN(cond, ms) \
  ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(cond); }, ms)) << "never came about: " #cond

#define ASSERT_SOON(cond) ASSERT_SOON_WITHIN(cond, 5000)

// As ASSERT_EQ once the two are equal or the wait ran out, so a failure shows both values.
#define ASSERT_SOON_EQ(actual, expected)                                  \
  do {                                                                   \
    (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 5000); \
    ASSERT_EQ(actual, expected);                                         \
  } while (0)

// Until the object (a QTimer, or a widget with timers of its own) has had this
// many more timer events, each handled: an absence that would follow a tick can
// be checked then.
inline bool WaitForTicks(QObject* receiver, int ticks, int timeoutMs = 5000) {
  struct Count : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Timer) ++n;
      return false;
    }
  } count;
  receiver->installEventFilter(&count);
  const bool ticked = QTest::qWaitFor([&count, ticks] { return count.n >= ticks; }, timeoutMs);
  receiver->removeEventFilter(&count);
  return ticked;
}
