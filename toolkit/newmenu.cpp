/*
 * Keeps a menu tree in which each QMenu is owned by one CNewMenu, with a CNewMenuItemData record
 * beside every QAction, and hands item measuring and drawing to the current theme's painters. A
 * tree is built either from a menu resource (LoadMenuFromResource through AppendItem) or by
 * adopting an existing QMenu tree (AttachMenuTree). In both cases only the root registers with
 * CNewMenuHook, and it finds the data of any action in its tree through DataOf. Watch ties each
 * QMenu's show and hide signals to OnPopupInit and OnPopupUninit, which keep the open flags and
 * the parent's count of open popups.
 */
#include "toolkit/newmenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <functional>

#include "resources/menus.h"
#include "toolkit/colors.h"
#include "toolkit/glyphs.h"

namespace {

// The system menu items drawn with glyphs while their popup is open.
constexpr int kScMinimize = 0xF020;
constexpr int kScClose = 0xF060;
constexpr int kScRestore = 0xF120;

// While a popup is open its system items carry the id plus one, so OnPopupUninit tests id minus
// one.
bool IsSystemItem(int id) { return id == kScMinimize || id == kScClose || id == kScRestore; }

// For "Open\tCtrl+O" the label is "Open" and the accelerator "Ctrl+O". Without a tab the
// accelerator is empty.
QString Label(const QStyleOptionMenuItem& option) { return option.text.section(QLatin1Char('\t'), 0, 0); }
QString Accel(const QStyleOptionMenuItem& option) { return option.text.section(QLatin1Char('\t'), 1); }

// Example: margin 22, label 50 pixels wide and accelerator 40 gives 22 + 50 + (40 + 16) + 40 =
// 168. With a 13-pixel font the height is max(17, minHeight). '&' is removed because the mnemonic
// marker takes no width when drawn.
QSize Measure(const QStyleOptionMenuItem& option, int minHeight, int margin) {
  const QFontMetrics metrics(option.font);
  // Of no width a menu would drop the separator; the row takes the menu's width.
  if (option.menuItemType == QStyleOptionMenuItem::Separator) return QSize(1, std::max(metrics.height() / 2, 6));
  const int accel = Accel(option).isEmpty() ? 0 : metrics.horizontalAdvance(Accel(option)) + 16;
  QString label = Label(option);
  label.remove(QLatin1Char('&'));
  return QSize(margin + metrics.horizontalAdvance(label) + accel + 40, std::max(metrics.height() + 4, minHeight));
}

void Texts(QPainter& painter, const QStyleOptionMenuItem& option, int left, const QColor& colour) {
  // Both texts share one rectangle, 12 pixels short of the right edge: the label on the left with
  // its mnemonic underlined, the accelerator on the right.
  const QRect r = option.rect.adjusted(left, 0, -12, 0);
  painter.setPen(colour);
  painter.setFont(option.font);
  painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, Label(option));
  painter.drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Accel(option));
}

bool Selected(const QStyleOptionMenuItem& option) {
  // A disabled item never counts as selected, so it never gets the highlight.
  return (option.state & QStyle::State_Selected) && (option.state & QStyle::State_Enabled);
}

QColor TextColour(const QStyleOptionMenuItem& option, bool selected) {
  const QPalette& pal = option.palette;
  // Disabled items use the disabled text colour whether or not they are selected.
  if (!(option.state & QStyle::State_Enabled)) return pal.color(QPalette::Disabled, QPalette::WindowText);
  return selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::WindowText);
}

}  // namespace

// ------------------------------------------------------------------------- painters

