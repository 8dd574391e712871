// The toolkit's frames: a main window whose menu bar and toolbar are toolkit bars
// docked in the frame's own docking layout, with the window's placement and visual
// style kept in the profile. CGuiMDIFrame holds a multiple-document area,
// CGuiFrameWnd a single view; both share CGuiFrameBase.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QString>

#include <optional>

#include "toolkit/coolmenu.h"
#include "toolkit/guidockarea.h"
#include "toolkit/guitoolbar.h"
#include "toolkit/menubar.h"
#include "toolkit/newmenu.h"

class CGuiDockToolBar;
class CGuiDockToolBarEx;
class CGuiMDITabbed;
class CGuiStatusBar;
class QMdiArea;
class QMdiSubWindow;

// Placement of the frame as the profile keeps it.
struct GuiFramePlacement {
  QRect rect;          // x, y, width, height, after the work-area offset and clamp
  int status = 1;      // the show command
  int style = 0x8001;  // the visual style
  int theme = 0;       // visual styles active
};

class CGuiFrameBase;

// The frame's docking enabled, then each standard dock bar of the sides of dockStyle
// made one of the named class, unless it is one already.
void GuiEnableDockingExten(CGuiFrameBase& frame, unsigned dockStyle);
void GuiEnableDockingExtenEx(CGuiFrameBase& frame, unsigned dockStyle);

class CGuiFrameBase : public QMainWindow {
  Q_OBJECT

public:
  ~CGuiFrameBase() override;

  // The application name with blanks made '_': prefix of the frame's profile sections.
  const QString& ProfileName() const { return m_strProfileName; }
  QString PlacementSection() const;

  // Reads the placement, sets the visual style and theme flag from it and places the
  // window; what the frame does before it is created.
  GuiFramePlacement PreCreateWindow();
  // Writes the placement, style and theme flag, the bars' docking state and every
  // docking pane's state. The frame does it itself when it is closed, and when it
  // goes without having been closed since it was last shown.
  void SavePlacement();
  // While the program minimizes and restores the frame itself, the window
  // manager passes it through states that say nothing of where the user keeps
  // it (a maximized window shown normal for a moment, at either size): the
  // normal-position rectangle stays as it was from BeginNormalHold until the
  // window shows the state the program ended in (maximized: over the whole
  // work area; a restore the window manager ends normal is asked again), or
  // until the user's next key or click.
  void BeginNormalHold();
  void EndNormalHold(Qt::WindowStates endsIn);

  // The bars whose docking state the frame keeps: menu bar, toolbar, docking panes.
  QVector<CGuiBar*> ControlBars() const;
  CGuiBar* ControlBar(int id) const;
  QString BarStateSection() const { return m_strProfileName + QStringLiteral("-BarState"); }
  void SaveBarState();
  // Whether every bar of the saved state exists in this frame.
  bool CheckBarState() const;
  // Restores the saved docking state and the panes' states, or nothing at all when
  // the saved state names a bar this frame does not have.
  void LoadBars();

  // The menu bar (gripper, id 59398) with the menu's top-level entries, the owner-drawn
  // menu object loaded with the same resource, and the cool menu manager on the frame;
  // -1 without a menu.
  int InitMenuBar(QMenu* menu, int resourceId);
  // Where toolbar resources are found by id: the buttons' command ids (0 a
  // separator) and their images in a strip, light grey where the face shows.
  // The cool menu manager takes its menu images from the same resources.
  using ToolbarSource = CCoolMenuManager::ToolbarSource;
  void SetToolbarSource(ToolbarSource source) { m_toolbarSource = std::move(source); }
  // The flat toolbar (id 0xE800 unless given) with the buttons and images of the
  // toolbar resource; -1 when there is no such resource.
  int InitToolBar(int resourceId, int id = kGuiToolBarId);
  // The docking layout around the client window: the edge dock bars, auto-hide
  // strips, side strips and standard dock bars, in that order; once.
  virtual void EnableDocking();
  CGuiDockArea* DockArea() const { return m_dockArea; }
  // Null until EnableDocking.
  CGuiDockBarBase* DockBarTop() const { return m_pDockBarTop; }
  CGuiDockBarBase* DockBarBottom() const { return m_pDockBarBottom; }  // tests only
  CGuiDockBarBase* DockBarLeft() const { return m_pDockBarLeft; }  // tests only
  CGuiDockBarBase* DockBarRight() const { return m_pDockBarRight; }  // tests only
  // The piece of each kind on a side (the first of top, bottom, left and right
  // whose alignment bit align has), and each kind in the order of creation, which
  // is the layout's: what the dock area lays out. Null and empty until EnableDocking.
  CGuiDockBarBase* EdgeDockBar(unsigned align) const;  // tests only
  CGuiDockToolBarEx* AutoHideStrip(unsigned align) const;
  CGuiDockToolBar* SideStrip(unsigned align) const;  // tests only
  QVector<CGuiDockBarBase*> EdgeDockBars() const;
  QVector<CGuiBar*> AutoHideStrips() const;
  QVector<CGuiBar*> SideStrips() const;

