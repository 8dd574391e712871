// Blood lead against media through its real dialogs, offscreen, and the line
// graph file read back by the graph document.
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
#include <functional>

#include "engine/graphrequest.h"
#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/bloodleaddialogs.h"
#include "runs/bloodlead.h"
#include "runs/resultcommon.h"
#include "tests/bloodlead/bloodlead_fixture.h"
#include "views/graphdoc.h"
#include "tests/support/whenmodal.h"

namespace {

// Acts on the modal dialog with this caption once it is up.
template <typename W>
W* Get(plat::QtDialogWindow& w, int id) {
  // qobject_cast yields null when the control with this id is not a W, so a wrong type shows up as
  // a null widget at the call site.
  return qobject_cast<W*>(w.Control(id));
}

// Sets up each Qt test: dialog templates are registered and g_bNewGraph is zeroed for the test's
// lifetime, and the destructor undoes the window factory, graph comment and flag.
struct QtBloodLead : RunFolder {
  QtBloodLead() {
    RegisterBloodLeadDialogTemplates();
    g_bNewGraph = 0;
  }
  ~QtBloodLead() {
    plat::SetWindowFactory(previous);
    g_strGraphComment.clear();
    g_bNewGraph = 1;
  }
  plat::QtWindowFactory factory;
  // Members initialize in declaration order, so factory exists before it is installed here; the
  // destructor body restores previous before factory is destroyed.
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
};

// Reads the line graph file of the request as a graph window would.
struct ReadBack {
  // doc is declared before ok, so it is fully constructed when OnNewDocument runs in this
  // initializer.
  explicit ReadBack() : ok(doc.OnNewDocument()) {}
  CGraphDoc doc;
  BOOL ok;
};

TEST(BloodLeadQt, RunToLineGraphWithCommentReadsBackThroughTheGraphDocument) {
  QtBloodLead f;
  const QString comment = "Elm Street soil";
  // The handler is registered before DoModal below, so it acts on the dialog that call opens.
  WhenModal("Blood Lead vs. Media Concentration", [&](plat::QtDialogWindow& w) {
    EXPECT_EQ(Get<QLineEdit>(w, CBloodLead::IDC_START)->text(), "0");
    EXPECT_EQ(Get<QLineEdit>(w, CBloodLead::IDC_END)->text(), "1000");
    EXPECT_EQ(Get<QLineEdit>(w, CBloodLead::IDC_RUNS)->text(), "8");
    EXPECT_EQ(Get<QLineEdit>(w, CBloodLead::IDC_RESULTNAME)->text(), "BloodPb");
    EXPECT_EQ(Get<QComboBox>(w, CBloodLead::IDC_MEDIUM)->currentText(), "Soil (mg/kg)");
    EXPECT_EQ(Get<QComboBox>(w, CBloodLead::IDC_AGE)->currentText(), "12 to 72 months");
    // The age combo must hold exactly the shared item count, not just show the right default.
    EXPECT_EQ(Get<QComboBox>(w, CBloodLead::IDC_AGE)->count(), kBloodLeadAgeItems);
    EXPECT_EQ(Get<QComboBox>(w, CBloodLead::IDC_OUTPUT)->currentText(), "Yes");
    for (int id : {CBloodLead::IDC_INFO_RANGE, CBloodLead::IDC_INFO_OUTPUT, CBloodLead::IDC_INFO_RUNS})
      EXPECT_FALSE(w.Control(id)->isVisible() || w.Control(id)->isEnabled()) << id;
    Get<QLineEdit>(w, CBloodLead::IDC_END)->setText("400");
    Get<QLineEdit>(w, CBloodLead::IDC_RUNS)->setText("3");
    Get<QCheckBox>(w, CBloodLead::IDC_SPREADSHEET)->setChecked(true);
    // Registered before Run is clicked, so the result dialog that the run opens is answered inside
    // the outer handler.
    WhenModal("Show Results As....", [&](plat::QtDialogWindow& r) {
      EXPECT_TRUE(Get<QRadioButton>(r, CPbResult::IDC_TEXT)->isChecked());
      EXPECT_FALSE(r.Control(CPbResult::IDC_COMMENT)->isEnabled());
      QTest::mouseClick(Get<QRadioButton>(r, CPbResult::IDC_GRAPH), Qt::LeftButton);
      // Choosing the graph radio is what enables the comment box and its info control.
      EXPECT_TRUE(r.Control(CPbResult::IDC_COMMENT)->isEnabled());
      EXPECT_TRUE(r.Control(CPbResult::IDC_INFO)->isEnabled());
      QTest::keyClicks(r.Control(CPbResult::IDC_COMMENT), comment);
      QTest::mouseClick(Get<QPushButton>(r, 1), Qt::LeftButton);
    });
    QTest::mouseClick(Get<QPushButton>(w, CBloodLead::IDC_RUN), Qt::LeftButton);
  });
  CBloodLead run;
  EXPECT_EQ(run.DoModal(), CDialog::IDOK);
  EXPECT_EQ(f.shell.graphs, 1);
  EXPECT_EQ(g_nGraphType, 1);
  // The graph file name is the output directory plus the result name with .lin.
  EXPECT_EQ(std::string(g_szGraphFile), AppValues().m_strOutputDir + "BloodPb.lin");
  EXPECT_EQ(f.Read("Output/BloodPb.txt"), Golden("BloodPb.txt"));
  EXPECT_EQ(f.Read("Output/BloodPb.tab"), Golden("BloodPb.tab"));
  // The typed comment is stored on one line ending in CRLF.
  EXPECT_EQ(f.Read("Output/BloodPb.cmt"), comment.toStdString() + "\r\n");
  // Checking the spreadsheet box yields exactly one message, the spreadsheet notice.
  EXPECT_EQ(f.Services().MessageTexts(), std::vector<std::string>{g_szSpreadsheetNotice});

  // Cleared so the global left by the run does not carry into the read, and the comment checked
  // below must come from the files.
  g_strGraphComment.clear();
  ReadBack back;
  ASSERT_TRUE(back.ok);
  // Three points, one for each of the three runs set in the dialog.
  EXPECT_EQ(back.doc.m_nLinePoints, 3);
  EXPECT_EQ(back.doc.m_nMedium, 0);
  EXPECT_EQ(back.doc.m_nAgeRange, 19);
  EXPECT_EQ(back.doc.m_strMediumLabel, "SOIL");
  EXPECT_EQ(back.doc.m_strComment, comment.toStdString());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.doc.m_fLineConc[i], run.m_SweepPoints[i].conc);
    // Relative tolerance of 1e-5 absorbs float rounding from writing and reading the file.
    EXPECT_NEAR(back.doc.m_fLinePbB[i], run.m_SweepPoints[i].pbb, 1e-5f * run.m_SweepPoints[i].pbb);
    EXPECT_NEAR(back.doc.m_fLinePbB[i], kGoldenMeans[i], 2e-4);
  }
}

