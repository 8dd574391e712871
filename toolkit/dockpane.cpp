/*
 * Implements a dockable pane that draws its own caption with close and auto-hide buttons and sizes
 * the one child widget it holds. While docked, CalcFixedLayout shares the dock bar's extent among
 * the visible panes of the pane's row, which FindRow bounds by null entries in the dock bar's
 * entry list. Mouse handlers send caption presses to the dock context and edge presses to a
 * splitter drag, which EndSplitter turns into new thickness or length values before asking the
 * frame to lay out again. Auto-hide takes the pane out of its dock bar, adds a button to the
 * frame's strip for its side, and shows the pane as a panel beside that strip, opened and closed
 * by a timer-driven slide. SaveState and LoadState keep sizes and auto-hide state in the profile,
 * and m_nLastDockBarID, updated on moves and layouts, decides which side auto-hide uses.
 */
#include "toolkit/dockpane.h"

#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "platform/core/services.h"
#include "resources/menus.h"
#include "toolkit/colors.h"
#include "toolkit/dragtracker.h"
#include "toolkit/gradient.h"

namespace {

constexpr int kEdge = 4;  // thickness of a splitter edge

// Maps a dock bar id to its alignment flag; any other id gives 0, which SetAutoHide replaces with
// the left side.
unsigned AlignOfDockId(int id) {
  switch (id) {
    case kDockBarIdRight: return kCbrsAlignRight;
    case kDockBarIdLeft: return kCbrsAlignLeft;
    case kDockBarIdTop: return kCbrsAlignTop;
    case kDockBarIdBottom: return kCbrsAlignBottom;
    default: return 0;
  }
}

// Inverse of AlignOfDockId; an unknown alignment gives 0, which LoadState treats as keeping the
// current last dock bar id.
int DockIdOfAlign(unsigned align) {
  switch (align) {
    case kCbrsAlignRight: return kDockBarIdRight;
    case kCbrsAlignLeft: return kDockBarIdLeft;
    case kCbrsAlignTop: return kDockBarIdTop;
    case kCbrsAlignBottom: return kDockBarIdBottom;
    default: return 0;
  }
}

// Looks up the frame's standard dock bar for a side, giving null when there is no frame.
CGuiDockBarBase* StandardDockBar(const IGuiDockFrame* frame, unsigned align) {
  return frame ? frame->StandardDockBar(align) : nullptr;
}

// The half-tone line shown while a splitter is dragged.
class SplitterTracker : public QWidget {
public:
  // The line never takes mouse events, so it cannot catch the input meant for widgets beneath it
  // during the drag.
  explicit SplitterTracker(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
  }
};

}  // namespace

CGuiControlBar::CGuiControlBar(int id, QWidget* parent) : CGuiBar(id, parent) {
  setObjectName("CGuiControlBar");
  setCursor(Qt::ArrowCursor);
  setMouseTracking(true);
  m_clrFace = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
  PlaceCaptionButtons();
  // The connection is kept so the destructor can drop it; on each focus change the pane activates
  // itself if focus moved into it.
  m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this] { OnUpdateCmdUI(); });
  // The slide timer drives SlideTick every kPaneSlideMs while an auto-hide panel opens or closes.
  m_slide.setInterval(kPaneSlideMs);
  connect(&m_slide, &QTimer::timeout, this, &CGuiControlBar::SlideTick);
}

CGuiControlBar::~CGuiControlBar() {
  // The frame may be half destroyed here; its strips drop their buttons themselves.
  disconnect(m_focusConnection);
  delete m_pTracker;
}

bool CGuiControlBar::Create(const QString& title, unsigned style, IGuiDockFrame* frame) {
  auto* frameWidget = dynamic_cast<QWidget*>(frame);
  // Fails without changing anything when the frame is not a QWidget, since the pane must become
  // its child.
  if (!frameWidget) return false;
  m_pFrame = frame;
  m_strTitle = title;
  setWindowTitle(title);
  SetBarStyle((style & 0x40D7FF) | 0x2800);
  setParent(frameWidget);
  // The geometry starts empty until layout sets it, and visibility comes from a bit of the given
  // style.
  setGeometry(QRect());
  // OnCreate needs m_pFrame, so it runs only after the frame is stored.
  OnCreate();
  setVisible((style & 0x10000000) != 0);
  return true;
}

void CGuiControlBar::OnCreate() {
  EnableDocking(DockStyle(), m_pFrame);  // the drag context, unless there is one
  m_btnClose.SetData(6, "Close");
  m_btnAutoHide.SetData(12, "Auto Hide");
  m_btnClose.LoadGlyphs(1192, 9, 10, qRgb(255, 0, 255));
  m_btnAutoHide.LoadGlyphs(1192, 9, 15, qRgb(255, 0, 255));
}

// ------------------------------------------------------------------------------ state

int CGuiControlBar::DockBarId() const {
  // Auto-hidden and floating panes, and panes outside any dock bar, all report kPaneFloatingId.
  if (IsFloating() || m_bAutoHide || !DockBar()) return kPaneFloatingId;
  return DockBar()->DockId();
}

unsigned CGuiControlBar::Side() const {
  // While auto-hidden the side is the remembered auto-hide alignment, because SetAutoHide gives
  // the bar style a fixed top alignment then.
  return m_bAutoHide ? m_nAutoHideAlign : (BarStyle() & kCbrsAlignAny);
}

bool CGuiControlBar::Vertical() const { return (Side() & kCbrsOrientVert) != 0; }

