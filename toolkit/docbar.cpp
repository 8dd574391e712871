/*
 * Keeps a frame's bars docked in rows along its sides and lays them out. Each dock bar holds its
 * bars in m_entries, where a null entry closes every row and the first entry is always null.
 * DockControlBar and DockControlBarInRow insert a bar there, and Adopt reparents it and sets its
 * back pointer; RemoveControlBar undoes both. CalcFixedLayout walks the entries, lets the
 * subclass's LayOutHere hand a bar to another dock bar, wraps full rows by inserting nulls and
 * applies the geometries at the end. GuiRepositionDockBars then stacks the dock bars from the
 * outside in, shrinking the area each time.
 */
#include "toolkit/docbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "toolkit/colors.h"
#include "toolkit/dragtracker.h"

// isVisibleTo the parent ignores whether the frame itself is shown, so a bar docked before the
// frame appears still counts; a bar without a parent falls back to its own visibility.
bool GuiBarIsVisible(const QWidget* bar) {
  return bar->parentWidget() ? bar->isVisibleTo(bar->parentWidget()) : bar->isVisible();
}

bool GuiFrameAtItsSize(const QWidget* frame) {
  if (!frame->isVisible()) return false;
  const bool full = frame->windowState() & Qt::WindowFullScreen;
  // Neither maximized nor full screen, a shown frame is at its size; a frame without a screen
  // counts as at its size too.
  if (!full && !(frame->windowState() & Qt::WindowMaximized)) return true;
  const QScreen* screen = frame->screen();
  if (!screen) return true;
  // Shown maximized, a frame keeps the size it had until the window manager gives it
  // the screen's room (less a narrow border some managers keep).
  constexpr int kBorders = 16;
  // Example: with 1920x1040 of room, a 1910x1030 frame gives 1926 >= 1920 and 1046 >= 1040, so
  // true; a frame still at 800x600 gives false.
  const QSize room = full ? screen->geometry().size() : screen->availableGeometry().size();
  const QSize size = frame->frameGeometry().size();
  return size.width() + kBorders >= room.width() && size.height() + kBorders >= room.height();
}

// Compares the whole alignment field, so align must be a single bit; edge dock bars are skipped.
CGuiDockBarBase* IGuiDockFrame::StandardDockBar(unsigned align) const {
  for (CGuiDockBarBase* dockBar : DockBars())
    if (!dockBar->IsEdge() && (dockBar->BarStyle() & kCbrsAlignAny) == align) return dockBar;
  return nullptr;
}

// CalcFixedLayout subtracts this from each step along a row and from each row's height, so panes
// overlap their neighbours by 2 pixels.
int GuiBarOverlap(const CGuiBar* bar) { return bar->IsToolBarLike() ? 0 : 2; }

