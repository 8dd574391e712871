// Gives every popup menu of the application the toolkit's frame, drawn shadow and
// background. One application event filter notices each QMenu as it is polished
// or shown (the creation of a popup window), puts the popup style on it and keeps
// a record for it while it is shown; the current menu theme computes the insets
// and paints frame, shadow and background. Item painters (the cool menu manager)
// register with the hook so that their items are measured and drawn through the
// same style.
#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QEvent;
class QMenu;
class QPainter;
class QStyle;
class QStyleOptionMenuItem;
class QWidget;

// Colour index of the menu background: 4 menu, 30 menu bar (flat menus only).
extern int g_nMenuColorIndex;
// Visual style of menus; only the frame's style switch changes it.
extern int g_nMenuVisualStyle;

// The system colour of a menu colour index (4 menu, 30 menu bar, 5 window).
QColor MenuSysColor(int index);

// Whether the platform draws drop shadows under menus itself. Qt on Linux does
// not, so popups get the drawn shadow unless a test or platform says otherwise.
extern bool g_bMenuSystemDropShadow;

// Shows the thread's last system error (errno) in a box without owner: caption
// "Error", the information icon and the system's text for the code, or "Error
// message 0x... not found" for a code the system has no text for; nothing for 0.
void ShowLastErrorBox();

// Measures and draws items of popups; answers false for items it does not own.
class CMenuItemPainter {
public:
  virtual ~CMenuItemPainter() = default;
  virtual bool OnMeasureItem(const QMenu* menu, QAction* action, const QStyleOptionMenuItem& option,
                             QSize& size) = 0;
  virtual bool OnDrawItem(QPainter& painter, const QMenu* menu, QAction* action,
                          const QStyleOptionMenuItem& option) = 0;
};

// One record per shown popup.
struct CMenuHookData {
  QPoint lastPos;        // screen position from the last move with non-zero x or y
  // 0x01 noticed by its show, not as it was set up; 0x02 theme changed the
  // frame; 0x04 closed with Esc
  int flags = 0;
  bool redraw = true;
  QMenu* menu = nullptr; // the owner-drawn menu object, when one opened the popup
  QRect titleGap;        // the pressed menu-bar title this popup joins (screen), or null
  bool titleVertical = false;
  QPoint lastKeyPos;
  QImage under;          // what was under the popup when it showed; null when not readable
};

struct CNewMenuItemData;
// The painters a theme lends the owner-drawn menus.
using MenuMeasurePainter = QSize (*)(const QStyleOptionMenuItem& option, const CNewMenuItemData& data);
using MenuItemPainter = void (*)(QPainter& painter, const QStyleOptionMenuItem& option, const CNewMenuItemData& data);
using MenuTitlePainter = void (*)(QPainter& painter, const QRect& rect, const CNewMenuItemData& data);

class CMenuTheme {
public:
  CMenuTheme(int id, int flags, bool systemDropShadow);
  virtual ~CMenuTheme() = default;
  CMenuTheme(const CMenuTheme&) = delete;
  CMenuTheme& operator=(const CMenuTheme&) = delete;

  int Id() const { return m_nId; }
  bool DrawsBorder() const { return (m_nFlags & 0x01) != 0; }
  bool SystemDropShadow() const { return m_bShadow; }
  QMargins Insets() const { return m_insets; }
  // Classic measurer and painter (0, 1), XP ones (2, 3), the classic measurer with
  // the special painter (4, 5); one title painter for all.
  MenuMeasurePainter MeasurePainter() const { return m_measure; }
  MenuItemPainter ItemPainter() const { return m_item; }
  MenuTitlePainter TitlePainter() const { return m_title; }

