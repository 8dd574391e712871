/*
 * Builds a dockable toolkit bar that shows the titles of a QMenu's actions. When an MDI area is
 * attached, the active child's icon comes first and its minimize, restore and close buttons come
 * last. Each title owns a child button that draws it at rest; when a title is hot or pressed the
 * bar hides that button and paints the title itself. Mouse and keys move the bar between hot,
 * button and popup states through SetTrackingState. While a popup is open, an application-wide
 * filter turns pointer moves and arrow keys into closing the popup and reopening another one from
 * PopupClosed. Hooks on the main frame and on the MDI area answer menu queries, fill the window
 * list and follow the active child.
 */
#include "toolkit/menubar.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProxyStyle>
#include <QStyle>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include "toolkit/colors.h"
#include "toolkit/dragtracker.h"
#include "toolkit/glyphs.h"
#include "toolkit/gradient.h"
#include "toolkit/guitoolbutton.h"
#include "toolkit/menuhook.h"
#include "toolkit/miniframe.h"
#include "platform/qt/windowmessage.h"

// Both types are registered by name at static initialisation. The frame hook answers WM_GETMENU
// with the current menu, and MB_SET_MENU_NULL is posted to the bar to hide the frame's own menu
// widget.
const QEvent::Type CMenuBar::WM_GETMENU = plat::RegisterWindowMessage("CMenuBar::WM_GETMENU");
const QEvent::Type CMenuBar::MB_SET_MENU_NULL = plat::RegisterWindowMessage("CMenuBar::MB_SET_MENU_NULL");

namespace {

// g_attachment is shared with the popup drawing: it records where the pressed title is and which
// edge the popup meets. PopupClosed resets it to its default after each popup.
CMenuBarAttachment g_attachment;
// The bar whose popup is currently open, or null when none is; cleared by PopupClosed and by the
// bar's destructor.
CMenuBar* g_trackingBar = nullptr;

QColor FaceColor() { return GuiDrawLayer::GetFaceColor(g_nVisualStyle); }

// For example, "&File" is measured as "File".
int TextWidth(const QString& caption) {
  QString plain = caption;
  plain.remove(QLatin1Char('&'));  // the mark takes no width
  return QFontMetrics(CMenuBar::MenuFont()).horizontalAdvance(plain);
}

// Returns the character after the first '&', or the first character when there is no mark. An
// empty caption or one that ends in '&' gives a null char, which the mnemonic matching skips.
QChar MnemonicOf(const QString& caption) {
  const int amp = caption.indexOf(QLatin1Char('&'));
  if (amp < 0) return caption.isEmpty() ? QChar() : caption.at(0);
  return amp + 1 < caption.size() ? caption.at(amp + 1) : QChar();
}

bool IsMouseButtonEvent(QEvent::Type type) {
  // Wheel is counted with the button events, so scrolling elsewhere also ends hot or button
  // tracking in TranslateFrameMessage.
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseButtonRelease || type == QEvent::Wheel;
}

// The shadow a pressed title casts: four columns right of a horizontal title, three
// rows below a vertical one; each leaves its first 4 pixels in the face colour, fades
// in over the next 4 and is then darkened by 15 parts per column number, the column
// next to the title (the highest number) darkest.
void PaintPressedShadow(QPainter& painter, const QRect& frame, bool horz) {
  const QColor face = FaceColor();
  const int lines = horz ? 4 : 3;
  for (int n = 1; n <= lines; ++n) {
    const int length = horz ? frame.height() : frame.width();
    for (int i = 0; i < length; ++i) {
      // For column n = 2, rows 0 to 3 keep the face colour, rows 4 to 7 are darkened by 6, 12, 18
      // and 24, and every later row by 30.
      const int amount = i < 4 ? 0 : i < 8 ? 3 * n * (i - 3) : 15 * n;
      const QColor colour = amount ? GuiDrawLayer::DarkenColor(amount, face) : face;
      if (horz)
        painter.fillRect(frame.right() + 1 + lines - n, frame.top() + i, 1, 1, colour);
      else
        painter.fillRect(frame.left() + i, frame.bottom() + 1 + lines - n, 1, 1, colour);
    }
  }
}

// Where an item's popup opens: right of the item in a bar docked at a side, else
// below it, where nothing above the row under the title may be covered: the
// pressed frame reaches one row below the title.
QPoint PopupPoint(const CMenuBar& bar, const QRect& rect) {
  // Docked at a side, the point works out to (right, top + 1). Otherwise x is the title's left
  // edge clamped at 0, and y is always bottom + 2, because bottom - 1 never exceeds it.
  if (!bar.IsHorz() && !bar.IsFloating()) return QPoint(rect.right() + 2, rect.top() - 1) + QPoint(-2, 2);
  const QPoint at = QPoint(qMax(rect.left() - 1, -1), rect.bottom() + 1) + QPoint(1, -2);
  return QPoint(at.x(), std::max(at.y(), rect.bottom() + 2));
}

}  // namespace

// Stands in for the message-filter hook of the menu loop while a popup is open.
class CMenuBar::PopupFilter : public QObject {
public:
  explicit PopupFilter(CMenuBar* bar) : m_bar(bar) {}
  // OpenStep installs this filter on the application, and PopupClosed and the bar's destructor
  // remove it. A true result from OnPopupEvent swallows the event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    return m_bar->OnPopupEvent(watched, event);
  }

private:
  CMenuBar* m_bar;
};

void CMenuItem::Layout(QPoint pos, bool horz) {
  // The orientation is recorded in the state even for hidden items. A hidden item gets an empty
  // rect, so hit tests and painting pass over it. A vertical item takes its horizontal size
  // transposed, so 48x24 becomes 24x48.
  state = horz ? (state | kMbHorz) : (state & ~kMbHorz);
  if (state & kMbHidden) {
    rect = QRect();
    return;
  }
  rect = QRect(pos, horz ? size : size.transposed());
}

CMenuBarButton::CMenuBarButton(CMenuBar* bar) : CGuiToolButton(bar), m_pBar(bar) {}

void CMenuBarButton::mouseMoveEvent(QMouseEvent* event) {
  CGuiToolButton::mouseMoveEvent(event);
  // After the button's own hot tracking, the move is sent again to the bar in the bar's
  // coordinates. This way the bar's hit test and tracking also see moves that land on the title
  // buttons.
  QMouseEvent moved(event->type(), m_pBar->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                    event->button(), event->buttons(), event->modifiers());
  QCoreApplication::sendEvent(m_pBar, &moved);
}

CGuiMenuButton::CGuiMenuButton(CMenuBar* bar, int id) : CMenuBarButton(bar) {
  setObjectName(QStringLiteral("CGuiMenuButton"));
  // The title's position in the title list; mousePressEvent turns it into the code that
  // OnLButtonDown decodes.
  setProperty("controlId", id);
  setFocusPolicy(Qt::NoFocus);
}

