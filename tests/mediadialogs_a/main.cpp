#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

#include "resources/dialogs/inputdialogs.h"

// Pictures for a person to look at, saved into a folder ("--pictures <folder>",
// scripts/pictures.sh) in place of running the tests.
void SaveMediaPicturesA(const QString& dir);

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  res::RegisterInputDialogTemplates();
  if (argc == 3 && std::strcmp(argv[1], "--pictures") == 0) {
    SaveMediaPicturesA(QString::fromLocal8Bit(argv[2]));
    return 0;
  }
  return RUN_ALL_TESTS();
}
