#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <new>

#include "tests/support/scriptedservices.h"

#include "toolkit/menubar.h"
#include "toolkit/colors.h"
#include "toolkit/menuhook.h"
#include "tests/support/waitfor.h"

namespace {

// A frame holding a bar with three popups and one plain command.
class MenuFrame : public QWidget {
public:
  MenuFrame() : bar(this) {
    for (const char* title : {"&File", "Edit", "&View"}) {
      auto* popup = new QMenu(QString::fromLatin1(title), &root);
      popup->addAction(QStringLiteral("One"));
      if (QString::fromLatin1(title) == QLatin1String("Edit")) popup->addMenu(QStringLiteral("Cascade"))->addAction("x");
      popups.push_back(popup);
      root.addMenu(popup);
    }
    command = root.addAction(QStringLiteral("He&lp"));
    bar.LoadMenuBar(&root);
    resize(400, 200);
    bar.setGeometry(0, 0, 400, bar.sizeHint().height());
    show();
    activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(this));
  }
  ~MenuFrame() override { CloseAll(); }

  // Feeds a key through the frame's forwarding, as the frame's pre-translation does.
  bool Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent event(type, key, mods);
    return bar.TranslateFrameMessage(this, &event);
  }
  void AltTap() {
    Key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    Key(QEvent::KeyRelease, Qt::Key_Alt);
  }
  QMenu* OpenPopup() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  static void CloseAll() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QCoreApplication::processEvents();
  }

  QMenu root;
  CMenuBar bar;
  std::vector<QMenu*> popups;
  QAction* command = nullptr;
};

QPoint Centre(const CMenuBar& bar, int index) { return bar.Item(index)->rect.center(); }

}  // namespace

TEST(MenuBar, TitlesAreLaidOutWithTheirMnemonics) {
  MenuFrame frame;
  ASSERT_EQ(frame.bar.ItemCount(), 4);
  EXPECT_EQ(frame.bar.Kind(), GuiBarKind::MenuBar);
  EXPECT_EQ(frame.bar.BarId(), 59398);
  const QFontMetrics metrics(CMenuBar::MenuFont());
  struct Case { int index; const char* plain; QChar mnemonic; };
  const Case cases[] = {{0, "File", 'F'}, {1, "Edit", 'E'}, {2, "View", 'V'}, {3, "Help", 'l'}};
  int x = frame.bar.Insets(true, false).left();  // after the border before the titles
  for (const Case& c : cases) {
    const CMenuItem* item = frame.bar.Item(c.index);
    EXPECT_EQ(item->mnemonic, c.mnemonic) << c.plain;
    EXPECT_EQ(item->rect.width(), metrics.horizontalAdvance(QString::fromLatin1(c.plain)) + 18) << c.plain;
    EXPECT_EQ(item->rect.left(), x) << c.plain;
    EXPECT_TRUE(item->state & kMbHorz);
    x = item->rect.right() + 1;
  }
  CMenuBar empty;
  EXPECT_FALSE(empty.LoadMenuBar(nullptr));
  EXPECT_EQ(empty.ItemCount(), 0);
}

TEST(MenuBar, NarrowBarWrapsTitlesIntoRows) {
  MenuFrame frame;
  const QSize oneRow = frame.bar.CalcDynamicLayout(-1, kLmHorz);
  const int narrow = frame.bar.Item(0)->rect.width() + frame.bar.Item(1)->rect.width();
  const QSize wrapped = frame.bar.CalcDynamicLayout(narrow, kLmHorz | kLmCommit);
  EXPECT_GT(wrapped.height(), oneRow.height());
  EXPECT_EQ(frame.bar.Item(2)->rect.left(), frame.bar.Item(0)->rect.left());
  EXPECT_EQ(frame.bar.Item(2)->rect.top(), frame.bar.Item(0)->rect.bottom() + 1);
}

