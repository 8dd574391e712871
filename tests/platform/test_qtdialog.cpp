/*
 * Runs the core dialog class on real Qt widgets through the Qt window factory. A template is
 * registered as a function that builds a QDialog's controls and tags each with an id using the
 * plat Make helpers; DoModal builds the window from it, exchanges data and runs the modal loop.
 * WhenShown queues a zero-delay timer before DoModal, so its actions run inside that loop against
 * the active modal widget, and they end the dialog by clicking, a key or reject. The fixture
 * registers the sample template, installs scripted services that record messages and calls, and
 * swaps in the Qt factory for the test's lifetime. Its destructor restores the previous factory.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "inputs/controls.h"
#include "platform/core/dialog.h"
#include "tests/support/scriptedservices.h"
#include "platform/qt/qtdialogwindow.h"
#include "platform/qt/qtservices.h"

namespace {

constexpr unsigned kTemplate = 9100;

void RegisterSample() {
  // The builder lays out a label, edit 100, radios 110 and 111, and OK as 1 and Cancel as 2 on one
  // grid, with the dialog as parent of each.
  plat::RegisterDialogTemplate(kTemplate, [](QDialog& d) {
    d.setWindowTitle("Sample");
    auto* grid = new QGridLayout(&d);
    grid->addWidget(plat::MakeLabel(&d, "Air (\xB5g/m\xB3):"), 0, 0);
    grid->addWidget(plat::MakeEdit(&d, 100), 0, 1);
    grid->addWidget(plat::MakeRadio(&d, "No", 110), 1, 0);
    grid->addWidget(plat::MakeRadio(&d, "Yes", 111), 1, 1);
    grid->addWidget(plat::MakeButton(&d, "&OK", 1), 2, 0);
    grid->addWidget(plat::MakeButton(&d, "&Cancel", 2), 2, 1);
  });
}

class SampleDialog : public CDialog {
public:
  SampleDialog() : CDialog(kTemplate) {}
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 100, m_value);
    DDX_Radio(pDX, {110, 111}, m_choice);
  }
  bool OnInitDialog() override {
    if (!m_title.empty()) SetWindowText(m_title);
    return true;
  }
  // Edit 100 gets background 0xFFFACD, which the first test reads back as (255, 250, 205); other
  // ids return -1.
  int OnCtlColor(int id, int /*type*/) override { return id == 100 ? 0xFFFACD : -1; }
  // Records the id of the control that had focus when F1 asked for help.
  void OnHelpInfo(int id) override { m_help = id; }
  float m_value = 0.1f;
  int m_choice = 0;
  int m_help = -1;
  std::string m_title;
};

// Runs actions against the dialog once its window is up.
void WhenShown(std::function<void(plat::QtDialogWindow&)> act) {
  // A zero-delay timer fires only once an event loop runs, here the loop DoModal starts, so the
  // dialog is up by then. An ASSERT failing inside returns only from this lambda.
  QTimer::singleShot(0, [act] {
    auto* w = dynamic_cast<plat::QtDialogWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr);
    act(*w);
  });
}

struct Fixture {
  Fixture() { RegisterSample(); }
  plat::ScriptedServices services;
  plat::ScopedServices scope{services};
  plat::QtWindowFactory factory;
  // Members initialise in declaration order, so the services are in scope and the Qt factory is
  // installed before the test body. The factory found here is what the destructor puts back.
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
  ~Fixture() { plat::SetWindowFactory(previous); }
};

TEST(QtDialog, TypingAndOkUpdateTheValues) {
  Fixture f;
  SampleDialog d;
  WhenShown([](plat::QtDialogWindow& w) {
    // The edit shows m_value as 0.1 on its coloured background. Typing 42.5, choosing Yes (index
    // 1) and clicking OK exchanges both values back.
    auto* edit = qobject_cast<QLineEdit*>(w.Control(100));
    EXPECT_EQ(edit->text(), "0.1");
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(255, 250, 205));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(w.Control(110))->isChecked());
    edit->clear();
    QTest::keyClicks(edit, "42.5");
    qobject_cast<QRadioButton*>(w.Control(111))->click();
    QTest::mouseClick(qobject_cast<QPushButton*>(w.Control(1)), Qt::LeftButton);
  });
  EXPECT_EQ(d.DoModal(), CDialog::IDOK);
  EXPECT_FLOAT_EQ(d.m_value, 42.5f);
  EXPECT_EQ(d.m_choice, 1);
}

