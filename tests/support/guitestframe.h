// A frame laid out as the toolkit frame arranges its docking sites: edge dock bars
// outermost, then the auto-hide strips, the side strips, the standard dock bars and
// the central area. Bars float in CGuiMiniFrame; docking panes find their auto-hide
// strips here. A side may be left without a standard dock bar.
#pragma once

#include <QEvent>
#include <QWidget>

#include "toolkit/autohide.h"
#include "toolkit/docbar.h"
#include "toolkit/dockpane.h"
#include "toolkit/dragtracker.h"
#include "toolkit/miniframe.h"

// A bar of a given kind and horizontal size, for layouts that need no real content.
class TestBar : public CGuiBar {
public:
  TestBar(GuiBarKind kind, int id, QSize horz, QWidget* parent = nullptr)
      : CGuiBar(id, parent), m_kind(kind), m_horz(horz) {}
  GuiBarKind Kind() const override { return m_kind; }
  QSize sizeHint() const override { return m_horz; }

private:
  GuiBarKind m_kind;
  QSize m_horz;
};

class GuiTestFrame : public QWidget, public IGuiDockFrame {
public:
  // missingStandard: sides (alignment bits) that get no standard dock bar.
  explicit GuiTestFrame(unsigned missingStandard = 0, QSize size = QSize(600, 400)) {
    const unsigned sides[4] = {kCbrsAlignTop, kCbrsAlignBottom, kCbrsAlignLeft, kCbrsAlignRight};
    const int ids[4] = {kDockBarIdTop, kDockBarIdBottom, kDockBarIdLeft, kDockBarIdRight};
    for (unsigned side : sides) m_edge.push_back(new CGuiDocBarExtenEx(this, GuiDockSideStyle(side), int(side), this));
    for (unsigned side : sides) {
      auto* strip = new CGuiDockToolBarEx;
      strip->Create(this, side);
      strip->installEventFilter(this);
      m_autoHide.push_back(strip);
    }
    for (unsigned side : sides) {
      auto* strip = new CGuiDockToolBar;
      strip->Create(this, side);
      m_side.push_back(strip);
    }
    for (int i = 0; i < 4; ++i)
      if (!(missingStandard & sides[i]))
        m_standard.push_back(new CGuiDocBarExten(this, GuiDockSideStyle(sides[i]), ids[i], this));
    resize(size);
  }

  CGuiDockBarBase* Edge(unsigned side) const { return Find(m_edge, side); }
  CGuiDockBarBase* Standard(unsigned side) const { return Find(m_standard, side); }
  CGuiDockToolBarEx* AutoHide(unsigned side) const { return FindStrip<CGuiDockToolBarEx>(m_autoHide, side); }
  CGuiDockToolBar* Side(unsigned side) const { return FindStrip<CGuiDockToolBar>(m_side, side); }
  QRect Central() const { return m_central; }
  QRect InsideEdge() const { return m_insideEdge; }
  int Layouts() const { return m_layouts; }

  QVector<CGuiDockBarBase*> DockBars() const override { return m_edge + m_standard; }
  void RecalcLayout() override {
    ++m_layouts;
    m_insideEdge = GuiRepositionDockBars(m_edge, rect());
    QRect area = GuiRepositionStrips(m_autoHide, m_insideEdge);
    area = GuiRepositionStrips(m_side, area);
    m_central = GuiRepositionDockBars(m_standard, area);
  }
  // Without a dock bar named, a bar goes to the standard dock bar of its side; a
  // side without one declines it.
  void DockControlBar(CGuiBar* bar, CGuiDockBarBase* dockBar, const QRect* rect) override {
    if (!dockBar) dockBar = GuiDefaultDockBar(DockBars(), bar);
    if (dockBar) dockBar->DockControlBar(bar, rect);
  }
  void FloatControlBar(CGuiBar* bar, QPoint topLeft, unsigned style) override {
    CGuiMiniFrame::FloatBar(bar, topLeft, style);
    RecalcLayout();  // the bar's room in its dock bar is free
  }
  QRect ClientArea() const override { return rect(); }
  CGuiDockToolBarEx* AutoHideStrip(unsigned align) const override { return AutoHide(align); }

protected:
  void resizeEvent(QResizeEvent*) override { RecalcLayout(); }
  // A strip that shows or hides changes the room the others get.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) RecalcLayout();
    return false;
  }

private:
  static CGuiDockBarBase* Find(const QVector<CGuiDockBarBase*>& bars, unsigned side) {
    for (CGuiDockBarBase* bar : bars)
      if (bar->BarStyle() & side) return bar;
    return nullptr;
  }
  template <class T>
  static T* FindStrip(const QVector<CGuiBar*>& bars, unsigned side) {
    for (CGuiBar* bar : bars)
      if (bar->BarStyle() & side) return static_cast<T*>(bar);
    return nullptr;
  }
  QVector<CGuiDockBarBase*> m_edge, m_standard;
  QVector<CGuiBar*> m_autoHide, m_side;
  QRect m_central, m_insideEdge;
  int m_layouts = 0;
};
