#include "app/vardowinapp.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>


#include "appicon/appicon.h"
#include "app/beginnerwizard.h"
#include "app/inputcommands.h"
#include "app/runcommands.h"
#include "app/localedate.h"
#include "app/modedialog.h"
#include "app/startupdialogs.h"
#include "resources/dialogs/startupdialogs.h"
#include "engine/runmode.h"
#include "inputs/comment.h"
#include "inputs/inputset.h"
#include "inputs/mediumfile.h"
#include "platform/qt/qtdialogwindow.h"
#include "engine/graphrequest.h"
#include "resources/dialogs/graphdialogs.h"
#include "resources/dialogs/inputdialogs.h"
#include "resources/dialogs/wizarddialogs.h"
#include "views/graphview.h"
#include "resources/dialogs/rundialogs.h"
#include "resources/dialogs/batchdialogs.h"
#include "resources/dialogs/multirundialogs.h"
#include "resources/dialogs/findsoildialogs.h"
#include "resources/dialogs/bloodleaddialogs.h"
#include "resources/dialogs/predpbdialogs.h"
#include "resources/dialogs/shelldialogs.h"
#include "runs/batchrename.h"
#include "runs/runmodel.h"
#include "engine/appvalues.h"
#include "inputs/userinfo.h"
#include "platform/core/cp1252.h"
#include "platform/qt/qtcp1252.h"
#include "platform/core/services.h"
#include "platform/core/boundedread.h"
#include "platform/core/installfolders.h"
#include "platform/core/tempfile.h"
#include "platform/core/textfile.h"
#include "platform/qt/qtlocale.h"
#include "platform/qt/qtservices.h"
#include "platform/qt/uithreadservices.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "views/richtext.h"

using namespace res;

CVARDOwinApp* theApp = nullptr;

