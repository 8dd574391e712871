// The toolkit's owner-drawn tool button: an icon, a caption and a tooltip, with
// hover tracking of its own. The menu bar's buttons derive from it.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <QSize>
#include <QTimer>

// The icon as a flat shape in one colour: the shadow under a raised icon and the
// look of a disabled one.
QPixmap GuiIconSilhouette(const QPixmap& icon, const QColor& colour);

// The face-coloured style of the menu bar's buttons, a tool button's own.
inline constexpr int kGuiToolButtonStyle = 0x8021;

class CGuiToolButton : public QAbstractButton {
  Q_OBJECT

public:
  explicit CGuiToolButton(QWidget* parent = nullptr);

  // An empty text clears the tip and switches it off.
  void SetToolTip(const QString& text);
  void SetCaption(const QString& caption);
  void SetIcon(const QIcon& icon);
  void SetColor(const QColor& colour) { m_clColor = colour; }
  void SetHotShadow(bool on) { m_bShowDark = on; }
  void SetFramed(bool on) { m_bFramed = on; }
  void SetCaptionColor(const QColor& colour) { m_clrFont = colour; }
  void SetBordered(bool on) { m_bBordered = on; }
  virtual void SetStyle(int style, bool fill);

  // Icon width + caption width + 7 by the tallest of button, icon and caption.
  QSize GetButtonSize();
  void RecalcSize();

  int Style() const { return m_nStyle; }
  bool IsFill() const { return m_bFill; }  // tests only
  bool IsHot() const { return m_bHot; }
  bool IsFitted() const { return m_bFitted; }  // tests only
  QColor Color() const { return m_clColor; }
  QColor CaptionColor() const { return m_clrFont; }
  QSize IconSize() const { return m_szIcon; }  // tests only
  QSize CaptionSize() const { return m_szCaption; }  // tests only
  QString Caption() const { return m_strCaption; }

  QSize sizeHint() const override;

protected:
  // The base painting; derived buttons that paint themselves override it.
  virtual void DrawItem(QPainter& painter);

  // Hot while the pointer is over the button, the owner window active and the
  // button enabled; the timer ends it once the pointer has left.
  void TrackHot();
  void EndHot();

  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The system's colours changed: the colour is the light face tint again.
  void OnSysColorChange();

private:
  void HotTick();

  int m_nStyle;
  bool m_bFill = true;
  QIcon m_icon;
  QSize m_szIcon{0, 0};
  QSize m_szCaption{0, 0};
  QString m_strCaption;
  QColor m_clColor;
  bool m_bHot = false;
  bool m_bFitted = false;
  QSize m_szFitted{0, 0};
  bool m_bShowDark = true;
  bool m_bFramed = false;
  QColor m_clrFont{0, 0, 0};
  bool m_bBordered = false;
  QTimer m_hotTimer;
};
