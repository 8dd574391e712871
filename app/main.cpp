#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

#include "engine/appvalues.h"
#include "platform/core/services.h"
#include "platform/qt/qtlocale.h"
#include "platform/qt/qtservices.h"
#include "platform/qt/uithreadservices.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  plat::FixNumberLocale();  // after QApplication, which takes the user's locale

  plat::QtServices qtServices;
  plat::UiThreadServices services(qtServices);
  plat::SetServices(&services);
  AppValues().SetProgramDir(services.ModuleFolder());

  QMainWindow frame;
  frame.setWindowTitle(QStringLiteral("VARDO Lead Model Version 2.0 Build1"));
  auto* mdi = new QMdiArea(&frame);
  frame.setCentralWidget(mdi);
  frame.showMaximized();

  const int rc = app.exec();
  plat::SetServices(nullptr);
  return rc;
}