void CGuiMenuButton::DrawItem(QPainter& painter) {
  QRect r = rect();
  const bool pressed = isDown();
  const bool hot = IsHot();
  const bool gradient = Style() == kGuiStyleGradient;
  if (pressed || hot) {
    painter.setPen(GuiDrawLayer::HighlightPlus10());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  if (pressed) {
    painter.fillRect(r, GuiDrawLayer::HighlightTintMedium());
  } else if (!hot) {
    painter.fillRect(r, gradient ? GuiDrawLayer::GetFaceColor(Style()) : Color());
  } else if (gradient && g_bThemeActive) {
    CGradient hotFace(r.size());
    hotFace.PrepareHot(Style());
    hotFace.Draw(painter, r);
  } else {
    painter.fillRect(r, GuiDrawLayer::HighlightTintLight());
  }
  painter.setFont(font());
  const QString text = Caption();
  // UpdateWindowPos sets this flag from the item's orientation.
  if (m_bHorzText) {
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    if (!isEnabled()) {
      // A disabled caption is drawn one row lower and embossed, like the base button's disabled
      // text.
      const QRect at(r.left(), r.top() + 1, r.width(), r.height());
      painter.setPen(GuiDrawLayer::SysButtonHighlight());
      painter.drawText(at.translated(1, 1), flags, text);
      painter.setPen(GuiDrawLayer::SysShadow());
      painter.drawText(at, flags, text);
    } else {
      painter.setPen(hot ? QApplication::palette().color(QPalette::WindowText) : CaptionColor());
      painter.drawText(r, flags, text);
    }
    return;
  }
  // Turned a quarter to the right, from the margin off the right edge, 5 down.
  painter.setPen(QApplication::palette().color(QPalette::WindowText));
  painter.save();
  // Translating to the right edge less the margin and then rotating a quarter turn clockwise makes
  // the text run down the button. The drawing rect therefore swaps the button's width and height.
  painter.translate(rect().right() + 1 - CMenuBar::Margin() + 1, rect().top() + 5 + 1);
  painter.rotate(90);
  painter.drawText(QRect(0, 0, rect().height(), rect().width()), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                   text);
  painter.restore();
}

void CGuiMenuButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return CGuiToolButton::mousePressEvent(event);
  // The button hides itself, so the bar's pressed drawing underneath is what shows;
  // UpdateWindowPos keeps it hidden while the title is pressed.
  hide();
  const int id = property("controlId").toInt();
  // An id above 0xFFFF is sent as 100, which is title 0; any other id is sent as id + 100.
  // OnLButtonDown subtracts the 100 again. For example, title 2 sends 102, and with an MDI icon at
  // item 0 that becomes item 3.
  m_pBar->OnLButtonDown(id > 0xFFFF ? 100 : id + 100, event->globalPosition().toPoint());
}

CGuiIconButton::CGuiIconButton(CMenuBar* bar) : CMenuBarButton(bar) {
  setObjectName(QStringLiteral("CGuiIconButton"));
  setProperty("controlId", kId);
  setFocusPolicy(Qt::NoFocus);
  SetFramed(true);
}

void CGuiIconButton::DrawItem(QPainter& painter) {
  painter.fillRect(rect(), GuiDrawLayer::GetFaceColor(g_nVisualStyle));
  // At its size one pixel in from the corner; the button's edge cuts what passes it.
  icon().paint(&painter, QRect(QPoint(1, 1), size()), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

void CGuiIconButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return CGuiToolButton::mousePressEvent(event);
  // 1000 stands for the child's icon, which OnLButtonDown maps to item 0 when an MDI area is
  // attached.
  m_pBar->OnLButtonDown(1000, event->globalPosition().toPoint());
}

CMenuButton::CMenuButton(QAction* a, CMenuBar* bar, int position) : action(a) {
  style = kMbTrackable | kMbWrapable;
  caption = a->text();
  const int textHeight = QFontMetrics(CMenuBar::MenuFont()).height();
  // For example, a 15-pixel font gives a bar height of 23 when the small icon is no taller, and a
  // margin of 4. A title 30 pixels wide then measures 48 by 8 + 15 + 1 = 24.
  size = QSize(TextWidth(caption) + 18, 2 * CMenuBar::Margin() + textHeight + 1);
  mnemonic = MnemonicOf(caption);
  // A title whose action is invisible is marked hidden, so layout gives it an empty rect and it is
  // never hit.
  if (!a->isVisible()) state |= kMbHidden;
  // Without a bar no child button is made, and Paint then always draws the title text itself.
  if (!bar) return;
  m_button = new CGuiMenuButton(bar, position);
  m_button->setFont(CMenuBar::MenuFont());
  m_button->SetStyle(g_nVisualStyle, true);
  m_button->SetColor(FaceColor());
  m_button->SetCaption(caption);
  m_button->hide();  // shown once placed
}

// The item owns its button and deletes it, so rebuilding the items removes their buttons from the
// bar.
CMenuButton::~CMenuButton() { delete m_button; }

void CMenuButton::UpdateWindowPos() {
  if (!m_button) return;
  const bool horz = (state & kMbHorz) != 0;
  const QColor text = (state & kMbInactive) ? QApplication::palette().color(QPalette::Disabled, QPalette::WindowText)
                                            : QApplication::palette().color(QPalette::WindowText);
  // Only what changed is drawn again: the bar's painting comes here.
  if (m_button->m_bHorzText != horz || m_button->CaptionColor() != text) {
    m_button->m_bHorzText = horz;
    m_button->SetCaptionColor(text);
    m_button->update();
  }
  if (m_button->geometry() != rect) m_button->setGeometry(rect);
  // The button shows only at rest. An empty rect, a hidden item, or a hot or pressed title hides
  // it, so that the bar's own drawing of that state is what is seen.
  const bool rest = !rect.isEmpty() && !(state & (kMbHidden | kMbHot | kMbPressed));
  if (m_button->isVisibleTo(m_button->parentWidget()) != rest) m_button->setVisible(rest);
}

void CMenuButton::ResetColors() {
  if (!m_button) return;
  m_button->SetColor(FaceColor());
  m_button->update();
}

// A pressed horizontal title's frame and shadow run one row below the title.
QRect CMenuButton::PaintArea() const { return (state & kMbHorz) ? rect.adjusted(0, 0, 0, 1) : rect; }

QMenu* CMenuButton::Popup() const { return action ? action->menu() : nullptr; }

void CMenuButton::Paint(QPainter& painter, const CMenuBar& bar) {
  if (state & kMbHidden) return;
  const bool horz = (state & kMbHorz) != 0;
  // The face fill erases whatever the previous state left inside the title's rect.
  painter.fillRect(rect, FaceColor());
  // At rest the title button draws the title; hot or pressed the bar does.
  UpdateWindowPos();
  // When there is a button, painting a title at rest ends here. Without a button, the text is
  // drawn below in every state.
  if (m_button && !(state & (kMbHot | kMbPressed))) return;
  const QColor text = (state & kMbInactive) ? QApplication::palette().color(QPalette::Disabled, QPalette::WindowText)
                                            : QApplication::palette().color(QPalette::WindowText);
  QRect textRect = rect;
  if (state & (kMbHot | kMbPressed)) {
    // The frame leaves the last 4 columns of a horizontal title, or the last 2 rows of a vertical
    // one, for the pressed shadow.
    QRect frame = horz ? rect.adjusted(0, 0, -4, 0) : rect.adjusted(0, 0, 0, -2);
    if (state & kMbHot) {
      painter.fillRect(frame, GuiDrawLayer::HighlightTintLight());
      painter.setPen(GuiDrawLayer::HighlightPlus10());
      painter.drawRect(frame.adjusted(0, 0, -1, -1));
    } else {
      // A pressed horizontal frame reaches one row below the title (the row PaintArea includes),
      // and a vertical one becomes one row shorter.
      frame = horz ? frame.adjusted(0, 0, 0, 1) : frame.adjusted(0, 0, 0, -1);
      if (bar.VisualStyle() == kGuiStyleGradient)
        painter.fillRect(frame, GuiDrawLayer::MenuFaceTint());
      painter.setPen(bar.VisualStyle() == kGuiStyleFlat ? GuiDrawLayer::HighlightTintDark()
                                                        : GuiDrawLayer::GetBorderColor(bar.VisualStyle()));
      painter.drawRect(frame.adjusted(0, 0, -1, -1));
      // Open towards the popup below; beside a vertical title the frame stays closed.
      painter.setPen(FaceColor());
      const int line = horz ? frame.bottom() : frame.bottom() + 2;
      painter.drawLine(frame.left() + 1, line, frame.right() - 1, line);
      if (!horz) textRect.translate(1, 1);
      PaintPressedShadow(painter, frame, horz);
    }
    if (horz) textRect = textRect.adjusted(0, 0, -1, 0).translated(1, 0);
    g_attachment.orientation = horz ? 0 : 1;
    g_attachment.rect = rect;
    // The edge is the last column of a horizontal frame, or two rows above a vertical title's
    // bottom. For example, a title spanning x 10 to 59 gives an edge of 55.
    g_attachment.edge = horz ? rect.right() + 1 - 5 : rect.bottom() + 1 - 3;
  }
  painter.setFont(CMenuBar::MenuFont());
  painter.setPen(text);
  if (horz) {
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
  } else {
    painter.save();
    painter.translate(textRect.right() + 1 - CMenuBar::Margin(), textRect.top() + 5);
    painter.rotate(90);
    painter.drawText(QRect(0, 0, textRect.height(), textRect.width()), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                     caption);
    painter.restore();
  }
}

void CMenuButton::OpenPopup(CMenuBar& bar) {
  QMenu* menu = Popup();
  // An action without a submenu is triggered at once, and tracking then ends through the same path
  // as a closed popup.
  if (!menu) {
    if (action) action->trigger();
    bar.PopupClosed();
    return;
  }
  const QPoint at = PopupPoint(bar, rect);
  // The pressed title is passed in global coordinates; the flag is true for a vertical title.
  CNewMenuHook::SetPressedTitle(QRect(bar.mapToGlobal(rect.topLeft()), rect.size()), !(state & kMbHorz));
  bar.m_openPopup = menu;
  // The close is handled through a queued call, so PopupClosed runs only after the aboutToHide
  // emission has returned. The connection is single-shot, so each opening connects afresh.
  QObject::connect(
      menu, &QMenu::aboutToHide, &bar,
      [&bar] { QMetaObject::invokeMethod(&bar, [&bar] { bar.PopupClosed(); }, Qt::QueuedConnection); },
      Qt::SingleShotConnection);
  menu->popup(bar.mapToGlobal(at));
  // When the menu is opened by a key, the first entry that is visible, enabled and not a separator
  // is selected.
  if (bar.m_bKeyOpen)
    for (QAction* a : menu->actions())
      if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
        menu->setActiveAction(a);
        break;
      }
}

