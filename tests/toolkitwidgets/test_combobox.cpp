/*
 * Tests CGuiComboBoxExt: adding strings with and without history mode, and saving, loading and
 * clearing history in a profile section. It also covers the Enter key's command signal, typing
 * completion, drawn states and palette changes. ComboHistoryTest installs scripted platform
 * services for its lifetime, so the box's profile reads and writes reach them and Value reads back
 * what was stored. Keys are the given name plus an index, and the name plus "SaveCurrent" for the
 * selected entry.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/scriptedservices.h"
#include "platform/qt/qtdialogwindow.h"
#include "toolkit/colors.h"
#include "toolkit/guicombobox.h"
#include "tests/support/waitfor.h"

namespace {

const std::string kSection = kGuiComboHistorySection;

// The box's texts in list order.
QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i) items << box.itemText(i);
  return items;
}

TEST(GuiComboBoxExt, AddString) {
  struct Case {
    const char* name;
    bool history;
    QStringList before;
    QString text;
    int result;
    QStringList after;
    int current;  // -2: not checked
  };
  // Outside history mode text is appended as typed and duplicates stay. Empty text returns -1 in
  // both modes. In history mode "  abc  " is trimmed to "abc", the older "abc" at index 2 is
  // dropped, and the new one goes in at index 0 and is selected.
  const Case cases[] = {
      {"empty text", false, {"a"}, "", -1, {"a"}, -2},
      {"empty text in history", true, {"a"}, "", -1, {"a"}, -2},
      {"appended as typed", false, {"a"}, " b ", 1, {"a", " b "}, -2},
      {"duplicates kept outside history", false, {"a"}, "a", 1, {"a", "a"}, -2},
      {"history trims, moves to the top, drops the older one", true, {"x", "y", "abc", "z"}, "  abc  ", 0,
       {"abc", "x", "y", "z"}, 0},
      {"history new entry", true, {"x"}, "w", 0, {"w", "x"}, 0},
      {"history on an empty list", true, {}, "w", 0, {"w"}, 0},
  };
  for (const Case& c : cases) {
    // A new box for each case, so no case sees another's items.
    CGuiComboBoxExt box;
    box.addItems(c.before);
    box.SetHistoryMode(c.history);
    EXPECT_EQ(box.AddString(c.text), c.result) << c.name;
    EXPECT_EQ(Items(box), c.after) << c.name;
    if (c.current != -2) {
      EXPECT_EQ(box.currentIndex(), c.current) << c.name;
    }
  }
}

class ComboHistoryTest : public ::testing::Test {
protected:
  plat::ScriptedServices services;
  // Members are built in declaration order, so the services exist before the scope installs them.
  // The box is destroyed before the scope ends.
  plat::ScopedServices scope{services};
  CGuiComboBoxExt box;

  std::optional<std::string> Value(const std::string& name) { return services.ProfileString(kSection, name); }
};

TEST_F(ComboHistoryTest, LoadStopsAtTheFirstMissingIndex) {
  services.SetProfileString(kSection, "Find0", "alpha");
  services.SetProfileString(kSection, "Find1", "beta");
  // With "Find2" missing, loading stops after index 1 and never reaches "Find3".
  services.SetProfileString(kSection, "Find3", "delta");
  box.LoadHistory("Find", false);
  EXPECT_EQ(Items(box), QStringList({"alpha", "beta"}));
}

TEST_F(ComboHistoryTest, LoadedCurrentEntryBecomesFirstAndSelectedInHistoryMode) {
  services.SetProfileString(kSection, "Find0", "alpha");
  services.SetProfileString(kSection, "Find1", "beta");
  // In history mode the stored current entry is moved to the front and selected.
  services.SetProfileString(kSection, "FindSaveCurrent", "beta");
  box.SetHistoryMode(true);
  box.LoadHistory("Find", true);
  EXPECT_EQ(Items(box), QStringList({"beta", "alpha"}));
  EXPECT_EQ(box.currentIndex(), 0);
}

TEST_F(ComboHistoryTest, SaveWritesEntriesInListOrderAndTheCurrentOne) {
  box.addItems({"a", "b", "c"});
  box.setCurrentIndex(1);
  box.SaveHistory("Find", true);
  EXPECT_EQ(Value("Find0"), "a");
  EXPECT_EQ(Value("Find1"), "b");
  EXPECT_EQ(Value("Find2"), "c");
  EXPECT_EQ(Value("FindSaveCurrent"), "b");

  // Saved and loaded back into a fresh box, the list is the same.
  CGuiComboBoxExt other;
  other.LoadHistory("Find", false);
  EXPECT_EQ(Items(other), QStringList({"a", "b", "c"}));
}

TEST_F(ComboHistoryTest, SaveAskedForACurrentEntryWithoutOneLeavesTheOldValuesCleared) {
  services.SetProfileString(kSection, "Find0", "old");
  box.addItems({"a", "b"});
  // With no current entry, saving leaves "Find0" and "Find1" absent and "FindSaveCurrent" empty,
  // including the old value.
  box.setCurrentIndex(-1);
  box.SaveHistory("Find", true);
  EXPECT_EQ(Value("Find0"), std::nullopt);
  EXPECT_EQ(Value("Find1"), std::nullopt);
  EXPECT_EQ(Value("FindSaveCurrent"), "");
}

TEST_F(ComboHistoryTest, SaveDoesNothingWithoutANameOrEntries) {
  box.SaveHistory("Find", true);
  box.addItems({"a"});
  box.SaveHistory("", true);
  // An empty list, or an empty name, makes no call to the services at all.
  EXPECT_TRUE(services.Calls().empty());
}

TEST_F(ComboHistoryTest, ClearEmptiesTheValuesAndTheList) {
  box.addItems({"a", "b"});
  box.SaveHistory("Find", false);
  box.ClearHistory("Find");
  EXPECT_EQ(box.count(), 0);
  EXPECT_EQ(Value("Find0"), std::nullopt);
  EXPECT_EQ(Value("Find1"), std::nullopt);
  EXPECT_EQ(Value("FindSaveCurrent"), "");
}

// A profile that cannot be written.
class ReadOnlyProfile : public plat::ScriptedServices {
public:
  // Every profile write fails.
  bool WriteProfileString(const std::string&, const std::string&, const std::string&) override { return false; }
};

TEST(GuiComboBoxExt, ClearWithAnUnwritableProfileChangesNothing) {
  ReadOnlyProfile services;
  plat::ScopedServices scope(services);
  CGuiComboBoxExt box;
  box.addItems({"a", "b"});
  // The failed writes leave the list as it was.
  box.ClearHistory("Find");
  EXPECT_EQ(box.count(), 2);
}

TEST(GuiComboBoxExt, EnterAddsTheTextAndSendsTheCommand) {
  QWidget parent;
  auto* box = new CGuiComboBoxExt(&parent);
  // The id set here is the one the Command signal carries.
  plat::SetControlId(box, 2185);
  box->SetHistoryMode(true);
  box->addItems({"one", "two"});
  QSignalSpy spy(box, &CGuiComboBoxExt::Command);
  box->lineEdit()->setText("three");
  // In history mode Return adds the typed text at the top, selects it and emits Command once.
  QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 2185);
  EXPECT_EQ(Items(*box), QStringList({"three", "one", "two"}));
  EXPECT_EQ(box->currentIndex(), 0);
}

TEST(GuiComboBoxExt, TypingCompletesWithTheRestSelected) {
  CGuiComboBoxExt box;
  box.addItems({"Beta", "Alpha", "Alpine"});
  QLineEdit* edit = box.lineEdit();
  edit->clear();
  // "al" matches "Alpha", the first item in list order that starts with it. The typed part stays,
  // the rest "pha" is selected, and the cursor stays after the typed letters.
  QTest::keyClicks(edit, "al");
  EXPECT_EQ(edit->text(), "alpha");
  EXPECT_EQ(edit->selectedText(), "pha");
  EXPECT_EQ(edit->cursorPosition(), 2);
  // The typed "pi" replaces the selection, giving "alpi", which completes to "alpine".
  QTest::keyClicks(edit, "pi");
  EXPECT_EQ(edit->text(), "alpine");
  EXPECT_EQ(edit->selectedText(), "ne");
  // Deleting the completion does not bring it back.
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "alpi");
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(edit->text(), "alpix");
  // A text that was entered before does not keep the next typing from completing.
  QTest::keyClick(edit, Qt::Key_Return);
  edit->clear();
  QTest::keyClicks(edit, "a");
  EXPECT_EQ(edit->text(), "alpha");
}

TEST(GuiComboBoxExt, DrawStates) {
  QWidget window;
  window.resize(300, 60);
  auto* box = new CGuiComboBoxExt(&window);
  // Neither the box nor its edit takes focus, so focus cannot change the drawn states.
  box->setFocusPolicy(Qt::NoFocus);
  box->lineEdit()->setFocusPolicy(Qt::NoFocus);
  box->setGeometry(10, 10, 200, 24);
  box->addItems({"a", "b"});
  window.move(0, 0);
  QCursor::setPos(QPoint(290, 55));  // in the window, away from the box
  window.show();
  QApplication::processEvents();

  const QColor face = box->FaceColor();
  const QColor plus10 = GuiDrawLayer::HighlightPlus10();
  // Samples taken from new grabs: 4 pixels below the drop button's centre, and rows 1 and 0 a
  // third of the way across.
  auto button = [&] { return box->grab().toImage().pixelColor(box->DropButtonRect().center() + QPoint(0, 4)); };
  auto innerFrame = [&] { return box->grab().toImage().pixelColor(box->width() / 3, 1); };
  auto outerFrame = [&] { return box->grab().toImage().pixelColor(box->width() / 3, 0); };

  EXPECT_EQ(box->State(), CGuiComboBoxExt::kNormal);
  EXPECT_EQ(button(), face);
  EXPECT_EQ(innerFrame(), face);
  EXPECT_EQ(outerFrame(), face);

  QCursor::setPos(box->mapToGlobal(QPoint(5, 5)));
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)));
  QApplication::sendEvent(box, &enter);
  // When hot, the inner frame row turns highlight while the outer row keeps the face colour.
  EXPECT_EQ(box->State(), CGuiComboBoxExt::kHot);
  EXPECT_EQ(button(), GuiDrawLayer::HighlightTintLight());
  EXPECT_EQ(innerFrame(), plus10);
  EXPECT_EQ(outerFrame(), face);

  // A click on the drop button opens the popup and sets the pressed state. Closing the popup with
  // the pointer still over the box returns it to hot.
  QTest::mouseClick(box, Qt::LeftButton, {}, box->DropButtonRect().center());
  EXPECT_EQ(box->State(), CGuiComboBoxExt::kPressed);
  EXPECT_EQ(button(), GuiDrawLayer::HighlightTintMedium());
  box->hidePopup();
  EXPECT_EQ(box->State(), CGuiComboBoxExt::kHot);

  // The hot state ends once the pointer has left.
  QCursor::setPos(window.mapToGlobal(QPoint(290, 55)));
  ASSERT_SOON_EQ(box->State(), CGuiComboBoxExt::kNormal);
  EXPECT_EQ(button(), face);
}

TEST(GuiComboBoxExt, ColourChangesRefreshTheFaceUnlessTurnedOff) {
  CGuiComboBoxExt box;
  // Starting highlight and shadow colours of a new box.
  EXPECT_EQ(box.HighlightColor(), QColor(250, 250, 240));
  EXPECT_EQ(box.ShadowColor(), QColor(128, 128, 128));
  EXPECT_EQ(box.DrawLayer().BitmapWidth(), GuiToolkitBitmap(kGuiGlyphBitmap).width());
  box.SetColor(QColor(1, 2, 3));
  // With refresh off, palette changes update highlight and shadow from the Light and Dark roles
  // but leave the face colour.
  box.SetColorRefresh(false);
  // A change of the system colours: the highlight and shadow follow, the face not.
  // (Qt tells the widgets only once the event loop runs: the notice is sent here.)
  const QPalette system = QApplication::palette();
  QPalette changed = system;
  changed.setColor(QPalette::Light, QColor(240, 241, 242));
  changed.setColor(QPalette::Dark, QColor(90, 91, 92));
  QApplication::setPalette(changed);
  QEvent notice(QEvent::ApplicationPaletteChange);
  QApplication::sendEvent(&box, &notice);
  EXPECT_EQ(box.HighlightColor(), QColor(240, 241, 242));
  EXPECT_EQ(box.ShadowColor(), QColor(90, 91, 92));
  EXPECT_EQ(box.FaceColor(), QColor(1, 2, 3));
  QApplication::setPalette(system);
  QApplication::sendEvent(&box, &notice);
  EXPECT_EQ(box.ShadowColor(), QColor(128, 128, 128));
  QPalette palette = box.palette();
  palette.setColor(QPalette::Window, QColor(9, 9, 9));
  // Changing the box's own palette also leaves the face alone while refresh is off.
  box.setPalette(palette);
  EXPECT_EQ(box.FaceColor(), QColor(1, 2, 3));
  box.SetColorRefresh(true);
  palette.setColor(QPalette::Window, QColor(8, 8, 8));
  box.setPalette(palette);
  // With refresh on, the next palette change resets the face to the current global style's face
  // colour.
  EXPECT_EQ(box.FaceColor(), GuiDrawLayer::GetFaceColor(g_nVisualStyle));
}

}  // namespace
