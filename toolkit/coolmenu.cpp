/*
 * Turns the actions of a frame's popup menus into owner-drawn items while the popups show, and
 * back when the menu loop ends. An application-wide event filter picks out popups whose first
 * ancestor outside menus and menu bars is the frame; on show, OnInitMenuPopup rebuilds the
 * accelerator chains and ConvertMenu stores a CoolMenuItemData (image index and text with
 * accelerator names) on each action that has no other data. OnMeasureItem and OnDrawItem size and
 * paint only actions carrying that data, and the manager registers itself with CNewMenuHook as a
 * painter in Install. Toolbar strips are cut into per-command images, and each load is kept so a
 * palette, style or font change can replay them.
 */
#include "toolkit/coolmenu.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSet>
#include <QStyleOptionMenuItem>

#include "resources/menus.h"
#include "toolkit/colors.h"
#include "toolkit/gradient.h"

namespace {

// Also sets the minimum item height and, halved, the separator height.
constexpr int kCyMenu = 19;        // height of a menu line
constexpr int kCxMenuCheck = 13;   // width of the default check mark

QColor Pal(QPalette::ColorGroup group, QPalette::ColorRole role) {
  return QGuiApplication::palette().color(group, role);
}

// The portable name of the key, with PgDown shortened to PgDn.
QString KeyName(int key) {
  QString name = QKeySequence(key).toString(QKeySequence::PortableText);
  if (name == QLatin1String("PgDown")) return QStringLiteral("PgDn");
  return name;
}

// Gives a default-constructed value when the action's data holds something else.
CoolMenuItemData ItemData(const QAction* action) { return action->data().value<CoolMenuItemData>(); }

}  // namespace

// Notices the frame's popups showing and hiding, and letters typed in them.
class CCoolMenuManager::PopupFilter : public QObject {
public:
  explicit PopupFilter(CCoolMenuManager& manager) : m_manager(manager) {}

  // Installed on the application, so this sees events of every object; it acts only on popups the
  // frame owns, watching each on first sight.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !m_manager.OwnsMenu(menu)) return false;
    Watch(menu);
    if (event->type() == QEvent::Show) {
      m_manager.OnInitMenuPopup(menu, false);
    } else if (event->type() == QEvent::Hide) {
      // The menus are restored only once no other listed popup is still visible.
      for (const auto& m : m_manager.m_menus)
        if (m && m != menu && m->isVisible()) return false;
      m_manager.OnMenuSelect(true);  // the menu loop ends with the last popup
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // Chords with Ctrl or Meta and keys that type anything but a single character go to the menu
      // as usual.
      if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) || key->text().size() != 1) return false;
      const int answer = m_manager.OnMenuChar(menu, key->text().at(0));
      if (!answer) return false;
      const QList<QAction*> actions = menu->actions();
      // The low 16 bits are the action's index; QList::value gives nullptr when it is out of
      // range.
      QAction* action = actions.value(answer & 0xFFFF);
      if (!action) return false;
      menu->setActiveAction(action);
      // A high part of 2 (the only match) runs the item; 3 only makes it active.
      if ((answer >> 16) == 2) {  // run it as Enter would
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
      }
      // Consumed, so the menu does not also handle the letter itself.
      return true;
    }
    return false;
  }

  // The items turn owner-drawn as the popup is about to show, before it is sized
  // and placed: it shows at the size it is placed with, wholly on the screen.
  void Watch(QMenu* menu) {
    // The set keeps one connection per menu; entries go when the menu is destroyed.
    if (m_watched.contains(menu)) return;
    m_watched.insert(menu);
    QObject::connect(menu, &QObject::destroyed, this, [this](QObject* gone) { m_watched.remove(gone); });
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] {
      if (m_manager.OwnsMenu(menu)) m_manager.OnInitMenuPopup(menu, false);
    });
  }

private:
  CCoolMenuManager& m_manager;
  QSet<const QObject*> m_watched;
};

// There is no shared check bitmap of radio items to redraw here: Qt draws the mark
// of a menu's exclusive items through the style, and the manager draws every item
// of the frame's popups itself.
CCoolMenuManager::CCoolMenuManager() : m_frameAccel(ParseAccelerators()) {}

