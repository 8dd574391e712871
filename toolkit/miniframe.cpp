#include "toolkit/miniframe.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "toolkit/colors.h"
#include "toolkit/docbar.h"
#include "toolkit/dragtracker.h"

namespace {

constexpr int kFirstPaintMs = 100;
constexpr int kHoverMs = 100;
constexpr int kMaxTitle = 259;

// One-pixel frame inside the rectangle from (l, t) to (r, b), ends exclusive.
void FrameRect(QPainter& painter, int l, int t, int r, int b, const QColor& colour) {
  if (r <= l || b <= t) return;
  painter.fillRect(l, t, r - l, 1, colour);
  painter.fillRect(l, b - 1, r - l, 1, colour);
  painter.fillRect(l, t, 1, b - t, colour);
  painter.fillRect(r - 1, t, 1, b - t, colour);
}

}  // namespace

QFont GuiCaptionFont() {
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(11);
  font.setWeight(QFont::Bold);
  return font;
}

QWidget* GuiOwnerWindow(const QWidget* widget) {
  QWidget* window = widget ? widget->window() : nullptr;
  while (qobject_cast<CGuiMiniFrame*>(window) && window->parentWidget()) window = window->parentWidget()->window();
  return window;
}

bool GuiOwnerWindowActive(const QWidget* widget) {
  QWidget* const active = QApplication::activeWindow();
  return active && GuiOwnerWindow(active) == GuiOwnerWindow(widget);
}

// A tool window of its owner that never takes the keyboard: the owner's keys (the
// menu bar's Alt, F10, Alt+letter) keep working whatever is clicked on a floating bar.
CGuiMiniFrame::CGuiMiniFrame(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  if (parent) parent->installEventFilter(this);
  setMouseTracking(true);
  m_firstPaint.setSingleShot(true);
  m_firstPaint.setInterval(kFirstPaintMs);
  connect(&m_firstPaint, &QTimer::timeout, this, [this] { update(); });
  m_hover.setInterval(kHoverMs);
  connect(&m_hover, &QTimer::timeout, this, [this] { HoverTick(QCursor::pos()); });
}

CGuiMiniFrame::~CGuiMiniFrame() {
  if (m_pBar) m_pBar->removeEventFilter(this);
  // An owned frame goes with its owner, which owns the bar too; a frame without an
  // owner hands its bar back rather than deleting it.
  if (m_pBar && !parentWidget() && m_pBar->parentWidget() == this) {
    m_pBar->hide();
    m_pBar->setParent(nullptr);
  }
}

bool CGuiMiniFrame::Create(unsigned barStyle) {
  Q_UNUSED(barStyle);
  m_btnClose.SetData(6, QStringLiteral("Close"));
  m_btnClose.LoadGlyphs(1192, 9, 10, qRgb(255, 0, 255));
  m_btnClose.SetImageListMode(true);
  m_firstPaint.start();
  return true;
}

CGuiMiniFrame* CGuiMiniFrame::FrameOf(const CGuiBar* bar) {
  return bar ? qobject_cast<CGuiMiniFrame*>(bar->parentWidget()) : nullptr;
}

CGuiMiniFrame* CGuiMiniFrame::FloatBar(CGuiBar* bar, QPoint topLeft, unsigned style) {
  CGuiMiniFrame* frame = FrameOf(bar);
  QWidget* owner = bar->window() != bar ? bar->window() : nullptr;
  if (bar->DockBar()) bar->DockBar()->RemoveControlBar(bar);
  if (!frame) {
    frame = new CGuiMiniFrame(owner);
    frame->Create(style);
  }
  bar->SetBarStyle((bar->BarStyle() & ~kCbrsAlignAny) | style | kCbrsFloating);
  const QSize size = bar->CalcDynamicLayout(-1, (style & kCbrsOrientHorz) ? kLmHorz | kLmMruWidth : kLmMruWidth);
  frame->HoldBar(bar);
  frame->setGeometry(QRect(topLeft, size.grownBy(kGuiMiniFrameBorders)));
  bar->show();
  // An owner not shown yet shows the frame with it (eventFilter).
  if (!owner || owner->isVisible()) frame->show();
  return frame;
}

