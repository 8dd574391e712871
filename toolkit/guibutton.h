// The toolkit's flat push button: a face fill, a one-pixel raised or sunken frame
// by border mode, an icon with a hot shadow and a one-line caption.
#pragma once

#include <QColor>

#include "toolkit/guitoolbutton.h"

class CGuiNormalButton : public CGuiToolButton {
  Q_OBJECT

public:
  explicit CGuiNormalButton(QWidget* parent = nullptr);

  // Released: 0 and 2 framed, 1 framed only while hot, higher never.
  // Pressed: 0 to 2 sunken, higher never.
  void SetBorderMode(int mode);
  int BorderMode() const { return m_nBorder; }  // tests only
  // The background, in place of the tool button's face colour.
  void SetColor(const QColor& background);
  QColor Color() const { return m_clrBack; }

  QSize sizeHint() const override;

protected:
  void DrawItem(QPainter& painter) override;
  void enterEvent(QEnterEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  int m_nBorder = 0;
  QColor m_clrBack;
};