// Each side gets its alignment bit plus the border bit facing the client area, e.g. top is 0x2000
// | 0x0800; any other value, combined bits included, gives 0.
unsigned GuiDockSideStyle(unsigned align) {
  switch (align) {
    case kCbrsAlignTop: return 0x2800;
    case kCbrsAlignBottom: return 0x8200;
    case kCbrsAlignLeft: return 0x1400;
    case kCbrsAlignRight: return 0x4100;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------- CGuiBar

CGuiBar::CGuiBar(int id, QWidget* parent) : QWidget(parent), m_nId(id) {}

// Takes this bar out of its dock bar's entries and deletes the drag context it owns.
CGuiBar::~CGuiBar() {
  if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
  delete m_pDockContext;
}

// The drag context is made once and only with a frame; later calls change the allowed sides only.
void CGuiBar::EnableDocking(unsigned dockStyle, IGuiDockFrame* frame) {
  m_dwDockStyle = dockStyle;
  if (!m_pDockContext && frame) m_pDockContext = new CGuiDockContext(this, frame);
}

// The stretch flag is not used; a 200x24 hint gives 24x200 for the vertical layout.
QSize CGuiBar::CalcFixedLayout(bool, bool horz) {
  const QSize hint = sizeHint().expandedTo(QSize(1, 1));
  return horz ? hint : hint.transposed();
}

QSize CGuiBar::CalcDynamicLayout(int length, unsigned mode) {
  const bool stretch = (mode & kLmStretch) != 0;
  // A dock-time query (length -1, no MRU width or commit) takes its orientation from the dock
  // bits, anything else from kLmHorz; kLmVertDock alone gives the transposed size.
  if (length == -1 && !(mode & (kLmMruWidth | kLmCommit)) && (mode & (kLmHorzDock | kLmVertDock)))
    return CalcFixedLayout(stretch, (mode & kLmHorzDock) != 0);
  return CalcFixedLayout(stretch, (mode & kLmHorz) != 0);
}

bool CGuiBar::IsGripper(const QPoint&) const { return true; }

void CGuiBar::mousePressEvent(QMouseEvent* event) {
  // Only a left press on the gripper of a dockable bar starts a drag, and it consumes the event.
  if (event->button() == Qt::LeftButton && m_pDockContext && IsGripper(event->position().toPoint())) {
    m_pDockContext->StartDrag(event->globalPosition().toPoint());
    return;
  }
  QWidget::mousePressEvent(event);
}

void CGuiBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_pDockContext && IsGripper(event->position().toPoint())) {
    m_pDockContext->ToggleDocking();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

// --------------------------------------------------------------------- CGuiDockBarBase

CGuiDockBarBase::CGuiDockBarBase(IGuiDockFrame* frame, unsigned sideStyle, int id, QWidget* parent)
    : QWidget(parent), m_pFrame(frame), m_dwStyle(sideStyle & ~kCbrsBorderAny), m_nId(id) {
  m_entries.push_back(nullptr);  // every row, the first included, follows a null entry
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// A bar destroyed later calls RemoveControlBar only through its back pointer, so clearing it keeps
// the bar from calling into this dock bar once it is gone.
CGuiDockBarBase::~CGuiDockBarBase() {
  for (CGuiBar* bar : std::as_const(m_entries))
    if (bar) bar->m_pDockBar = nullptr;
}

void CGuiDockBarBase::SetStyle(int style) {
  m_nStyle = style;
  update();
}

QVector<CGuiBar*> CGuiDockBarBase::DockedBars() const {
  QVector<CGuiBar*> bars;
  for (CGuiBar* bar : m_entries)
    if (bar && GuiBarIsVisible(bar)) bars.push_back(bar);
  return bars;
}

// The count rises only at a null followed by a bar, so empty rows are skipped: in [null, A, null,
// null, B, null] A is row 0 and B row 1.
int CGuiDockBarBase::RowOf(const CGuiBar* bar) const {
  int row = -1;
  for (int i = 0; i < m_entries.size(); ++i) {
    if (!m_entries[i]) {
      if (i + 1 < m_entries.size() && m_entries[i + 1]) ++row;
    } else if (m_entries[i] == bar) {
      return row;
    }
  }
  return -1;
}

// A null before a bar wrapped for now starts no row: in [null, A, null, W, null] both A and W are
// row 0; max keeps a wrapped first bar at 0 rather than -1.
int CGuiDockBarBase::DockedRowOf(const CGuiBar* bar) const {
  int row = -1;
  for (int i = 0; i < m_entries.size(); ++i) {
    if (!m_entries[i]) {
      const bool wrap = i + 1 < m_entries.size() && m_wrappedForNow.contains(m_entries[i + 1]);
      if (i + 1 < m_entries.size() && m_entries[i + 1] && !wrap) ++row;
    } else if (m_entries[i] == bar) {
      return std::max(row, 0);
    }
  }
  return -1;
}

// Drops the null before each such bar only when a bar stands before that null, joining it back to
// the row it came from; a bar opening the list or following an empty row keeps its row.
void CGuiDockBarBase::UndoWraps() {
  for (CGuiBar* bar : std::as_const(m_wrappedForNow)) {
    const int pos = m_entries.indexOf(bar);
    if (pos > 1 && !m_entries[pos - 1] && m_entries[pos - 2]) m_entries.removeAt(pos - 1);
  }
  m_wrappedForNow.clear();
}

// Entry 0 is the leading null, so pos <= 0 means not docked here; hidden bars ahead in the row are
// passed over.
bool CGuiDockBarBase::IsFirstInRow(const CGuiBar* bar) const {
  const int pos = m_entries.indexOf(const_cast<CGuiBar*>(bar));
  if (pos <= 0) return false;
  for (int i = pos - 1; i >= 0; --i) {
    if (!m_entries[i]) return true;
    if (GuiBarIsVisible(m_entries[i])) return false;
  }
  return true;
}

void CGuiDockBarBase::DockControlBar(CGuiBar* bar, const QRect* rect) {
  if (bar->m_pDockBar == this && (!rect || bar->geometry() == *rect)) return;

  unsigned style = bar->BarStyle() & ~(kCbrsAlignAny | kCbrsFloating);
  // The bar takes this side's alignment, loses floating and gets every border bit.
  bar->SetBarStyle(style | (m_dwStyle & kCbrsAlignAny) | kCbrsBorderAny);

  int pos = -1;
  if (rect) {
    // Into the row the rectangle's middle lies in, after the bars that begin before it.
    // A bar dragged within this dock bar is still in its place and counts for the
    // height of its row: the rows are measured as the user sees them.
    const bool horz = IsHorzDock();
    const QPoint mid = rect->center();
    int posAfter = 0;
    int rowExtent = 0;
    int total = 0;
    // posAfter follows the last bar of the current row that begins before the rectangle, or the
    // null that opened the row; total is the running extent of the rows seen, each less its
    // border.
    for (int i = 0; i < m_entries.size() && pos < 0; ++i) {
      CGuiBar* other = m_entries[i];
      if (other && GuiBarIsVisible(other)) {
        const QRect g = other->geometry();
        rowExtent = std::max(rowExtent, horz ? g.height() : g.width() - 1);
        if (horz ? rect->left() > g.left() : rect->top() > g.top()) posAfter = i;
      } else if (!other) {
        total += rowExtent - (horz ? kCyBorder2 : kCxBorder2);
        rowExtent = 0;
        // Example: horizontal, [null, A, null, B, null], rows 26 high: total is -2 after the first
        // null and 22 after A's row, so a middle at y 10 goes into A's row, before or after A by
        // its left edge. A middle above -2 meets the leading null (i == 0), where the extra null
        // makes a new first row.
        if ((horz ? mid.y() : mid.x()) < total) {
          if (i == 0) m_entries.insert(posAfter + 1, nullptr);
          m_entries.insert(posAfter + 1, bar);
          pos = posAfter + 1;
        } else {
          posAfter = i;
        }
      }
    }
    // Below every row the bar opens a new last row after the closing null.
    if (pos < 0) {
      m_entries.insert(posAfter + 1, nullptr);
      m_entries.insert(posAfter + 1, bar);
      pos = posAfter + 1;
    }
  } else {
    m_entries.push_back(bar);
    m_entries.push_back(nullptr);
    pos = m_entries.size() - 2;
  }

  // Without a rectangle the bar keeps its size and sits at the row start, one border outside.
  Adopt(bar, pos, rect ? *rect : QRect(QPoint(-kCxBorder2, -kCyBorder2), bar->size()));
}

void CGuiDockBarBase::DockControlBarInRow(CGuiBar* bar, bool newRow, int along) {
  // In both branches below the bar's entry ends at size - 2, just before the closing null.
  if (bar->m_pDockBar) bar->m_pDockBar->RemoveControlBar(bar);
  bar->SetBarStyle((bar->BarStyle() & ~(kCbrsAlignAny | kCbrsFloating)) | (m_dwStyle & kCbrsAlignAny) | kCbrsBorderAny);
  // The list always ends with the null entry that closes the last row.
  const bool empty = m_entries.size() == 1;
  if (newRow || empty) {
    m_entries.push_back(bar);
    m_entries.push_back(nullptr);
  } else {
    m_entries.insert(m_entries.size() - 1, bar);
  }
  const QPoint at = IsHorzDock() ? QPoint(along, -kCyBorder2) : QPoint(-kCxBorder2, along);
  Adopt(bar, static_cast<int>(m_entries.size()) - 2, QRect(at, bar->size()));
}

void CGuiDockBarBase::Adopt(CGuiBar* bar, int pos, const QRect& geometry) {
  // Read before setParent, which hides a widget: a bar hidden on purpose stays hidden, any other
  // is shown again.
  const bool explicitlyHidden =
      bar->testAttribute(Qt::WA_WState_ExplicitShowHide) && bar->testAttribute(Qt::WA_WState_Hidden);
  if (bar->parentWidget() != this) bar->setParent(this);
  bar->setGeometry(geometry);
  bar->m_ptDockPos = geometry.topLeft();

  if (bar->m_pDockBar == this) {
    // Docked here already: drop the old entry, not the new one.
    for (int i = 0; i < m_entries.size(); ++i) {
      if (i != pos && m_entries[i] == bar) {
        m_entries.removeAt(i);
        if (m_entries[i - 1] == nullptr && i < m_entries.size() && m_entries[i] == nullptr)
          m_entries.removeAt(i);
        break;
      }
    }
  } else if (bar->m_pDockBar) {
    bar->m_pDockBar->RemoveControlBar(bar);
  }
  bar->m_pDockBar = this;
  m_wrappedForNow.removeAll(bar);  // docked where the user wants it now
  if (!explicitlyHidden) bar->show();
  bar->installEventFilter(this);  // from now on; docking itself leaves the layout to the caller
}

bool CGuiDockBarBase::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
      m_entries.contains(qobject_cast<CGuiBar*>(watched)))
    m_pFrame->RecalcLayout();
  return QWidget::eventFilter(watched, event);
}

bool CGuiDockBarBase::RemoveControlBar(CGuiBar* bar) {
  const int pos = m_entries.indexOf(bar);
  if (pos <= 0) return false;
  m_entries.removeAt(pos);
  // A bar alone in its row leaves two adjacent nulls, and one goes; the back pointer is cleared
  // only when it names this dock bar.
  if (m_entries[pos - 1] == nullptr && pos < m_entries.size() && m_entries[pos] == nullptr)
    m_entries.removeAt(pos);
  if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
  m_wrappedForNow.removeAll(bar);
  bar->removeEventFilter(this);
  return true;
}

namespace {
// A row runs along its dock bar: x and widths in a horizontal one, y and
// heights in a vertical one; rows stack across it.
struct LayoutAxis {
  bool horz;
  int Along(QPoint p) const { return horz ? p.x() : p.y(); }
  int Along(QSize s) const { return horz ? s.width() : s.height(); }
  int Along(const QRect& r) const { return horz ? r.left() : r.top(); }  // where it starts
  int Across(QPoint p) const { return horz ? p.y() : p.x(); }
  int Across(QSize s) const { return horz ? s.height() : s.width(); }
  void SetAlong(QPoint& p, int v) const { horz ? p.setX(v) : p.setY(v); }
  void SetAcross(QPoint& p, int v) const { horz ? p.setY(v) : p.setX(v); }
  void MoveAlong(QRect& r, int v) const { horz ? r.moveLeft(v) : r.moveTop(v); }
};
}  // namespace

QSize CGuiDockBarBase::CalcFixedLayout(bool stretch, bool horz, const QRect& layoutRect, bool query) {
  // Stretched, the extent along the side starts at 32767 so the dock bar takes all the room it is
  // given; across, it grows row by row.
  QSize sizeFixed(stretch && horz ? 32767 : 0, stretch && !horz ? 32767 : 0);
  const QSize sizeMax = layoutRect.isEmpty() ? m_pFrame->ClientArea().size() : layoutRect.size();
  m_sizeLayout = sizeMax;

  QVector<QPair<CGuiBar*, QRect>> moves;  // applied together at the end
  QPoint pt(-kCxBorder2, -kCyBorder2);
  int rowHeight = 0;
  int b = 2;
  bool wrapped = false;
  const LayoutAxis axis{horz};

  UndoWraps();  // where there is room now, a bar wrapped for the time being is back in its row
  // What a frame not yet at its size wraps is for the time being.
  const bool forNow = !GuiFrameAtItsSize(window());
  QVector<CGuiBar*> handedOver;  // each bar is offered to the frame once per layout
  for (int pos = 0; pos < m_entries.size(); ++pos) {
    CGuiBar* bar = m_entries[pos];
    // A bar the frame docks back into this dock bar would come up again further on; asked once, it
    // is laid out here then.
    if (bar && !handedOver.contains(bar) && !LayOutHere(bar)) {
      handedOver.push_back(bar);
      // Taken elsewhere, its entry is gone and the next one moved up; declined (no
      // dock bar of that side), it stays here and is laid out like any other.
      if (pos >= m_entries.size() || m_entries[pos] != bar) {
        --pos;
        continue;
      }
    }
    if (bar) {
      // Hidden bars still set the overlap used when their row closes.
      b = GuiBarOverlap(bar);
      if (GuiBarIsVisible(bar)) {
        unsigned mode = 0;
        if ((bar->BarStyle() & kCbrsSizeDynamic) && (bar->BarStyle() & kCbrsFloating))
          mode = kLmHorz | kLmMruWidth;
        else if (bar->BarStyle() & kCbrsOrientHorz)
          mode = kLmHorz | kLmHorzDock;
        else
          mode = kLmVertDock;
        const QSize sizeBar = bar->CalcDynamicLayout(-1, mode);
        QRect rect(pt, sizeBar);
        // A bar the user moved since the last layout keeps its new place as its dock position.
        bar->m_ptDockPos = bar->DockPos();
        const QRect rectBar(bar->m_ptDockPos, bar->size());
        // Unlike IsFirstInRow, only the entry just before counts, so a hidden bar ahead keeps this
        // one from being first.
        const bool firstInRow = pos > 0 && m_entries[pos - 1] == nullptr;

        // A bar docked beyond the running point stays there, leaving a gap.
        if (axis.Along(rectBar) > axis.Along(rect)) axis.MoveAlong(rect, axis.Along(rectBar));
        // Past the end a bar is pulled back to end there, overlap included, but never before the
        // point: with 800 of room, a pane 200 wide docked at 700 moves to 602, or to 650 when the
        // point is already there.
        if (axis.Along(rect) + axis.Along(rect.size()) > axis.Along(sizeMax))
          axis.MoveAlong(rect, std::max(axis.Along(sizeMax) - (axis.Along(rect.size()) - b), axis.Along(pt)));
        // The wrapped bar met again after its new null starts the row at -b; only a lasting wrap
        // moves its dock position, so UndoWraps can return a bar wrapped for now.
        if (wrapped) {
          wrapped = false;
          axis.MoveAlong(rect, -b);
          if (!m_wrappedForNow.contains(bar)) bar->m_ptDockPos = rect.topLeft();  // and stays there
        } else if (pos > 0 && !firstInRow &&
                   (axis.Along(rect) >= axis.Along(sizeMax) - WrapMargin(b) || MustStartRow(bar))) {
          if (forNow && !MustStartRow(bar)) m_wrappedForNow.push_back(bar);
          // The null goes in at pos, so the next pass meets the same bar again.
          m_entries.insert(pos, nullptr);
          bar = nullptr;
          wrapped = true;
        }
        if (!wrapped) {
          moves.push_back({bar, rect});
          axis.SetAlong(pt, axis.Along(rect) + axis.Along(sizeBar) - b);
          rowHeight = std::max(rowHeight, axis.Across(sizeBar));
        }
      }
    }
    // A row closes at a null, the one just inserted included; empty rows add nothing.
    if (!bar && rowHeight != 0) {
      axis.SetAcross(pt, axis.Across(pt) + rowHeight - b);
      sizeFixed = sizeFixed.expandedTo(QSize(pt.x(), pt.y()));
      axis.SetAlong(pt, -b);
      rowHeight = 0;
    }
  }

  // A query still undoes and makes wraps and hands bars over; only the geometries are left as they
  // are.
  if (!query) {
    for (const auto& [bar, rect] : moves) {
      if (!(bar->BarStyle() & kCbrsFloating)) bar->m_rectMRUDockPos = rect;
      bar->setGeometry(rect);
      // Lets DockPos tell whether the bar has been moved since.
      bar->m_rectLaidOut = rect;
    }
  }
  // The dock bars carry no border bits, so no inside borders are added.
  return sizeFixed;
}

void CGuiDockBarBase::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (IsEdge())
    DoPaint(painter);
  else
    painter.fillRect(rect(), GuiDrawLayer::GetFaceColor(g_nVisualStyle));
}