void CGuiMiniFrame::HoldBar(CGuiBar* bar) {
  if (m_pBar == bar) return;
  if (m_pBar) m_pBar->removeEventFilter(this);
  m_pBar = bar;
  // A docking pane's content may want the keyboard; its frame may take it.
  if (bar->Kind() == GuiBarKind::ControlBar && KeepsKeysWithOwner()) {
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
  if (bar->parentWidget() != this) bar->setParent(this);
  bar->setGeometry(ClientRect());
  bar->installEventFilter(this);
  DecideContent();
  RecalcLayout();
}

void CGuiMiniFrame::RecalcLayout() {
  if (m_bInLayout) return;
  m_bInLayout = true;
  if (m_pBar) {
    m_pBar->setGeometry(ClientRect());
    setWindowTitle(m_pBar->windowTitle().left(kMaxTitle));
  }
  m_rcClose = CloseButtonRect();
  m_bInLayout = false;
  update();
}

QRect CGuiMiniFrame::ClientRect() const { return rect().marginsRemoved(kGuiMiniFrameBorders); }

void CGuiMiniFrame::DecideContent() {
  if (!m_pBar || m_nContent != -1) return;
  switch (m_pBar->Kind()) {
    case GuiBarKind::ToolBar:
      m_bToolBar = true;  // the content stays unknown, as the decision is repeated
      break;
    case GuiBarKind::ControlBar:
      m_nContent = 1;
      break;
    default:
      m_nContent = 0;
      m_bMenuBar = m_pBar->Kind() == GuiBarKind::MenuBar || m_pBar->BarId() == kGuiMenuBarId;
      break;
  }
  update();
}

int CGuiMiniFrame::HitTest(const QPoint& p) const {
  if (!rect().contains(p)) return kHitNowhere;
  if (!m_bMenuBar && m_rcClose.contains(p)) return kHitClose;
  const QMargins& b = kGuiMiniFrameBorders;
  if (p.x() < b.left()) return kHitLeft;
  if (p.x() >= width() - b.right()) return kHitRight;
  if (p.y() < b.bottom()) return kHitTop;  // the top border is as thick as the others
  if (p.y() >= height() - b.bottom()) return kHitBottom;
  if (p.y() < b.top()) return kHitCaption;
  return kHitClient;
}

void CGuiMiniFrame::SetCloseState(int state) {
  m_nCloseState = state;
  if (state == CGuiCaptionButton::Normal)
    m_hover.stop();
  else if (!m_hover.isActive())
    m_hover.start();
  update();
}

void CGuiMiniFrame::HideBar() {
  if (m_pBar) m_pBar->hide();  // the frame follows its bar (eventFilter)
  else hide();
}

void CGuiMiniFrame::NcMouseMove(int hit) {
  if (m_nCloseState == CGuiCaptionButton::Normal && hit == kHitClose) SetCloseState(CGuiCaptionButton::Hot);
}

void CGuiMiniFrame::NcButtonDown(int hit, const QPoint& globalPos) {
  if (hit == kHitClose) {
    SetCloseState(CGuiCaptionButton::Pressed);
    if (m_bToolBar) {
      SetCloseState(CGuiCaptionButton::Normal);
      HideBar();
    }
    return;
  }
  setCursor(Qt::SizeAllCursor);
  update();
  // A floating toolbar is moved by its caption and never sized by its borders.
  if (m_bToolBar && hit != kHitCaption) return;
  CGuiDockContext* context = m_pBar ? m_pBar->DockContext() : nullptr;
  if (!context) return;
  if (hit == kHitCaption)
    context->StartDrag(globalPos);
  else if (hit >= kHitLeft && hit <= kHitBottom)
    context->StartResize(hit, globalPos);
}

void CGuiMiniFrame::NcButtonUp(int hit) {
  const bool pressed = m_nCloseState == CGuiCaptionButton::Pressed;
  if (hit == kHitClose && (m_bToolBar || pressed)) {
    SetCloseState(CGuiCaptionButton::Normal);
    HideBar();
    return;
  }
  if (pressed) SetCloseState(CGuiCaptionButton::Normal);
  unsetCursor();
  update();
}

void CGuiMiniFrame::NcDoubleClick(int hit) {
  update();
  if (hit != kHitCaption || !m_pBar || !m_pBar->DockContext()) return;
  m_pBar->DockContext()->ToggleDocking();  // docks the bar again; the frame then goes
}

void CGuiMiniFrame::HoverTick(const QPoint& globalCursor) {
  if (m_nCloseState == CGuiCaptionButton::Normal) return;
  const QRect screenClose(mapToGlobal(m_rcClose.topLeft()), m_rcClose.size());
  if (!screenClose.contains(globalCursor)) SetCloseState(CGuiCaptionButton::Normal);
}

bool CGuiMiniFrame::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::WindowActivate:
      // Activated all the same (a window manager that focuses any clicked window):
      // the owner gets it back.
      if (KeepsKeysWithOwner() && parentWidget() && !QApplication::activePopupWidget())
        parentWidget()->window()->activateWindow();
      DecideContent();
      update();
      break;
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
      DecideContent();
      update();
      break;
    case QEvent::Resize:
      RecalcLayout();
      break;
    default:
      break;
  }
  return QWidget::event(e);
}

