// The program's start as VARDOwin runs it, for tests on real processes: a
// timer answers each message box with its default button, as a user would,
// after printing its text, so a start that ends with a box ends on its own.
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

#include "app/vardowinapp.h"

int main(int argc, char* argv[]) {
  QApplication qapp(argc, argv);
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    std::printf("%s\n", box->text().toUtf8().constData());
    std::fflush(stdout);
    if (QPushButton* button = box->defaultButton())
      button->click();
    else
      box->reject();
  });
  answer.start(50);
  return RunApplication(qapp);
}
