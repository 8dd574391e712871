// The toolkit's flat push button: a face fill, a one-pixel raised or sunken frame
// by border mode, an icon with a hot shadow and a one-line caption.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QTimer>

class CGuiNormalButton : public QAbstractButton {
  Q_OBJECT

public:
  explicit CGuiNormalButton(QWidget* parent = nullptr);

  // Released: 0 and 2 framed, 1 framed only while hot, higher never.
  // Pressed: 0 to 2 sunken, higher never.
  void SetBorderMode(int mode);
  int BorderMode() const { return m_nBorder; }
  void SetColor(const QColor& background);
  QColor Color() const { return m_clrBack; }
  void SetCaption(const QString& caption) { setText(caption); }
  bool IsHot() const { return m_bHot; }

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void HotTick();

  int m_nBorder = 0;
  QColor m_clrBack;
  bool m_bHot = false;
  QTimer m_hotTimer;
};
