// The main frame's flat toolbar: a toolkit bar, docked, floated and dragged like every
// other bar of the frame, that holds one tool button per action. The bar paints its
// border, gripper and background itself; the buttons and separators are Qt's own
// widgets drawn through the bar's style in the toolkit's visual style. The bar tracks
// the hot button with a timer.
#pragma once

#include <QRect>
#include <QPointer>
#include <QTimer>

#include "toolkit/docbar.h"

class QProxyStyle;
class QToolButton;

inline constexpr int kGuiToolBarId = 0xE800;

class CGuiToolBarWnd : public CGuiBar {
  Q_OBJECT

public:
  explicit CGuiToolBarWnd(const QString& title, QWidget* parent = nullptr, int id = kGuiToolBarId);
  explicit CGuiToolBarWnd(QWidget* parent = nullptr) : CGuiToolBarWnd(QString(), parent) {}
  ~CGuiToolBarWnd() override;

  GuiBarKind Kind() const override { return GuiBarKind::ToolBar; }

  // Buttons are the bar's actions (QWidget::addAction); a separator is an action too.
  QAction* addSeparator();
  // The button or separator standing for an action; null for none.
  QWidget* widgetForAction(QAction* action) const;
  QToolButton* ButtonFor(QAction* action) const;  // tests only
  QSize iconSize() const { return m_iconSize; }
  void setIconSize(const QSize& size);

  // Only the frame's style switch changes it.
  void SetVisualStyle(int style);
  int VisualStyle() const { return m_nStyle; }

  // The rectangle of the button under the pointer; empty when none.
  QRect HotRect() const { return m_rcHot; }  // tests only
  int HotIndex() const { return m_nHotIndex; }  // tests only
  // The button of the hot index while the pointer is on it (the hot tracking).
  bool IsHot(const QWidget* button) const;
  // Drawn lit: enabled and under the pointer, as the bar's own processing of
  // the pointer's moves knows it.
  bool IsLit(const QWidget* button) const;
  bool IsPressed() const { return m_bPressed; }  // tests only
  bool IsHotTimerActive() const { return m_hotTimer.isActive(); }  // tests only
  int HotTimerInterval() const { return m_hotTimer.interval(); }  // tests only

  // Laid out top to bottom: docked on the left or right.
  bool Vertical() const;
  // The strip before the buttons (left of a horizontal bar, above a vertical one),
  // where the gripper is drawn; empty while floating. The rest inside the border is
  // the bar's client area.
  QRect GripperArea() const;
  QRect ClientArea() const;
  // The action whose button holds this point; null for none or a separator.
  QAction* ButtonAt(const QPoint& pos) const;  // tests only

  QSize CalcFixedLayout(bool stretch, bool horz) override;
  QSize CalcDynamicLayout(int length, unsigned mode) override;
  // Both end here: the bar's size for a layout mode (docked, floating to a
  // length, at the last width), the buttons placed when the mode commits.
  QSize CalcLayout(unsigned mode, int length);
  QSize sizeHint() const override;

  static constexpr int kGripperExtent = 9;
  static constexpr int kSeparatorExtent = 8;
  static constexpr int kBorder = 2;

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
  bool IsGripper(const QPoint& local) const override;

private:
  struct Item {
    QAction* action;
    QWidget* widget;
  };
  QSize ButtonSize() const { return m_iconSize + QSize(7, 7); }
  QSize ItemSize(const Item& item, bool vertical) const;
  QMargins Margins(bool vertical, bool floating) const;
  // Places the items in rows no wider than wrap (a column when vertical); returns
  // the size of the whole bar. Moves the widgets only when apply is set.
  QSize Layout(int wrap, bool vertical, bool floating, bool apply);
  void Relayout();
  void TrackHot(const QPoint& pos);
  // A flat bar's own processing of a move: the button the pointer enters and
  // the one it leaves are repainted (null: the pointer is on no button).
  void SetUnderPointer(QWidget* button);
  void HotTick();
  void Released();

  QList<Item> m_items;
  QProxyStyle* m_style = nullptr;
  QSize m_iconSize{16, 16};
  int m_nStyle;
  QRect m_rcHot;
  QRect m_rcLastHot;
  int m_nHotIndex = -1;
  QPointer<QWidget> m_underPointer;
  bool m_bPressed = false;
  QTimer m_hotTimer{this};  // a child, so a test can see its ticks
};
