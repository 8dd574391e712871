// The toolkit's docking sites. Two kinds of dock bar hold the frame's bars along its
// edges: edge dock bars (outermost; the menu bar and toolbars) and standard dock bars
// (inner; docking panes). Each lays its bars out in rows, wrapping when a row is full.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>
#include <QWidget>

class QPainter;

class CGuiDockContext;
class CGuiDockBarBase;
class CGuiDockToolBarEx;
class IGuiDockFrame;

// Bar style bits: alignment, borders, floating and sizing.
inline constexpr unsigned kCbrsFloating = 0x0001;
inline constexpr unsigned kCbrsSizeFixed = 0x0002;
inline constexpr unsigned kCbrsSizeDynamic = 0x0004;
inline constexpr unsigned kCbrsFloatMulti = 0x0040;
inline constexpr unsigned kCbrsBorderLeft = 0x0100;
inline constexpr unsigned kCbrsBorderTop = 0x0200;
inline constexpr unsigned kCbrsBorderRight = 0x0400;
inline constexpr unsigned kCbrsBorderBottom = 0x0800;
inline constexpr unsigned kCbrsBorderAny = 0x0F00;
inline constexpr unsigned kCbrsAlignLeft = 0x1000;
inline constexpr unsigned kCbrsAlignTop = 0x2000;
inline constexpr unsigned kCbrsAlignRight = 0x4000;
inline constexpr unsigned kCbrsAlignBottom = 0x8000;
inline constexpr unsigned kCbrsAlignAny = 0xF000;
inline constexpr unsigned kCbrsOrientHorz = kCbrsAlignTop | kCbrsAlignBottom;
inline constexpr unsigned kCbrsOrientVert = kCbrsAlignLeft | kCbrsAlignRight;

// Layout-mode bits of a bar's dynamic layout.
inline constexpr unsigned kLmStretch = 0x01;
inline constexpr unsigned kLmHorz = 0x02;
inline constexpr unsigned kLmMruWidth = 0x04;
inline constexpr unsigned kLmHorzDock = 0x08;
inline constexpr unsigned kLmVertDock = 0x10;
inline constexpr unsigned kLmLengthY = 0x20;
inline constexpr unsigned kLmCommit = 0x40;

// Dock bar ids: edge dock bars use their alignment bit, standard ones these.
inline constexpr int kDockBarIdTop = 0xE81B;
inline constexpr int kDockBarIdLeft = 0xE81C;
inline constexpr int kDockBarIdRight = 0xE81D;
inline constexpr int kDockBarIdBottom = 0xE81E;
inline constexpr int kGuiMenuBarId = 59398;

// Twice the system border width and height (one pixel each here).
inline constexpr int kCxBorder2 = 2;
inline constexpr int kCyBorder2 = 2;

// Stands in for run-time class tests of the docking rules.
enum class GuiBarKind { Other, ToolBar, MenuBar, ControlBar };

// A bar that docks in the dock bars and is dragged by a CGuiDockContext.
class CGuiBar : public QWidget {
  Q_OBJECT

public:
  explicit CGuiBar(int id, QWidget* parent = nullptr);
  ~CGuiBar() override;

  virtual GuiBarKind Kind() const { return GuiBarKind::Other; }
  bool IsToolBarLike() const {
    return Kind() == GuiBarKind::ToolBar || Kind() == GuiBarKind::MenuBar;
  }

  int BarId() const { return m_nId; }
  void SetBarId(int id) { m_nId = id; }
  unsigned BarStyle() const { return m_dwStyle; }
  void SetBarStyle(unsigned style) { m_dwStyle = style; }
  unsigned DockStyle() const { return m_dwDockStyle; }
  // Sets the allowed sides (and multi-float bit) and creates the bar's drag context.
  void EnableDocking(unsigned dockStyle, IGuiDockFrame* frame);
  bool IsFloating() const { return (m_dwStyle & kCbrsFloating) != 0; }
  bool IsHorz() const { return (m_dwStyle & kCbrsOrientHorz) != 0; }

  // Size of the bar laid out along one orientation; the default takes the size hint
  // as the horizontal size and its transpose as the vertical one.
  virtual QSize CalcFixedLayout(bool stretch, bool horz);
  virtual QSize CalcDynamicLayout(int length, unsigned mode);

