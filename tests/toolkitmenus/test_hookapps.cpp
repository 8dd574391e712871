// The popup-menu hook lives as long as the process, each application only as
// long as its own run: what the hook made for one application goes with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QStyle>

#include <cstdlib>

#include "toolkit/menuhook.h"

namespace {

// A second application in the same process gives its popups a style of its
// own, not the one that went with the first.
TEST(ToolkitMenuHook, EachApplicationGivesItsPopupsAStyleOfItsOwn) {
  int argc = 1;
  char name[] = "toolkitmenuhookapps_tests";
  char* argv[] = {name, nullptr};
  QPointer<QStyle> first;
  {
    QApplication app(argc, argv);
    QMenu menu;
    menu.addAction(QStringLiteral("&Open"));
    menu.ensurePolished();
    first = menu.style();
    EXPECT_EQ(first.data(), CNewMenuHook::Instance().PopupStyle());
  }
  EXPECT_TRUE(first.isNull());  // gone with its application
  QApplication app(argc, argv);
  QMenu menu;
  menu.addAction(QStringLiteral("&Close"));
  menu.ensurePolished();
  QStyle* second = CNewMenuHook::Instance().PopupStyle();
  EXPECT_EQ(menu.style(), second);
  EXPECT_EQ(second->parent(), &app);
  EXPECT_GT(menu.sizeHint().width(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // No application here: each test makes its own.
  return RUN_ALL_TESTS();
}
