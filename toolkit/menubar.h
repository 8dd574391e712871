// The frame's menu shown as a dockable bar: a row of flat titles with keyboard
// access (Alt, F10, Esc, arrows, mnemonics) and QMenu popups opened under the
// titles. While a popup is open an application event filter plays the part of
// the menu loop's message filter, so arrows and mouse moves hop between titles.
#pragma once

#include <QBasicTimer>
#include <QEvent>
#include <QIcon>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

#include "toolkit/docbar.h"
#include "toolkit/guitoolbutton.h"
#include "toolkit/subclasswnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>

class QAction;
class QKeyEvent;
class QMenu;
class QStyle;
class QPainter;

// Item state bits.
inline constexpr int kMbHot = 0x01;
inline constexpr int kMbPressed = 0x02;
inline constexpr int kMbHorz = 0x04;
inline constexpr int kMbHidden = 0x08;
inline constexpr int kMbWrap = 0x10;
inline constexpr int kMbInactive = 0x20;
// Item style bits.
inline constexpr int kMbTrackable = 0x01;
inline constexpr int kMbWrapable = 0x02;

// Tracking states of the bar.
enum MenuBarTrack { kTrackNone = 0, kTrackButton = 1, kTrackPopup = 2, kTrackHot = 3 };

class CMenuBar;

// A button of the bar's items (a title, the child's icon): the bar follows the
// pointer over it.
class CMenuBarButton : public CGuiToolButton {
protected:
  explicit CMenuBarButton(CMenuBar* bar);
  void mouseMoveEvent(QMouseEvent* event) override;

  CMenuBar* m_pBar;
};

// A title at rest, drawing itself: the bar hides it while the title is hot or
// pressed and draws the title then. A press hides it and opens the title.
class CGuiMenuButton : public CMenuBarButton {
  Q_OBJECT

public:
  CGuiMenuButton(CMenuBar* bar, int id);
  bool m_bHorzText = true;  // as the title was last placed

protected:
  void DrawItem(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
};

// The maximized child's icon over the bar's icon item; a press opens its system menu.
class CGuiIconButton : public CMenuBarButton {
  Q_OBJECT

public:
  explicit CGuiIconButton(CMenuBar* bar);
  static constexpr int kId = 2457;

protected:
  void DrawItem(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
};

class CMenuItem {
public:
  virtual ~CMenuItem() = default;
  virtual void Paint(QPainter& painter, const CMenuBar& bar) = 0;
  // Places the rectangle at (x, y); a vertical layout transposes the size.
  virtual void Layout(QPoint pos, bool horz);
  virtual void OpenPopup(CMenuBar& bar) = 0;
  // Its window (if any) moved to the rectangle and shown as the item's state says.
  virtual void UpdateWindowPos() {}
  // The face colour taken again after the system colours changed.
  virtual void ResetColors() {}
  // Everything Paint may draw on, which can reach past the rectangle.
  virtual QRect PaintArea() const { return rect; }

  int style = 0;
  int state = 0;
  QRect rect;
  QSize size;          // horizontal size
  QChar mnemonic;      // null when none
  bool IsTrackable() const { return (style & kMbTrackable) && !(state & kMbHidden); }
};

// One top-level entry of the menu: a popup title or a plain command.
class CMenuButton : public CMenuItem {
public:
  // Without a bar (measuring alone) there is no title button.
  CMenuButton(QAction* action, CMenuBar* bar = nullptr, int position = 0);
  ~CMenuButton() override;
  void Paint(QPainter& painter, const CMenuBar& bar) override;
  void OpenPopup(CMenuBar& bar) override;
  void UpdateWindowPos() override;
  void ResetColors() override;
  QRect PaintArea() const override;