TEST(MenuBar, KeyboardProtocol) {
  // Each step: a key (press, or a release for Alt and F10), the expected state,
  // current title and whether the bar consumed it.
  struct Step { QEvent::Type type; int key; Qt::KeyboardModifiers mods; int state; int index; bool consumed; };
  const QEvent::Type P = QEvent::KeyPress, R = QEvent::KeyRelease;
  const Step steps[] = {
      {P, Qt::Key_Alt, Qt::AltModifier, kTrackNone, -1, true},
      {R, Qt::Key_Alt, Qt::NoModifier, kTrackButton, 0, true},     // Alt alone: first title
      {P, Qt::Key_Right, Qt::NoModifier, kTrackButton, 1, true},
      {P, Qt::Key_Left, Qt::NoModifier, kTrackButton, 0, true},
      {P, Qt::Key_Left, Qt::NoModifier, kTrackButton, 3, true},    // wraps to the last
      {P, Qt::Key_Escape, Qt::NoModifier, kTrackNone, -1, true},
      {R, Qt::Key_F10, Qt::NoModifier, kTrackButton, 0, true},
      {R, Qt::Key_F10, Qt::NoModifier, kTrackNone, -1, true},      // again: off
      {R, Qt::Key_F10, Qt::ShiftModifier, kTrackNone, -1, false},  // Shift+F10 is no menu key
      {R, Qt::Key_Alt, Qt::NoModifier, kTrackButton, 0, true},
      {P, Qt::Key_Q, Qt::NoModifier, kTrackButton, 0, true},       // no such mnemonic: swallowed
      {P, Qt::Key_Tab, Qt::NoModifier, kTrackNone, -1, false},     // any other key ends button mode
      {P, Qt::Key_Right, Qt::NoModifier, kTrackNone, -1, false},   // arrows mean nothing at rest
  };
  MenuFrame frame;
  for (const Step& s : steps) {
    SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
    EXPECT_EQ(frame.Key(s.type, s.key, s.mods), s.consumed);
    EXPECT_EQ(frame.bar.TrackingState(), s.state);
    EXPECT_EQ(frame.bar.CurrentIndex(), s.index);
  }
  EXPECT_EQ(frame.OpenPopup(), nullptr);
}

TEST(MenuBar, KeysOpenTheTitlesPopup) {
  struct Case { int key; Qt::KeyboardModifiers mods; bool fromButtonMode; int index; };
  const Case cases[] = {
      {Qt::Key_Down, Qt::NoModifier, true, 0},
      {Qt::Key_Space, Qt::NoModifier, true, 0},
      {Qt::Key_V, Qt::AltModifier, false, 2},  // Alt with a mnemonic
      {Qt::Key_E, Qt::AltModifier, false, 1},  // a caption without "&" by its first letter
      {Qt::Key_V, Qt::NoModifier, true, 2},    // mnemonic in button mode
  };
  for (const Case& c : cases) {
    MenuFrame frame;
    if (c.fromButtonMode) frame.AltTap();
    EXPECT_TRUE(frame.Key(QEvent::KeyPress, c.key, c.mods));
    EXPECT_EQ(frame.bar.TrackingState(), kTrackPopup);
    EXPECT_EQ(frame.bar.CurrentIndex(), c.index);
    EXPECT_EQ(frame.OpenPopup(), frame.popups[static_cast<size_t>(c.index)]);
    EXPECT_TRUE(frame.bar.Item(c.index)->state & kMbPressed);
    // Opened from the keyboard, so Enter runs the first item at once.
    ASSERT_TRUE(frame.OpenPopup());
    EXPECT_EQ(frame.OpenPopup()->activeAction(), frame.OpenPopup()->actions().value(0));
  }
}

TEST(MenuBar, PopupSitsUnderTheTitleAndTellsTheHook) {
  MenuFrame frame;
  frame.bar.TrackPopup(1);
  QMenu* popup = frame.OpenPopup();
  ASSERT_EQ(popup, frame.popups[1]);
  const QRect title = frame.bar.Item(1)->rect;
  // The hook's popup takes the pressed title to join it; the theme's frame lifts the popup by a pixel.
  ASSERT_NE(CNewMenuHook::Instance().HookData(popup), nullptr);
  EXPECT_EQ(CNewMenuHook::Instance().HookData(popup)->titleGap, QRect(frame.bar.mapToGlobal(title.topLeft()), title.size()));
  EXPECT_EQ(CNewMenuHook::PressedTitle(), QRect());
  // Asked for 2 rows up, it opens below the row under the title; the theme's
  // frame lifts it a pixel, onto that row, which the pressed title's frame takes.
  EXPECT_EQ(popup->pos(), frame.bar.mapToGlobal(QPoint(title.left() - 1 + 1, title.bottom() + 2 - 1)));
  EXPECT_EQ(CMenuBar::TrackingBar(), &frame.bar);

  QTest::keyClick(popup, Qt::Key_Escape);
  ASSERT_SOON_EQ(frame.bar.TrackingState(), int(kTrackNone));
  EXPECT_EQ(CMenuBar::Attachment().orientation, -1);
  EXPECT_EQ(CMenuBar::TrackingBar(), nullptr);
}

