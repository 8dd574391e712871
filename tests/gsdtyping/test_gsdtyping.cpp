// The GSD notes and the keys typed into the GSD box, on real windows under a
// window manager. The soil search and the batch run give their note as they
// open, before the user types, so every key typed for the box ends in it; the
// curve options give theirs on the user's change, once the typing pauses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "platform/qt/qtdialogwindow.h"
#include "platform/qt/qtservices.h"
#include "resources/dialogs/batchdialogs.h"
#include "resources/dialogs/findsoildialogs.h"
#include "resources/dialogs/graphdialogs.h"
#include "runs/batchrun.h"
#include "runs/findsoilconc.h"
#include "views/probdlg.h"
#include "tests/support/privatedesktop.h"

namespace {

// ------------------------------------------------------------------- the child

// The window the user has in front: a note or the dialog, never the main window.
QWidget* ActiveModal() {
  QWidget* w = QApplication::activeWindow();
  return w && w->isVisible() && w->windowTitle() != QStringLiteral("main") ? w : nullptr;
}

// The user's side, one step each time the program is idle and a window is active:
// a note in the way is read and closed with Enter; in the dialog the GSD box is
// clicked, its text selected and the text typed, key by key, while the program
// takes the keys as they come. One line per thing seen. A step never waits inside
// a window's own loop, so each window ends as the user closes it.
class User {
public:
  // noteAfterTyping: the user waits for the note the change brings before looking at the box.
  User(const char* dialogTitle, int gsdId, const char* typed, bool noteAfterTyping = false)
      : m_title(dialogTitle), m_gsdId(gsdId), m_typed(typed), m_noteAfterTyping(noteAfterTyping) {
    m_clock.start();
  }
  void Start() { QTimer::singleShot(100, [this] { Step(); }); }
  const std::string& Seen() const { return m_seen; }

private:
  void Step() {
    QWidget* active = ActiveModal();
    // A note that came up as the user typed may leave the keyboard with the dialog.
    if (m_typedYet && m_typing.state() == QProcess::NotRunning && !m_answered) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible()) active = w;
    }
    if (m_typing.state() != QProcess::NotRunning || !active) {
      if (m_clock.elapsed() < 20000) return Start();
      m_seen += "nothing active\n";
      return QApplication::exit(3);
    }
    if (auto* note = qobject_cast<QMessageBox*>(active)) {
      const bool dialogShown = Dialog() && Dialog()->isVisible();
      m_seen += "note " + note->windowTitle().toStdString() + (m_typedYet ? " after typing" : " before typing") +
                (dialogShown ? ", dialog shown\n" : ", dialog hidden\n");
      m_answered = m_typedYet;
      m_xdo.Key("Return");
      return Start();  // the note's own loop ends once this step returns
    }
    auto* dialog = dynamic_cast<plat::QtDialogWindow*>(active);
    if (!dialog || dialog->windowTitle() != m_title) {
      m_seen += "unexpected window " + active->windowTitle().toStdString() + "\n";
      return QApplication::exit(3);
    }
    auto* gsd = qobject_cast<QLineEdit*>(dialog->Control(m_gsdId));
    if (!m_typedYet) {
      m_typedYet = true;
      m_xdo.Click(gsd, gsd->rect().center());
      m_xdo.Key("ctrl+a");
      m_typing.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                     {QStringLiteral("type"), QStringLiteral("--"), QString::fromLatin1(m_typed)});
      return Start();
    }
    if (m_noteAfterTyping && !m_answered && m_clock.elapsed() < 20000) return Start();
    m_seen += "gsd " + gsd->text().toStdString() + "\n";
    dialog->done(QDialog::Rejected);
  }
  QWidget* Dialog() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<plat::QtDialogWindow*>(w) && w->windowTitle() == m_title) return w;
    return nullptr;
  }

  QString m_title;
  int m_gsdId;
  const char* m_typed;
  bool m_noteAfterTyping;
  bool m_typedYet = false;
  bool m_answered = false;
  Xdo m_xdo;
  QProcess m_typing;
  QElapsedTimer m_clock;
  std::string m_seen;
};

int RunChild(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string which = argv[2];
  plat::QtServices services;
  plat::SetServices(&services);
  plat::QtWindowFactory factory;
  plat::SetWindowFactory(&factory);
  RegisterFindSoilDialogTemplates();
  RegisterBatchDialogTemplates();
  RegisterGraphDialogTemplates();
  if (!Xdo().Usable()) {
    std::fputs("no xdotool\n", stdout);
    return 0;
  }
  // The dialogs open over a main window, as in the program.
  QWidget main;
  main.setWindowTitle(QStringLiteral("main"));
  main.resize(900, 700);
  main.show();
  SettleWindow(main);
  std::string seen;
  if (which == "findsoil") {
    User user("Find Soil Pb Concentration", FindSoilConc::IDC_GSD, argv[3]);
    user.Start();
    FindSoilConc dlg;
    dlg.DoModal();
    seen = user.Seen();
  } else if (which == "batch") {
    User user("Batch Mode Run", CBatchRun::IDC_GSD, argv[3]);
    user.Start();
    CBatchRun dlg;
    dlg.DoModal();
    seen = user.Seen();
  } else if (which == "curve") {
    User user("Cutoff, GSD, and Comment Information", CProbDlg::IDC_GSD, argv[3], true);
    user.Start();
    CProbDlg dlg;
    dlg.DoModal();
    seen = user.Seen();
  }
  std::fputs(seen.c_str(), stdout);
  std::fflush(stdout);
  plat::SetWindowFactory(nullptr);
  plat::SetServices(nullptr);
  return 0;
}

// ------------------------------------------------------------------ the tests

std::string RunOnDesktop(const QString& display, const char* which, const char* typed) {
  QTemporaryDir home;
  const std::optional<std::string> out = RunChildProgram(
      {QStringLiteral("--child"), QString::fromLatin1(which), QString::fromLatin1(typed)}, home.path(), display);
  if (!out) ADD_FAILURE() << which << " failed";
  return out.value_or(std::string());
}

TEST(GsdTyping, EveryKeyTypedEndsInTheGsdBox) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  const struct {
    const char* which;
    const char* typed;
    const char* seen;
  } cases[] = {
      // The note as the dialog opens; nothing comes between the keys.
      {"findsoil", "1.7", "note Change GSD before typing, dialog hidden\ngsd 1.7\n"},
      {"batch", "1.45",
       "note Geometric Standard Deviation before typing, dialog hidden\ngsd 1.45\n"},
      // The note on the change, once the keys have stopped coming.
      {"curve", "1.45", "note Change GSD after typing, dialog shown\ngsd 1.45\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.which);
    const std::string seen = RunOnDesktop(desktop.Display(), c.which, c.typed);
    if (seen == "no xdotool\n") SKIP_WITHOUT_DESKTOP("no xdotool");
    EXPECT_EQ(seen, c.seen);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