// Length runs along the dock side and thickness across it; vertical panes use m_sizeVert and
// horizontal ones m_sizeHorz, so each orientation keeps its own size across moves.
int CGuiControlBar::Length() const { return Vertical() ? m_sizeVert.height() : m_sizeHorz.width(); }
int CGuiControlBar::Thickness() const { return Vertical() ? m_sizeVert.width() : m_sizeHorz.height(); }

void CGuiControlBar::SetLength(int length) {
  if (Vertical())
    m_sizeVert.setHeight(length);
  else
    m_sizeHorz.setWidth(length);
}

void CGuiControlBar::SetThickness(int thickness) {
  if (Vertical())
    m_sizeVert.setWidth(thickness);
  else
    m_sizeHorz.setHeight(thickness);
}

QVector<CGuiControlBar*> CGuiControlBar::RowPanes() const {
  int first = -1, last = -1;
  // A pane that is floating or missing from its dock bar's entries forms a row by itself.
  if (!FindRow(first, last)) return {const_cast<CGuiControlBar*>(this)};
  return PanesOf(first, last);
}

// A row is the longest run of non-null entries around this pane; for entries [A, this, null, C]
// the row spans indexes 0 to 1.
bool CGuiControlBar::FindRow(int& first, int& last) const {
  CGuiDockBarBase* dock = DockBar();
  if (!dock || IsFloating()) return false;
  const QVector<CGuiBar*>& entries = dock->Entries();
  first = entries.indexOf(const_cast<CGuiControlBar*>(this));
  if (first < 0) return false;
  while (first > 0 && entries[first - 1]) --first;
  last = first;
  while (last + 1 < entries.size() && entries[last + 1]) ++last;
  return true;
}

// Only visible CGuiControlBar entries are kept, so other bars and hidden panes in the range
// neither take length nor count as neighbours.
QVector<CGuiControlBar*> CGuiControlBar::PanesOf(int first, int last) const {
  const QVector<CGuiBar*>& entries = DockBar()->Entries();
  QVector<CGuiControlBar*> row;
  for (int i = first; i <= last && i < entries.size(); ++i)
    if (auto* pane = qobject_cast<CGuiControlBar*>(entries[i]); pane && GuiBarIsVisible(pane)) row.push_back(pane);
  return row;
}

QString CGuiControlBar::ProfileSection(const QString& profileName, int id) {
  // For profile "Main" and id 7 the section is "Main-Bar7", cut to 255 characters.
  return QString::asprintf("%s-Bar%d", profileName.toLocal8Bit().constData(), id).left(255);
}

// The section is written anew: nothing an older version kept there stays.
void CGuiControlBar::SaveState(const QString& profileName) const {
  const std::string section = ProfileSection(profileName, BarId()).toStdString();
  auto& services = plat::Services();
  // Deleting first makes the keys written below the only ones in the section.
  services.DeleteProfileSection(section);
  services.WriteProfileInt(section, "sizeHorz.cx", m_sizeHorz.width());
  services.WriteProfileInt(section, "sizeHorz.cy", m_sizeHorz.height());
  services.WriteProfileInt(section, "sizeVert.cx", m_sizeVert.width());
  services.WriteProfileInt(section, "sizeVert.cy", m_sizeVert.height());
  services.WriteProfileInt(section, "AutoHide", m_bAutoHide ? 1 : 0);
  services.WriteProfileInt(section, "Aling", int(m_nAutoHideAlign));
}

void CGuiControlBar::LoadState(const QString& profileName) {
  const std::string section = ProfileSection(profileName, BarId()).toStdString();
  auto& services = plat::Services();
  // Missing keys fall back to 200 by 100 for both orientations.
  m_sizeHorz = QSize(services.GetProfileInt(section, "sizeHorz.cx", 200), services.GetProfileInt(section, "sizeHorz.cy", 100));
  m_sizeVert = QSize(services.GetProfileInt(section, "sizeVert.cx", 200), services.GetProfileInt(section, "sizeVert.cy", 100));
  const int autoHide = services.GetProfileInt(section, "AutoHide", 0);
  const unsigned align = unsigned(services.GetProfileInt(section, "Aling", 0));
  // AutoHide 0 clears the alignment, 1 replays auto-hide, and any other value only clears
  // m_bJustHidden.
  if (autoHide == 0) {
    m_nAutoHideAlign = 0;
  } else if (autoHide == 1) {
    // The saved side decides where the pane goes, whatever bar holds it now.
    if (const int id = DockIdOfAlign(align)) m_nLastDockBarID = id;
    // The flag keeps SetAutoHide from replacing the loaded last dock bar id with the bar the pane
    // sits in now.
    m_bLoadingAutoHide = true;
    SetAutoHide(true);
    m_bLoadingAutoHide = false;
  } else {
    m_bJustHidden = false;
  }
}

// --------------------------------------------------------------------------- layout

int CGuiControlBar::MaxThicknessOfRow(const QVector<CGuiControlBar*>& row) const {
  // Gives 0 for an empty row.
  int thickness = 0;
  for (const CGuiControlBar* pane : row) thickness = std::max(thickness, pane->Thickness());
  return thickness;
}

