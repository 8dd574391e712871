/*
 * Checks CGuiNormalButton, a tool button that paints itself, inside a plain window. Tool-button
 * setters change its icon, caption and style, while its background stays its own colour. It draws
 * a raised, sunken or no frame depending on border mode and state. A hot icon is lifted over a
 * shadow, and a disabled caption is greyed. Hover here sends an enter event, not a move.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "toolkit/colors.h"
#include "toolkit/guibutton.h"
#include "toolkit/guitoolbutton.h"
#include "tests/support/waitfor.h"

namespace {

class NormalButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.resize(200, 100);
    button = new CGuiNormalButton(&window);
    button->setGeometry(20, 20, 80, 30);
    window.move(0, 0);
    QCursor::setPos(QPoint(190, 90));  // in the window, away from the button
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  // Unlike the tool button test, hover is delivered as an enter event after the cursor is moved.
  void Hover() {
    QCursor::setPos(button->mapToGlobal(QPoint(5, 5)));
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(button, &enter);
  }

  QImage Grab() { return button->grab().toImage(); }

  QWidget window;
  CGuiNormalButton* button = nullptr;
};

// A tool button that paints itself: the tool button's icon, caption and style
// setters serve it, and its own background is not the tool button's face colour.
TEST_F(NormalButtonTest, IsAToolButtonWithItsOwnBackground) {
  // The setters are called through the base type to show they act on the subclass.
  CGuiToolButton* base = button;
  EXPECT_EQ(button->objectName(), "CGuiNormalButton");
  // By default the border mode is 0 and the colour is the flat face colour.
  EXPECT_EQ(button->BorderMode(), 0);
  EXPECT_EQ(button->Color(), GuiDrawLayer::GetFaceColor(kGuiStyleFlat));
  QPixmap red(8, 8);
  red.fill(Qt::red);
  base->SetIcon(QIcon(red));
  base->SetCaption("Go");
  EXPECT_EQ(button->text(), "Go");
  base->SetStyle(kGuiStyleGradient, false);
  const QImage image = Grab();
  EXPECT_EQ(image.pixelColor(3, 3), button->Color());  // no gradient, no tool button face
  // The caption's pixels are a dark grey, not pure black where the font is smoothed.
  bool redSeen = false, captionSeen = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      redSeen |= image.pixelColor(x, y) == QColor(Qt::red);
      const QColor c = image.pixelColor(x, y);
      captionSeen |= c.value() < 96 && std::abs(c.red() - c.green()) < 24 && std::abs(c.green() - c.blue()) < 24;
    }
  EXPECT_TRUE(redSeen);
  EXPECT_TRUE(captionSeen);
}

TEST_F(NormalButtonTest, FrameByBorderModeAndState) {
  const QColor light = GuiDrawLayer::ButtonHighlightColor();
  const QColor dark = GuiDrawLayer::GetBorderColor(kGuiStyleFlat);
  const QColor back(200, 220, 240);
  enum Frame { kNone, kRaised, kSunken };
  struct Case {
    int mode;
    bool hot;
    bool pressed;
    Frame frame;
  };
  // Mode 0 is raised unless pressed. Mode 1 is framed only when hot or pressed. Mode 2 is raised
  // or sunken. Mode 3 is never framed. Raised is light at top and left and dark at bottom and
  // right; sunken swaps them.
  const Case cases[] = {
      {0, false, false, kRaised}, {0, true, false, kRaised},  {0, false, true, kSunken},
      {1, false, false, kNone},   {1, true, false, kRaised},  {1, false, true, kSunken},
      {2, false, false, kRaised}, {2, false, true, kSunken},  {3, false, false, kNone},
      {3, true, false, kNone},    {3, false, true, kNone},
  };
  // Set once before the loop; it must survive every border mode change.
  button->SetColor(back);
  for (const Case& c : cases) {
    button->SetBorderMode(c.mode);
    if (c.hot) Hover();
    ASSERT_EQ(button->IsHot(), c.hot) << c.mode;
    button->setDown(c.pressed);
    const QImage image = Grab();
    const int mid = image.height() / 2;
    QColor topLeft = back, bottomRight = back;
    if (c.frame == kRaised) topLeft = light, bottomRight = dark;
    if (c.frame == kSunken) topLeft = dark, bottomRight = light;
    const std::string what = "mode " + std::to_string(c.mode) + (c.hot ? " hot" : "") + (c.pressed ? " pressed" : "");
    // Each edge is sampled at its midpoint. The inside at (3,3) keeps the button's colour in every
    // case.
    EXPECT_EQ(image.pixelColor(0, mid), topLeft) << what;
    EXPECT_EQ(image.pixelColor(image.width() / 2, 0), topLeft) << what;
    EXPECT_EQ(image.pixelColor(image.width() - 1, mid), bottomRight) << what;
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 1), bottomRight) << what;
    EXPECT_EQ(image.pixelColor(3, 3), back) << what;
    button->setDown(false);
    QCursor::setPos(window.mapToGlobal(QPoint(190, 90)));
    ASSERT_SOON(!button->IsHot());
  }
}

TEST_F(NormalButtonTest, HotIconIsLiftedOverItsShadow) {
  QPixmap red(8, 8);
  red.fill(Qt::red);
  button->setIcon(QIcon(red));
  button->setIconSize(QSize(8, 8));
  // With the 80x30 button the icon sits at (36,11) and spans to (43,18).
  const int x = (button->width() - 8) / 2;
  const int y = (button->height() - 8) / 2;
  const QColor shadow = GuiDrawLayer::GetBorderColor(kGuiStyleFlat);

  QImage image = Grab();
  EXPECT_EQ(image.pixelColor(x, y), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(x + 7, y + 7), QColor(Qt::red));

  Hover();
  image = Grab();
  // When hot the icon moves to (35,10). Its old bottom-right corner then shows the shadow colour.
  EXPECT_EQ(image.pixelColor(x - 1, y - 1), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(x + 7, y + 7), shadow);

  button->setDown(true);  // pressed: no lift
  image = Grab();
  EXPECT_EQ(image.pixelColor(x + 7, y + 7), QColor(Qt::red));
  EXPECT_NE(image.pixelColor(x - 1, y - 1), QColor(Qt::red));
}

// A disabled button takes the enter event without turning hot.
TEST_F(NormalButtonTest, DisabledButtonIsNeverHotAndGreysItsCaption) {
  button->SetCaption("Run");
  button->setEnabled(false);
  Hover();
  EXPECT_FALSE(button->IsHot());
  const QImage image = Grab();
  // No pixel may be pure black, and at least one must be the system shadow colour.
  bool black = false, shadow = false;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      black |= image.pixelColor(x, y) == QColor(Qt::black);
      shadow |= image.pixelColor(x, y) == GuiDrawLayer::SysShadow();
    }
  EXPECT_FALSE(black);
  EXPECT_TRUE(shadow);
}

}  // namespace
