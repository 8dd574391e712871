// The soil concentration search through its real dialog, offscreen: the GSD
// note as the dialog opens, a search from the Find button, the busy cursor,
// the progress window and its Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>

#include "platform/qt/qtdialogwindow.h"
#include "platform/qt/uithreadservices.h"
#include "resources/dialogs/findsoildialogs.h"
#include "runs/findsoilconc.h"
#include "tests/inputs/media_fixture.h"
#include "tests/support/whenmodal.h"

namespace {

QLineEdit* Edit(plat::QtDialogWindow& w, int id) { return qobject_cast<QLineEdit*>(w.Control(id)); }
QPushButton* Button(plat::QtDialogWindow& w, int id) { return qobject_cast<QPushButton*>(w.Control(id)); }

struct QtFind : ShippedFolder {
  QtFind() { RegisterFindSoilDialogTemplates(); }
  ~QtFind() {
    plat::SetWindowFactory(previous);
    SetFindSoilProgress(nullptr);
  }
  // Busy while the scripted busy cursor is on.
  bool Busy() {
    const auto calls = Services().BusyCursorCalls();
    return !calls.empty() && calls.back();
  }
  plat::QtWindowFactory factory;
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
  // As in the application: what the search's workers post reaches the UI thread through Qt.
  plat::UiThreadServices uiThread{Services()};
  plat::ScopedServices scope{uiThread};
};

TEST(FindSoilQt, OpensWithTheNoteFindsAndStaysOpen) {
  QtFind f;
  bool stayedOpen = false, busyDuringSearch = false;
  QString result;
  WhenModal("Find Soil Pb Concentration", [&](plat::QtDialogWindow& w) {
    // Filling the GSD edit as the dialog opened showed the note once.
    const auto calls = f.Services().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Change GSD");
    EXPECT_NE(calls[0].text.find("User Guide for the VARDO Model (February, 1994)"), std::string::npos);
    EXPECT_EQ(Edit(w, FindSoilConc::IDC_CUTOFF)->text(), "5");
    EXPECT_EQ(Edit(w, FindSoilConc::IDC_GSD)->text(), "1.6");
    EXPECT_EQ(Edit(w, FindSoilConc::IDC_PERCENT)->text(), "5");
    EXPECT_TRUE(Edit(w, FindSoilConc::IDC_RESULT)->isReadOnly());
    auto* ages = qobject_cast<QComboBox*>(w.Control(FindSoilConc::IDC_AGE_GROUP));
    EXPECT_EQ(ages->count(), 19);
    EXPECT_EQ(ages->currentText(), "12 to 72 months");
    QTest::mouseClick(Button(w, 1), Qt::LeftButton);
    stayedOpen = w.isVisible();
    result = Edit(w, FindSoilConc::IDC_RESULT)->text();
    busyDuringSearch = f.Services().BusyCursorCalls() == std::vector<bool>{true, false};
    // Another age group chosen from the keyboard: the answer is not for it.
    QTest::keyClick(ages, Qt::Key_Down);
    EXPECT_EQ(ages->currentText(), "12 to 84 months");
    EXPECT_EQ(Edit(w, FindSoilConc::IDC_RESULT)->text(), "");
    QTest::mouseClick(Button(w, 2), Qt::LeftButton);
  });
  FindSoilConc dlg;
  EXPECT_EQ(dlg.DoModal(), CDialog::IDCANCEL);
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(busyDuringSearch);
  EXPECT_EQ(result, "94");
  EXPECT_EQ(f.Services().Calls().size(), 1u);  // the note only
}

// The window's progress, counted and checked for the thread it comes on.
struct ThreadCheck : IFindSoilProgress {
  ThreadCheck(std::unique_ptr<IFindSoilProgress> inner, int& calls, int& offUiThread)
      : inner(std::move(inner)), calls(calls), offUiThread(offUiThread) {}
  bool Update(long tried, double mean, double target) override {
    ++calls;
    if (QThread::currentThread() != qApp->thread()) ++offUiThread;
    return inner->Update(tried, mean, target);
  }
  std::unique_ptr<IFindSoilProgress> inner;
  int& calls;
  int& offUiThread;
};

// Once the progress window is up: what it shows, then its Cancel.
void CancelWhenProgressShows(QtFind& f, QString& text, bool& busy, int tries = 1000) {
  QTimer::singleShot(10, [&f, &text, &busy, tries] {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->objectName() == "FindSoilProgress" && w->isVisible()) {
      text = w->findChild<QLabel*>()->text();
      busy = f.Busy();
      QTest::mouseClick(w->findChild<QPushButton*>(), Qt::LeftButton);
      return;
    }
    if (tries > 0) return CancelWhenProgressShows(f, text, busy, tries - 1);
    ADD_FAILURE() << "no progress window";
  });
}

TEST(FindSoilQt, ALongSearchShowsItsProgressOnTheUiThreadAndCancelShowsNoAnswer) {
  for (bool beginner : {false, true}) {
    SCOPED_TRACE(beginner ? "beginner" : "standard");
    QtFind f;
    int calls = 0, offUiThread = 0;
    SetFindSoilProgress([&](FindSoilConc& d) {
      return std::make_unique<ThreadCheck>(MakeFindSoilProgressWindow(d), calls, offUiThread);
    });
    QString shown, result;
    bool busy = false, stayedOpen = false;
    QString found;
    WhenModal("Find Soil Pb Concentration", [&](plat::QtDialogWindow& w) {
      QTest::mouseClick(Button(w, 1), Qt::LeftButton);  // the defaults: found at once
      found = Edit(w, FindSoilConc::IDC_RESULT)->text();
      // Typed key by key, as a user changes the inputs.
      Edit(w, FindSoilConc::IDC_CUTOFF)->selectAll();
      QTest::keyClicks(Edit(w, FindSoilConc::IDC_CUTOFF), "29.9");  // with PC 50: about ten thousand runs
      Edit(w, FindSoilConc::IDC_PERCENT)->selectAll();
      QTest::keyClicks(Edit(w, FindSoilConc::IDC_PERCENT), "50");
      CancelWhenProgressShows(f, shown, busy);
      QTest::mouseClick(Button(w, 1), Qt::LeftButton);
      stayedOpen = w.isVisible();
      result = Edit(w, FindSoilConc::IDC_RESULT)->text();
      EXPECT_FALSE(f.Busy());
      EXPECT_EQ(QApplication::activeModalWidget(), &w);  // the progress window is gone
      QTest::mouseClick(Button(w, 2), Qt::LeftButton);
    });
    std::unique_ptr<FindSoilConc> dlg = beginner ? std::make_unique<FindSoilConcBeginner>(0, 0, 900, 700)
                                                 : std::make_unique<FindSoilConc>();
    dlg->m_nSearchThreads = 1;  // seconds on any machine: the window has time to appear
    EXPECT_EQ(dlg->DoModal(), CDialog::IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(found, "94");
    EXPECT_EQ(result, "");  // never the answer for other inputs
    EXPECT_TRUE(busy);
    EXPECT_TRUE(shown.startsWith("Concentrations tried: ")) << shown.toStdString();
    EXPECT_NE(shown.indexOf(QString(QChar(0xB5)) + "g/dL of the target 29.9000 " + QChar(0xB5) + "g/dL"), -1)
        << shown.toStdString();
    EXPECT_GT(calls, 1);
    EXPECT_EQ(offUiThread, 0);
    EXPECT_EQ(f.Services().Calls().size(), 1u);  // the GSD note only: Cancel says nothing
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // also when only listing the tests
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
