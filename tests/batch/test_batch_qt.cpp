// The batch run through its real window, offscreen: Start, the worker's
// progress and end reaching the window on the UI thread, and the bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <thread>

#include "platform/qt/qtdialogwindow.h"
#include "platform/qt/uithreadservices.h"
#include "resources/dialogs/batchdialogs.h"
#include "runs/batchrun.h"
#include "tests/batch/batch_fixture.h"
#include "tests/support/whenmodal.h"

namespace {

TEST(BatchRunQt, StartRunsToTheEndAndClosesWithOk) {
  BatchFolder folder;
  std::vector<std::string> records;
  for (int i = 0; i < 30; ++i) records.push_back("K" + std::to_string(i) + " 1 1 24 100 100 4 0.1 0 1 30 30");
  folder.Write("Input/kids.dat", DatFile(records));
  // The worker's boxes are carried to the UI thread, as in the application.
  plat::UiThreadServices uiThread(folder.Services());
  plat::ScopedServices services(uiThread);
  RegisterBatchDialogTemplates();
  plat::QtWindowFactory factory;
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);

  bool started = false;
  WhenModal("Batch Mode Run", [&](plat::QtDialogWindow& w) {
    auto* start = qobject_cast<QPushButton*>(w.Control(CBatchRun::IDC_START));
    auto* stop = qobject_cast<QPushButton*>(w.Control(CBatchRun::IDC_STOP));
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit*>(w.Control(CBatchRun::IDC_GSD))->text(), "1.6");
    qobject_cast<QCheckBox*>(w.Control(CBatchRun::IDC_SPREADSHEET))->click();
    QTest::mouseClick(start, Qt::LeftButton);
    started = true;
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_FALSE(qobject_cast<QPushButton*>(w.Control(2))->isEnabled());
  });
  // Never hangs: the dialog is closed by force after a while.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* w = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "the batch did not end";
      static_cast<QDialog*>(w)->done(-1);
    }
  });
  guard.start(20000);

  CBatchRun run;
  run.m_arrFiles = {"kids.dat"};
  const int result = run.DoModal();
  plat::SetWindowFactory(previous);
  EXPECT_TRUE(started);
  EXPECT_EQ(result, CBatchRun::IDOK);
  EXPECT_FALSE(run.HasThread());
  const auto lines = SplitCrLf(folder.Read("Output/BatchRun.txt"));
  EXPECT_EQ(lines.size(), FirstRecordLine(lines) + 30 + 1);
  EXPECT_NE(folder.Read("Output/BatchRun.tab").find("Input File: kids.dat"), std::string::npos);
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 2u);  // the GSD note and the spreadsheet notice
  EXPECT_EQ(calls[1].text.rfind("You have chosen to write batch output", 0), 0u);
  EXPECT_EQ(calls[1].thread, std::this_thread::get_id());
}

// The GSD typed is the GSD used, to the last digit of the exceedance: these
// records' P(PbB>C) differ in the third decimal when 1.55 passes through a float.
TEST(BatchRunQt, TheGsdTypedKeepsDoublePrecision) {
  BatchFolder folder;
  folder.Write("Input/kids.dat", DatFile({"K 1 1 64 412 100 4 0.1 0 1 30 30", "L 1 1 55 1267 100 4 0.1 0 1 30 30"}));
  RegisterBatchDialogTemplates();
  plat::QtWindowFactory factory;
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
  WhenModal("Batch Mode Run", [&](plat::QtDialogWindow& w) {
    auto* gsd = qobject_cast<QLineEdit*>(w.Control(CBatchRun::IDC_GSD));
    gsd->selectAll();
    QTest::keyClicks(gsd, "1.55");
    QTest::mouseClick(qobject_cast<QPushButton*>(w.Control(CBatchRun::IDC_START)), Qt::LeftButton);
  });
  CBatchRun run;
  run.m_arrFiles = {"kids.dat"};
  EXPECT_EQ(run.DoModal(), CBatchRun::IDOK);
  plat::SetWindowFactory(previous);
  EXPECT_EQ(run.m_dGsd, 1.55);
  const auto lines = SplitCrLf(folder.Read("Output/BatchRun.txt"));
  const size_t first = FirstRecordLine(lines);
  ASSERT_EQ(lines.size(), first + 2 + 1);
  EXPECT_EQ(lines[first].substr(lines[first].size() - 17), "2.77        8.831");
  EXPECT_EQ(lines[first + 1].substr(lines[first + 1].size() - 17), "6.55       73.106");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
