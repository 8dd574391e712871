// A small frame around the dock bars with auto-hide strips that record their buttons:
// then the standard dock bars and a central area, as the toolkit frame arranges them.
#pragma once

#include <QWidget>

#include "toolkit/docbar.h"
#include "toolkit/dragtracker.h"
#include "toolkit/dockpane.h"

// Its kind and horizontal size hint stay as given at construction, so layouts built on it are
// predictable.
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

// The frame is its own dock frame and auto-hide host; its dock bars are laid out edge ones first,
// then standard ones inside them.
class TestDockFrame : public QWidget, public IGuiDockFrame, public IGuiAutoHideHost {
public:
  TestDockFrame() {
    const unsigned sides[4] = {kCbrsAlignTop, kCbrsAlignBottom, kCbrsAlignLeft, kCbrsAlignRight};
    const int ids[4] = {kDockBarIdTop, kDockBarIdBottom, kDockBarIdLeft, kDockBarIdRight};
    // Edge bars take their side flag as their id; standard bars take the frame's standard ids.
    for (unsigned side : sides) m_edge.push_back(new CGuiDocBarExtenEx(this, GuiDockSideStyle(side), int(side), this));
    for (int i = 0; i < 4; ++i) m_standard.push_back(new CGuiDocBarExten(this, GuiDockSideStyle(sides[i]), ids[i], this));
    resize(600, 400);
  }
  ~TestDockFrame() override {
    // Floating hosts have no parent, so the frame deletes those still listed.
    for (QWidget* host : m_hosts) delete host;
  }

  // Find gives the first bar whose style has the side bit, or nullptr.
  CGuiDockBarBase* Edge(unsigned side) const { return Find(m_edge, side); }
  CGuiDockBarBase* Standard(unsigned side) const { return Find(m_standard, side); }
  QRect Central() const { return m_central; }

  QVector<CGuiDockBarBase*> DockBars() const override { return m_edge + m_standard; }
  void RecalcLayout() override {
    // Edge bars claim the whole rect first; the standard bars and the central area share what
    // remains, less 3 pixels per side.
    QRect area = GuiRepositionDockBars(m_edge, rect());
    area.adjust(3, 3, -3, -3);  // the side strips
    m_central = GuiRepositionDockBars(m_standard, area);
  }
  void DockControlBar(CGuiBar* bar, CGuiDockBarBase* dockBar, const QRect* rect) override {
    if (!dockBar) dockBar = GuiDefaultDockBar(DockBars(), bar);
    // The floating host is noted before docking: if the bar has left it, it is unlisted and
    // deleted later.
    QWidget* host = bar->IsFloating() ? bar->window() : nullptr;
    dockBar->DockControlBar(bar, rect);
    if (host && host != bar->window()) {
      m_hosts.removeOne(host);
      host->deleteLater();
    }
  }
  void FloatControlBar(CGuiBar* bar, QPoint topLeft, unsigned style) override {
    // A bar already floating keeps its host; otherwise a frameless tool window is made and listed.
    if (bar->DockBar()) bar->DockBar()->RemoveControlBar(bar);
    QWidget* host = bar->IsFloating() ? bar->window() : nullptr;
    if (!host) {
      host = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
      m_hosts.push_back(host);
    }
    // The alignment bits are replaced by the given style plus the floating flag.
    bar->SetBarStyle((bar->BarStyle() & ~kCbrsAlignAny) | style | kCbrsFloating);
    const QSize size = bar->CalcDynamicLayout(-1, (style & kCbrsOrientHorz) ? kLmHorz | kLmMruWidth : kLmMruWidth);
    bar->setParent(host);
    bar->setGeometry(QRect(QPoint(kGuiMiniFrameBorders.left(), kGuiMiniFrameBorders.top()), size));
    // The host is the bar's size grown by the mini-frame borders, with the bar placed at their
    // top-left.
    host->setGeometry(QRect(topLeft, size.grownBy(kGuiMiniFrameBorders)));
    bar->show();
    host->show();
  }
  QRect ClientArea() const override { return rect(); }
  void AddAutoHideButton(CGuiControlBar* pane, unsigned align) override { strip.push_back({pane, align}); }
  // Removes one matching pane and side pair, if any.
  void RemoveAutoHideButton(CGuiControlBar* pane, unsigned align) override { strip.removeOne(qMakePair(pane, align)); }
  QVector<QPair<CGuiControlBar*, unsigned>> strip;  // the auto-hide buttons

protected:
  // Each resize lays the bars out again, which refreshes the central area.
  void resizeEvent(QResizeEvent*) override { RecalcLayout(); }

private:
  static CGuiDockBarBase* Find(const QVector<CGuiDockBarBase*>& bars, unsigned side) {
    for (CGuiDockBarBase* bar : bars)
      if (bar->BarStyle() & side) return bar;
    return nullptr;
  }
  QVector<CGuiDockBarBase*> m_edge, m_standard;
  QVector<QWidget*> m_hosts;
  QRect m_central;
};
