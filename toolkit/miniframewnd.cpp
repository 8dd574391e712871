/*
 * Carries a hosted window in a drop-down under a toolbar button and turns the drop-down into a
 * small floating window on a grip click. Create moves the hosted window into the frame and filters
 * its events. GripRect, CloseRect and HostedRect all depend on m_bTornOff, so TearOff must set the
 * flag before it resizes and calls PlaceHosted. Every close runs closeEvent, which hands the
 * hosted window back to its owner once. The destructor does the same when the hosted window is
 * still a child.
 */
#include "toolkit/miniframewnd.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "toolkit/colors.h"
#include "toolkit/miniframe.h"

CGuiMiniFrameWnd::CGuiMiniFrameWnd() : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
  // Any close, including the one of a failed Create, deletes the frame, so callers must not keep
  // using it afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("CGuiMiniFrameWnd"));
  setCursor(Qt::ArrowCursor);
  m_btnClose.SetData(6, QStringLiteral("Close"));
  m_btnClose.LoadGlyphs(1192, 9, 10, qRgb(255, 0, 255));
  m_btnClose.SetImageListMode(true);
  m_firstPaint.setSingleShot(true);
  m_firstPaint.setInterval(100);
  // One repaint 100 ms after Create starts the timer.
  connect(&m_firstPaint, &QTimer::timeout, this, [this] { update(); });
}

CGuiMiniFrameWnd::~CGuiMiniFrameWnd() {
  // The hosted window is still a child here only when the frame is destroyed without closeEvent
  // having run. The QPointer is null when the hosted window was deleted first.
  if (m_hosted && m_hosted->parentWidget() == this) {
    m_hosted->removeEventFilter(this);
    m_hosted->hide();
    m_hosted->setParent(m_owner);
  }
}

bool CGuiMiniFrameWnd::Create(QWidget* owner, QWidget* hosted, const QRect& buttonRect) {
  // A visible hosted window is not taken over; the frame closes itself instead.
  if (!hosted || hosted->isVisible()) {
    close();
    return false;
  }
  m_owner = owner;
  m_hosted = hosted;
  hosted->setParent(this);
  hosted->installEventFilter(this);
  // Example: a 200x100 hosted window gives a 203x112 frame, adding 3 border pixels and the 9-pixel
  // grip. Its top sits one pixel below the button's bottom edge.
  const QSize size = hosted->size() + QSize(3, 3 + kGripHeight);
  setGeometry(QRect(buttonRect.bottomLeft() + QPoint(0, 1), size));
  PlaceHosted();
  hosted->show();
  show();
  m_firstPaint.start();
  return true;
}

// Empty once torn off, so the strip no longer tears anything off.
QRect CGuiMiniFrameWnd::GripRect() const { return m_bTornOff ? QRect() : QRect(0, 0, width(), kGripHeight); }

QRect CGuiMiniFrameWnd::CloseRect() const {
  const int top = m_bTornOff ? 3 : 0;
  // Untorn, the button covers the right end of the grip strip. Torn off, it is a 14x14 square 3
  // pixels down in the 19-pixel caption.
  const int height = m_bTornOff ? kCaptionHeight - 5 : kGripHeight;
  return QRect(width() - 18, top, 14, height);
}

QRect CGuiMiniFrameWnd::HostedRect() const {
  const int top = m_bTornOff ? kCaptionHeight : kGripHeight;
  // For the 203x112 frame this is (1, 10, 200, 100), the hosted size again. Torn off with 122
  // pixels of height it is (1, 20, 200, 100).
  return QRect(1, top + 1, width() - 3, height() - top - 3);
}

void CGuiMiniFrameWnd::PlaceHosted() {
  if (m_hosted) m_hosted->setGeometry(HostedRect());
}

void CGuiMiniFrameWnd::TearOff() {
  if (m_bTornOff) return;
  m_bTornOff = true;
  const QRect g = geometry();
  // A small movable tool window with a caption in place of the grip strip.
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  // Growing by 10 pixels (19 minus 9) keeps the hosted size under the taller caption. show() is
  // needed because changing window flags hides the widget.
  setGeometry(QRect(g.topLeft(), g.size() + QSize(0, kCaptionHeight - kGripHeight)));
  PlaceHosted();
  show();
  update();
}