  QString caption;     // with "&"
  QPointer<QAction> action;
  QMenu* Popup() const;
  CGuiMenuButton* Button() const { return m_button; }

private:
  CGuiMenuButton* m_button = nullptr;
};

// The maximized MDI child's icon at the start of the bar; opens its system menu.
class CMenuIcon : public CMenuItem {
public:
  explicit CMenuIcon(CMenuBar* bar = nullptr);
  ~CMenuIcon() override;
  void Paint(QPainter& painter, const CMenuBar& bar) override;
  void OpenPopup(CMenuBar& bar) override;
  void UpdateWindowPos() override;
  void ResetColors() override;
  // The icon, its button's too.
  void SetIcon(const QIcon& icon);
  QIcon icon;
  CGuiIconButton* Button() const { return m_button; }

private:
  CGuiIconButton* m_button = nullptr;
};

// Minimize, Restore and Close of the maximized MDI child at the end of the bar.
class CMenuControl : public CMenuItem {
public:
  explicit CMenuControl(CMenuBar& bar);
  ~CMenuControl() override;
  void Paint(QPainter&, const CMenuBar&) override {}
  void OpenPopup(CMenuBar&) override {}
  void UpdateWindowPos() override { PlaceButtons(m_bar); }
  void ResetColors() override;
  // Places the three buttons at the bar's far end: side by side in a horizontal
  // bar, stacked and framed in a vertical one.
  void PlaceButtons(const CMenuBar& bar);
  void SetVisible(bool on);
  class CGuiToolButton* buttons[3] = {};  // Minimize 0xF020, Restore 0xF120, Close 0xF060

private:
  CMenuBar& m_bar;
};

struct CMenuBarAttachment {
  int orientation = -1;  // -1 none, 0 horizontal, 1 vertical
  QRect rect;            // the title (bar coordinates)
  int edge = 0;          // right - 5 or bottom - 3
};

// What a multiple-document area is told about its frame's menu, sent to it as an
// event: the menu to show now that another child is active (and the menu that
// lists the windows), or to redraw the menu. The menu bar's client hook answers.
class CMdiMenuMessage : public QEvent {
public:
  enum Kind { SetMenu, RefreshMenu };
  static QEvent::Type EventType();
  explicit CMdiMenuMessage(Kind kind, QMenu* frameMenu = nullptr, QMenu* windowMenu = nullptr)
      : QEvent(EventType()), kind(kind), frameMenu(frameMenu), windowMenu(windowMenu) {}
  Kind kind;
  QMenu* frameMenu;
  QMenu* windowMenu;
};

// Watches the menu bar's multiple-document area on the subclassing chain: the menu
// the area is told to show becomes the bar's, and the active child it then has is
// the one whose icon and buttons the bar shows while it is maximized.
class CMDIClientHook : public CSubclassWnd {
public:
  CMenuBar* m_pBar = nullptr;

protected:
  bool WindowProc(QEvent* event) override;
};

// What the menu loop tells the frame while one of the bar's popups is open: a
// popup about to show, an entry selected in one. Only the frame hook answers.
class CMenuLoopMessage : public QEvent {
public:
  enum Kind { InitMenuPopup, MenuSelect };
  static QEvent::Type EventType();
  CMenuLoopMessage(Kind kind, QMenu* menu, QAction* action = nullptr)
      : QEvent(EventType()), kind(kind), menu(menu), action(action) {}
  Kind kind;
  QMenu* menu;
  QAction* action;
};

// Built with the bar to watch its frame on the subclassing chain, though nothing
// hooks it to one: it would answer WM_GETMENU with the bar's menu, list the
// frame's children in the window menu as that opens, keep the bar's navigation
// flags from the entry selected in a popup, grey the titles while the frame is
// inactive and rebuild them when the colours, fonts or style change. Nothing is
// ever active in place, so menu messages have no other window to go to.
class CMainFrameHook : public CSubclassWnd {
public:
  CMenuBar* m_pBar = nullptr;
  // Command ids of the window list: a child each from here, the tenth entry
  // "&More windows...".
  static constexpr int kFirstChildId = 0xFF00;

protected:
  bool WindowProc(QEvent* event) override;

private:
  void FillWindowList(QMenu* menu);
};

class CMenuBar : public CGuiBar {
  Q_OBJECT

public:
  explicit CMenuBar(QWidget* parent = nullptr, int id = kGuiMenuBarId);
  ~CMenuBar() override;