TEST(QtDialog, BadNumberKeepsTheDialogOpenAndEscCancels) {
  Fixture f;
  SampleDialog d;
  WhenShown([](plat::QtDialogWindow& w) {
    auto* edit = qobject_cast<QLineEdit*>(w.Control(100));
    edit->setText("a lot");
    QTest::keyClick(edit, Qt::Key_Return);  // Enter is OK
    // The refused number keeps the window visible and its message is recorded. Focus is back on
    // the edit, or no widget has focus at all.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(edit->hasFocus() || !QApplication::focusWidget());
    // F1 reports help for the focused edit, id 100. Escape then cancels, so m_value keeps 0.1.
    QTest::keyClick(edit, Qt::Key_F1);
    QTest::keyClick(&w, Qt::Key_Escape);
  });
  EXPECT_EQ(d.DoModal(), CDialog::IDCANCEL);
  EXPECT_FLOAT_EQ(d.m_value, 0.1f);
  EXPECT_EQ(f.services.MessageTexts(), std::vector<std::string>{"Please enter a number."});
  EXPECT_EQ(d.m_help, 100);
}

// A window centred while hidden over a main window that is placed later (a
// window manager maximizing it) is centred over it again when it shows,
// unless it was moved in between.
TEST(QtDialog, CentredWhileHiddenIsCentredAgainWhenShown) {
  Fixture f;
  QMainWindow main;
  main.setGeometry(20, 20, 300, 220);
  main.show();
  for (bool moved : {false, true}) {
    SCOPED_TRACE(moved);
    // The main window is reset each round so both rounds start from the same placement.
    main.setGeometry(20, 20, 300, 220);
    SampleDialog host, sheet;
    // The host is modeless, has no parent and is never shown. The sheet is owned by it and centred
    // while hidden, then the main window moves and grows before the sheet shows.
    ASSERT_TRUE(host.CreateModeless(nullptr));  // a host that is never shown
    ASSERT_TRUE(sheet.CreateModeless(&host));
    sheet.CenterWindow();
    if (moved) sheet.Window()->MoveWindow(7, 9);
    main.setGeometry(120, 90, 640, 480);
    QApplication::processEvents();
    sheet.Window()->ShowWindow(true);
    auto* w = dynamic_cast<QWidget*>(sheet.Window());
    ASSERT_TRUE(w);
    // A sheet moved to (7,9) keeps that place. Otherwise its centre lands within 10 pixels
    // (Manhattan) of the main window's new frame centre.
    if (moved)
      EXPECT_EQ(w->pos(), QPoint(7, 9));
    else
      EXPECT_LE((w->geometry().center() - main.frameGeometry().center()).manhattanLength(), 10);
    sheet.DestroyWindow();
    host.DestroyWindow();
  }
}

// A title wider than the dialog's controls would be cut by the window manager.
TEST(QtDialog, WindowIsWideEnoughForItsTitle) {
  Fixture f;
  SampleDialog d;
  const std::string title = "Blood Lead vs. Media Concentration, a title longer than the controls";
  int shownWidth = 0;
  WhenShown([&](plat::QtDialogWindow& w) {
    // The width is read while the window is shown and must be at least what a message box needs
    // for the same title.
    shownWidth = w.width();
    w.reject();
  });
  d.m_title = title;
  d.DoModal();
  EXPECT_GE(shownWidth, plat::MessageBoxTitleWidth(QString::fromStdString(title)));
}

