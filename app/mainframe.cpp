#include "app/mainframe.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <QTimerEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>
#include <QWindow>

#include "app/toolbarimages.h"
#include "engine/appvalues.h"
#include "platform/qt/qtcp1252.h"
#include "platform/core/services.h"
#include "platform/qt/lockkeys.h"
#include "resources/ids.h"
#include "resources/menus.h"
#include "views/richtext.h"

using namespace res;

namespace {

const char* const kCommandId = "commandId";

QPlainTextEdit* FocusedText() { return qobject_cast<QPlainTextEdit*>(QApplication::focusWidget()); }

}  // namespace

CMainFrame::CMainFrame(ICommandTarget* app) : m_app(app) {}

bool CMainFrame::IsToolBarVisible() const { return m_toolBar && !m_toolBar->isHidden(); }

CMainFrame::~CMainFrame() {
  SetGraphFrameHost(nullptr);
  if (qApp) qApp->removeEventFilter(this);
  // Children activate as the window goes, after the menus are gone.
  if (m_mdi) {
    disconnect(m_mdi, nullptr, this, nullptr);
    for (QMdiSubWindow* child : m_mdi->subWindowList()) disconnect(child, nullptr, this, nullptr);
  }
}

QAction* CMainFrame::MakeAction(int id, const QString& text) {
  auto* action = new QAction(text, this);
  BindAction(action, id);
  return action;
}

void CMainFrame::BindAction(QAction* action, int id) {
  action->setProperty(kCommandId, id);
  const CommandText strings = CommandString(id);
  action->setStatusTip(plat::FromCp1252(strings.prompt));
  if (!strings.tooltip.empty()) action->setToolTip(plat::FromCp1252(strings.tooltip));
  connect(action, &QAction::triggered, this, [this, id] {
    OnCommand(id);
    UpdateCommandUI();
  });
  m_actions.push_back(action);
}

bool CMainFrame::LoadFrame() {
  PreCreateWindow();
  setWindowTitle(QString::fromLatin1(kFrameTitle));
  return OnCreate() == 0;
}

