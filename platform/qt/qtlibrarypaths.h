// Where both programs take Qt's plugins from. Qt would also look in the
// program's own folder, and read a qt.conf there: in a folder other users may
// write to, a plugin of theirs would run as the user. So the paths are fixed
// before the application object exists, to the plugin folder of Qt's own
// installation (and any the user's QT_PLUGIN_PATH names), and each program
// carries a qt.conf of its own (resources/qtconf), so none beside it is read.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace plat {

inline void FixQtLibraryPaths() {
  // The application object adds its own folder to paths set before it, and
  // takes away only those that were removed from the list it started from.
  // So that list is made with the folder in it (through the environment's
  // plugin path, put back at once) before the folder is left out.
  const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
  const bool hadEnv = qEnvironmentVariableIsSet("QT_PLUGIN_PATH");
  const QByteArray env = qgetenv("QT_PLUGIN_PATH");
  if (!folder.isEmpty()) qputenv("QT_PLUGIN_PATH", QFile::encodeName(folder));
  QCoreApplication::libraryPaths();
  if (hadEnv)
    qputenv("QT_PLUGIN_PATH", env);
  else
    qunsetenv("QT_PLUGIN_PATH");
  const QString plugins = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath();
  QCoreApplication::setLibraryPaths({plugins});
}

}  // namespace plat
