// A window shown as a drop-down under a toolbar button, which the user can tear off
// into a small floating window. Until torn off it closes like a popup: on Escape, a
// click in it (after the hosted window has seen the click), a click elsewhere, its
// close button or its timer; torn off it stays until closed. Closing hands the hosted
// window back to its owner, hidden, and the frame deletes itself.
#pragma once

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "toolkit/captionbutton.h"

class CGuiMiniFrameWnd : public QWidget {
  Q_OBJECT

public:
  static constexpr int kGripHeight = 9;
  static constexpr int kCaptionHeight = 19;

  CGuiMiniFrameWnd();
  ~CGuiMiniFrameWnd() override;

  // Shows hosted under the button (screen rectangle), the frame 3 pixels larger than
  // the window. When hosted is already visible only closes the frame (false).
  bool Create(QWidget* owner, QWidget* hosted, const QRect& buttonRect);

  bool IsTornOff() const { return m_bTornOff; }  // tests only
  void TearOff();
  QRect GripRect() const;     // the strip a click tears off, while not torn off
  QRect CloseRect() const;    // the close button
  QRect HostedRect() const;   // where the hosted window lies
  QWidget* Hosted() const { return m_hosted; }
  // The closing timer's tick.
  void OnCloseTimer() { close(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void PlaceHosted();

  QPointer<QWidget> m_owner;
  QPointer<QWidget> m_hosted;
  bool m_bTornOff = false;
  bool m_bClosing = false;
  int m_nCloseState = CGuiCaptionButton::Normal;
  CGuiCaptionButton m_btnClose;
  QTimer m_firstPaint;
};