bool CGuiMiniFrame::eventFilter(QObject* watched, QEvent* e) {
  // A tool window goes when its owner hides and does not come back by itself.
  // Shown once the owner is on the screen, so that it stacks above it.
  if (watched == parentWidget() && e->type() == QEvent::Show && m_pBar && !m_pBar->isHidden())
    QTimer::singleShot(0, this, [this] {
      if (!m_pBar || m_pBar->isHidden()) return;
      show();
      raise();
    });
  if (watched == m_pBar) {
    switch (e->type()) {
      case QEvent::ParentChange:
        if (m_pBar->parentWidget() != this) {
          // Docked again: the frame is not needed any more.
          m_pBar->removeEventFilter(this);
          m_pBar = nullptr;
          m_hover.stop();
          hide();
          deleteLater();
        }
        break;
      case QEvent::HideToParent:
        hide();
        break;
      case QEvent::ShowToParent:
        if (!parentWidget() || parentWidget()->isVisible()) show();
        break;
      case QEvent::WindowTitleChange:
        RecalcLayout();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void CGuiMiniFrame::childEvent(QChildEvent* e) {
  if (e->type() == QEvent::ChildRemoved && m_pBar && e->child() == static_cast<QObject*>(m_pBar)) {
    // Docked again or deleted: the frame is not needed any more.
    m_pBar->removeEventFilter(this);
    m_pBar = nullptr;
    m_hover.stop();
    hide();
    deleteLater();
  }
  QWidget::childEvent(e);
}

void CGuiMiniFrame::closeEvent(QCloseEvent* e) {
  // Closed with its owner (after the owner hid): the frame goes and the bar stays as
  // the user left it, to show again with the owner; the menu bar's frame too, or it
  // would stay on the screen and keep the program running.
  if (parentWidget() && !parentWidget()->isVisible()) {
    hide();
    e->accept();
    return;
  }
  // The menu bar is the way to every command: its frame cannot be closed.
  if (m_bMenuBar || (m_pBar && m_pBar->Kind() == GuiBarKind::MenuBar)) {
    e->ignore();
    return;
  }
  HideBar();
  e->accept();  // hidden, not destroyed
}

void CGuiMiniFrame::mouseMoveEvent(QMouseEvent* e) {
  const int hit = HitTest(e->position().toPoint());
  NcMouseMove(hit);
  if (m_bToolBar && hit != kHitCaption && hit != kHitClose) unsetCursor();
  QWidget::mouseMoveEvent(e);
}

void CGuiMiniFrame::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    NcButtonDown(HitTest(e->position().toPoint()), e->globalPosition().toPoint());
  else
    QWidget::mousePressEvent(e);
}

void CGuiMiniFrame::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    NcButtonUp(HitTest(e->position().toPoint()));
  else
    QWidget::mouseReleaseEvent(e);
}

void CGuiMiniFrame::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton)
    NcDoubleClick(HitTest(e->position().toPoint()));
  else
    QWidget::mouseDoubleClickEvent(e);
}

void CGuiMiniFrame::leaveEvent(QEvent* e) {
  unsetCursor();
  QWidget::leaveEvent(e);
}

// ---------------------------------------------------------------------------- paint

QRect CGuiMiniFrame::CloseButtonRect() const {
  return QRect(QPoint(width() - 20, 4), QPoint(width() - 4 - 1, 4 + kGuiSmallCaptionHeight - 1));
}

QRect CGuiMiniFrame::CaptionTextRect() const {
  const QRect k = ClientRect();
  // R of the caption drawing, already shrunk by its frame.
  return QRect(QPoint(k.left() - 1 + 1, 3 + 1), QPoint(k.right() + 2 - 1, k.bottom() + 2 - 1));
}

QString CGuiMiniFrame::VisibleTitle() const {
  const QFontMetrics metrics(GuiCaptionFont());
  const int limit = CaptionTextRect().width() - 10;
  QString title = windowTitle();
  while (!title.isEmpty() && metrics.horizontalAdvance(title) > limit) title.chop(1);
  return title;
}

void CGuiMiniFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool pane = m_nContent == 1;
  painter.fillRect(rect(), pane ? GuiDrawLayer::GetFaceColor(g_nVisualStyle)
                                : GuiDrawLayer::GetBorderColor(g_nVisualStyle));
  const QRect k = ClientRect();
  if (!pane)
    FrameRect(painter, k.left() - 1, k.top() - 1, k.right() + 2, k.bottom() + 2,
              GuiDrawLayer::SysButtonHighlight());
  DrawCaption(painter, k);
}

void CGuiMiniFrame::DrawCaption(QPainter& painter, const QRect& k) {
  const QColor face = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
  int l = k.left() - 1, t = 3, r = k.right() + 1 + 2, b = k.bottom() + 1 + 2;
  FrameRect(painter, l, t, r, b, face);
  FrameRect(painter, l + 2, t + kGuiSmallCaptionHeight + 1, r - 1, b - 1, face);
  ++l, ++t, --r, --b;

  if (r - l > 0) {
    painter.setFont(GuiCaptionFont());
    painter.setPen(GuiDrawLayer::ShadowTint());
    painter.drawText(l + 3, 6 + painter.fontMetrics().ascent(), VisibleTitle());
  }

  m_rcClose = CloseButtonRect();
  if (m_bMenuBar) return;
  const QColor background = m_nCloseState == CGuiCaptionButton::Hot       ? GuiDrawLayer::HighlightTintLight()
                            : m_nCloseState == CGuiCaptionButton::Pressed ? GuiDrawLayer::HighlightTintMedium()
                                                                          : GuiDrawLayer::GetBorderColor(g_nVisualStyle);
  m_btnClose.Paint(painter, m_nCloseState, m_rcClose, background);
}
