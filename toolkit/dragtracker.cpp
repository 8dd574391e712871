/*
 * Runs the modal drag and resize of a toolkit bar. StartDrag or StartResize records the bar's
 * sizes as global rectangles. Track then grabs mouse and keyboard and spins a local event loop.
 * Meanwhile the application event filter turns moves into Move or Stretch, keys into OnKey, and
 * the left release into EndDrag or EndResize. Move asks DockingTest and CanDock which dock bar the
 * dragged rectangles fall on, and DrawDragRect shows the outcome as a ring on a separate top-level
 * window. State lives in members between calls: InitLoop must set the styles before the first
 * DockingTest, and every end or cancel resets m_bFirstDraw and m_bFirstShow.
 */
#include "toolkit/dragtracker.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "toolkit/docbar.h"

namespace {

constexpr int kFrameThickness = 3;  // system frame width (4) less 1, both ways

bool IsHorzStyle(unsigned style) { return (style & kCbrsOrientHorz) != 0; }
bool IsVertStyle(unsigned style) { return (style & kCbrsOrientVert) != 0; }

// The widget's top-left mapped to the screen with its size, so rectangles of widgets in different
// windows compare directly.
QRect GlobalRect(const QWidget* widget) {
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The bounding rectangle of every screen, which Stretch uses to refuse a frame dragged wholly off
// the desktop.
QRect DesktopRect() {
  QRect desk;
  for (QScreen* screen : QGuiApplication::screens()) desk |= screen->geometry();
  return desk;
}

}  // namespace

// The drag frame: a half-tone ring on a window of its own above everything, in place
// of drawing on the locked desktop.
class CGuiDragFeedback : public QWidget {
public:
  // A frameless, always-on-top tool window that ignores the mouse and is not activated, so the bar
  // keeps the grab and the focus.
  CGuiDragFeedback()
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("CGuiDragFeedback");
  }
  void ShowFrame(const QRect& globalRect, int thickness) {
    setGeometry(globalRect);
    const QRect local(QPoint(0, 0), globalRect.size());
    // The mask keeps only a ring thickness pixels wide. For example, a 200x100 rectangle with
    // thickness 3 keeps the band around a 194x94 hole, so whatever lies inside stays visible.
    setMask(QRegion(local).subtracted(QRegion(local.adjusted(thickness, thickness, -thickness, -thickness))));
    show();
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // White under a black Dense4Pattern brush gives the half-tone checker whatever lies beneath.
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
  }
};

CGuiDockContext::CGuiDockContext(CGuiBar* bar, IGuiDockFrame* frame) : m_pBar(bar), m_pFrame(frame) {}

// Ends a loop still running and drops the application filter so no event reaches a destroyed
// object. The feedback window has no parent, so it is deleted here.
CGuiDockContext::~CGuiDockContext() {
  if (m_pLoop) m_pLoop->exit();
  qApp->removeEventFilter(this);
  delete m_pFeedback;
}

QRect CGuiDockContext::FeedbackRect() const {
  // Empty when no feedback window exists or it is hidden, as after DrawDragRect(true).
  return m_pFeedback && m_pFeedback->isVisible() ? m_pFeedback->geometry() : QRect();
}

QWidget* CGuiDockContext::FeedbackWidget() const { return m_pFeedback; }

// ---------------------------------------------------------------------- docking test