int CMainFrame::OnCreate() {
  m_mdi = MdiClient();
  m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(m_mdi, &QMdiArea::subWindowActivated, this, &CMainFrame::OnChildActivated);

  // Each menu resource is a root menu of its popups; the menu bar shows the one in force.
  for (int resourceId : {IDR_MAINFRAME, IDR_TEXTTYPE, IDR_GRAPHTYPE}) {
    QMenu* root = new QMenu(this);
    m_roots[resourceId] = root;
    std::function<void(QMenu*, const std::vector<MenuItem>&)> fill = [&](QMenu* menu,
                                                                         const std::vector<MenuItem>& items) {
      for (const MenuItem& item : items) {
        if (item.IsSeparator()) {
          menu->addSeparator();
        } else if (item.IsPopup()) {
          fill(menu->addMenu(QString::fromStdString(item.text)), item.items);
        } else {
          // The text after a tab is the shortcut shown; the accelerator table binds the key.
          const QString text = QString::fromStdString(item.text);
          const qsizetype tab = text.indexOf(QLatin1Char('\t'));
          QAction* action = MakeAction(item.id, tab < 0 ? text : text.left(tab));
          if (tab >= 0) {
            action->setShortcut(QKeySequence(text.mid(tab + 1)));
            action->setShortcutContext(Qt::WidgetShortcut);  // shown only; never fires from here
          }
          menu->addAction(action);
        }
      }
    };
    for (const MenuItem& popup : Menu(resourceId)) {
      auto* menu = new QMenu(QString::fromStdString(popup.text), this);
      fill(menu, popup.items);
      connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
      root->addMenu(menu);
      m_popups[resourceId].push_back(menu);
    }
  }

  m_nMenuResource = IDR_MAINFRAME;
  InitMenuBar(m_roots[IDR_MAINFRAME], IDR_MAINFRAME);
  SetToolbarSource(&ToolbarBitmap);
  InitToolBar(IDR_TOOLBAR);
  m_toolBar = &ToolBarWnd();
  m_toolBar->setObjectName(QStringLiteral("toolbar1180"));
  for (QAction* action : m_toolBar->actions()) {
    const int id = action->property(kCommandId).toInt();
    if (id == ID_SEPARATOR) continue;
    action->setText(plat::FromCp1252(CommandString(id).tooltip).trimmed());
    BindAction(action, id);
  }
  SetGraphFrameHost(this);

  for (const Accelerator& a : Accelerators()) {
    QAction* action = MakeAction(a.id, QString());
    action->setShortcut(QKeySequence(QString::fromLatin1(a.keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  // Ctrl+F4 closes the active result window as Ctrl+W does. Where the desktop's own
  // close keys include it the child window already has it; binding it twice would
  // make it ambiguous and neither would fire.
  const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
  if (!QKeySequence::keyBindings(QKeySequence::Close).contains(ctrlF4)) {
    QAction* action = MakeAction(ID_FILE_CLOSE, QString());
    action->setShortcut(ctrlF4);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }

  // F1 over the main window or a result window: the framework's help, the user guide.
  QAction* help = MakeAction(ID_HELP, QString());
  help->setShortcut(QKeySequence(Qt::Key_F1));
  help->setShortcutContext(Qt::WindowShortcut);
  addAction(help);

  // Status bar: the prompt pane stretches; then two spare panes, the three key
  // locks and an empty last pane.
  m_wndStatusBar = statusBar();
  m_wndStatusBar->setSizeGripEnabled(true);
  m_prompt = new QLabel(tr("Ready"));
  m_prompt->setMinimumWidth(0);
  m_wndStatusBar->addWidget(m_prompt, 1);
  auto pane = [this](int width) {
    auto* label = new QLabel;
    label->setFixedWidth(width);
    m_wndStatusBar->addPermanentWidget(label);
    return label;
  };
  pane(250);
  pane(50);
  const int lockWidth = fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8;
  for (int id : {ID_INDICATOR_NUM, ID_INDICATOR_CAPS, ID_INDICATOR_SCRL}) {
    QLabel* label = pane(lockWidth);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    m_indicators[id] = label;
  }
  pane(0);
  // Its caption when it floats.
  m_toolBar->setWindowTitle(QStringLiteral("VARDO Model ToolBar"));

  // The docking layout lies inside the status bar; the menu bar, then the toolbar,
  // each in a row of the top edge dock bar.
  EnableDocking();
  DockArea()->DockControlBar(&MenuBar(), DockBarTop(), nullptr);
  DockArea()->DockControlBar(m_toolBar, DockBarTop(), nullptr);
  DockArea()->RecalcLayout();
  LoadBars();
  // The menus take the toolbar's images.
  CoolMenuManager().SetToolbarSource(&ToolbarResource);
  CoolMenuManager().LoadToolbars({IDR_TOOLBAR});

  qApp->installEventFilter(this);
  UpdateLockPanes();
  SetMenuResource(IDR_MAINFRAME);
  UpdateCommandUI();
  DockArea()->RecalcLayout();
  return 0;
}

CTableFrm* CMainFrame::ActiveChild() const {
  return m_mdi ? qobject_cast<CTableFrm*>(m_mdi->activeSubWindow()) : nullptr;
}

void CMainFrame::AddChild(CTableFrm* child) {
  connect(child, &QMdiSubWindow::windowStateChanged, this, [this, child] {
    if (child == ActiveChild()) UpdateFrameTitle();
  });
  AddMDIChild(child);
  OnChildActivated(child);
}

void CMainFrame::SetMenuResource(int resourceId) {
  m_nMenuResource = resourceId;
  MDISetMenu(m_roots[resourceId]);
}

// Each kind of result window has its menu; the frame's own without one.
void CMainFrame::OnUpdateFrameMenu(QMdiSubWindow* active) {
  auto* frame = qobject_cast<CTableFrm*>(active);
  SetMenuResource(frame ? frame->Document()->ResourceId() : IDR_MAINFRAME);
}

void CMainFrame::OnChildActivated(QMdiSubWindow* child) {
  OnUpdateFrameMenu(child);
  UpdateFrameTitle();
  UpdateCommandUI();
}

void CMainFrame::UpdateFrameTitle() {
  // The active child's name follows the frame's own title, in brackets while
  // the child is maximized (its own title bar is then gone).
  QString title = QString::fromLatin1(kFrameTitle);
  if (CTableFrm* child = ActiveChild()) {
    const QString name = child->windowTitle().isEmpty() ? child->Document()->Title() : child->windowTitle();
    if (!name.isEmpty()) title += (child->isMaximized() ? QStringLiteral(" - [%1]") : QStringLiteral(" - %1")).arg(name);
  }
  setWindowTitle(title);
  OnUpdateFrameTitle();
}

bool CMainFrame::ChildCommand(int id, bool run) {
  CTableFrm* child = ActiveChild();
  if (!child) return false;
  auto* view = qobject_cast<CRichTextView*>(child->widget());
  if (id == ID_FILE_PRINT && view) {
    if (run) view->OnFilePrint(Printer(), this);
    return true;
  }
  if (auto* large = qobject_cast<CLargeTextView*>(child->widget()); large && id == ID_FILE_PRINT) {
    if (run) {
      QPrintDialog dialog(&Printer(), this);
      if (dialog.exec() == QDialog::Accepted) large->Print(Printer());
    }
    return true;
  }
  if (auto* graph = qobject_cast<CGraphView*>(child->widget()); graph && id == ID_FILE_PRINT) {
    if (run) graph->OnFilePrint(Printer(), this);
    return true;
  }
  return child->Document()->HasCommand(id) && (!run || child->Document()->OnCommand(id));
}

bool CMainFrame::FrameCommand(int id, bool run) {
  switch (id) {
    case ID_FILE_CLOSE:
      if (!ActiveChild()) return false;
      if (run) m_mdi->closeActiveSubWindow();
      return true;
    case ID_APP_EXIT:
      if (run) close();
      return true;
    case ID_VIEW_STATUS_BAR:
      if (run) statusBar()->setVisible(statusBar()->isHidden());
      return true;
    case ID_VIEW_TOOLBAR:
      if (run) ShowControlBar(m_toolBar, !m_toolBar->isVisible());
      return true;
    case kIdFilePrintPreview:
      if (run) OnFilePrintPreview();
      return true;
    case ID_FILE_PRINT_SETUP:
      if (run) QPageSetupDialog(&Printer(), this).exec();
      return true;
    case ID_EDIT_COPY:
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE:
    case ID_EDIT_UNDO: {
      // The focused text takes them; a read-only text refuses all but copying.
      QPlainTextEdit* text = FocusedText();
      if (!text) return false;
      if (run) {
        if (id == ID_EDIT_COPY) text->copy();
        if (id == ID_EDIT_CUT) text->cut();
        if (id == ID_EDIT_PASTE) text->paste();
        if (id == ID_EDIT_UNDO) text->undo();
      }
      return true;
    }
    default:
      return false;
  }
}

bool CMainFrame::OnCommand(int id) {
  if (ChildCommand(id, true)) return true;
  if (FrameCommand(id, true)) return true;
  return m_app && m_app->OnCommand(id);
}

bool CMainFrame::HasCommand(int id) const {
  auto* self = const_cast<CMainFrame*>(this);  // with run false nothing changes
  return self->ChildCommand(id, false) || self->FrameCommand(id, false) || (m_app && m_app->HasCommand(id));
}

void CMainFrame::UpdateCommandUI() {
  MenuBar().OnUpdateCmdUI();  // the maximized child's icon and buttons
  for (QAction* action : m_actions) {
    const int id = action->property(kCommandId).toInt();
    if (id == 0) {  // no item carries command 0, so in practice this is never asked
      OnUpdateCalculating(action);
      continue;
    }
    action->setEnabled(HasCommand(id));
    bool checked = false;
    bool checkable = true;
    if (id == ID_VIEW_STATUS_BAR)
      checked = !statusBar()->isHidden();
    else if (id == ID_VIEW_TOOLBAR)
      checked = m_toolBar->isVisible() || (!isVisible() && !m_toolBar->isHidden());
    else if (m_app && m_app->IsCommandChecked(id))
      checked = true;
    else
      checkable = id == ID_TOGGLE_STARTUP_PROMPT;
    action->setCheckable(checkable);
    action->setChecked(checked);
  }
}

std::vector<QAction*> CMainFrame::ActionsFor(int id) const {
  std::vector<QAction*> found;
  for (QAction* action : m_actions)
    if (action->property(kCommandId).toInt() == id) found.push_back(action);
  return found;
}

// A graph view hides the toolbar for its own time.
void CMainFrame::ShowToolBar(bool show) { HideBarForNow(m_toolBar, !show); }

void CMainFrame::ShowControlBars(bool show) {
  ShowToolBar(show);
  HideBarForNow(&MenuBar(), !show);
}

void CMainFrame::ShowMinimized() {
  m_stateBeforeMinimized = windowState() & ~(Qt::WindowMinimized | Qt::WindowActive);
  m_minimizedByUs = true;
  BeginNormalHold();
  showMinimized();
  // A window manager iconifies the window when it gets to it: a restore asked
  // for before then is lost, and the frame would stay minimized. So the
  // minimize is seen through, briefly and taking no user input.
  QWindow* window = windowHandle();
  if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  window->removeEventFilter(this);
  window->installEventFilter(this);  // a late iconify is seen there (Expose)
  QElapsedTimer waited;
  waited.start();
  while (window->isExposed() && waited.elapsed() < 1000)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

bool CMainFrame::IconifyPending() const {
  const QWindow* window = windowHandle();
  return m_minimizedByUs && window && window->isExposed() &&
         QGuiApplication::platformName() == QLatin1String("xcb");
}

void CMainFrame::Restore() {
  // A loaded desktop may not have iconified the window yet: the restore follows
  // its iconify then (or, should none come, a few seconds later).
  if (IconifyPending()) {
    m_restoreWhenIconified = true;
    QTimer::singleShot(5000, this, [this] {
      if (m_restoreWhenIconified) RestoreNow();
    });
    return;
  }
  RestoreNow();
}

void CMainFrame::RestoreNow() {
  m_restoreWhenIconified = false;
  // Back to the state before it was minimized (a maximized frame stays so), and
  // active: the window manager's minimize may have taken the maximized state
  // from Qt's view of the window.
  const Qt::WindowStates before =
      m_minimizedByUs ? m_stateBeforeMinimized : windowState() & ~Qt::WindowMinimized;
  m_minimizedByUs = false;
  m_stateRestored = before;
  setWindowState(before | Qt::WindowActive);
  show();
  raise();
  activateWindow();
  // The window manager maps the window again when it gets to it, and only then
  // does Qt ask for the activation: a window shown before that would lose it to
  // the frame. What comes after the restore waits until the window is on the
  // screen again (or, should that not come, a few seconds).
  QWindow* window = windowHandle();
  if (QGuiApplication::platformName() != QLatin1String("xcb") || !window || window->isExposed()) {
    RestoreDone();
    return;
  }
  window->removeEventFilter(this);
  window->installEventFilter(this);  // its return to the screen (Expose)
  m_awaitingExpose = true;
  QTimer::singleShot(3000, this, [this] {
    if (m_awaitingExpose) RestoreDone();
  });
}

void CMainFrame::AfterRestore(std::function<void()> next) {
  if (m_restoreWhenIconified || m_awaitingExpose)
    m_afterRestore.push_back(std::move(next));
  else
    next();
}

void CMainFrame::RestoreDone() {
  m_awaitingExpose = false;
  if (!m_minimizedByUs) EndNormalHold(m_stateRestored);  // not a minimize asked for since
  for (const std::function<void()>& next : std::exchange(m_afterRestore, {})) next();
}

QLabel* CMainFrame::Indicator(int id) const {
  const auto it = m_indicators.find(id);
  return it == m_indicators.end() ? nullptr : it->second;
}

QPrinter& CMainFrame::Printer() {
  if (!m_printer) m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *m_printer;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!OnClose()) {
    event->ignore();
    return;
  }
  CGuiMDIFrame::closeEvent(event);  // saves the placement and the bars
}

bool CMainFrame::OnClose() {
  // Each document is asked; one that stays open keeps the program running.
  m_mdi->closeAllSubWindows();
  return m_mdi->subWindowList().isEmpty();
}

void CMainFrame::UpdateLockPanes() {
  const std::optional<plat::LockKeys> keys = plat::ReadLockKeys();
  if (!keys) return;
  m_bLockStateRead = true;
  m_indicators[ID_INDICATOR_NUM]->setText(keys->num ? QStringLiteral("NUM") : QString());
  m_indicators[ID_INDICATOR_CAPS]->setText(keys->caps ? QStringLiteral("CAPS") : QString());
  m_indicators[ID_INDICATOR_SCRL]->setText(keys->scroll ? QStringLiteral("SCRL") : QString());
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  // The window manager's iconify has come: the restore asked for meanwhile now.
  if (event->type() == QEvent::Expose && watched == windowHandle() && m_restoreWhenIconified &&
      !windowHandle()->isExposed())
    QTimer::singleShot(0, this, [this] {
      if (m_restoreWhenIconified) RestoreNow();
    });
  // Back on the screen after the restore: the activation it asked for goes to
  // the window manager before anything shown next.
  if (event->type() == QEvent::Expose && watched == windowHandle() && m_awaitingExpose &&
      windowHandle()->isExposed())
    QTimer::singleShot(0, this, [this] {
      if (m_awaitingExpose) RestoreDone();
    });
  // The keys may change while another program has the keyboard: read them
  // again whenever the program gets it back, and after a lock key.
  if (event->type() == QEvent::ApplicationActivate ||
      (event->type() == QEvent::WindowActivate && watched == this))
    UpdateLockPanes();
  if (event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_NumLock || key == Qt::Key_CapsLock || key == Qt::Key_ScrollLock) UpdateLockPanes();
  }
  if (event->type() == QEvent::KeyPress && !m_bLockStateRead) {
    // Where the platform does not tell the state, follow the presses.
    const auto* key = static_cast<QKeyEvent*>(event);
    int id = 0;
    const char* text = "";
    switch (key->key()) {
      case Qt::Key_NumLock: id = ID_INDICATOR_NUM, text = "NUM"; break;
      case Qt::Key_CapsLock: id = ID_INDICATOR_CAPS, text = "CAPS"; break;
      case Qt::Key_ScrollLock: id = ID_INDICATOR_SCRL, text = "SCRL"; break;
      default: break;
    }
    // A key event also passes here on its way up to the parents: count its first receiver only.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (id && !key->isAutoRepeat() && watched == first) {
      QLabel* label = m_indicators[id];
      label->setText(label->text().isEmpty() ? QString::fromLatin1(text) : QString());
    }
  }
  return CGuiMDIFrame::eventFilter(watched, event);
}

// ------------------------------------------------------------------ delayed open

void CMainFrame::OpenFileDelayed(const std::string& name) {
  m_strFileToOpen = name;
  if (m_nTimerId) killTimer(m_nTimerId);
  m_nTimerId = startTimer(1000);
}

void CMainFrame::timerEvent(QTimerEvent* event) {
  if (!OnTimer(event->timerId())) CGuiMDIFrame::timerEvent(event);
}

bool CMainFrame::OnTimer(int id) {
  if (!m_nTimerId || id != m_nTimerId) return false;
  killTimer(m_nTimerId);
  m_nTimerId = 0;
  const std::string name = std::exchange(m_strFileToOpen, std::string());
  if (!name.empty()) OpenFileNow(name);
  return true;
}

void CMainFrame::OpenFileNow(const std::string& name) {
  if (name.empty()) return;
  if (plat::Services().ShellOpen(name, std::string(), AppValues().m_strOutputDir)) return;
  // The desktop tells no reason: a missing file, or nothing to open it with.
  const bool exists = QFileInfo::exists(QDir(plat::FromCp1252(AppValues().m_strOutputDir)).absoluteFilePath(plat::FromCp1252(name)));
  plat::MessageBox(exists ? "There is no application associated with the given file name extension."
                          : "Unable to find path or file specified.",
                   std::string(), plat::MB_ICONERROR);
}

void CMainFrame::OnUpdateCalculating(QAction* item) {
  if (item) {
    item->setEnabled(true);
    item->setText(QStringLiteral("Calculating, Please Wait..."));
  }
  const QList<QLabel*> panes = statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
  if (panes.size() > 1) panes[1]->setText(QStringLiteral("Calculating, Please wait..."));
}
