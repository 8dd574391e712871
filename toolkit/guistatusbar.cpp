/*
 * A status bar that holds its panes as labels, sizes each fixed pane to its text, and paints its
 * own background, pane borders and a size grip in the bottom-right corner. SetIndicators rebuilds
 * the panes from a list of ids, SetPaneTextById fills them, and the paint pass draws over what the
 * base bar paints. A left press on the painted grip starts a system resize of the top-level
 * window.
 */
#include "toolkit/guistatusbar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "toolkit/colors.h"

CGuiStatusBar::CGuiStatusBar(QWidget* parent) : QStatusBar(parent) {
  setObjectName("CGuiStatusBar");
  QFont font("Arial");
  font.setPixelSize(14);
  font.setWeight(QFont::Normal);
  setFont(font);
  // We paint the grip ourselves and keep its corner free of panes.
  setSizeGripEnabled(false);
  setContentsMargins(0, 0, kGripSize + 1, 0);
}

bool CGuiStatusBar::SetIndicators(const unsigned* ids, int count) {
  // A negative count or null ids are rejected before anything is deleted, so a failed call keeps
  // the old panes. Only a first pane with id 0 stretches as the message pane; every other pane, a
  // later id 0 included, is permanent on the right.
  if (count < 0 || (count > 0 && ids == nullptr)) return false;
  for (const Pane& pane : m_panes) {
    removeWidget(pane.label);
    delete pane.label;
  }
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    Pane pane;
    pane.id = ids[i];
    pane.label = new QLabel(this);
    pane.label->setIndent(2);
    pane.style = kPaneNoBorders;
    if (i == 0 && ids[i] == 0) {
      pane.style |= kPaneStretch;
      addWidget(pane.label, 1);
    } else {
      addPermanentWidget(pane.label);
    }
    m_panes.push_back(pane);
  }
  update();
  return true;
}

bool CGuiStatusBar::SetPaneTextById(unsigned id, const QString& text) {
  // Only the first pane with the id is set; false when none has it.
  for (const Pane& pane : m_panes) {
    if (pane.id != id) continue;
    pane.label->setText(text);
    // A stretching pane keeps its width; the others get the text's advance plus both indents and
    // 2, so with the indent of 2 a 40-pixel text gives a 46-pixel pane.
    if (!(pane.style & kPaneStretch)) {
      const int margins = 2 * pane.label->indent() + 2;
      pane.label->setFixedWidth(pane.label->fontMetrics().horizontalAdvance(text) + margins);
    }
    update();
    return true;
  }
  return false;
}

void CGuiStatusBar::SetStyle(int style) {
  m_nStyle = style;
  repaint();
}

void CGuiStatusBar::SetTintedBorders(bool tinted) {
  m_bTintedBorders = tinted;
  update();
}

QRect CGuiStatusBar::PaneRect(int index) const {
  const QLabel* label = m_panes.at(index).label;
  // The message pane keeps its place while a prompt hides it.
  return label->geometry();
}

QString CGuiStatusBar::PaneText(int index) const { return m_panes.at(index).label->text(); }

QRect CGuiStatusBar::GripRect() const {
  return QRect(width() - kGripSize, height() - kGripSize, kGripSize, kGripSize);
}

void CGuiStatusBar::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(rect(), GuiDrawLayer::GetFaceColor(kGuiStyleFlat));
  painter.end();
  QStatusBar::paintEvent(event);  // the prompt text, when one is shown

  painter.begin(this);
  const QColor border = m_bTintedBorders
                            ? GuiDrawLayer::MenuFaceTint()
                            : GuiDrawLayer::GetBorderColor(g_nVisualStyle);
  for (int i = 0; i < m_panes.size(); ++i) {
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(PaneRect(i).adjusted(0, 0, -1, -1));
  }
  const QColor face = GuiDrawLayer::GetFaceColor(kGuiStyleFlat);
  if (!m_panes.isEmpty()) {
    // The last pane ends flat towards the grip.
    const QRect last = PaneRect(m_panes.size() - 1);
    // Its right border and the two columns beyond it, and the six top rows from there to the bar's
    // end, are painted over with the face colour.
    painter.setPen(face);
    for (int i = 0; i < 3; ++i) painter.drawLine(last.right() + i, last.top(), last.right() + i, last.bottom());
    painter.fillRect(QRect(last.right() + 1, 0, width() - last.right() - 1, 6), face);
  }
  PaintGrip(painter);
}

void CGuiStatusBar::PaintGrip(QPainter& painter) const {
  const QRect grip = GripRect();
  const QColor dark = m_nStyle == kGuiStyleFlat ? GuiDrawLayer::HighlightTintMedium()
                                        : GuiDrawLayer::SysShadow();
  // White diagonals at offsets 0, 4, 8 and 12, each followed by two dark ones, the last group cut
  // to one at 13.
  static constexpr int kWhite[] = {0, 4, 8, 12};
  static constexpr int kDark[] = {1, 2, 5, 6, 9, 10, 13};
  // Offset k: the diagonal from (left + k, bottom) up to (right, top + k).
  auto line = [&](int k) {
    painter.drawLine(grip.left() + k, grip.bottom(), grip.right(), grip.top() + k);
  };
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::white);
  for (int k : kWhite) line(k);
  painter.setPen(dark);
  for (int k : kDark) line(k);
}

void CGuiStatusBar::mousePressEvent(QMouseEvent* event) {
  // The painted grip sizes the top-level window, as the bar's grip does.
  QWindow* handle = window()->windowHandle();
  // A press outside the grip, or on a maximized window, falls through to the base bar.
  if (event->button() == Qt::LeftButton && GripRect().contains(event->position().toPoint()) &&
      window()->isWindow() && handle != nullptr && !window()->isMaximized()) {
    handle->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
    event->accept();
    return;
  }
  QStatusBar::mousePressEvent(event);
}
