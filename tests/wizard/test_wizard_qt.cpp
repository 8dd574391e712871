// The beginner wizard on real Qt windows over a started main frame: the wizard
// stays owned by the frame (so a window manager keeps it above) on every path,
// and whenever it is gone the frame's bars are back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <functional>

#include "app/beginnerwizard.h"
#include "app/vardowinapp.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/soil2.h"
#include "tests/support/fakewindow.h"
#include "platform/qt/qtdialogwindow.h"
#include "runs/runmodelbeginner.h"
#include "views/richtext.h"
#include "resources/ids.h"
#include "tests/inputs/media_fixture.h"
#include "tests/support/whenmodal.h"

namespace {

void Click(plat::QtDialogWindow& w, int id) { qobject_cast<QAbstractButton*>(w.Control(id))->click(); }

struct WizardOnFrame : ::testing::Test {
  WizardOnFrame() {
    folder.Services().SetModuleFolder(folder.Path(""));
    RegisterDialogTemplates();
    InstallWizardHooks(app);
    app.InitInstance({});
  }
  ~WizardOnFrame() override { app.DestroyMainFrame(); }

  CMainFrame& Frame() { return *app.m_pMainFrame; }
  QWidget* Sheet() {
    CBeginnerWizzard* host = app.m_pBeginnerWizard.get();
    return host && host->m_pMasterDlg ? dynamic_cast<QWidget*>(host->m_pMasterDlg->Window()) : nullptr;
  }
  bool BarsShown() { return Frame().ToolBar()->isVisibleTo(&Frame()) && Frame().MenuBar().isVisibleTo(&Frame()); }
  // Shown, and owned by the frame: its window is transient for the frame's.
  void ExpectAboveTheFrame(const char* step) {
    SCOPED_TRACE(step);
    QWidget* sheet = Sheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->parentWidget(), &Frame());
    ASSERT_TRUE(sheet->windowHandle());
    EXPECT_EQ(sheet->windowHandle()->transientParent(), Frame().windowHandle());
    EXPECT_FALSE(BarsShown());
  }
  void GoToCalculatePage() {
    CMasterDlg& sheet = *app.m_pBeginnerWizard->m_pMasterDlg;
    while (!sheet.m_pCalculatePage->m_bActive) sheet.OnWizardNext();
  }

  CMasterDlg& Master() { return *app.m_pBeginnerWizard->m_pMasterDlg; }
  plat::QtDialogWindow& Window(CDialog& d) { return *dynamic_cast<plat::QtDialogWindow*>(d.Window()); }
  QLineEdit* Edit(CDialog& page, int id) { return qobject_cast<QLineEdit*>(Window(page).Control(id)); }
  // Next as the user presses it, until the page is shown.
  void NextTo(CNewWizPage& page) {
    for (int i = 0; i < 10 && !page.m_bActive; ++i) Click(Window(Master()), CNewWizDialog::ID_WIZNEXT);
    ASSERT_TRUE(page.m_bActive);
  }
  std::string LastMessage() {
    const std::vector<std::string> texts = folder.Services().MessageTexts();
    return texts.empty() ? std::string() : texts.back();
  }

  ShippedFolder folder;
  plat::QtWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};
  CVARDOwinApp app;
};

TEST_F(WizardOnFrame, CancelledResultChoiceKeepsTheWizardAboveTheFrame) {
  app.OnCommand(res::ID_BEGINNER_WIZARD);
  ExpectAboveTheFrame("started");
  GoToCalculatePage();
  WhenModal("Run the Model", [&](plat::QtDialogWindow& w) {
    WhenModal("Show Results As...", [](plat::QtDialogWindow& choice) { Click(choice, 2); });
    Click(w, 1223);
  });
  app.m_pBeginnerWizard->m_pMasterDlg->m_pCalculatePage->OnOK();
  ExpectAboveTheFrame("result choice cancelled");

  // A chosen result ends the wizard and brings the bars back.
  WhenModal("Run the Model", [&](plat::QtDialogWindow& w) {
    WhenModal("Show Results As...", [](plat::QtDialogWindow& choice) { Click(choice, 1); });
    Click(w, 1223);
  });
  app.m_pBeginnerWizard->m_pMasterDlg->m_pCalculatePage->OnOK();
  EXPECT_FALSE(Sheet() && Sheet()->isVisible());
  EXPECT_TRUE(BarsShown());
}

