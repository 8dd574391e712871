// The curve options dialog on its real window, offscreen: the GSD note answers
// the user's typing only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/support/scriptedservices.h"
#include "platform/qt/qtdialogwindow.h"
#include "resources/dialogs/graphdialogs.h"
#include "views/probdlg.h"

namespace {

// Collects the titles of the message boxes the scripted services recorded, in the order they were
// called; all other kinds of call are skipped.
std::vector<std::string> Titles(const plat::ScriptedServices& s) {
  std::vector<std::string> titles;
  for (const auto& c : s.Calls())
    if (c.kind == "MessageBox") titles.push_back(c.title);
  return titles;
}

TEST(ProbDlgQt, GsdNoteOnlyWhenTheUserTypesInTheGsd) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  plat::QtWindowFactory factory;
  // SetWindowFactory returns the factory it replaces, and that factory is put back once the dialog
  // has closed.
  plat::IWindowFactory* previous = plat::SetWindowFactory(&factory);
  RegisterGraphDialogTemplates();

  std::vector<std::string> atOpen, afterTyping, afterRefocus;
  QString gsdText;
  // The zero-delay timer fires only once DoModal's loop is running, so the lambda finds the dialog
  // as the active modal widget and drives it from inside that loop.
  QTimer::singleShot(0, [&] {
    auto* w = dynamic_cast<plat::QtDialogWindow*>(QApplication::activeModalWidget());
    ASSERT_TRUE(w);
    atOpen = Titles(services);
    QApplication::setActiveWindow(w);
    auto* gsd = qobject_cast<QLineEdit*>(w->Control(CProbDlg::IDC_GSD));
    gsd->setFocus();
    gsd->end(false);
    QTest::keyClicks(gsd, "5");
    // Typing a digit and then erasing it brings back the opening text, yet the change still raises
    // one note.
    QTest::keyClick(gsd, Qt::Key_Backspace);
    afterTyping = Titles(services);
    gsdText = gsd->text();
    // Visiting the cutoff lets the note show again on the next change.
    w->Control(CProbDlg::IDC_CUTOFF)->setFocus();
    gsd->setFocus();
    QTest::keyClicks(gsd, "5");
    afterRefocus = Titles(services);
    // Rejecting the dialog ends DoModal, which lets the checks below run.
    w->reject();
  });
  CProbDlg dlg;
  dlg.DoModal();
  plat::SetWindowFactory(previous);

  EXPECT_TRUE(atOpen.empty());
  EXPECT_EQ(afterTyping, std::vector<std::string>{"Change GSD"});
  // The box ends with the text it opened with, since the typed digit was erased.
  EXPECT_EQ(gsdText, "1.6");
  // A second note appears only because the focus left for the cutoff box and came back before the
  // next change.
  EXPECT_EQ(afterRefocus, (std::vector<std::string>{"Change GSD", "Change GSD"}));
}

}  // namespace
