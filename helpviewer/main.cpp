/*
 * Starts the help viewer, passing helpview::Run the command-line arguments without the program's
 * own path, and returns its exit code.
 */
#include <QApplication>

#include "helpviewer/helpviewer.h"
#include "platform/qt/qtlibrarypaths.h"

int main(int argc, char** argv) {
  plat::FixQtLibraryPaths();  // before the application object loads any plugin
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("VARDOhelp"));
  QStringList args = QApplication::arguments();
  args.removeFirst();
  return helpview::Run(args);
}
