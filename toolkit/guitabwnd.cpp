/*
 * Implements an owner-drawn tab strip that keeps one record per tab, paints every tab itself and
 * shows only the selected tab's window. It also implements a slanted variant with repeating scroll
 * buttons, a close button and an optional combo-box window list. Every change to the tabs ends in
 * RecalLayout, which calls the virtual LayoutTabs to compute each record's rect, fits the windows
 * into the client area and schedules a repaint. paintEvent and TabAt then rely on those rects.
 * CGuiTabbed overrides TabArea, LayoutTabs and DrawTabs, and shifts its tabs by a scroll offset
 * that its buttons change ten pixels at a time.
 */
#include "toolkit/guitabwnd.h"

#include <QCursor>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QToolTip>

#include <algorithm>

#include "toolkit/guidockarea.h"
#include "platform/qt/controlid.h"
#include "toolkit/gradient.h"
#include "toolkit/guicombobox.h"

namespace {

// Indexed by position modulo ten; slot 0 serves multiples of ten other than 10 itself, which
// GuiTabPastel sends to slot 4.
constexpr QRgb kPastels[10] = {
    qRgb(247, 202, 165),  // 0 (tenth, twentieth, ...)
    qRgb(147, 174, 230), qRgb(255, 223, 133), qRgb(210, 221, 189), qRgb(244, 189, 189), qRgb(210, 198, 235),
    qRgb(186, 211, 204), qRgb(247, 202, 165), qRgb(219, 177, 197), qRgb(180, 199, 237),
};

const QColor kDimText(102, 102, 102);

// Pixel size, not point size, so the widths TabWidth measures are in the same pixels the tabs are
// drawn in; weight 400 is normal, 700 bold.
QFont TabFont(int weight) {
  QFont font("MS Sans Serif");
  font.setPixelSize(11);
  font.setWeight(static_cast<QFont::Weight>(weight));
  return font;
}

}  // namespace

QColor GuiTabPastel(int position) {
  // Position 10 itself takes the fourth colour; 20, 30, ... fall to slot 0.
  if (position == 10) return QColor(kPastels[4]);
  // The double modulo keeps negative positions in range: 23 gives slot 3, and -3 gives (-3 + 10) %
  // 10 = 7.
  return QColor(kPastels[((position % 10) + 10) % 10]);
}

// ---------------------------------------------------------------- CGuiTabWnd

