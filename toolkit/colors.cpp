/*
 * Derives the toolkit's colours from the application palette. System colours are read opaque from
 * the active group, tints and darkenings are computed from them, and the colour scheme is found by
 * matching HighlightPlus10 against a fixed table that also gives each scheme's face and gradient
 * colours. Face and border colours choose between system and scheme colours by visual style,
 * scheme and g_bThemeActive. An instance holds a glyph image list and the metrics for drawing a
 * glyph at the end of a rectangle, while static helpers draw a check mark and a menu drop shadow
 * from a captured image.
 */
#include "toolkit/colors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QImage>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <cmath>

int g_nVisualStyle = kGuiStyleFlat;
int g_bThemeActive = 0;

namespace {

// One row of the scheme table: nearest identifies the scheme, and the other three are its colours.
struct SchemeColors {
  GuiColorScheme scheme;
  QRgb nearest;  // HighlightPlus10 under this scheme
  QRgb face;
  QRgb light;
  QRgb dark;
};

constexpr SchemeColors kSchemes[] = {
    {GuiColorScheme::Blue, qRgb(59, 116, 207), qRgb(173, 201, 243), qRgb(222, 234, 253), qRgb(141, 178, 223)},
    {GuiColorScheme::Olive, qRgb(157, 170, 122), qRgb(220, 222, 185), qRgb(243, 251, 221), qRgb(179, 194, 138)},
    {GuiColorScheme::Silver, qRgb(188, 190, 201), qRgb(231, 227, 241), qRgb(248, 248, 250), qRgb(165, 160, 184)},
};

// Linear search; nullptr for None or any scheme not in the table, which the Scheme getters below
// turn into an invalid QColor.
const SchemeColors* Find(GuiColorScheme scheme) {
  for (const auto& s : kSchemes)
    if (s.scheme == scheme) return &s;
  return nullptr;
}

// Rebuilt from red, green and blue so the result is always fully opaque, whatever alpha the
// palette holds.
QColor Palette(QPalette::ColorRole role) {
  const QColor c = QGuiApplication::palette().color(QPalette::Active, role);
  return QColor(c.red(), c.green(), c.blue());
}

// Windows' multiply-divide: rounds half away from zero.
int MulDiv(int a, int b, int c) {
  // The product is taken in 64 bits so it cannot overflow. Example: MulDiv(1, 1, 2) gives (2 + 2)
  // / 4 = 1, so 0.5 rounds up; MulDiv(100, 240, 255) gives 48255 / 510 = 94 for 94.1; a negative
  // product is rounded by its magnitude and negated.
  const long long p = static_cast<long long>(a) * b;
  const long long q = (2 * (p < 0 ? -p : p) + c) / (2 * c);
  return static_cast<int>(p < 0 ? -q : q);
}

}  // namespace

