// A frame laid out as the toolkit frame does: edge dock bars outermost, then the
// auto-hide strips, the side strips, the standard dock bars and the central area.
#pragma once

#include <QEvent>
#include <QIcon>
#include <QWidget>

#include <utility>

#include "toolkit/autohide.h"
#include "toolkit/docbar.h"

// Serves as the dock frame for its own bars. Docking and floating requests are ignored, so only
// the layout of edge bars, strips and standard bars is exercised.
class StripFrame : public QWidget, public IGuiDockFrame {
public:
  StripFrame() {
    // The groups are built in the order top, bottom, left, right. Edge dock bars take the side
    // value as their id, and standard bars take the dock bar ids.
    const unsigned sides[4] = {kCbrsAlignTop, kCbrsAlignBottom, kCbrsAlignLeft, kCbrsAlignRight};
    const int ids[4] = {kDockBarIdTop, kDockBarIdBottom, kDockBarIdLeft, kDockBarIdRight};
    for (unsigned side : sides) m_edge.push_back(new CGuiDocBarExtenEx(this, GuiDockSideStyle(side), int(side), this));
    for (int i = 0; i < 4; ++i) {
      auto* strip = new CGuiDockToolBarEx;
      strip->Create(this, sides[i]);
      // Each auto-hide strip is watched so its showing or hiding lays the frame out again.
      strip->installEventFilter(this);
      m_autoHide.push_back(strip);
    }
    for (unsigned side : sides) {
      auto* strip = new CGuiDockToolBar;
      strip->Create(this, side);
      m_side.push_back(strip);
    }
    for (int i = 0; i < 4; ++i) m_standard.push_back(new CGuiDocBarExten(this, GuiDockSideStyle(sides[i]), ids[i], this));
    resize(400, 300);
  }

  // Looks up by the side bit in each bar's style; null when no bar of that group has it.
  CGuiDockToolBarEx* AutoHide(unsigned side) const { return Find<CGuiDockToolBarEx>(m_autoHide, side); }
  CGuiDockToolBar* Side(unsigned side) const { return Find<CGuiDockToolBar>(m_side, side); }
  QRect Central() const { return m_central; }
  QRect InsideEdge() const { return m_insideEdge; }

  QVector<CGuiDockBarBase*> DockBars() const override { return m_edge + m_standard; }
  void RecalcLayout() override {
    // Each group takes its room from what the group before left: edge bars from the whole rect,
    // then the auto-hide strips, the side strips and the standard bars, with the rest left as the
    // central area.
    m_insideEdge = GuiRepositionDockBars(m_edge, rect());
    QRect area = GuiRepositionStrips(m_autoHide, m_insideEdge);
    area = GuiRepositionStrips(m_side, area);
    m_central = GuiRepositionDockBars(m_standard, area);
  }
  void DockControlBar(CGuiBar*, CGuiDockBarBase*, const QRect*) override {}
  void FloatControlBar(CGuiBar*, QPoint, unsigned) override {}
  QRect ClientArea() const override { return rect(); }

protected:
  void resizeEvent(QResizeEvent*) override { RecalcLayout(); }
  // A strip that shows or hides changes the room the others get.
  bool eventFilter(QObject*, QEvent* event) override {
    // Only show and hide changes relay out; the event is never consumed.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) RecalcLayout();
    return false;
  }

private:
  template <class T>
  static T* Find(const QVector<CGuiBar*>& bars, unsigned side) {
    for (CGuiBar* bar : bars)
      if (bar->BarStyle() & side) return static_cast<T*>(bar);
    return nullptr;
  }
  QVector<CGuiDockBarBase*> m_edge, m_standard;
  QVector<CGuiBar*> m_autoHide, m_side;
  QRect m_central, m_insideEdge;
};

// A docking pane in auto-hide state, reduced to what the strips ask of it.
class TestPane : public IGuiAutoHidePane {
public:
  // The pane's widget is a child of the frame, starts hidden and has a fixed 80 x 80 geometry.
  TestPane(const QString& title, QWidget* frame, const QIcon& icon = QIcon()) : widget(frame) {
    widget.setWindowTitle(title);
    widget.setWindowIcon(icon);
    widget.setGeometry(150, 100, 80, 80);
    widget.hide();
  }
  QWidget* PaneWidget() const override { return const_cast<QWidget*>(&widget); }
  // Reports a pending switch once: the flag is returned and cleared together.
  bool TakeAutoHideSwitch() override { return std::exchange(switched, false); }
  unsigned RememberedAlign() const override { return align; }
  int DockBarId() const override { return dockBarId; }
  bool IsSplitterDragging() const override { return dragging; }
  // Each counter records how often the strips asked for that transition, and the widget's
  // visibility follows it.
  void OpenAnimated() override { ++opened; widget.show(); }
  void CloseAnimated() override { ++closed; widget.hide(); }
  void HideDelayed() override { ++hiddenDelayed; widget.hide(); }

  QWidget widget;
  bool switched = false;
  unsigned align = 0;
  // Panes report the left dock bar unless a test sets another id.
  int dockBarId = kDockBarIdLeft;
  bool dragging = false;
  int opened = 0, closed = 0, hiddenDelayed = 0;
};
