// The program's start as VARDOwin runs it, for tests on real processes: a
// timer answers each message box with its default button, as a user would,
// after printing its text, so a start that ends with a box ends on its own.
// Every other window that shows is named on the error stream.
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "app/vardowinapp.h"

namespace {

class ShownWindows : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && w && w->isWindow() && !qobject_cast<QMessageBox*>(w)) {
      std::fprintf(stderr, "window shown: %s\n", w->metaObject()->className());
      std::fflush(stderr);
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication qapp(argc, argv);
  ShownWindows shown;
  qapp.installEventFilter(&shown);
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