GuiDrawLayer::GuiDrawLayer() {
  m_ImageList.Create(2004, 9, 10, qRgb(255, 0, 255));
  // The bitmap's height is what DrawGlyphAtEnd centres on.
  const QImage bitmap = GuiToolkitBitmap(kGuiGlyphBitmap);
  m_nBitmapWidth = bitmap.width();
  m_nBitmapHeight = bitmap.height();
  // The scroll bar's extent stands in for the width of a horizontal thumb.
  m_nThumbWidth = QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

GuiDrawLayer::~GuiDrawLayer() = default;

void GuiDrawLayer::DrawGlyphAtEnd(QPainter& painter, const QRect& rect, bool enabled) const {
  const int right = rect.left() + rect.width();
  const int bottom = rect.top() + rect.height();
  // Index 0 when enabled, 2 when not. Example: a rect at top 0 with height 20 and a bitmap 10 high
  // puts the glyph at y = 5, and at x = right - thumb width + 2.
  m_ImageList.Draw(painter, enabled ? 0 : 2,
                   QPoint(right - m_nThumbWidth + 2, rect.top() + (bottom - m_nBitmapHeight - rect.top()) / 2));
}

QIcon GuiDrawLayer::GetIcon(int index) const { return m_ImageList.ExtractIcon(index); }

QIcon GuiDrawLayer::LoadIconLib(int resourceId) {
  const QImage bitmap = GuiToolkitBitmap(resourceId);
  if (bitmap.isNull()) return QIcon();
  // Scaled to exactly 16 x 16 with the aspect ratio ignored.
  return QIcon(QPixmap::fromImage(bitmap.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

QColor GuiDrawLayer::SysFace() { return Palette(QPalette::Button); }
QColor GuiDrawLayer::SysShadow() { return Palette(QPalette::Dark); }
QColor GuiDrawLayer::SysButtonHighlight() { return Palette(QPalette::Light); }
QColor GuiDrawLayer::SysHighlight() { return Palette(QPalette::Highlight); }

QColor GuiDrawLayer::NearestColor(const QColor& colour) { return QColor(colour.red(), colour.green(), colour.blue()); }

GuiColorScheme GuiDrawLayer::Scheme() {
  // Example: a highlight of (49, 106, 197) plus 10 is (59, 116, 207), the Blue row; any highlight
  // that matches no row gives None.
  const QRgb nearest = NearestColor(HighlightPlus10()).rgb();
  for (const auto& s : kSchemes)
    if (s.nearest == nearest) return s.scheme;
  return GuiColorScheme::None;
}

QColor GuiDrawLayer::SchemeFace(GuiColorScheme scheme) {
  const SchemeColors* s = Find(scheme);
  return s ? QColor(s->face) : QColor();
}

QColor GuiDrawLayer::SchemeLight(GuiColorScheme scheme) {
  const SchemeColors* s = Find(scheme);
  return s ? QColor(s->light) : QColor();
}

QColor GuiDrawLayer::SchemeDark(GuiColorScheme scheme) {
  const SchemeColors* s = Find(scheme);
  return s ? QColor(s->dark) : QColor();
}

QColor GuiDrawLayer::GetFaceColor(int style) {
  // With themes off or the flat style this is the system face; otherwise the scheme's face,
  // falling back to the system face when the scheme is None.
  if (!g_bThemeActive || style == kGuiStyleFlat) return SysFace();
  const QColor face = SchemeFace(Scheme());
  return face.isValid() ? face : SysFace();
}

QColor GuiDrawLayer::GetBorderColor(int style) {
  const GuiColorScheme scheme = Scheme();
  // Only the gradient style departs from the system shadow: Silver has its own fixed border, other
  // schemes use HighlightPlus10 while themes are active.
  if (style != kGuiStyleGradient) return SysShadow();
  if (scheme == GuiColorScheme::Silver) return QColor(124, 120, 141);
  return g_bThemeActive ? HighlightPlus10() : SysShadow();
}

QColor GuiDrawLayer::HighlightPlus10() {
  const QColor h = SysHighlight();
  // Each channel wraps modulo 256 instead of saturating, e.g. 250 + 10 gives 4.
  return QColor((h.red() + 10) & 0xFF, (h.green() + 10) & 0xFF, (h.blue() + 10) & 0xFF);
}

QColor GuiDrawLayer::LightFaceTint() {
  const QColor f = SysFace();
  // Moves each channel three quarters of the way from 80 above it: a face channel of 240 gives 320
  // * 3 / 4 + 1 = 241, one of 192 gives 205.
  auto tint = [](int c) { return ((c + 80) * 3) / 4 + 1; };
  return QColor(tint(f.red()), tint(f.green()), tint(f.blue()));
}

QColor GuiDrawLayer::Tint(const QColor& source, int k, double f) {
  // Example: a highlight of (0, 120, 215) with k = 2 and f = 0.14 gives (0, 30, 53); m = 53, d =
  // 202 - trunc(28.28) = 174, so the tint is (174, 204, 227). The largest channel lands at 255 -
  // trunc((255 - m) * f), and the others rise by the same d.
  const int r = source.red() >> k, g = source.green() >> k, b = source.blue() >> k;
  const int m = std::max({r, g, b});
  const int d = (255 - m) - static_cast<int>(std::trunc((255 - m) * f));
  return QColor(std::min(r + d, 255), std::min(g + d, 255), std::min(b + d, 255));
}

QColor GuiDrawLayer::HighlightTintLight() { return Tint(SysHighlight(), 2, 0.14); }
QColor GuiDrawLayer::HighlightTintMedium() { return Tint(SysHighlight(), 2, 0.21); }
QColor GuiDrawLayer::HighlightTintDark() { return Tint(SysHighlight(), 3, 0.47); }
QColor GuiDrawLayer::MenuFaceTint() { return Tint(LightFaceTint(), 0, 0.51); }
QColor GuiDrawLayer::ShadowTint() { return Tint(SysShadow(), 2, 0.8); }
QColor GuiDrawLayer::FaceTintSubtle() { return Tint(SysFace(), 2, 0.018); }
QColor GuiDrawLayer::ButtonHighlightColor() { return SysButtonHighlight(); }

QColor GuiDrawLayer::DarkenColor(int amount, const QColor& colour) {
  // amount 0 keeps the colour and 255 makes it black; e.g. amount 30 on 200 gives MulDiv(200, 225,
  // 255) = 176.
  auto dark = [amount](int c) { return std::clamp(MulDiv(c, 255 - amount, 255), 0, 255); };
  return QColor(dark(colour.red()), dark(colour.green()), dark(colour.blue()));
}

bool GuiDrawLayer::IsClassicGrey() {
  const QColor f = SysFace();
  // True for a grey face of 191 or 192 in every channel, or for any face whose blue channel is
  // 216.
  const bool grey = f.red() == f.green() && f.green() == f.blue() && (f.red() == 191 || f.red() == 192);
  return grey || f.blue() == 216;
}

void GuiDrawLayer::DrawCheckMark(QPainter& painter, int left, int top, int right, int bottom) {
  // m is the vertical middle: top 3 and bottom 13 give m = 8.
  const int m = top + (bottom - top) / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A flat cap leaves out each line's last pixel, as the original line drawing does.
  painter.setPen(QPen(Qt::black, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  // The two polylines lie one pixel apart vertically, which makes the mark two pixels thick.
  const QPoint upper[] = {{left + 1, m + 1}, {left + 3, bottom - 2}, {right - 1, top + 3}};
  const QPoint lower[] = {{left + 1, m}, {left + 3, bottom - 3}, {right - 1, top + 2}};
  painter.drawPolyline(upper, 3);
  painter.drawPolyline(lower, 3);
  painter.restore();
}

namespace {

constexpr int kShadow = 2;       // pixels across
constexpr int kShadowFade = 4;   // pixels along each edge over which it fades in
constexpr int kShadowStep = 15;  // darkening of the outer column; the inner one twice that

}  // namespace

void GuiDrawLayer::DrawMenuShadow(QPainter& painter, const QRect& popup, const QImage& under) {
  // Nothing is drawn for an empty popup or without a captured image.
  if (popup.isEmpty() || under.isNull()) return;
  auto shade = [&](int x, int y, int depth, int along) {
    // x, y relative to popup's top left; depth 1 is the outer pixel.
    if (x < 0 || y < 0 || x >= under.width() || y >= under.height()) return;
    // Example: the inner column (depth 2) darkens by 30; within the first four pixels of an edge,
    // along 0 gives 30 * 1 / 5 = 6 and along 3 gives 24, from along 4 on the full 30.
    int amount = kShadowStep * depth;
    if (along < kShadowFade) amount = amount * (along + 1) / (kShadowFade + 1);
    painter.setPen(DarkenColor(amount, QColor(under.pixel(x, y))));
    painter.drawPoint(popup.left() + x, popup.top() + y);
  };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int w = popup.width(), h = popup.height();
  // Right edge, from kShadow below the top down to the corner; bottom edge from
  // kShadow right of the left up to it. The corner square belongs to the right edge.
  for (int c = 0; c < kShadow; ++c) {
    // c = 0 is the inner column or row (depth 2), c = 1 the outer (depth 1), each reaching one
    // pixel further than the one inside it.
    const int depth = kShadow - c;
    for (int y = kShadow; y < h + c + 1; ++y) shade(w + c, y, depth, y - kShadow);
    for (int x = kShadow; x < w + c; ++x) shade(x, h + c, depth, x - kShadow);
  }
  painter.restore();
}

void GuiDrawLayer::DrawMenuShadow(QPainter& painter, const QRect& popup, const QPoint& globalTopLeft) {
  QScreen* screen = QGuiApplication::screenAt(globalTopLeft);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // grabWindow takes coordinates relative to the screen, so the global position is made
  // screen-local first.
  const QPoint at = globalTopLeft - screen->geometry().topLeft();
  // The grab is grown by kShadow both ways so it also covers the pixels the shadow falls on.
  const QImage under =
      screen->grabWindow(0, at.x(), at.y(), popup.width() + kShadow, popup.height() + kShadow).toImage();
  DrawMenuShadow(painter, popup, under);
}