void CGuiDockBarBase::changeEvent(QEvent* event) {
  // The face colour follows the system colours.
  if (event->type() == QEvent::PaletteChange) update();
  QWidget::changeEvent(event);
}

CGuiDocBarExten::CGuiDocBarExten(IGuiDockFrame* frame, unsigned sideStyle, int id, QWidget* parent)
    : CGuiDockBarBase(frame, sideStyle, id, parent) {
  setObjectName("CGuiDocBarExten");
}

CGuiDocBarExtenEx::CGuiDocBarExtenEx(IGuiDockFrame* frame, unsigned sideStyle, int id, QWidget* parent)
    : CGuiDockBarBase(frame, sideStyle, id, parent) {
  setObjectName("CGuiDocBarExtenEx");
}

bool CGuiDocBarExten::LayOutHere(CGuiBar* bar) {
  // Panes always stay; another bar stays unless a pane shares its row, found between the nulls on
  // either side.
  if (bar->Kind() == GuiBarKind::ControlBar) return true;
  const int pos = m_entries.indexOf(bar);
  int first = pos;
  while (first > 0 && m_entries[first - 1]) --first;
  bool besidePane = false;
  for (int i = first; i < m_entries.size() && m_entries[i]; ++i)
    besidePane = besidePane || m_entries[i]->Kind() == GuiBarKind::ControlBar;
  if (!besidePane) return true;
  // A bar beside a pane goes to the first edge dock bar of this side; without one it stays.
  for (CGuiDockBarBase* edge : Frame()->DockBars())
    if (edge->IsEdge() && (edge->BarStyle() & kCbrsAlignAny) == (BarStyle() & kCbrsAlignAny)) {
      Frame()->DockControlBar(bar, edge, nullptr);
      return false;
    }
  return true;
}

