// The floating frame of a toolkit bar dragged out of its dock bar: a tool window
// without a system caption that draws its own flat caption (title and close button)
// in the toolkit's colours, moves and resizes its bar through the bar's drag context
// and docks it again on a caption double click.
#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "toolkit/captionbutton.h"

class CGuiBar;
class IGuiDockFrame;

// Hit-test codes of the frame besides the edge codes of the drag context.
inline constexpr int kHitNowhere = 0;
inline constexpr int kHitClient = 1;
inline constexpr int kHitCaption = 2;
inline constexpr int kHitClose = 20;

// Height of a small caption; with the 4-pixel border it makes the 21-pixel top border.
inline constexpr int kGuiSmallCaptionHeight = 17;

// The face of a floating frame's title: small and bold.
QFont GuiCaptionFont();

// The window a widget belongs to for activation: its own top-level window, or for a
// bar floating in a floating frame the frame's owner.
QWidget* GuiOwnerWindow(const QWidget* widget);
// Whether that window is the active one (a floating frame of it counts as it); hover
// feedback of the bars follows it.
bool GuiOwnerWindowActive(const QWidget* widget);

class CGuiMiniFrame : public QWidget {
  Q_OBJECT

public:
  explicit CGuiMiniFrame(QWidget* parent = nullptr);
  ~CGuiMiniFrame() override;

  // Sets up the close button and starts the first-paint timer; false leaves it unset.
  bool Create(unsigned barStyle);

  // What a frame's FloatControlBar does: puts the bar into its floating frame (a new
  // one, or the one it already floats in) at topLeft, laid out along style.
  static CGuiMiniFrame* FloatBar(CGuiBar* bar, QPoint topLeft, unsigned style);
  // The floating frame that holds bar, or null.
  static CGuiMiniFrame* FrameOf(const CGuiBar* bar);

  CGuiBar* Bar() const { return m_pBar; }
  // Takes the bar as its content; the bar is not owned.
  void HoldBar(CGuiBar* bar);
  // Takes the held bar's title (at most 259 characters) as the frame's.
  void RecalcLayout();

  int HitTest(const QPoint& local) const;
  QRect ClientRect() const;  // the bar's place, in frame coordinates

  // Whether the frame leaves the keyboard with its owner: all but a docking pane's.
  bool KeepsKeysWithOwner() const { return windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus); }

  // -1 not yet known, 0 another bar, 1 a docking pane.
  int Content() const { return m_nContent; }  // tests only
  bool IsMenuBarFrame() const { return m_bMenuBar; }  // tests only
  bool IsToolBarFrame() const { return m_bToolBar; }  // tests only
  int CloseState() const { return m_nCloseState; }  // tests only
  QRect CloseRect() const { return m_rcClose; }
  const CGuiCaptionButton& CloseButton() const { return m_btnClose; }
  bool FirstPaintPending() const { return m_firstPaint.isActive(); }  // tests only
  bool HoverTimerActive() const { return m_hover.isActive(); }  // tests only
  // The title as the caption shows it, cut to the caption's width.
  QString VisibleTitle() const;

  // Steps of the mouse handling, public so tests and frames can drive them.
  void NcMouseMove(int hit);
  void NcButtonDown(int hit, const QPoint& globalPos);
  void NcButtonUp(int hit);
  void NcDoubleClick(int hit);
  void HoverTick(const QPoint& globalCursor);

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void childEvent(QChildEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void DecideContent();
  void SetCloseState(int state);
  void HideBar();
  void DrawCaption(QPainter& painter, const QRect& client);
  QRect CaptionTextRect() const;
  QRect CloseButtonRect() const;

  CGuiBar* m_pBar = nullptr;  // cleared when the bar leaves the frame (childEvent)
  int m_nContent = -1;
  CGuiCaptionButton m_btnClose;
  QRect m_rcClose;
  int m_nCloseState = CGuiCaptionButton::Normal;
  bool m_bMenuBar = false;
  bool m_bToolBar = false;
  bool m_bInLayout = false;
  QTimer m_firstPaint;  // the first toolkit caption shortly after creation
  QTimer m_hover;       // watches the cursor while the close button is hot or pressed
};