TEST(MenuBar, ArrowsInsideAPopupMoveToTheNeighbouringTitle) {
  MenuFrame frame;
  frame.bar.TrackPopup(1);  // "Edit": its entry with a cascade does not keep Right
  QMenu* popup = frame.OpenPopup();
  ASSERT_NE(popup, nullptr);
  QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Right);
  EXPECT_EQ(frame.bar.CurrentIndex(), 2);  // moved at once, before the popup closes
  ASSERT_SOON_EQ(frame.OpenPopup(), frame.popups[2]);
  EXPECT_EQ(frame.bar.CurrentIndex(), 2);
  EXPECT_EQ(frame.bar.TrackingState(), kTrackPopup);
  EXPECT_EQ(frame.OpenPopup()->activeAction(), frame.popups[2]->actions().value(0));
  QTest::keyClick(frame.OpenPopup(), Qt::Key_Left);
  ASSERT_SOON_EQ(frame.OpenPopup(), frame.popups[1]);
}

TEST(MenuBar, AltInsideAPopupDoesNotHighlightATitleOnRelease) {
  MenuFrame frame;
  EXPECT_TRUE(frame.Key(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier));
  QMenu* popup = frame.OpenPopup();
  ASSERT_NE(popup, nullptr);
  QTest::keyPress(popup, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_TRUE(frame.bar.IsAltUsed());
  MenuFrame::CloseAll();
  ASSERT_SOON_EQ(frame.bar.TrackingState(), int(kTrackNone));
  EXPECT_TRUE(frame.Key(QEvent::KeyRelease, Qt::Key_Alt));
  EXPECT_EQ(frame.bar.TrackingState(), kTrackNone);
  frame.AltTap();  // the next tap highlights again
  EXPECT_EQ(frame.bar.TrackingState(), kTrackButton);
}

TEST(MenuBar, HoverHighlightsUntilThePointerLeaves) {
  MenuFrame frame;
  QTest::mouseMove(&frame.bar, Centre(frame.bar, 2));
  EXPECT_EQ(frame.bar.TrackingState(), kTrackHot);
  EXPECT_EQ(frame.bar.CurrentIndex(), 2);
  EXPECT_TRUE(frame.bar.Item(2)->state & kMbHot);
  QCursor::setPos(frame.bar.mapToGlobal(Centre(frame.bar, 2)));
  ASSERT_TRUE(WaitForTicks(&frame.bar, 3));  // the hot timer looks, the pointer still inside
  EXPECT_EQ(frame.bar.TrackingState(), kTrackHot);
  QCursor::setPos(frame.mapToGlobal(QPoint(200, 150)));
  ASSERT_SOON_EQ(frame.bar.TrackingState(), int(kTrackNone));
  EXPECT_FALSE(frame.bar.Item(2)->state & kMbHot);
}

TEST(MenuBar, ClicksOpenPopupsAndMovingOverTitlesSwitchesThem) {
  MenuFrame frame;
  QTest::mouseClick(&frame.bar, Qt::LeftButton, {}, Centre(frame.bar, 0));
  ASSERT_EQ(frame.OpenPopup(), frame.popups[0]);
  EXPECT_EQ(frame.OpenPopup()->activeAction(), nullptr);  // a click selects no item
  // Moving onto another title while a popup is open reopens there.
  QMouseEvent move(QEvent::MouseMove, QPointF(), frame.bar.mapToGlobal(QPointF(Centre(frame.bar, 2))), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(frame.OpenPopup(), &move);
  ASSERT_SOON_EQ(frame.OpenPopup(), frame.popups[2]);
  EXPECT_EQ(frame.bar.CurrentIndex(), 2);
  // A press on the open title closes the popup without reopening.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(), frame.bar.mapToGlobal(QPointF(Centre(frame.bar, 2))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame.OpenPopup(), &press);
  ASSERT_SOON_EQ(frame.bar.TrackingState(), int(kTrackNone));
  EXPECT_EQ(frame.OpenPopup(), nullptr);
}

TEST(MenuBar, PlainCommandTitleTriggersItsCommand) {
  MenuFrame frame;
  QSignalSpy triggered(frame.command, &QAction::triggered);
  QTest::mouseClick(&frame.bar, Qt::LeftButton, {}, Centre(frame.bar, 3));
  EXPECT_EQ(triggered.count(), 1);
  EXPECT_EQ(frame.bar.TrackingState(), kTrackNone);
  EXPECT_EQ(frame.OpenPopup(), nullptr);
}

TEST(MenuBar, PaintsHotAndPressedTitles) {
  MenuFrame frame;
  frame.AltTap();  // "File" highlighted
  QImage hot = frame.bar.grab().toImage();
  const QRect file = frame.bar.Item(0)->rect;
  EXPECT_EQ(hot.pixelColor(file.left(), file.top()), GuiDrawLayer::HighlightPlus10());
  EXPECT_EQ(hot.pixelColor(file.left() + 3, file.top() + 2), GuiDrawLayer::HighlightTintLight());
  EXPECT_EQ(CMenuBar::Attachment().orientation, 0);
  EXPECT_EQ(CMenuBar::Attachment().edge, file.right() + 1 - 5);
  frame.Key(QEvent::KeyPress, Qt::Key_Escape);
  const QImage rest = frame.bar.grab().toImage();
  EXPECT_EQ(rest.pixelColor(file.left(), file.top()), GuiDrawLayer::GetFaceColor(g_nVisualStyle));
  if (qEnvironmentVariableIsSet("MENUBAR_PNG")) hot.save(qEnvironmentVariable("MENUBAR_PNG"));
}

// The maximized child's icon draws no frame of its own, hot or pressed: the face
// left of and above the icon, drawn one pixel in at its size, stays the face.
TEST(MenuBar, ChildIconDrawsNoFrame) {
  MenuFrame frame;
  CMenuIcon icon;
  icon.state = 0;
  icon.Layout(QPoint(0, 0), true);
  QPixmap picture(16, 16);
  picture.fill(Qt::darkBlue);
  icon.icon = QIcon(picture);
  for (int state : {kMbHot, kMbPressed}) {
    icon.state = state | kMbHorz;
    QImage image(icon.rect.size() + QSize(2, 2), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.Paint(painter, frame.bar);
    painter.end();
    const QColor face = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
    for (const QPoint& corner : {icon.rect.topLeft(), icon.rect.topRight(), icon.rect.bottomLeft()})
      EXPECT_EQ(image.pixelColor(corner), face) << state;
    EXPECT_EQ(image.pixelColor(icon.rect.bottomRight()), QColor(Qt::darkBlue)) << state;
  }
}

TEST(MenuBar, BarDockedOnTheLeftStacksTitlesAndOpensToTheRight) {
  MenuFrame frame;
  frame.bar.SetBarStyle(kCbrsAlignLeft);
  const QSize size = frame.bar.CalcFixedLayout(false, false);
  frame.bar.setGeometry(QRect(QPoint(0, 0), size));
  const CMenuItem* file = frame.bar.Item(0);
  const CMenuItem* edit = frame.bar.Item(1);
  EXPECT_FALSE(file->state & kMbHorz);
  EXPECT_EQ(file->rect.size(), file->size.transposed());
  EXPECT_EQ(edit->rect.topLeft(), QPoint(file->rect.left(), file->rect.bottom() + 1));
  frame.bar.TrackPopup(1);
  QMenu* popup = frame.OpenPopup();
  ASSERT_EQ(popup, frame.popups[1]);
  EXPECT_EQ(popup->pos(), frame.bar.mapToGlobal(QPoint(edit->rect.right() + 2 - 2, edit->rect.top() - 1 + 2 - 1)));
  // Up and Down move between titles in button mode of a vertical bar.
  MenuFrame::CloseAll();
  ASSERT_SOON_EQ(frame.bar.TrackingState(), int(kTrackNone));
  frame.AltTap();
  frame.Key(QEvent::KeyPress, Qt::Key_Down);
  EXPECT_EQ(frame.bar.CurrentIndex(), 1);
  frame.Key(QEvent::KeyPress, Qt::Key_Right);
  EXPECT_EQ(frame.OpenPopup(), frame.popups[1]);
}

// Docked with a gripper, the titles start after it; a floating bar has none.
TEST(MenuBar, GripperBeforeTheTitlesWhileDocked) {
  MenuFrame frame;
  frame.bar.SetGripper(true);
  frame.bar.setGeometry(0, 0, 400, frame.bar.sizeHint().height());
  EXPECT_EQ(frame.bar.Item(0)->rect.left(), 11);
  const int middle = frame.bar.height() / 2;
  struct Case {
    int style;
    QColor mark;
    int gap;  // rows below the first mark that show the face
  };
  for (const Case& c : {Case{kGuiStyleFlat, GuiDrawLayer::SysShadow(), 1},
                        Case{kGuiStyleGradient, GuiDrawLayer::GetBorderColor(kGuiStyleGradient), 2}}) {
    frame.bar.SetVisualStyle(c.style);
    const QImage image = frame.bar.grab().toImage();
    EXPECT_EQ(image.pixelColor(7, middle - 4), c.mark) << c.style;
    EXPECT_NE(image.pixelColor(7, middle - 4 + c.gap), c.mark) << c.style;
    EXPECT_EQ(image.pixelColor(3, middle), GuiDrawLayer::GetFaceColor(g_nVisualStyle)) << c.style;
  }
  frame.bar.SetVisualStyle(kGuiStyleFlat);
  EXPECT_TRUE(frame.bar.GripperArea().contains(QPoint(8, middle)));
  frame.bar.SetBarStyle(frame.bar.BarStyle() | kCbrsFloating);
  EXPECT_TRUE(frame.bar.GripperArea().isEmpty());
}

// The pressed title casts a shadow to its right, darkest next to it, fading in below
// its first 4 pixels.
TEST(MenuBar, PressedTitleCastsAShadow) {
  MenuFrame frame;
  frame.bar.TrackPopup(0);
  ASSERT_TRUE(frame.bar.Item(0)->state & kMbPressed);
  const QImage image = frame.bar.grab().toImage();
  const QRect title = frame.bar.Item(0)->rect;
  const int inner = title.right() - 3, outer = title.right();  // columns 4 and 1
  const QColor face = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
  EXPECT_EQ(image.pixelColor(inner, title.top() + 2), face);
  EXPECT_EQ(image.pixelColor(inner, title.top() + 5), GuiDrawLayer::DarkenColor(24, face));
  EXPECT_EQ(image.pixelColor(inner, title.top() + 10), GuiDrawLayer::DarkenColor(60, face));
  EXPECT_EQ(image.pixelColor(outer, title.top() + 10), GuiDrawLayer::DarkenColor(15, face));
  MenuFrame::CloseAll();
}

// Floating, the bar takes the widest arrangement that fits the requested width;
// asked for a height (its top or bottom edge dragged), the widest one at least
// as tall as asked.
TEST(MenuBar, FloatingLayoutHalvesToTheRequestedLength) {
  MenuFrame frame;
  int widths[4];
  for (int i = 0; i < 4; ++i) widths[i] = frame.bar.Item(i)->size.width();
  const int oneRow = widths[0] + widths[1] + widths[2] + widths[3];
  EXPECT_EQ(frame.bar.CalcDynamicLayout(-1, kLmHorz).width(), oneRow);
  const QSize threeAndOne = frame.bar.CalcDynamicLayout(oneRow - 1, kLmHorz | kLmCommit);
  EXPECT_EQ(threeAndOne.width(), widths[0] + widths[1] + widths[2]);
  EXPECT_EQ(frame.bar.Item(3)->rect.left(), frame.bar.Item(0)->rect.left());
  EXPECT_EQ(frame.bar.m_nMRUWidth, threeAndOne.width());
  const QSize column = frame.bar.CalcDynamicLayout(1, kLmHorz);
  EXPECT_EQ(column.width(), *std::max_element(widths, widths + 4));
  EXPECT_GT(column.height(), threeAndOne.height());
  const QSize single = frame.bar.CalcDynamicLayout(-1, kLmHorz);
  struct Case {
    int height;
    QSize size;
  };
  for (const Case& c : {Case{1, single}, Case{single.height(), single}, Case{single.height() + 1, threeAndOne},
                        Case{threeAndOne.height(), threeAndOne}, Case{column.height(), column},
                        Case{column.height() + 200, column}})
    EXPECT_EQ(frame.bar.CalcDynamicLayout(c.height, kLmHorz | kLmLengthY), c.size) << c.height;
  // Committed, the width it took is remembered, and a menu switch lays it out at that width.
  EXPECT_EQ(frame.bar.CalcDynamicLayout(column.height(), kLmHorz | kLmLengthY | kLmCommit), column);
  EXPECT_EQ(frame.bar.m_nMRUWidth, column.width());
  EXPECT_EQ(frame.bar.CalcDynamicLayout(-1, kLmHorz | kLmMruWidth), column);
}

// Leaving the pressed state repaints the title's paint area, so every pixel the pressed
// frame and its shadow change must lie inside it, or stray corners stay under the title.
TEST(MenuBar, PressedTitleDrawsOnlyInsideItsPaintArea) {
  MenuFrame frame;
  const QImage rest = frame.bar.grab().toImage();
  frame.bar.TrackPopup(1);
  ASSERT_TRUE(frame.bar.Item(1)->state & kMbPressed);
  const QImage pressed = frame.bar.grab().toImage();
  const QRect area = frame.bar.Item(1)->PaintArea();
  int changed = 0, outside = 0;
  for (int y = 0; y < rest.height(); ++y)
    for (int x = 0; x < rest.width(); ++x)
      if (rest.pixel(x, y) != pressed.pixel(x, y)) {
        ++changed;
        if (!area.contains(x, y)) ++outside;
      }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outside, 0);
  MenuFrame::CloseAll();
}

// A title at rest is its own button (control id: its place in the menu) over
// the title; lit or pressed the bar hides it and draws the title itself, and a
// press on the button opens the title's popup as the bar's press does.
TEST(MenuBar, TitlesAtRestAreTheirButtons) {
  MenuFrame frame;
  CMenuBar& bar = frame.bar;
  for (int i = 0; i < bar.ItemCount(); ++i) {
    auto* title = dynamic_cast<CMenuButton*>(bar.Item(i));
    ASSERT_TRUE(title && title->Button()) << i;
    EXPECT_EQ(title->Button()->parentWidget(), &bar);
    EXPECT_EQ(title->Button()->property("controlId").toInt(), i);
    EXPECT_EQ(title->Button()->geometry(), title->rect) << i;
    EXPECT_TRUE(title->Button()->isVisible()) << i;
  }
  auto* file = static_cast<CMenuButton*>(bar.Item(0));
  frame.AltTap();  // lit from the keyboard
  ASSERT_EQ(bar.CurrentIndex(), 0);
  EXPECT_FALSE(file->Button()->isVisible());
  frame.AltTap();
  EXPECT_TRUE(file->Button()->isVisible());

  auto* view = static_cast<CMenuButton*>(bar.Item(2));

  QTest::mouseClick(view->Button(), Qt::LeftButton, Qt::NoModifier, view->Button()->rect().center());
  EXPECT_EQ(frame.OpenPopup(), frame.popups[2]);
  EXPECT_EQ(bar.TrackingState(), kTrackPopup);
  EXPECT_FALSE(view->Button()->isVisible());
  MenuFrame::CloseAll();
  ASSERT_SOON_EQ(bar.TrackingState(), int(kTrackNone));
  EXPECT_TRUE(view->Button()->isVisible());

  // A change of the system colours: every title button takes the face colour again.
  const QPalette saved = QApplication::palette();
  QPalette changed = saved;
  changed.setColor(QPalette::Button, QColor(200, 180, 160));
  changed.setColor(QPalette::Window, QColor(200, 180, 160));
  QApplication::setPalette(changed);
  ASSERT_SOON_EQ(view->Button()->Color(), GuiDrawLayer::GetFaceColor(g_nVisualStyle));
  QApplication::setPalette(saved);
}

// Made with its creation style, the bar keeps the style's low bits and gripper
// as its bar style; docked, each border side counts 2 pixels in its margins.
TEST(MenuBar, CreationStyleGivesTheBarStyle) {
  MenuFrame frame;
  CMenuBar& bar = frame.bar;
  ASSERT_TRUE(bar.CreateEx(&frame, 0x50402804, QMargins(), 59398));
  EXPECT_EQ(bar.BarStyle(), 0x2804u);
  EXPECT_TRUE(bar.HasGripper());
  EXPECT_EQ(bar.CreationStyle(), 0x50402804u);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.InsideMargins(true, false), QMargins(7, 0, 0, 2));
  bar.SetBarStyle(bar.BarStyle() | kCbrsBorderAny);
  EXPECT_EQ(bar.InsideMargins(true, false), QMargins(9, 2, 2, 2));
  EXPECT_EQ(bar.InsideMargins(false, false), QMargins(2, 9, 2, 2));
  EXPECT_EQ(bar.Insets(true, false), QMargins(13, 6, 2, 2));
  EXPECT_EQ(bar.Insets(false, false), QMargins(3, 11, 2, 2));
}