QSize CGuiControlBar::CalcFixedLayout(bool stretch, bool horz) {
  // Floating and auto-hidden panes keep m_sizeFloat, and a stretch request returns the largest
  // length with the current thickness. Docked layout also resizes and moves every pane of the row,
  // so a call on one pane changes its neighbours.
  if (IsFloating() || m_bAutoHide) return m_sizeFloat;
  if (stretch) return horz ? QSize(32767, m_sizeHorz.height()) : QSize(m_sizeVert.width(), 32767);
  CGuiDockBarBase* dock = DockBar();
  if (!dock) return horz ? m_sizeHorz : m_sizeVert;
  // Edge dock bars are not remembered, so auto-hide keeps the side of the last standard bar.
  if (!dock->IsEdge()) m_nLastDockBarID = dock->DockId();

  int extent = horz ? dock->width() : dock->height();
  // Before the dock bar has a size, the frame's client area stands in for the extent.
  if (extent <= 0 && m_pFrame) extent = horz ? m_pFrame->ClientArea().width() : m_pFrame->ClientArea().height();
  if (extent > 0 && FindRow(m_nRowFirst, m_nRowLast)) {
    const QVector<CGuiControlBar*> row = PanesOf(m_nRowFirst, m_nRowLast);
    const int thickness = MaxThicknessOfRow(row);
    // Each pane in the row takes the row's greatest thickness.
    for (CGuiControlBar* pane : row) pane->SetThickness(thickness);
    if (row.size() == 1) {
      SetLength(extent);
    } else {
      // Example: extent 300 with lengths 100 and 100 gives diff 100, and fifty passes of one pixel
      // each end at 150 and 150. When shrinking, panes shorter than 27 are skipped, so once all
      // reach that floor the loop stops with diff left over.
      int diff = extent;
      for (const CGuiControlBar* pane : row) diff -= pane->Length();
      // One pixel at a time in row order, pass after pass.
      while (diff != 0) {
        bool changed = false;
        for (CGuiControlBar* pane : row) {
          if (diff == 0) break;
          if (diff > 0) {
            pane->SetLength(pane->Length() + 1);
            --diff;
            changed = true;
          } else if (pane->Length() >= 27) {
            pane->SetLength(pane->Length() - 1);
            ++diff;
            changed = true;
          }
        }
        // A full pass without a change could never bring diff to zero.
        if (!changed) break;
      }
    }
    // Panes are placed end to end from the start of the dock bar in row order, keeping their
    // position across the row.
    int at = 0;
    for (CGuiControlBar* pane : row) {
      pane->move(horz ? QPoint(at, pane->y()) : QPoint(pane->x(), at));
      at += pane->Length();
    }
  }
  return horz ? m_sizeHorz : m_sizeVert;
}

QSize CGuiControlBar::CalcDynamicLayout(int length, unsigned mode) {
  // While auto-hidden only the length follows the standard dock bar of the side; the thickness set
  // by SetAutoHide or a splitter drag stays.
  if (m_bAutoHide) {
    // The panel runs along the standard dock bar of its side.
    if (CGuiDockBarBase* dock = StandardDockBar(m_pFrame, m_nAutoHideAlign)) {
      if (m_nAutoHideAlign & kCbrsOrientVert)
        m_sizeFloat.setHeight(dock->height());
      else
        m_sizeFloat.setWidth(dock->width());
    }
    return m_sizeFloat;
  }
  if (IsFloating()) {
    // A length of -1 only queries; otherwise the length is stored with a floor of 32, so a request
    // of 20 stores 32.
    if (length != -1) {
      if (mode & kLmLengthY)
        m_sizeFloat.setHeight(std::max(length, 32));
      else
        m_sizeFloat.setWidth(std::max(length, 32));
    }
    return m_sizeFloat;
  }
  const bool stretch = (mode & kLmStretch) != 0;
  // A dock request lays out for the requested orientation; other modes first take an explicit
  // length and then lay out by kLmHorz.
  if (mode & (kLmHorzDock | kLmVertDock)) return CalcFixedLayout(stretch, (mode & kLmHorzDock) != 0);
  if (length != -1) {
    if (mode & kLmLengthY)
      m_sizeVert.setHeight(std::max(length, 32));
    else
      m_sizeHorz.setWidth(std::max(length, 32));
  }
  return CalcFixedLayout(stretch, (mode & kLmHorz) != 0);
}

QMargins CGuiControlBar::NonClientMargins() const {
  // Docked and auto-hidden panes reserve the caption above the client area, and the right margin
  // depends on the side: 2 on the right, 5 on the left, 3 otherwise.
  if (IsFloating() && !m_bAutoHide) return QMargins(2, 3, 3, 2);
  const unsigned side = Side();
  const int right = side == kCbrsAlignRight ? 2 : side == kCbrsAlignLeft ? 5 : 3;
  return QMargins(5, m_nCaptionHeight + 3, right, 3);
}

QRect CGuiControlBar::CaptionRect() const {
  const unsigned side = Side();
  // The corners are inclusive; at width 200 on the right side the caption spans x 4 to 196. The
  // gradient style makes it 4 pixels taller.
  const int right = width() - (side == kCbrsAlignLeft ? 6 : 3);
  const int bottom = m_nCaptionHeight + (m_nStyle == kGuiStyleGradient ? 4 : 0);
  return QRect(QPoint(4, 3), QPoint(right - 1, bottom - 1));
}

void CGuiControlBar::PlaceCaptionButtons() {
  // Button places depend on the current width, so resizeEvent calls this again.
  m_rcCloseBtn = QRect(width() - 20, 6, 13, 13);
  m_rcAutoHideBtn = QRect(width() - 34, 6, 13, 13);
}

