// The beginner wizard on real Qt windows over a started main frame: the wizard
// stays owned by the frame (so a window manager keeps it above) on every path,
// and whenever it is gone the frame's bars are back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <functional>

#include "app/beginnerwizard.h"
#include "app/vardowinapp.h"
#include "platform/core/fakewindow.h"
#include "platform/qt/qtdialogwindow.h"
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
  QWidget* old = Sheet();
  app.m_pBeginnerWizard->m_pMasterDlg->OnResetAll();
  for (int i = 0; i < 20 && Sheet() == old; ++i) QApplication::processEvents();
  ASSERT_NE(Sheet(), old);
  ExpectAboveTheFrame("rebuilt");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