  CMenuBar& MenuBar() { return *m_wndMenuBar; }
  // The menu the menu bar was made with.
  QMenu* DefaultMenu() const { return m_pMenuDefault; }
  CCoolMenuManager& CoolMenuManager() { return m_CoolMenuManager; }
  CNewMenu& NewMenu() { return m_NewMenu; }  // tests only
  CGuiToolBarWnd& ToolBarWnd() { return *m_wndToolBar; }
  // Shows or hides a bar as the user chooses.
  void ShowControlBar(CGuiBar* bar, bool show);
  void ToggleBar(CGuiBar* bar) { ShowControlBar(bar, bar->isHidden()); }
  // Hides a bar for the time of a view or a step of the program, or shows it again
  // at its end. The profile keeps the bar as the user had it before.
  void HideBarForNow(CGuiBar* bar, bool hide);
  // Shown as the user has it, whatever hides it for now.
  bool IsBarShown(const CGuiBar* bar) const;

  // A toolkit status bar with these panes (id 0xE801); -1 when it cannot be made.
  int InitStatusBar(const unsigned* ids, int count);
  CGuiStatusBar* GuiStatusBar() const { return m_wndGuiStatusBar; }
  // The frame's icon, without the profile's placement.
  bool PreCreateWindowWithIcon(const QIcon& icon);
  // Every docking pane's state, written or read under the profile name.
  void SaveControlBarStates();
  void LoadControlBarStates();

  // Switches the visual style of the frame and all its bars, with the theme flag
  // asked again.
  virtual void SetStyle(int style);
  int Style() const { return m_nStyle; }

protected:
  // sectionFormat: "%sMain" for the multiple-document frame, "%s-Main" for the other.
  CGuiFrameBase(const char* sectionFormat, QWidget* parent);
  void SetClient(QWidget* client) { m_dockArea->SetClient(client); }
  // Keys go to the menu bar ahead of the accelerators.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // After a change of the system's colours: the theme flag is asked again.
  void OnSysColorChange();
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // A close that goes through saves the frame; a derived frame that refuses the
  // close ignores the event before it calls this.
  void closeEvent(QCloseEvent* event) override;

private:
  CGuiDockArea* m_dockArea;  // lays out what the frame docks, around the client window
  const char* m_sectionFormat;
  QPointer<QMenu> m_pMenuDefault;
  ToolbarSource m_toolbarSource;

  QString m_strProfileName;
  CCoolMenuManager m_CoolMenuManager;
  CMenuBar* m_wndMenuBar;
  CGuiStatusBar* m_wndGuiStatusBar = nullptr;
  CGuiToolBarWnd* m_wndToolBar;
  CNewMenu m_NewMenu;
  int m_nStyle = 0x8001;
  // Created by EnableDocking; the dock area's children from then on.
  CGuiDockToolBar* m_wndSideLeft = nullptr;
  CGuiDockToolBar* m_wndSideTop = nullptr;
  CGuiDockToolBar* m_wndSideBottom = nullptr;
  CGuiDockToolBar* m_wndSideRight = nullptr;
  CGuiDocBarExtenEx* m_pDockBarTop = nullptr;
  CGuiDocBarExtenEx* m_pDockBarLeft = nullptr;
  CGuiDocBarExtenEx* m_pDockBarRight = nullptr;
  CGuiDocBarExtenEx* m_pDockBarBottom = nullptr;
  CGuiDockToolBarEx* m_wndAutoHideLeft = nullptr;
  CGuiDockToolBarEx* m_wndAutoHideTop = nullptr;
  CGuiDockToolBarEx* m_wndAutoHideBottom = nullptr;
  CGuiDockToolBarEx* m_wndAutoHideRight = nullptr;
  // Each kind's four members, top, bottom, left, right.
  template <class T>
  using SideMembers = T* CGuiFrameBase::* const[4];
  static SideMembers<CGuiDocBarExtenEx> kEdgeDockBars;
  static SideMembers<CGuiDockToolBarEx> kAutoHideStrips;
  static SideMembers<CGuiDockToolBar> kSideStrips;
  template <class T>
  T* OnSide(const SideMembers<T>& members, unsigned align) const;
  template <class Base, class T>
  QVector<Base*> InOrder(const SideMembers<T>& members) const;
  template <class T, class Make>
  void CreateOnEachSide(const SideMembers<T>& members, Make make);