  virtual bool OnInitWindow(QWidget* popup, CMenuHookData& data);
  virtual void OnUninitWindow(QWidget* popup, CMenuHookData& data);
  // The client rectangle inside the window rectangle.
  QRect OnCalcFrameRect(const QRect& window) const;
  // The window geometry the popup takes; unchanged for themes without border.
  QRect OnWindowPosChanging(const QRect& geometry) const;
  // Frame and shadow over a window of the given size; false when not drawn.
  virtual bool OnNcPaint(QPainter& painter, QSize size, CMenuHookData* data) const;
  virtual bool OnEraseBkgnd(QPainter& painter, const QRect& client, const CMenuHookData* data) const;

protected:
  void DrawShadow(QPainter& painter, QSize size, const CMenuHookData* data) const;

private:
  int m_nId;
  int m_nFlags;
  bool m_bShadow;
  QMargins m_insets;
  MenuMeasurePainter m_measure = nullptr;
  MenuItemPainter m_item = nullptr;
  MenuTitlePainter m_title = nullptr;
};

class CMenuThemeXP : public CMenuTheme {
public:
  using CMenuTheme::CMenuTheme;
  bool OnNcPaint(QPainter& painter, QSize size, CMenuHookData* data) const override;
  bool OnEraseBkgnd(QPainter& painter, const QRect& client, const CMenuHookData* data) const override;
};

class CNewMenuHook {
public:
  // The process-wide hook, g_NewMenuHook: six themes, theme 2 current, the
  // filter installed on the application (when it is built, if it does not exist yet).
  static CNewMenuHook& Instance();
  ~CNewMenuHook();
  CNewMenuHook(const CNewMenuHook&) = delete;
  CNewMenuHook& operator=(const CNewMenuHook&) = delete;

  bool AddTheme(CMenuTheme* theme);  // takes ownership; false for one already listed
  std::unique_ptr<CMenuTheme> RemoveTheme(int id);
  CMenuTheme* FindTheme(int id) const;
  bool SelectTheme(int id);
  int GetThemeId() const;
  CMenuTheme* CurrentTheme() const { return m_pCurrent; }

  void AddPainter(CMenuItemPainter* painter);
  void RemovePainter(CMenuItemPainter* painter);
  const std::vector<CMenuItemPainter*>& Painters() const { return m_painters; }

  // The menu bar records the screen rectangle of the pressed title before its
  // popup shows; the next hooked popup takes it and the record is cleared.
  static void SetPressedTitle(const QRect& screenRect, bool vertical);
  static QRect PressedTitle();  // tests only
  // The owner-drawn menu object whose popup shows next.
  static void SetPendingMenu(QMenu* menu);

  // Every event of the application, before it is delivered: a popup is hooked
  // as it is set up (its polish) or else when it shows.
  void CallWndProcHook(QWidget* window, QEvent* event);
  // The events of a hooked popup: its show takes the theme's frame, its hiding
  // ends the record; it keeps its position and the last key. The popup gets
  // every event as well (false).
  bool MenuWindowProc(QMenu* menu, QEvent* event);
  // Puts the popup style on a menu and records it (false for non-menus and one
  // recorded already); noticedAtShow marks the record.
  bool SubclassMenuWindow(QWidget* window, bool noticedAtShow);
  void UnsubclassMenuWindow(QWidget* window);
  CMenuHookData* HookData(const QWidget* window);
  int HookedCount() const { return static_cast<int>(m_data.size()); }

  // The style the hook gives popups, the current application's.
  QStyle* PopupStyle() const;

  // What lies under a popup at its geometry, as its drawn shadow darkens it; null
  // when the screen cannot be read.
  static QImage UnderPopup(const QWidget* popup);

  CNewMenuHook();

private:
  // As the popup shows: the joined title's gap, the theme's geometry, what is under it.
  void ShowMenuWindow(QMenu* menu, CMenuHookData& data);
  static void InstallOnApplication();
  // Puts the filter on the application; shows the last error and throws
  // std::bad_alloc when it cannot go there.
  void InstallFilter();
  class Filter;
  class MenuStyle;
  friend class Filter;

  std::vector<std::unique_ptr<CMenuTheme>> m_themes;
  CMenuTheme* m_pCurrent = nullptr;
  std::vector<CMenuItemPainter*> m_painters;
  std::map<const QWidget*, CMenuHookData> m_data;
  std::unique_ptr<Filter> m_filter;
  // Made on first use in each application, which owns it: cleared when the
  // application goes, so a later application makes its own.
  mutable QPointer<QStyle> m_style;
};

// The one hook of the program, built with its static objects.
extern CNewMenuHook g_NewMenuHook;