// Texts are restored on every still-living converted menu before the images and tables go;
// Install(nullptr) then removes the filter and the painter.
CCoolMenuManager::~CCoolMenuManager() {
  for (const auto& menu : m_menus)
    if (menu) ConvertMenu(menu, false, false);
  m_menus.clear();
  Destroy();
  Install(nullptr);
}

// A null frame uninstalls: the painter is removed and the filter taken off the application and
// deleted.
void CCoolMenuManager::Install(QWidget* frame) {
  m_pFrame = frame;
  HookWindow(frame);
  if (frame) {
    CNewMenuHook::Instance().AddPainter(this);
    // The filter is made and installed only once, however often Install is called.
    if (!m_filter) {
      m_filter = std::make_unique<PopupFilter>(*this);
      qApp->installEventFilter(m_filter.get());
    }
    // Popups that already exist are watched now; later ones are picked up by the filter.
    for (QMenu* menu : frame->findChildren<QMenu*>())
      if (OwnsMenu(menu)) m_filter->Watch(menu);
  } else {
    CNewMenuHook::Instance().RemovePainter(this);
    if (m_filter && qApp) qApp->removeEventFilter(m_filter.get());
    m_filter.reset();
  }
}

bool CCoolMenuManager::LoadToolbar(int id, const QImage& strip, QSize imageSize, const std::vector<int>& commands) {
  if (strip.isNull() || imageSize.isEmpty()) return false;
  // The first strip fixes the image size for all; a strip of any other size is refused. Buttons
  // are 4 pixels larger each way.
  if (m_szBitmap.isEmpty()) {
    m_szBitmap = imageSize;
    m_szButton = imageSize + QSize(4, 4);
  } else if (m_szBitmap != imageSize) {
    return false;
  }
  const QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
  const QRgb mask = qRgb(255, 0, 255);
  int slot = 0;
  for (int command : commands) {
    // A command of 0 takes no slot in the strip. Example: with 16-wide images, commands {10, 0,
    // 11} give 10 the image at x = 0 and 11 the one at x = 16.
    if (command == 0) continue;
    const int x = slot++ * imageSize.width();
    // Commands beyond the strip's end get no image.
    if (x + imageSize.width() > argb.width()) break;
    QImage image = argb.copy(x, 0, imageSize.width(), imageSize.height());
    for (int yy = 0; yy < image.height(); ++yy)
      for (int xx = 0; xx < image.width(); ++xx)
        if ((image.pixel(xx, yy) & 0xFFFFFF) == (mask & 0xFFFFFF)) image.setPixel(xx, yy, 0);
    m_images.push_back(image);
    // The first image loaded for a command is the one it keeps.
    if (!m_imageMap.count(command)) m_imageMap[command] = static_cast<int>(m_images.size()) - 1;
  }
  m_toolbarIds.push_back(id);
  // Kept so Refresh can replay the load.
  m_loads.push_back({id, strip, imageSize, commands});
  return true;
}

bool CCoolMenuManager::LoadToolbar(int id) {
  // Without a source callback, or when it has no toolbar of that id, nothing is loaded.
  const std::optional<ToolbarResource> toolbar = m_source ? m_source(id) : std::nullopt;
  return toolbar && LoadToolbar(id, toolbar->strip, toolbar->imageSize, toolbar->commands);
}

bool CCoolMenuManager::LoadToolbars(const std::vector<int>& ids) {
  // Returns true whether or not each load succeeded.
  for (int id : ids) LoadToolbar(id);
  return true;
}

// The list of loads is not cleared here, which Refresh relies on.
void CCoolMenuManager::Destroy() {
  m_images.clear();
  m_imageMap.clear();
  m_accelMap.clear();
  m_accelCopy.clear();
  m_szBitmap = m_szButton = QSize();
  m_toolbarIds.clear();
}

void CCoolMenuManager::Refresh() {
  // Moved out and cleared first because each replayed LoadToolbar appends its load again; the
  // clear puts the moved-from vector in a known empty state.
  const std::vector<Load> loads = std::move(m_loads);
  m_loads.clear();
  Destroy();
  for (const Load& l : loads) LoadToolbar(l.id, l.strip, l.size, l.commands);
}