CGuiTabWnd::CGuiTabWnd(QWidget* parent) : QWidget(parent) {
  // TabWidth always measures with the normal font even though the selected tab is drawn bold; it
  // adds 10 pixels for that tab instead.
  m_fontNormal = TabFont(400);
  m_fontBold = TabFont(700);
  setMouseTracking(true);
  // paintEvent fills the whole client area itself, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

CGuiTabWnd::~CGuiTabWnd() { delete m_contextMenu; }

// Reparents, places and shows the strip and tags it with the control id; it always reports
// success.
bool CGuiTabWnd::Create(const QRect& rect, QWidget* parent, int id) {
  setParent(parent);
  setWindowTitle(QString());
  setGeometry(rect);
  plat::SetControlId(this, id);
  show();
  return true;
}

// Bottom tabs (position 1) get text plus image width plus 16. Top tabs get text plus 14, plus 10
// more when selected. Example: 40-pixel text with 15-pixel images gives a 71-pixel bottom tab.
int CGuiTabWnd::TabWidth(int index) const {
  const CGuiTabRecord& tab = *m_arrTabs[static_cast<size_t>(index)];
  const int text = QFontMetrics(m_fontNormal).horizontalAdvance(tab.strText);
  if (m_nTabsPos == 1) return text + m_sizeImage.width() + 16;
  return text + 14 + (index == m_nSel ? 10 : 0);
}

// Tabs run left to right from 4 pixels in. In tooltip mode 0, when the natural widths overflow the
// client width less 4, every tab gets an equal share, (width - 12) / count, one pixel apart.
// Example: a 200-pixel client with 4 tabs gives 47-pixel tabs.
void CGuiTabWnd::LayoutTabs() {
  const QRect client = ClientRect();
  // Bottom tabs sit the image height plus 5 above the client's bottom; top tabs start at the
  // client's top.
  const int top = m_nTabsPos == 1 ? client.top() + client.height() - m_sizeImage.height() - 5 : client.top();
  int total = 0;
  for (int i = 0; i < m_nTabs; ++i) total += TabWidth(i);
  const bool squeeze = m_nToolTipMode == 0 && m_nTabs > 0 && total > client.width() - 4;
  int x = client.left() + 4;
  for (int i = 0; i < m_nTabs; ++i) {
    const int width = squeeze ? (client.width() - 12) / m_nTabs : TabWidth(i);
    m_arrTabs[static_cast<size_t>(i)]->rect = QRect(x, top, width, TabHeight());
    x += width + (squeeze ? 1 : 0);
  }
}

void CGuiTabWnd::RecalLayout() {
  LayoutTabs();
  // With MDI mode and top tabs the windows are MDI children placed by their area, so only the tabs
  // are laid out here.
  if (!(m_bMDIMode && m_nTabsPos == 0)) {
    QRect area = ClientRect().adjusted(1, 1, -1, -1);
    if (m_nTabsPos == 1)
      area.setBottom(area.bottom() - (m_nToolTipMode == 0 ? m_sizeImage.height() + 5 : 18));
    else
      area.setTop(area.top() + 18 + 4);
    const QRect inner = area.adjusted(1, 1, -2, -1);
    // Only windows still parented to the strip are resized. QPointer makes deleted windows read as
    // null, so they are skipped.
    for (const auto& tab : m_arrTabs)
      if (tab->pWnd && tab->pWnd->parentWidget() == this) tab->pWnd->setGeometry(inner);
  }
  update();
}

void CGuiTabWnd::resizeEvent(QResizeEvent*) { RecalLayout(); }

void CGuiTabWnd::AddTab(QWidget* window, const QString& text, int image) {
  auto tab = std::make_unique<CGuiTabRecord>();
  tab->pWnd = window;
  tab->strText = text;
  tab->nImage = image;
  // The pastel comes from the new tab's 1-based position.
  tab->clrPastel = GuiTabPastel(m_nTabs + 1);
  m_arrTabs.push_back(std::move(tab));
  ++m_nTabs;
  // Outside MDI mode, or with bottom tabs, only the first window added is shown and the selection
  // stays. Otherwise the new tab becomes selected and its window opens maximized.
  if (!m_bMDIMode || m_nTabsPos == 1) {
    if (window) window->setVisible(m_nTabs == 1);
  } else {
    m_nSel = m_nTabs - 1;
    ShowTabWindow(m_nSel, true);
  }
  RecalLayout();
}

// Removes the record but not its window. Deleting the selected tab selects the one before it, or
// tab 0, and shows it. Deleting an earlier tab moves m_nSel down so it keeps the same tab: with
// tab 2 selected, deleting tab 1 leaves m_nSel at 1.
void CGuiTabWnd::DeleteTab(int index) {
  if (index < 0 || index >= m_nTabs) return;
  m_arrTabs.erase(m_arrTabs.begin() + index);
  --m_nTabs;
  if (index == m_nSel) {
    m_nSel = std::max(index - 1, 0);
    if (m_nTabs > 0) ShowTabWindow(m_nSel, false);
  } else if (index < m_nSel) {
    --m_nSel;
  }
  RecalLayout();
}

QWidget* CGuiTabWnd::GetTabWnd(int index) const {
  if (index < 0 || index >= m_nTabs) return nullptr;
  return m_arrTabs[static_cast<size_t>(index)]->pWnd;
}

void CGuiTabWnd::SetCurSel(int index) {
  if (index < 0 || index >= m_nTabs) return;
  ActivateTab(index);
}

void CGuiTabWnd::SetTabText(QWidget* window, const QString& text) {
  // Renames the first tab that shows this window; with no match nothing changes.
  for (int i = 0; i < m_nTabs; ++i)
    if (m_arrTabs[static_cast<size_t>(i)]->pWnd == window) return SetTabText(i, text);
}

void CGuiTabWnd::SetTabText(int index, const QString& text) {
  if (index < 0 || index >= m_nTabs) return;
  CGuiTabRecord& tab = *m_arrTabs[static_cast<size_t>(index)];
  // Unchanged text skips both the relayout and the parent frame's relayout.
  if (tab.strText == text) return;
  tab.strText = text;
  RecalLayout();
  // Tab widths follow the text, so the enclosing dock frame is asked to lay out again.
  RecalcParentFrame();
}

void CGuiTabWnd::SetTabMenu(int menuId, int index) {
  if (m_nTabs == 0) return;
  // Index 0 stands for the last tab, so tab 0 itself gets the menu only while it is the only tab.
  const int i = index == 0 ? m_nTabs - 1 : index;
  if (i < 0 || i >= m_nTabs) return;
  m_arrTabs[static_cast<size_t>(i)]->nMenu = menuId;
}

bool CGuiTabWnd::SetImageList(int bitmapId, int width, int grow, QRgb transparent) {
  if (!m_ImageList.Create(bitmapId, width, grow, transparent)) return false;
  // TabHeight is the image height plus 4, so the whole strip follows the image list.
  m_sizeImage = QSize(width, m_ImageList.ImageHeight());
  RecalLayout();
  return true;
}

void CGuiTabWnd::SetTabsPosition(int position) {
  m_nTabsPos = position;
  RecalLayout();
}

void CGuiTabWnd::SetStyle(int style) {
  m_nStyle = style;
  update();
}

bool CGuiTabWnd::FindItem(const QWidget* window) const {
  return window && std::any_of(m_arrTabs.begin(), m_arrTabs.end(),
                               [window](const auto& tab) { return tab->pWnd == window; });
}

int CGuiTabWnd::TabAt(const QPoint& point) const {
  // Points outside TabArea never hit, so in the slanted strip tabs scrolled under the buttons
  // cannot be clicked.
  if (!TabArea().contains(point)) return -1;
  for (int i = 0; i < m_nTabs; ++i)
    if (m_arrTabs[static_cast<size_t>(i)]->rect.contains(point)) return i;
  return -1;
}

void CGuiTabWnd::ShowTabWindow(int index, bool maximized) {
  QWidget* window = GetTabWnd(index);
  if (!window) return;
  // Maximizing comes before activation, so a window shown this way opens maximized.
  if (maximized) window->showMaximized();
  // In MDI mode a subwindow is activated in its area and any other window is raised. Outside MDI
  // mode every other tab window is hidden before this one shows.
  if (m_bMDIMode) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window);
    if (sub && sub->mdiArea()) {
      sub->mdiArea()->setActiveSubWindow(sub);
    } else {
      window->show();
      window->raise();
    }
  } else {
    for (int i = 0; i < m_nTabs; ++i)
      if (i != index && GetTabWnd(i)) GetTabWnd(i)->hide();
    window->show();
  }
}

