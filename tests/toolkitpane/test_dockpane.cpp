/*
 * Tests docking panes in a frame whose dock area is 600 x 400. They cover how a row of panes
 * shares its dock bar's extent and thickness, and where a pane's content sits inside its caption
 * and borders. They also cover what the profile stores and restores, how the caption title is
 * fitted, how the caption buttons and splitter edges answer the mouse, and how activation passes
 * between panes. Each case builds a fresh PaneFrame and docks its panes one at a time, laying out
 * after each.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "tests/support/guitestframe.h"
#include "tests/support/scriptedservices.h"

namespace {

constexpr unsigned kShown = 0x10000000;

// A frame whose inner dock area is 600 x 400 once laid out.
struct PaneFrame {
  PaneFrame() {
    // The 6 extra pixels in each direction lie outside the dock area; every expected length and
    // position below assumes the 600 x 400 inside.
    frame.resize(606, 406);
    frame.RecalcLayout();  // gives the empty dock bars their extent
  }
  // With at null the pane takes its default place on the side; with a rect the dock bar places it
  // by that rect.
  CGuiControlBar* AddPane(unsigned side, int id, QSize size, const QRect* at = nullptr) {
    auto* pane = new CGuiControlBar(id);
    pane->Create(QString("Pane %1").arg(id), kShown | kCbrsSizeDynamic, frame.DockArea());
    pane->EnableDocking(kCbrsAlignAny, frame.DockArea());
    // Both stored sizes get the same value, so the one matching the side's orientation is what
    // layout uses.
    pane->m_sizeHorz = pane->m_sizeVert = size;
    frame.Standard(side)->DockControlBar(pane, at);
    frame.RecalcLayout();  // the next pane finds this one's row by its place
    return pane;
  }
  GuiTestFrame frame;
};

}  // namespace

// The difference to the dock bar's extent is spread one pixel at a time in row order;
// a pane shorter than 27 pixels is not shrunk further; all take the row's thickness.
TEST(DockPaneLayout, RowSharesExtentAndThickness) {
  struct Case {
    unsigned side;
    QVector<int> lengths, thicknesses, expected;
  };
  // Top: 200+200+150 is 550, 50 short of 600, spread 17, 17, 16. Left: 530 against 400 is 130 too
  // many. Four rounds take 1 from each, leaving 96, 26, 396. The 26 is then under 27 and stays,
  // and the other two lose 59 each, giving 37 and 337. Bottom: one pane takes all 600.
  const Case cases[] = {
      {kCbrsAlignTop, {200, 200, 150}, {100, 150, 80}, {217, 217, 166}},
      {kCbrsAlignLeft, {100, 30, 400}, {60, 90, 70}, {37, 26, 337}},
      {kCbrsAlignBottom, {50}, {40}, {600}},
  };
  for (const Case& c : cases) {
    PaneFrame f;
    const bool vert = (c.side & kCbrsOrientVert) != 0;
    QVector<CGuiControlBar*> panes;
    for (int i = 0; i < c.lengths.size(); ++i) {
      const QSize size = vert ? QSize(c.thicknesses[i], c.lengths[i]) : QSize(c.lengths[i], c.thicknesses[i]);
      // Each after the previous one, in the first row.
      const QRect at = vert ? QRect(0, 2000, 5, 5) : QRect(2000, 0, 5, 5);
      panes.push_back(f.AddPane(c.side, 100 + i, size, i ? &at : nullptr));
    }
    // The layouts run by AddPane with fewer panes stored other sizes, so the case's lengths are
    // set again before the layout under test.
    for (int i = 0; i < panes.size(); ++i)
      panes[i]->m_sizeHorz = panes[i]->m_sizeVert = vert ? QSize(c.thicknesses[i], c.lengths[i]) : QSize(c.lengths[i], c.thicknesses[i]);
    f.frame.RecalcLayout();
    // Every pane takes the thickest request in its row: 150, 90 and 40 for the three cases.
    const int thickness = *std::max_element(c.thicknesses.begin(), c.thicknesses.end());
    int at = 0;
    for (int i = 0; i < panes.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "side " << c.side << " pane " << i);
      EXPECT_EQ(panes[i]->Length(), c.expected[i]);
      EXPECT_EQ(panes[i]->Thickness(), thickness);
      EXPECT_EQ(panes[i]->size(), vert ? QSize(thickness, c.expected[i]) : QSize(c.expected[i], thickness));
      EXPECT_EQ(vert ? panes[i]->y() : panes[i]->x(), at);
      EXPECT_EQ(panes[i]->DockBarId(), f.frame.Standard(c.side)->DockId());
      at += c.expected[i];
    }
  }
}

// The margins are a 23 pixel caption and 5 and 3 pixel borders, while the right margin depends on
// the side: 5 on the left, 2 on the right, 3 on top.
TEST(DockPaneLayout, ContentFillsClientAreaInsideCaptionAndBorders) {
  struct Case {
    unsigned side;
    QMargins margins;
  };
  const Case cases[] = {
      {kCbrsAlignLeft, {5, 23, 5, 3}},
      {kCbrsAlignRight, {5, 23, 2, 3}},
      {kCbrsAlignTop, {5, 23, 3, 3}},
  };
  for (const Case& c : cases) {
    PaneFrame f;
    CGuiControlBar* pane = f.AddPane(c.side, 7, QSize(150, 120));
    auto* hidden = new QWidget(pane);
    auto* content = new QLineEdit(pane);
    hidden->hide();
    f.frame.RecalcLayout();
    EXPECT_EQ(pane->NonClientMargins(), c.margins) << c.side;
    // While hidden children are not skipped, the hidden child is the one given the client area.
    EXPECT_EQ(hidden->geometry(), pane->rect().marginsRemoved(c.margins)) << c.side;
    pane->SetSkipHiddenChildren(true);
    // Setting the flag alone re-places the children; no further layout is run before this check.
    EXPECT_EQ(content->geometry(), pane->rect().marginsRemoved(c.margins)) << c.side;
  }
}

TEST(DockPaneProfile, SavesAndRestoresSizesAndAutoHideSide) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  // The section name joins the profile prefix and the pane's id.
  const std::string section = "Vardo-Bar5001";
  EXPECT_EQ(CGuiControlBar::ProfileSection("Vardo", 5001).toStdString(), section);

  PaneFrame f;
  CGuiControlBar* pane = f.AddPane(kCbrsAlignLeft, 5001, QSize(120, 300));  // alone: takes the 400 of its side
  pane->m_sizeHorz = QSize(310, 90);
  services.SetProfileInt(section, "Stale", 7);  // the section is written anew
  pane->SaveState("Vardo");
  EXPECT_FALSE(services.ProfileInt(section, "Stale"));
  const std::pair<const char*, int> saved[] = {{"sizeHorz.cx", 310}, {"sizeHorz.cy", 90}, {"sizeVert.cx", 120},
                                               {"sizeVert.cy", 400}, {"AutoHide", 0},     {"Aling", 0}};
  for (const auto& [name, value] : saved) EXPECT_EQ(services.ProfileInt(section, name), value) << name;

  // Missing values take their defaults; auto-hide 1 goes to the saved side's strip.
  services.SetProfileInt(section, "sizeHorz.cx", 0);
  services.SetProfileInt(section, "AutoHide", 1);
  services.SetProfileInt(section, "Aling", 0x4000);
  // No section was saved for this pane's id, so LoadState gives it the default 200 x 100.
  CGuiControlBar* other = f.AddPane(kCbrsAlignTop, 5002, QSize(10, 10));
  pane->LoadState("Vardo");
  other->LoadState("Vardo");
  // A stored zero is read back as zero, not replaced by a default.
  EXPECT_EQ(pane->m_sizeHorz, QSize(0, 90));
  EXPECT_EQ(other->m_sizeHorz, QSize(200, 100));
  EXPECT_TRUE(pane->IsAutoHide());
  // The stored "Aling" value picks the right-hand strip regardless of the pane having been docked
  // on the left.
  EXPECT_EQ(pane->AutoHideAlign(), kCbrsAlignRight);
  EXPECT_FALSE(pane->isVisibleTo(pane->parentWidget()));
  // In the strip the pane counts as floating and is hidden from its parent.
  EXPECT_TRUE(pane->IsFloating());
  ASSERT_EQ(f.frame.AutoHide(kCbrsAlignRight)->GetCount(), 1);
  EXPECT_EQ(f.frame.AutoHide(kCbrsAlignRight)->Buttons()[0]->m_hPane, pane);
  EXPECT_EQ(f.frame.AutoHide(kCbrsAlignRight)->Buttons()[0]->m_nSide, kDockBarIdRight);
  EXPECT_FALSE(pane->TakeJustHidden());  // the strip took it

  // Any other auto-hide value only clears the just-hidden flag.
  services.SetProfileInt("Vardo-Bar5002", "AutoHide", 2);
  other->LoadState("Vardo");
  EXPECT_FALSE(other->IsAutoHide());
  EXPECT_FALSE(other->TakeJustHidden());
}

TEST(DockPaneCaption, LongTitleEndsInEllipsis) {
  PaneFrame f;
  CGuiControlBar* pane = f.AddPane(kCbrsAlignTop, 9, QSize(120, 80));
  f.frame.RecalcLayout();
  pane->resize(120, 80);
  // A title that fits in 120 pixels comes back unchanged.
  EXPECT_EQ(pane->FittedTitle(), "Pane 9");
  auto* wide = new CGuiControlBar(10);
  wide->Create("A rather long title for a narrow pane", kShown, f.frame.DockArea());
  wide->resize(120, 80);
  const QString fitted = wide->FittedTitle();
  EXPECT_TRUE(fitted.endsWith("...")) << fitted.toStdString();
  // A title too long keeps a prefix of the text and ends in three dots.
  EXPECT_TRUE(QString("A rather long title for a narrow pane").startsWith(fitted.chopped(3)));
}

// Clicks on the caption buttons: close hides, auto hide moves the pane to its side's
// strip and back into that side's standard dock bar.
TEST(DockPaneCaption, ButtonsCloseAndAutoHide) {
  PaneFrame f;
  CGuiControlBar* a = f.AddPane(kCbrsAlignLeft, 1, QSize(150, 120));
  CGuiControlBar* b = f.AddPane(kCbrsAlignLeft, 2, QSize(150, 120));
  f.frame.RecalcLayout();
  // Both button rects are in pane coordinates, the same space HitTest and the mouse clicks use.
  const QPoint close = a->CloseButtonRect().center(), autoHide = a->AutoHideButtonRect().center();
  EXPECT_EQ(a->HitTest(close), kPaneHitClose);
  EXPECT_EQ(a->HitTest(autoHide), kPaneHitAutoHide);
  EXPECT_EQ(a->HitTest(QPoint(30, 10)), kPaneHitCaption);
  EXPECT_EQ(a->HitTest(QPoint(30, 60)), kPaneHitClient);

  QTest::mouseClick(a, Qt::LeftButton, {}, autoHide);
  EXPECT_TRUE(a->IsAutoHide());
  // The auto-hide button's glyph is 14 while auto-hidden and 12 once docked again.
  EXPECT_EQ(a->AutoHideButton().Glyph(), 14);
  ASSERT_EQ(f.frame.AutoHide(kCbrsAlignLeft)->GetCount(), 1);
  // Only b stays docked in the left standard bar while a sits in the strip.
  EXPECT_EQ(f.frame.Standard(kCbrsAlignLeft)->DockedBars(), QVector<CGuiBar*>{b});

  a->SetAutoHide(false);
  EXPECT_EQ(f.frame.AutoHide(kCbrsAlignLeft)->GetCount(), 0);
  EXPECT_EQ(a->DockBar(), f.frame.Standard(kCbrsAlignLeft));
  EXPECT_EQ(a->AutoHideButton().Glyph(), 12);
  EXPECT_TRUE(a->isVisibleTo(a->parentWidget()));

  // a's return moved b, so layout runs before b's close button rect is read.
  f.frame.RecalcLayout();
  QTest::mouseClick(b, Qt::LeftButton, {}, b->CloseButtonRect().center());
  EXPECT_FALSE(b->isVisibleTo(b->parentWidget()));
}

// Splitter drags: a thickness edge resizes the whole row, a length edge takes from the
// neighbours on its side but never below their minimum.
TEST(DockPaneSplitter, DragsThicknessAndLength) {
  struct Case {
    bool thicknessEdge;
    int delta;
    QVector<int> lengths;
    int thickness;
  };
  // Thickness 100 plus 30 gives 130; minus 90 would give 10 but stops at 28. A length drag of +250
  // takes 172 from pane 1, down to 28, and the remaining 78 from pane 2. A drag of −190 stops pane
  // 0 at 28 and pane 1 takes the 172 it gave.
  const Case cases[] = {
      {true, 30, {200, 200, 200}, 130},
      {true, -90, {200, 200, 200}, 28},
      {false, 50, {250, 150, 200}, 100},
      {false, 250, {450, 28, 122}, 100},
      {false, -190, {28, 372, 200}, 100},
      {false, 0, {200, 200, 200}, 100},
  };
  for (const Case& c : cases) {
    PaneFrame f;
    QVector<CGuiControlBar*> panes;
    for (int i = 0; i < 3; ++i) {
      const QRect at(2000, 0, 5, 5);
      panes.push_back(f.AddPane(kCbrsAlignTop, 20 + i, QSize(200, 100), i ? &at : nullptr));
    }
    for (CGuiControlBar* pane : panes) pane->m_sizeHorz = QSize(200, 100);
    f.frame.RecalcLayout();
    CGuiControlBar* pane = panes[0];
    // Two pixels inside the bottom or right edge, where HitTest reports the splitter edge.
    const QPoint edge = c.thicknessEdge ? QPoint(100, pane->height() - 2) : QPoint(pane->width() - 2, 50);
    EXPECT_EQ(pane->HitTest(edge), c.thicknessEdge ? kPaneHitBottom : kPaneHitRight);
    QTest::mousePress(pane, Qt::LeftButton, {}, edge);
    EXPECT_TRUE(pane->IsTracking());
    const QPoint to = edge + (c.thicknessEdge ? QPoint(0, c.delta) : QPoint(c.delta, 0));
    QTest::mouseRelease(pane, Qt::LeftButton, {}, to);
    EXPECT_FALSE(pane->IsTracking());
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(testing::Message() << "delta " << c.delta << " pane " << i);
      EXPECT_EQ(panes[i]->Length(), c.lengths[i]);
      EXPECT_EQ(panes[i]->Thickness(), c.thickness);
    }
  }
}

TEST(DockPaneCaption, ActivatingOnePaneDeactivatesTheOthers) {
  PaneFrame f;
  CGuiControlBar* a = f.AddPane(kCbrsAlignLeft, 1, QSize(150, 120));
  CGuiControlBar* b = f.AddPane(kCbrsAlignRight, 2, QSize(150, 120));
  f.frame.RecalcLayout();
  // A client point is clicked rather than the caption.
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(30, 60));  // the caption would start a modal drag
  EXPECT_TRUE(a->IsActive());
  EXPECT_FALSE(b->IsActive());
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(30, 60));
  EXPECT_TRUE(b->IsActive());
  EXPECT_FALSE(a->IsActive());
}