CMenuIcon::CMenuIcon(CMenuBar* bar) {
  style = kMbTrackable;
  // The icon starts hidden and cannot wrap; OnUpdateCmdUI shows it only while a maximized child is
  // active.
  state = kMbHidden;
  size = QSize(CMenuBar::SmallIconSize(), CMenuBar::SmallIconSize());
  if (!bar) return;
  m_button = new CGuiIconButton(bar);
  m_button->SetColor(FaceColor());
  m_button->hide();
}

CMenuIcon::~CMenuIcon() { delete m_button; }

void CMenuIcon::SetIcon(const QIcon& i) {
  icon = i;
  if (m_button) m_button->SetIcon(i);
}

void CMenuIcon::UpdateWindowPos() {
  if (!m_button) return;
  if (m_button->geometry() != rect) m_button->setGeometry(rect);
  const bool shown = !rect.isEmpty() && !(state & kMbHidden);
  if (m_button->isVisibleTo(m_button->parentWidget()) != shown) m_button->setVisible(shown);
}

void CMenuIcon::ResetColors() {
  if (!m_button) return;
  m_button->SetColor(FaceColor());
  m_button->update();
}

void CMenuIcon::Paint(QPainter& painter, const CMenuBar&) {
  if (state & kMbHidden) return;
  UpdateWindowPos();  // the button over the icon draws it again
  painter.fillRect(rect, FaceColor());
  // Hot or pressed alike, the icon alone at its size, one pixel in from the corner
  // as the child's icon button draws it; the item's edge cuts what passes it.
  painter.save();
  painter.setClipRect(rect);
  icon.paint(&painter, QRect(rect.topLeft() + QPoint(1, 1), rect.size()));
  painter.restore();
}

void CMenuIcon::OpenPopup(CMenuBar& bar) {
  QMdiSubWindow* child = bar.MdiClient() ? bar.MdiClient()->activeSubWindow() : nullptr;
  // The popup is the active child's system menu. With no child or no menu, tracking ends at once.
  QMenu* menu = child ? child->systemMenu() : nullptr;
  if (!menu) {
    bar.PopupClosed();
    return;
  }
  bar.m_openPopup = menu;
  QObject::connect(
      menu, &QMenu::aboutToHide, &bar,
      [&bar] { QMetaObject::invokeMethod(&bar, [&bar] { bar.PopupClosed(); }, Qt::QueuedConnection); },
      Qt::SingleShotConnection);
  menu->popup(bar.mapToGlobal(PopupPoint(bar, rect)));
}

CMenuControl::CMenuControl(CMenuBar& bar) : m_bar(bar) {
  // Because the style has no trackable bit, HitTest, NextItem and the mnemonic search all pass
  // over the control; its buttons are clicked directly.
  style = 0;  // not trackable
  state = kMbHidden;
  CGuiImageList images;
  images.Create(kGuiChildButtonsBitmap, 9, 0, qRgb(255, 0, 255));
  const struct {
    int id;
    const char* tip;
  } kinds[3] = {{0xF020, "Minimize"}, {0xF120, "Restore"}, {0xF060, "Close"}};
  const int menu = CMenuBar::MenuHeight(), border = CMenuBar::BorderWidth();
  // For example, a menu height of 23 and a border width of 2 give 69 - 12 + 3 = 60 by 23 - 8 + 2 =
  // 17.
  size = QSize(3 * menu - 6 * border + 3, menu - 4 * border + 2);
  for (int i = 0; i < 3; ++i) {
    auto* button = new CGuiToolButton(&bar);
    button->setProperty("controlId", kinds[i].id);
    button->SetIcon(QIcon(QPixmap::fromImage(images.Image(i))));
    button->SetHotShadow(false);
    button->SetColor(FaceColor());
    button->SetToolTip(QString::fromLatin1(kinds[i].tip));
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    const int id = kinds[i].id;
    // A click acts on whichever child is active at that moment. OnUpdateCmdUI then hides the
    // control and the icon if the child is no longer maximized.
    QObject::connect(button, &QAbstractButton::clicked, &bar, [&bar, id] {
      QMdiSubWindow* child = bar.MdiClient() ? bar.MdiClient()->activeSubWindow() : nullptr;
      if (!child) return;
      if (id == 0xF020) child->showMinimized();
      else if (id == 0xF120) child->showNormal();
      else child->close();
      bar.OnUpdateCmdUI();
    });
    buttons[i] = button;
  }
}

CMenuControl::~CMenuControl() {
  // The buttons are children of the bar, but the control deletes them itself, so they go with the
  // control when the items are rebuilt.
  for (CGuiToolButton* button : buttons) delete button;
}

void CMenuControl::ResetColors() {
  for (CGuiToolButton* button : buttons) {
    button->SetColor(FaceColor());
    button->update();
  }
}

void CMenuControl::SetVisible(bool on) {
  state = on ? (state & ~kMbHidden) : (state | kMbHidden);
  for (CGuiToolButton* button : buttons) button->setVisible(on);
}

void CMenuControl::PlaceButtons(const CMenuBar& bar) {
  // In the bar's client area (inside its insets): Close at the far end, Restore 2
  // pixels before it and Minimize right before Restore.
  const bool floating = bar.IsFloating();
  const bool horz = bar.IsHorz() || floating;
  const QMargins m = bar.Insets(horz, floating);
  const int w = CMenuBar::MenuHeight() - 2 * CMenuBar::BorderWidth();
  const int h = CMenuBar::MenuHeight() - 4 * CMenuBar::BorderWidth();
  QRect close;
  QPoint step;
  if (horz) {
    // Floating, the length is the bar's width inside its insets. Docked, it is the available
    // length less 5. Close sits 3 pixels above the bottom of that area.
    const int length = floating ? bar.width() - m.left() - m.right() : bar.AvailableLength(true) - 5;
    const int height = bar.height() - m.top() - m.bottom();
    close = QRect(length - w, height - h - 3, w, h);
    step = QPoint(-w, 0);
  } else {
    close = QRect(0, bar.AvailableLength(false) - h - 5, w, h);
    step = QPoint(0, -h);
  }
  close.translate(m.left(), m.top());
  // Restore is one button width plus a 2-pixel gap before Close, and Minimize is one button width
  // before Restore. With w = 19 and Close at x = 100, Restore is at 79 and Minimize at 60.
  const QRect restore = close.translated(step + (horz ? QPoint(-2, 0) : QPoint(0, -2)));
  const QRect rects[3] = {restore.translated(step), restore, close};
  for (int i = 0; i < 3; ++i) {
    // Framed buttons are used only beside a vertical bar, where the base button changes its icon
    // placement.
    buttons[i]->SetFramed(!horz);
    buttons[i]->setGeometry(rects[i]);
    buttons[i]->update();
  }
}