int CCoolMenuManager::ImageIndex(int command) const {
  const auto it = m_imageMap.find(command);
  return it == m_imageMap.end() ? -1 : it->second;
}

bool CCoolMenuManager::WindowProc(QEvent* event) {
  switch (event->type()) {
    // Images and metrics are rebuilt on palette, style and font changes; every event is then
    // passed on.
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange:
    case QEvent::ApplicationFontChange:
      Refresh();
      break;
    default: break;
  }
  return CSubclassWnd::WindowProc(event);
}

std::vector<CoolAccel> CCoolMenuManager::ParseAccelerators() {
  std::vector<CoolAccel> table;
  for (const res::Accelerator& a : res::Accelerators()) {
    // Only the first key of each sequence is used; entries that parse to nothing are skipped.
    const QKeySequence seq(QString::fromLatin1(a.keys), QKeySequence::PortableText);
    if (seq.isEmpty()) continue;
    const QKeyCombination combo = seq[0];
    CoolAccel e;
    e.flags = CoolAccel::VirtKey;
    if (combo.keyboardModifiers() & Qt::ShiftModifier) e.flags |= CoolAccel::Shift;
    if (combo.keyboardModifiers() & Qt::ControlModifier) e.flags |= CoolAccel::Control;
    if (combo.keyboardModifiers() & Qt::AltModifier) e.flags |= CoolAccel::Alt;
    e.key = combo.key();
    e.cmd = a.id;
    table.push_back(e);
  }
  return table;
}

void CCoolMenuManager::BuildAccelCopy() {
  m_accelMap.clear();
  // Entries sharing a command are chained: each cmd becomes the distance back to the previous
  // entry of that command, 0 for the first, and m_accelMap holds the last. Example: command 7 at
  // indices 2 and 5 gives copy[2].cmd = 0, copy[5].cmd = 3 and map[7] = 5.
  m_accelCopy = m_frameAccel;
  for (size_t i = 0; i < m_accelCopy.size(); ++i) {
    const int cmd = m_accelCopy[i].cmd;
    const auto it = m_accelMap.find(cmd);
    m_accelCopy[i].cmd = it == m_accelMap.end() ? 0 : static_cast<int>(i) - it->second;
    m_accelMap[cmd] = static_cast<int>(i);
  }
}

bool CCoolMenuManager::GetAccelText(QString& text, int command) const {
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  // Any accelerator text already present is dropped; a tab at position 0 is kept.
  if (tab > 0) text.truncate(tab);
  const auto it = m_accelMap.find(command);
  if (it == m_accelMap.end()) return false;
  int i = it->second;
  bool first = true;
  // Walks the chain from the last entry back to the first, so the key defined last is named first,
  // e.g. "\tCtrl+O, Alt+F2". Modifiers are always named in the order Alt, Ctrl, Shift.
  for (;;) {
    const CoolAccel& e = m_accelCopy[static_cast<size_t>(i)];
    text += first ? QStringLiteral("\t") : QStringLiteral(", ");
    first = false;
    if (e.flags & CoolAccel::Alt) text += QStringLiteral("Alt+");
    if (e.flags & CoolAccel::Control) text += QStringLiteral("Ctrl+");
    if (e.flags & CoolAccel::Shift) text += QStringLiteral("Shift+");
    text += (e.flags & CoolAccel::VirtKey) ? KeyName(e.key) : QString(QChar(e.key));
    if (e.cmd == 0) break;
    i -= e.cmd;
  }
  return true;
}

// The data must be exactly this type and carry the tag, not merely convert to it.
bool CCoolMenuManager::IsOurs(const QAction* action) {
  return action->data().canConvert<CoolMenuItemData>() &&
         action->data().metaType() == QMetaType::fromType<CoolMenuItemData>() &&
         ItemData(action).tag == CoolMenuItemData::kTag;
}

// Actions whose data was set by someone else are left alone by every conversion.
bool CCoolMenuManager::IsOthers(const QAction* action) { return action->data().isValid() && !IsOurs(action); }

