/*
 * Checks the colour helpers and painting routines of GuiDrawLayer against fixed pixel values. Each
 * test starts from the palette that ToolkitColours puts in place, with the plain highlight and
 * visual styles off. Cases then change the highlight, the face or g_bThemeActive, because the
 * results depend on those and not only on the arguments. Painting tests draw into a QImage filled
 * with a marker colour, so a pixel left untouched stands apart from a drawn one. Each table row
 * streams a name or colour into its failure, so one bad row is identified while the other rows
 * still run.
 */
#include <QImage>
#include <QPainter>

#include <functional>
#include <string>

#include "toolkitcolorsfixture.h"

namespace {

TEST_F(ToolkitColours, TintFollowsTheShiftAndLift) {
  struct Case {
    QColor source;
    int k;
    double f;
    Rgb expected;
  };
  // Some rows give the fixture's derived colours: grey 128 with 2 and 0.8 gives ShadowTint's
  // (77,77,77), kFace with 2 and 0.018 gives FaceTintSubtle's (252,251,249), and LightFaceTint's
  // (220,217,211) with 0 and 0.51 gives MenuFaceTint's (238,235,229).
  const Case cases[] = {
      {QColor(0, 0, 128), 2, 0.14, {192, 192, 224}},
      {QColor(128, 128, 128), 2, 0.8, {77, 77, 77}},
      {QColor(212, 208, 200), 2, 0.018, {252, 251, 249}},
      {QColor(220, 217, 211), 0, 0.51, {238, 235, 229}},
      {QColor(0, 0, 0), 3, 0.0, {255, 255, 255}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RgbOf(GuiDrawLayer::Tint(c.source, c.k, c.f)), c.expected) << c.source.name().toStdString();
}

// The expected values hold only under the fixture's default palette. HighlightPlus10 is the plain
// highlight (10,36,106) with 10 added to each channel, giving (20,46,116).
TEST_F(ToolkitColours, DerivedColoursOfTheClassicScheme) {
  struct Case {
    const char* name;
    // Holding each helper as a std::function lets one loop call helpers of different names.
    std::function<QColor()> fn;
    Rgb expected;
  };
  const Case cases[] = {
      {"HighlightPlus10", GuiDrawLayer::HighlightPlus10, {20, 46, 116}},
      {"LightFaceTint", GuiDrawLayer::LightFaceTint, {220, 217, 211}},
      {"MenuFaceTint", GuiDrawLayer::MenuFaceTint, {238, 235, 229}},
      {"HighlightTintLight", GuiDrawLayer::HighlightTintLight, {199, 206, 223}},
      {"HighlightTintMedium", GuiDrawLayer::HighlightTintMedium, {183, 190, 207}},
      {"HighlightTintDark", GuiDrawLayer::HighlightTintDark, {130, 133, 142}},
      {"ShadowTint", GuiDrawLayer::ShadowTint, {77, 77, 77}},
      {"FaceTintSubtle", GuiDrawLayer::FaceTintSubtle, {252, 251, 249}},
      {"ButtonHighlightColor", GuiDrawLayer::ButtonHighlightColor, {255, 255, 255}},
      {"DarkGreyColor", GuiDrawLayer::DarkGreyColor, {102, 102, 102}},
  };
  for (const Case& c : cases) EXPECT_EQ(RgbOf(c.fn()), c.expected) << c.name;
}

// Each channel gets 10 and keeps only its low eight bits: 250 + 10 = 260 wraps to 4, 245 + 10
// gives 255 exactly, and 0 gives 10. A channel that stopped at 255 would show red as 255 and fail.
TEST_F(ToolkitColours, HighlightPlus10WrapsEachChannelToEightBits) {
  SetHighlight(QColor(250, 245, 0));
  EXPECT_EQ(RgbOf(GuiDrawLayer::HighlightPlus10()), Rgb(4, 255, 10));
}

// Amounts of 60, 15 and 0 are checked. An amount of 0 gives back the colour unchanged, and a
// channel that is 0 stays 0.
TEST_F(ToolkitColours, DarkenColorRoundsToTheNearest) {
  EXPECT_EQ(RgbOf(GuiDrawLayer::DarkenColor(60, QColor(200, 100, 0))), Rgb(153, 76, 0));
  EXPECT_EQ(RgbOf(GuiDrawLayer::DarkenColor(15, QColor(255, 255, 255))), Rgb(240, 240, 240));
  EXPECT_EQ(RgbOf(GuiDrawLayer::DarkenColor(0, QColor(1, 2, 3))), Rgb(1, 2, 3));
}

// Only the face varies here. The last row differs from grey 192 in green alone and is not
// recognised, so every channel must match.
TEST_F(ToolkitColours, ClassicGreyIsGrey191Or192OrBlue216) {
  const std::pair<QColor, bool> cases[] = {
      {QColor(192, 192, 192), true}, {QColor(191, 191, 191), true}, {QColor(236, 233, 216), true},
      {QColor(212, 208, 200), false}, {QColor(192, 191, 192), false},
  };
  for (const auto& [face, grey] : cases) {
    SetSystemColours(face, kShadow, kButtonHighlight, kPlainHighlight);
    EXPECT_EQ(GuiDrawLayer::IsClassicGrey(), grey) << face.name().toStdString();
  }
}

// (49,106,196) is one step of blue away from kBlueHighlight and gives no scheme, so recognition
// wants an exact match and not the nearest one.
TEST_F(ToolkitColours, SchemeIsRecognisedFromTheHighlight) {
  const std::pair<QColor, GuiColorScheme> cases[] = {
      {kBlueHighlight, GuiColorScheme::Blue},
      {kOliveHighlight, GuiColorScheme::Olive},
      {kSilverHighlight, GuiColorScheme::Silver},
      {kPlainHighlight, GuiColorScheme::None},
      {QColor(49, 106, 196), GuiColorScheme::None},
  };
  for (const auto& [highlight, scheme] : cases) {
    SetHighlight(highlight);
    EXPECT_EQ(GuiDrawLayer::Scheme(), scheme) << highlight.name().toStdString();
  }
}

// Face and border colour by scheme, visual styles and style.
TEST_F(ToolkitColours, FaceAndBorderColours) {
  const Rgb face = RgbOf(kFace), shadow = RgbOf(kShadow);
  struct Case {
    const char* scheme;
    QColor highlight;
    int themeActive;
    int style;
    Rgb face;
    Rgb border;
  };
  // With styles off, every style keeps the system face, and the border is the shadow except under
  // silver. With styles on, kGuiStyleGradient and 0x8021 take the scheme's face, but only
  // kGuiStyleGradient changes the border. With no scheme, the gradient border is HighlightPlus10.
  const Case cases[] = {
      // visual styles off: the system face for every style
      {"blue", kBlueHighlight, 0, kGuiStyleFlat, face, shadow},
      {"blue", kBlueHighlight, 0, kGuiStyleGradient, face, shadow},
      {"blue", kBlueHighlight, 0, 0x8021, face, shadow},
      {"silver", kSilverHighlight, 0, kGuiStyleGradient, face, {124, 120, 141}},
      {"none", kPlainHighlight, 0, kGuiStyleGradient, face, shadow},
      // visual styles on
      {"blue", kBlueHighlight, 1, kGuiStyleFlat, face, shadow},
      {"blue", kBlueHighlight, 1, kGuiStyleGradient, {173, 201, 243}, {59, 116, 207}},
      {"olive", kOliveHighlight, 1, kGuiStyleGradient, {220, 222, 185}, {157, 170, 122}},
      {"silver", kSilverHighlight, 1, kGuiStyleGradient, {231, 227, 241}, {124, 120, 141}},
      {"silver", kSilverHighlight, 1, kGuiStyleFlat, face, shadow},
      {"none", kPlainHighlight, 1, kGuiStyleGradient, face, {20, 46, 116}},
      {"blue", kBlueHighlight, 1, 0x8021, {173, 201, 243}, shadow},
  };
  for (const Case& c : cases) {
    SetHighlight(c.highlight);
    // g_bThemeActive is a global, so each row sets it, and TearDown resets it to 0 after the test.
    g_bThemeActive = c.themeActive;
    const std::string what = std::string(c.scheme) + " themed " + std::to_string(c.themeActive) + " style " +
                             std::to_string(c.style);
    EXPECT_EQ(RgbOf(GuiDrawLayer::GetFaceColor(c.style)), c.face) << what;
    EXPECT_EQ(RgbOf(GuiDrawLayer::GetBorderColor(c.style)), c.border) << what;
  }
}

TEST_F(ToolkitColours, CheckMarkIsTwoPolylinesWithoutTheirEndPixels) {
  QImage image(12, 12, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    GuiDrawLayer::DrawCheckMark(painter, 0, 0, 12, 12);  // m = 6
  }
  const auto black = [&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); };
  // upper stroke (1,7) -> (3,10) -> (11,3); lower stroke (1,6) -> (3,9) -> (11,2)
  for (const QPoint p : {QPoint(1, 7), QPoint(3, 10), QPoint(1, 6), QPoint(3, 9), QPoint(10, 3), QPoint(10, 2)})
    EXPECT_TRUE(black(p.x(), p.y())) << p.x() << "," << p.y();
  // (11,3) and (11,2) are the last vertices of the two strokes, and they must stay white while
  // (10,3) and (10,2) are black: each polyline stops one pixel short of its end. The other points
  // lie just off the strokes.
  for (const QPoint p : {QPoint(11, 3), QPoint(11, 2), QPoint(0, 6), QPoint(3, 11), QPoint(6, 2)})
    EXPECT_FALSE(black(p.x(), p.y())) << p.x() << "," << p.y();
}

// A new layer has no glyphs loaded but still reports the strip size: 16 times 9 pixels wide and 9
// high.
TEST_F(ToolkitColours, DrawLayerHasAnEmptyGlyphListAndTheGlyphStripSize) {
  GuiDrawLayer layer;
  EXPECT_EQ(layer.Glyphs().GetImageCount(), 0);
  EXPECT_EQ(layer.BitmapWidth(), 16 * 9);
  EXPECT_EQ(layer.BitmapHeight(), 9);
  EXPECT_GT(layer.ThumbWidth(), 0);
}

}  // namespace