void CGuiTabWnd::ActivateTab(int index) {
  // The index is set before the relayout, so the new selection is measured with its extra 10
  // pixels and painted bold.
  m_nSel = index;
  ShowTabWindow(index, false);
  RecalLayout();
}

void CGuiTabWnd::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  // Left and right clicks both select; a click off every tab is dropped without reaching QWidget.
  if (button != Qt::LeftButton && button != Qt::RightButton) return QWidget::mousePressEvent(event);
  const int index = TabAt(event->position().toPoint());
  if (index < 0) return;
  ActivateTab(index);
  if (m_bNotifyParent && parentWidget()) {
    // The parent takes the tab text as its title before the notify command goes out.
    parentWidget()->setWindowTitle(Tab(index).strText);
    emit Command(kGuiTabNotifyCommand);
  }
  if (button != Qt::RightButton || Tab(index).nMenu == 0 || !m_menuLoader) return;
  // The previous menu is deleted on each such click. If the loader returns null, the QPointer
  // member stays null.
  delete m_contextMenu;
  m_contextMenu = m_menuLoader(Tab(index).nMenu);
  if (!m_contextMenu) return;
  // Only the first action that has a submenu is used; that submenu pops up at the pointer, and the
  // top-level menu itself never shows.
  for (QAction* action : m_contextMenu->actions())
    if (action->menu()) {
      action->menu()->popup(QCursor::pos());
      return;
    }
}

bool CGuiTabWnd::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Only mode 0, where squeezed tabs may cut their text, shows the full text. The tooltip is
    // bound to the tab's rect, so it hides once the pointer leaves the tab. Every tooltip event is
    // consumed.
    const int index = m_nToolTipMode == 0 ? TabAt(help->pos()) : -1;
    if (index >= 0)
      QToolTip::showText(help->globalPos(), Tab(index).strText, this, Tab(index).rect);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

QString CGuiTabWnd::CutText(const QFontMetrics& metrics, const QString& text, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  QString cut = text;
  while (!cut.isEmpty() && metrics.horizontalAdvance(cut + "...") > width) cut.chop(1);
  return cut + "...";
}