int CGuiControlBar::HitTest(const QPoint& local) const {
  // Checks run in a fixed order: caption buttons, splitter edges, caption band, and anything else
  // is client. Floating panes that are not auto-hidden have no caption and no edges.
  const bool hasCaption = !IsFloating() || m_bAutoHide;
  if (hasCaption && CloseButtonRect().contains(local)) return kPaneHitClose;
  if (hasCaption && AutoHideButtonRect().contains(local)) return kPaneHitAutoHide;

  if (!IsFloating() || m_bAutoHide) {
    const unsigned side = Side();
    const bool vert = Vertical();
    bool first = true, last = true;
    // An auto-hidden panel counts as both first and last, so only its thickness edge is live.
    if (!m_bAutoHide) {
      const QVector<CGuiControlBar*> row = RowPanes();
      first = row.value(0) == this;
      last = row.value(row.size() - 1) == this;
    }
    // The edge away from the frame side changes the thickness; the ends between
    // neighbours of a row change the length.
    const bool allowed[4] = {
        side == kCbrsAlignRight || (!vert && !first),   // left
        side == kCbrsAlignLeft || (!vert && !last),     // right
        side == kCbrsAlignBottom || (vert && !first),   // top
        side == kCbrsAlignTop || (vert && !last),       // bottom
    };
    // For a vertical pane on the left side that is first of two in its row, the right edge changes
    // thickness and the bottom edge trades length with the next pane, while the left and top edges
    // do nothing.
    if (allowed[0] && local.x() < kEdge) return kPaneHitLeft;
    if (allowed[1] && local.x() >= width() - kEdge) return kPaneHitRight;
    if (allowed[2] && local.y() < kEdge) return kPaneHitTop;
    if (allowed[3] && local.y() >= height() - kEdge) return kPaneHitBottom;
  }
  // The caption band ends 3 pixels below m_nCaptionHeight, matching the top margin of
  // NonClientMargins.
  if (hasCaption && local.y() < m_nCaptionHeight + 3) return kPaneHitCaption;
  return kPaneHitClient;
}

void CGuiControlBar::LayoutContent() {
  for (QObject* child : children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // Only the first suitable child gets the client rectangle; windows and the splitter line are
    // skipped, and with m_bSkipHidden set, hidden children are too.
    if (!widget || widget->isWindow() || widget == m_pTracker) continue;
    if (m_bSkipHidden && !GuiBarIsVisible(widget)) continue;
    widget->setGeometry(ClientRect());
    return;
  }
}

// -------------------------------------------------------------------------- drawing

QString CGuiControlBar::FittedTitle() const {
  // The font matches the one DrawCaption uses, so the measured width is the drawn width.
  QFont font("Verdana");
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  const QFontMetrics metrics(font);
  const int room = CaptionRect().width() - 30;
  if (metrics.horizontalAdvance(m_strTitle) <= room) return m_strTitle;
  // Characters are dropped from the end until the cut title with "..." fits; if not even the first
  // character fits, only "..." is drawn.
  for (int n = m_strTitle.size() - 1; n >= 0; --n) {
    const QString cut = m_strTitle.left(n) + "...";
    if (metrics.horizontalAdvance(cut) <= room) return cut;
  }
  return "...";
}

void CGuiControlBar::DrawCaption(QPainter& painter) {
  const QRect area = CaptionRect();
  // Auto-hidden panels always draw inactive and floating panes always active; only docked panes
  // follow m_bActive.
  bool active = m_bActive;
  if (m_bAutoHide) active = false;
  else if (IsFloating()) active = true;

  if (m_nStyle == kGuiStyleGradient) {
    CGradient gradient(area.size());
    if (active)
      gradient.PrepareHot(m_nStyle);
    else
      gradient.PrepareFace(m_nStyle, GuiDrawLayer::MenuFaceTint());
    gradient.Draw(painter, area);
    // Grip dots every 4 pixels down the left end, each a highlight square with a border-colored
    // square one pixel up and to the left.
    for (int y = area.top() + 4; y + 2 <= area.bottom(); y += 4) {
      painter.fillRect(area.left() + 3, y, 2, 2, GuiDrawLayer::ButtonHighlightColor());
      painter.fillRect(area.left() + 2, y - 1, 2, 2, GuiDrawLayer::GetBorderColor(m_nStyle));
    }
  } else if (active) {
    painter.fillRect(area, QApplication::palette().color(QPalette::Active, QPalette::Highlight));
  } else {
    painter.setPen(GuiDrawLayer::SysShadow());
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  }

  QFont font("Verdana");
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  painter.setFont(font);
  // White text only on the flat style's highlighted caption; otherwise the palette's button text.
  painter.setPen(active && m_nStyle == kGuiStyleFlat ? QColor(Qt::white) : QApplication::palette().color(QPalette::ButtonText));
  painter.drawText(QRect(area.left() + 8, 6, area.width(), area.height()), Qt::AlignLeft | Qt::AlignTop, FittedTitle());

  const bool alternate = active && m_nStyle != kGuiStyleGradient;
  // Buttons are painted at the rects PlaceCaptionButtons last computed.
  m_btnClose.m_rcButton = m_rcCloseBtn;
  m_btnAutoHide.m_rcButton = m_rcAutoHideBtn;
  m_btnClose.Paint(painter, m_nCloseState, m_btnClose.m_rcButton, CGuiCaptionButton::HollowBackground(), alternate);
  m_btnAutoHide.Paint(painter, m_nAutoHideState, m_btnAutoHide.m_rcButton, CGuiCaptionButton::HollowBackground(), alternate);
}

void CGuiControlBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), m_clrFace);
  // Floating panes that are not auto-hidden draw no caption, matching HitTest.
  if (!IsFloating() || m_bAutoHide) DrawCaption(painter);
}

void CGuiControlBar::resizeEvent(QResizeEvent* event) {
  // Buttons are placed before content layout and the base handler, so anything repainted from here
  // on uses the new positions.
  PlaceCaptionButtons();
  OnWindowPosChanged();
  LayoutContent();
  CGuiBar::resizeEvent(event);
}

void CGuiControlBar::moveEvent(QMoveEvent* event) {
  OnWindowPosChanged();
  CGuiBar::moveEvent(event);
}

void CGuiControlBar::OnWindowPosChanged() {
  // Keeps the last standard dock bar id current as the pane moves, which SetAutoHide later uses to
  // choose a side. A dock bar exists whenever the id is not kPaneFloatingId, since DockBarId
  // returns that id without one.
  m_nDockBarID = DockBarId();
  if (m_nDockBarID != kPaneFloatingId && !DockBar()->IsEdge()) m_nLastDockBarID = m_nDockBarID;
}

void CGuiControlBar::childEvent(QChildEvent* event) {
  // A new child is laid out at once so it fills the client area without waiting for a resize.
  if (event->type() == QEvent::ChildPolished || event->type() == QEvent::ChildAdded) LayoutContent();
  CGuiBar::childEvent(event);
}

void CGuiControlBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    // The face color is read again so the pane follows the new palette.
    m_clrFace = GuiDrawLayer::GetFaceColor(g_nVisualStyle);
    update();
  }
  CGuiBar::changeEvent(event);
}

// --------------------------------------------------------------------- activity

void CGuiControlBar::Activate() {
  // Only panes held by the frame's visible dock bars are deactivated.
  if (m_pFrame) {
    for (CGuiDockBarBase* dockBar : m_pFrame->DockBars()) {
      if (!GuiBarIsVisible(dockBar)) continue;
      for (CGuiBar* bar : dockBar->DockedBars()) {
        auto* pane = qobject_cast<CGuiControlBar*>(bar);
        if (pane && pane != this && pane->m_bActive) {
          pane->m_bActive = false;
          pane->update();
        }
      }
    }
  }
  m_bActive = true;
  update();
}

void CGuiControlBar::OnUpdateCmdUI() {
  QWidget* focus = QApplication::focusWidget();
  // Runs on every focus change but only ever activates, so a pane stays marked active after losing
  // focus until another pane activates.
  if (focus && (focus == this || isAncestorOf(focus)) && !m_bActive) Activate();
}

// ---------------------------------------------------------------------- auto-hide

void CGuiControlBar::SetAutoHide(bool on) {
  // Repeated requests and panes without a frame are ignored; a running slide stops so it cannot
  // resize the pane in the middle of the change.
  if (on == m_bAutoHide || !m_pFrame) return;
  auto* frameWidget = dynamic_cast<QWidget*>(m_pFrame);
  m_slide.stop();
  if (on) {
    // The floating size is saved so that turning auto-hide off restores it.
    m_sizeFloatSaved = m_sizeFloat;
    if (!m_bLoadingAutoHide && DockBar() && !DockBar()->IsEdge() && !IsFloating()) m_nLastDockBarID = DockBar()->DockId();
    // Example: last docked in the right bar gives the right alignment; an id AlignOfDockId does
    // not know gives 0, and the pane falls back to the left side.
    m_nAutoHideAlign = AlignOfDockId(m_nLastDockBarID);
    if (!m_nAutoHideAlign) m_nAutoHideAlign = kCbrsAlignLeft;
    // The panel opens as thick as the pane was docked.
    const int thickness = (m_nAutoHideAlign & kCbrsOrientVert) ? m_sizeVert.width() : m_sizeHorz.height();
    if (m_nAutoHideAlign & kCbrsOrientVert)
      m_sizeFloat.setWidth(thickness);
    else
      m_sizeFloat.setHeight(thickness);
    m_bAutoHide = true;
    m_bJustHidden = true;
    m_nCloseState = 0;
    m_btnAutoHide.SetData(14, "Auto Hide");
    // The panel stays hidden until it is opened.
    hide();
    if (DockBar()) DockBar()->RemoveControlBar(this);
    // The alignment bits become top plus the floating flag; from now on Side reads
    // m_nAutoHideAlign instead.
    SetBarStyle((BarStyle() & ~kCbrsAlignAny) | kCbrsAlignTop | kCbrsFloating);
    // Out of any dock bar or floating frame: the panel lies over the frame's client area.
    if (frameWidget && parentWidget() != frameWidget) {
      setParent(frameWidget);
      hide();
    }
    if (CGuiDockToolBarEx* strip = m_pFrame->AutoHideStrip(m_nAutoHideAlign)) {
      strip->AddButton(this);
      strip->installEventFilter(this);  // an open panel follows its strip
    }
  } else {
    // Turning off reverses the steps: restore the floating size, drop the strip's filter and
    // button, and dock into the standard dock bar of the auto-hide side.
    m_sizeFloat = m_sizeFloatSaved;
    m_bAutoHide = false;
    m_btnAutoHide.SetData(12, "Auto Hide");
    if (CGuiDockToolBarEx* strip = m_pFrame->AutoHideStrip(m_nAutoHideAlign)) {
      strip->removeEventFilter(this);
      // The button is removed only when the strip still holds one for this pane.
      for (CDockButton* button : strip->Buttons())
        if (button->m_hPane == this) {
          strip->RemoveButton(this);
          break;
        }
    }
    m_pFrame->DockControlBar(this, StandardDockBar(m_pFrame, m_nAutoHideAlign), nullptr);
    show();
    // The alignment is cleared only after it has chosen the dock bar.
    m_nAutoHideAlign = 0;
  }
  m_nAutoHideState = 0;
  // Either direction changes which bars take space, so the frame lays out again.
  m_pFrame->RecalcLayout();
  update();
}

