#include <QApplication>

#include "app/vardowinapp.h"
#include "platform/qt/qtlibrarypaths.h"

int main(int argc, char* argv[]) {
  plat::FixQtLibraryPaths();  // before the application object loads any plugin
  QApplication qapp(argc, argv);
  return RunApplication(qapp);
}