CMenuBar::CMenuBar(QWidget* parent, int id) : CGuiBar(id, parent) {
  m_frameHook.m_pBar = this;  // built with the bar; nothing hooks it
  setObjectName(QStringLiteral("MenuBar"));
  setWindowTitle(QStringLiteral("MenuBar"));  // the caption of its floating frame
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  // The bar docks at the top and sizes itself dynamically, so floating frames ask
  // CalcDynamicLayout for its size.
  SetBarStyle(kCbrsAlignTop | kCbrsSizeDynamic);
}

CMenuBar::~CMenuBar() {
  // Children still using the style let go of it first.
  if (m_mdiClient && m_childStyle)
    for (QMdiSubWindow* child : m_mdiClient->subWindowList())
      if (child->style() == m_childStyle.get()) child->setStyle(nullptr);
  // A bar destroyed while its popup is open must not stay behind in the global.
  if (g_trackingBar == this) g_trackingBar = nullptr;
  if (m_filter) qApp->removeEventFilter(m_filter.get());
}

QFont CMenuBar::MenuFont() { return QApplication::font("QMenuBar"); }

int CMenuBar::MenuHeight() { return QFontMetrics(MenuFont()).height() + 8; }

int CMenuBar::SmallIconSize() { return QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize); }

int CMenuBar::BarHeight() { return qMax(MenuHeight(), SmallIconSize()); }

// Centres the font's height in the bar's height; for example, a bar height of 23 and a font height
// of 15 give 4.
int CMenuBar::Margin() { return (BarHeight() - QFontMetrics(MenuFont()).height()) / 2; }

CMenuBarAttachment& CMenuBar::Attachment() { return g_attachment; }
CMenuBar* CMenuBar::TrackingBar() { return g_trackingBar; }

bool CMenuBar::LoadMenuBar(QMenu* menu) {
  // The frame's own menu widget is hidden through a posted event. The result only reports whether
  // a menu was given.
  TakeFramesMenuAway();
  m_menu = menu;
  RebuildItems();
  return menu != nullptr;
}

QMenu* CMenuBar::SetMenu(QMenu* menu) {
  // Unlike LoadMenuBar, this leaves the frame's own menu widget alone and hands back the menu it
  // replaced.
  QMenu* previous = m_menu;
  m_menu = menu;
  RebuildItems();
  return previous;
}

void CMenuBar::RebuildItems() {
  // All items and their buttons are discarded, and the current index is reset. Titles come only
  // from non-separator actions, and each is given its position among the titles as its id.
  m_items.clear();
  m_icon = nullptr;
  m_control = nullptr;
  m_nCurIndex = -1;
  if (m_menu)
    for (QAction* action : m_menu->actions())
      if (!action->isSeparator())
        m_items.push_back(std::make_unique<CMenuButton>(action, this, static_cast<int>(m_items.size())));
  // With an MDI area, the icon goes first and the control last. Clearing m_bMaximized makes
  // OnUpdateCmdUI show or hide both again for the current child.
  if (m_mdiClient && !m_bSuppressMDI) {
    auto icon = std::make_unique<CMenuIcon>(this);
    m_icon = icon.get();
    m_items.insert(m_items.begin(), std::move(icon));
    auto control = std::make_unique<CMenuControl>(*this);
    m_control = control.get();
    m_items.push_back(std::move(control));
    m_bMaximized = false;
    OnUpdateCmdUI();
  }
  ArrangeTitles();
  UpdateBar();
}