bool CCoolMenuManager::OwnsMenu(const QMenu* menu) const {
  // Owned when the first ancestor that is neither a menu nor a menu bar is the frame.
  if (!m_pFrame || !menu) return false;
  const QWidget* w = menu->parentWidget();
  while (w && (qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w))) w = w->parentWidget();
  return w == m_pFrame;
}

void CCoolMenuManager::OnInitMenuPopup(QMenu* menu, bool systemMenu) {
  if (m_bAutoAccel) {
    // The chains are rebuilt on each show, so item texts follow the current accelerator table.
    BuildAccelCopy();
    if (!systemMenu) ConvertMenu(menu, false, m_bShowButtons);
  }
  ConvertMenu(menu, systemMenu, m_bShowButtons);
}

void CCoolMenuManager::ConvertMenu(QMenu* menu, bool systemMenu, bool toOwnerDraw) {
  if (!menu) return;
  for (QAction* action : menu->actions()) {
    if (IsOthers(action)) continue;
    const int id = action->property(kCommandIdProperty).toInt();
    // In a system menu, ids of 0xF000 and above are left untouched.
    if (systemMenu && id >= 0xF000) continue;
    if (toOwnerDraw) {
      // An item already converted keeps its image index; a new one looks it up, -1 when its
      // command has none.
      CoolMenuItemData data = IsOurs(action) ? ItemData(action) : CoolMenuItemData{};
      if (!IsOurs(action)) data.imageIndex = ImageIndex(id);
      data.text = action->isSeparator() ? QString() : action->text();
      if (!action->isSeparator() && !m_accelCopy.empty() && m_bAutoAccel) GetAccelText(data.text, id);
      // The data is set only when new or when its text changed.
      if (!IsOurs(action) || ItemData(action).text != data.text) action->setData(QVariant::fromValue(data));
      bool listed = false;
      // Each menu is listed once, so the menu loop's end restores it once.
      for (const auto& m : m_menus) listed = listed || m == menu;
      if (!listed) m_menus.emplace_back(menu);
    } else if (IsOurs(action)) {
      // Restoring clears the data and puts the stored text back as the action's text, with
      // accelerator names, cut to 256 characters.
      QString text = ItemData(action).text;
      action->setData(QVariant());
      if (action->isSeparator()) continue;
      if (m_bAutoAccel) GetAccelText(text, id);
      text.truncate(256);
      if (text != action->text()) action->setText(text);
    }
  }
}

void CCoolMenuManager::OnMenuSelect(bool menuClosed) {
  if (!menuClosed) return;
  std::vector<QPointer<QMenu>> menus;
  // Swapped out so m_menus is empty once the loop has ended.
  menus.swap(m_menus);
  for (const auto& menu : menus)
    if (menu) ConvertMenu(menu, false, false);
}

int CCoolMenuManager::OnMenuChar(QMenu* menu, QChar c) const {
  const QList<QAction*> actions = menu->actions();
  std::vector<int> found;
  int current = -1;
  for (int i = 0; i < actions.size(); ++i) {
    if (actions[i] == menu->activeAction()) current = i;
    if (!IsOurs(actions[i])) continue;
    const QString text = ItemData(actions[i]).text;
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    // The mnemonic is the character after the first '&', matched case-insensitively.
    if (amp >= 0 && amp + 1 < text.size() && text.at(amp + 1).toUpper() == c.toUpper()) found.push_back(i);
  }
  if (found.empty()) return 0;
  // One match is run at once; with several, the first after the active item is selected, wrapping
  // to the first. Example: matches at 1 and 4 with 1 active give (3 << 16) | 4; with 4 active, (3
  // << 16) | 1; with none active, current is -1 and the first match is taken.
  if (found.size() == 1) return (2 << 16) | found[0];
  for (int pos : found)
    if (pos > current) return (3 << 16) | pos;
  return (3 << 16) | found[0];
}

