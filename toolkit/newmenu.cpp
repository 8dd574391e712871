#include "toolkit/newmenu.h"

#include <QMenu>

#include <functional>

#include "resources/menus.h"

CNewMenu::~CNewMenu() { DestroyMenu(); }

bool CNewMenu::LoadMenu(int id) {
  const std::vector<res::MenuItem>& popups = res::Menu(id);
  if (popups.empty()) return false;
  DestroyMenu();
  std::function<void(CNewMenu&, const std::vector<res::MenuItem>&)> fill = [&](CNewMenu& menu,
                                                                                const std::vector<res::MenuItem>& items) {
    for (const res::MenuItem& item : items) {
      CNewMenuItemData data;
      data.text = QString::fromStdString(item.text);
      data.id = item.id;
      data.menuFlags = item.IsSeparator() ? 0x900 : 0x100;  // owner-drawn (separator)
      if (item.IsPopup()) {
        auto sub = std::make_unique<CNewMenu>();
        sub->m_menu = std::make_unique<QMenu>(data.text);
        fill(*sub, item.items);
        menu.m_menu->addMenu(sub->m_menu.get());
        menu.m_subMenus.push_back(std::move(sub));
      } else if (item.IsSeparator()) {
        menu.m_menu->addSeparator();
      } else {
        menu.m_menu->addAction(data.text);
      }
      menu.m_items.push_back(data);
    }
  };
  m_menu = std::make_unique<QMenu>();
  std::vector<res::MenuItem> top;
  for (const res::MenuItem& popup : popups) top.push_back(popup);
  fill(*this, top);
  return true;
}

void CNewMenu::DestroyMenu() {
  m_items.clear();
  m_menu.reset();  // before the submenus whose menus it lists
  m_subMenus.clear();
}

int GetWinVersionClass() { return 1; }