  bool m_bUnsaved = false;  // shown since the last save
  // The placement is the whole window's. The window manager's frame is known
  // only once it framed the window: then the window is fitted to the placed
  // rectangle, and the frame is added back to the window's normal geometry
  // when the placement is saved.
  // settled: a second look, after the manager had time to change the frame.
  void FitToFrame(bool settled = false);
  static constexpr int kFrameFits = 6;  // a manager that will not have it so is let be
  QRect m_rectPlaced;
  int m_nFitsLeft = 0;
  QSize m_sizeFitted;  // the size the window was last given to fit
  bool m_bFitCheckDue = false;
  QMargins m_frameMargins;
  // The normal-position rectangle, window and frame: the placed one, then where
  // the window is whenever it is shown normal outside a hold. Qt's own normal
  // geometry follows the window manager's passing states.
  void NoteNormalRect();
  void EndHoldWhenShown(bool userInput = false);
  void Placed();  // after a move, a resize or a change of state
  QRect m_rectNormal;
  bool m_bHoldNormal = false;
  std::optional<Qt::WindowStates> m_holdEndsIn;
  int m_nHoldAsks = 0;  // the state asked again while the hold ends
  QHash<const CGuiBar*, bool> m_heldBars;  // hidden for now: whether the user had it shown
};

class CGuiMDIFrame : public CGuiFrameBase {
  Q_OBJECT

public:
  explicit CGuiMDIFrame(QWidget* parent = nullptr);
  ~CGuiMDIFrame() override;
  QMdiArea* MdiClient() const { return m_client; }
  // Tells the multiple-document area which menu the frame shows now, and the menu
  // that lists its windows; the menu bar's client hook on the area takes them up.
  void MDISetMenu(QMenu* frameMenu, QMenu* windowMenu = nullptr);
  // The tab strip over the MDI client (id 819); the menu bar then leaves the
  // maximized child's buttons alone. True when the strip exists.
  bool InitMDITabbed();
  CGuiMDITabbed* MdiTabbed() const { return m_wndMDITabs; }  // tests only
  // The frame's own docking-target test (the single-document frame has none): the
  // first visible dock bar sharing an alignment bit with dockStyle whose screen
  // rectangle (an empty side counting as one pixel) meets rect; the common style
  // bits under 0xF040, 0 for none.
  unsigned CanDock(const QRect& rect, unsigned dockStyle, CGuiDockBarBase** dockBar = nullptr) const;
  // The tab strip too, when it exists.
  void SetStyle(int style) override;

  // Where a new child of the area goes: the next place of a cascade from the
  // area's top-left corner, each a caption lower and further right, sized so
  // that every place lies inside the area with its caption buttons.
  QRect NextChildPlace(const QMdiSubWindow* child) const;
  // Adds a new child and shows it as the framework does: maximized when the
  // active child is, otherwise normal at NextChildPlace; then active.
  void AddMDIChild(QMdiSubWindow* child);
  // Activates the child below the active one, which goes to the bottom, so that
  // each call reaches the next window in turn (Ctrl+F6, Ctrl+Tab); previous:
  // the bottom one (with Shift).
  void MDINext(bool previous = false);

  // The print preview command, which the frame takes and ignores.
  static constexpr int kIdFilePrintPreview = 57609;
  void OnFilePrintPreview() {}

protected:
  // Another child is active (null: none): the frame names the menu to show for it,
  // by default the menu the menu bar was made with.
  virtual void OnUpdateFrameMenu(QMdiSubWindow* active);
  // After the frame's title changed: the tab strip, when it exists, takes the
  // windows' titles again.
  void OnUpdateFrameTitle();
  // The area's window keys ahead of the area's own Ctrl+Tab.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A child restored from maximized is put back inside the area.
  void KeepInsideArea(QMdiSubWindow* child);
  // The active child was minimized: the next child not minimized is activated.
  void ActivateAfterMinimize(QMdiSubWindow* minimized);

  CGuiMDITabbed* m_wndMDITabs = nullptr;
  QMdiArea* m_client;
  int m_nChildrenPlaced = 0;  // the cascade's count
};

class CGuiFrameWnd : public CGuiFrameBase {
  Q_OBJECT

public:
  explicit CGuiFrameWnd(QWidget* parent = nullptr);
  void SetView(QWidget* view) { SetClient(view); }
  QWidget* View() const { return DockArea()->Client(); }

  // Places the frame from the profile and takes what belongs to the resource id:
  // the help id, the icon, the title (the first line of its string) and its accelerators,
  // which send their commands through command(). No window menu: the menu bar
  // stands in its place.
  bool LoadFrame(int resourceId);
  int HelpId() const { return m_nIDHelp; }  // tests only
  // The flat toolbar under the resource's id.
  int InitToolBar(int resourceId) { return CGuiFrameBase::InitToolBar(resourceId, resourceId); }
  // A status bar made later takes the style too.
  int InitStatusBar(const unsigned* ids, int count);
  // The toolkit status bar in place of a tab strip.
  void SetStyle(int style) override;

signals:
  void command(int id);

private:
  int m_nIDHelp = 0;
  int m_nStatusStyle = 0;  // the style for the status bar; 0 until set
};
