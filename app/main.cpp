#include <QApplication>

#include "app/vardowinapp.h"

int main(int argc, char* argv[]) {
  QApplication qapp(argc, argv);
  return RunApplication(qapp);
}