void CGuiDocBarExtenEx::DoPaint(QPainter& painter) {
  painter.fillRect(rect(), GuiDrawLayer::GetFaceColor(g_nVisualStyle));
}

bool CGuiDocBarExtenEx::LayOutHere(CGuiBar* bar) {
  if (bar->Kind() != GuiBarKind::ControlBar) return true;
  // The frame picks the dock bar, no dock bar being named.
  Frame()->DockControlBar(bar, nullptr, nullptr);
  return false;
}

// --------------------------------------------------------------------------- frame help

QRect GuiRepositionDockBars(const QVector<CGuiDockBarBase*>& dockBars, QRect area) {
  for (CGuiDockBarBase* dockBar : dockBars) {
    if (!dockBar->isVisibleTo(dockBar->parentWidget())) continue;
    const bool horz = dockBar->IsHorzDock();
    QSize size = dockBar->CalcFixedLayout(true, horz, area);
    // Bounds the 32767 of a stretched layout by the area; a negative area counts as 0.
    size = size.boundedTo(area.size().expandedTo(QSize(0, 0)));
    QRect rect = area;
    // Example: in a 1000x700 area at 0,0, a top dock bar 30 high gets (0,0,1000x30) and the area
    // starts at y 30; a bottom one 20 high then starts at y 680 and the area ends at 679.
    const unsigned align = dockBar->BarStyle() & kCbrsAlignAny;
    if (align & kCbrsAlignTop) {
      area.setTop(area.top() + size.height());
    } else if (align & kCbrsAlignBottom) {
      rect.setTop(area.bottom() + 1 - size.height());
      area.setBottom(area.bottom() - size.height());
    } else if (align & kCbrsAlignLeft) {
      area.setLeft(area.left() + size.width());
    } else if (align & kCbrsAlignRight) {
      rect.setLeft(area.right() + 1 - size.width());
      area.setRight(area.right() - size.width());
    }
    rect.setSize(size);
    dockBar->setGeometry(rect);
  }
  return area;
}

CGuiDockBarBase* GuiDefaultDockBar(const QVector<CGuiDockBarBase*>& dockBars, const CGuiBar* bar) {
  // The menu bar and toolbars go to the edge dock bars, panes to the standard ones.
  const bool edge = bar->IsToolBarLike();
  // First the dock bar of the right kind on the bar's current side.
  const unsigned align = bar->BarStyle() & kCbrsAlignAny;
  for (CGuiDockBarBase* dockBar : dockBars)
    if (dockBar->IsEdge() == edge && (dockBar->BarStyle() & kCbrsAlignAny) == align) return dockBar;
  // A bar that never docked takes the first side it may use.
  for (CGuiDockBarBase* dockBar : dockBars)
    if (dockBar->IsEdge() == edge && (dockBar->BarStyle() & bar->DockStyle() & kCbrsAlignAny)) return dockBar;
  // Null when no dock bar of the right kind lies on any side the bar may use.
  return nullptr;
}
