// The application object: start-up, the per-event hook, shutdown, the result
// openers and help, and the commands the application itself handles.
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/mainframe.h"
#include "engine/appshell.h"
#include "engine/genbase.h"
#include "platform/core/folderlock.h"
#include "views/document.h"

class CUserInfo;
class CBeginnerWizzard;
class QApplication;

// Places in the start-up sequence for the parts that arrive later (the
// beginner wizard, the splash and the start-up dialogs). Empty means absent.
struct StartupHooks {
  std::function<void()> createBeginnerWizard;  // created hidden, before the user mode is read
  std::function<bool()> showSplash;            // false when no splash could be shown
  std::function<void()> runStartupDialogs;     // when the splash closes, or at once without one
  std::function<bool(QObject*, QEvent*)> splashTakesEvent;  // true: the event closed the splash
  std::function<void()> rebuildWizardIfAsked;  // after "Reset All" in the wizard
};

// The state a command's update handler gives its menu item.
struct CCmdUI {
  int m_nID = 0;
  bool m_bChecked = false;
  void SetCheck(int check) { m_bChecked = check != 0; }
};

class CVARDOwinApp : public QObject, public CGenBase, public IAppShell, public ICommandTarget {
  Q_OBJECT
public:
  CVARDOwinApp();
  ~CVARDOwinApp() override;

  // The start-up sequence; false ends the program (ExitInstance still runs).
  BOOL InitInstance(const QStringList& arguments);
  // Sees every event of the application first; true when it was consumed.
  bool PreTranslateMessage(QObject* watched, QEvent* event);
  // Drops the user information; a session that held the program folder
  // purges the working files, saves the start-up mode and lets the folder go.
  // Returns the exit code it is given.
  int ExitInstance(int exitCode = 0);
  // Removes the working files of the program folder (none without a folder),
  // but for those of a change not yet put back, which stay for the next start;
  // returns a line for each that could not be removed, with the reason.
  std::string DeleteTempFiles();
  // The framework's part of ending: the main frame goes.
  void DestroyMainFrame();

  // Result openers. One document per path: an open one is brought forward.
  CDocument* OpenDocumentFile(const std::string& path) override;
  void OpenResultFile(std::string path) override;
  void ShowGraphDocument() override;
  IMainFrame* MainFrame() override;
  void CloseAllDocuments() override;

  // Help.
  void* ShowHelpPage(void* window, const std::string& file, unsigned command, std::uintptr_t data);
  void OnViewHelp();
  void OnMenuInformation();
  void OnFileExtensions();
  void OnSignificantFigures();
  void OnContactInformation();

  void OnViewTextResult();
  void OnFileOpen();
  // Ctrl+N: the default inputs, after a question. (Ctrl+S saves the inputs as File > Save does.)
  void OnFileNew();
  void OnToggleStartupPrompt();
  // The start-up prompt's check mark: set while the prompt is shown at start.
  void OnUpdateToggleStartupPrompt(CCmdUI* pCmdUI) const;
  void OnSelectRunMode();
  void OnAppAbout();
  // Every working file rewritten from its default; a failed write ends the program.
  void OnResetParameters();
  // A new beginner wizard in place of the old one, shown.
  void OnStartBeginnerWizard();
  // A Graph menu command: the graph type, then a file of that kind from Output.
  void OnOpenGraph(int type, const char* extension);
  // A graph file of the extension from Output, shown as the graph request asks.
  void ChooseGraphFile(const char* extension);
  // Chooses a result file of the extension and offers to rename it.
  void RenameOutputFile(const char* extension);
  // Saved input sets: File > Save and Parameter Input > Save ask for a path and
  // write the set; Load splits a chosen set into the working files.
  void OnSaveInput();
  BOOL WriteInputSet();
  void OnLoadInput();

  bool OnCommand(int id) override;
  bool HasCommand(int id) const override;
  bool IsCommandChecked(int id) const override;

  StartupHooks m_hooks;
  int m_nStartupUserMode = 0;
  CMainFrame* m_pMainFrame = nullptr;
  std::string m_strVersionText;
  std::unique_ptr<CUserInfo> m_pUserInfo;
  std::unique_ptr<CBeginnerWizzard> m_pBeginnerWizard;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::vector<CDocTemplate> m_templates;
  // Held from start-up to exit: one running copy per program folder.
  plat::FolderLock m_folderLock;
};

// The one application object while it exists.
extern CVARDOwinApp* theApp;

// The beginner wizard's places in start-up and in the event hook.
void InstallWizardHooks(CVARDOwinApp& app);

// Registers the layouts of every dialog template.
void RegisterDialogTemplates();

// The whole program on an existing QApplication: services, start-up, the event
// loop, shutdown. Returns the exit code.
int RunApplication(QApplication& qapp);

// What start-up says when the program folder is not there under its name.
std::string ProgramFolderNotFoundText(const std::string& dir);