int CGuiControlBar::PanelThickness() const {
  // Thickness runs across the side: width for a vertical side, height otherwise.
  return (m_nAutoHideAlign & kCbrsOrientVert) ? m_sizeFloat.width() : m_sizeFloat.height();
}

QRect CGuiControlBar::AutoHidePanelRect(int thickness) const {
  CGuiDockToolBarEx* strip = m_pFrame ? m_pFrame->AutoHideStrip(m_nAutoHideAlign) : nullptr;
  // Without a strip for the side there is no panel rect. On the left the panel starts just past
  // the strip at strip x plus kGuiAutoHideStripSize; on the right it ends 2 pixels before the
  // strip at strip x minus 2 minus thickness.
  if (!strip) return QRect();
  const QRect s = strip->geometry();
  // Along the side the panel runs with the standard dock bar, or the strip without one.
  const CGuiDockBarBase* dock = StandardDockBar(m_pFrame, m_nAutoHideAlign);
  const bool vert = (m_nAutoHideAlign & kCbrsOrientVert) != 0;
  // A standard dock bar with no length yet would give a zero-length panel, so the strip is used
  // instead.
  const QRect along = dock && (vert ? dock->height() : dock->width()) > 0 ? dock->geometry() : s;
  switch (m_nAutoHideAlign) {
    case kCbrsAlignLeft: return QRect(s.x() + kGuiAutoHideStripSize, along.y(), thickness, along.height());
    case kCbrsAlignRight: return QRect(s.x() - 2 - thickness, along.y(), thickness, along.height());
    case kCbrsAlignTop: return QRect(along.x(), s.y() + kGuiAutoHideStripSize + 2, along.width(), thickness);
    default: return QRect(along.x(), s.y() - 2 - thickness, along.width(), thickness);
  }
}

bool CGuiControlBar::eventFilter(QObject* watched, QEvent* event) {
  const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
  // Only a shown panel that is not sliding is moved; during a slide SlideTick sets the geometry
  // itself.
  if (moved && m_bAutoHide && isVisible() && !m_slide.isActive() && m_pFrame &&
      watched == m_pFrame->AutoHideStrip(m_nAutoHideAlign)) {
    // The length is refreshed first because the dock bar may have changed size along with the
    // strip.
    CalcDynamicLayout(-1, 0);
    setGeometry(AutoHidePanelRect(PanelThickness()));
  }
  return CGuiBar::eventFilter(watched, event);
}

void CGuiControlBar::OpenAnimated() {
  if (!m_bAutoHide) return;
  CalcDynamicLayout(-1, 0);  // the length follows the standard dock bar of the side
  // Example: a thickness of 200 with kPaneSlideSteps at 10 gives steps of 20; a panel thinner than
  // the step count still moves by 1.
  m_nSlideStep = std::max(PanelThickness() / kPaneSlideSteps, 1);
  m_nSlideFrom = 0;
  m_nSlideTicks = 1;  // a widget without width is never shown: the first step at once
  m_bSlideOpening = true;
  setGeometry(AutoHidePanelRect(m_nSlideStep));
  show();
  raise();
  // Ticks continue from 1, so the first timeout already shows two steps.
  m_slide.start();
}

void CGuiControlBar::CloseAnimated() {
  // A panel that is not showing is just hidden without a slide.
  if (!m_bAutoHide || !isVisible()) {
    hide();
    return;
  }
  const bool vert = (m_nAutoHideAlign & kCbrsOrientVert) != 0;
  m_nSlideFrom = vert ? width() : height();
  m_nSlideStep = std::max(m_nSlideFrom / kPaneSlideSteps, 1);
  // Closing counts down from the current thickness, starting at tick 0.
  m_nSlideTicks = 0;
  m_bSlideOpening = false;
  m_slide.start();
}

void CGuiControlBar::HideDelayed() {
  m_slide.stop();
  // The hide waits for the next turn of the event loop and is dropped if auto-hide was turned off
  // meanwhile.
  QTimer::singleShot(0, this, [this] {
    if (m_bAutoHide) hide();
  });
}

void CGuiControlBar::SlideTick() {
  ++m_nSlideTicks;
  // The last tick uses exact end values so step rounding never leaves the panel off by a few
  // pixels: an opening panel reaches PanelThickness and a closing one is hidden.
  const bool last = m_nSlideTicks >= kPaneSlideSteps;
  int thickness = 0;
  if (m_bSlideOpening)
    thickness = last ? PanelThickness() : m_nSlideStep * m_nSlideTicks;
  else
    thickness = last ? 0 : std::max(m_nSlideFrom - m_nSlideStep * m_nSlideTicks, 0);
  if (last) m_slide.stop();
  if (!m_bSlideOpening && last) {
    hide();
    return;
  }
  setGeometry(AutoHidePanelRect(thickness));
  // repaint paints at once, so each step shows before the next tick.
  repaint();
}

// ---------------------------------------------------------------------------- mouse

