// The toolkit's colour functions. Every painted surface of the toolkit takes its
// colours from here, so a change of visual style or colour scheme reaches all of it.
//
// Sources: the system colours are the application palette (button face = Button,
// button shadow = Dark, button highlight = Light, highlight = Highlight). The colour
// scheme is recognised from the palette's highlight colour as on the original
// platform; Qt paints in 32-bit colour, where the nearest device colour is the
// colour itself. Whether visual styles are active is g_bThemeActive, which the
// frame sets; 0 until then.
#pragma once

#include <QColor>
#include <QIcon>
#include <QRect>

#include "toolkit/glyphs.h"

class QImage;
class QPainter;

// Visual styles: flat in the system colours, or gradients after the colour scheme.
inline constexpr int kGuiStyleFlat = 0x8001;
inline constexpr int kGuiStyleGradient = 0x8002;

extern int g_nVisualStyle;  // kGuiStyleFlat until the frame reads the profile
extern int g_bThemeActive;  // whether visual styles are active for the application

enum class GuiColorScheme { None, Blue, Olive, Silver };

class GuiDrawLayer {
public:
  GuiDrawLayer();
  virtual ~GuiDrawLayer();
  GuiDrawLayer(const GuiDrawLayer&) = delete;
  GuiDrawLayer& operator=(const GuiDrawLayer&) = delete;

  int BitmapWidth() const { return m_nBitmapWidth; }  // tests only
  int BitmapHeight() const { return m_nBitmapHeight; }  // tests only
  int ThumbWidth() const { return m_nThumbWidth; }  // tests only
  const CGuiImageList& Glyphs() const { return m_ImageList; }  // tests only

  // Glyph 0 (glyph 2 when enabled is false) at the right end of rect, centred
  // across it on the height of the glyph bitmap.
  void DrawGlyphAtEnd(QPainter& painter, const QRect& rect, bool enabled) const;
  // Image index of the glyphs as an icon; a null icon out of range.
  QIcon GetIcon(int index) const;
  // The toolkit bitmap of that id as a 16 x 16 icon; a null icon when there is none.
  static QIcon LoadIconLib(int resourceId);

  // The colour scheme as recognised from HighlightPlus10's nearest device colour.
  static GuiColorScheme Scheme();
  static QColor NearestColor(const QColor& colour);
  static QColor SchemeFace(GuiColorScheme scheme);   // invalid for None
  static QColor SchemeLight(GuiColorScheme scheme);  // gradient light; invalid for None
  static QColor SchemeDark(GuiColorScheme scheme);   // gradient dark; invalid for None

  static QColor GetFaceColor(int style);
  static QColor GetBorderColor(int style);
  static QColor HighlightPlus10();
  static QColor LightFaceTint();
  static QColor HighlightTintLight();
  static QColor HighlightTintMedium();
  static QColor HighlightTintDark();
  static QColor MenuFaceTint();
  static QColor ShadowTint();
  static QColor FaceTintSubtle();
  static QColor ButtonHighlightColor();
  static QColor DarkGreyColor() { return QColor(102, 102, 102); }
  static QColor DarkenColor(int amount, const QColor& colour);
  static bool IsClassicGrey();

  // Each channel shifted right by k bits, then lifted towards white by f.
  static QColor Tint(const QColor& source, int k, double f);

  static QColor SysFace();
  static QColor SysShadow();
  static QColor SysButtonHighlight();
  static QColor SysHighlight();

  static void DrawCheckMark(QPainter& painter, int left, int top, int right, int bottom);
  // A two-pixel shadow right of and below popup (painter coordinates): under holds
  // what lies beneath popup grown by the shadow, from popup's top left; each shadow
  // pixel is that darkened, fading in over the first pixels of each edge.
  static void DrawMenuShadow(QPainter& painter, const QRect& popup, const QImage& under);
  // The same over what the screen shows there now; globalTopLeft is popup's place
  // on the screen.
  static void DrawMenuShadow(QPainter& painter, const QRect& popup, const QPoint& globalTopLeft);

private:
  CGuiImageList m_ImageList;  // of bitmap 2004, which this program lacks: stays empty
  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  int m_nThumbWidth = 0;
};
