// A menu tree that marks every item as its own (owner-drawn) and keeps one object
// per submenu. Nothing shows it in this program: the frame loads and destroys it.
#pragma once

#include <QString>

#include <memory>
#include <vector>

class QMenu;

struct CNewMenuItemData {
  QString text;
  int titleFlags = 0;
  int menuFlags = 0;
  int id = 0;
  int imageIndex = -1;
  int bitmapId = -1;
};

class CNewMenu {
public:
  CNewMenu() = default;
  virtual ~CNewMenu();
  CNewMenu(const CNewMenu&) = delete;
  CNewMenu& operator=(const CNewMenu&) = delete;

  // Builds the menu from the menu resource; false when there is none.
  virtual bool LoadMenu(int id);
  virtual void DestroyMenu();
  QMenu* Menu() const { return m_menu.get(); }
  const std::vector<CNewMenuItemData>& Items() const { return m_items; }
  const std::vector<std::unique_ptr<CNewMenu>>& SubMenus() const { return m_subMenus; }

private:
  std::unique_ptr<QMenu> m_menu;
  std::vector<CNewMenuItemData> m_items;
  std::vector<std::unique_ptr<CNewMenu>> m_subMenus;
};

// 1: any system other than the old ones it tells apart.
int GetWinVersionClass();