void CGuiControlBar::SetButtonStates(int close, int autoHide) {
  // States are 0 normal, 1 hovered and 2 pressed, as the mouse handlers set them; unchanged states
  // cause no repaint.
  if (close == m_nCloseState && autoHide == m_nAutoHideState) return;
  m_nCloseState = close;
  m_nAutoHideState = autoHide;
  update();
}

bool CGuiControlBar::IsGripper(const QPoint& local) const {
  // True only for a caption hit while the pane is not floating.
  return !IsFloating() && HitTest(local) == kPaneHitCaption;
}

void CGuiControlBar::mousePressEvent(QMouseEvent* event) {
  // Other buttons go straight to QWidget.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const int hit = HitTest(event->position().toPoint());
  switch (hit) {
    case kPaneHitClose: Activate(); SetButtonStates(2, 0); break;
    case kPaneHitAutoHide: Activate(); SetButtonStates(0, 2); break;
    case kPaneHitClient: Activate(); break;
    case kPaneHitCaption:
      Activate();
      // Only docked panes start a drag; on an auto-hidden panel a caption press just activates it.
      if (!m_bAutoHide && DockContext() && !IsFloating()) DockContext()->StartDrag(event->globalPosition().toPoint());
      break;
    // Every other hit is an edge; StartSplitter ignores anything outside the edge range.
    default: StartSplitter(hit, event->globalPosition().toPoint()); break;
  }
}

void CGuiControlBar::mouseMoveEvent(QMouseEvent* event) {
  // During a splitter drag nothing else reacts to movement.
  if (m_bTracking) return MoveSplitter(event->globalPosition().toPoint());
  const int hit = HitTest(event->position().toPoint());
  // Hover states change only while the left button is up, so a pressed button keeps state 2 as the
  // mouse leaves and comes back.
  if (!(event->buttons() & Qt::LeftButton))
    SetButtonStates(hit == kPaneHitClose ? 1 : 0, hit == kPaneHitAutoHide ? 1 : 0);
  setToolTip(hit == kPaneHitClose ? m_btnClose.ToolTip() : hit == kPaneHitAutoHide ? m_btnAutoHide.ToolTip() : QString());
  if (hit == kPaneHitLeft || hit == kPaneHitRight)
    setCursor(Qt::SplitHCursor);
  else if (hit == kPaneHitTop || hit == kPaneHitBottom)
    setCursor(Qt::SplitVCursor);
  else
    setCursor(Qt::ArrowCursor);
}

void CGuiControlBar::mouseReleaseEvent(QMouseEvent* event) {
  if (m_bTracking) return EndSplitter(event->globalPosition().toPoint());
  const int hit = HitTest(event->position().toPoint());
  // A button acts only if it was pressed and the release is still over it; releasing elsewhere
  // just clears the states.
  const bool close = m_nCloseState == 2 && hit == kPaneHitClose;
  const bool autoHide = m_nAutoHideState == 2 && hit == kPaneHitAutoHide;
  SetButtonStates(0, 0);
  if (close) {
    hide();
    if (m_pFrame) m_pFrame->RecalcLayout();
  } else if (autoHide) {
    SetAutoHide(!m_bAutoHide);
  }
}

