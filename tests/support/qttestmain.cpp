// The main of the test programs whose cases share one offscreen QApplication.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

#include "tests/support/qttestmain.h"

namespace {
PictureMaker g_pictureMaker = nullptr;
}  // namespace

bool RegisterPictureMaker(PictureMaker maker) {
  g_pictureMaker = maker;
  return true;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
#ifdef VARDO_TEST_DISTINCT_COLOURS
  // System colours that differ from each other, so every painted pixel tells its source.
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Button, QColor(212, 208, 200));
  palette.setColor(QPalette::Dark, QColor(128, 128, 128));
  palette.setColor(QPalette::Light, QColor(250, 250, 240));
  palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
  palette.setColor(QPalette::Base, QColor(255, 255, 255));
  palette.setColor(QPalette::ButtonText, QColor(0, 0, 0));
  QApplication::setPalette(palette);
#endif
  if (g_pictureMaker && argc == 3 && std::strcmp(argv[1], "--pictures") == 0) {
    g_pictureMaker(QString::fromLocal8Bit(argv[2]));
    return 0;
  }
  return RUN_ALL_TESTS();
}
