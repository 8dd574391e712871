// The resizable docking pane: a bar with a caption (title, close and auto-hide buttons)
// around one content widget, sharing its dock row with other panes through draggable
// splitter edges, floating, or auto-hidden behind a button in the frame's auto-hide
// strip of its side. An auto-hidden pane is a panel over the frame's client area that
// slides out beside the strip when its button is hovered or clicked.
// Qt widgets have no non-client area: the pane's own widget holds the borders and the
// caption, and its first child widget is the content, kept inside ClientRect().
#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <QTimer>

#include "toolkit/autohide.h"
#include "toolkit/captionbutton.h"
#include "toolkit/docbar.h"

// Hit codes of the pane's own hit test.
inline constexpr int kPaneHitClient = 1;
inline constexpr int kPaneHitCaption = 2;
inline constexpr int kPaneHitLeft = 10;
inline constexpr int kPaneHitRight = 11;
inline constexpr int kPaneHitTop = 12;
inline constexpr int kPaneHitBottom = 15;
inline constexpr int kPaneHitClose = 20;
inline constexpr int kPaneHitAutoHide = 323;

inline constexpr int kPaneFloatingId = 0xE81F;
inline constexpr int kPaneMinSize = 28;

inline constexpr int kPaneSlideSteps = 5;
inline constexpr int kPaneSlideMs = 20;

class CGuiControlBar : public CGuiBar, public IGuiAutoHidePane {
  Q_OBJECT

public:
  explicit CGuiControlBar(int id, QWidget* parent = nullptr);
  ~CGuiControlBar() override;

  GuiBarKind Kind() const override { return GuiBarKind::ControlBar; }

  // style: bar bits (alignment, sizing) and window bits (0x10000000 shows the pane).
  // The frame must be a QWidget; it becomes the parent.
  bool Create(const QString& title, unsigned style, IGuiDockFrame* frame);

  QSize CalcFixedLayout(bool stretch, bool horz) override;
  QSize CalcDynamicLayout(int length, unsigned mode) override;

  void SaveState(const QString& profileName) const;
  void LoadState(const QString& profileName);
  static QString ProfileSection(const QString& profileName, int id);

  // Caption activity; the other panes of the frame's visible dock bars go inactive.
  void Activate();
  bool IsActive() const { return m_bActive; }  // tests only
  // The focus entered or left the pane.
  void OnUpdateCmdUI();

  void SetAutoHide(bool on);
  bool IsAutoHide() const { return m_bAutoHide; }  // tests only
  unsigned AutoHideAlign() const { return m_nAutoHideAlign; }  // tests only
  // The strip reads and clears it.
  bool TakeJustHidden() { const bool was = m_bJustHidden; m_bJustHidden = false; return was; }

  // What the auto-hide strip asks of the pane.
  QWidget* PaneWidget() const override { return const_cast<CGuiControlBar*>(this); }
  bool TakeAutoHideSwitch() override { return TakeJustHidden(); }
  unsigned RememberedAlign() const override { return m_nAutoHideAlign; }
  bool IsSplitterDragging() const override { return m_bTracking; }
  // Slides the auto-hidden panel out beside its strip, or back in and hides it, in
  // five steps of a fifth of its thickness.
  void OpenAnimated() override;
  void CloseAnimated() override;
  void HideDelayed() override;
  bool IsSliding() const { return m_slide.isActive(); }  // tests only
  int SlideStep() const { return m_nSlideStep; }  // tests only
  // The open panel's place in the frame at a given thickness.
  QRect AutoHidePanelRect(int thickness) const;

  // The menu whose first submenu a right click on the caption or borders shows; its
  // commands come out of MenuCommand.
  void SetMenuId(int id) { m_nMenuID = id; }
  int MenuId() const { return m_nMenuID; }

  int CaptionHeight() const { return m_nCaptionHeight; }
  int DockBarId() const override;
  int LastDockBarId() const { return m_nLastDockBarID; }
  QMargins NonClientMargins() const;
  QRect ClientRect() const { return rect().marginsRemoved(NonClientMargins()); }
  QRect CaptionRect() const;
  QRect CloseButtonRect() const { return m_rcCloseBtn; }
  QRect AutoHideButtonRect() const { return m_rcAutoHideBtn; }
  int HitTest(const QPoint& local) const;
  // Title cut with "..." to fit the caption less 30 pixels.
  QString FittedTitle() const;