namespace menupaint {

// The classic look has no image margin and rows of at least 20 pixels.
QSize ClassicMeasure(const QStyleOptionMenuItem& option, const CNewMenuItemData&) { return Measure(option, 20, 0); }

// The XP look adds the 22-pixel image column to the width, with rows of at least 22 pixels.
QSize XPMeasure(const QStyleOptionMenuItem& option, const CNewMenuItemData&) { return Measure(option, 22, 22); }

void ClassicItem(QPainter& painter, const QStyleOptionMenuItem& option, const CNewMenuItemData&) {
  const QRect r = option.rect;
  const bool selected = Selected(option);
  painter.fillRect(r, selected ? option.palette.color(QPalette::Highlight) : MenuSysColor(g_nMenuColorIndex));
  if (option.menuItemType == QStyleOptionMenuItem::Separator) {
    const int y = r.center().y();
    // An etched line: a shadow row at the centre and a highlight row just under it.
    painter.fillRect(r.left() + 2, y, r.width() - 4, 1, GuiDrawLayer::SysShadow());
    painter.fillRect(r.left() + 2, y + 1, r.width() - 4, 1, GuiDrawLayer::SysButtonHighlight());
    return;
  }
  Texts(painter, option, 20, TextColour(option, selected));
}

void XPItem(QPainter& painter, const QStyleOptionMenuItem& option, const CNewMenuItemData&) {
  const QRect r = option.rect;
  // The 22-pixel image column and the rest of the row get different tints; the separator line
  // starts 29 pixels in.
  painter.fillRect(r.left(), r.top(), 22, r.height(), GuiDrawLayer::LightFaceTint());
  painter.fillRect(r.adjusted(22, 0, 0, 0), GuiDrawLayer::FaceTintSubtle());
  if (option.menuItemType == QStyleOptionMenuItem::Separator) {
    painter.fillRect(r.left() + 29, r.center().y(), r.width() - 29, 1, GuiDrawLayer::GetBorderColor(kGuiStyleFlat));
    return;
  }
  if (Selected(option)) {
    painter.fillRect(r, GuiDrawLayer::HighlightTintLight());
    painter.setPen(GuiDrawLayer::HighlightPlus10());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
  // The text keeps the normal colour even when selected, since the selection here is only a light
  // tint with an outline.
  Texts(painter, option, 30, TextColour(option, false));
}

void SpecialItem(QPainter& painter, const QStyleOptionMenuItem& option, const CNewMenuItemData& data) {
  ClassicItem(painter, option, data);
  // The classic item with a tinted image margin.
  if (option.menuItemType != QStyleOptionMenuItem::Separator && !Selected(option))
    painter.fillRect(option.rect.left(), option.rect.top(), 18, option.rect.height(), GuiDrawLayer::HighlightTintLight());
}

void Title(QPainter& painter, const QRect& rect, const CNewMenuItemData& data) {
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  painter.save();
  painter.setFont(font);
  const QPalette pal = QApplication::palette();
  painter.setPen(Qt::NoPen);
  painter.setBrush(pal.color(QPalette::Active, QPalette::Highlight));  // the active caption colour
  // Flag 0x20 draws a rounded, antialiased box; 0x40 centres the text.
  painter.setRenderHint(QPainter::Antialiasing, (data.titleFlags & 0x20) != 0);
  if (data.titleFlags & 0x20)
    painter.drawRoundedRect(rect, 10, 10);
  else
    painter.drawRect(rect);
  painter.setPen(pal.color(QPalette::Active, QPalette::HighlightedText));
  const int align = Qt::AlignVCenter | ((data.titleFlags & 0x40) ? Qt::AlignHCenter : Qt::AlignLeft);
  // Vertical (0x02): the origin moves to the bottom-left and turns -90 degrees, so the text runs
  // upwards along the rectangle's height, inset 4 pixels at each end.
  if (data.titleFlags & 0x02) {
    painter.translate(rect.bottomLeft());
    painter.rotate(-90);
    painter.drawText(QRect(4, 0, rect.height() - 8, rect.width()), align, data.text);
  } else {
    painter.drawText(rect.adjusted(4, 0, -4, 0), align, data.text);
  }
  // save and restore give the caller back its font, pen, brush, transform and antialiasing.
  painter.restore();
}

}  // namespace menupaint

// --------------------------------------------------------------------------- menus

CNewMenu::~CNewMenu() { DestroyMenu(); }

bool CNewMenu::LoadMenu(int id) { return LoadMenuFromResource(id); }

bool CNewMenu::LoadMenuFromResource(int id) {
  const std::vector<res::MenuItem>& popups = res::Menu(id);
  // An unknown resource leaves the current menu untouched, because DestroyMenu runs only after
  // this check.
  if (popups.empty()) return false;
  DestroyMenu();
  // A std::function lets the lambda call itself for nested popups. Each submenu gets its QMenu,
  // titled with the item text, before it is filled.
  std::function<void(CNewMenu&, const std::vector<res::MenuItem>&)> fill = [&](CNewMenu& menu,
                                                                                const std::vector<res::MenuItem>& items) {
    for (const res::MenuItem& item : items) {
      const QString text = QString::fromStdString(item.text);
      if (item.IsPopup()) {
        auto sub = std::make_unique<CNewMenu>();
        sub->m_menu = std::make_unique<QMenu>(text);
        fill(*sub, item.items);
        menu.AppendItem(text, kMenuPopup, 0, std::move(sub));
      } else {
        menu.AppendItem(text, item.IsSeparator() ? kMenuSeparator : 0, item.id);
      }
    }
  };
  m_menu = std::make_unique<QMenu>();
  fill(*this, popups);
  Watch();
  // Only the root registers; its submenus' items are found through the root's DataOf.
  CNewMenuHook::Instance().AddPainter(this);
  return true;
}

bool CNewMenu::AttachMenuTree(QMenu* menu) {
  if (!menu) return false;
  DestroyMenu();
  // Owned here alone: no parent deletes a menu a second time.
  menu->setParent(nullptr, menu->windowFlags());
  m_menu.reset(menu);
  std::function<void(CNewMenu&)> wrap = [&](CNewMenu& owner) {
    for (QAction* action : owner.m_menu->actions()) {
      CNewMenuItemData data;
      data.text = action->text();
      data.action = action;
      // Each submenu is detached the same way and owned by a new CNewMenu linked to its parent.
      if (QMenu* popup = action->menu()) {
        auto sub = std::make_unique<CNewMenu>();
        popup->setParent(nullptr, popup->windowFlags());
        sub->m_menu.reset(popup);
        sub->m_pParent = &owner;
        wrap(*sub);
        sub->Watch();
        owner.m_subMenus.push_back(std::move(sub));
        data.menuFlags = 0x100;
      } else {
        // A plain action's id comes from its data, 0 when it has none.
        data.id = action->data().toInt();
        data.menuFlags = action->isSeparator() ? 0x900 : 0x100;
      }
      owner.m_items.push_back(data);
    }
  };
  wrap(*this);
  Watch();
  CNewMenuHook::Instance().AddPainter(this);
  return true;
}

bool CNewMenu::AppendItem(const QString& text, int flags, int id, std::unique_ptr<CNewMenu> popup, int bitmapId) {
  // Nothing can be appended before LoadMenuFromResource or AttachMenuTree has created the menu.
  if (!m_menu) return false;
  CNewMenuItemData data;
  data.text = text;
  data.id = id;
  // Owner-drawn: a separator (no id) as the separator type, keeping a menu break.
  const bool separator = (flags & kMenuSeparator) || (!popup && id == 0);
  // Example: flags kMenuPopup (0x10) become 0x100, and a separator with bit 0x400 becomes 0xD00.
  data.menuFlags = separator ? (0x900 | (flags & 0x400)) : ((flags & ~kMenuPopup) | 0x100);
  if (popup) {
    popup->m_pParent = this;
    // addMenu adds an action for the submenu but does not own it; the submenu's QMenu stays owned
    // through m_subMenus.
    data.action = m_menu->addMenu(popup->m_menu.get());
    popup->Watch();
    m_subMenus.push_back(std::move(popup));
  } else if (separator) {
    data.action = m_menu->addSeparator();
  } else {
    data.action = m_menu->addAction(text);
    data.action->setData(id);
  }
  if (bitmapId >= 0) {
    data.bitmapId = bitmapId;
    const QImage bitmap = GuiToolkitBitmap(bitmapId);
    // Only the first 16x15 cell of the bitmap is kept, with image index 0; a missing bitmap leaves
    // index -1.
    data.image = bitmap.isNull() ? QImage() : bitmap.copy(0, 0, kImageSize.width(), kImageSize.height());
    data.imageIndex = bitmap.isNull() ? -1 : 0;
  }
  m_items.push_back(data);
  return true;
}

int CNewMenu::GetThemeId() { return CNewMenuHook::Instance().GetThemeId(); }

bool CNewMenu::SelectTheme(int id) { return CNewMenuHook::Instance().SelectTheme(id); }

void CNewMenu::Watch() {
  QMenu* menu = m_menu.get();
  // Using the menu as context ends both connections when the menu is destroyed, so the captured
  // this is never used after DestroyMenu. The hook is told which menu is about to appear before
  // the item data is refreshed.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
    CNewMenuHook::SetPendingMenu(menu);
    OnPopupInit();
  });
  QObject::connect(menu, &QMenu::aboutToHide, menu, [this] { OnPopupUninit(); });
}

