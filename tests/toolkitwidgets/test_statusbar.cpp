/*
 * Checks how a CGuiStatusBar lays out and paints its panes. The fixture builds a three-pane bar: a
 * message pane with id 0, then indicator panes with ids 100 and 101. It shows the bar at 400x24
 * and pumps events, so layout and painting are done before a test reads a pane rectangle or grabs
 * pixels. Layout tests compare pane widths before and after a change. Paint tests sample single
 * pixels of a grabbed image against colours from GuiDrawLayer. TearDown puts the shared global
 * g_nVisualStyle back to flat, because tests compare against colours for the current global style.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

#include "toolkit/colors.h"
#include "toolkit/guistatusbar.h"

namespace {

class StatusBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Pane index follows array order, so PaneRect(1) is the "CAPS" pane and PaneRect(2) the "NUM"
    // pane in every test.
    const unsigned ids[] = {0, 100, 101};
    ASSERT_TRUE(bar.SetIndicators(ids, 3));
    bar.SetPaneTextById(100, "CAPS");
    bar.SetPaneTextById(101, "NUM");
    bar.resize(400, 24);
    // Without processEvents after show, the geometry and first paint may not have happened yet,
    // and PaneRect could report the pre-layout sizes.
    bar.show();
    QApplication::processEvents();
  }
  void TearDown() override { g_nVisualStyle = kGuiStyleFlat; }

  // Each call renders the widget again, so the image reflects changes made since the last grab,
  // such as SetTintedBorders.
  QImage Grab() { return bar.grab().toImage(); }

  CGuiStatusBar bar;
};

// A wider bar gives the room to the message pane; the others keep their width.
TEST_F(StatusBarTest, OnlyTheMessagePaneStretches) {
  ASSERT_EQ(bar.PaneCount(), 3);
  const QRect message = bar.PaneRect(0), caps = bar.PaneRect(1), num = bar.PaneRect(2);
  // Widening from 400 to 600 adds 200 pixels, and all 200 are expected on pane 0.
  bar.resize(600, 24);
  QApplication::processEvents();
  EXPECT_EQ(bar.PaneRect(0).width(), message.width() + 200);
  EXPECT_EQ(bar.PaneRect(1).width(), caps.width());
  EXPECT_EQ(bar.PaneRect(2).width(), num.width());
}

// The panes' text is Arial at 14 pixels: a pane grows by what the longer text
// takes in that font.
TEST_F(StatusBarTest, PaneTextSizesThePaneToTheText) {
  const int narrow = bar.PaneRect(1).width();
  ASSERT_TRUE(bar.SetPaneTextById(100, "CAPS LOCK ON"));
  QApplication::processEvents();
  EXPECT_EQ(bar.PaneText(1), "CAPS LOCK ON");
  // narrow was measured with "CAPS", so the growth must equal advance("CAPS LOCK ON") minus
  // advance("CAPS") in the same font.
  const int grown = bar.PaneRect(1).width() - narrow;
  QFont arial(QStringLiteral("Arial"));
  arial.setPixelSize(14);
  const QFontMetrics metrics(arial);
  EXPECT_EQ(grown, metrics.horizontalAdvance("CAPS LOCK ON") - metrics.horizontalAdvance("CAPS"));
  // An id that matches no pane is refused with false rather than ignored.
  EXPECT_FALSE(bar.SetPaneTextById(999, "x"));
  // Panes stay clear of the grip corner.
  EXPECT_LE(bar.PaneRect(2).right(), bar.width() - CGuiStatusBar::kGripSize);
}

TEST_F(StatusBarTest, PanesAreFramedInTheBorderColourOrTheTint) {
  const QRect pane = bar.PaneRect(1);
  // Samples the pane's left border column at the vertical centre; the second grab shows the tint
  // replacing the border colour.
  const QPoint leftEdge(pane.left(), pane.center().y());
  EXPECT_EQ(Grab().pixelColor(leftEdge), GuiDrawLayer::GetBorderColor(g_nVisualStyle));
  bar.SetTintedBorders(true);
  EXPECT_EQ(Grab().pixelColor(leftEdge), GuiDrawLayer::MenuFaceTint());
}

TEST_F(StatusBarTest, LastPaneEndsFlatAndTheTopRightStripIsFace) {
  const QImage image = Grab();
  const QRect last = bar.PaneRect(2);
  const QColor face = GuiDrawLayer::GetFaceColor(kGuiStyleFlat);
  // If the border and face colours were equal, the face checks below could not tell a missing
  // border from a drawn one.
  ASSERT_NE(GuiDrawLayer::GetBorderColor(g_nVisualStyle), face);
  // Three columns from the last pane's right edge outward are all face, so no closing border is
  // drawn there, while its left edge keeps one.
  for (int dx = 0; dx < 3; ++dx) EXPECT_EQ(image.pixelColor(last.right() + dx, last.center().y()), face) << dx;
  EXPECT_EQ(image.pixelColor(last.left(), last.center().y()), GuiDrawLayer::GetBorderColor(g_nVisualStyle));
  for (int y = 0; y < 6; ++y) EXPECT_EQ(image.pixelColor(bar.width() - 1, y), face) << y;
}

// Diagonal k of the grip ends at the right edge, k pixels below the grip's top.
TEST_F(StatusBarTest, GripLinesFollowThePatternInBothStyles) {
  // A style paired with the dark line colour its grip is expected to use.
  struct Case {
    int style;
    QColor dark;
  };
  const Case cases[] = {{kGuiStyleFlat, GuiDrawLayer::HighlightTintMedium()},
                        {kGuiStyleGradient, GuiDrawLayer::SysShadow()}};
  const QColor face = GuiDrawLayer::GetFaceColor(kGuiStyleFlat);
  for (const Case& c : cases) {
    bar.SetStyle(c.style);
    EXPECT_EQ(bar.Style(), c.style);
    const QImage image = Grab();
    const int right = bar.width() - 1;
    const int top = bar.height() - CGuiStatusBar::kGripSize;
    // Offsets repeat in fours: 0 white, 1 and 2 dark, 3 face (4 white, 5 and 6 dark, 7 face, and
    // so on); 14 breaks the run and is face.
    for (int k = 0; k < 15; ++k) {
      QColor expected = face;
      if (k == 0 || k == 4 || k == 8 || k == 12) expected = Qt::white;
      if (k == 1 || k == 2 || k == 5 || k == 6 || k == 9 || k == 10 || k == 13) expected = c.dark;
      EXPECT_EQ(image.pixelColor(right, top + k), expected) << "style " << c.style << " offset " << k;
      // The same line at its lower-left end.
      EXPECT_EQ(image.pixelColor(right - 14 + k, bar.height() - 1), expected) << k;
    }
  }
}

TEST_F(StatusBarTest, PromptsGoToTheMessagePane) {
  bar.showMessage("Open an input set");
  EXPECT_EQ(bar.currentMessage(), "Open an input set");
  // The message pane keeps more than 100 of the 400 pixels after the prompt is shown.
  EXPECT_TRUE(bar.PaneRect(0).width() > 100);
}

}  // namespace