unsigned CGuiDockContext::CanDock(const QRect& rect, unsigned dockStyle, CGuiDockBarBase** out) const {
  // Answers for the first visible dock bar allowing this alignment that the rectangle meets,
  // either through a bar docked on it or through its own rectangle. Once one matches, later dock
  // bars are never looked at.
  if (out) *out = nullptr;
  const bool toolBarLike = m_pBar->IsToolBarLike();
  for (CGuiDockBarBase* dockBar : m_pFrame->DockBars()) {
    if (!dockBar->isVisible() || !(dockBar->BarStyle() & dockStyle & kCbrsAlignAny)) continue;
    CGuiDockBarBase* target = nullptr;
    bool found = false;
    for (CGuiBar* docked : dockBar->DockedBars()) {
      if (rect.intersects(GlobalRect(docked))) {
        // A toolbar-like bar may not drop onto a control bar. This ends the whole search with 0
        // instead of trying the next dock bar.
        if (toolBarLike && docked->Kind() == GuiBarKind::ControlBar) return 0;
        target = dockBar;
        found = true;
        break;
      }
    }
    if (!found) {
      QRect own = GlobalRect(dockBar);
      // An empty dock bar can be zero wide or high; widening it to 1 lets a rectangle still meet
      // it.
      if (own.width() == 0) own.setWidth(1);
      if (own.height() == 0) own.setHeight(1);
      if (!rect.intersects(own)) continue;
      // Toolbar-like bars land only on edge dock bars, control bars only on the others.
      if (!dockBar->IsEdge() && toolBarLike) return 0;
      if (dockBar->IsEdge() && m_pBar->Kind() == GuiBarKind::ControlBar) return 0;
      target = dockBar;
    }
    if (out) *out = target;
    // The alignment bits shared by the dock bar and the requested style, plus the float-multi bit
    // when both carry it.
    return target->BarStyle() & dockStyle & (kCbrsAlignAny | kCbrsFloatMulti);
  }
  return 0;
}

unsigned CGuiDockContext::DockingTest() const {
  // Tries the current orientation first, flipped while Shift is held. It tests the matching drag
  // rectangle with the other orientation bit cleared from the dock style.
  bool horz = IsHorzStyle(m_dwStyle);
  if (m_bFlip) horz = !horz;
  unsigned dock = 0;
  if (horz && IsHorzStyle(m_dwDockStyle))
    dock = CanDock(m_rectDragHorz, m_dwDockStyle & ~kCbrsOrientVert, nullptr);
  else if (IsVertStyle(m_dwDockStyle))
    dock = CanDock(m_rectDragVert, m_dwDockStyle & ~kCbrsOrientHorz, nullptr);
  // With Shift held there is no fallback to the other orientation.
  if (!m_bFlip) {
    // The other orientation counts only when both rectangles agree.
    if (dock == 0 && IsHorzStyle(m_dwDockStyle)) {
      const unsigned curr = CanDock(m_rectDragVert, m_dwDockStyle & ~kCbrsOrientVert, nullptr);
      dock = CanDock(m_rectDragHorz, m_dwDockStyle & ~kCbrsOrientVert, nullptr);
      // Both rectangles are tested against the same dock style, so the result stands only when
      // both give the same alignment bits.
      dock = dock == curr ? dock : 0;
    }
    if (dock == 0 && IsVertStyle(m_dwDockStyle)) {
      const unsigned curr = CanDock(m_rectDragHorz, m_dwDockStyle & ~kCbrsOrientHorz, nullptr);
      dock = CanDock(m_rectDragVert, m_dwDockStyle & ~kCbrsOrientHorz, nullptr);
      dock = dock == curr ? dock : 0;
    }
  }
  return dock;
}

// ---------------------------------------------------------------------------- drag

void CGuiDockContext::InitLoop() {
  // Lets windows handle their pending update requests before the loop starts reading events.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  m_dwDockStyle = m_pBar->DockStyle();
  // Only the current alignment bits, which IsHorzStyle later reads as the bar's orientation.
  m_dwStyle = m_pBar->BarStyle() & kCbrsAlignAny;
  m_rectLast = QRect();
  m_bFlip = false;
  m_bForceFrame = false;
  // Ctrl or Shift may be down before the press: no key event tells of them then.
  if (m_bDragging) TakeModifiers(QGuiApplication::queryKeyboardModifiers());
}

void CGuiDockContext::TakeModifiers(Qt::KeyboardModifiers modifiers) {
  // Shift flips only a bar whose dock style allows both orientations; Ctrl forces floating either
  // way.
  const bool both = IsHorzStyle(m_dwDockStyle) && IsVertStyle(m_dwDockStyle);
  m_bForceFrame = (modifiers & Qt::ControlModifier) != 0;
  m_bFlip = (modifiers & Qt::ShiftModifier) && both;
}