// A maximized child shows its icon and buttons in the menu bar, so it drops its
// own title bar.
class MaximizedChildStyle : public QProxyStyle {
public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const auto* child = qobject_cast<const QMdiSubWindow*>(widget);
    // Only a maximized subwindow loses its title bar height; every other widget and metric is
    // passed to the base style.
    if (metric == PM_TitleBarHeight && child && child->isMaximized()) return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

void CMenuBar::SetMdiClient(QMdiArea* client) {
  m_mdiClient = client;
  m_activeChild = nullptr;
  m_clientHook.m_pBar = this;
  // Hooking the area lets its menu messages reach the bar. Forgetting the active child makes the
  // next such message follow whichever child is active.
  m_clientHook.HookWindow(client);
  RebuildItems();
}

void CMenuBar::FollowActiveChild(QMdiSubWindow* child) {
  if (child) {
    // Maximized or restored from its own title bar, it changes what the bar shows.
    connect(child, &QMdiSubWindow::windowStateChanged, this, &CMenuBar::OnUpdateCmdUI, Qt::UniqueConnection);
    if (child->style() != m_childStyle.get()) {
      // One style instance is created on first use and shared by all children; the bar's
      // destructor detaches it from them.
      if (!m_childStyle) m_childStyle = std::make_unique<MaximizedChildStyle>();
      child->setStyle(m_childStyle.get());
    }
  }
  OnUpdateCmdUI();
}

QEvent::Type CMenuLoopMessage::EventType() {
  // The type is registered once, on first use, and the same value is returned from then on.
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool CMainFrameHook::WindowProc(QEvent* event) {
  // Without a bar every event goes straight to the base. With a bar, only WM_GETMENU is consumed;
  // every other event is passed on after being handled here.
  if (!m_pBar) return CSubclassWnd::WindowProc(event);
  CMenuBar& bar = *m_pBar;
  const QEvent::Type type = event->type();
  if (type == CMenuBar::WM_GETMENU) {
    // The menu pointer is returned in the message's result field.
    static_cast<plat::WindowMessage*>(event)->result = reinterpret_cast<qintptr>(bar.Menu());
    return true;
  }
  if (type == CMenuLoopMessage::EventType()) {
    const auto* message = static_cast<const CMenuLoopMessage*>(event);
    // The window menu gets its list of children each time its popup is initialised.
    if (message->kind == CMenuLoopMessage::InitMenuPopup && message->menu && message->menu == bar.WindowMenu())
      FillWindowList(message->menu);
    if (message->kind == CMenuLoopMessage::MenuSelect) {
      auto* title = dynamic_cast<CMenuButton*>(bar.Item(bar.CurrentIndex()));
      // Right arrow moves to the next title only while the hovered entry has no submenu. Left
      // arrow moves only inside the title's own popup, not inside one of its submenus.
      bar.m_bNoSubmenu = !message->action || !message->action->menu();
      bar.m_bOwnPopup = title && message->menu == title->Popup();
    }
  } else if (type == QEvent::ActivationChange && Window()) {
    // Titles are drawn in the disabled text colour while the frame is not the active window.
    const bool inactive = !Window()->isActiveWindow();
    for (const auto& item : bar.m_items)
      if (dynamic_cast<CMenuButton*>(item.get()))
        item->state = inactive ? (item->state | kMbInactive) : (item->state & ~kMbInactive);
    bar.update();
  } else if (type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange || type == QEvent::FontChange ||
             type == QEvent::ApplicationFontChange || type == QEvent::StyleChange) {
    // Palette, font and style changes rebuild the items, because title sizes come from the menu
    // font's metrics.
    bar.RebuildItems();
  }
  return CSubclassWnd::WindowProc(event);
}

void CMainFrameHook::FillWindowList(QMenu* menu) {
  static const char* const kListed = "mdiWindowList";
  // Entries tagged by an earlier fill are removed first, so the list never repeats.
  for (QAction* action : menu->actions())
    if (action->property(kListed).toBool()) delete action;
  QMdiArea* area = m_pBar->MdiClient();
  const QList<QMdiSubWindow*> children = area ? area->subWindowList() : QList<QMdiSubWindow*>();
  if (children.isEmpty()) return;
  menu->addSeparator()->setProperty(kListed, true);
  // Up to nine children are listed as &1 to &9. When there are ten or more, a tenth entry, "More
  // windows...", ends the list; it gets a command id but no check mark and no action.
  for (int i = 0; i < children.size() && i < 10; ++i) {
    // Through the guard, an entry whose child has since closed does nothing when triggered.
    QPointer<QMdiSubWindow> child = children[i];
    const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(child->windowTitle())
                               : QStringLiteral("&More windows...");
    QAction* entry = menu->addAction(text);
    entry->setProperty(kListed, true);
    entry->setProperty("commandId", kFirstChildId + i);
    if (i == 9) break;
    entry->setCheckable(true);
    entry->setChecked(child == area->activeSubWindow());
    QObject::connect(entry, &QAction::triggered, area, [area, child] {
      if (child) area->setActiveSubWindow(child);
    });
  }
}

void CMenuBar::TakeFramesMenuAway() {
  auto* frame = qobject_cast<QMainWindow*>(GuiOwnerWindow(this));
  // The event is posted rather than acted on at once; the bar's event handler checks that the
  // frame is still a top-level window before hiding its menu widget.
  if (frame && frame->menuWidget() && !frame->menuWidget()->isHidden())
    QCoreApplication::postEvent(this, new plat::WindowMessage(MB_SET_MENU_NULL, reinterpret_cast<quintptr>(frame)));
}

QEvent::Type CMdiMenuMessage::EventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

bool CMDIClientHook::WindowProc(QEvent* event) {
  if (event->type() != CMdiMenuMessage::EventType() || !m_pBar) return CSubclassWnd::WindowProc(event);
  // Answered here: the area itself never sees these.
  const auto* message = static_cast<const CMdiMenuMessage*>(event);
  // Other kinds, and a SetMenu without a frame menu, are consumed with no effect.
  if (message->kind != CMdiMenuMessage::SetMenu || !message->frameMenu) return true;
  CMenuBar& bar = *m_pBar;
  QMdiSubWindow* active = bar.m_mdiClient ? bar.m_mdiClient->activeSubWindow() : nullptr;
  // The bar follows the active child only when it has changed since the last message.
  if (active != bar.m_activeChild) {
    bar.m_activeChild = active;
    if (!bar.m_bSuppressMDI) bar.FollowActiveChild(active);
  }
  // When the frame menu is already shown, nothing more is needed and the items are not rebuilt.
  if (message->frameMenu == bar.m_menu) return true;
  bar.TakeFramesMenuAway();
  // The window menu is recorded before SetMenu rebuilds the items.
  bar.m_windowMenu = message->windowMenu;
  bar.SetMenu(message->frameMenu);
  return true;
}

void CMenuBar::OnUpdateCmdUI() {
  if (!m_mdiClient || !m_control || m_bSuppressMDI) return;
  QMdiSubWindow* child = m_mdiClient->activeSubWindow();
  const bool maximized = child && child->isMaximized();
  // Nothing changes when the maximized state is the same and, while maximized, the icon's cache
  // key still matches the child's icon.
  if (maximized == m_bMaximized && (!maximized || m_icon->icon.cacheKey() == child->windowIcon().cacheKey())) return;
  m_bMaximized = maximized;
  m_control->SetVisible(maximized);
  if (maximized) {
    // The icon falls back to the application's icon, and then to the style's title-bar menu icon.
    m_icon->SetIcon(!child->windowIcon().isNull()          ? child->windowIcon()
                    : !QApplication::windowIcon().isNull() ? QApplication::windowIcon()
                                                           : QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton));
    m_icon->state &= ~kMbHidden;
  } else {
    m_icon->state |= kMbHidden;
  }
  // The titles move when the icon appears or goes, so any current tracking ends.
  if (m_nCurIndex >= 0) SetTrackingState(kTrackNone);
  // Calling the resize handler directly lays the titles out again and places the child's buttons.
  resizeEvent(nullptr);
  UpdateBar();
}

CMenuItem* CMenuBar::Item(int index) const {
  return index >= 0 && index < ItemCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

int CMenuBar::HitTest(QPoint local) const {
  // Returns the first trackable item containing the point; hidden items have empty rects and never
  // match.
  for (int i = 0; i < ItemCount(); ++i)
    if (m_items[static_cast<size_t>(i)]->IsTrackable() && m_items[static_cast<size_t>(i)]->rect.contains(local)) return i;
  return -1;
}

int CMenuBar::NextItem(int index, bool forward) const {
  // Steps round in either direction, wrapping at the ends. With 4 items, item 3 forward gives 0.
  // If the start is the only trackable item, the search comes back to it; if no item is trackable,
  // the result is -1.
  const int n = ItemCount();
  if (n == 0) return -1;
  int i = index;
  for (int step = 0; step < n; ++step) {
    i = forward ? (i + 1 >= n ? 0 : i + 1) : (i - 1 < 0 ? n - 1 : i - 1);
    if (Item(i)->IsTrackable()) return i;
  }
  return -1;
}

int CMenuBar::FirstTitle() const {
  // With an MDI icon at item 0, the search starts after it, so keys never land on the icon first.
  if (m_icon) return NextItem(0, true);  // the first title, never the child's icon
  if (Item(0) && Item(0)->IsTrackable()) return 0;
  return NextItem(0, true);
}

void CMenuBar::SetTrackingState(int state, int index) {
  // Leaving the hot state forgets that Alt was used, so a later Alt release can again start button
  // tracking.
  if (m_nTrackingState == kTrackHot && state != kTrackHot) m_bAltUsed = false;
  if (CMenuItem* prev = Item(m_nCurIndex)) {
    prev->state &= ~(kMbHot | kMbPressed);
    // The control's buttons are placed by PlaceButtons, not here.
    if (prev != m_control) prev->UpdateWindowPos();
    update(prev->PaintArea());
  }
  m_nCurIndex = -1;
  m_nTrackingState = state;
  // Both flags stay true until the menu loop reports a selection, so Left and Right change titles
  // in a fresh popup.
  m_bNoSubmenu = m_bOwnPopup = true;
  // A state other than none with no item at the index falls back to none. Button and hot tracking
  // both light the item as hot; popup tracking marks it pressed.
  if (state == kTrackNone || !Item(index)) {
    if (state != kTrackNone) m_nTrackingState = kTrackNone;
    return;
  }
  m_nCurIndex = index;
  CMenuItem* item = Item(index);
  item->state &= ~(kMbHot | kMbPressed);
  item->state |= state == kTrackPopup ? kMbPressed : kMbHot;
  if (item != m_control) item->UpdateWindowPos();
  update(item->PaintArea());
}

void CMenuBar::TrackPopup(int index) {
  if (!Item(index)) return;
  m_nCurIndex = index;
  // OpenStep clears the reopen flag again; it is set here so that the flag's meaning stays "reopen
  // pending" until OpenStep runs.
  m_bReopen = true;
  OpenStep();
}

void CMenuBar::OpenStep() {
  const int index = m_nCurIndex;
  SetTrackingState(kTrackPopup, index);
  // The repaint draws the pressed title immediately, before the popup opens.
  repaint();
  g_trackingBar = this;
  m_bReopen = false;
  // The last position starts out invalid, so the first pointer move the filter sees is always
  // handled.
  m_lastPos = QPoint(-1, -1);
  if (!m_filter) m_filter = std::make_unique<PopupFilter>(this);
  qApp->installEventFilter(m_filter.get());
  if (CMenuItem* item = Item(index)) item->OpenPopup(*this);
}

void CMenuBar::PopupClosed() {
  // PopupClosed runs after every popup, either queued from aboutToHide or directly when there was
  // nothing to open. It removes the filter and the menu-loop connections, then either opens the
  // pending title or ends tracking.
  if (m_filter) qApp->removeEventFilter(m_filter.get());
  for (const QMetaObject::Connection& connection : m_menuLoop) disconnect(connection);
  m_menuLoop.clear();
  g_attachment = CMenuBarAttachment();
  m_openPopup = nullptr;
  if (g_trackingBar == this) g_trackingBar = nullptr;
  // A reopen asked for by the filter, through a move onto another title or through Left or Right,
  // opens the popup of the index it left in m_nCurIndex.
  if (m_bReopen && Item(m_nCurIndex)) {
    OpenStep();
    return;
  }
  SetTrackingState(kTrackNone);
}

void CMenuBar::CancelPopups() {
  // Closes the stack of open popups from the top down. The guard caps the loop at 16 closes in
  // case a popup stays active after close.
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) break;
    popup->close();
  }
  if (m_openPopup && m_openPopup->isVisible()) m_openPopup->close();
}

