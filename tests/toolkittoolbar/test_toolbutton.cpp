/*
 * Checks a standalone tool button placed in a plain window. The tests cover its face and frame
 * colours for each style and state, where a hot icon is drawn, how icon and caption are measured,
 * and its tooltip. They also check that a disabled button ignores hover. Hover moves the real
 * cursor onto the button and sends a mouse move. Tests end the hot state by parking the cursor
 * back in the window's corner and waiting.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

#include "toolkit/colors.h"
#include "toolkit/guitoolbutton.h"
#include "tests/support/waitfor.h"

namespace {

// An icon of the given size in one colour, so any pixel inside it can be checked.
QIcon Solid(int w, int h, const QColor& colour) {
  QPixmap pixmap(w, h);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

class ToolButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.resize(200, 100);
    button = new CGuiToolButton(&window);
    button->setGeometry(20, 20, 60, 24);
    window.move(0, 0);
    // The button covers (20,20) to (80,44), so the cursor parked at (190,90) is away from it.
    QCursor::setPos(window.mapToGlobal(QPoint(190, 90)));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  void Hover() {
    QCursor::setPos(button->mapToGlobal(QPoint(5, 5)));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
  }

  QWidget window;
  CGuiToolButton* button = nullptr;
};

TEST_F(ToolButtonTest, FaceAndFrameByStateAndStyle) {
  struct Case {
    int style;
    int theme;
    bool hot, pressed, framed;
    QColor frame, face;
    const char* what;
  };
  // Cold faces show this colour, set on the button, unchanged.
  const QColor own(200, 220, 240);
  const QColor plus10 = GuiDrawLayer::HighlightPlus10();
  const QColor border = GuiDrawLayer::GetBorderColor(kGuiStyleFlat);
  const Case cases[] = {
      {kGuiStyleFlat, 0, false, false, false, own, own, "flat cold"},
      {kGuiStyleFlat, 0, false, false, true, border, own, "flat framed"},
      {kGuiStyleFlat, 0, true, false, false, plus10, GuiDrawLayer::HighlightTintLight(), "flat hot"},
      {kGuiStyleFlat, 0, false, true, false, plus10, GuiDrawLayer::HighlightTintMedium(), "flat pressed"},
      {kGuiStyleGradient, 1, true, false, false, plus10, QColor(252, 230, 186), "themed hot"},
      {kGuiStyleGradient, 1, false, true, false, plus10, QColor(249, 200, 102), "themed pressed"},
      {kGuiStyleGradient, 0, true, false, false, plus10, GuiDrawLayer::HighlightTintLight(), "unthemed hot"},
  };
  for (const Case& c : cases) {
    // Theme state is global, so it is saved and put back after each case.
    const int savedTheme = g_bThemeActive;
    g_bThemeActive = c.theme;
    button->SetColor(own);
    button->SetStyle(c.style, true);
    button->SetFramed(c.framed);
    if (c.hot) Hover();
    ASSERT_EQ(button->IsHot(), c.hot) << c.what;
    // The pressed state is set directly, without mouse events.
    button->setDown(c.pressed);
    const QImage image = button->grab().toImage();
    // (0,12) is the middle of the 24-pixel-high left edge; (3,3) is inside the face.
    EXPECT_EQ(image.pixelColor(0, 12), c.frame) << c.what;
    EXPECT_EQ(image.pixelColor(3, 3), c.face) << c.what;
    button->setDown(false);
    g_bThemeActive = savedTheme;
    QCursor::setPos(window.mapToGlobal(QPoint(190, 90)));
    // Waits for the hot state to end so the next case starts cold.
    ASSERT_SOON(!button->IsHot());
  }
}

TEST_F(ToolButtonTest, HotIconIsLiftedOverItsShadow) {
  const QColor green(0, 160, 0);
  button->SetIcon(Solid(12, 12, green));
  Hover();
  const QImage image = button->grab().toImage();
  // Normal place: x 2 (after the frame's pixel: 3), y centred plus one.
  const int y = 1 + (22 - 12) / 2 + 1;
  EXPECT_EQ(image.pixelColor(3 - 1, y - 1), green);
  EXPECT_EQ(image.pixelColor(3 + 12, y + 12), GuiDrawLayer::GetBorderColor(kGuiStyleFlat));
}

TEST_F(ToolButtonTest, MeasuresIconAndCaption) {
  button->SetIcon(Solid(35, 36, Qt::red));
  EXPECT_EQ(button->IconSize(), QSize(35, 36));
  button->SetIcon(Solid(300, 20, Qt::red));
  // For 300, the low 8 bits give 44.
  EXPECT_EQ(button->IconSize(), QSize(300 & 0xFF, 20));  // low 8 bits only

  button->SetIcon(Solid(16, 16, Qt::red));
  button->SetCaption(QStringLiteral("Close"));
  const QFontMetrics metrics(button->font());
  // The caption is measured as the text's advance less 7, by the font height.
  EXPECT_EQ(button->CaptionSize(), QSize(metrics.horizontalAdvance("Close") - 7, metrics.height()));
  EXPECT_FALSE(button->IsFitted());
  // Sizing the button computes the fitted state.
  const QSize size = button->GetButtonSize();
  EXPECT_TRUE(button->IsFitted());
  // Icon 16 plus caption advance less 7 plus 7 gives 16 plus the advance.
  EXPECT_EQ(size.width(), 16 + metrics.horizontalAdvance("Close") - 7 + 7);
  // The height is the largest of 24, the icon's 16 and the font height.
  EXPECT_EQ(size.height(), std::max({24, 16, metrics.height()}));
}

TEST_F(ToolButtonTest, ToolTipSetAndCleared) {
  button->SetToolTip(QStringLiteral("Close"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("Close"));
  // The button is set to show its tooltip even when its window is inactive.
  EXPECT_TRUE(button->testAttribute(Qt::WA_AlwaysShowToolTips));
  // An empty string clears the tooltip.
  button->SetToolTip(QString());
  EXPECT_TRUE(button->toolTip().isEmpty());
}

TEST_F(ToolButtonTest, NoHoverWhenDisabled) {
  // A disabled button stays cold under the pointer.
  button->setEnabled(false);
  Hover();
  EXPECT_FALSE(button->IsHot());
}

}  // namespace

namespace {

// A change of the system's colours takes the button back to the light face tint,
// whatever colour it was given.
TEST_F(ToolButtonTest, ColourChangeRestoresTheLightFaceTint) {
  button->SetColor(QColor(Qt::red));
  // The notice is sent straight to the button rather than by changing any palette.
  QEvent change(QEvent::PaletteChange);  // as Qt tells a widget whose colours changed
  QApplication::sendEvent(button, &change);
  EXPECT_EQ(button->Color(), GuiDrawLayer::LightFaceTint());
}

}  // namespace