namespace {


// The same file whatever way its path is written.
QString SamePathKey(const std::string& path) {
  const QFileInfo info(plat::FromCp1252(path));
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The longest version text kept: a few lines are all it ever holds.
constexpr size_t kVersionTextMax = 4096;

// Whether a file can be made in the folder: the write test's file is made new
// under a name no one can guess (a link planted at a known name is never
// followed) and removed by that name. Its name is a temporary file's, so the
// next start takes it should this one end in between.
bool WriteTestPasses(const std::string& dir) {
  std::string path;
  const int fd = plat::CreateTempFile(dir, "Test.tmp", path);
  if (fd < 0) return false;
  const bool closed = ::close(fd) == 0;
  ::unlink(plat::FsPath(path).c_str());
  return closed;
}

std::string UnwritableFolderText(const std::string& dir) {
  return "I/O Error:\n\nUnable to write to the VARDO folder: " + dir +
         "\n\nPlease restart the program as a user with proper access privileges.";
}

}  // namespace

std::string ProgramFolderNotFoundText(const std::string& dir) {
  return "I/O Error:\n\nUnable to find the VARDO folder:\n '" + dir +
         "'.\n\nThe folder is gone, or its name is not made of characters (UTF-8), which the program cannot use. "
         "Rename the folder and start the program again.";
}

CVARDOwinApp::CVARDOwinApp() { theApp = this; }

CVARDOwinApp::~CVARDOwinApp() {
  m_pBeginnerWizard.reset();
  if (qApp) qApp->removeEventFilter(this);
  if (&AppShell() == this) {
    SetAppShell(nullptr);
    CDialog::SetFrameworkHelp(nullptr);
  }
  DestroyMainFrame();
  if (AppValues().m_pUserInfo == m_pUserInfo.get()) AppValues().m_pUserInfo = nullptr;
  if (theApp == this) theApp = nullptr;
}

BOOL CVARDOwinApp::InitInstance(const QStringList& arguments) {
  // Every reader of a file meets its fault at start-up: the user is told once.
  // Start-up ends here, or with the dialogs after the splash.
  plat::ShowRepeatedBoxesOnce(true);
  struct StartupBoxes {
    bool endsHere = true;
    ~StartupBoxes() {
      if (endsHere) plat::ShowRepeatedBoxesOnce(false);
    }
  } startupBoxes;
  const std::string programDir = plat::Services().ModuleFolder();
  if (!programDir.empty()) AppValues().SetProgramDir(programDir);
  const std::string& dir = AppValues().m_strProgramDir;
  // A folder that is not there under the name the system gave (one whose
  // name is not UTF-8 reaches the program through Qt without its bytes) is
  // named, never replaced by another folder.
  struct stat folder {};
  if (!programDir.empty() && (::stat(plat::FsPath(dir).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))) {
    plat::MessageBox(ProgramFolderNotFoundText(dir), std::string(), plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  // In a folder others can replace files in, nothing the program reads,
  // writes or starts there would be the user's: such a start stops first.
  if (const std::string unsafe = programDir.empty() ? std::string() : plat::InstallFolderRefusal(dir);
      !unsafe.empty()) {
    plat::MessageBox(unsafe, std::string(), plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  // The working files in the program folder are the session's state: a copy
  // started on a folder another running copy uses touches nothing of it, and
  // no window of its own comes up.
  // A folder that cannot hold the lock cannot be written either; each case
  // says what it is.
  switch (dir.empty() ? plat::FolderLock::Taken : m_folderLock.Take(dir)) {
    case plat::FolderLock::Taken: break;
    case plat::FolderLock::Held:
      plat::MessageBox("Another copy of the program is using the folder\n '" + dir +
                           "'.\n\nOnly one copy can run on a program folder at a time. Close the other copy, or "
                           "start this one from a folder of its own.",
                       std::string(), plat::MB_OK | plat::MB_ICONERROR);
      return 0;
    case plat::FolderLock::Failed:
      plat::MessageBox("I/O Error:\n\nUnable to open the lock file of the VARDO folder:\n '" + m_folderLock.Path() +
                           "'\n(" + m_folderLock.Reason() +
                           ").\n\nThe program keeps one copy per folder through this file. Remove it, or let the "
                           "program read it, and start the program again.",
                       std::string(), plat::MB_OK | plat::MB_ICONERROR);
      return 0;
    case plat::FolderLock::Unwritable:
      plat::MessageBox(UnwritableFolderText(dir), std::string(), plat::MB_OK | plat::MB_ICONERROR);
      return 0;
  }
  {
    // A pipe in the settings file's place would hold the start for good; the
    // start goes on with the defaults and says so once.
    std::string what;
    const std::string refused = plat::Services().RefusedProfileFile(what);
    if (!refused.empty())
      plat::MessageBox("Unable to use the settings file:\n '" + refused + "'\n(" + what +
                           ").\n\nThe program starts with the default settings, and keeps none of this session's. "
                           "Remove what stands in the file's place to have the settings kept again.",
                       std::string(), plat::MB_OK | plat::MB_ICONWARNING);
  }

  // (The platform's object library needs no initialisation here.)
  QCoreApplication::setOrganizationName(QStringLiteral("Quorrin"));
  // Every window without an icon of its own shows the application's.
  QApplication::setWindowIcon(ApplicationIcon());
  SetDateCheck(IsLocaleDate);
  SetDateHint(LocaleDateHint);
  SetAppShell(this);
  // The help key in a dialog without help of its own, or over none of its
  // controls, gives what it gives in the main window.
  CDialog::SetFrameworkHelp([this] { OnCommand(ID_HELP); });
  qApp->installEventFilter(this);

  m_templates.push_back({IDR_TEXTTYPE, ResourceString(IDR_TEXTTYPE), OpenTextResult});
  // The graph document arrives later; its template is here so the opener finds it.
  m_templates.push_back({IDR_GRAPHTYPE, ResourceString(IDR_GRAPHTYPE), OpenGraphDocument});

  m_pMainFrame = new CMainFrame(this);
  if (!m_pMainFrame->LoadFrame()) return 0;
  m_pMainFrame->showMaximized();
  m_pMainFrame->raise();

  if (programDir.empty()) plat::MessageBox("Cannot find program directory!");

  {
    // The whole text, line breaks and all, but within a bound: a file of any
    // size costs no more, and a title of megabytes would end the connection
    // to the display.
    std::string text;
    if (!dir.empty() && plat::ReadFileBytes(dir + "Version.txt", text, kVersionTextMax)) {
      m_strVersionText = text.substr(0, text.find('\0'));
      m_pMainFrame->setWindowTitle(plat::FromCp1252(m_strVersionText));
    }
  }

  // The working files of an earlier run go before the wizard's pages read them
  // and before any start-up dialog can write new ones (without a splash those
  // dialogs run at once, below). So do the temporary files of rewrites that a
  // crash left unfinished, in the Input folder too (a set being saved, a
  // batch file being imported). Only under the folder's lock, taken above.
  // A set of files a crash left half moved is finished or undone first: its
  // temporary files are still needed, and the purge would take them.
  // What a journal left as found names stays, for the user to check.
  std::vector<std::string> named;
  if (!dir.empty()) {
    plat::SetMoveJournalFolder(dir);
    const std::string mended = FinishInterruptedMoves(dir, &named);
    if (!mended.empty()) plat::MessageBox(mended, std::string(), plat::MB_OK | plat::MB_ICONWARNING);
  }
  const std::string left = DeleteTempFiles();
  if (!left.empty())
    plat::MessageBox("These working files of an earlier session could not be removed:\n" + left +
                         "\n\nTheir inputs cannot be read or written until they are removed.",
                     std::string(), plat::MB_OK | plat::MB_ICONWARNING);
  RemoveStartLeftovers(named);

  // --- Beginner wizard: created hidden here once it exists.
  if (m_hooks.createBeginnerWizard) m_hooks.createBeginnerWizard();

  m_nStartupUserMode = plat::Services().GetProfileInt("UserMode", "StartupUserMode", 0);

  // Without a program folder the test would write into whatever folder is current.
  if (dir.empty() || !WriteTestPasses(dir)) {
    plat::MessageBox(UnwritableFolderText(dir));
    return 0;
  }

  // --- Splash; the start-up dialogs follow when it closes, or at once without one.
  if (!m_hooks.showSplash || !m_hooks.showSplash()) {
    if (m_hooks.runStartupDialogs) m_hooks.runStartupDialogs();
  } else {
    startupBoxes.endsHere = false;
  }

  m_pUserInfo = std::make_unique<CUserInfo>();
  AppValues().m_pUserInfo = m_pUserInfo.get();

  if (!arguments.isEmpty()) OpenDocumentFile(plat::ToCp1252(arguments.join(QLatin1Char(' '))));
  return 1;
}

bool CVARDOwinApp::PreTranslateMessage(QObject* watched, QEvent* event) {
  if (m_hooks.splashTakesEvent && m_hooks.splashTakesEvent(watched, event)) return true;
  if (m_hooks.rebuildWizardIfAsked) m_hooks.rebuildWizardIfAsked();
  // The menu bar's keys and the accelerators are Qt's own shortcut handling.
  return false;
}

bool CVARDOwinApp::eventFilter(QObject* watched, QEvent* event) {
  return PreTranslateMessage(watched, event) || QObject::eventFilter(watched, event);
}

int CVARDOwinApp::ExitInstance(int exitCode) {
  if (AppValues().m_pUserInfo == m_pUserInfo.get()) AppValues().m_pUserInfo = nullptr;
  m_pUserInfo.reset();
  // A start that never held the folder read neither its files nor the mode.
  if (!m_folderLock.IsTaken()) return exitCode;
  DeleteTempFiles();
  plat::Services().WriteProfileInt("UserMode", "StartupUserMode", m_nStartupUserMode);
  m_folderLock.Release();
  return exitCode;
}

std::string CVARDOwinApp::DeleteTempFiles() {
  // Never in another folder than the program's.
  const std::string& dir = AppValues().m_strProgramDir;
  if (dir.empty()) return std::string();
  std::string left;
  for (const char* name : kWorkingFiles) {
    const std::string path = dir + name;
    // A working file of a change not yet put back stays for the next start to
    // put back (and, when it is a link, to know the file it leads to by).
    if (!CWorkingFilesAside::HeldBack({path}).empty()) continue;
    std::string reason;
    if (!RemoveWorkingFile(path, reason)) left += "\n\t" + path + " (" + reason + ")";
  }
  return left;
}

void CVARDOwinApp::DestroyMainFrame() {
  // The wizard's windows are owned by the frame: they go first, with their objects.
  if (m_pMainFrame) m_pBeginnerWizard.reset();
  delete m_pMainFrame;
  m_pMainFrame = nullptr;
}

CDocument* CVARDOwinApp::OpenDocumentFile(const std::string& given) {
  if (!m_pMainFrame || given.empty()) return nullptr;
  QString qpath = plat::FromCp1252(given);
  if (!QDir::isAbsolutePath(qpath)) qpath = QDir::current().absoluteFilePath(qpath);
  const std::string path = plat::ToCp1252(QDir::cleanPath(qpath));

  const QString key = SamePathKey(path);
  for (QMdiSubWindow* sub : m_pMainFrame->MdiArea()->subWindowList()) {
    auto* frame = qobject_cast<CTableFrm*>(sub);
    if (frame && !frame->Document()->PathName().empty() && SamePathKey(frame->Document()->PathName()) == key) {
      m_pMainFrame->MdiArea()->setActiveSubWindow(frame);
      return frame->Document();
    }
  }
  // Every file opened by name is a text result.
  const CDocTemplate& text = m_templates.front();
  CTableFrm* frame = text.open ? text.open(path) : nullptr;
  if (!frame) {
    plat::MessageBox("Unable to open the file\n '" + path + "'", std::string(), plat::MB_ICONERROR);
    return nullptr;
  }
  m_pMainFrame->AddChild(frame);
  return frame->Document();
}

void CVARDOwinApp::OpenResultFile(std::string path) { OpenDocumentFile(path); }

IMainFrame* CVARDOwinApp::MainFrame() { return m_pMainFrame; }

void CVARDOwinApp::CloseAllDocuments() {
  if (m_pMainFrame && m_pMainFrame->MdiArea()) m_pMainFrame->MdiArea()->closeAllSubWindows();
}

void CVARDOwinApp::ShowGraphDocument() {
  if (g_szGraphFile[0] == '\0') {
    plat::MessageBox("A file is needed before display!");
    return;
  }
  for (const CDocTemplate& t : m_templates) {
    if (t.DocumentName() != "Graph") continue;
    if (CTableFrm* frame = m_pMainFrame ? t.open(std::string()) : nullptr) m_pMainFrame->AddChild(frame);
    return;
  }
}

void* CVARDOwinApp::ShowHelpPage(void* window, const std::string& file, unsigned command, std::uintptr_t data) {
  return help::ShowHelpPage(window, file, command, data);
}
void CVARDOwinApp::OnViewHelp() { help::ViewHelp(); }
void CVARDOwinApp::OnMenuInformation() { help::ShowExtraPage(1); }
void CVARDOwinApp::OnFileExtensions() { help::ShowExtraPage(2); }
void CVARDOwinApp::OnSignificantFigures() { help::ShowExtraPage(3); }
void CVARDOwinApp::OnContactInformation() { help::ShowExtraPage(4); }

void CVARDOwinApp::OnViewTextResult() {
  std::string path;
  if (BrowseForFile(path, "txt", 1, AppValues().m_strOutputDir)) {
    OpenDocumentFile(path);
  } else if (!g_strMessage.empty()) {
    plat::MessageBox(g_strMessage);
    g_strMessage.clear();
  }
}

void CVARDOwinApp::OnFileOpen() {
  // The open dialog of the text template.
  plat::FileDialogRequest request;
  request.open = true;
  request.title = "Open";
  request.filter = "Text Result Files (*.txt)|*.txt|All Files (*.*)|*.*||";
  request.defaultExt = "txt";
  request.initialDir = AppValues().m_strOutputDir;
  request.fileMustExist = true;
  std::string path;
  if (plat::Services().FileDialog(request, path)) OpenDocumentFile(path);
}

void CVARDOwinApp::OnFileNew() {
  // The inputs are what this program's File menu opens and saves, so "new" is
  // the default inputs; a key is easily hit, so it asks before losing them.
  if (plat::MessageBox("Reset all input parameters to their default values?", std::string(),
                       plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
    OnResetParameters();
}

void CVARDOwinApp::OnToggleStartupPrompt() { m_nStartupUserMode = m_nStartupUserMode == 0 ? 1 : 0; }

void CVARDOwinApp::OnUpdateToggleStartupPrompt(CCmdUI* pCmdUI) const { pCmdUI->SetCheck(m_nStartupUserMode == 0); }

void CVARDOwinApp::OnAppAbout() {
  CAboutDlg about;
  about.m_strVersionText = m_strVersionText;
  about.DoModal();
}

bool CVARDOwinApp::OnCommand(int id) {
  if (RunInputCommand(id) || RunComputationCommand(id)) return true;
  switch (id) {
    case ID_VIEW_HELP:
    case ID_HELP: OnViewHelp(); return true;
    case ID_MENU_INFORMATION: OnMenuInformation(); return true;
    case ID_FILE_EXTENSIONS: OnFileExtensions(); return true;
    case ID_SIGNIFICANT_FIGURES: OnSignificantFigures(); return true;
    case ID_CONTACT_INFORMATION: OnContactInformation(); return true;
    case ID_VIEW_TEXT_RESULT:
    case ID_VIEW_BATCH_OUTPUT: OnViewTextResult(); return true;
    case ID_FILE_OPEN: OnFileOpen(); return true;
    case ID_FILE_NEW: OnFileNew(); return true;
    case ID_TOGGLE_STARTUP_PROMPT: OnToggleStartupPrompt(); return true;
    case ID_SELECT_RUN_MODE: OnSelectRunMode(); return true;
    case ID_APP_ABOUT: OnAppAbout(); return true;
    case ID_RESET_PARAMETERS:
    case ID_TB_RESET: OnResetParameters(); return true;
    case ID_BEGINNER_WIZARD: OnStartBeginnerWizard(); return true;
    case ID_LOAD_INPUT_SET:
    case ID_TB_LOAD: OnLoadInput(); return true;
    case ID_SAVE_INPUT_SET:
    case ID_FILE_SAVE:
    case ID_TB_SAVE: OnSaveInput(); return true;
    case ID_RENAME_TEXT:
    case ID_RENAME_BATCH: RenameOutputFile("txt"); return true;
    case ID_RENAME_LIN: RenameOutputFile("lin"); return true;
    case ID_RENAME_GRF: RenameOutputFile("grf"); return true;
    case ID_RENAME_LAY: RenameOutputFile("lay"); return true;
    case ID_GRAPH_LINE: OnOpenGraph(1, "lin"); return true;
    case ID_GRAPH_PERCENT: OnOpenGraph(2, "grf"); return true;
    case ID_GRAPH_DENSITY: OnOpenGraph(3, "grf"); return true;
    case ID_GRAPH_MULTI_PERCENT: OnOpenGraph(4, "lay"); return true;
    case ID_GRAPH_MULTI_DENSITY: OnOpenGraph(5, "lay"); return true;
    case ID_SINGLE_RUN:
    case ID_TB_SINGLE_RUN: {
      CRunModel dlg;
      dlg.DoModal();
      return true;
    }
    default: return false;
  }
}

bool CVARDOwinApp::HasCommand(int id) const {
  if (HasInputCommand(id) || HasComputationCommand(id)) return true;
  switch (id) {
    case ID_VIEW_HELP:
    case ID_HELP:
    case ID_MENU_INFORMATION:
    case ID_FILE_EXTENSIONS:
    case ID_SIGNIFICANT_FIGURES:
    case ID_CONTACT_INFORMATION:
    case ID_VIEW_TEXT_RESULT:
    case ID_VIEW_BATCH_OUTPUT:
    case ID_FILE_OPEN:
    case ID_FILE_NEW:
    case ID_FILE_SAVE:
    case ID_TOGGLE_STARTUP_PROMPT:
    case ID_SELECT_RUN_MODE:
    case ID_APP_ABOUT:
    case ID_RESET_PARAMETERS:
    case ID_TB_RESET:
    case ID_BEGINNER_WIZARD:
    case ID_LOAD_INPUT_SET:
    case ID_TB_LOAD:
    case ID_SAVE_INPUT_SET:
    case ID_TB_SAVE:
    case ID_RENAME_TEXT:
    case ID_RENAME_BATCH:
    case ID_RENAME_LIN:
    case ID_RENAME_GRF:
    case ID_RENAME_LAY:
    case ID_GRAPH_LINE:
    case ID_GRAPH_PERCENT:
    case ID_GRAPH_DENSITY:
    case ID_GRAPH_MULTI_PERCENT:
    case ID_GRAPH_MULTI_DENSITY:
    case ID_SINGLE_RUN:
    case ID_TB_SINGLE_RUN: return true;
    default: return false;
  }
}

bool CVARDOwinApp::IsCommandChecked(int id) const {
  if (id != ID_TOGGLE_STARTUP_PROMPT) return false;
  CCmdUI state{id};
  OnUpdateToggleStartupPrompt(&state);
  return state.m_bChecked;
}

void CVARDOwinApp::OnSaveInput() { SaveInputSet(*this, [this] { return WriteInputSet(); }); }

BOOL CVARDOwinApp::WriteInputSet() { return ::WriteInputSet(*this); }

void CVARDOwinApp::OnLoadInput() {
  // Busy while the set is split and checked; the services show the arrow while the user answers.
  plat::Services().ShowBusyCursor(true);
  const auto restore = qScopeGuard([] { plat::Services().ShowBusyCursor(false); });
  LoadInputSet(*this);
}

void CVARDOwinApp::RenameOutputFile(const char* extension) {
  std::string path;
  if (!BrowseForFile(path, extension, 1, AppValues().m_strOutputDir)) {
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
    g_strMessage.clear();
    return;
  }
  CBatchRename dlg;
  dlg.m_strOldName = path;
  dlg.DoModal();
}

void CVARDOwinApp::OnOpenGraph(int type, const char* extension) {
  g_nGraphType = type;
  g_bNewGraph = 0;
  ChooseGraphFile(extension);
}

void CVARDOwinApp::ChooseGraphFile(const char* extension) {
  std::string path;
  if (!BrowseForFile(path, extension, 1, AppValues().m_strOutputDir)) {
    if (!g_strMessage.empty()) plat::MessageBox(g_strMessage);
    g_strMessage.clear();
    return;
  }
  if (path.size() >= sizeof(g_szGraphFile)) {
    plat::MessageBox("The path of the graph file is too long:\n" + path);
    return;
  }
  g_szGraphFile[path.copy(g_szGraphFile, sizeof(g_szGraphFile) - 1)] = '\0';
  ShowGraphDocument();
}

void CVARDOwinApp::OnStartBeginnerWizard() {
  m_pBeginnerWizard.reset();
  m_pBeginnerWizard = std::make_unique<CBeginnerWizzard>(m_pMainFrame);
  if (m_pBeginnerWizard->CreateHost()) m_pBeginnerWizard->ShowWizard();
}

void CVARDOwinApp::OnSelectRunMode() {
  CMode mode;
  if (mode.DoModal() != CDialog::IDOK) return;
  if (mode.m_nRunMode == kRunModeSiteRisk && m_pUserInfo && m_pUserInfo->DoModal() != CDialog::IDOK) return;
  // Inputs changed before site risk assessment was chosen reach its results
  // too: they are explained once, or the mode stays as it was.
  if (mode.m_nRunMode == kRunModeSiteRisk && g_nRunMode != kRunModeSiteRisk && InputsDepartFromDefaults() &&
      !AddComment("Select Run Mode"))
    return;
  g_nRunMode = mode.m_nRunMode;
  if (m_pMainFrame)
    m_pMainFrame->setWindowTitle(g_nRunMode == kRunModeSiteRisk
                                     ? QStringLiteral("VARDO Model :: Run Mode = Site Risk Assessment")
                                     : QStringLiteral("VARDO Model :: Run Mode = Research"));
}

void InstallWizardHooks(CVARDOwinApp& app) {
  CVARDOwinApp* a = &app;
  app.m_hooks.createBeginnerWizard = [a] {
    a->m_pBeginnerWizard = std::make_unique<CBeginnerWizzard>(a->m_pMainFrame);
    a->m_pBeginnerWizard->CreateHost();
  };
  app.m_hooks.rebuildWizardIfAsked = [a] {
    if (!a->m_pBeginnerWizard || !a->m_pBeginnerWizard->m_nRestart) return;
    a->m_pBeginnerWizard->m_nRestart = 0;
    // Not from inside the event being delivered, which may be the old wizard's own.
    QTimer::singleShot(0, a, [a] { a->OnStartBeginnerWizard(); });
  };
}

void RegisterDialogTemplates() {
  res::RegisterInputDialogTemplates();
  RegisterShellDialogTemplates();
  RegisterRunDialogTemplates();
  RegisterBatchDialogTemplates();
  RegisterMultiRunDialogTemplates();
  RegisterFindSoilDialogTemplates();
  RegisterBloodLeadDialogTemplates();
  RegisterPredPbDialogTemplates();
  RegisterGraphDialogTemplates();
  RegisterStartupDialogTemplates();
  RegisterWizardDialogTemplates();
}

int RunApplication(QApplication& qapp) {
  plat::FixNumberLocale();  // after QApplication, which takes the user's locale
  plat::FailWritesBeyondFileSizeLimit();
  plat::QtServices qtServices;
  qtServices.SetCommentPrompt(PromptCommentDialog);
  plat::UiThreadServices services(qtServices);
  plat::SetServices(&services);
  plat::QtWindowFactory windows;
  plat::SetWindowFactory(&windows);
  RegisterDialogTemplates();

  int rc = 0;
  {
    CVARDOwinApp app;
    InstallStartupHooks(app);  // the tests start the application without splash and dialogs
    InstallWizardHooks(app);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // A start that fails (another copy on the folder, a folder it cannot write) is an error exit.
    rc = app.InitInstance(arguments) ? qapp.exec() : 1;
    app.DestroyMainFrame();
    rc = app.ExitInstance(rc);
  }
  plat::SetWindowFactory(nullptr);
  plat::SetServices(nullptr);
  return rc;
}
