#include <gtest/gtest.h>

#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

#include "tests/support/guitestframe.h"
#include "toolkit/colors.h"

#include <functional>
#include <utility>

// A docking pane in auto-hide state reduced to what the strips ask of it, so that
// the strips' own rules can be checked case by case; the real pane meets the strips
// in the frame tests.
class TestPane : public IGuiAutoHidePane {
public:
  TestPane(const QString& title, QWidget* frame, const QIcon& icon = QIcon()) : widget(frame) {
    widget.setWindowTitle(title);
    widget.setWindowIcon(icon);
    widget.setGeometry(150, 100, 80, 80);
    widget.hide();
  }
  QWidget* PaneWidget() const override { return const_cast<QWidget*>(&widget); }
  bool TakeAutoHideSwitch() override { return std::exchange(switched, false); }
  unsigned RememberedAlign() const override { return align; }
  int DockBarId() const override { return dockBarId; }
  bool IsSplitterDragging() const override { return dragging; }
  void OpenAnimated() override { ++opened; widget.show(); }
  void CloseAnimated() override { ++closed; widget.hide(); }
  void HideDelayed() override { ++hiddenDelayed; widget.hide(); }

  QWidget widget;
  bool switched = false;
  unsigned align = 0;
  int dockBarId = kDockBarIdLeft;
  bool dragging = false;
  int opened = 0, closed = 0, hiddenDelayed = 0;
};

namespace {

QIcon Icon16() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::red);
  return QIcon(pixmap);
}

}  // namespace

