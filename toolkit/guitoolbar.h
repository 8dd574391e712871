// The main frame's flat toolbar: a toolbar that paints its own buttons, separators,
// gripper and border in the toolkit's visual style and tracks the hot button with
// a timer. The buttons that the toolbar makes for its actions only hold the layout
// slots; the bar paints them and takes their mouse input itself.
#pragma once

#include <QRect>
#include <QTimer>
#include <QToolBar>

class QProxyStyle;

inline constexpr int kGuiToolBarId = 0xE800;

class CGuiToolBar : public QToolBar {
  Q_OBJECT

public:
  explicit CGuiToolBar(const QString& title, QWidget* parent = nullptr);
  explicit CGuiToolBar(QWidget* parent = nullptr) : CGuiToolBar(QString(), parent) {}
  ~CGuiToolBar() override;

  // Only the frame's style switch changes it.
  void SetVisualStyle(int style);
  int VisualStyle() const { return m_nStyle; }

  // The rectangle of the button under the pointer; empty when none.
  QRect HotRect() const { return m_rcHot; }
  int HotIndex() const { return m_nHotIndex; }
  bool IsPressed() const { return m_bPressed; }
  bool IsHotTimerActive() const { return m_hotTimer.isActive(); }
  int HotTimerInterval() const { return m_hotTimer.interval(); }

  // The strip before the buttons (left of a horizontal bar, above a vertical one),
  // where the gripper is drawn; the rest is the bar's client area.
  QRect GripperArea() const;
  QRect ClientArea() const;
  // The action whose button holds this point; null for none or a separator.
  QAction* ButtonAt(const QPoint& pos) const;

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void actionEvent(QActionEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  struct Item {
    QAction* action;
    QWidget* widget;
  };
  QList<Item> Items() const;  // in layout order, with their slot widgets
  void FitSlots();
  void HotTick();
  void PaintFrameAndGripper(QPainter& painter) const;
  void PaintBackground(QPainter& painter, bool& silver) const;
  void PaintButton(QPainter& painter, int index, const Item& item, bool silver) const;
  void PaintSeparator(QPainter& painter, const QRect& rect, const QRect& previous) const;
  bool Vertical() const { return orientation() == Qt::Vertical; }

  QProxyStyle* m_layoutStyle = nullptr;
  int m_nStyle;
  QRect m_rcHot;
  QRect m_rcLastHot;
  int m_nHotIndex = -1;
  bool m_bPressed = false;
  QAction* m_downAction = nullptr;  // button the left button went down on
  bool m_bDownInside = false;       // and the pointer is still on it
  QTimer m_hotTimer;
};