void CNewMenu::DestroyMenu() {
  // Only the root was registered with the hook.
  if (!m_pParent) CNewMenuHook::Instance().RemovePainter(this);
  m_items.clear();
  m_menu.reset();  // before the submenus whose menus it lists
  m_subMenus.clear();
}

const CNewMenuItemData* CNewMenu::DataOf(const QAction* action) const {
  // Searches depth first, this menu's items before its submenus'. Null for an action of another
  // tree.
  for (const CNewMenuItemData& data : m_items)
    if (data.action == action) return &data;
  for (const auto& sub : m_subMenus)
    if (const CNewMenuItemData* data = sub->DataOf(action)) return data;
  return nullptr;
}

bool CNewMenu::MeasureItem(QAction* action, const QStyleOptionMenuItem& option, QSize& size) const {
  const CNewMenuItemData* data = DataOf(action);
  const CMenuTheme* theme = CNewMenuHook::Instance().CurrentTheme();
  // size is left unchanged whenever this returns false.
  if (!data || !theme || !theme->MeasurePainter()) return false;
  size = theme->MeasurePainter()(option, *data);
  return true;
}

bool CNewMenu::DrawItem(QPainter& painter, QAction* action, const QStyleOptionMenuItem& option) const {
  const CNewMenuItemData* data = DataOf(action);
  const CMenuTheme* theme = CNewMenuHook::Instance().CurrentTheme();
  if (!data || !theme || !theme->ItemPainter()) return false;
  // A title item goes to the title painter, though an item painter must still exist.
  if (data->titleFlags & 0x01)
    DrawMenuTitle(painter, option.rect, *data);
  else
    theme->ItemPainter()(painter, option, *data);
  return true;
}