  CGuiDockBarBase* DockBar() const { return m_pDockBar; }
  CGuiDockContext* DockContext() const { return m_pDockContext; }

  // The most recent docked and floating states, kept across drags.
  int m_nMRUDockId = 0;
  QRect m_rectMRUDockPos;
  QPoint m_ptMRUFloatPos{-1, -1};
  unsigned m_dwMRUFloatStyle = kCbrsAlignTop;
  int m_nMRUWidth = 32767;
  // Where the bar was docked in its dock bar. A row too short for it pushes it back
  // for the time being; it returns there once there is room again. A bar moved
  // since the last layout is wanted where it is now.
  QPoint DockPos() const { return geometry() == m_rectLaidOut ? m_ptDockPos : geometry().topLeft(); }

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Where a press starts a drag; the default is the whole bar.
  virtual bool IsGripper(const QPoint& local) const;

private:
  friend class CGuiDockBarBase;
  int m_nId;
  unsigned m_dwStyle = 0;
  unsigned m_dwDockStyle = 0;
  CGuiDockBarBase* m_pDockBar = nullptr;
  CGuiDockContext* m_pDockContext = nullptr;
  QPoint m_ptDockPos{-kCxBorder2, -kCyBorder2};
  QRect m_rectLaidOut;
};

// What the dock bars and the drag context need of their frame.
class IGuiDockFrame {
public:
  virtual ~IGuiDockFrame() = default;
  // Dock bars in the frame's creation order (edge dock bars first).
  virtual QVector<CGuiDockBarBase*> DockBars() const = 0;
  virtual void RecalcLayout() = 0;
  // rect in the dock bar's client coordinates; null bar picks the bar's own side.
  virtual void DockControlBar(CGuiBar* bar, CGuiDockBarBase* dockBar, const QRect* rect) = 0;
  virtual void FloatControlBar(CGuiBar* bar, QPoint topLeft, unsigned style) = 0;
  // The standard dock bar of a side (one alignment bit); null when the frame has none.
  CGuiDockBarBase* StandardDockBar(unsigned align) const;
  // The area a dock bar may use when it has no layout rectangle, in its parent's coordinates.
  virtual QRect ClientArea() const = 0;
  // The auto-hide strip of a side, where auto-hidden docking panes keep their buttons.
  virtual CGuiDockToolBarEx* AutoHideStrip(unsigned align) const {
    Q_UNUSED(align);
    return nullptr;
  }
};

class CGuiDockBarBase : public QWidget {
  Q_OBJECT

public:
  CGuiDockBarBase(IGuiDockFrame* frame, unsigned sideStyle, int id, QWidget* parent);
  ~CGuiDockBarBase() override;

  virtual bool IsEdge() const = 0;
  int DockId() const { return m_nId; }
  unsigned BarStyle() const { return m_dwStyle; }
  bool IsHorzDock() const { return (m_dwStyle & kCbrsOrientHorz) != 0; }
  int Style() const { return m_nStyle; }
  virtual void SetStyle(int style);
  IGuiDockFrame* Frame() const { return m_pFrame; }

  // Entries in order: bars, with null entries ending rows.
  const QVector<CGuiBar*>& Entries() const { return m_entries; }
  QVector<CGuiBar*> DockedBars() const;  // visible bars only
  int RowOf(const CGuiBar* bar) const;   // tests only; -1 when not docked here
  // The row the bar shows in, not counting a wrap made for the time being by a frame
  // not yet at its size: what the frame keeps across restarts.
  int DockedRowOf(const CGuiBar* bar) const;
  bool IsFirstInRow(const CGuiBar* bar) const;  // tests only

  // Docks the bar: into the row and place that rect (client coordinates) names, or in
  // a new last row without one.
  void DockControlBar(CGuiBar* bar, const QRect* rect = nullptr);
  // Docks the bar at the end of the last row, or in a new last row, at this place
  // along the row.
  void DockControlBarInRow(CGuiBar* bar, bool newRow, int along);
  bool RemoveControlBar(CGuiBar* bar);

