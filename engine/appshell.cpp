#include "engine/appshell.h"

#include "engine/appvalues.h"
#include "platform/core/dialog.h"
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

// The viewer of the program folder, whose result is ignored: without the
// viewer no help is shown.
void Launch(const std::string& parameters) {
  const std::string dir = AppValues().m_strProgramDir;
  plat::Services().ShellOpen(dir + help::kViewer, parameters, dir);
}

}  // namespace

IAppShell& AppShell() { return *g_shell; }

IAppShell* SetAppShell(IAppShell* shell) {
  IAppShell* previous = g_shell == &g_noShell ? nullptr : g_shell;
  g_shell = shell ? shell : &g_noShell;
  return previous;
}

namespace help {

void ViewHelp() { Launch(kMainDocument); }

void ShowExtraPage(int page) {
  Launch(" -page " + std::to_string(page) + " " + kExtraPages);
}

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