// A command from a floating toolbar (a tool window, active after the click)
// opens its dialog owned by the window the bar floats over, not by the bar.
TEST(QtDialog, DialogsFromAFloatingBarBelongToTheWindowBelow) {
  Fixture f;
  QMainWindow main;
  main.setGeometry(20, 20, 500, 400);
  main.show();
  // The bar is a frameless tool window of main, placed outside it and made active. DialogOwner
  // looks past it to main, and the modal dialog's parent is main.
  QWidget bar(&main, Qt::Tool | Qt::FramelessWindowHint);
  bar.setGeometry(600, 500, 200, 40);
  bar.show();
  QApplication::setActiveWindow(&bar);
  ASSERT_EQ(QApplication::activeWindow(), &bar);
  EXPECT_EQ(plat::DialogOwner(), &main);
  SampleDialog d;
  QWidget* owner = nullptr;
  WhenShown([&](plat::QtDialogWindow& w) {
    owner = w.parentWidget();
    w.reject();
  });
  d.DoModal();
  EXPECT_EQ(owner, &main);
}

// A list and a combo box report only what the user chooses: not what the
// dialog fills in or selects, nor the row a list makes current with the focus.
class ChoiceDialog : public CDialog {
public:
  enum { kTemplate = 9101, kCombo = 300, kList = 301 };
  ChoiceDialog() : CDialog(kTemplate) {
    // Each selection-change notice appends the control and its selection at that moment, so
    // m_choices lists every notice in order.
    for (int id : {kCombo, kList}) OnNotify(id, plat::CBN_SELCHANGE, [this, id] { m_choices.push_back({id, Window()->GetCurSel(id)}); });
  }
  void DoDataExchange(CDataExchange* pDX) override { DDX_CBString(pDX, kCombo, m_answer); }
  bool OnInitDialog() override {
    for (const char* s : {"x", "y", "z"}) Window()->AddString(kList, s);
    // This is taken before the program selects anything, giving -1 for both. The two SetCurSel
    // calls that follow are program changes and must send no notice.
    m_filled = {Window()->GetCurSel(kCombo), Window()->GetCurSel(kList)};
    Window()->SetCurSel(kList, 2);
    Window()->SetCurSel(kList, -1);
    return true;
  }
  std::string m_answer = "Maybe";  // none of the entries
  std::pair<int, int> m_filled;
  std::vector<std::pair<int, int>> m_choices;
};

TEST(QtDialog, ListsAndCombosReportOnlyTheUsersChoice) {
  Fixture f;
  plat::RegisterDialogTemplate(ChoiceDialog::kTemplate, [](QDialog& d) {
    d.setWindowTitle("Choice");
    auto* v = new QVBoxLayout(&d);
    v->addWidget(plat::MakeCombo(&d, ChoiceDialog::kCombo, {"Yes", "No"}));
    auto* list = new QListWidget(&d);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    plat::SetControlId(list, ChoiceDialog::kList);
    v->addWidget(list);
  });
  ChoiceDialog d;
  WhenShown([&d](plat::QtDialogWindow& w) {
    auto* combo = qobject_cast<QComboBox*>(w.Control(ChoiceDialog::kCombo));
    auto* list = qobject_cast<QListWidget*>(w.Control(ChoiceDialog::kList));
    // Maybe is not one of the entries, so the combo shows nothing chosen.
    EXPECT_EQ(combo->currentText(), "");  // nothing chosen shows nothing
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Tab focus makes row x the focus row without selecting it or sending a notice.
    EXPECT_EQ(w.GetCurSel(ChoiceDialog::kList), -1);
    EXPECT_TRUE(d.m_choices.empty());
    QTest::keyClick(list, Qt::Key_Down);  // from the focus's row "x" to "y"
    QApplication::processEvents();
    QTest::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents();
    w.reject();
  });
  d.DoModal();
  EXPECT_EQ(d.m_filled, (std::pair{-1, -1}));
  // Expected notices: the list moving to row 1 (y), then the combo moving from nothing to its
  // first entry, index 0.
  EXPECT_EQ(d.m_choices, (std::vector<std::pair<int, int>>{{ChoiceDialog::kList, 1}, {ChoiceDialog::kCombo, 0}}));
}