void CGuiDockContext::StartDrag(const QPoint& pt) {
  m_bDragging = true;
  InitLoop();
  const QRect r = GlobalRect(m_pBar);
  const unsigned style = m_pBar->BarStyle();
  m_ptLast = pt;
  // A dynamic bar is asked with length 0 for its docked horizontal, docked vertical and
  // recent-width floating sizes, all anchored at its present top-left.
  if (style & kCbrsSizeDynamic) {
    const QSize sizeHorz = m_pBar->CalcDynamicLayout(0, kLmHorz | kLmHorzDock);
    const QSize sizeVert = m_pBar->CalcDynamicLayout(0, kLmVertDock);
    const QSize sizeFloat = m_pBar->CalcDynamicLayout(0, kLmHorz | kLmMruWidth);
    m_rectDragHorz = QRect(r.topLeft(), sizeHorz);
    m_rectDragVert = QRect(r.topLeft(), sizeVert);
    m_rectFrameDragHorz = m_rectFrameDragVert = QRect(r.topLeft(), sizeFloat);
  } else if (style & kCbrsSizeFixed) {
    // A fixed bar floats at its docked sizes, so the frame rectangles start equal to the docked
    // ones.
    const QSize sizeHorz = m_pBar->CalcDynamicLayout(-1, kLmHorz | kLmHorzDock);
    const QSize sizeVert = m_pBar->CalcDynamicLayout(-1, kLmVertDock);
    m_rectFrameDragHorz = m_rectDragHorz = QRect(r.topLeft(), sizeHorz);
    m_rectFrameDragVert = m_rectDragVert = QRect(r.topLeft(), sizeVert);
  } else {
    // The other orientation is centred on the point across the bar's thickness.
    const bool horz = IsHorzStyle(m_dwStyle);
    const QSize size = m_pBar->CalcDynamicLayout(-1, horz ? kLmVertDock : (kLmHorz | kLmHorzDock));
    if (horz) {
      m_rectDragHorz = r;
      // For example, a horizontal bar 300x30 pressed at x=500 gets a vertical rectangle whose left
      // edge is 485.
      m_rectDragVert = QRect(QPoint(pt.x() - r.height() / 2, r.top()), size);
    } else {
      m_rectDragVert = r;
      m_rectDragHorz = QRect(QPoint(r.left(), pt.y() - r.width() / 2), size);
    }
    m_rectFrameDragHorz = m_rectDragHorz;
    m_rectFrameDragVert = m_rectDragVert;
  }
  // A floating bar sits inside a mini frame, so its rectangles gain those borders: 100x50 becomes
  // 108x75.
  m_rectFrameDragHorz = m_rectFrameDragHorz.marginsAdded(kGuiMiniFrameBorders);
  m_rectFrameDragVert = m_rectFrameDragVert.marginsAdded(kGuiMiniFrameBorders);

  // Set before Move so that it is current even before the first move.
  m_dwOverDockStyle = DockingTest();
  Move(pt);
  // The frame is laid out again before the loop and once more after the bar has been docked or
  // floated.
  m_pFrame->RecalcLayout();
  Track();
  m_pFrame->RecalcLayout();
}

void CGuiDockContext::Move(const QPoint& pt) {
  // All four rectangles follow the pointer's offset, keeping their distance from the cursor as at
  // the press.
  const QPoint offset = pt - m_ptLast;
  m_rectDragHorz.translate(offset);
  m_rectDragVert.translate(offset);
  m_rectFrameDragHorz.translate(offset);
  m_rectFrameDragVert.translate(offset);
  m_ptLast = pt;
  // Ctrl held means 0, so the floating frame is drawn.
  m_dwOverDockStyle = m_bForceFrame ? 0 : DockingTest();
  DrawDragRect();
}

QRect CGuiDockContext::FeedbackTarget() const {
  // A resize shows the frame's accepted size. A drag shows the docked rectangle of the orientation
  // found, or else the floating frame of the current orientation, flipped by Shift.
  if (!m_bDragging) return m_rectActualFrameSize;
  if (IsHorzStyle(m_dwOverDockStyle)) return m_rectDragHorz;
  if (IsVertStyle(m_dwOverDockStyle)) return m_rectDragVert;
  const bool horz = IsHorzStyle(m_dwStyle) != m_bFlip;
  return horz ? m_rectFrameDragHorz : m_rectFrameDragVert;
}

