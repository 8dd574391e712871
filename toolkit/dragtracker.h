// Dragging a toolkit bar between its dock bars and floating it, and resizing a
// floating bar. The loop is modal: it grabs mouse and keyboard and reads the events
// through an application event filter until the button is released or the drag is
// cancelled.
#pragma once

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

class CGuiBar;
class CGuiDockBarBase;
class IGuiDockFrame;
class QEventLoop;
class QWidget;

// Hit-test codes of a floating frame's edges.
inline constexpr int kHitLeft = 10;
inline constexpr int kHitRight = 11;
inline constexpr int kHitTop = 12;
inline constexpr int kHitBottom = 13;

// Borders of a floating frame with thick frame and caption around its bar.
inline constexpr QMargins kGuiMiniFrameBorders{4, 21, 4, 4};

class CGuiDockContext : public QObject {
  Q_OBJECT

public:
  CGuiDockContext(CGuiBar* bar, IGuiDockFrame* frame);
  ~CGuiDockContext() override;

  // Entry points: a press on the gripper, a press on a floating frame's edge, a
  // double click. StartDrag and StartResize return when the loop has ended.
  void StartDrag(const QPoint& globalPos);
  void StartResize(int hitTest, const QPoint& globalPos);
  void ToggleDocking();

  // The toolkit's docking-target test: alignment bits of the dock bar found (0 none).
  unsigned CanDock(const QRect& globalRect, unsigned dockStyle, CGuiDockBarBase** dockBar) const;

  // Steps of the loops, public so a frame can drive them without the modal loop.
  void Move(const QPoint& globalPos);
  void EndDrag();
  void Stretch(const QPoint& globalPos);
  void EndResize();
  // Ctrl and Shift while dragging; Escape cancels. Returns false when the key ended the loop.
  bool OnKey(int key, bool down);
  bool Track();
  void InitLoop();
  void CancelLoop();
  void DrawDragRect(bool remove = false);

  bool IsDragging() const { return m_bDragging; }
  bool InLoop() const { return m_pLoop != nullptr; }  // tests only
  unsigned OverDockStyle() const { return m_dwOverDockStyle; }  // tests only
  bool Flip() const { return m_bFlip; }
  bool ForceFrame() const { return m_bForceFrame; }
  QRect DragRectHorz() const { return m_rectDragHorz; }
  QRect DragRectVert() const { return m_rectDragVert; }
  QRect FrameDragRectHorz() const { return m_rectFrameDragHorz; }  // tests only
  QRect FrameDragRectVert() const { return m_rectFrameDragVert; }  // tests only
  QRect ActualFrameRect() const { return m_rectActualFrameSize; }
  // The feedback frame now on the screen (null when none).
  QRect FeedbackRect() const;  // tests only
  QWidget* FeedbackWidget() const;  // tests only

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  unsigned DockingTest() const;  // the orientation choice around CanDock
  QRect FeedbackTarget() const;
  void UpdateState(bool* flag, bool value);
  // Ctrl (no docking) and Shift (flip) as the keyboard holds them now.
  void TakeModifiers(Qt::KeyboardModifiers modifiers);
  void FinishLoop(bool result);

  CGuiBar* m_pBar;
  IGuiDockFrame* m_pFrame;

  bool m_bDragging = false;
  bool m_bFlip = false;
  bool m_bForceFrame = false;
  bool m_bFirstDraw = true;
  bool m_bFirstShow = true;
  unsigned m_dwDockStyle = 0;
  unsigned m_dwStyle = 0;
  unsigned m_dwOverDockStyle = 0;
  QPoint m_ptLast;
  QRect m_rectLast;
  QRect m_rectDragHorz, m_rectDragVert;
  QRect m_rectFrameDragHorz, m_rectFrameDragVert;

  int m_nHitTest = 0;
  QRect m_rectRequestedSize, m_rectActualSize, m_rectActualFrameSize;
  QMargins m_frameBorders;

  QEventLoop* m_pLoop = nullptr;
  bool m_bLoopResult = false;
  bool m_bLoopDone = false;
  class CGuiDragFeedback* m_pFeedback = nullptr;
};
