// The small glyph button drawn in the captions of docking panes and floating frames.
// Its owner stores where it lies and shows its tip text.
#pragma once

#include <QColor>
#include <QRect>
#include <QRgb>
#include <QString>

#include "toolkit/glyphs.h"

class QPainter;

// A tool-tip control whose window is made only when it is created; the caption
// buttons keep one without creating it, so it never shows (their owners show the tip).
class CGuiToolTipCtrl {
public:
  bool IsWindow() const { return m_bCreated; }  // tests only

private:
  bool m_bCreated = false;
};

class CGuiCaptionButton {
public:
  enum State { Normal = 0, Hot = 1, Pressed = 2 };

  // The background colour value that fills nothing.
  static QColor HollowBackground() { return QColor(5, 0, 0); }

  void SetData(int glyph, const QString& toolTip) { m_nGlyph = glyph; m_pszToolTip = toolTip; }
  bool LoadGlyphs(int bitmapId, int imageWidth, int grow, QRgb transparent) {
    return m_ImageList.Create(bitmapId, imageWidth, grow, transparent);
  }
  void SetImageListMode(bool on) { m_bImageListMode = on; }
  void SetEnabled(bool on) { m_bEnabled = on; }

  int Glyph() const { return m_nGlyph; }
  const QString& ToolTip() const { return m_pszToolTip; }
  bool IsImageListMode() const { return m_bImageListMode; }  // tests only
  bool IsEnabled() const { return m_bEnabled; }
  const CGuiImageList& ImageList() const { return m_ImageList; }  // tests only

  void Paint(QPainter& painter, int state, const QRect& rect, const QColor& background, bool alternate = false) const;

  QRect m_rcButton;  // the owner keeps the button's place here
  CGuiToolTipCtrl m_ToolTip;

private:
  int m_nGlyph = 0;
  QString m_pszToolTip;
  CGuiImageList m_ImageList;
  bool m_bImageListMode = false;
  bool m_bEnabled = true;
};