void CGuiDockContext::DrawDragRect(bool remove) {
  const QRect rect = FeedbackTarget();
  // The first call after a start draws nothing and the second only clears m_bFirstShow. So on a
  // drag the ring first appears at the second mouse move.
  if (m_bFirstDraw) {
    m_bFirstDraw = false;
  } else if (m_bFirstShow) {
    // Drawn and at once drawn again: the screen is unchanged.
    m_bFirstShow = false;
  } else if (remove) {
    // Hidden, not deleted: the window is reused by the next drag and deleted by the destructor.
    if (m_pFeedback) m_pFeedback->hide();
    m_rectLast = QRect();
  } else {
    // Made on first need and owned by the context, since it has no parent.
    if (!m_pFeedback) m_pFeedback = new CGuiDragFeedback;
    m_pFeedback->ShowFrame(rect, kFrameThickness);
    m_rectLast = rect;
  }
  if (m_pBar->window() != m_pBar) m_pBar->show();
}

void CGuiDockContext::EndDrag() {
  // Hides the feedback and releases both grabs before docking or floating moves the bar.
  CancelLoop();
  if (m_dwOverDockStyle != 0) {
    CGuiDockBarBase* dockBar = nullptr;
    // Tested again to get the dock bar itself, since DockingTest keeps only alignment bits.
    const QRect globalRect = (m_dwOverDockStyle & kCbrsOrientVert) ? m_rectDragVert : m_rectDragHorz;
    CanDock(globalRect, m_dwOverDockStyle, &dockBar);
    if (dockBar) {
      // The drop place is kept in the dock bar's coordinates, both as the remembered dock position
      // and as the place given to DockControlBar.
      const QRect local(dockBar->mapFromGlobal(globalRect.topLeft()), globalRect.size());
      m_pBar->m_nMRUDockId = dockBar->DockId() & 0xFFFF;
      m_pBar->m_rectMRUDockPos = local;
      m_pFrame->DockControlBar(m_pBar, dockBar, &local);
      m_pFrame->RecalcLayout();
    }
  } else {
    const bool horz = IsHorzStyle(m_dwStyle) != m_bFlip;
    // Floating remembers a top or left alignment by orientation, the float-multi bit if the dock
    // style has it, and the frame rectangle's top-left.
    m_pBar->m_dwMRUFloatStyle = (horz ? kCbrsAlignTop : kCbrsAlignLeft) | (m_dwDockStyle & kCbrsFloatMulti);
    m_pBar->m_ptMRUFloatPos = (horz ? m_rectFrameDragHorz : m_rectFrameDragVert).topLeft();
    m_pFrame->FloatControlBar(m_pBar, m_pBar->m_ptMRUFloatPos, m_pBar->m_dwMRUFloatStyle);
  }
  // The next drag or resize again skips its first two draws.
  m_bFirstDraw = m_bFirstShow = true;
}

// -------------------------------------------------------------------------- resize

void CGuiDockContext::StartResize(int hitTest, const QPoint& pt) {
  // Not dragging, so InitLoop reads no modifiers and FeedbackTarget shows the frame rectangle.
  m_bDragging = false;
  InitLoop();
  const QSize size = m_pBar->CalcDynamicLayout(0, kLmHorz | kLmMruWidth);
  // The requested size follows the pointer freely; the actual size is what the bar's layout
  // accepts.
  m_rectRequestedSize = m_rectActualSize = QRect(GlobalRect(m_pBar).topLeft(), size);
  m_frameBorders = kGuiMiniFrameBorders;
  m_rectActualFrameSize = m_rectActualSize.marginsAdded(m_frameBorders);
  m_nHitTest = hitTest;
  m_ptLast = pt;
  Track();
}