  GuiBarKind Kind() const override { return GuiBarKind::MenuBar; }

  // The gripper bit of a creation style.
  static constexpr unsigned kCbrsGripper = 0x00400000;
  // Made a child of frame with this window style (its low 16 bits and the gripper
  // bit are kept as the bar style), the bar's own border widths and control id.
  bool CreateEx(QWidget* frame, unsigned style, QMargins borders, int id);
  unsigned CreationStyle() const { return m_dwCreateStyle; }  // tests only

  // Shows the top-level entries of menu (not owned); false and an empty bar when
  // there is no menu.
  bool LoadMenuBar(QMenu* menu);
  // Replaces the menu; returns the previous one.
  QMenu* SetMenu(QMenu* menu);
  QMenu* Menu() const { return m_menu; }

  // The multiple-document area whose maximized child the bar shows (its icon first,
  // its Minimize, Restore and Close last) and whose menu messages switch the bar's
  // menu, through the client hook on it; null for none.
  void SetMdiClient(QMdiArea* client);
  QMdiArea* MdiClient() const { return m_mdiClient; }
  const CMDIClientHook& ClientHook() const { return m_clientHook; }  // tests only
  CMainFrameHook& FrameHook() { return m_frameHook; }  // tests only
  // Registered at start-up: asks a frame for its menu bar's menu (nothing in this
  // program answers it), and tells the bar to take the menu line of the window
  // given as wParam away.
  static const QEvent::Type WM_GETMENU;
  static const QEvent::Type MB_SET_MENU_NULL;
  // Left and Right leave an open popup for the neighbouring title only while the
  // popup shown is the title's own, and while the entry selected has no submenu.
  bool IsOwnPopup() const { return m_bOwnPopup; }  // tests only
  bool IsNoSubmenu() const { return m_bNoSubmenu; }  // tests only
  // The menu that lists the windows, as the last switch named it.
  QMenu* WindowMenu() const { return m_windowMenu; }
  // While set, the maximized child's items are neither made nor updated.
  void SetSuppressMDIUpdate(bool on) { m_bSuppressMDI = on; }
  bool IsMaximizedChild() const { return m_bMaximized; }  // tests only
  CMenuIcon* IconItem() const { return m_icon; }  // tests only
  CMenuControl* ControlItem() const { return m_control; }
  // The maximized state of the active child, and what shows of it.
  void OnUpdateCmdUI();

  // Whether the bar takes this key before the frame's accelerators: Alt, F10, any
  // key while a title is highlighted, and Alt with a title's mnemonic.
  bool WantsKey(const QKeyEvent* key) const;

  // The frame forwards its key and mouse events here; true when consumed.
  bool TranslateFrameMessage(QObject* target, QEvent* event);
  // A press the bar is told of: by a title button (its control id + 100), the
  // icon button (1000), or on the bar itself (below 100: a drag).
  void OnLButtonDown(int wParam, QPoint global);

  int TrackingState() const { return m_nTrackingState; }  // tests only
  int CurrentIndex() const { return m_nCurIndex; }
  int ItemCount() const { return static_cast<int>(m_items.size()); }
  CMenuItem* Item(int index) const;
  int HitTest(QPoint local) const;  // -1 when no trackable item there
  // Opens the popup of a title and keeps tracking until no popup is open.
  void TrackPopup(int index);
  bool IsAltUsed() const { return m_bAltUsed; }  // tests only
  int VisualStyle() const { return m_nStyle; }
  void SetVisualStyle(int style) { m_nStyle = style; update(); }
  // A gripper strip before the titles while docked (the bar's creation style).
  void SetGripper(bool on);
  bool HasGripper() const { return (m_dwCreateStyle & kCbrsGripper) != 0; }
  // What the bar adds around its titles: 2 pixels for each border side of its bar
  // style, its own border widths, and the gripper's room while docked.
  QMargins InsideMargins(bool horz, bool floating) const;
  // Where the client area starts: the inside margins and the border before them.
  QMargins Insets(bool horz, bool floating) const;
  QRect GripperArea() const;
  // The length a docked bar may use along its side, the gripper and borders deducted.
  int AvailableLength(bool horz) const;