void CNewMenu::DrawMenuTitle(QPainter& painter, const QRect& rect, const CNewMenuItemData& data) const {
  if (const CMenuTheme* theme = CNewMenuHook::Instance().CurrentTheme(); theme && theme->TitlePainter())
    theme->TitlePainter()(painter, rect, data);
}

void CNewMenu::EraseMenuBackground(QPainter& painter, const QRect& client) const {
  // The background follows the menu colour index, whatever theme is selected.
  painter.fillRect(client, MenuSysColor(g_nMenuColorIndex));
}

bool CNewMenu::OnMeasureItem(const QMenu*, QAction* action, const QStyleOptionMenuItem& option, QSize& size) {
  // The menu argument is not needed: DataOf resolves the action across the whole tree.
  return MeasureItem(action, option, size);
}

bool CNewMenu::OnDrawItem(QPainter& painter, const QMenu*, QAction* action, const QStyleOptionMenuItem& option) {
  return DrawItem(painter, action, option);
}

void CNewMenu::SetMenuTitle(const QString& text, int flags) {
  if (!m_menu) return;
  RemoveMenuTitle();
  CNewMenuItemData data;
  data.text = text;
  // Example: flags 0x02 | 0x40 are stored as 0x43.
  data.titleFlags = flags | 0x01;
  data.menuFlags = 0xD00;
  auto* title = new QAction(text, m_menu.get());
  // Disabled, so the title cannot be triggered.
  title->setEnabled(false);
  // value(0) is null for an empty menu, and inserting before null appends.
  QAction* first = m_menu->actions().value(0);
  m_menu->insertAction(first, title);
  data.action = title;
  // Kept first in m_items so RemoveMenuTitle finds it there.
  m_items.insert(m_items.begin(), data);
}

void CNewMenu::RemoveMenuTitle() {
  if (m_items.empty() || !(m_items.front().titleFlags & 0x01)) return;
  // Deleting the action also removes it from the menu.
  delete m_items.front().action;
  m_items.erase(m_items.begin());
}

void CNewMenu::OnPopupInit() {
  m_bOpen = true;
  // The parent counts its open child popups.
  if (m_pParent) ++m_pParent->m_nOpenPopups;
  // The item data follows the menu as it is now.
  for (CNewMenuItemData& data : m_items) {
    if (!data.action) continue;
    // Text is refreshed from the action, except for a title, which keeps its own text.
    if (!(data.titleFlags & 0x01)) data.text = data.action->text();
    // Example: an item with id kScClose carries kScClose + 1 while the popup is open.
    if (IsSystemItem(data.id)) data.id += 1;
  }
}

bool CNewMenu::OnPopupUninit() {
  for (CNewMenuItemData& data : m_items)
    if (IsSystemItem(data.id - 1)) data.id -= 1;
  m_bOpen = false;
  if (!m_pParent) return true;
  // Clamped so that a hide without a matching show cannot make the count negative. A root menu
  // always returns true.
  m_pParent->m_nOpenPopups = std::max(m_pParent->m_nOpenPopups - 1, 0);
  return m_pParent->m_nOpenPopups == 0 && !m_pParent->m_bOpen;
}

int GetWinVersionClass() { return 1; }
