// The multiple-document main window on the toolkit frame: the toolkit menu bar
// (menu 2, or the active child's menu 150 or 151) and flat toolbar 1180 docked in
// the top edge dock bar, accelerator table 2 and the status bar.
#pragma once

#include "engine/appshell.h"
#include "toolkit/guiframe.h"
#include "views/graphview.h"

#include <map>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QStatusBar;
class CTableFrm;

// Where commands go after the active child and the frame: the application.
class ICommandTarget {
public:
  virtual ~ICommandTarget() = default;
  virtual bool OnCommand(int id) = 0;
  virtual bool HasCommand(int id) const = 0;
  virtual bool IsCommandChecked(int /*id*/) const { return false; }
};

class CMainFrame : public CGuiMDIFrame, public IGraphFrameHost, public IMainFrame {
  Q_OBJECT
public:
  explicit CMainFrame(ICommandTarget* app);
  ~CMainFrame() override;

  // Places the frame from the profile and creates it (OnCreate); false when the
  // frame cannot be made.
  bool LoadFrame();

  QMdiArea* MdiArea() const { return m_mdi; }
  CGuiToolBarWnd* ToolBar() const { return m_toolBar; }
  CTableFrm* ActiveChild() const;
  // Shows a new child window and activates it.
  void AddChild(CTableFrm* child);

  // Routes a command: active child, frame, application. False when nobody has it.
  bool OnCommand(int id);
  bool HasCommand(int id) const;
  // Enables, disables and checks every command as its handlers stand now.
  void UpdateCommandUI();

  // The menu resource on the menu bar: 2, 150 or 151.
  int MenuResource() const { return m_nMenuResource; }  // tests only
  // The actions carrying a command id (menus, toolbar and accelerators).
  std::vector<QAction*> ActionsFor(int id) const;  // tests only
  // The popups of a menu resource, in order.
  const std::vector<QMenu*>& Popups(int resourceId) { return m_popups[resourceId]; }

  void ShowToolBar(bool show) override;
  bool IsToolBarVisible() const override;

  // Both bars, hidden for the beginner wizard's time: as the user had them
  // once they show again.
  void ShowControlBars(bool show) override;
  void ShowMinimized() override;
  void Restore() override;
  void AfterRestore(std::function<void()> next) override;
  // The status pane of a key lock (59137 caps, 59138 num, 59139 scroll).
  QLabel* Indicator(int id) const;  // tests only
  QLabel* PromptPane() const { return m_prompt; }  // tests only

  QPrinter& Printer();

  // Opens a file with the desktop's handler a second from now, or at once; a failure
  // is told by its likely cause. Nothing in the program calls them.
  void OpenFileDelayed(const std::string& name);
  void OpenFileNow(const std::string& name);
  bool DelayedOpenPending() const { return m_nTimerId != 0; }  // tests only

protected:
  // Builds the bars, the status bar and the docking layout: 0, or -1 when the
  // frame cannot be made.
  int OnCreate();
  // Every document is asked to close; false when one stays open, which keeps
  // the frame.
  bool OnClose();
  // The delayed open's timer; false for any other timer.
  bool OnTimer(int id);
  void closeEvent(QCloseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void OnUpdateFrameMenu(QMdiSubWindow* active) override;

private:
  // The state a minimize left (maximized, say), for the restore to return to.
  Qt::WindowStates m_stateBeforeMinimized;
  Qt::WindowStates m_stateRestored;  // what the last restore asked for
  bool m_minimizedByUs = false;
  bool m_restoreWhenIconified = false;
  // Restored, and the window manager has not yet put it on the screen again;
  // what is to come after the restore waits for it.
  bool m_awaitingExpose = false;
  std::vector<std::function<void()>> m_afterRestore;
  // Minimized by the program, and the window manager has not iconified it yet.
  bool IconifyPending() const;
  void RestoreNow();
  // The restore has come through: what waited for it runs.
  void RestoreDone();
  QAction* MakeAction(int id, const QString& text);
  // Routes an action to its command, with the command's prompt and tip.
  void BindAction(QAction* action, int id);
  void SetMenuResource(int resourceId);
  void OnChildActivated(QMdiSubWindow* child);
  void UpdateFrameTitle();
  bool FrameCommand(int id, bool run);
  // The state of command 0 while a calculation runs.
  void OnUpdateCalculating(QAction* item);
  bool ChildCommand(int id, bool run);
  // The lock panes from the keys' real state, where the platform tells it.
  void UpdateLockPanes();

  ICommandTarget* m_app;
  QMdiArea* m_mdi = nullptr;
  CGuiToolBarWnd* m_toolBar = nullptr;
  std::map<int, QMenu*> m_roots;  // per menu resource: its popups, as the menu bar shows them
  QLabel* m_prompt = nullptr;
  std::map<int, QLabel*> m_indicators;
  std::map<int, std::vector<QMenu*>> m_popups;
  std::vector<QAction*> m_actions;
  int m_nMenuResource = 0;
  std::unique_ptr<QPrinter> m_printer;
  bool m_bLockStateRead = false;
  std::string m_strFileToOpen;
  int m_nTimerId = 0;  // the delayed open's timer while armed
  QStatusBar* m_wndStatusBar = nullptr;
};