void CGuiDockContext::Stretch(const QPoint& pt) {
  const QPoint offset = pt - m_ptLast;
  unsigned mode = kLmHorz;
  int length = 0;
  // Side edges change the requested width, top and bottom ones the height with kLmLengthY. For
  // example, dragging the right edge 20 pixels from a 200-wide request asks for 220.
  if (m_nHitTest == kHitLeft || m_nHitTest == kHitRight) {
    if (m_nHitTest == kHitLeft)
      m_rectRequestedSize.setLeft(m_rectRequestedSize.left() + offset.x());
    else
      m_rectRequestedSize.setRight(m_rectRequestedSize.right() + offset.x());
    length = m_rectRequestedSize.width();
  } else {
    mode |= kLmLengthY;
    if (m_nHitTest == kHitTop)
      m_rectRequestedSize.setTop(m_rectRequestedSize.top() + offset.y());
    else
      m_rectRequestedSize.setBottom(m_rectRequestedSize.bottom() + offset.y());
    length = m_rectRequestedSize.height();
  }
  // A negative length, from dragging an edge past the opposite one, is clamped to 0.
  const QSize size = m_pBar->CalcDynamicLayout(std::max(length, 0), mode);
  const int bw = m_frameBorders.left() + m_frameBorders.right();
  const int bh = m_frameBorders.top() + m_frameBorders.bottom();
  QRect frame = m_rectActualFrameSize;
  const bool fromStart = m_nHitTest == kHitLeft || m_nHitTest == kHitTop;
  // Left and top drags keep the right and bottom fixed. For example, right 507 with a 200-wide bar
  // and 8 of borders gives left 508-208=300.
  if (fromStart) {
    frame.setLeft(frame.right() + 1 - (size.width() + bw));
    frame.setTop(frame.bottom() + 1 - (size.height() + bh));
  } else {
    frame.setRight(frame.left() - 1 + size.width() + bw);
    frame.setBottom(frame.top() - 1 + size.height() + bh);
  }
  // Only a frame that still meets the desktop is accepted.
  if (frame.intersects(DesktopRect())) {
    if (fromStart) {
      m_rectActualSize.setLeft(m_rectActualSize.right() + 1 - size.width());
      m_rectActualSize.setTop(m_rectActualSize.bottom() + 1 - size.height());
    } else {
      m_rectActualSize.setSize(size);
    }
    m_rectActualFrameSize = frame;
  }
  // Moves even when the frame is refused, so no offset is applied twice.
  m_ptLast = pt;
  DrawDragRect();
}

void CGuiDockContext::EndResize() {
  CancelLoop();
  // Commits the final width to the bar, then floats it at the frame's top-left with dynamic
  // sizing.
  m_pBar->CalcDynamicLayout(m_rectActualSize.width(), kLmHorz | kLmCommit);
  m_pFrame->FloatControlBar(m_pBar, m_rectActualFrameSize.topLeft(),
                            kCbrsAlignTop | kCbrsSizeDynamic | (m_dwDockStyle & kCbrsFloatMulti));
  m_bFirstDraw = m_bFirstShow = true;
}

// ---------------------------------------------------------------------------- toggle

void CGuiDockContext::ToggleDocking() {
  // A floating bar returns to its remembered dock bar; a docked one floats.
  if (m_pBar->IsFloating()) {
    // A bar allowing no docking side stays floating.
    if (!(m_pBar->DockStyle() & kCbrsAlignAny)) return;
    CGuiDockBarBase* dockBar = nullptr;
    // The last dock bar with the remembered id wins. With none found, DockControlBar gets a null
    // dock bar and no rectangle.
    if (m_pBar->m_nMRUDockId != 0)
      for (CGuiDockBarBase* candidate : m_pFrame->DockBars())
        if (candidate->DockId() == m_pBar->m_nMRUDockId) dockBar = candidate;
    const QRect rect = m_pBar->m_rectMRUDockPos;
    m_pFrame->DockControlBar(m_pBar, dockBar, dockBar ? &rect : nullptr);
    m_pFrame->RecalcLayout();
  } else {
    // Remember where it was docked, so that toggling again puts it back there.
    if (CGuiDockBarBase* dockBar = m_pBar->DockBar()) {
      m_pBar->m_nMRUDockId = dockBar->DockId() & 0xFFFF;
      m_pBar->m_rectMRUDockPos = m_pBar->geometry();
    }
    QPoint pt = m_pBar->m_ptMRUFloatPos;
    // A negative float position counts as none remembered, so the bar floats where it sat docked.
    if (pt.x() < 0 || pt.y() < 0) pt = m_pBar->parentWidget()->mapToGlobal(m_pBar->m_rectMRUDockPos.topLeft());
    m_pFrame->FloatControlBar(m_pBar, pt, m_pBar->m_dwMRUFloatStyle);
  }
}

// ------------------------------------------------------------------------------ loop

