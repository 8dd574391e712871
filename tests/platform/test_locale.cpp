// Also the main of the Qt tests: the locale must be in the environment before
// the application object is built, as a user's would be.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/qt/qtlocale.h"

namespace {

std::string Printf(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  return buffer;
}

TEST(FixNumberLocale, NumbersUseDecimalPointAfterTheApplicationSetTheLocale) {
  if (Printf(2.5) != "2,500") GTEST_SKIP() << "de_DE.UTF-8 is not in effect";
  EXPECT_EQ(QLocale().toString(2.5), "2,5");

  plat::FixNumberLocale();
  EXPECT_EQ(Printf(2.5), "2.500");
  EXPECT_EQ(std::strtod("2.5", nullptr), 2.5);
  EXPECT_EQ(QString::number(2.5), "2.5");
  EXPECT_EQ(QLocale().toString(2.5), "2.5");
  EXPECT_EQ(QLocale().toDouble("1.5"), 1.5);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  QStandardPaths::setTestModeEnabled(true);   // profile values away from the user's
  // ctest runs each case in a process of its own, side by side: each has a
  // home of its own, so no case meets another's settings file half written.
  QTemporaryDir home;
  if (home.isValid()) setenv("HOME", QFile::encodeName(home.path()).constData(), 1);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