// The beginner run keeps the text result it opened; from then on each of its
// text results first closes every open result window.
TEST_F(WizardOnFrame, BeginnerTextResultClosesTheOthersOnceOneWasOpened) {
  g_pBeginnerTextDoc = nullptr;  // as the process starts
  folder.Write("Output/Other.txt", "other");
  ASSERT_TRUE(app.OpenDocumentFile(folder.Path("Output/Other.txt")));
  const auto runWithText = [&] {
    app.OnCommand(res::ID_BEGINNER_WIZARD);
    GoToCalculatePage();
    WhenModal("Run the Model", [&](plat::QtDialogWindow& w) {
      WhenModal("Show Results As...", [](plat::QtDialogWindow& choice) { Click(choice, 1); });  // the text
      Click(w, 1223);
    });
    Master().m_pCalculatePage->OnOK();
  };
  const auto windows = [&] { return Frame().MdiArea()->subWindowList().size(); };
  runWithText();
  EXPECT_EQ(windows(), 2);  // the other result stays
  ASSERT_TRUE(Frame().ActiveChild());
  EXPECT_EQ(g_pBeginnerTextDoc, Frame().ActiveChild()->Document());
  runWithText();
  EXPECT_EQ(windows(), 1);
  EXPECT_EQ(g_pBeginnerTextDoc, Frame().ActiveChild()->Document());
}

TEST_F(WizardOnFrame, EndWizardAndTheCloseButtonBringTheBarsBack) {
  for (int closeButton : {0, 1}) {
    app.OnCommand(res::ID_BEGINNER_WIZARD);
    ExpectAboveTheFrame("started");
    if (closeButton)
      Sheet()->close();
    else
      Click(*dynamic_cast<plat::QtDialogWindow*>(Sheet()), 2);  // End Wizard
    EXPECT_FALSE(Sheet() && Sheet()->isVisible()) << closeButton;
    EXPECT_TRUE(BarsShown()) << closeButton;
  }
}

TEST_F(WizardOnFrame, ResetAllBuildsANewWizardAboveTheFrame) {
  app.OnCommand(res::ID_BEGINNER_WIZARD);
  // The old window is watched, not remembered by its address: the new one may
  // be built where the old one lay.
  const QPointer<QWidget> old = Sheet();
  ASSERT_TRUE(old);
  app.m_pBeginnerWizard->m_pMasterDlg->OnResetAll();
  for (int i = 0; i < 20 && old; ++i) QApplication::processEvents();
  ASSERT_FALSE(old);
  ExpectAboveTheFrame("rebuilt");
}

// A value a page refuses keeps the page shown with what was typed, the refused
// field taken up again with its text selected (a check about two fields takes
// up none); Next goes on once it is mended, and Back refuses the same way.
TEST_F(WizardOnFrame, PageThatRefusesItsValueStaysShown) {
  struct Case {
    CNewWizPage* (*page)(CMasterDlg&);
    int option;  // clicked first, 0 for none
    int beside;  // an edit typed into first, 0 for none
    const char* besideText;
    int edit;
    const char* refused;
    const char* message;
    const char* mended;
    bool oneField = true;
  };
  const auto soil = [](CMasterDlg& m) -> CNewWizPage* { return m.m_pSoilPage.get(); };
  const auto air = [](CMasterDlg& m) -> CNewWizPage* { return m.m_pAirPage.get(); };
  const auto diet = [](CMasterDlg& m) -> CNewWizPage* { return m.m_pDietPage.get(); };
  const auto gi = [](CMasterDlg& m) -> CNewWizPage* { return m.m_pGiBioPage.get(); };
  const Case cases[] = {
      {soil, 0, 0, "", CSoil2::IDC_CONST_SOIL, "12x", "Please enter a number.", "300"},
      {soil, 0, 0, "", CSoil2::IDC_CONST_SOIL, "9100.5",
       "Constant outdoor soil concentration may not be\ngreater than 9100.000 \xB5g/g or less than 0.0", "9100"},
      {air, 0, 0, "", 1153, "1e30",
       "The outdoor air lead concentration\nfor age range 0 to 1 year(s)\nmay not exceed 240.000 or be less than 0.000",
       "0.2"},
      {diet, CDiet::IDC_YES, CDiet::kAlternateIds[7], "50", CDiet::kAlternateIds[5], "60",  // game, fish
       "Total Percent (%) for fish and game animals\nmay not be greater than 100.000", "40", false},
      {gi, CGiBio::IDC_ADVANCED_YES, 0, "", CGiBio::IDC_HALF_SATURATION, "0",
       "The half saturation level\nmay not be equal or less than 0.000", "100"},
  };
  for (const Case& c : cases) {
    app.OnCommand(res::ID_BEGINNER_WIZARD);
    CNewWizPage& page = *c.page(Master());
    NextTo(page);
    SCOPED_TRACE(c.refused);
    if (c.option) Click(Window(page), c.option);
    if (c.beside) {
      Edit(page, c.beside)->selectAll();
      QTest::keyClicks(Edit(page, c.beside), c.besideText);
    }
    QLineEdit* edit = Edit(page, c.edit);
    edit->selectAll();
    QTest::keyClicks(edit, c.refused);

    for (int button : {CNewWizDialog::ID_WIZNEXT, CNewWizDialog::ID_WIZBACK}) {
      folder.Services().Clear();
      edit->deselect();
      Click(Window(Master()), button);
      EXPECT_EQ(LastMessage(), c.message) << button;
      EXPECT_TRUE(page.m_bActive && dynamic_cast<QWidget*>(page.Window())->isVisible()) << button;
      EXPECT_EQ(edit->text().toStdString(), c.refused) << button;
      if (c.oneField) {
        EXPECT_EQ(Window(page).focusWidget(), edit) << button;
        EXPECT_EQ(edit->selectedText(), edit->text()) << button;
      }
      if (!page.m_bActive) break;
    }
    edit->selectAll();
    QTest::keyClicks(edit, c.mended);
    Click(Window(Master()), CNewWizDialog::ID_WIZNEXT);
    EXPECT_FALSE(page.m_bActive);
    Click(Window(Master()), 2);  // End Wizard
  }
}

