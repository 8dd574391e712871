#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

#include "toolkit/menuhook.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  // The hook is first used before the application exists, as a static object
  // would be: every popup test below relies on its filter still being installed.
  CNewMenuHook::Instance();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
