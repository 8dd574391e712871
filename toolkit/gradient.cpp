/*
 * Paints two-colour gradients into an owned image once, as 256 flat bands, so that later draws
 * only copy pixels. Bands does all the painting, and Prepare and PrepareHorizontal choose the
 * direction. The style presets take their colours from the recognised colour scheme when the theme
 * is active and the style is not flat; otherwise they shift a passed colour with Plus10 and
 * Minus30. A themed preset with no scheme returns before Bands, so the previously prepared image
 * stays, and Draw and Image always read the last prepared image.
 */
#include "toolkit/gradient.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/colors.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb Of(const QColor& c) { return {c.red(), c.green(), c.blue()}; }
// Channel + 10 kept to 8 bits, as the colour macros of the original do.
Rgb Plus10(const QColor& c) { return {(c.red() + 10) & 0xFF, (c.green() + 10) & 0xFF, (c.blue() + 10) & 0xFF}; }
// Minus 30 stops at 0: a channel under 30 gives black rather than a wrapped value.
Rgb Minus30(Rgb c) { return {std::max(c.r - 30, 0), std::max(c.g - 30, 0), std::max(c.b - 30, 0)}; }

bool Themed(int style) { return g_bThemeActive && style != kGuiStyleFlat; }

QColor HotBase(int style) {
  return style == kGuiStyleGradient ? GuiDrawLayer::HighlightTintMedium() : GuiDrawLayer::SysShadow();
}

}  // namespace

void CGradient::Bands(bool horizontal, int r1, int g1, int b1, int r2, int g2, int b2) {
  // Sizes below zero become zero, which gives a null image that the next line stops at; each
  // preparation replaces the previous image.
  m_pMemDC = std::make_unique<QImage>(std::max(m_cx, 0), std::max(m_cy, 0), QImage::Format_RGB32);
  if (m_pMemDC->isNull()) return;  // nothing to paint at zero size
  m_pMemDC->fill(Qt::black);
  // Channels as unsigned 32-bit values in double precision; the start is colour 1
  // for vertical bands and colour 2 for horizontal ones.
  auto u = [](int v) { return static_cast<double>(static_cast<std::uint32_t>(v)); };
  double start[3] = {u(r1), u(g1), u(b1)};
  double end[3] = {u(r2), u(g2), u(b2)};
  if (horizontal) std::swap(start, end);
  double step[3];
  // Each step is a 256th of the distance, so band 255 stops one step short of colour 2: from 0 to
  // 255 the last band is 255 × 255 / 256 = 254.004, drawn as 254.
  for (int c = 0; c < 3; ++c) step[c] = (end[c] - start[c]) / 256.0;

  QPainter painter(m_pMemDC.get());
  for (int i = 0; i < 256; ++i) {
    // The running value is truncated, and only its low 8 bits become the channel.
    auto channel = [&](int c) { return static_cast<int>(static_cast<std::int64_t>(start[c]) & 0xFF); };
    const QColor colour(channel(0), channel(1), channel(2));
    if (horizontal) {
      // Band i spans i × size / 256 to (i + 1) × size / 256, so the bands tile the image exactly:
      // 512 pixels give two per band, while under 256 pixels some bands are zero wide and never
      // show.
      const int x0 = i * m_cx / 256, x1 = (i + 1) * m_cx / 256;
      painter.fillRect(x0, 0, x1 - x0, m_cy, colour);
    } else {
      const int y0 = i * m_cy / 256, y1 = (i + 1) * m_cy / 256;
      painter.fillRect(0, y0, m_cx, y1 - y0, colour);
    }
    for (int c = 0; c < 3; ++c) start[c] += step[c];
  }
}

void CGradient::Prepare(int r1, int g1, int b1, int r2, int g2, int b2) { Bands(false, r1, g1, b1, r2, g2, b2); }

void CGradient::PrepareHorizontal(int r1, int g1, int b1, int r2, int g2, int b2) {
  Bands(true, r1, g1, b1, r2, g2, b2);
}

void CGradient::PrepareColors(const QColor& c1, const QColor& c2) {
  Prepare(c1.red(), c1.green(), c1.blue(), c2.red(), c2.green(), c2.blue());
}

void CGradient::PrepareFace(int style, const QColor& colour) {
  if (!Themed(style)) {
    const Rgb e = Minus30(Of(colour));
    // Unthemed, the top is near white and the bottom is the colour less 30, so (212, 208, 200)
    // ends at (182, 178, 170).
    Prepare(250, 250, 249, e.r, e.g, e.b);
    return;
  }
  const GuiColorScheme scheme = GuiDrawLayer::Scheme();
  if (scheme == GuiColorScheme::None) return;
  PrepareColors(GuiDrawLayer::SchemeLight(scheme), GuiDrawLayer::SchemeDark(scheme));
}