bool CCoolMenuManager::OnMeasureItem(const QMenu*, QAction* action, const QStyleOptionMenuItem& option,
                                     QSize& size) {
  if (!IsOurs(action)) return false;
  if (action->isSeparator()) {
    size = QSize(1, kCyMenu / 2);  // a menu drops an item of no width; the row takes the menu's width
    return true;
  }
  const QFontMetrics fm(option.font);
  // The menu adds the width of the accelerator column itself.
  const QString text = ItemData(action).text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
  const int buttonWidth = m_szButton.isEmpty() ? 20 : m_szButton.width();
  // Example: a label 60 pixels wide with 20-wide buttons gives 60 + 40 - 13 + 40 = 127; the height
  // is at least 19 + 2.
  size = QSize(fm.horizontalAdvance(text) + 2 * buttonWidth - kCxMenuCheck + 40,
               std::max(fm.height(), kCyMenu) + 2);
  return true;
}

void CCoolMenuManager::DrawEmbossed(QPainter& p, const QImage& image, QPoint at) const {
  // The image's silhouette, in the 3-D highlight one pixel right and down, then in the shadow.
  auto silhouette = [&image](const QColor& colour) {
    QImage s(image.size(), QImage::Format_ARGB32);
    s.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb px = image.pixel(x, y);
        // Pixels more than half opaque and darker than grey 192 make up the silhouette.
        if (qAlpha(px) > 127 && qGray(px) < 192) s.setPixel(x, y, colour.rgb());
      }
    return s;
  };
  p.drawImage(at + QPoint(1, 1), silhouette(GuiDrawLayer::SysButtonHighlight()));
  p.drawImage(at, silhouette(GuiDrawLayer::SysShadow()));
}