void CGuiControlBar::mouseDoubleClickEvent(QMouseEvent* event) {
  // A caption double-click on a docked pane toggles docking through the dock context; everything
  // else goes to QWidget.
  if (event->button() == Qt::LeftButton && !IsFloating() && !m_bAutoHide && DockContext() &&
      HitTest(event->position().toPoint()) == kPaneHitCaption) {
    DockContext()->ToggleDocking();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

void CGuiControlBar::leaveEvent(QEvent* event) {
  // Only hover states are cleared on leave; a pressed button keeps its state so the release can
  // still be checked.
  if (m_nCloseState == 1 || m_nAutoHideState == 1) SetButtonStates(0, 0);
  CGuiBar::leaveEvent(event);
}

void CGuiControlBar::contextMenuEvent(QContextMenuEvent* event) {
  const std::vector<res::MenuItem>& menu = res::Menu(m_nMenuID);
  // Panes without a menu, and clicks in the client area, get the base handler.
  if (m_nMenuID == 0 || menu.empty() || HitTest(event->pos()) == kPaneHitClient) return CGuiBar::contextMenuEvent(event);
  QMenu popup(window());
  // Only the first menu's direct items are shown, leaving out submenus; each chosen item emits
  // MenuCommand with its id.
  for (const res::MenuItem& item : menu.front().items) {
    if (item.IsSeparator()) {
      popup.addSeparator();
    } else if (!item.IsPopup()) {
      const int id = item.id;
      connect(popup.addAction(QString::fromStdString(item.text)), &QAction::triggered, this, [this, id] { emit MenuCommand(id); });
    }
  }
  // exec blocks until the menu closes; the menu opens 2 pixels above the cursor.
  popup.exec(event->globalPos() - QPoint(0, 2));
}

// ------------------------------------------------------------------------- splitter

void CGuiControlBar::DrawTracker(bool show) {
  auto* frameWidget = dynamic_cast<QWidget*>(m_pFrame);
  // Passing false, or having no frame widget, removes the line.
  if (!show || !frameWidget) {
    delete m_pTracker;
    return;
  }
  // The line is a child of the frame widget, so m_rcSplitter is in frame coordinates.
  if (!m_pTracker) m_pTracker = new SplitterTracker(frameWidget);
  m_pTracker->setGeometry(m_rcSplitter);
  m_pTracker->raise();
  m_pTracker->show();
}

void CGuiControlBar::StartSplitter(int hit, const QPoint& globalPos) {
  auto* frameWidget = dynamic_cast<QWidget*>(m_pFrame);
  // Only the four edge hits start a drag, and only with a frame widget to draw the line in.
  if (!frameWidget || hit < kPaneHitLeft || hit > kPaneHitBottom) return;
  m_nHitTest = hit;
  m_bTracking = true;
  m_ptSplitterStart = globalPos;
  QRect edge;
  switch (hit) {
    case kPaneHitLeft: edge = QRect(0, 0, kEdge, height()); break;
    case kPaneHitRight: edge = QRect(width() - kEdge, 0, kEdge, height()); break;
    case kPaneHitTop: edge = QRect(0, 0, width(), kEdge); break;
    default: edge = QRect(0, height() - kEdge, width(), kEdge); break;
  }
  // The edge moves from pane to frame coordinates by way of their common top-level window.
  m_rcSplitter = edge.translated(mapTo(frameWidget->window(), QPoint(0, 0)) -
                                 frameWidget->mapTo(frameWidget->window(), QPoint(0, 0)));
  DrawTracker(true);
}

void CGuiControlBar::MoveSplitter(const QPoint& globalPos) {
  if (!m_bTracking) return;
  const QPoint delta = globalPos - m_ptSplitterStart;
  const bool alongX = m_nHitTest == kPaneHitLeft || m_nHitTest == kPaneHitRight;
  QRect moved = m_rcSplitter;
  // The line follows the mouse across the edge only; movement along the edge is ignored.
  moved.translate(alongX ? delta.x() : 0, alongX ? 0 : delta.y());
  if (m_pTracker) m_pTracker->setGeometry(moved);
}

void CGuiControlBar::EndSplitter(const QPoint& globalPos) {
  if (!m_bTracking) return;
  // Tracking ends and the line goes away even when nothing changes.
  m_bTracking = false;
  DrawTracker(false);
  const bool alongX = m_nHitTest == kPaneHitLeft || m_nHitTest == kPaneHitRight;
  const int delta = alongX ? globalPos.x() - m_ptSplitterStart.x() : globalPos.y() - m_ptSplitterStart.y();
  if (delta == 0 || !m_pFrame) return;

  const unsigned side = Side();
  // A thickness edge faces away from the frame side, as in HitTest; the other edges trade length
  // within the row.
  const bool thicknessEdge = (side == kCbrsAlignLeft && m_nHitTest == kPaneHitRight) ||
                             (side == kCbrsAlignRight && m_nHitTest == kPaneHitLeft) ||
                             (side == kCbrsAlignTop && m_nHitTest == kPaneHitBottom) ||
                             (side == kCbrsAlignBottom && m_nHitTest == kPaneHitTop);
  if (thicknessEdge) {
    // Moving away from the frame's side grows the pane.
    const int grow = (side == kCbrsAlignLeft || side == kCbrsAlignTop) ? delta : -delta;
    if (m_bAutoHide) {
      const bool vert = (side & kCbrsOrientVert) != 0;
      const QSize client = m_pFrame->ClientArea().size();
      const int size = (vert ? m_sizeFloat.width() : m_sizeFloat.height()) + grow;
      // An auto-hidden panel must stay between 20 and the client size minus 50 across or minus 100
      // down; a drag outside that range leaves it as is and skips the frame layout.
      const int limit = vert ? client.width() - 50 : client.height() - 100;
      if (size < 20 || size > limit) return;
      if (vert)
        m_sizeFloat.setWidth(size);
      else
        m_sizeFloat.setHeight(size);
      setGeometry(AutoHidePanelRect(size));
      return;
    }
    // Docked thickness has the floor m_nMinSize and goes to every pane of the row, since
    // CalcFixedLayout would otherwise raise them all to the greatest one.
    const int thickness = std::max(Thickness() + grow, m_nMinSize);
    for (CGuiControlBar* pane : RowPanes()) pane->SetThickness(thickness);
  } else if (!m_bAutoHide) {
    // The length comes from the neighbours on the moved side, nearest first.
    const QVector<CGuiControlBar*> row = RowPanes();
    const int at = row.indexOf(this);
    const bool forward = m_nHitTest == kPaneHitRight || m_nHitTest == kPaneHitBottom;
    int grow = forward ? delta : -delta;
    QVector<CGuiControlBar*> neighbours;
    if (forward)
      for (int i = at + 1; i < row.size(); ++i) neighbours.push_back(row[i]);
    else
      for (int i = at - 1; i >= 0; --i) neighbours.push_back(row[i]);
    if (neighbours.isEmpty()) return;
    // Example with m_nMinSize 30: grow 50 against neighbours of 60 and 100 takes 30 from the first
    // and 20 from the second; if they could give only 40, the pane grows by 40.
    if (grow > 0) {
      int taken = 0;
      for (CGuiControlBar* n : neighbours) {
        const int give = std::clamp(n->Length() - m_nMinSize, 0, grow - taken);
        n->SetLength(n->Length() - give);
        taken += give;
      }
      grow = taken;
    } else {
      // Shrinking stops at m_nMinSize: at length 80 a grow of -70 is limited to -50, and all of it
      // goes to the nearest neighbour.
      grow = std::max(grow, m_nMinSize - Length());
      neighbours.front()->SetLength(neighbours.front()->Length() - grow);
    }
    SetLength(Length() + grow);
  }
  // The frame places the panes again from the new sizes.
  m_pFrame->RecalcLayout();
}