void CGuiTabWnd::DrawTabFace(QPainter& painter, int index, const QRect& face) {
  // The gradient style shades every tab: the selected one from the face colour, the others from
  // their pastel to their light colour. The flat style fills only the selected tab and leaves the
  // others on the strip's background.
  if (m_nStyle == kGuiStyleGradient) {
    CGradient gradient(face.size());
    if (index == m_nSel)
      gradient.PrepareSelected(m_nStyle, GuiDrawLayer::GetFaceColor(m_nStyle));
    else
      gradient.PrepareColors(Tab(index).clrPastel, Tab(index).clrLight);
    gradient.Draw(painter, face);
  } else if (index == m_nSel) {
    painter.fillRect(face, GuiDrawLayer::GetFaceColor(kGuiStyleFlat));
  }
}

void CGuiTabWnd::DrawTabContent(QPainter& painter, int index, const QRect& rect) {
  const CGuiTabRecord& tab = Tab(index);
  QRect text = rect.adjusted(4, 0, -4, 0);
  const QImage image = m_ImageList.Image(tab.nImage);
  // The icon is drawn only if it and a 2-pixel gap fit inside the rect inset by 4. The text then
  // starts after it.
  if (!image.isNull() && image.width() + 2 < text.width()) {
    painter.drawImage(text.left(), rect.top() + (rect.height() - image.height()) / 2, image);
    text.setLeft(text.left() + image.width() + 2);
  }
  const bool selected = index == m_nSel;
  painter.setFont(selected ? m_fontBold : m_fontNormal);
  painter.setPen(selected ? QColor(Qt::black) : kDimText);
  const QFontMetrics metrics(painter.font());
  painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, CutText(metrics, tab.strText, text.width()));
}

// The flat style frames only the selected tab in black. It puts a short divider, inset 3 from top
// and bottom, on every other tab's right edge, except the tab just left of the selection, whose
// right edge lies against the selected tab's frame.
void CGuiTabWnd::DrawTabs(QPainter& painter) {
  const QColor border = GuiDrawLayer::GetBorderColor(m_nStyle);
  for (int i = 0; i < m_nTabs; ++i) {
    const QRect r = Tab(i).rect;
    DrawTabFace(painter, i, r);
    if (m_nStyle == kGuiStyleGradient) {
      painter.setPen(border);
      painter.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (i == m_nSel) {
      painter.setPen(Qt::black);
      painter.drawRect(r.adjusted(0, 0, -1, -1));
    } else if (i + 1 != m_nSel) {
      painter.setPen(border);
      painter.drawLine(r.right(), r.top() + 3, r.right(), r.bottom() - 3);
    }
    DrawTabContent(painter, i, r);
  }
}

void CGuiTabWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect client = ClientRect();
  // Returning here with no tabs keeps the Tab(0) calls below valid.
  if (m_nTabs == 0) {
    painter.fillRect(client, GuiDrawLayer::GetFaceColor(m_nStyle));
    return;
  }
  const QColor back = m_nStyle == kGuiStyleFlat ? GuiDrawLayer::GetFaceColor(kGuiStyleFlat) : GuiDrawLayer::MenuFaceTint();
  painter.fillRect(client, back);
  // All tabs share one row, so tab 0's rect gives the edge where the framed pane meets the tab
  // band.
  QRect pane = client;
  if (m_nTabsPos == 1)
    pane.setBottom(Tab(0).rect.top() - 1);
  else
    pane.setTop(Tab(0).rect.bottom() + 1);
  painter.setPen(GuiDrawLayer::GetBorderColor(m_nStyle));
  painter.drawRect(pane.adjusted(0, 0, -1, -1));
  // Clipping to TabArea keeps the slanted strip's scrolled tabs from painting under its buttons.
  painter.setClipRect(TabArea());
  DrawTabs(painter);
}

// ----------------------------------------------------------- GuiTabbedButton

GuiTabbedButton::GuiTabbedButton(QWidget* parent) : CGuiToolButton(parent) {
  setObjectName("GuiTabbedButton");
  SetColor(GuiDrawLayer::MenuFaceTint());
  // Held down, the button emits Command on every tick; the clicked signal adds one more on
  // release.
  connect(&m_repeat, &QTimer::timeout, this, &GuiTabbedButton::Tick);
  connect(this, &QAbstractButton::clicked, this, [this] { emit Command(plat::ControlId(this)); });
}