bool CMenuBar::OnPopupEvent(QObject* target, QEvent* event) {
  // Only events for menus and for the bar itself are examined; true swallows the event.
  if (!qobject_cast<QMenu*>(target) && target != this) return false;
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Alt) {
        // Alt used while the popup is open is remembered, so the Alt release afterwards does not
        // start button tracking.
        m_bAltUsed = true;
        return false;
      }
      if (IsHorz() && ((key->key() == Qt::Key_Left && m_bOwnPopup) || (key->key() == Qt::Key_Right && m_bNoSubmenu))) {
        const int next = NextItem(m_nCurIndex, key->key() == Qt::Key_Right);
        CancelPopups();
        // The popup is closed and the state cleared; PopupClosed then reopens at the next title,
        // and because the key flag is set, its first entry is selected.
        SetTrackingState(kTrackNone);
        m_nCurIndex = next;
        m_bReopen = true;
        m_bKeyOpen = true;
        return true;
      }
      return false;
    }
    case QEvent::Show: {
      // The menu loop tells the frame of each popup it shows and of the entry then
      // selected in it.
      auto* menu = qobject_cast<QMenu*>(target);
      if (!menu) return false;
      QWidget* frame = GuiOwnerWindow(this);
      if (!frame) return false;
      CMenuLoopMessage init(CMenuLoopMessage::InitMenuPopup, menu);
      QCoreApplication::sendEvent(frame, &init);
      QPointer<QWidget> receiver = frame;
      // The connections are kept so PopupClosed can drop them, and the guarded receiver skips
      // sending once the frame is gone.
      m_menuLoop.push_back(connect(menu, &QMenu::hovered, this, [receiver, menu](QAction* action) {
        CMenuLoopMessage select(CMenuLoopMessage::MenuSelect, menu, action);
        if (receiver) QCoreApplication::sendEvent(receiver, &select);
      }));
      return false;
    }
    case QEvent::MouseMove: {
      const QPoint pos = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      // Repeated moves to the same point are ignored.
      if (pos == m_lastPos) return false;
      m_lastPos = pos;
      const int hit = HitTest(pos);
      if (hit >= 0 && hit != m_nCurIndex) {
        CancelPopups();
        // Passing through button state repaints the old title unpressed and lights the new one
        // before both are cleared. The reopen then happens in PopupClosed, without a first entry
        // being selected.
        SetTrackingState(kTrackButton, hit);
        SetTrackingState(kTrackNone);
        m_nCurIndex = hit;
        m_bReopen = true;
        m_bKeyOpen = false;
      }
      return false;
    }
    case QEvent::MouseButtonPress: {
      const QPoint pos = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      // A press on the current title closes its popup and leaves the title lit in button state
      // with no reopen, so clicking a title's name again shuts its menu.
      if (m_nCurIndex < 0 || HitTest(pos) != m_nCurIndex) return false;
      const int current = m_nCurIndex;
      CancelPopups();
      SetTrackingState(kTrackButton, current);
      m_bReopen = false;
      return true;
    }
    default:
      return false;
  }
}

bool CMenuBar::WantsKey(const QKeyEvent* key) const {
  // These checks follow the keys TranslateFrameMessage takes: none while a popup is open or the
  // bar is hidden; Alt and a plain F10 always; every key in button state; otherwise only Alt with
  // a title's mnemonic and without Ctrl.
  if (m_nTrackingState == kTrackPopup || !isVisible()) return false;
  const int k = key->key();
  const Qt::KeyboardModifiers mods = key->modifiers();
  if (k == Qt::Key_Alt || (k == Qt::Key_F10 && !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))))
    return true;
  if (m_nTrackingState == kTrackButton) return true;
  if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) return false;
  for (const auto& item : m_items)
    if (item->IsTrackable() && !item->mnemonic.isNull() && item->mnemonic.toUpper() == QChar(k)) return true;
  return false;
}

bool CMenuBar::TranslateFrameMessage(QObject* target, QEvent* event) {
  // A hidden bar (both bars are, while the beginner wizard runs) takes no key and
  // highlights no title: its menus are out of the user's reach.
  if (isHidden()) return false;
  const QEvent::Type type = event->type();
  if (IsMouseButtonEvent(type)) {
    // A mouse button anywhere but on the bar ends hot or button tracking. The event itself is
    // never consumed.
    if (m_nTrackingState > kTrackNone && m_nTrackingState != kTrackPopup && target != this)
      SetTrackingState(kTrackNone);
    return false;
  }
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  // The popup's own handling owns the keyboard while it is open.
  if (m_nTrackingState == kTrackPopup) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const int k = key->key();
  const Qt::KeyboardModifiers mods = key->modifiers();
  const bool altHeld = (mods & Qt::AltModifier) != 0;
  const bool menuKey =
      k == Qt::Key_Alt || (k == Qt::Key_F10 && !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)));
  if (menuKey) {
    // Alt and F10 act on release only, and never on auto-repeat. A release with no tracking starts
    // button tracking on the first title, unless Alt was used in a popup, in which case it only
    // clears that mark. A release in button state ends it. Both presses and releases of these keys
    // are consumed.
    if (type == QEvent::KeyRelease && !key->isAutoRepeat()) {
      if (m_nTrackingState == kTrackNone) {
        if (m_bAltUsed)
          m_bAltUsed = false;
        else
          SetTrackingState(kTrackButton, FirstTitle());
      } else if (m_nTrackingState == kTrackButton) {
        SetTrackingState(kTrackNone);
      }
    }
    return true;
  }
  if (type == QEvent::KeyRelease) return false;
  if (m_nTrackingState == kTrackButton) {
    const bool horz = IsHorz() || IsFloating();
    // The keys that open a popup follow the orientation: Space plus Up or Down on a horizontal or
    // floating bar, Space plus Left or Right on a vertical one.
    const int open1 = Qt::Key_Space, open2 = horz ? Qt::Key_Up : Qt::Key_Left, open3 = horz ? Qt::Key_Down : Qt::Key_Right;
    const int prev = horz ? Qt::Key_Left : Qt::Key_Up, next = horz ? Qt::Key_Right : Qt::Key_Down;
    if (k == Qt::Key_Escape) {
      SetTrackingState(kTrackNone);
      return true;
    }
    if (k == open1 || k == open2 || k == open3) {
      m_bKeyOpen = true;
      TrackPopup(m_nCurIndex);
      return true;
    }
    if (k == prev || k == next) {
      SetTrackingState(kTrackButton, NextItem(m_nCurIndex, k == next));
      return true;
    }
  }
  // Alt with a letter or digit, or a plain letter or digit in button state, opens the matching
  // title as if by keyboard. Lighting and then clearing first repaints the previously tracked
  // title.
  if ((altHeld || m_nTrackingState == kTrackButton) &&
      ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))) {
    for (int i = 0; i < ItemCount(); ++i) {
      CMenuItem* item = Item(i);
      if (item->IsTrackable() && !item->mnemonic.isNull() && item->mnemonic.toUpper() == QChar(k)) {
        SetTrackingState(kTrackButton, i);
        SetTrackingState(kTrackNone);
        m_bKeyOpen = true;
        TrackPopup(i);
        return true;
      }
    }
    // In button state, a letter without Alt that matches no title is swallowed.
    if (m_nTrackingState == kTrackButton && !altHeld) return true;
  }
  // Any other key ends button tracking and goes on to its receiver.
  if (m_nTrackingState == kTrackButton) SetTrackingState(kTrackNone);
  return false;
}

QMargins CMenuBar::InsideMargins(bool horz, bool floating) const {
  const unsigned style = BarStyle();
  QMargins m((style & kCbrsBorderLeft) ? kCxBorder2 : 0, (style & kCbrsBorderTop) ? kCyBorder2 : 0,
             (style & kCbrsBorderRight) ? kCxBorder2 : 0, (style & kCbrsBorderBottom) ? kCyBorder2 : 0);
  // Side borders from the bar style are added to the creation borders, and a docked gripper adds 7
  // on the leading side.
  m += m_rcBorders;
  if (HasGripper() && !floating) m += horz ? QMargins(7, 0, 0, 0) : QMargins(0, 7, 0, 0);
  return m;
}

