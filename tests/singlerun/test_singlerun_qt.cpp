// The single run through its real dialogs, offscreen: the default run from the
// dialog to the opened text, and an Output folder that cannot be written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/rundialogs.h"
#include "runs/resultcommon.h"
#include "runs/runmodel.h"
#include "tests/singlerun/singlerun_fixture.h"
#include "tests/support/whenmodal.h"

namespace {

// Acts on the modal dialog with this caption once it is up (the result choice
// comes up inside the Run handler, so it is polled for).
QPushButton* Button(plat::QtDialogWindow& w, int id) { return qobject_cast<QPushButton*>(w.Control(id)); }

struct QtRun : RunFolder {
  QtRun() { RegisterRunDialogTemplates(); }
  plat::QtWindowFactory factory;
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
  ~QtRun() { plat::SetWindowFactory(previous); }
};

TEST(RunDialogQt, DefaultRunClosesOffersTheResultAndOpensTheText) {
  QtRun f;
  bool choiceSeen = false;
  WhenModal("Run the Model", [&](plat::QtDialogWindow& w) {
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.Control(CRunModel::IDC_RESULTNAME))->text(), "RunModel");
    // The initial label has no final period and still selects the first entry.
    auto* steps = qobject_cast<QComboBox*>(w.Control(CRunModel::IDC_TIMESTEP));
    EXPECT_FALSE(steps->isVisible());
    EXPECT_EQ(steps->currentIndex(), 0);
    EXPECT_EQ(steps->count(), 10);
    qobject_cast<QCheckBox*>(w.Control(CRunModel::IDC_SPREADSHEET))->setChecked(true);
    WhenModal("Show Results As...", [&](plat::QtDialogWindow& r) {
      choiceSeen = true;
      EXPECT_TRUE(qobject_cast<QRadioButton*>(r.Control(CResult::IDC_TEXT))->isChecked());
      QTest::mouseClick(Button(r, 1), Qt::LeftButton);
    });
    QTest::mouseClick(Button(w, CRunModel::IDC_RUN), Qt::LeftButton);
  });
  CRunModel run;
  EXPECT_EQ(run.DoModal(), CDialog::IDOK);
  EXPECT_TRUE(choiceSeen);
  EXPECT_EQ(run.m_nTimeStep, 1);
  EXPECT_EQ(f.shell.opened, std::vector<std::string>{AppValues().m_strOutputDir + "RunModel.txt"});
  EXPECT_EQ(f.Read("Output/RunModel.txt"), Golden("RunModel.txt"));
  EXPECT_EQ(f.Read("Output/RunModel.tab"), Golden("RunModel.tab"));
  EXPECT_EQ(f.Services().MessageTexts(), std::vector<std::string>{g_szSpreadsheetNotice});
}

TEST(RunDialogQt, UnwritableOutputFolderGivesTheIoErrorAndStaysOpen) {
  QtRun f;
  // Output is a plain file, so nothing can be created in it (even as root).
  std::filesystem::remove_all(f.Path("Output"));
  f.Write("Output", "not a folder");
  bool stayedOpen = false;
  WhenModal("Run the Model", [&](plat::QtDialogWindow& w) {
    QTest::mouseClick(Button(w, CRunModel::IDC_RUN), Qt::LeftButton);
    stayedOpen = w.isVisible();
    QTest::mouseClick(Button(w, 2), Qt::LeftButton);
  });
  CRunModel run;
  EXPECT_EQ(run.DoModal(), CDialog::IDCANCEL);
  EXPECT_TRUE(stayedOpen);
  const auto texts = f.Services().MessageTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), kIoError(AppValues().m_strOutputDir) + "\n\nThe file\n '" + f.Path("Output/RunModel.grf") +
                             "'\ncould not be written (Not a directory).");
  EXPECT_TRUE(f.shell.opened.empty());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