// With no auto-hidden pane the auto-hide strips take no room and the side strips keep
// a 3-pixel face-coloured margin inside the edge dock bars.
TEST(SideStrips, MarginWithoutAutoHiddenPanes) {
  GuiTestFrame frame;
  frame.show();
  frame.RecalcLayout();
  const QRect inside = frame.InsideEdge();
  EXPECT_EQ(frame.Central(), inside.adjusted(3, 3, -3, -3));
  const QImage image = frame.grab().toImage();
  const QColor face = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
  struct Case {
    unsigned side;
    QRect geometry;
  };
  const Case cases[] = {
      {kCbrsAlignTop, QRect(inside.left(), inside.top(), inside.width(), 3)},
      {kCbrsAlignBottom, QRect(inside.left(), inside.bottom() - 2, inside.width(), 3)},
      {kCbrsAlignLeft, QRect(inside.left(), inside.top() + 3, 3, inside.height() - 6)},
      {kCbrsAlignRight, QRect(inside.right() - 2, inside.top() + 3, 3, inside.height() - 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    EXPECT_TRUE(frame.AutoHide(c.side)->isHidden());
    EXPECT_EQ(frame.AutoHide(c.side)->BarId(), kGuiStripId);
    CGuiDockToolBar* side = frame.Side(c.side);
    EXPECT_EQ(side->BarId(), kGuiStripId);
    EXPECT_EQ(side->WindowStyle(), kGuiStripWindowStyle | kGuiStripSizingBorder);  // a window of sizing border
    EXPECT_EQ(side->geometry(), c.geometry);
    EXPECT_EQ(image.pixelColor(c.geometry.center()), face);
    EXPECT_EQ(side->FaceColor(), face);
  }
}

// The strips carry the sizing-border bit only in a frame the user can resize by its
// border.
TEST(SideStrips, SizingBorderBitFollowsTheFrame) {
  struct Case {
    const char* name;
    std::function<void(QWidget&)> make;
    unsigned sizing;
  };
  const Case cases[] = {
      {"resizable", [](QWidget&) {}, kGuiStripSizingBorder},
      {"fixed size", [](QWidget& w) { w.setFixedSize(600, 400); }, 0},
      {"frameless", [](QWidget& w) { w.setWindowFlag(Qt::FramelessWindowHint); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGuiFrameWnd frame;
    c.make(frame);
    frame.EnableDocking();
    for (unsigned side : {kCbrsAlignTop, kCbrsAlignBottom, kCbrsAlignLeft, kCbrsAlignRight}) {
      EXPECT_EQ(frame.SideStrip(side)->WindowStyle(), kGuiStripWindowStyle | c.sizing);
      EXPECT_EQ(frame.AutoHideStrip(side)->WindowStyle(), kGuiStripHiddenWindowStyle | c.sizing);
    }
  }
}

TEST(SideStrips, FixedLayoutIsThickness) {
  CGuiDockToolBar side;
  CGuiDockToolBarEx autoHide;
  EXPECT_EQ(side.CalcFixedLayout(true, true), QSize(32767, 3));
  EXPECT_EQ(side.CalcFixedLayout(true, false), QSize(3, 32767));
  EXPECT_EQ(autoHide.CalcFixedLayout(true, true), QSize(32767, 24));
  EXPECT_EQ(autoHide.CalcFixedLayout(true, false), QSize(24, 32767));
}

// The first auto-hide strip makes the two shared fonts; the others reuse them.
TEST(AutoHideStrips, FirstStripMakesSharedFonts) {
  CGuiDockToolBarEx::ResetSharedFonts();
  QWidget parent;
  CGuiDockToolBarEx first, second;
  EXPECT_EQ(CGuiDockToolBarEx::SharedFonts(), nullptr);
  ASSERT_TRUE(first.Create(&parent, kCbrsAlignTop));
  const GuiStripFonts* fonts = CGuiDockToolBarEx::SharedFonts();
  ASSERT_NE(fonts, nullptr);
  const int generation = fonts->generation;
  ASSERT_TRUE(second.Create(&parent, kCbrsAlignLeft, true));
  EXPECT_EQ(CGuiDockToolBarEx::SharedFonts(), fonts);
  EXPECT_EQ(fonts->generation, generation);
  EXPECT_EQ(second.WindowStyle(), kGuiStripHiddenWindowStyle | kGuiStripSizingBorder);
  EXPECT_EQ(fonts->vert.family().toLower(), "verdana");
  EXPECT_EQ(fonts->vert.pointSizeF(), fonts->horz.pointSizeF());
  EXPECT_EQ(fonts->textOffset, (fonts->lineHeight - fonts->menuFontHeight) / 2);
  EXPECT_GE(fonts->lineHeight, 16);
}

// Buttons start 20 pixels in, 4 more for the first; 2 apart across, 8 apart down.
TEST(AutoHideStrips, ButtonRectangles) {
  const QVector<int> lengths{62, 62};  // 16-pixel icon + 40-pixel title + 6
  const QVector<QRect> horz = GuiDockButtonRects(true, QSize(400, 24), lengths);
  ASSERT_EQ(horz.size(), 2);
  EXPECT_EQ(horz[0], QRect(QPoint(24, 0), QPoint(86, 22)).adjusted(0, 0, -1, -1));
  EXPECT_EQ(horz[1], QRect(QPoint(88, 0), QPoint(150, 22)).adjusted(0, 0, -1, -1));
  const QVector<QRect> vert = GuiDockButtonRects(false, QSize(24, 300), lengths);
  ASSERT_EQ(vert.size(), 2);
  EXPECT_EQ(vert[0], QRect(QPoint(0, 24), QPoint(22, 86)).adjusted(0, 0, -1, -1));
  EXPECT_EQ(vert[1], QRect(QPoint(0, 94), QPoint(22, 156)).adjusted(0, 0, -1, -1));
}

// The button's side comes from the remembered alignment right after the switch to
// auto-hide (clearing the flag), else from the dock bar that holds the pane.
TEST(AutoHideStrips, ButtonSide) {
  struct Case {
    bool switched;
    unsigned align;
    int side;
  };
  const Case cases[] = {
      {true, kCbrsAlignTop, kDockBarIdTop},     {true, kCbrsAlignRight, kDockBarIdRight},
      {true, kCbrsAlignBottom, kDockBarIdBottom}, {true, kCbrsAlignLeft, kDockBarIdLeft},
      {true, 0, kDockBarIdLeft},                {false, kCbrsAlignTop, kDockBarIdRight},
  };
  for (const Case& c : cases) {
    GuiTestFrame frame;
    TestPane pane("Pane", frame.DockArea());
    pane.switched = c.switched;
    pane.align = c.align;
    pane.dockBarId = kDockBarIdRight;
    frame.AutoHide(kCbrsAlignTop)->AddButton(&pane);
    ASSERT_EQ(frame.AutoHide(kCbrsAlignTop)->GetCount(), 1);
    EXPECT_EQ(frame.AutoHide(kCbrsAlignTop)->Buttons()[0]->m_nSide, c.side);
    EXPECT_FALSE(pane.switched);
  }
}

// Adding shows the strip and gives it room; buttons are laid out along it; removing
// closes the gap and hides the strip when it is empty.
TEST(AutoHideStrips, AddAndRemoveButtons) {
  for (unsigned sideAlign : {kCbrsAlignTop, kCbrsAlignLeft}) {
    SCOPED_TRACE(sideAlign);
    GuiTestFrame frame;
    frame.show();
    CGuiDockToolBarEx* strip = frame.AutoHide(sideAlign);
    const QRect before = frame.Central();
    TestPane a("Alpha", frame.DockArea(), Icon16()), b("Beta pane", frame.DockArea());
    strip->AddButton(&a);
    strip->AddButton(&b);
    ASSERT_EQ(strip->GetCount(), 2);
    EXPECT_FALSE(strip->isHidden());
    const bool horz = sideAlign == kCbrsAlignTop;
    EXPECT_EQ(frame.Central(), horz ? before.adjusted(0, 24, 0, 0) : before.adjusted(24, 0, 0, 0));

    const QFontMetrics metrics(CGuiDockToolBarEx::SharedFonts()->horz);
    CDockButton* first = strip->Buttons()[0];
    CDockButton* second = strip->Buttons()[1];
    EXPECT_EQ(first->m_cxIcon, 16);
    EXPECT_EQ(second->m_cxIcon, 0);
    EXPECT_EQ(first->m_strText, "Alpha");
    const int lenA = 16 + metrics.horizontalAdvance("Alpha") + 6;
    const int lenB = metrics.horizontalAdvance("Beta pane") + 6;
    const QVector<QRect> expected = GuiDockButtonRects(horz, strip->size(), {lenA, lenB});
    EXPECT_EQ(first->geometry(), expected[0]);
    EXPECT_EQ(second->geometry(), expected[1]);
    EXPECT_EQ(first->m_rcButton, expected[0]);
    EXPECT_TRUE(first->isVisible());

    strip->RemoveButton(&a);
    ASSERT_EQ(strip->GetCount(), 1);
    EXPECT_EQ(strip->Buttons()[0]->geometry(), GuiDockButtonRects(horz, strip->size(), {lenB})[0]);
    strip->RemoveButton(&b);
    EXPECT_EQ(strip->GetCount(), 0);
    EXPECT_TRUE(strip->isHidden());
    EXPECT_EQ(frame.Central(), before);
  }
}

// A flat button: face fill, border frame, and the edge against the frame side in the
// face colour.
TEST(AutoHideStrips, ButtonPainting) {
  for (unsigned sideAlign : {kCbrsAlignTop, kCbrsAlignBottom, kCbrsAlignLeft, kCbrsAlignRight}) {
    SCOPED_TRACE(sideAlign);
    GuiTestFrame frame;
    frame.show();
    TestPane pane("Output", frame.DockArea(), Icon16());
    frame.AutoHide(sideAlign)->AddButton(&pane);
    CDockButton* button = frame.AutoHide(sideAlign)->Buttons()[0];
    const QImage image = button->grab().toImage();
    if (qEnvironmentVariableIsSet("STRIPS_PNG"))
      frame.grab().save(QString("/tmp/strips_%1.png").arg(sideAlign));
    const QRect r = image.rect();
    const QColor face = GuiDrawLayer::GetFaceColor(kGuiStyleFlat);
    const QColor border = GuiDrawLayer::GetBorderColor(kGuiStyleFlat);
    // Away from the title, which may run over the edge of a vertical button.
    const QPoint mids[4] = {QPoint(r.left() + 2, r.top()), QPoint(r.left() + 2, r.bottom()),
                            QPoint(r.left(), r.top() + 2), QPoint(r.right(), r.top() + 2)};
    const unsigned order[4] = {kCbrsAlignTop, kCbrsAlignBottom, kCbrsAlignLeft, kCbrsAlignRight};
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(image.pixelColor(mids[i]), order[i] == sideAlign ? face : border) << i;
    EXPECT_EQ(image.pixelColor(r.left() + 3, r.top() + 3), QColor(Qt::red));  // the icon
  }
}

// Hovering a button opens its pane (hiding any other open one) and starts the close
// timer; a tick with the cursor elsewhere closes it again. Hovering an open pane's
// button closes it.
TEST(AutoHideStrips, HoverOpensAndTimerCloses) {
  GuiTestFrame frame;
  frame.show();
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) GTEST_SKIP() << "no active window on this platform";
  TestPane a("Alpha", frame.DockArea()), b("Beta", frame.DockArea());
  frame.AutoHide(kCbrsAlignLeft)->AddButton(&a);
  frame.AutoHide(kCbrsAlignBottom)->AddButton(&b);
  b.widget.show();
  CDockButton* button = frame.AutoHide(kCbrsAlignLeft)->Buttons()[0];
  QCursor::setPos(button->mapToGlobal(button->rect().center()));
  QMouseEvent move(QEvent::MouseMove, QPointF(button->rect().center()),
                   QPointF(button->mapToGlobal(button->rect().center())), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(button, &move);
  EXPECT_EQ(a.opened, 1);
  EXPECT_EQ(b.hiddenDelayed, 1);
  EXPECT_TRUE(button->m_bHover);
  EXPECT_TRUE(button->CloseTimerActive());

  // Over the button, or dragging a splitter: the pane stays.
  button->OnTimer();
  a.dragging = true;
  QCursor::setPos(frame.mapToGlobal(QPoint(390, 290)));
  button->OnTimer();
  EXPECT_EQ(a.closed, 0);
  EXPECT_TRUE(button->CloseTimerActive());

  a.dragging = false;
  button->OnTimer();
  EXPECT_EQ(a.closed, 1);
  EXPECT_FALSE(button->m_bHover);
  EXPECT_FALSE(button->CloseTimerActive());

  a.widget.show();  // opened another way
  QApplication::sendEvent(button, &move);
  EXPECT_EQ(a.closed, 2);
  EXPECT_FALSE(button->CloseTimerActive());
}
