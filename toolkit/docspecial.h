// A dock bar that holds a tab window: its dynamic layout is its fixed layout, the tab
// window fills it, and it repaints itself whenever it is resized.
#pragma once

#include "toolkit/docbar.h"

class CGuiTabWnd;

class CGuiDocSpecial : public CGuiDocBarExten {
  Q_OBJECT

public:
  CGuiDocSpecial(IGuiDockFrame* frame, unsigned sideStyle, int id, QWidget* parent);

  CGuiTabWnd* TabWnd() const { return m_pTabWnd; }  // tests only
  QSize CalcDynamicLayout(int length, unsigned mode);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  CGuiTabWnd* m_pTabWnd;
};