  // Lays out the docked bars within layoutRect (client coordinates of the dock bar's
  // parent; empty: the frame's client area). A query moves nothing.
  QSize CalcFixedLayout(bool stretch, bool horz, const QRect& layoutRect, bool query = false);
  // The room the last layout gave the bars (empty before the first): a bar that
  // reaches to the dock bar's far end measures itself by it.
  QSize LayoutExtent() const { return m_sizeLayout; }

protected:
  // Wrap limit before the extent's end: the overlap for standard dock bars.
  virtual int WrapMargin(int overlap) const = 0;
  // Edge dock bars push docking panes out, and start rows with the menu bar.
  virtual bool LayOutHere(CGuiBar*) { return true; }
  virtual bool MustStartRow(const CGuiBar*) const { return false; }
  // The background is the face colour of the visual style; an edge dock bar
  // paints it in DoPaint, a standard one as its background.
  void paintEvent(QPaintEvent* event) override;
  virtual void DoPaint(QPainter&) {}
  void changeEvent(QEvent* event) override;
  // A docked bar shown or hidden changes the frame's layout.
  bool eventFilter(QObject* watched, QEvent* event) override;

  QVector<CGuiBar*> m_entries;

private:
  // Takes the bar, whose entry stands at pos, with this geometry.
  void Adopt(CGuiBar* bar, int pos, const QRect& geometry);
  // Gives the bars wrapped for the time being back to their rows.
  void UndoWraps();
  IGuiDockFrame* m_pFrame;
  // Bars that begin a row only because a layout of a frame not yet at its size found
  // no room for them in their row. Each layout wraps them again where there is still
  // no room; a wrap made once the frame is at its size stays, and its bar starts the
  // new row.
  QVector<CGuiBar*> m_wrappedForNow;
  unsigned m_dwStyle;
  int m_nId;
  int m_nStyle = 0x8001;
  QSize m_sizeLayout;
};

// Standard dock bar: docking panes only.
class CGuiDocBarExten : public CGuiDockBarBase {
  Q_OBJECT

public:
  CGuiDocBarExten(IGuiDockFrame* frame, unsigned sideStyle, int id, QWidget* parent);
  bool IsEdge() const override { return false; }

protected:
  int WrapMargin(int overlap) const override { return overlap; }
  // A bar that is not a docking pane does not share a row with panes: the frame
  // docks it again into its edge dock bar of this side.
  bool LayOutHere(CGuiBar* bar) override;
};

// Edge dock bar: the menu bar and toolbars.
class CGuiDocBarExtenEx : public CGuiDockBarBase {
  Q_OBJECT

public:
  CGuiDocBarExtenEx(IGuiDockFrame* frame, unsigned sideStyle, int id, QWidget* parent);
  bool IsEdge() const override { return true; }

protected:
  int WrapMargin(int) const override { return IsHorzDock() ? kCxBorder2 : kCyBorder2; }
  bool LayOutHere(CGuiBar* bar) override;
  void DoPaint(QPainter& painter) override;
  bool MustStartRow(const CGuiBar* bar) const override {
    return bar->BarId() == kGuiMenuBarId;
  }
};

// Lays the dock bars out around area (their parent's coordinates) in list order, the
// first outermost, each stretched along its side; returns what is left inside.
QRect GuiRepositionDockBars(const QVector<CGuiDockBarBase*>& dockBars, QRect area);

// Where a frame docks a bar when no dock bar is named: the dock bar of the bar's own
// side, an edge dock bar for the menu bar and toolbars, a standard one for panes
// (null when the frame has none).
CGuiDockBarBase* GuiDefaultDockBar(const QVector<CGuiDockBarBase*>& dockBars, const CGuiBar* bar);

// The side style of a dock bar with the given alignment (border bits included).
unsigned GuiDockSideStyle(unsigned align);

// Whether a frame is shown at its size: shown, and when shown maximized or full
// screen, given that room by the window manager (which may do so only later).
bool GuiFrameAtItsSize(const QWidget* frame);

// Not explicitly hidden: a bar docked in a frame that is not shown yet still counts.
bool GuiBarIsVisible(const QWidget* bar);

// Overlap of a bar with its neighbours in a row: toolkit toolbars and the menu bar
// sit edge to edge.
int GuiBarOverlap(const CGuiBar* bar);
