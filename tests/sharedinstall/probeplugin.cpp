// A Qt plugin that says it was loaded: whatever process loads it appends a
// line to the file VARDO_PROBE_MARK names, as code another user planted would
// run as the user. It offers a platform of its own ("vardoprobe"), so a
// program asked for that platform looks for it in every folder it takes
// plugins from, and loads it wherever it finds it.
#include <QObject>

#include <cstdio>
#include <cstdlib>

namespace {

struct Mark {
  Mark() {
    const char* file = std::getenv("VARDO_PROBE_MARK");
    if (!file) return;
    if (std::FILE* out = std::fopen(file, "a")) {
      std::fputs("loaded\n", out);
      std::fclose(out);
    }
  }
} g_mark;

}  // namespace

class ProbePlugin : public QObject {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "probeplugin.json")
};

#include "probeplugin.moc"