void GuiTabbedButton::changeEvent(QEvent* event) {
  CGuiToolButton::changeEvent(event);
  // The strip's tint, where a plain tool button takes the light face tint again.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
    SetColor(GuiDrawLayer::MenuFaceTint());
}

void GuiTabbedButton::mousePressEvent(QMouseEvent* event) {
  CGuiToolButton::mousePressEvent(event);
  // Repeating starts only on a left press over an enabled button, every m_nPeriod milliseconds (50
  // by default).
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  m_bRepeat = true;
  m_repeat.start(m_nPeriod);
}

void GuiTabbedButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) StopRepeat();
  CGuiToolButton::mouseReleaseEvent(event);
}

void GuiTabbedButton::Tick() {
  // A tick repeats only while the pointer is over the enabled button. Once off it, the repeat
  // stops for the rest of the press, even if the pointer comes back.
  if (isEnabled() && rect().contains(mapFromGlobal(QCursor::pos()))) {
    emit Command(plat::ControlId(this));
    return;
  }
  StopRepeat();
}

void GuiTabbedButton::StopRepeat() {
  m_bRepeat = false;
  m_repeat.stop();
}

// ---------------------------------------------------------------- CGuiTabbed

CGuiTabbed::CGuiTabbed(QWidget* parent) : CGuiTabWnd(parent) {
  // Building this strip sets the global visual style to flat.
  g_nVisualStyle = kGuiStyleFlat;
  // The glyph bitmap is cut into 9-pixel-wide icons with magenta transparent; the kIcon indices
  // pick the buttons' icons from it.
  m_img.Create(kGuiGlyphBitmap, 9, 11, qRgb(255, 0, 255));
  auto makeButton = [this](int id, int icon, const QString& tip) {
    auto* button = new GuiTabbedButton(this);
    plat::SetControlId(button, id);
    button->SetIcon(m_img.ExtractIcon(icon));
    button->SetToolTip(tip);
    connect(button, &GuiTabbedButton::Command, this, &CGuiTabbed::OnCommand);
    return button;
  };
  m_toLeft = makeButton(kGuiTabScrollLeftCommand, kIconScrollLeft, "Scroll Left");
  m_toRight = makeButton(kGuiTabScrollRightCommand, kIconScrollRight, "Scroll Right");
  m_toClose = makeButton(kGuiTabCloseCommand, kIconClose, "Close");
  m_combo = new CGuiComboBoxExt(this);
  plat::SetControlId(m_combo, kGuiTabWindowListCommand);
  // The combo starts hidden; LayoutTabs places it and shows it only in window-list mode.
  m_combo->setGeometry(QRect(QPoint(1, 1), QPoint(100, 100)));
  m_combo->hide();
  // Entries are filled in tab order, so a picked entry's index is the tab's index.
  connect(m_combo, &QComboBox::activated, this, [this](int index) { SetCurSel(index); });

  m_nTabsPos = 0;
  // Mode 2 turns off both the hover tooltips and the equal-width squeeze, which only mode 0 has.
  m_nToolTipMode = 2;
  m_bMDIMode = true;
  m_bNotifyParent = false;
}

void CGuiTabbed::SetWindowListMode(bool on) {
  m_bWindowList = on;
  RecalLayout();
}

QRect CGuiTabbed::TabArea() const {
  QRect area = ClientRect();
  const QWidget* first = m_bWindowList ? static_cast<const QWidget*>(m_combo) : m_toLeft;
  // The area ends 2 pixels left of the leftmost control: the combo in window-list mode, else the
  // scroll-left button.
  area.setRight(first->geometry().left() - 2);
  return area;
}

