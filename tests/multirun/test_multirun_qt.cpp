// The multiple runs through the real dialog, offscreen: the layout's controls
// and lists, a medium change, a water sweep and the density curves requested.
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

#include "engine/graphrequest.h"
#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/multirundialogs.h"
#include "resources/dialogs/rundialogs.h"
#include "runs/multirun.h"
#include "runs/runmodel.h"
#include "tests/singlerun/singlerun_fixture.h"
#include "tests/support/whenmodal.h"

namespace {

// qobject_cast gives null when the control with that id is not of the asked widget type, so a
// wrong id would crash the test rather than fail an assertion.
QComboBox* Combo(plat::QtDialogWindow& w, int id) { return qobject_cast<QComboBox*>(w.Control(id)); }
QLineEdit* Edit(plat::QtDialogWindow& w, int id) { return qobject_cast<QLineEdit*>(w.Control(id)); }
QPushButton* Button(plat::QtDialogWindow& w, int id) { return qobject_cast<QPushButton*>(w.Control(id)); }

// Collects the entries in display order, so a whole combo list can be checked in one comparison
// with an expected QStringList.
QStringList Items(QComboBox* c) {
  QStringList items;
  for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
  return items;
}

TEST(MultiRunDialogQt, WaterSweepFromTheDialogShowsTheDensityCurves) {
  RunFolder f;
  RegisterRunDialogTemplates();
  RegisterMultiRunDialogTemplates();
  plat::QtWindowFactory factory;
  // The Qt factory makes DoModal build real widgets; the factory that was set before is restored
  // after the run so later tests keep their own.
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
  g_nGraphType = 0;
  bool choiceSeen = false;
  // DoModal below blocks, so the checks and edits are done in this handler, which runs once the
  // "Multiple Runs" dialog is showing.
  WhenModal("Multiple Runs", [&](plat::QtDialogWindow& w) {
    QComboBox* medium = Combo(w, CMultiRun::IDC_MEDIUM);
    EXPECT_EQ(Items(medium), (QStringList{"Soil (mg/kg)", "Dust (mg/kg)", "Water (\u00B5g/L)", "Air (\u00B5g/m\u00B3)"}));
    EXPECT_EQ(medium->currentIndex(), 0);
    EXPECT_EQ(Items(Combo(w, CMultiRun::IDC_OVERLAY)), (QStringList{"No", "Yes"}));
    EXPECT_EQ(Combo(w, CMultiRun::IDC_OVERLAY)->currentText(), "Yes");
    EXPECT_EQ(Combo(w, CMultiRun::IDC_SUMMARY)->currentText(), "Yes");
    EXPECT_EQ(Edit(w, CMultiRun::IDC_RESULTNAME)->text(), "MultiRun");
    EXPECT_EQ(Edit(w, CMultiRun::IDC_START)->text(), "0");
    EXPECT_EQ(Edit(w, CMultiRun::IDC_END)->text(), "1000");
    EXPECT_EQ(Edit(w, CMultiRun::IDC_RUNS)->text(), "7");
    for (int id : {CMultiRun::IDC_INFO_RANGE, CMultiRun::IDC_INFO_OVERLAY, CMultiRun::IDC_INFO_SUMMARY,
                   CMultiRun::IDC_INFO_RUNCOUNT}) {
      EXPECT_FALSE(Button(w, id)->isVisible()) << id;
      EXPECT_FALSE(Button(w, id)->isEnabled()) << id;
    }
    // Typing 40 before the medium change shows that picking Water replaces the end value with
    // "1000.000" instead of keeping the typed text.
    Edit(w, CMultiRun::IDC_END)->setText("40");
    medium->setCurrentIndex(2);
    // Qt emits activated only on a user's choice, not on setCurrentIndex, so it is emitted here to
    // reach the dialog's medium handler.
    emit medium->activated(2);
    EXPECT_EQ(Edit(w, CMultiRun::IDC_END)->text(), "1000.000");
    Edit(w, CMultiRun::IDC_START)->setText("4");
    Edit(w, CMultiRun::IDC_END)->setText("40");
    Edit(w, CMultiRun::IDC_RUNS)->setText("2");
    // Registered before the Run click because that click opens the result choice modally; density
    // is picked there and the button with id 1 is clicked.
    WhenModal("Show Results As...", [&](plat::QtDialogWindow& r) {
      choiceSeen = true;
      qobject_cast<QRadioButton*>(r.Control(CResult::IDC_DENSITY))->setChecked(true);
      QTest::mouseClick(Button(r, 1), Qt::LeftButton);
    });
    QTest::mouseClick(Button(w, CMultiRun::IDC_RUN), Qt::LeftButton);
  });
  CMultiRun run;
  EXPECT_EQ(run.DoModal(), CDialog::IDOK);
  plat::SetWindowFactory(previous);
  EXPECT_TRUE(choiceSeen);
  // Choosing density leaves graph type 5, where the overlay request read by the graph document is
  // type 4.
  EXPECT_EQ(g_nGraphType, 5);
  EXPECT_EQ(std::string(g_szGraphFile), AppValues().m_strOutputDir + "MultiRun.lay");
  EXPECT_EQ(f.shell.graphs, 1);
  // The file holds the run count, then each concentration, each line ending in CRLF: two runs from
  // 4 to 40 give 2, 4 and 40.
  EXPECT_EQ(f.Read("Output/MultiRun.con"), "2\r\n4\r\n40\r\n");
  EXPECT_TRUE(f.Services().MessageTexts().empty());
  g_nGraphType = 0;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // The 0 keeps any platform already set in the environment; it must be set before QApplication is
  // built, since that reads it.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  // Test mode points QStandardPaths at separate test locations, so settings written by the dialogs
  // stay out of the user's own.
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
