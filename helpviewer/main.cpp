#include <QApplication>

#include "helpviewer/helpviewer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VARDOhelp"));
  QStringList args = QApplication::arguments();
  args.removeFirst();
  return helpview::Run(args);
}