// Alt with a character is a command key in a dialog: it goes to the control
// whose mnemonic it is, and otherwise types nothing in any edit. Characters
// typed with AltGr still type, as X11 (the group switch) and Windows (Ctrl+Alt)
// report them.
TEST(QtDialog, AltWithACharacterIsACommandKeyInEveryEdit) {
  Fixture f;
  constexpr unsigned kAltTemplate = 9300;
  plat::RegisterDialogTemplate(kAltTemplate, [](QDialog& d) {
    d.setWindowTitle("Keys");
    auto* v = new QVBoxLayout(&d);
    v->addWidget(plat::MakeEdit(&d, 100));
    auto* text = new QPlainTextEdit(&d);
    plat::SetControlId(text, 101);
    v->addWidget(text);
    v->addWidget(plat::MakeCheck(&d, "&Keep", 120));
    v->addWidget(plat::MakeButton(&d, "OK", 1));
    v->addWidget(plat::MakeButton(&d, "&Cancel", 2));
  });
  CDialog d(kAltTemplate);
  WhenShown([](plat::QtDialogWindow& w) {
    // Key events sent before the window is active may not reach its edits as typing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* edit = qobject_cast<QLineEdit*>(w.Control(100));
    auto* text = qobject_cast<QPlainTextEdit*>(w.Control(101));
    const auto contents = [&](QWidget* e) { return e == edit ? edit->text() : text->toPlainText(); };
    const struct {
      Qt::Key key;
      const char* text;
      Qt::KeyboardModifiers modifiers;
      const char* typed;
    } cases[] = {
        {Qt::Key_O, "o", Qt::NoModifier, "o"},
        {Qt::Key_O, "O", Qt::ShiftModifier, "O"},
        {Qt::Key_O, "o", Qt::AltModifier, ""},  // OK has no mnemonic
        {Qt::Key_O, "O", Qt::AltModifier | Qt::ShiftModifier, ""},
        {Qt::Key_5, "5", Qt::AltModifier, ""},
        {Qt::Key_At, "@", Qt::NoModifier, "@"},
        {Qt::Key_At, "@", Qt::GroupSwitchModifier, "@"},                // AltGr on X11
        {Qt::Key_At, "@", Qt::ControlModifier | Qt::AltModifier, "@"},  // AltGr on Windows
    };
    // Every case runs in both the single-line and the plain-text edit. Plain and shifted O type,
    // and any Alt chord types nothing even without a matching mnemonic. Both AltGr reports still
    // type @.
    for (QWidget* e : {static_cast<QWidget*>(edit), static_cast<QWidget*>(text)}) {
      e->setFocus();
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(e == edit ? "line " : "text ") + c.text + " " + std::to_string(c.modifiers));
        edit->clear();
        text->clear();
        QTest::sendKeyEvent(QTest::Click, e, c.key, QString::fromLatin1(c.text), c.modifiers);
        EXPECT_EQ(contents(e), QString::fromLatin1(c.typed));
      }
      // A mnemonic still reaches its control.
      auto* keep = qobject_cast<QCheckBox*>(w.Control(120));
      const bool kept = keep->isChecked();
      edit->clear();
      text->clear();
      // Alt+K is the &Keep mnemonic; the check toggles a little after the key, so the test waits,
      // and no k is typed.
      QTest::sendKeyEvent(QTest::Click, e, Qt::Key_K, QStringLiteral("k"), Qt::AltModifier);
      EXPECT_TRUE(QTest::qWaitFor([&] { return keep->isChecked() != kept; }));  // a button's click shows first
      EXPECT_EQ(contents(e), QString());
    }
    EXPECT_TRUE(w.isVisible());
    // Alt+C from the text edit is the &Cancel mnemonic, which ends the dialog with IDCANCEL.
    QTest::sendKeyEvent(QTest::Click, text, Qt::Key_C, QStringLiteral("c"), Qt::AltModifier);
  });
  EXPECT_EQ(d.DoModal(), CDialog::IDCANCEL);
}

