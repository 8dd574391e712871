// A menu tree that marks every item as its own (owner-drawn) and keeps one object
// per submenu. Its items are measured and drawn by the current popup-menu theme's
// painters, and its popups tell it when they open and close.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

#include "toolkit/menuhook.h"

class QAction;
class QMenu;
class QPainter;
class QStyleOptionMenuItem;

struct CNewMenuItemData {
  QString text;
  int titleFlags = 0;  // 0x01 title shown, 0x02 vertical, 0x20 rounded, 0x40 centred
  int menuFlags = 0;   // 0x100 owner-drawn, 0x900 owner-drawn separator, 0xD00 title
  int id = 0;
  int imageIndex = -1;
  int bitmapId = -1;
  QImage image;               // the item's bitmap at the menu's image size, when it has one
  QAction* action = nullptr;  // the item in the menu
};

// The theme painters: measure, draw an item, draw a title.
namespace menupaint {
QSize ClassicMeasure(const QStyleOptionMenuItem& option, const CNewMenuItemData& data);
QSize XPMeasure(const QStyleOptionMenuItem& option, const CNewMenuItemData& data);
void ClassicItem(QPainter& painter, const QStyleOptionMenuItem& option, const CNewMenuItemData& data);
void XPItem(QPainter& painter, const QStyleOptionMenuItem& option, const CNewMenuItemData& data);
void SpecialItem(QPainter& painter, const QStyleOptionMenuItem& option, const CNewMenuItemData& data);
void Title(QPainter& painter, const QRect& rect, const CNewMenuItemData& data);
}  // namespace menupaint

class CNewMenu : public CMenuItemPainter {
public:
  CNewMenu() = default;
  ~CNewMenu() override;
  CNewMenu(const CNewMenu&) = delete;
  CNewMenu& operator=(const CNewMenu&) = delete;

  // Item flags of AppendItem beyond the menu's own.
  static constexpr int kMenuSeparator = 0x800;
  static constexpr int kMenuPopup = 0x10;
  static constexpr QSize kImageSize{16, 15};

  // Builds the menu from the menu resource; false when there is none.
  virtual bool LoadMenu(int id);
  virtual bool LoadMenuFromResource(int id);
  // Takes over an existing menu (owning it from then on) and its submenus,
  // each wrapped as an owner-drawn menu; the items' data comes from the menu.
  virtual bool AttachMenuTree(QMenu* menu);
  // One item at the end: owner-drawn (a separator as the separator type), a
  // popup taken over as a submenu, and the bitmap's image when one is named.
  bool AppendItem(const QString& text, int flags, int id, std::unique_ptr<CNewMenu> popup = nullptr,
                  int bitmapId = -1);
  // The current menu theme of every popup.
  static int GetThemeId();
  static bool SelectTheme(int id);
  virtual void DestroyMenu();
  QMenu* Menu() const { return m_menu.get(); }
  const std::vector<CNewMenuItemData>& Items() const { return m_items; }
  const std::vector<std::unique_ptr<CNewMenu>>& SubMenus() const { return m_subMenus; }  // tests only
  CNewMenu* Parent() const { return m_pParent; }

  // Forwarded to the current theme's painters; false for items of other menus.
  virtual bool MeasureItem(QAction* action, const QStyleOptionMenuItem& option, QSize& size) const;
  virtual bool DrawItem(QPainter& painter, QAction* action, const QStyleOptionMenuItem& option) const;
  virtual void DrawMenuTitle(QPainter& painter, const QRect& rect, const CNewMenuItemData& data) const;
  virtual void EraseMenuBackground(QPainter& painter, const QRect& client) const;

  // A title item at the top of the menu; a vertical title breaks the column after it.
  void SetMenuTitle(const QString& text, int flags);
  void RemoveMenuTitle();

  // The popup opens: open flag set, item data rebuilt, the system items take their
  // glyph ids. It closes: ids back; true when it was the parent's last open popup
  // and the parent itself is not open.
  virtual void OnPopupInit();
  virtual bool OnPopupUninit();
  bool IsOpen() const { return m_bOpen; }
  int OpenPopups() const { return m_nOpenPopups; }  // tests only

  bool OnMeasureItem(const QMenu* menu, QAction* action, const QStyleOptionMenuItem& option, QSize& size) override;
  bool OnDrawItem(QPainter& painter, const QMenu* menu, QAction* action, const QStyleOptionMenuItem& option) override;

private:
  const CNewMenuItemData* DataOf(const QAction* action) const;
  void Watch();

  std::unique_ptr<QMenu> m_menu;
  std::vector<CNewMenuItemData> m_items;
  std::vector<std::unique_ptr<CNewMenu>> m_subMenus;
  CNewMenu* m_pParent = nullptr;
  bool m_bOpen = false;
  int m_nOpenPopups = 0;
};

// 1: any system other than the old ones it tells apart.
int GetWinVersionClass();