  QSize CalcFixedLayout(bool stretch, bool horz) override;
  QSize CalcDynamicLayout(int length, unsigned mode) override;
  QSize sizeHint() const override;

  // Shared values of all bars.
  static QFont MenuFont();
  // The height of the menu line, the width of a window border and the small icon's side.
  static int MenuHeight();
  static int BorderWidth() { return 1; }
  static int SmallIconSize();
  // The menu line's height, at least a small icon.
  static int BarHeight();
  static int Margin();
  static CMenuBarAttachment& Attachment();  // tests only
  static CMenuBar* TrackingBar();  // tests only

  static constexpr int kHotTimerMs = 100;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool event(QEvent* event) override;
  bool IsGripper(const QPoint& local) const override;

private:
  class PopupFilter;
  friend class PopupFilter;
  friend class CMDIClientHook;
  friend class CMainFrameHook;
  friend class CMenuButton;
  friend class CMenuIcon;

  void RebuildItems();
  // Posts MB_SET_MENU_NULL when the bar's frame still shows a menu line of its own.
  void TakeFramesMenuAway();
  // The active child changed: its maximized state is followed from now on.
  void FollowActiveChild(QMdiSubWindow* child);
  void SetTrackingState(int state, int index = -1);
  int NextItem(int index, bool forward) const;
  int FirstTitle() const;
  void OpenStep();
  void PopupClosed();
  void CancelPopups();
  bool OnPopupEvent(QObject* target, QEvent* event);
  // Places the titles after the insets in rows no wider than wrap (-1: floating,
  // one row); returns the size of the titles alone.
  QSize DoLayout(int wrap, bool horz, bool apply);
  // Where the titles' rows end, the one length both the bar's size and its
  // titles' places are computed with: docked at the top or bottom, the length
  // the bar may use; along a side, nowhere (the titles stack); floating, where
  // the last sizing of its frame had them wrap.
  int WrapLength(bool horz, bool floating) const;
  // The titles placed for where the bar lies now, as its size was computed.
  void ArrangeTitles();
  void PaintGripper(QPainter& painter) const;
  void UpdateBar();

  int m_nStyle = 0x8001;
  unsigned m_dwCreateStyle = 0;
  QMargins m_rcBorders;  // the bar's own border widths
  bool m_bReopen = false;
  // The popup was opened from the keyboard: its first item starts selected.
  bool m_bKeyOpen = false;
  int m_nCurIndex = -1;
  bool m_bAltUsed = false;
  std::vector<std::unique_ptr<CMenuItem>> m_items;
  int m_nTrackingState = kTrackNone;
  QPointer<QMenu> m_menu;
  QPoint m_lastPos{-1, -1};
  QBasicTimer m_hotTimer;
  std::unique_ptr<PopupFilter> m_filter;
  QPointer<QMenu> m_openPopup;
  QPointer<QMdiArea> m_mdiClient;
  CMDIClientHook m_clientHook;
  CMainFrameHook m_frameHook;
  bool m_bNoSubmenu = true;
  bool m_bOwnPopup = true;
  std::vector<QMetaObject::Connection> m_menuLoop;  // the open popups telling their selection
  QPointer<QMenu> m_windowMenu;
  QPointer<QMdiSubWindow> m_activeChild;
  bool m_bSuppressMDI = false;
  bool m_bMaximized = false;
  int m_nFloatWrap = 32767;  // floating: the wrap length its frame was last sized with
  CMenuIcon* m_icon = nullptr;
  CMenuControl* m_control = nullptr;
  std::unique_ptr<QStyle> m_childStyle;  // given to the MDI children
};
