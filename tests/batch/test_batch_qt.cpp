// The batch run through its real window, offscreen: Start, the worker's
// progress and end reaching the window on the UI thread, and the bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <thread>

#include "platform/qt/qtdialogwindow.h"
#include "platform/qt/uithreadservices.h"
#include "resources/dialogs/batchdialogs.h"
#include "runs/batchfile.h"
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
  plat::UiThreadServices uiThread(folder.Services());
  plat::ScopedServices services(uiThread);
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

// "Select Batch File(s)" on its real window: a list's choice is what the user
// selected, not the row Qt makes current when the list gets the focus.
class BatchFileQt : public ::testing::Test {
protected:
  void SetUp() override { RegisterBatchDialogTemplates(); }
  void TearDown() override { plat::SetWindowFactory(m_previous); }

  // Runs the dialog; act plays the user once it is up, with the focus on the available list.
  void Run(std::function<void(plat::QtDialogWindow&)> act) {
    WhenModal("Select Batch File(s)", [act](plat::QtDialogWindow& w) {
      Available(w)->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      act(w);
      if (w.isVisible()) w.reject();
    });
    CBatchFile dlg;
    dlg.DoModal();
  }
  static QListWidget* Available(plat::QtDialogWindow& w) {
    return qobject_cast<QListWidget*>(w.Control(CBatchFile::IDC_AVAILABLE));
  }
  static QListWidget* Chosen(plat::QtDialogWindow& w) {
    return qobject_cast<QListWidget*>(w.Control(CBatchFile::IDC_SELECTED));
  }
  static std::vector<std::string> Rows(QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
  }
  static std::vector<std::string> Highlighted(QListWidget* list) {
    std::vector<std::string> rows;
    for (QListWidgetItem* item : list->selectedItems()) rows.push_back(item->text().toStdString());
    return rows;
  }
  static void ClickRow(QListWidget* list, const char* text) {
    const QList<QListWidgetItem*> items = list->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.front()).center());
    QApplication::processEvents();
  }
  static void ClickButton(plat::QtDialogWindow& w, int id) {
    QTest::mouseClick(qobject_cast<QPushButton*>(w.Control(id)), Qt::LeftButton);
    QApplication::processEvents();
  }
  size_t FileDialogs() {
    size_t n = 0;
    for (const auto& c : m_folder.Services().Calls()) n += c.kind == "FileDialog";
    return n;
  }

  using Items = std::vector<std::string>;
  BatchFolder m_folder;
  plat::QtWindowFactory m_factory;
  plat::IWindowFactory* m_previous = plat::SetWindowFactory(&m_factory);
};

// With no batch file, "more..." is the only row and the focus makes it current:
// only choosing it opens the file dialog, and choosing it again after a cancel
// (by mouse or by the space key) opens it again.
TEST_F(BatchFileQt, MoreOpensTheFileDialogOnlyWhenChosenAndAgainAfterACancel) {
  Run([this](plat::QtDialogWindow& w) {
    EXPECT_EQ(Rows(Available(w)), (Items{"more..."}));
    EXPECT_EQ(Available(w)->currentRow(), 0);  // Qt's doing, not the user's
    EXPECT_EQ(FileDialogs(), 0u);
    ClickRow(Available(w), "more...");
    EXPECT_EQ(FileDialogs(), 1u);
    EXPECT_EQ(Highlighted(Available(w)), (Items{"more..."}));
    ClickRow(Available(w), "more...");
    EXPECT_EQ(FileDialogs(), 2u);
    QTest::keyClick(Available(w), Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(FileDialogs(), 3u);
    ClickButton(w, CBatchFile::IDC_ADD);  // "more..." is never moved
    EXPECT_EQ(Rows(Available(w)), (Items{"more..."}));
    EXPECT_TRUE(Rows(Chosen(w)).empty());
  });
  EXPECT_EQ(FileDialogs(), 3u);
}

// ">" moves the file the user highlighted, and nothing while none is.
TEST_F(BatchFileQt, AddMovesOnlyWhatTheUserHighlighted) {
  m_folder.Write("Input/a.dat", "");
  m_folder.Write("Input/b.dat", "");
  Run([](plat::QtDialogWindow& w) {
    EXPECT_TRUE(Highlighted(Available(w)).empty());
    ClickButton(w, CBatchFile::IDC_ADD);
    EXPECT_EQ(Rows(Available(w)), (Items{"a.dat", "b.dat", "more..."}));
    EXPECT_TRUE(Rows(Chosen(w)).empty());
    QTest::keyClick(Available(w), Qt::Key_Down);  // from the focus's row to the next: b.dat
    QApplication::processEvents();
    ClickButton(w, CBatchFile::IDC_ADD);
    EXPECT_EQ(Rows(Available(w)), (Items{"a.dat", "more..."}));
    EXPECT_EQ(Rows(Chosen(w)), (Items{"b.dat"}));
    ClickButton(w, CBatchFile::IDC_REMOVE);  // nothing highlighted on the right
    EXPECT_EQ(Rows(Chosen(w)), (Items{"b.dat"}));
    ClickRow(Chosen(w), "b.dat");
    ClickButton(w, CBatchFile::IDC_REMOVE);
    EXPECT_EQ(Rows(Available(w)), (Items{"a.dat", "b.dat", "more..."}));
    EXPECT_TRUE(Rows(Chosen(w)).empty());
  });
}

// A file fetched through "more..." refills the list with nothing highlighted;
// ">" then moves nothing until the user picks a file, and then that file.
TEST_F(BatchFileQt, AfterFetchingNothingIsHighlightedAndAddMovesThePickedFile) {
  m_folder.Write("Input/a.dat", "");
  m_folder.Write("Input/c.dat", "");
  std::filesystem::create_directories(m_folder.Path("elsewhere"));
  m_folder.Write("elsewhere/b.dat", "fetched");
  m_folder.Services().QueueFileDialogAnswer(m_folder.Path("elsewhere/b.dat"));
  Run([](plat::QtDialogWindow& w) {
    ClickRow(Available(w), "more...");
    EXPECT_EQ(Rows(Available(w)), (Items{"a.dat", "b.dat", "c.dat", "more..."}));
    EXPECT_TRUE(Highlighted(Available(w)).empty());
    ClickButton(w, CBatchFile::IDC_ADD);
    EXPECT_TRUE(Rows(Chosen(w)).empty());
    ClickRow(Available(w), "c.dat");
    EXPECT_EQ(Highlighted(Available(w)), (Items{"c.dat"}));
    ClickButton(w, CBatchFile::IDC_ADD);
    EXPECT_EQ(Rows(Chosen(w)), (Items{"c.dat"}));
    EXPECT_EQ(Rows(Available(w)), (Items{"a.dat", "b.dat", "more..."}));
  });
  EXPECT_EQ(m_folder.Read("Input/b.dat"), "fetched");
  EXPECT_EQ(FileDialogs(), 1u);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
