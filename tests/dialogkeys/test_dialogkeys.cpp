// Alt with a letter typed into "Add Comments" on a real desktop: the X server's
// keys, as a user presses them, reach the dialog's edit through Qt's keyboard
// handling. Alt+O types nothing (OK has no mnemonic), while a character the
// layout types with AltGr goes in as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <string>

#include "inputs/comment.h"
#include "platform/qt/qtdialogwindow.h"
#include "platform/qt/qtservices.h"
#include "resources/dialogs/shelldialogs.h"
#include "tests/support/privatedesktop.h"

namespace {

// ------------------------------------------------------------------- the child

// The keys the user presses, each as Qt reports it: its text and whether Alt
// came with it.
class KeyLog : public QObject {
public:
  std::string Seen;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched)) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (!key->text().isEmpty() && key->text().at(0).isPrint())
        Seen += "key " + key->text().toStdString() + ((key->modifiers() & Qt::AltModifier) ? " with Alt\n" : "\n");
    }
    return false;
  }
};

int RunChild(int argc, char** argv) {
  QApplication app(argc, argv);
  plat::QtServices services;
  plat::SetServices(&services);
  plat::QtWindowFactory factory;
  plat::SetWindowFactory(&factory);
  RegisterShellDialogTemplates();
  Xdo xdo;
  if (!xdo.Usable()) {
    std::fputs("no xdotool\n", stdout);
    return 0;
  }
  QWidget main;
  main.setWindowTitle(QStringLiteral("main"));
  main.resize(900, 700);
  main.show();
  if (!QTest::qWaitForWindowExposed(&main)) return 2;
  KeyLog log;
  app.installEventFilter(&log);
  // The user: once the dialog is in front, clicks into the comment, types,
  // presses the keys named on the command line and clicks OK.
  QElapsedTimer clock;
  clock.start();
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto* dialog = dynamic_cast<plat::QtDialogWindow*>(QApplication::activeWindow());
    if (!dialog || !dialog->isVisible()) {
      if (clock.elapsed() > 20000) QApplication::exit(3);
      return;
    }
    user.stop();
    auto* comment = dialog->Control(CComment::IDC_COMMENT);
    xdo.Click(comment, comment->rect().center());
    xdo.Type(QStringLiteral("dust sweep"));
    for (int i = 2; i < argc; ++i) xdo.Key(argv[i]);
    xdo.Click(dialog->Control(1), dialog->Control(1)->rect().center());
  });
  user.start(100);
  std::string comment;
  const bool ok = RunCommentDialog(comment);
  std::fputs(log.Seen.c_str(), stdout);
  std::fputs(ok ? ("comment " + comment + "\n").c_str() : "cancelled\n", stdout);
  std::fflush(stdout);
  plat::SetWindowFactory(nullptr);
  plat::SetServices(nullptr);
  return 0;
}

// ------------------------------------------------------------------ the tests

TEST(DialogKeys, AltWithALetterTypesNothingAndAltGrTypes) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  const QString setxkbmap = QStandardPaths::findExecutable(QStringLiteral("setxkbmap"));
  if (setxkbmap.isEmpty()) SKIP_WITHOUT_DESKTOP("no setxkbmap");
  // A layout that types "@" with AltGr+Q.
  if (QProcess::execute(setxkbmap, {QStringLiteral("-display"), desktop.Display(), QStringLiteral("de")}) != 0)
    SKIP_WITHOUT_DESKTOP("no German keyboard layout to set");
  QTemporaryDir home;
  const std::optional<std::string> out =
      RunChildProgram({QStringLiteral("--child"), QStringLiteral("alt+o"), QStringLiteral("alt+shift+o"),
                       QStringLiteral("ISO_Level3_Shift+q")},
                      home.path(), desktop.Display());
  ASSERT_TRUE(out);
  if (*out == "no xdotool\n") SKIP_WITHOUT_DESKTOP("no xdotool");
  // Qt reports Alt with the letter, and AltGr's character without it.
  EXPECT_NE(out->find("key o with Alt\n"), std::string::npos) << *out;
  EXPECT_NE(out->find("key O with Alt\n"), std::string::npos) << *out;
  EXPECT_NE(out->find("key @\n"), std::string::npos) << *out;
  EXPECT_NE(out->find("comment dust sweep@\n"), std::string::npos) << *out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
