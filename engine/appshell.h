// What the dialogs, the run dialogs and the model ask of the application shell,
// without Qt: show a text result, show a graph, show help. The application
// installs itself; until then (and in tests without it) the requests are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The graph request the graph opener reads: 1 blood lead against a medium,
// 2 distribution percent, 3 distribution density, 4 and 5 their multiple-run
// versions; and the graph-data file (a path of at most 259 characters).
extern int g_nGraphType;
extern char g_szGraphFile[260];

// An open result document (a text result's); only its address is used here.
class CDocument;

// The main frame as the beginner wizard and its run reach it.
class IMainFrame {
public:
  virtual ~IMainFrame() = default;
  // The toolbar and the menu bar, hidden while the beginner wizard is up.
  virtual void ShowControlBars(bool show) = 0;
  // Shown minimized, then restored to the state it had before.
  virtual void ShowMinimized() = 0;
  virtual void Restore() = 0;
  // Runs next once the restore has come through on the screen, so that nothing
  // of it takes the activation from a window shown next; at once when no
  // restore is on its way.
  virtual void AfterRestore(std::function<void()> next) { next(); }
};

class IAppShell {
public:
  virtual ~IAppShell() = default;
  virtual void OpenResultFile(std::string path) = 0;
  // Opens a text result; the document, or nullptr when it did not open.
  virtual CDocument* OpenDocumentFile(const std::string& path) {
    OpenResultFile(path);
    return nullptr;
  }
  virtual void ShowGraphDocument() = 0;
  // The main frame; nullptr while there is none.
  virtual IMainFrame* MainFrame() { return nullptr; }
  // Closes every open result window.
  virtual void CloseAllDocuments() {}
};

IAppShell& AppShell();
// Installs the shell (not owned); nullptr restores the one that ignores requests.
IAppShell* SetAppShell(IAppShell* shell);

// Help. Every launcher starts the help viewer with its parameters; see help.cpp.
namespace help {
// Our own viewer, built beside the executable: "VARDOhelp [-page N] FILE".
#ifdef _WIN32
constexpr const char* kViewer = "VARDOhelp.exe";
#else
constexpr const char* kViewer = "VARDOhelp";
#endif
constexpr const char* kMainDocument = "VARDOwinHelp.pdf";
constexpr const char* kExtraPages = "VARDOWinHelpExtraPages.pdf";

void ViewHelp();                 // the main document
void ShowExtraPage(int page);    // page 1 to 4 of the extra pages
// The help of every dialog: page 4 of the extra pages whatever it is given.
void* ShowHelpPage(void* window, const std::string& file, unsigned command, std::uintptr_t data);
// The help key over a dialog control; over no control (id 0) the
// framework's help.
void ShowContextHelp(int controlId);
}  // namespace help