void CGuiTabbed::LayoutTabs() {
  const QRect client = ClientRect();
  // Buttons are 4 pixels shorter than a tab and centred in its band. They are laid right to left,
  // close then scroll right then scroll left, each kButtonWidth wide, ending 2 pixels in from the
  // right.
  const int h = TabHeight() - 4;
  const int y = client.top() + (TabHeight() - h) / 2;
  const int right = client.left() + client.width() - 2;
  if (m_bWindowList) {
    m_combo->setGeometry(right - 100, client.top(), 100, m_combo->sizeHint().height());
  } else {
    m_toClose->setGeometry(right - kButtonWidth, y, kButtonWidth, h);
    m_toRight->setGeometry(right - 2 * kButtonWidth, y, kButtonWidth, h);
    m_toLeft->setGeometry(right - 3 * kButtonWidth, y, kButtonWidth, h);
  }
  m_combo->setVisible(m_bWindowList);
  for (GuiTabbedButton* b : {m_toLeft, m_toRight, m_toClose}) b->setVisible(!m_bWindowList);

  // Tabs keep their natural widths and shift by the scroll offset; this strip never squeezes them.
  int x = client.left() + 4 + m_nDif;
  int total = 0;
  for (int i = 0; i < m_nTabs; ++i) {
    const int width = TabWidth(i);
    m_arrTabs[static_cast<size_t>(i)]->rect = QRect(x, client.top(), width, TabHeight());
    x += width;
    total += width;
  }
  const QRect area = TabArea();
  // Scrolling left is possible only after scrolling right. Scrolling right is possible while the
  // tabs overflow the area and the last tab ends past a point 20 pixels short of its right edge.
  m_toLeft->setEnabled(m_nDif < 0);
  m_toRight->setEnabled(total > area.width() && x > area.right() - 20);

  if (m_bWindowList) {
    // Signals are blocked while the list is rebuilt, so the refill reports no index changes to
    // listeners.
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    for (const auto& tab : m_arrTabs) m_combo->addItem(tab->strText);
    // -1 leaves the combo empty when there are no tabs.
    m_combo->setCurrentIndex(m_nTabs > 0 ? m_nSel : -1);
  }
}

void CGuiTabbed::OnCommand(int id) {
  switch (id) {
    // From 0, in steps of ten, the offset stays a multiple of ten, so the left button, enabled
    // only below zero, stops it at exactly 0.
    case kGuiTabScrollLeftCommand: m_nDif += 10; break;
    case kGuiTabScrollRightCommand: m_nDif -= 10; break;
    default: return;  // closing belongs to the MDI strip
  }
  RecalLayout();
}

void CGuiTabbed::DrawTabs(QPainter& painter) {
  const QColor border = GuiDrawLayer::GetBorderColor(m_nStyle);
  // The selected tab last, so its slanted edges lie over its neighbours'.
  std::vector<int> order;
  for (int i = 0; i < m_nTabs; ++i)
    if (i != m_nSel) order.push_back(i);
  // With no tabs m_nSel is 0, which is not below m_nTabs, so nothing is drawn.
  if (m_nSel < m_nTabs) order.push_back(m_nSel);
  for (const int i : order) {
    const QRect r = Tab(i).rect;
    // Example: a 19-pixel tab gives a slant of 6, so its bottom edge reaches 6 pixels past each
    // side.
    const int slant = r.height() / 3;  // one pixel out every three rows
    const QRect face = r.adjusted(-slant, 0, slant, 0);
    const QPolygon shape({QPoint(r.left(), r.top()), QPoint(r.right(), r.top()), QPoint(face.right(), r.bottom()),
                          QPoint(face.left(), r.bottom())});
    painter.save();
    QPainterPath clip;
    clip.addPolygon(shape);
    clip.closeSubpath();
    // The trapezoid clip trims the rectangular fill to the slanted shape; restore drops the clip
    // again before the outline is drawn.
    painter.setClipPath(clip, Qt::IntersectClip);
    if (m_nStyle == kGuiStyleGradient || i == m_nSel) {
      // Copied row by row, one pixel further out per step, as the slant needs.
      DrawTabFace(painter, i, face);
    } else {
      painter.fillRect(face, GuiDrawLayer::MenuFaceTint());
    }
    painter.restore();
    painter.setPen(m_nStyle == kGuiStyleFlat && i == m_nSel ? QColor(Qt::black) : border);
    // The open polyline traces the top, the right slant and the bottom; the left slant is not
    // stroked.
    painter.drawPolyline(shape.constData(), 4);
    DrawTabContent(painter, i, r);
  }
}

// Emits the request, then has the nearest enclosing CGuiDockArea lay out again; ancestors above
// that one are not visited.
void CGuiTabWnd::RecalcParentFrame() {
  emit RecalcLayoutRequested();
  for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget())
    if (auto* frame = qobject_cast<CGuiDockArea*>(parent)) {
      frame->RecalcLayout();
      return;
    }
}