namespace {

// Gives the red channel of a grey of that level after DarkenColor. The shadow test can then state
// an expected pixel as an amount of darkening instead of a raw number.
int DarkOf(int channel, int amount) { return qRed(GuiDrawLayer::DarkenColor(amount, QColor(channel, channel, channel)).rgb()); }

// The popup's shadow: two pixels right of and below it, over what lies beneath,
// the inner pixel darker, fading in along each edge; the popup and the two corners
// the shadow leaves out stay as they were.
TEST_F(ToolkitColours, MenuShadowDarkensWhatLiesBeneathAlongTwoEdges) {
  // The 22 x 12 under image covers the popup plus two pixels to the right and below, all of it
  // grey 200. The canvas starts at (1,2,3), so any pixel the shadow leaves alone reads 1 in red.
  QImage under(22, 12, QImage::Format_RGB32);
  under.fill(qRgb(200, 200, 200));
  QImage canvas(30, 20, QImage::Format_RGB32);
  canvas.fill(qRgb(1, 2, 3));
  const QRect popup(5, 4, 20, 10);
  {
    QPainter painter(&canvas);
    GuiDrawLayer::DrawMenuShadow(painter, popup, under);
  }
  // Coordinates are relative to the popup's top-left corner at (5,4). Columns 20 and 21 are the
  // shadow's columns, and rows 10 and 11 are its rows.
  auto at = [&](int x, int y) { return qRed(canvas.pixel(popup.left() + x, popup.top() + y)); };
  EXPECT_EQ(at(0, 0), 1);    // inside the popup: untouched
  EXPECT_EQ(at(20, 0), 1);   // the right edge starts two pixels down
  EXPECT_EQ(at(0, 10), 1);   // the bottom edge two pixels right
  EXPECT_EQ(at(20, 9), DarkOf(200, 30));  // inner column, faded in
  EXPECT_EQ(at(21, 9), DarkOf(200, 15));  // outer column
  EXPECT_GT(at(20, 2), at(20, 9));        // lighter where it fades in
  EXPECT_EQ(at(9, 10), DarkOf(200, 30));
  EXPECT_EQ(at(9, 11), DarkOf(200, 15));
  EXPECT_EQ(at(21, 11), DarkOf(200, 15));  // the corner
  // Canvas column 27 is one past the second shadow column, so the shadow is exactly two pixels
  // wide.
  EXPECT_EQ(qRed(canvas.pixel(popup.left() + 22, popup.top() + 5)), 1);  // beyond the shadow
}

// The layer's glyph list is of a bitmap this program lacks: its helpers draw nothing
// and give no icon; an icon of a toolkit bitmap is 16 x 16.
TEST_F(ToolkitColours, GlyphHelpersOfTheDrawLayer) {
  GuiDrawLayer layer;
  QImage canvas(40, 20, QImage::Format_RGB32);
  canvas.fill(qRgb(1, 2, 3));
  {
    QPainter painter(&canvas);
    // The layer is asked to paint over the whole 40 x 20 canvas. Every pixel must still be the
    // fill colour, and the ASSERT stops the test at the first one that changed.
    layer.DrawGlyphAtEnd(painter, canvas.rect(), true);
  }
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) ASSERT_EQ(canvas.pixel(x, y), qRgb(1, 2, 3));
  EXPECT_TRUE(layer.GetIcon(0).isNull());
  // LoadIconLib takes a bitmap number. The glyph strip gives an icon whose first size is 16 x 16,
  // and 4242 gives a null icon.
  EXPECT_EQ(GuiDrawLayer::LoadIconLib(kGuiGlyphBitmap).availableSizes().value(0), QSize(16, 16));
  EXPECT_TRUE(GuiDrawLayer::LoadIconLib(4242).isNull());
}

}  // namespace