  int PaneStyle() const { return m_nStyle; }  // tests only
  void SetPaneStyle(int style) { m_nStyle = style; update(); }
  void SetSkipHiddenChildren(bool skip) { m_bSkipHidden = skip; LayoutContent(); }
  const CGuiCaptionButton& CloseButton() const { return m_btnClose; }
  const CGuiCaptionButton& AutoHideButton() const { return m_btnAutoHide; }  // tests only
  int CloseState() const { return m_nCloseState; }  // tests only
  int AutoHideState() const { return m_nAutoHideState; }

  // The dock bar row holding the pane: the visible panes in order.
  QVector<CGuiControlBar*> RowPanes() const;
  // Length along the dock side and thickness across it.
  int Length() const;
  int Thickness() const;
  void SetLength(int length);
  void SetThickness(int thickness);

  // Splitter drag steps, public so a test or frame can drive them.
  void StartSplitter(int hit, const QPoint& globalPos);
  void MoveSplitter(const QPoint& globalPos);
  void EndSplitter(const QPoint& globalPos);
  bool IsTracking() const { return m_bTracking; }  // tests only
  QRect SplitterRect() const { return m_rcSplitter; }  // in the frame window's coordinates

  QSize m_sizeHorz{200, 100};
  QSize m_sizeVert{200, 100};
  QSize m_sizeFloat{200, 100};

signals:
  void MenuCommand(int id);

protected:
  virtual void DrawCaption(QPainter& painter);
  // The window made: the drag context, unless the pane has one, and the caption buttons.
  virtual void OnCreate();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void childEvent(QChildEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool IsGripper(const QPoint& local) const override;

private:
  bool Vertical() const;  // docked on the left or right, or auto-hidden there
  unsigned Side() const;  // alignment bit, the auto-hide side while auto-hidden
  int MaxThicknessOfRow(const QVector<CGuiControlBar*>& row) const;
  // The index range of the pane's row among its dock bar's entries; false when
  // the pane lies in no dock bar.
  bool FindRow(int& first, int& last) const;
  QVector<CGuiControlBar*> PanesOf(int first, int last) const;  // the visible ones
  // The window's place changed: which dock bar holds the pane now.
  void OnWindowPosChanged();
  // At the caption's right end, for the width the pane has now: with each
  // resize (a hidden pane's arrives before it shows or is drawn).
  void PlaceCaptionButtons();
  void LayoutContent();
  void SetButtonStates(int close, int autoHide);
  void DrawTracker(bool show);
  int PanelThickness() const;
  void SlideTick();

  IGuiDockFrame* m_pFrame = nullptr;
  QString m_strTitle;
  int m_nCaptionHeight = 20;
  int m_nDockBarID = kPaneFloatingId;
  int m_nLastDockBarID = 0;
  QSize m_sizeFloatSaved{200, 100};
  int m_nMinSize = kPaneMinSize;  // the least length or thickness a splitter leaves
  int m_nRowFirst = -1, m_nRowLast = -1;
  QRect m_rcSplitter;
  QPoint m_ptSplitterStart;
  int m_nHitTest = 0;
  bool m_bTracking = false;
  QPointer<QWidget> m_pTracker;
  CGuiCaptionButton m_btnClose, m_btnAutoHide;
  QRect m_rcCloseBtn, m_rcAutoHideBtn;
  int m_nCloseState = 0;
  int m_nAutoHideState = 0;
  QColor m_clrFace;
  bool m_bAutoHide = false;
  unsigned m_nAutoHideAlign = 0;
  bool m_bJustHidden = true;
  bool m_bActive = false;
  bool m_bSkipHidden = false;
  bool m_bLoadingAutoHide = false;
  int m_nStyle = 0x8001;
  int m_nMenuID = 0;
  int m_nSlideStep = 0;
  int m_nSlideTicks = 0;
  int m_nSlideFrom = 0;
  bool m_bSlideOpening = false;
  QTimer m_slide;
  QMetaObject::Connection m_focusConnection;
};
