/*
 * Keeps a tab window filling the whole dock bar: the constructor and every resize set its geometry
 * to rect(), and the dynamic layout defers to the fixed one.
 */
#include "toolkit/docspecial.h"

#include "toolkit/guitabwnd.h"

CGuiDocSpecial::CGuiDocSpecial(IGuiDockFrame* frame, unsigned sideStyle, int id, QWidget* parent)
    : CGuiDocBarExten(frame, sideStyle, id, parent), m_pTabWnd(new CGuiTabWnd(this)) {
  setObjectName(QStringLiteral("CGuiDocSpecial"));
  m_pTabWnd->setGeometry(rect());
  m_pTabWnd->show();
}

QSize CGuiDocSpecial::CalcDynamicLayout(int, unsigned mode) {
  return CalcFixedLayout((mode & kLmStretch) != 0, (mode & kLmHorz) != 0, QRect());
}

void CGuiDocSpecial::resizeEvent(QResizeEvent* event) {
  CGuiDocBarExten::resizeEvent(event);
  m_pTabWnd->setGeometry(rect());
  update();
}