// The soil/dust working file: the dust and soil options, the weighting, the
// dust and soil of each year, the ingestion, the constant dust and soil and the
// multiple source average.
std::string SoilFile(int dustOption, const char* weighting, const char* yearDust, const char* constantDust) {
  std::string soil = "\r\n\r\n\r\n" + std::to_string(dustOption) + "\r\n0\r\n" + weighting + "\r\n";
  for (int i = 0; i < 7; ++i) (soil += yearDust) += "\r\n";
  for (int i = 0; i < 7; ++i) soil += "200\r\n";
  soil += "0.085\r\n0.135\r\n0.135\r\n0.135\r\n0.1\r\n0.09\r\n0.085\r\n";
  return soil + constantDust + "\r\n200\r\n150\r\n";
}

// A loaded value the page refuses in a field it disables cannot be mended
// there: after the message, Next and Back go on as from any page, and the
// refused page writes nothing. The same kind of value in a field the page lets
// the user edit keeps the page shown.
TEST_F(WizardOnFrame, PageGoesOnPastARefusalItCannotMend) {
  using Page = CNewWizPage* (*)(CMasterDlg&);
  const Page soil = [](CMasterDlg& m) -> CNewWizPage* { return m.m_pSoilPage.get(); };
  const Page dust = [](CMasterDlg& m) -> CNewWizPage* { return m.m_pDustPage.get(); };
  const Page air = [](CMasterDlg& m) -> CNewWizPage* { return m.m_pAirPage.get(); };
  const Page diet = [](CMasterDlg& m) -> CNewWizPage* { return m.m_pDietPage.get(); };
  std::string indoorAir = ShippedDefault("Air");
  indoorAir.replace(indoorAir.find("\r\n30\r\n"), 6, "\r\n150\r\n");
  const char* const weightMessage = "The soil/dust weight factor may not be\ngreater than 100.0 or less than 0";
  const char* const constantDustMessage =
      "Constant indoor dust concentration may not be\ngreater than 27000.000 \xB5g/g or less than 0.0";
  const char* const yearDustMessage =
      "Dust concentration may not be\ngreater than 27000.000 \xB5g/g or less than 0.0\nfor age range 0 to 1 year(s)";
  const struct {
    const char* what;
    const char* file;
    std::string contents;
    Page page;
    int button;
    Page shown;  // the page shown after the message
    const char* message;
  } cases[] = {
      {"indoor air, Next", "Air.tmp", indoorAir, air, CNewWizDialog::ID_WIZNEXT, diet,
       "The indoor air lead concentration (%) may not exceed 100.000"},
      {"indoor air, Back", "Air.tmp", indoorAir, air, CNewWizDialog::ID_WIZBACK, dust,
       "The indoor air lead concentration (%) may not exceed 100.000"},
      {"weighting on the soil page", "Soil.tmp", SoilFile(0, "150", "150", "150"), soil, CNewWizDialog::ID_WIZNEXT,
       dust, weightMessage},
      {"weighting on the dust page", "Soil.tmp", SoilFile(0, "150", "150", "150"), dust, CNewWizDialog::ID_WIZNEXT,
       air, weightMessage},
      {"constant dust on the soil page", "Soil.tmp", SoilFile(0, "45", "150", "30000"), soil,
       CNewWizDialog::ID_WIZNEXT, dust, constantDustMessage},
      // Mendable here: the page stays. The soil page leaves the dust of each
      // year to edit when the dust is given per year.
      {"constant dust on the dust page", "Soil.tmp", SoilFile(0, "45", "150", "30000"), dust,
       CNewWizDialog::ID_WIZBACK, dust, constantDustMessage},
      {"dust per year on the soil page", "Soil.tmp", SoilFile(1, "45", "30000", "150"), soil,
       CNewWizDialog::ID_WIZNEXT, soil, yearDustMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write(c.file, c.contents);
    app.OnCommand(res::ID_BEGINNER_WIZARD);
    CNewWizPage& page = *c.page(Master());
    // On the way, through pages that refuse nothing of these files.
    for (int i = 0; i < 10 && !page.m_bActive; ++i) Master().OnWizardNext();
    ASSERT_TRUE(page.m_bActive);
    folder.Services().Clear();
    Click(Window(Master()), c.button);
    EXPECT_EQ(LastMessage(), c.message);
    CNewWizPage* shown = c.shown(Master());
    EXPECT_TRUE(shown->m_bActive && dynamic_cast<QWidget*>(shown->Window())->isVisible());
    if (shown != &page) {
      EXPECT_FALSE(dynamic_cast<QWidget*>(page.Window())->isVisible());
    }
    EXPECT_EQ(folder.Read(c.file), c.contents);  // nothing written
    Click(Window(Master()), 2);  // End Wizard
  }
}

// The outdoor-soil page under per-year soil and dust from the multiple source
// analysis: the soil edit keeps each key typed while the average follows it.
TEST_F(WizardOnFrame, SoilPageKeepsWhatIsTypedKeyByKey) {
  std::string soil = "\r\n\r\n\r\n2\r\n1\r\n45\r\n";
  for (const char* v : {"150", "200"})
    for (int i = 0; i < 7; ++i) (soil += v) += "\r\n";
  soil += "0.085\r\n0.135\r\n0.135\r\n0.135\r\n0.1\r\n0.09\r\n0.085\r\n200\r\n200\r\n150\r\n";
  folder.Write("Soil.tmp", soil);
  app.OnCommand(res::ID_BEGINNER_WIZARD);
  CNewWizPage& page = *Master().m_pSoilPage;
  NextTo(page);
  QLineEdit* first = Edit(page, CSoil2::IDC_SOIL_FIRST);
  ASSERT_TRUE(first->isEnabled());
  first->selectAll();
  QTest::keyClicks(first, "250.5");  // household dust 0.7 x 250.5 + 10 = 185.35; mean (185.35 + 6 x 150) / 7
  EXPECT_EQ(first->text().toStdString(), "250.5");
  EXPECT_EQ(Edit(page, CSoil2::IDC_MSA_AVERAGE)->text().toStdString(), "155.05");
  Click(Window(Master()), 2);
}

// Back from the calculation page shows the page before it and starts no run
// or search; the page's own OK starts them.
TEST_F(WizardOnFrame, BackFromTheCalculationPageStartsNothing) {
  for (int choice : {CCalculateBeginner::IDC_RISK, CCalculateBeginner::IDC_PRG}) {
    app.OnCommand(res::ID_BEGINNER_WIZARD);
    CNewWizPage& page = *Master().m_pCalculatePage;
    NextTo(page);
    Click(Window(page), choice);
    // Any dialog that opens is noted and closed, in its own loop too; none has
    // once the click and all it posted have been handled.
    QString opened;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        opened = w->windowTitle();
        w->close();
      }
    });
    watch.start(0);
    Click(Window(Master()), CNewWizDialog::ID_WIZBACK);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    watch.stop();
    EXPECT_EQ(opened.toStdString(), "") << choice;
    EXPECT_TRUE(Master().m_pGiBioPage->m_bActive) << choice;
    Click(Window(Master()), 2);  // End Wizard
  }
}

// Esc in a page is the sheet's End Wizard, as in any dialog; the page is not
// ended on its own, which would leave the wizard with no page shown.
TEST_F(WizardOnFrame, EscapeInAPageEndsTheWizard) {
  app.OnCommand(res::ID_BEGINNER_WIZARD);
  CNewWizPage& page = *Master().m_pSoilPage;
  NextTo(page);
  QTest::keyClick(Edit(page, CSoil2::IDC_CONST_SOIL), Qt::Key_Escape);
  EXPECT_FALSE(Sheet() && Sheet()->isVisible());
  EXPECT_TRUE(BarsShown());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