bool CGuiMiniFrameWnd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_hosted && !m_bTornOff && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The hosted window takes the release first; the drop-down then goes.
    QTimer::singleShot(0, this, [this] { close(); });
  }
  // The release is not consumed, so the hosted window still handles it.
  return QWidget::eventFilter(watched, event);
}

void CGuiMiniFrameWnd::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  // A popup also receives presses outside its own rectangle.
  if (!rect().contains(pos) && !m_bTornOff) {
    close();  // a click elsewhere ends the drop-down
    return;
  }
  // Tested before the grip because, untorn, the close button lies inside the grip strip. A press
  // there arms the button instead of tearing off.
  if (CloseRect().contains(pos)) {
    m_nCloseState = CGuiCaptionButton::Pressed;
    update();
    return;
  }
  if (GripRect().contains(pos)) {
    TearOff();
    return;
  }
  // A press elsewhere in the torn-off caption hands the move to the window system.
  if (m_bTornOff && pos.y() < kCaptionHeight && windowHandle()) windowHandle()->startSystemMove();
}

void CGuiMiniFrameWnd::mouseReleaseEvent(QMouseEvent* event) {
  // The frame closes only when the press began on the close button and the release is still over
  // it. Otherwise the button just returns to normal.
  const bool pressed = m_nCloseState == CGuiCaptionButton::Pressed;
  m_nCloseState = CGuiCaptionButton::Normal;
  if (event->button() == Qt::LeftButton && pressed && CloseRect().contains(event->position().toPoint())) {
    close();
    return;
  }
  update();
  // Untorn, a left release inside the frame but outside the grip closes the drop-down.
  if (!m_bTornOff && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
      !GripRect().contains(event->position().toPoint()))
    close();
}

void CGuiMiniFrameWnd::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CGuiMiniFrameWnd::closeEvent(QCloseEvent* event) {
  // m_bClosing makes the hand-back happen only once. The hosted window goes back hidden and
  // without the filter.
  if (!m_bClosing && m_hosted) {
    m_bClosing = true;
    m_hosted->removeEventFilter(this);
    m_hosted->hide();
    m_hosted->setParent(m_owner);
  }
  event->accept();
}

void CGuiMiniFrameWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), GuiDrawLayer::GetBorderColor(g_nVisualStyle));
  painter.fillRect(rect().adjusted(1, 1, -1, -1), GuiDrawLayer::GetFaceColor(g_nVisualStyle));
  if (!m_bTornOff) {
    // Two small raised marks in the middle of the grip strip.
    const int x = width() / 2 - 6;
    for (int i = 0; i < 2; ++i) {
      const QRect mark(x + i * 8, 3, 5, 3);
      painter.fillRect(mark, GuiDrawLayer::SysButtonHighlight());
      painter.fillRect(mark.right(), mark.top(), 1, mark.height(), GuiDrawLayer::SysShadow());
      painter.fillRect(mark.left(), mark.bottom(), mark.width(), 1, GuiDrawLayer::SysShadow());
    }
  } else {
    // The caption as the floating frame draws it: the title cut to fit, no ellipsis.
    painter.setFont(GuiCaptionFont());
    painter.setPen(GuiDrawLayer::ShadowTint());
    QString title = m_hosted ? m_hosted->windowTitle() : windowTitle();
    const QFontMetrics metrics(painter.font());
    while (!title.isEmpty() && metrics.horizontalAdvance(title) > width() - 30) title.chop(1);
    painter.drawText(4, 4 + metrics.ascent(), title);
  }
  // The button's background takes the highlight tint only while it is pressed.
  const QColor background = m_nCloseState == CGuiCaptionButton::Pressed ? GuiDrawLayer::HighlightTintMedium()
                                                                        : GuiDrawLayer::GetFaceColor(g_nVisualStyle);
  m_btnClose.Paint(painter, m_nCloseState, CloseRect(), background);
}