bool CGuiDockContext::Track() {
  // Refuses to start while any widget holds the mouse grab.
  if (QWidget::mouseGrabber()) {
    m_bFirstDraw = m_bFirstShow = true;
    return false;
  }
  m_pBar->grabMouse();
  m_pBar->grabKeyboard();
  // Events the filter returns true for never reach their widgets while the local loop runs.
  qApp->installEventFilter(this);
  QEventLoop loop;
  m_pLoop = &loop;
  m_bLoopResult = false;
  m_bLoopDone = false;
  // Blocks until FinishLoop, the destructor or an outside exit leaves the loop.
  loop.exec();
  m_pLoop = nullptr;
  qApp->removeEventFilter(this);
  if (!m_bLoopDone) {
    // Ended from outside (the application quitting): cancel and keep the quit request.
    CancelLoop();
    m_bFirstDraw = m_bFirstShow = true;
    return false;
  }
  return m_bLoopResult;
}

void CGuiDockContext::FinishLoop(bool result) {
  m_bLoopResult = result;
  m_bLoopDone = true;
  // A frame driving the steps directly has no loop to leave.
  if (m_pLoop) m_pLoop->exit(1);
}

void CGuiDockContext::CancelLoop() {
  // Releases only grabs the bar still holds, so a second call finds nothing to release.
  DrawDragRect(true);
  if (QWidget::mouseGrabber() == m_pBar) m_pBar->releaseMouse();
  if (QWidget::keyboardGrabber() == m_pBar) m_pBar->releaseKeyboard();
  m_bDragging = false;
}

void CGuiDockContext::UpdateState(bool* flag, bool value) {
  // An unchanged key state costs no redraw.
  if (*flag == value) return;
  *flag = value;
  // Flipping only makes sense for a bar that may dock both ways.
  const bool both = IsHorzStyle(m_dwDockStyle) && IsVertStyle(m_dwDockStyle);
  m_bFlip = m_bFlip && both;
  m_dwOverDockStyle = m_bForceFrame ? 0 : DockingTest();
  DrawDragRect();
}

bool CGuiDockContext::OnKey(int key, bool down) {
  // Ctrl and Shift matter only during a drag; Escape cancels a drag or a resize alike.
  if (key == Qt::Key_Control) {
    if (m_bDragging) UpdateState(&m_bForceFrame, down);
  } else if (key == Qt::Key_Shift) {
    if (m_bDragging) UpdateState(&m_bFlip, down);
  } else if (key == Qt::Key_Escape && down) {
    CancelLoop();
    m_bFirstDraw = m_bFirstShow = true;
    FinishLoop(false);
    return false;
  }
  return true;
}

bool CGuiDockContext::eventFilter(QObject* watched, QEvent* event) {
  // Everything passes through when no loop runs or it has just been told to finish.
  if (!m_pLoop || m_bLoopDone) return QObject::eventFilter(watched, event);
  if (QWidget::mouseGrabber() != m_pBar) {
    // Someone else took the capture: the drag is over.
    CancelLoop();
    m_bFirstDraw = m_bFirstShow = true;
    FinishLoop(false);
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint pt = mouse->globalPosition().toPoint();
      // The X server repeats no modifier keys, and one pressed or let go while
      // another window had the keyboard sends none here: each movement tells.
      if (m_bDragging) {
        TakeModifiers(mouse->modifiers());
        Move(pt);
      } else {
        // A resize reads no modifiers.
        Stretch(pt);
      }
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_bLoopDone = true;  // docking or floating moves the bar and its grab; not a cancel
        if (m_bDragging)
          EndDrag();
        else
          EndResize();
        FinishLoop(true);
        // Delivered all the same: only the release ends the press's implicit grab,
        // without which every later move would go to the widget pressed.
        return false;
      }
      // Releases of other buttons are swallowed.
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // Every press and double click is swallowed so nothing under the pointer reacts; a right one
      // also cancels.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        CancelLoop();
        m_bFirstDraw = m_bFirstShow = true;
        FinishLoop(false);
      }
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      // Auto-repeat arrives as release and press pairs. Dropping the releases keeps a held Ctrl or
      // Shift from toggling off between repeats.
      if (key->isAutoRepeat() && event->type() == QEvent::KeyRelease) return true;
      OnKey(key->key(), event->type() == QEvent::KeyPress);
      return true;
    }
    // No shortcut fires for a key pressed during the loop.
    case QEvent::ShortcutOverride:
      return true;
    default:
      // Paint, timer and other events go on as usual.
      return false;
  }
}