bool CCoolMenuManager::OnDrawItem(QPainter& p, const QMenu*, QAction* action, const QStyleOptionMenuItem& option) {
  if (!IsOurs(action)) return false;
  const CoolMenuItemData data = ItemData(action);
  const QRect r = option.rect;
  const int left = r.left(), right = r.right() + 1;
  p.save();
  // A 22-pixel strip at the left in the light face tint, overlaid by a gradient in the gradient
  // style, and the rest from faceFrom in the subtle face tint.
  auto background = [&](int faceFrom) {
    p.fillRect(QRect(left, r.top(), 22, r.height()), GuiDrawLayer::LightFaceTint());
    if (m_nStyle == kGuiStyleGradient) {
      CGradient g(22, r.height());
      g.PrepareUp(m_nStyle, GuiDrawLayer::MenuFaceTint());
      g.Draw(p, QRect(left, r.top(), 22, r.height()));
    }
    p.fillRect(QRect(left + faceFrom, r.top(), right - left - faceFrom, r.height()), GuiDrawLayer::FaceTintSubtle());
  };
  auto selectedLook = [&](const QRect& box) {
    const bool gradient = m_nStyle == kGuiStyleGradient;
    p.fillRect(box, gradient && g_bThemeActive ? QColor(252, 230, 186) : GuiDrawLayer::HighlightTintLight());
    // When the highlight matches the Silver row of the scheme table, the gradient style frames
    // with the gradient border colour instead.
    const QColor frame = gradient && GuiDrawLayer::HighlightPlus10() == QColor(188, 190, 201)
                             ? GuiDrawLayer::GetBorderColor(kGuiStyleGradient)
                             : GuiDrawLayer::HighlightPlus10();
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
  };

  if (action->isSeparator()) {
    background(24);
    const int mid = r.top() + r.height() / 2;
    p.fillRect(QRect(left + 29, mid, right - left - 29, 1), GuiDrawLayer::SysShadow());
    p.fillRect(QRect(left + 29, mid + 1, right - left - 29, 1), GuiDrawLayer::SysButtonHighlight());
    p.restore();
    return true;
  }

  const bool selected = option.state & QStyle::State_Selected;
  const bool disabled = !(option.state & QStyle::State_Enabled);
  const bool ticked = option.checked;
  // A disabled item never gets the selected look, even when selected.
  if (!selected || disabled)
    background(22);
  else
    selectedLook(r);

  // The image sits in a 16 x 16 square centred on the row and 2 pixels right of centre in it; e.g.
  // 16 x 15 images land at (left + 2, square top).
  const QRect square(left, r.top() + (r.height() - 16) / 2, 16, 16);
  const QImage image = data.imageIndex >= 0 && data.imageIndex < static_cast<int>(m_images.size())
                           ? m_images[static_cast<size_t>(data.imageIndex)]
                           : QImage();
  const QPoint at(square.left() + (16 - m_szBitmap.width()) / 2 + 2, square.top() + (16 - m_szBitmap.height()) / 2);
  if (disabled) {
    if (!image.isNull()) {
      // Disabled images are drawn at 40% opacity, or embossed without m_bUseDrawState.
      if (m_bUseDrawState) {
        p.setOpacity(0.4);
        p.drawImage(at, image);
        p.setOpacity(1);
      } else {
        DrawEmbossed(p, image, at);
      }
    }
  } else {
    if (ticked) {
      // A 17 x 17 highlighted box shifted 2 pixels right of the square, with the check mark inside
      // it.
      selectedLook(QRect(QPoint(square.left() + 2, square.top()), QPoint(square.left() + 18, square.top() + 16)));
      GuiDrawLayer::DrawCheckMark(p, square.left() + 6, square.top() + 3, square.left() + 15, square.top() + 13);
    }
    if (selected || ticked) {  // around the square, with an image or without
      p.setPen(GuiDrawLayer::HighlightPlus10());
      p.setBrush(Qt::NoBrush);
      p.drawRect(square.adjusted(0, 0, -1, -1));
    }
    if (!image.isNull()) {
      // Selected under a global style other than gradient, a copy tinted in the flat border colour
      // is drawn 1 right and 3 down and the image itself 1 left, so it looks raised.
      if (selected && g_nVisualStyle != kGuiStyleGradient) {
        QImage shade = image;
        QPainter sp(&shade);
        sp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        sp.fillRect(shade.rect(), GuiDrawLayer::GetBorderColor(kGuiStyleFlat));
        sp.end();
        p.drawImage(at + QPoint(1, 3), shade);
        p.drawImage(at - QPoint(1, 0), image);
      } else {
        p.drawImage(at, image);
      }
    }
  }

  // Text runs from 35 pixels in to one button width short of the right end.
  const QRect textRect(QPoint(left + 35, r.top()), QPoint(right - 1 - (m_szButton.isEmpty() ? 20 : m_szButton.width()), r.bottom()));
  const QString before = data.text.section(QLatin1Char('\t'), 0, 0);
  // The part after the tab is the accelerator text, right-aligned; a tab at position 0 gives none.
  const QString after = data.text.indexOf(QLatin1Char('\t')) > 0 ? data.text.section(QLatin1Char('\t'), 1) : QString();
  const QColor grey = Pal(QPalette::Disabled, QPalette::Text);
  p.setFont(option.font);
  auto text = [&](const QRect& rc, const QColor& colour) {
    p.setPen(colour);
    const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine | Qt::AlignVCenter;
    p.drawText(rc, flags | Qt::AlignLeft, before);
    if (!after.isEmpty()) p.drawText(rc, flags | Qt::AlignRight, after);
  };
  // Disabled text gets a highlight copy 1 pixel right and down for an etched look, except when
  // selected with a grey that differs from the selection fill.
  if (disabled && (!selected || grey == GuiDrawLayer::HighlightTintLight()))
    text(textRect.translated(1, 1), GuiDrawLayer::SysButtonHighlight());
  text(textRect, disabled ? grey : Pal(QPalette::Active, QPalette::Text));
  if (option.menuItemType == QStyleOptionMenuItem::SubMenu) {
    // The item is drawn whole here, so the arrow to its submenu too.
    QStyleOption arrow = option;
    // A 10-pixel-wide arrow 16 pixels in from the right end.
    arrow.rect = QRect(right - 16, r.top(), 10, r.height());
    const QColor colour = disabled ? grey : Pal(QPalette::Active, QPalette::Text);
    // Both roles are set so the arrow takes the text colour whichever role the style reads.
    arrow.palette.setColor(QPalette::ButtonText, colour);
    arrow.palette.setColor(QPalette::WindowText, colour);
    QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowRight, &arrow, &p);
  }
  p.restore();
  return true;
}