QMargins CMenuBar::Insets(bool horz, bool floating) const {
  // A docked bar lies at (-2, -2) in its dock bar, which hides its first two rows
  // and columns of what the insets leave at the left and top.
  if (floating) return InsideMargins(true, true) + QMargins(0, 4, 0, 0);
  // For example, docked horizontally with no borders but a gripper, the insets are 7 + 4 = 11 on
  // the left and 4 on top.
  return InsideMargins(horz, false) + (horz ? QMargins(4, 4, 0, 0) : QMargins(1, 2, 0, 0));
}

bool CMenuBar::CreateEx(QWidget* frame, unsigned style, QMargins borders, int id) {
  if (!frame) return false;
  if (parentWidget() != frame) setParent(frame);
  // The full style is saved (SetGripper edits it later), and its low 16 bits become the bar style.
  m_dwCreateStyle = style;
  m_rcBorders = borders;
  SetBarId(id);
  setProperty("controlId", id);
  SetBarStyle(style & 0xFFFF);
  setVisible((style & 0x10000000) != 0);  // WS_VISIBLE
  // Lays the titles out at once for the new borders and style.
  resizeEvent(nullptr);
  UpdateBar();
  return true;
}

void CMenuBar::SetGripper(bool on) {
  m_dwCreateStyle = on ? m_dwCreateStyle | kCbrsGripper : m_dwCreateStyle & ~kCbrsGripper;
  resizeEvent(nullptr);  // the titles move past the gripper
  UpdateBar();
}

QRect CMenuBar::GripperArea() const {
  if (!HasGripper() || IsFloating()) return QRect();
  const QMargins m = Insets(IsHorz(), false);
  return IsHorz() ? QRect(0, 0, m.left(), height()) : QRect(0, 0, width(), m.top());
}

bool CMenuBar::IsGripper(const QPoint& local) const {
  // Dragging starts anywhere off the titles; the gripper is where it shows.
  return HitTest(local) < 0;
}

int CMenuBar::AvailableLength(bool horz) const {
  // 32767 stands for an unlimited length when the bar is neither docked nor inside a parent, for
  // example while floating.
  int length = 32767;
  if (CGuiDockBarBase* dock = DockBar()) {
    // Along a side, the length is the side's dock bar's, between the bars docked
    // above and below it.
    const QRect area = dock->Frame()->ClientArea();
    const QSize extent = dock->LayoutExtent();
    // A vertical bar uses the dock bar's laid-out height when there is one, and the frame's client
    // height otherwise.
    length = horz ? area.width() : extent.isEmpty() ? area.height() : extent.height();
  } else if (parentWidget() && !IsFloating()) {
    length = horz ? parentWidget()->width() : parentWidget()->height();
  }
  // Less the frame's borders across (the dock bar's side) and the bar's own borders
  // along it, and the gripper's room.
  const int borders = horz ? m_rcBorders.left() + m_rcBorders.right()
                           : 2 * kCyBorder2 + m_rcBorders.left() + m_rcBorders.right();
  // The result is never below 1. For example, docked horizontally in an area 800 wide with borders
  // of 2 and 2 and a gripper: 800 - 4 - 7 = 789.
  return std::max(length - borders - (HasGripper() ? 7 : 0), 1);
}

QSize CMenuBar::DoLayout(int wrap, bool horz, bool apply) {
  // A negative wrap lays out as floating, in one unlimited row. The returned size excludes the
  // insets.
  const QMargins m = Insets(horz, IsFloating() || wrap < 0);
  const QPoint origin(m.left(), m.top());
  if (wrap < 0) wrap = 32767;
  QPoint pos(0, 0);
  int rowHeight = 0, extent = 0;
  for (auto& item : m_items) {
    if (item->state & kMbHidden) {
      // Hidden items still get Layout, so that they record the orientation and an empty rect.
      if (apply) item->Layout(origin + pos, horz);
      continue;
    }
    if (horz) {
      // A new row starts only on a horizontal bar, never for the first item of a row, and only at
      // a wrap-able item. Titles 48 and 40 wide with a wrap of 80 give two rows; if both are 24
      // high, the size is 48 by 48.
      if (pos.x() > 0 && pos.x() + item->size.width() > wrap && (item->style & kMbWrapable)) {
        pos = QPoint(0, pos.y() + rowHeight);
        rowHeight = 0;
      }
      if (apply) item->Layout(origin + pos, true);
      pos.rx() += item->size.width();
      rowHeight = qMax(rowHeight, item->size.height());
      extent = qMax(extent, pos.x());
    } else {
      if (apply) item->Layout(origin + pos, false);
      // A vertical bar stacks items along y by their horizontal width, because their rects are
      // transposed.
      pos.ry() += item->size.width();
      extent = qMax(extent, item->size.height());
    }
  }
  if (apply)
    for (auto& item : m_items)
      if (item.get() != m_control) item->UpdateWindowPos();
  return horz ? QSize(extent, pos.y() + rowHeight) : QSize(extent, pos.y());
}

int CMenuBar::WrapLength(bool horz, bool floating) const {
  // A floating bar wraps where the last committed dynamic layout settled.
  if (floating) return m_nFloatWrap;
  return horz ? AvailableLength(true) : 32767;
}

void CMenuBar::ArrangeTitles() {
  const bool floating = IsFloating();
  const bool horz = IsHorz() || floating;
  DoLayout(WrapLength(horz, floating), horz, true);
}

QSize CMenuBar::CalcFixedLayout(bool, bool horz) {
  const int available = AvailableLength(horz);
  const QMargins m = InsideMargins(horz, false);
  // The titles are placed for the docked size while it is computed.
  const QSize content = DoLayout(WrapLength(horz, false), horz, true);
  // While it shows a maximized child's buttons at its far end the bar takes the
  // whole length it may use, and so does a horizontal bar while its drag runs.
  const bool controls = m_control && !(m_control->state & kMbHidden);
  if (horz) {
    const bool tracking = DockContext() && DockContext()->IsDragging();
    const int width = tracking || controls ? available : content.width();
    // A horizontal bar gets 5 extra rows below its content, and a vertical one 3 extra columns
    // beside it.
    return QSize(width + m.left() + m.right(), qMax(content.height(), BarHeight()) + m.top() + m.bottom() + 5);
  }
  const int height = controls ? available : content.height();
  return QSize(qMax(content.width(), BarHeight()) + m.left() + m.right() + 3, height + m.top() + m.bottom());
}

QSize CMenuBar::CalcDynamicLayout(int length, unsigned mode) {
  // A docked mode, unless it asks for the last width, goes to the fixed layout.
  if ((mode & (kLmHorzDock | kLmVertDock)) && !(mode & kLmMruWidth))
    return CalcFixedLayout((mode & kLmStretch) != 0, (mode & kLmHorzDock) != 0);
  if (!(mode & kLmHorz) && !(mode & kLmMruWidth)) return CalcFixedLayout(false, false);
  // Floating: by width, the widest arrangement that fits the requested length; by
  // height (a top or bottom edge), the widest one at least as tall as asked, as
  // the toolbar chooses. Either is found by halving between the narrowest (a
  // title per row) and one row.
  const QMargins m = InsideMargins(true, true);
  const int inset = m.left() + m.right();
  const auto barSize = [&](const QSize& content) {
    return QSize(content.width() + inset, qMax(content.height(), BarHeight()) + m.top() + m.bottom() + 5);
  };
  const int widest = DoLayout(32767, true, false).width();
  const bool byHeight = (mode & kLmLengthY) && !(mode & kLmMruWidth) && length >= 0;
  int request = (mode & kLmMruWidth) ? m_nMRUWidth : length;
  if (request < 0) request = widest + inset;
  int lo = 0, hi = widest;
  // Finds the largest wrap in 0 to widest that passes; lo moves up only to a value that passed, or
  // stays 0. For example, titles 48, 40 and 60 wide and a requested width of 110 with no inset
  // settle on wrap 147: two rows 88 wide, since 148 would put all three in one row 148 wide.
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    const QSize size = barSize(DoLayout(mid, true, false));
    if (byHeight ? size.height() >= length : size.width() <= request)
      lo = mid;
    else
      hi = mid - 1;
  }
  const bool commit = (mode & kLmCommit) != 0;
  // A negative length, as UpdateBar passes, also places the titles, even without a commit.
  const bool apply = commit || length < 0;
  const QSize size = barSize(DoLayout(lo, true, apply));
  // The wrap is remembered for WrapLength while floating; a commit also remembers the width for
  // later last-width requests.
  if (apply) m_nFloatWrap = lo;
  if (commit) m_nMRUWidth = size.width();
  return size;
}

