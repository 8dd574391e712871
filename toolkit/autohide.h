// The frame's strips between its edge dock bars and its standard dock bars: a thin
// side strip that keeps a face-coloured margin, and an auto-hide strip holding one
// button per auto-hidden docking pane of its side, hidden while it has none.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>

#include "toolkit/docbar.h"

class CGuiDockToolBarEx;

inline constexpr int kGuiStripId = 39321;
inline constexpr int kGuiSideStripSize = 3;
inline constexpr int kGuiAutoHideStripSize = 24;
// Window style bits kept for the frame: child + visible, plus the sizing-border bit.
inline constexpr unsigned kGuiStripWindowStyle = 0x5000004E;
inline constexpr unsigned kGuiStripHiddenWindowStyle = 0x4000004E;
inline constexpr unsigned kGuiStripSizingBorder = 0x100;

// What a strip needs of a docking pane in auto-hide state.
class IGuiAutoHidePane {
public:
  virtual ~IGuiAutoHidePane() = default;
  virtual QWidget* PaneWidget() const = 0;  // title, icon and visibility come from it
  // Whether the pane was just switched to auto-hide; clears the flag.
  virtual bool TakeAutoHideSwitch() = 0;
  virtual unsigned RememberedAlign() const = 0;  // a kCbrsAlign* bit
  virtual int DockBarId() const = 0;             // id of the dock bar holding it
  virtual bool IsSplitterDragging() const = 0;
  virtual void OpenAnimated() = 0;
  virtual void CloseAnimated() = 0;  // also hides the pane
  virtual void HideDelayed() = 0;
};

// Fonts and metrics shared by all auto-hide strips of the process.
struct GuiStripFonts {
  QFont horz;            // the menu font
  QFont vert;            // the same in verdana, drawn running downwards
  int menuFontHeight = 0;
  int lineHeight = 0;    // larger of the menu bar height and the small icon height
  int textOffset = 0;    // (lineHeight - menuFontHeight) / 2
  int generation = 0;    // bumped each time the fonts are (re)made
};

// The 3-pixel side strip.
class CGuiDockToolBar : public CGuiBar {
  Q_OBJECT

public:
  explicit CGuiDockToolBar(QWidget* parent = nullptr);

  // Sets the alignment and makes the strip a visible child of the frame.
  bool Create(QWidget* frame, unsigned align, bool sizingBorder = false);
  QSize CalcFixedLayout(bool stretch, bool horz) override;
  void OnUpdateCmdUI() {}
  unsigned WindowStyle() const { return m_dwWindowStyle; }  // tests only
  QColor FaceColor() const { return m_clrFace; }

  int m_nSize = kGuiSideStripSize;

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  QColor m_clrFace;
  unsigned m_dwWindowStyle = 0;
};

// One auto-hidden pane's button in an auto-hide strip.
class CDockButton : public QWidget {
  Q_OBJECT

public:
  explicit CDockButton(CGuiDockToolBarEx* strip);

  bool Create(const QString& text, const QRect& rect, CGuiDockToolBarEx* strip, int side,
              IGuiAutoHidePane* pane);
  void SetIcon(const QIcon& icon);

  QRect m_rcButton;
  QString m_strText;
  int m_nSide = 0;  // kDockBarId* of its side
  IGuiAutoHidePane* m_hPane = nullptr;
  bool m_bHover = false;
  QIcon m_hIcon;
  int m_cxIcon = 0;
  int m_cyIcon = 0;

  int ControlId() const { return m_nId; }
  bool CloseTimerActive() const { return m_timer.isActive(); }  // tests only
  // The close timer's tick, callable directly.
  void OnTimer();

protected:
  void paintEvent(QPaintEvent* event) override;
  // Moving over the button opens or closes its pane, only while the application's
  // window is the active one; a click does nothing of it.
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void OpenOrClose();
  CGuiDockToolBarEx* m_pStrip;
  QTimer m_timer;
  int m_nId = 0;
};

// The 24-pixel auto-hide strip.
class CGuiDockToolBarEx : public CGuiBar {
  Q_OBJECT

public:
  explicit CGuiDockToolBarEx(QWidget* parent = nullptr);
  ~CGuiDockToolBarEx() override;

  // Sets the alignment and makes the strip a hidden child of the frame; makes the
  // shared fonts when they do not exist yet.
  bool Create(QWidget* frame, unsigned align, bool sizingBorder = false);
  QSize CalcFixedLayout(bool stretch, bool horz) override;
  void OnUpdateCmdUI() {}
  unsigned WindowStyle() const { return m_dwWindowStyle; }  // tests only

  void AddButton(IGuiAutoHidePane* pane);
  // Only for panes that have a button.
  void RemoveButton(IGuiAutoHidePane* pane);
  int GetCount() const { return m_nCount; }
  const QVector<CDockButton*>& Buttons() const { return m_arrButtons; }

  // Places the buttons after their titles and icons.
  void LayOutButtons();
  bool IsHorzStrip() const { return (BarStyle() & kCbrsOrientHorz) != 0; }

  // Null until the first strip is created.
  static const GuiStripFonts* SharedFonts();
  // Drops the shared fonts, so that the next strip created makes them again.
  static void ResetSharedFonts();

  int m_nSize = kGuiAutoHideStripSize;
  QColor m_clrFace;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void UpdateVisibility();

  int m_nCount = 0;
  QVector<CDockButton*> m_arrButtons;
  unsigned m_dwWindowStyle = 0;
};

// Button rectangles in a strip of the given size, from the buttons' lengths (icon
// size + title width + 6).
QVector<QRect> GuiDockButtonRects(bool horzStrip, QSize strip, const QVector<int>& lengths);

// Lays out visible strips along their sides of area (their parent's coordinates) in
// list order, the first outermost; hidden strips take no room. Returns the rest.
QRect GuiRepositionStrips(const QVector<CGuiBar*>& strips, QRect area);

// The dock bar id of a pane's remembered alignment.
int GuiSideOfAlign(unsigned align);
