/*
 * Tests CGradient, which fills an image with 256 colour bands between two colours and copies parts
 * of it onto a painter. Prepare and PrepareHorizontal take the two colours as RGB values. The
 * preset Prepare methods choose colours from the style argument, the palette highlight and
 * g_bThemeActive, so each case sets those first. Expected last bands are computed by LastBand
 * rather than written out, because the bands stop one step short of the end colour. Draw copies
 * nothing until a preparation has run, and a failed preset preparation keeps the image from
 * before.
 */
#include <QImage>
#include <QPainter>

#include <functional>
#include <set>

#include "toolkit/gradient.h"
#include "toolkitcolorsfixture.h"

namespace {

// Colour of the last of 256 bands from start to end: start + 255/256 of the difference.
int LastBand(int start, int end) { return static_cast<int>(start + 255.0 * (end - start) / 256.0); }
// Applies LastBand to each channel. From 0 to 255 this gives 0 + 255 * 255 / 256 = 254.0039,
// truncated to 254, which is the last row the first test expects.
Rgb LastBand(const Rgb& s, const Rgb& e) {
  return {LastBand(std::get<0>(s), std::get<0>(e)), LastBand(std::get<1>(s), std::get<1>(e)),
          LastBand(std::get<2>(s), std::get<2>(e))};
}

using ToolkitGradient = ToolkitColours;

// The test reads column 1 for the distinct colours and columns 0 and 2 for the first and last
// rows, which works only if every column of a row carries the same band. With 256 rows there is
// one band per row, and since bands 0 and 1 coincide that leaves 255 colours. With 512 rows every
// band repeats twice and there are still 255.
TEST_F(ToolkitGradient, AlwaysTwoHundredFiftySixBandsAndNeverTheEndColour) {
  struct Case {
    int height;
    int distinctRows;
    Rgb firstRow;
    Rgb lastRow;
  };
  // Bands 0 and 1 are both black. 100 rows: most bands are empty, row 0 shows
  // band 2; 512 rows: bands 2 pixels high.
  const Case cases[] = {
      {256, 255, {0, 0, 0}, {254, 254, 254}},
      {100, 100, {1, 1, 1}, {254, 254, 254}},
      {512, 255, {0, 0, 0}, {254, 254, 254}},
  };
  for (const Case& c : cases) {
    CGradient gradient(3, c.height);
    gradient.Prepare(0, 0, 0, 255, 255, 255);
    const QImage& image = gradient.Image();
    ASSERT_EQ(image.size(), QSize(3, c.height));
    std::set<QRgb> rows;
    for (int y = 0; y < c.height; ++y) rows.insert(image.pixel(1, y));
    EXPECT_EQ(static_cast<int>(rows.size()), c.distinctRows) << c.height;
    EXPECT_EQ(RgbOf(image.pixel(0, 0)), c.firstRow) << c.height;
    EXPECT_EQ(RgbOf(image.pixel(2, c.height - 1)), c.lastRow) << c.height;
    // Rows 2k and 2k+1 match, while rows 3 and 4 differ, so each two-row band begins on an even
    // row.
    if (c.height == 512) {
      for (int y = 0; y < 512; y += 2) EXPECT_EQ(image.pixel(0, y), image.pixel(0, y + 1)) << y;
      EXPECT_NE(image.pixel(0, 3), image.pixel(0, 4));
    }
  }
}

// The first three arguments set the right end and the last three set the left. Column 0 is exactly
// (0,0,255). Column 255 falls one step short of (255,128,0): 255 * 255 / 256 truncates to 254, and
// 128 * 255 / 256 = 127.5 truncates to 127.
TEST_F(ToolkitGradient, HorizontalRunsFromColourTwoAtTheLeft) {
  CGradient gradient(256, 2);
  gradient.PrepareHorizontal(255, 128, 0, 0, 0, 255);
  EXPECT_EQ(RgbOf(gradient.Image().pixel(0, 1)), Rgb(0, 0, 255));
  EXPECT_EQ(RgbOf(gradient.Image().pixel(255, 0)), Rgb(254, 127, 0));
}

// First and last band of each preset under each condition.
TEST_F(ToolkitGradient, Presets) {
  const QColor c(200, 100, 20);  // C+10 = (210, 110, 30), C+10-30 = (180, 80, 0)
  struct Case {
    const char* name;
    std::function<void(CGradient&)> prepare;
    QColor highlight;
    int themeActive;
    bool horizontal;
    Rgb start;  // first band (top, or left end of a horizontal one)
    Rgb end;    // the colour the bands run towards
  };
  const Rgb b = {183, 190, 207};  // HighlightTintMedium of the plain highlight
  // Flat and unthemed rows derive from c, with offsets of +10 and +10-30 as noted above. Face flat
  // runs from near white (250,250,249) to c minus 30, with blue held at 0. Themed gradient rows
  // use fixed colours that depend on the scheme. The hot presets give the same pair under blue and
  // under olive.
  const Case cases[] = {
      {"Face flat", [&](CGradient& g) { g.PrepareFace(kGuiStyleFlat, c); }, kBlueHighlight, 1, false, {250, 250, 249}, {170, 70, 0}},
      {"Face blue", [&](CGradient& g) { g.PrepareFace(kGuiStyleGradient, c); }, kBlueHighlight, 1, false, {222, 234, 253}, {141, 178, 223}},
      {"Face olive", [&](CGradient& g) { g.PrepareFace(kGuiStyleGradient, c); }, kOliveHighlight, 1, false, {243, 251, 221}, {179, 194, 138}},
      {"Face unthemed", [&](CGradient& g) { g.PrepareFace(kGuiStyleGradient, c); }, kBlueHighlight, 0, false, {250, 250, 249}, {170, 70, 0}},
      {"Up flat", [&](CGradient& g) { g.PrepareUp(kGuiStyleFlat, c); }, kPlainHighlight, 0, true, {210, 110, 30}, {180, 80, 0}},
      {"Up silver", [&](CGradient& g) { g.PrepareUp(kGuiStyleGradient, c); }, kSilverHighlight, 1, true, {248, 248, 250}, {165, 160, 184}},
      {"Down flat", [&](CGradient& g) { g.PrepareDown(kGuiStyleFlat, c); }, kPlainHighlight, 0, true, {180, 80, 0}, {210, 110, 30}},
      {"Down blue", [&](CGradient& g) { g.PrepareDown(kGuiStyleGradient, c); }, kBlueHighlight, 1, true, {141, 178, 223}, {222, 234, 253}},
      {"Hot flat", [](CGradient& g) { g.PrepareHot(kGuiStyleFlat); }, kPlainHighlight, 1, false, {128, 128, 128}, {98, 98, 98}},
      {"Hot gradient", [](CGradient& g) { g.PrepareHot(kGuiStyleGradient); }, kPlainHighlight, 0, false, b, {153, 160, 177}},
      {"Hot themed", [](CGradient& g) { g.PrepareHot(kGuiStyleGradient); }, kBlueHighlight, 1, false, {248, 248, 205}, {249, 200, 102}},
      {"HotHorizontal gradient", [](CGradient& g) { g.PrepareHotHorizontal(kGuiStyleGradient); }, kPlainHighlight, 0, true, {153, 160, 177}, b},
      {"HotHorizontal themed", [](CGradient& g) { g.PrepareHotHorizontal(0x8021); }, kOliveHighlight, 1, true, {248, 248, 205}, {249, 200, 102}},
      {"Selected flat", [&](CGradient& g) { g.PrepareSelected(kGuiStyleFlat, c); }, kBlueHighlight, 1, false, {180, 80, 0}, {210, 110, 30}},
      {"Selected blue", [&](CGradient& g) { g.PrepareSelected(kGuiStyleGradient, c); }, kBlueHighlight, 1, false, {216, 228, 243}, {255, 255, 255}},
      {"Selected olive", [&](CGradient& g) { g.PrepareSelected(kGuiStyleGradient, c); }, kOliveHighlight, 1, false, {233, 237, 220}, {255, 255, 255}},
      {"ReverseFace flat", [&](CGradient& g) { g.PrepareReverseFace(kGuiStyleFlat, c); }, kBlueHighlight, 1, false, {180, 80, 0}, {210, 110, 30}},
      {"ReverseFace blue", [&](CGradient& g) { g.PrepareReverseFace(kGuiStyleGradient, c); }, kBlueHighlight, 1, false, {141, 178, 223}, {222, 234, 253}},
      {"Colors, a further argument unused", [](CGradient& g) { g.PrepareColors(QColor(10, 20, 30), QColor(40, 50, 60), 7); }, kBlueHighlight, 1, false, {10, 20, 30}, {40, 50, 60}},
      {"Selected silver", [&](CGradient& g) { g.PrepareSelected(kGuiStyleGradient, c); }, kSilverHighlight, 1, false, {234, 233, 239}, {255, 255, 255}},
  };
  // Each case uses a fresh 256 x 256 image, so there is one band per row or column and the last
  // band sits at index 255.
  for (const Case& t : cases) {
    SetHighlight(t.highlight);
    g_bThemeActive = t.themeActive;
    CGradient gradient(256, 256);
    t.prepare(gradient);
    ASSERT_TRUE(gradient.IsPrepared()) << t.name;
    const QImage& image = gradient.Image();
    const QPoint last = t.horizontal ? QPoint(255, 0) : QPoint(0, 255);
    EXPECT_EQ(RgbOf(image.pixel(0, 0)), t.start) << t.name;
    EXPECT_EQ(RgbOf(image.pixel(last)), LastBand(t.start, t.end)) << t.name;
  }
}

// With visual styles on and the plain highlight, no scheme is recognised. A gradient preset then
// leaves a fresh object unprepared, and it leaves a prepared object's flat (10,20,30) bands
// untouched.
TEST_F(ToolkitGradient, ThemedPresetWithoutSchemeKeepsThePreviousBitmap) {
  g_bThemeActive = 1;
  SetHighlight(kPlainHighlight);
  CGradient fresh(8, 8);
  fresh.PrepareFace(kGuiStyleGradient, kFace);
  EXPECT_FALSE(fresh.IsPrepared());

  CGradient gradient(8, 8);
  gradient.Prepare(10, 20, 30, 10, 20, 30);
  for (const auto& prepare : std::initializer_list<std::function<void()>>{
           [&] { gradient.PrepareFace(kGuiStyleGradient, kFace); }, [&] { gradient.PrepareUp(kGuiStyleGradient, kFace); },
           [&] { gradient.PrepareDown(kGuiStyleGradient, kFace); },
           [&] { gradient.PrepareSelected(kGuiStyleGradient, kFace); }, [&] { gradient.PrepareHot(kGuiStyleGradient); },
           [&] { gradient.PrepareReverseFace(kGuiStyleGradient, kFace); },
           [&] { gradient.PrepareHotHorizontal(kGuiStyleGradient); }}) {
    prepare();
    EXPECT_EQ(RgbOf(gradient.Image().pixel(7, 7)), Rgb(10, 20, 30));
  }
}

// An unprepared gradient must leave the white target alone. After preparing 0 to 255, a 4 x 3
// patch from row 100 lands at (5,5): 100 * 255 / 256 = 99.6 truncates to 99. Pixel (8,7) comes
// from row 102 and gives 101. Pixels (9,5) and (5,8) lie just outside the patch.
TEST_F(ToolkitGradient, DrawCopiesThePreparedPartAndNothingBeforeIt) {
  QImage target(20, 20, QImage::Format_RGB32);
  target.fill(Qt::white);
  CGradient gradient(10, 256);
  {
    QPainter painter(&target);
    gradient.Draw(painter, 0, 0, 0, 0, 10, 10);
  }
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(target.pixel(x, y), qRgb(255, 255, 255));

  gradient.Prepare(0, 0, 0, 255, 255, 255);
  {
    QPainter painter(&target);
    gradient.Draw(painter, 5, 5, 2, 100, 4, 3);
  }
  EXPECT_EQ(RgbOf(target.pixel(5, 5)), Rgb(99, 99, 99));
  EXPECT_EQ(RgbOf(target.pixel(8, 7)), Rgb(101, 101, 101));
  EXPECT_EQ(target.pixel(9, 5), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(5, 8), qRgb(255, 255, 255));
}

// SetSize reports the new size at once, and the image takes that size at the next preparation.
// PrepareColors is called here without its third argument.
TEST_F(ToolkitGradient, ResizingTakesEffectAtTheNextPreparation) {
  CGradient gradient;
  gradient.SetSize(30, 40);
  EXPECT_EQ(gradient.GetSize(), QSize(30, 40));
  gradient.PrepareColors(QColor(1, 2, 3), QColor(4, 5, 6));
  EXPECT_EQ(gradient.Image().size(), QSize(30, 40));
}

}  // namespace