QSize CMenuBar::sizeHint() const {
  const QMargins m = InsideMargins(true, IsFloating());
  // The hint is the bar's size with every title in one row.
  const QSize size = const_cast<CMenuBar*>(this)->DoLayout(32767, true, false);
  return QSize(size.width() + m.left() + m.right(), qMax(size.height(), BarHeight()) + m.top() + m.bottom() + 5);
}

void CMenuBar::UpdateBar() {
  update();
  // Floating, its frame takes the size the titles' rows need now (other titles
  // after a menu switch, the child's buttons come or gone).
  if (CGuiMiniFrame* mini = IsFloating() ? CGuiMiniFrame::FrameOf(this) : nullptr)
    mini->resize(CalcDynamicLayout(-1, kLmHorz | kLmMruWidth | kLmCommit).grownBy(kGuiMiniFrameBorders));
  // Docked, the frame lays its bars out again for the bar's new size.
  if (auto* frame = DockBar() ? DockBar()->Frame() : nullptr) frame->RecalcLayout();
}

void CMenuBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), FaceColor());
  PaintGripper(painter);
  // Painting each item also positions and shows or hides its button through UpdateWindowPos.
  for (auto& item : m_items) item->Paint(painter, *this);
}

void CMenuBar::PaintGripper(QPainter& painter) const {
  const QRect grip = GripperArea();
  if (grip.isEmpty()) return;
  const int left = 0, top = 0, right = width(), bottom = height(), middle = height() / 2;
  const bool horz = IsHorz();
  // The gradient style draws 2x2 dots every 4 pixels, each with a highlight one pixel down-right;
  // the other styles draw 3-pixel lines in the shadow colour every 2 pixels.
  if (m_nStyle == kGuiStyleGradient) {
    const QColor light = GuiDrawLayer::SysHighlight(), dark = GuiDrawLayer::GetBorderColor(m_nStyle);
    auto dot = [&](int x, int y) {
      painter.fillRect(x + 1, y + 1, 2, 2, light);
      painter.fillRect(x, y, 2, 2, dark);
    };
    if (horz)
      for (int y = middle - 4; y < bottom - 8; y += 4) dot(left + 7, y);
    else
      for (int x = left + 4; x < right - 2; x += 4) dot(x, top + 3);
  } else {
    painter.setPen(GuiDrawLayer::SysShadow());
    if (horz)
      for (int y = middle - 4; y < bottom - 6; y += 2) painter.drawLine(left + 7, y, left + 9, y);
    else
      for (int x = left + 2; x < right - 2; x += 2) painter.drawLine(x, top + 2, x, top + 4);
  }
}

void CMenuBar::resizeEvent(QResizeEvent*) {
  // The titles keep the rows the size was computed for: wrapping again at the
  // width (which starts 4 pixels further in than the size counts) would push the
  // last title into a row the bar's height leaves out.
  ArrangeTitles();
  if (m_control) m_control->PlaceButtons(*this);
}

bool CMenuBar::event(QEvent* event) {
  if (event->type() == MB_SET_MENU_NULL) {
    // The window named must still be there: a top-level window of the program.
    const quintptr named = static_cast<plat::WindowMessage*>(event)->wParam;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (reinterpret_cast<quintptr>(window) == named)
        if (auto* frame = qobject_cast<QMainWindow*>(window); frame && frame->menuWidget()) frame->menuWidget()->hide();
    return true;
  }
  if (event->type() == QEvent::HoverMove || event->type() == QEvent::HoverEnter) {
    // The size-all arrow over the gripper, as on the toolbar.
    if (GripperArea().contains(static_cast<QHoverEvent*>(event)->position().toPoint()))
      setCursor(Qt::SizeAllCursor);
    else
      unsetCursor();
  }
  return CGuiBar::event(event);
}

void CMenuBar::mouseMoveEvent(QMouseEvent* event) {
  // There is no hot tracking while the owner window is inactive, the bar is disabled or a popup is
  // open.
  if (!GuiOwnerWindowActive(this) || !isEnabled() || m_nTrackingState == kTrackPopup) return;
  const int hit = HitTest(event->position().toPoint());
  if (hit < 0) {
    if (m_nTrackingState != kTrackNone) SetTrackingState(kTrackNone);
  } else if (hit != m_nCurIndex) {
    SetTrackingState(kTrackHot, hit);
    // The timer starts once and keeps running while the bar is hot, watching for the cursor to
    // leave the whole bar.
    if (!m_hotTimer.isActive()) m_hotTimer.start(kHotTimerMs, this);
  }
}

void CMenuBar::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_hotTimer.timerId()) return CGuiBar::timerEvent(event);
  // Hot tracking ends once the cursor is outside the bar's global rect; the timer stops itself
  // whenever the state is no longer hot.
  if (m_nTrackingState == kTrackHot && !QRect(mapToGlobal(QPoint(0, 0)), size()).contains(QCursor::pos())) {
    SetTrackingState(kTrackNone);
    m_hotTimer.stop();
  } else if (m_nTrackingState != kTrackHot) {
    m_hotTimer.stop();
  }
}

void CMenuBar::OnLButtonDown(int wParam, QPoint global) {
  int index = wParam >= 100 ? wParam - 100 : -1;
  // The code is decoded as follows: 100 + n is title n, moved one past the MDI icon when there is
  // one, and 1000 is the icon, item 0. Without an MDI area, 1000 becomes 900, which matches no
  // item.
  if (m_mdiClient && !m_bSuppressMDI && index >= 0) index = wParam == 1000 ? 0 : index + 1;
  if (CMenuItem* item = Item(index); item && item->IsTrackable()) {
    SetTrackingState(kTrackButton, index);
    m_bKeyOpen = false;
    TrackPopup(index);
    return;
  }
  // Anything else takes the bar by its gripper.
  QMouseEvent press(QEvent::MouseButtonPress, mapFromGlobal(QPointF(global)), QPointF(global), Qt::LeftButton,
                    Qt::LeftButton, QGuiApplication::keyboardModifiers());
  CGuiBar::mousePressEvent(&press);
}

void CMenuBar::mousePressEvent(QMouseEvent* event) {
  // A left press on a title opens it. A left press elsewhere goes to the base bar, which drags it.
  // Other buttons are ignored.
  const int hit = event->button() == Qt::LeftButton ? HitTest(event->position().toPoint()) : -1;
  if (hit >= 0) {
    SetTrackingState(kTrackButton, hit);
    m_bKeyOpen = false;
    TrackPopup(hit);
    return;
  }
  if (event->button() == Qt::LeftButton) CGuiBar::mousePressEvent(event);
}

// Double clicks do nothing, and the base bar's double-click handling is not called.
void CMenuBar::mouseDoubleClickEvent(QMouseEvent*) {}

void CMenuBar::hideEvent(QHideEvent* event) {
  // Shown again, the bar shows no title highlighted from before.
  m_bReopen = false;
  if (m_nTrackingState == kTrackPopup) CancelPopups();
  if (m_nTrackingState != kTrackNone) SetTrackingState(kTrackNone);
  m_hotTimer.stop();
  CGuiBar::hideEvent(event);
}

void CMenuBar::changeEvent(QEvent* event) {
  // Once the change has reached the buttons too, which take a tint of their own.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
    QMetaObject::invokeMethod(this, [this] {
      for (auto& item : m_items) item->ResetColors();
      update();
    }, Qt::QueuedConnection);
  // Style changes repaint at once; palette changes also repaint once the queued call has reset the
  // buttons' colours.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) update();
  CGuiBar::changeEvent(event);
}
