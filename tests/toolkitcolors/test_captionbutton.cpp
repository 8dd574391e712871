#include <QImage>
#include <QPainter>


#include "toolkit/captionbutton.h"
#include "toolkitcolorsfixture.h"

namespace {

constexpr int kClose = 6;  // glyph of the close button in the toolkit strip

class ToolkitCaptionButton : public ToolkitColours {
protected:
  void SetUp() override {
    ToolkitColours::SetUp();
    ASSERT_TRUE(m_button.LoadGlyphs(kGuiGlyphBitmap, 9, 10, qRgb(255, 0, 255)));
    m_button.SetData(kClose, "Close");
  }

  // Paints the button over a 20 x 20 image that starts in a colour of its own.
  QImage Paint(int state, const QColor& background, bool alternate = false) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(kUnder);
    QPainter painter(&image);
    m_button.Paint(painter, state, QRect(0, 0, 20, 20), background, alternate);
    return image;
  }

  static constexpr QRgb kUnder = qRgb(1, 2, 3);
  CGuiCaptionButton m_button;
};

TEST_F(ToolkitCaptionButton, StartsEnabledOutsideImageListModeWithAGlyphStrip) {
  CGuiCaptionButton button;
  EXPECT_TRUE(button.IsEnabled());
  EXPECT_FALSE(button.IsImageListMode());
  EXPECT_TRUE(button.m_rcButton.isNull());
  EXPECT_FALSE(button.m_ToolTip.IsWindow());  // no window is made for the tip control
  EXPECT_EQ(m_button.ImageList().GetImageCount(), 16);
  EXPECT_EQ(m_button.ToolTip(), "Close");
  EXPECT_FALSE(button.LoadGlyphs(4711, 9, 10, qRgb(255, 0, 255)));
  EXPECT_EQ(button.ImageList().GetImageCount(), 0);
}

// Fill, frame corners and glyph pixel by mode, enabled flag and state.
TEST_F(ToolkitCaptionButton, PaintByModeAndState) {
  const Rgb under = RgbOf(kUnder), bg = {10, 200, 30}, white = {255, 255, 255}, shadow = RgbOf(kShadow);
  const Rgb plus10 = {20, 46, 116}, tintLight = {199, 206, 223}, tintMedium = {183, 190, 207};
  const Rgb blended = {10 / 4, 36 / 4, 106 / 4};  // black glyph mixed 25 % with the highlight
  struct Case {
    const char* name;
    bool imageList;
    bool enabled;
    int state;
    QColor background;
    Rgb inside;       // a pixel of the fill
    Rgb topLeft;      // frame corner
    Rgb bottomRight;  // frame corner
    QPoint glyph;     // where glyph pixel (1, 1) of the close cross lands
    Rgb glyphColour;
  };
  const QColor g(10, 200, 30);
  const QPoint fixed(1 + 1, 2 + 1), centred(6 + 1, 6 + 1);
  const Case cases[] = {
      {"plain normal", false, true, 0, g, bg, bg, bg, fixed, {0, 0, 0}},
      {"plain hot", false, true, 1, g, bg, white, shadow, fixed, {0, 0, 0}},
      {"plain pressed", false, true, 2, g, bg, shadow, white, fixed, {0, 0, 0}},
      {"plain hollow hot", false, true, 1, CGuiCaptionButton::HollowBackground(), under, white, shadow, fixed, {0, 0, 0}},
      {"plain disabled", false, false, 1, g, under, under, under, fixed, {0, 0, 0}},
      {"list normal", true, true, 0, g, bg, bg, bg, centred, {0, 0, 0}},
      {"list hot", true, true, 1, g, tintLight, plus10, plus10, centred, {0, 0, 0}},
      {"list pressed", true, true, 2, g, tintMedium, plus10, plus10, centred, {0, 0, 0}},
      {"list disabled", true, false, 2, g, under, under, under, centred, blended},
  };
  for (const Case& c : cases) {
    m_button.SetImageListMode(c.imageList);
    m_button.SetEnabled(c.enabled);
    const QImage image = Paint(c.state, c.background);
    EXPECT_EQ(RgbOf(image.pixel(15, 4)), c.inside) << c.name;
    EXPECT_EQ(RgbOf(image.pixel(0, 0)), c.topLeft) << c.name;
    EXPECT_EQ(RgbOf(image.pixel(19, 19)), c.bottomRight) << c.name;
    EXPECT_EQ(RgbOf(image.pixel(c.glyph)), c.glyphColour) << c.name;
    // glyph pixel (0, 0) is transparent
    EXPECT_EQ(image.pixel(c.glyph - QPoint(1, 1)), image.pixel(15, 4)) << c.name;
  }
}

TEST_F(ToolkitCaptionButton, AlternateFlagDrawsTheNextGlyph) {
  const QImage image = Paint(0, QColor(0, 0, 0), true);
  EXPECT_EQ(RgbOf(image.pixel(2, 3)), Rgb(255, 255, 255));
}

}  // namespace