// The most points the reader holds, another medium and another age range.
TEST(BloodLeadQt, FifteenDustPointsReadBackWhole) {
  // Drives CBloodLead without its dialog, setting fields and calling the steps in order: select
  // medium and age, sweep, then show the result.
  QtBloodLead f;
  CBloodLead run;
  run.m_strMedium = "Dust (mg/kg)";
  run.m_strAgeRange = "0 to 84 months";
  run.m_fStartValue = 10;
  run.m_fEndValue = 710;
  run.m_nRuns = 15;
  run.m_strResultName = "Dust15";
  ASSERT_EQ(run.SelectMedium(run.m_strMedium), 1);
  ASSERT_EQ(run.SelectAgeRange(run.m_strAgeRange), 1);
  ASSERT_EQ(run.RunSweep(), 1);
  // ShowResult is called directly with an empty comment, bypassing the result dialog.
  run.ShowResult(1, "");
  ReadBack back;
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.doc.m_nLinePoints, 15);
  EXPECT_EQ(back.doc.m_nMedium, 1);
  EXPECT_EQ(back.doc.m_nAgeRange, 7);
  EXPECT_EQ(back.doc.m_strMediumLabel, "DUST");
  for (int i = 0; i < 15; ++i) {
    EXPECT_NEAR(back.doc.m_fLineConc[i], run.m_SweepPoints[i].conc, 1e-5f * run.m_SweepPoints[i].conc);
    EXPECT_NEAR(back.doc.m_fLinePbB[i], run.m_SweepPoints[i].pbb, 1e-5f * run.m_SweepPoints[i].pbb);
  }
  // Without the spreadsheet box no message is raised at all.
  EXPECT_TRUE(f.Services().MessageTexts().empty());
}

TEST(BloodLeadQt, ChoosingAMediumResetsTheEndValue) {
  QtBloodLead f;
  WhenModal("Blood Lead vs. Media Concentration", [&](plat::QtDialogWindow& w) {
    Get<QLineEdit>(w, CBloodLead::IDC_START)->setText("3");
    Get<QLineEdit>(w, CBloodLead::IDC_END)->setText("50");
    auto* medium = Get<QComboBox>(w, CBloodLead::IDC_MEDIUM);
    EXPECT_EQ(medium->count(), kBloodLeadMediumItems);
    // Key_End moves the combo to its last item, index 3.
    QTest::keyClick(medium, Qt::Key_End);  // the user picks the last entry, air
    EXPECT_EQ(medium->currentIndex(), 3);
    // Picking a medium overwrites the end value in fixed three-decimal form but leaves the start
    // value alone.
    EXPECT_EQ(Get<QLineEdit>(w, CBloodLead::IDC_END)->text(), "1000.000");
    EXPECT_EQ(Get<QLineEdit>(w, CBloodLead::IDC_START)->text(), "3");
    QTest::mouseClick(Get<QPushButton>(w, 2), Qt::LeftButton);
  });
  CBloodLead run;
  EXPECT_EQ(run.DoModal(), CDialog::IDCANCEL);
  // Even after cancel, the run keeps the chosen medium and marks itself changed.
  EXPECT_EQ(run.m_nMedium, 3);
  EXPECT_EQ(run.m_bChanged, 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Overwrite flag 0 keeps any platform already set in the environment; it must be set before
  // QApplication is built.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  // Test mode sends standard locations to test directories, keeping the user's real ones
  // untouched.
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