TEST(QtDialog, UnknownTemplateCannotBeShown) {
  Fixture f;
  CDialog d(424242);
  // An id with no registered template builds no window, so DoModal returns -1.
  EXPECT_EQ(d.DoModal(), -1);
}

constexpr unsigned kControlsTemplate = 9101;

class ControlsDialog : public CDialog {
public:
  ControlsDialog() : CDialog(kControlsTemplate) {
    plat::RegisterDialogTemplate(kControlsTemplate, [](QDialog& d) {
      d.setWindowTitle("Controls");
      auto* grid = new QGridLayout(&d);
      grid->addWidget(plat::MakeLabel(&d, "https://guidance.example/lead", 1473), 0, 0);
      QGroupBox* group = plat::MakeGroup(&d, "GI Values", 1352);
      group->setFixedSize(160, 60);
      grid->addWidget(group, 1, 0);
      QGroupBox* untitled = plat::MakeGroup(&d, "", 1353);
      untitled->setFixedSize(160, 60);
      grid->addWidget(untitled, 2, 0);
      grid->addWidget(plat::MakeButton(&d, "&OK", 1), 3, 0);
    });
  }
  bool OnInitDialog() override {
    // Subclassing at init binds the link and the two group-box objects to widgets the template
    // already made. Their handlers answer from then on.
    m_link.SubclassDlgItem(1473, this);
    m_group.SubclassDlgItem(1352, this);
    m_untitled.SubclassDlgItem(1353, this);
    return true;
  }
  CStaticLink m_link;
  CCustomGroupBox m_group, m_untitled;
};

// The hyperlink is drawn, and its cursor set, as its own handlers answer the
// window; the group boxes are painted by theirs: an etched frame half a caption
// line down, none when disabled.
TEST(QtDialog, LinkAndGroupBoxesAreDrawnByTheirHandlers) {
  Fixture f;
  ControlsDialog d;
  WhenShown([&d](plat::QtDialogWindow& w) {
    auto* link = qobject_cast<QLabel*>(w.Control(1473));
    // The link shows underlined and blue once its handler has made its font. Entering sets the
    // pointing hand, and a click turns it (128, 0, 128).
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_TRUE(d.m_link.m_bFontMade);
    EXPECT_TRUE(d.m_link.m_font.underline);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(128, 0, 128));

    for (int id : {1352, 1353}) {
      auto* group = qobject_cast<QGroupBox*>(w.Control(id));
      // h is half a caption line, where the etched top edge lies: white at (0,h), grey one pixel
      // in, black two in. With the fixed 160x60 size, (159,59) is the last pixel, on the black
      // bottom-right edge, and the untitled box draws the same frame.
      const int h = group->fontMetrics().height() / 2;
      const QImage image = group->grab().toImage();
      EXPECT_EQ(image.pixelColor(0, h), QColor(Qt::white)) << id;
      EXPECT_EQ(image.pixelColor(1, h + 1), QColor(192, 192, 192)) << id;
      EXPECT_EQ(image.pixelColor(2, h + 2), QColor(Qt::black)) << id;
      EXPECT_EQ(image.pixelColor(159, 59), QColor(Qt::black)) << id;
    }
    d.EnableControl(1352, false);
    auto* group = qobject_cast<QGroupBox*>(w.Control(1352));
    const QImage disabled = group->grab().toImage();
    const int h = group->fontMetrics().height() / 2;
    // Once disabled, neither the white top edge nor the black corner is painted.
    EXPECT_NE(disabled.pixelColor(0, h), QColor(Qt::white));
    EXPECT_NE(disabled.pixelColor(159, 59), QColor(Qt::black));
    w.reject();
  });
  d.DoModal();
  // The link click is expected to have reached the services as a ShellOpen, the last call
  // recorded.
  ASSERT_FALSE(f.services.Calls().empty());
  EXPECT_EQ(f.services.Calls().back().kind, "ShellOpen");
}

}  // namespace