void CGradient::PrepareUpToColour(const QColor& colour) {
  // Colour (100, 100, 100) runs from (80, 80, 80) at the top to (110, 110, 110) at the bottom.
  const Rgb end = Plus10(colour), start = Minus30(end);
  Prepare(start.r, start.g, start.b, end.r, end.g, end.b);
}

void CGradient::PrepareReverseFace(int style, const QColor& colour) {
  if (!Themed(style)) return PrepareUpToColour(colour);
  const GuiColorScheme scheme = GuiDrawLayer::Scheme();
  if (scheme == GuiColorScheme::None) return;
  PrepareColors(GuiDrawLayer::SchemeDark(scheme), GuiDrawLayer::SchemeLight(scheme));
}

void CGradient::PrepareUp(int style, const QColor& colour) {
  if (!Themed(style)) {
    const Rgb left = Plus10(colour), right = Minus30(left);
    // The colour plus 10 is at the left, darkening by 30 towards the right; PrepareDown puts the
    // same pair the other way round.
    PrepareHorizontal(right.r, right.g, right.b, left.r, left.g, left.b);
    return;
  }
  const GuiColorScheme scheme = GuiDrawLayer::Scheme();
  if (scheme == GuiColorScheme::None) return;
  const Rgb left = Of(GuiDrawLayer::SchemeLight(scheme)), right = Of(GuiDrawLayer::SchemeDark(scheme));
  // Themed, the scheme's light colour is at the left and its dark one at the right.
  PrepareHorizontal(right.r, right.g, right.b, left.r, left.g, left.b);
}

void CGradient::PrepareDown(int style, const QColor& colour) {
  if (!Themed(style)) {
    const Rgb right = Plus10(colour), left = Minus30(right);
    PrepareHorizontal(right.r, right.g, right.b, left.r, left.g, left.b);
    return;
  }
  const GuiColorScheme scheme = GuiDrawLayer::Scheme();
  if (scheme == GuiColorScheme::None) return;
  // Mirror of PrepareUp: the dark colour is at the left and the light one at the right.
  const Rgb left = Of(GuiDrawLayer::SchemeDark(scheme)), right = Of(GuiDrawLayer::SchemeLight(scheme));
  PrepareHorizontal(right.r, right.g, right.b, left.r, left.g, left.b);
}

// Themed, the hot presets have fixed colours, but like every themed preset they
// prepare nothing while no colour scheme is recognised.
void CGradient::PrepareHot(int style) {
  if (Themed(style)) {
    if (GuiDrawLayer::Scheme() == GuiColorScheme::None) return;
    // Runs from (248, 248, 205) at the top to (249, 200, 102) at the bottom; the horizontal preset
    // puts the first colour at the left.
    Prepare(248, 248, 205, 249, 200, 102);
    return;
  }
  const Rgb b = Of(HotBase(style)), e = Minus30(b);
  // Unthemed, the hot base (the medium highlight tint for the gradient style, the system shadow
  // otherwise) is at the top and 30 darker at the bottom.
  Prepare(b.r, b.g, b.b, e.r, e.g, e.b);
}

void CGradient::PrepareHotHorizontal(int style) {
  if (Themed(style)) {
    if (GuiDrawLayer::Scheme() == GuiColorScheme::None) return;
    PrepareHorizontal(249, 200, 102, 248, 248, 205);
    return;
  }
  const Rgb right = Of(HotBase(style)), left = Minus30(right);
  // The base is at the right and the colour 30 darker at the left.
  PrepareHorizontal(right.r, right.g, right.b, left.r, left.g, left.b);
}

void CGradient::PrepareSelected(int style, const QColor& colour) {
  if (!Themed(style)) return PrepareUpToColour(colour);
  QColor start;
  switch (GuiDrawLayer::Scheme()) {
    case GuiColorScheme::Blue: start = QColor(216, 228, 243); break;
    case GuiColorScheme::Olive: start = QColor(233, 237, 220); break;
    case GuiColorScheme::Silver: start = QColor(234, 233, 239); break;
    case GuiColorScheme::None: return;
  }
  // The scheme's own tint is at the top and white at the bottom.
  PrepareColors(start, QColor(255, 255, 255));
}

void CGradient::Draw(QPainter& painter, int x, int y, int sx, int sy, int width, int height,
                     QPainter::CompositionMode mode) const {
  if (!m_pMemDC || m_pMemDC->isNull()) return;
  const QPainter::CompositionMode before = painter.compositionMode();
  painter.setCompositionMode(mode);
  // Source and target rectangles have the same size, so the bands are copied unscaled; the
  // painter's own composition mode is restored afterwards.
  painter.drawImage(QRect(x, y, width, height), *m_pMemDC, QRect(sx, sy, width, height));
  painter.setCompositionMode(before);
}

const QImage& CGradient::Image() const {
  // A single empty image lets a reference be returned even before any preparation.
  static const QImage none;
  return m_pMemDC ? *m_pMemDC : none;
}
