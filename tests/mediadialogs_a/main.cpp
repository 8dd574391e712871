#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include <cstdlib>

#include "resources/dialogs/inputdialogs.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  res::RegisterInputDialogTemplates();
  return RUN_ALL_TESTS();
}
