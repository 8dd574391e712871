#include "engine/appshell.h"

#include <vector>

#include "engine/appvalues.h"
#include "platform/core/dialog.h"
#include "platform/core/installfolders.h"
#include "platform/core/services.h"

int g_nGraphType = 0;
char g_szGraphFile[260] = {};

namespace {

class NoShell : public IAppShell {
public:
  void OpenResultFile(std::string) override {}
  void ShowGraphDocument() override {}
};

NoShell g_noShell;
IAppShell* g_shell = &g_noShell;

// The viewer of the program folder, started as a program (never handed to
// the desktop), whose result is ignored: without the viewer no help is
// shown; a missing document is the viewer's to report. A viewer or document
// someone else could have put there is named, and neither is used.
void Launch(const std::vector<std::string>& arguments) {
  const std::string dir = AppValues().m_strProgramDir;
  std::string refusal = plat::RefusalOfInstalledFile(dir, help::kViewer);
  if (refusal.empty()) refusal = plat::RefusalOfInstalledFile(dir, arguments.back());
  if (!refusal.empty()) {
    plat::MessageBox(refusal, std::string(), plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  plat::Services().StartProgram(dir + help::kViewer, arguments, dir);
}

}  // namespace

IAppShell& AppShell() { return *g_shell; }

IAppShell* SetAppShell(IAppShell* shell) {
  IAppShell* previous = g_shell == &g_noShell ? nullptr : g_shell;
  g_shell = shell ? shell : &g_noShell;
  return previous;
}

namespace help {

void ViewHelp() { Launch({kMainDocument}); }

void ShowExtraPage(int page) { Launch({"-page", std::to_string(page), kExtraPages}); }

void* ShowHelpPage(void*, const std::string&, unsigned, std::uintptr_t) {
  ShowExtraPage(4);
  return nullptr;
}

void ShowContextHelp(int controlId) {
  if (controlId != 0)
    ShowHelpPage(nullptr, "::/VARDOwinContextHelp.txt", 17, static_cast<std::uintptr_t>(controlId));
  else
    CDialog::ShowFrameworkHelp();
}

}  // namespace help
