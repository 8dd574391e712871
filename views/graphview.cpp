/*
 * Draws the graph document's data with Qt, on screen, to an image or on a printer. CGraphDC maps
 * logical units (y up) to device pixels and records every text and the extent of all that is
 * drawn; without a painter it only measures. The view first measures with painter-less passes
 * (UpdateContentSize for the minimum canvas, FitRoom to shrink the room until the captions fit),
 * then paints for real. OnPrepareDC sets the scale and font, and OnDraw dispatches by graph type
 * to one of three drawers. Each drawer calls DrawPlot (maxima, tick steps, layout, axes) before
 * placing captions, which PutBlock moves down past text already recorded.
 */
#include "views/graphview.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "platform/core/services.h"
#include "platform/qt/qtcp1252.h"
#include "resources/ids.h"
#include "views/richtext.h"

namespace {

// Shared by every view in the process; while null, views neither hide nor restore the toolbar.
IGraphFrameHost* g_host = nullptr;

// Candidate tick steps in ascending order. Index 0 is never chosen and the trailing 0 ends the
// scan in ChooseTickStep.
constexpr int kTickSteps[] = {0,   1,   2,   3,   4,   5,   6,    7,    8,    9,    10,  11,  12,  13,
                              14,  15,  16,  17,  18,  19,  20,   25,   30,   35,   40,  45,  50,  55,
                              60,  70,  80,  90,  100, 110, 120,  125,  130,  140,  150, 160, 170, 180,
                              190, 200, 250, 300, 400, 500, 600,  700,  800,  900,  1000, 1500, 2000, 2500, 0};

const char kPrecisionNote[] =
    "While VARDO Model output is generally written with three digits to the right of the decimal point, "
    "the true precision of the output is strongly influenced by least precise input values.";
const char kValidityNote[] = "";

// Truncation toward zero that stays within int for any value a file can hold.
int Trunc(double v) {
  // NaN gives 0. Clamping first keeps the cast defined for huge or infinite values; otherwise the
  // cast truncates toward zero, so 3.9 gives 3 and -2.7 gives -2.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -1e8, 1e8));
}

// The document's strings are cp1252 bytes and must be converted before Qt draws them.
QString Q(const std::string& cp1252) { return plat::FromCp1252(cp1252); }

QString Format3(const char* label, double v) {
  char buf[96];
  // For example, ("GSD = ", 1.6) gives "GSD = 1.600". snprintf cuts anything past 95 characters
  // instead of overrunning the buffer.
  std::snprintf(buf, sizeof buf, "%s%.3f", label, v);
  return QString::fromLatin1(buf);
}

}  // namespace

// A drawing in logical units: y up, positions mapped to the device here so
// that text stays upright. Without a painter it only measures.
class CGraphDC {
public:
  // The texts vector is owned by the caller and must outlive this context. With a null painter,
  // Text and LineTo still record texts and extend the extent.
  CGraphDC(QPainter* painter, QPaintDevice* device, bool printing, std::vector<graph::DrawnText>& texts)
      : m_p(painter), m_device(device), m_bPrinting(printing), m_texts(texts) {
    if (m_p) m_p->setRenderHint(QPainter::Antialiasing, false);
  }

  // The mapping: device pixels per logical unit and the device point of logical (0, 0).
  void SetMapping(double scale, QPointF origin) {
    // For example, with scale 2 and origin (10, 0), logical (5, -3) maps to device (20, 6),
    // because logical y grows upward while device y grows downward.
    m_scale = scale;
    m_origin = origin;
  }
  double Scale() const { return m_scale; }
  QPointF Origin() const { return m_origin; }
  bool IsPrinting() const { return m_bPrinting; }
  QPaintDevice* Device() const { return m_device; }

  // Selects the font; returns the one it replaces.
  QFont SelectFont(const QFont& font) {
    const QFont previous = m_font;
    m_font = font;
    // The metrics are taken for the target device, so widths divided by the scale give logical
    // units that match that device's resolution.
    m_metrics = QFontMetricsF(font, m_device);
    if (m_p) {
      m_p->setFont(font);
      // A new font resets the pen to the plain one, so a caller that wants a thick line must set
      // it after selecting the font.
      SetPen(false);
    }
    return previous;
  }

  QPointF Map(double x, double y) const { return {m_origin.x() + x * m_scale, m_origin.y() - y * m_scale}; }
  // The advance of '0' and the line height, in logical units, rounded and never below 1. The
  // layout multiplies these, so a zero would collapse it.
  int CharWidth() const { return std::max(1, Trunc(std::lround(m_metrics.horizontalAdvance('0') / m_scale))); }
  int CharHeight() const { return std::max(1, Trunc(std::lround(m_metrics.height() / m_scale))); }

  // Thick: the 2-unit black pen; otherwise the context's plain pen.
  void SetPen(bool thick) {
    if (!m_p) return;
    QPen pen(Qt::black);
    // Never thinner than a device pixel, nor than a fine line on paper.
    const double fine = m_device ? m_device->logicalDpiX() / 300.0 : 1.0;
    pen.setWidthF(thick ? std::max({1.0, 2 * m_scale, 1.5 * fine}) : std::max(1.0, fine));
    pen.setCapStyle(Qt::FlatCap);
    m_p->setPen(pen);
  }
  void SetAlign(int align) { m_align = align; }
  void MoveTo(int x, int y) { m_at = {x, y}; }
  void LineTo(int x, int y) {
    // Both endpoints widen the extent even when nothing is painted, which is what the measuring
    // passes rely on.
    Extend(m_at.x(), m_at.y());
    Extend(x, y);
    if (m_p) m_p->drawLine(Map(m_at.x(), m_at.y()), Map(x, y));
    m_at = {x, y};
  }
  void Line(int x0, int y0, int x1, int y1) {
    MoveTo(x0, y0);
    LineTo(x1, y1);
  }
  void Text(int x, int y, const QString& text) {
    const double w = m_metrics.horizontalAdvance(text);
    // Every text is recorded, including empty ones, with its width rounded up in logical units.
    // Blocked later skips the empty ones.
    m_texts.push_back({text, x, y, m_align, static_cast<int>(std::ceil(w / m_scale))});
    if (text.isEmpty()) return;
    QPointF at = Map(x, y);
    // The alignment shifts the left edge in device pixels: by the full width for right alignment,
    // by half for centered.
    if (m_align == Qt::AlignRight) at.rx() -= w;
    else if (m_align == Qt::AlignHCenter) at.rx() -= w / 2;
    // The text hangs below y (its top is at y, its bottom one line height lower), so m_bottom
    // tracks how far captions reach down.
    Extend((at.x() - m_origin.x()) / m_scale, y);
    Extend((at.x() + w - m_origin.x()) / m_scale, y - m_metrics.height() / m_scale);
    // Qt draws at the baseline, so the ascent is added to place the text's top at the mapped y.
    if (m_p) m_p->drawText(QPointF(at.x(), at.y() + m_metrics.ascent()), text);
  }

  // The width of a text, logical.
  double Width(const QString& text) const { return m_metrics.horizontalAdvance(text) / m_scale; }
  // Whether text at (x, y) with this alignment would be written across a text
  // already drawn on that row.
  bool Blocked(int x, int y, const QString& text, int align) const {
    const auto left = [](int at, double width, int how) {
      return how == Qt::AlignRight ? at - width : how == Qt::AlignHCenter ? at - width / 2 : double(at);
    };
    // Only texts whose y lies within one row height of this y count. Spans that merely touch at an
    // edge do not block.
    const double from = left(x, Width(text), align), to = from + Width(text);
    const int rowHeight = CharHeight();
    for (const graph::DrawnText& t : m_texts) {
      if (t.text.isEmpty() || std::abs(t.y - y) >= rowHeight) continue;
      const double l = left(t.x, t.width, t.align);
      if (l < to && from < l + t.width) return true;
    }
    return false;
  }

  // text broken into lines no wider than width (logical): at spaces, or
  // anywhere in a word longer than a line.
  QStringList Wrap(const QString& text, double width) const {
    QTextLayout layout(text, m_font, m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The logical width is converted to device pixels for QTextLayout and is at least 1 pixel,
      // so every line can hold a character.
      line.setLineWidth(std::max(1.0, width * m_scale));
      QString part = text.mid(line.textStart(), line.textLength());
      while (part.endsWith(QLatin1Char(' '))) part.chop(1);
      lines << part;
    }
    layout.endLayout();
    return lines;
  }

  // Extent of everything drawn, logical.
  double m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
  // The room the layout fills: the window's, or the page's while printing.
  QSize m_room;
  // The layout of the drawing in progress and the width it was laid out in.
  graph::PlotLayout m_layout;
  int m_width = 0;

private:
  void Extend(double x, double y) {
    m_left = std::min(m_left, x);
    m_right = std::max(m_right, x);
    m_top = std::max(m_top, y);
    m_bottom = std::min(m_bottom, y);
  }

  QPainter* m_p;
  QPaintDevice* m_device;
  bool m_bPrinting;
  double m_scale = 1.0;
  QPointF m_origin;
  QFont m_font;
  QFontMetricsF m_metrics{QFont()};
  std::vector<graph::DrawnText>& m_texts;
  int m_align = Qt::AlignLeft;
  QPoint m_at;
};

namespace {

// Screen scale is zoom * dpi / 100, so at 96 dpi and zoom 1 the scale is 0.96 and the pixel size
// is lround(16 / 0.96 * 0.96) = 16.
QFont ScreenFont(double scale) {
  // About the height of the screen's system font: 16 pixels at 96 dots per inch.
  QFont f;
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(16.0 / 0.96 * scale))));
  return f;
}

QFont PrintFont(double scale) {
  // A 200-unit character cell, bold, in the serif face of the printed graphs.
  QFont f(QStringLiteral("Times New Roman"));
  f.setStyleHint(QFont::Serif);
  f.setWeight(QFont::Bold);
  // The printing scale is device pixels per twip. At 600 dpi it is 0.4167, so the size is
  // lround(173.9 * 0.4167) = 72 pixels.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(200.0 / 1.15 * scale))));
  return f;
}

// The texts and pieces the three graphs share.

int Row(const CGraphDC& d, int n) { return d.m_layout.oy - n * d.m_layout.ch; }

QString RunModeLine() {
  // Any run mode other than 1 is reported as research.
  return QString::fromLatin1(g_nRunMode == 1 ? "Run Mode = Site Risk Assessment" : "Run Mode = Research");
}
QString CommentLine(const CGraphDoc& doc) {
  // With no comment this returns an empty text, which Caption records without drawing.
  return doc.m_strComment.empty() ? QString() : Q("Comment = " + doc.m_strComment);
}
QString CutoffText(const CGraphDoc& doc) { return Format3("Cutoff = ", doc.m_fCutoff) + Q("  \xB5g/dl"); }
QString GsdText(const CGraphDoc& doc) { return Format3("GSD = ", doc.m_fGSD); }

// A text of a block placed below the plot: at x on a row counted from the
// block's first.
struct CaptionText {
  int x;
  int row;
  QString text;
  // The row is counted downward from the row the block is placed at.
  int align = Qt::AlignLeft;
};

// Draws a block from its row, or, when one of its texts would be written
// across a text already there, from the first row below where none is.
// Returns the row it starts on.
int PutBlock(CGraphDC& d, int row, const std::vector<CaptionText>& block) {
  // Each failed row moves the whole block one row down. If all 200 fail, the block is drawn 200
  // rows below where it started.
  constexpr int kRowsTried = 200;  // far beyond any graph's rows
  for (int tried = 0; tried < kRowsTried; ++tried, ++row) {
    const bool clear = std::none_of(block.begin(), block.end(), [&](const CaptionText& t) {
      // Empty texts never block a row.
      return !t.text.isEmpty() && d.Blocked(t.x, Row(d, row + t.row), t.text, t.align);
    });
    if (clear) break;
  }
  for (const CaptionText& t : block) {
    d.SetAlign(t.align);
    d.Text(t.x, Row(d, row + t.row), t.text);
  }
  return row;
}

// What the captions keep within: the graph's width, the window's or the page's.
int RightEdge(const CGraphDC& d) { return d.m_width - d.m_layout.cw; }

// A caption at its row, left-aligned and on one row, as long as it fits there:
// a text that would run past the right edge moves left, down to leftmost, as
// far as it needs, and breaks at spaces into the rows below what still does
// not fit; one that would be written across other text goes down to the
// first rows where it is not.
void Caption(CGraphDC& d, int x, int row, const QString& text, int leftmost = INT_MAX) {
  // An empty caption is still recorded at its place but cannot be blocked or moved.
  if (text.isEmpty()) {
    d.SetAlign(Qt::AlignLeft);
    d.Text(x, Row(d, row), text);
    return;
  }
  const double width = d.Width(text);
  if (x + width > RightEdge(d))
    x = std::max(std::min(x, leftmost), static_cast<int>(std::floor(RightEdge(d) - width)));
  const QStringList lines = x + width <= RightEdge(d) ? QStringList{text} : d.Wrap(text, RightEdge(d) - x);
  std::vector<CaptionText> block;
  for (int i = 0; i < lines.size(); ++i) block.push_back({x, i, lines[i]});
  PutBlock(d, row, block);
}

// The five warning lines, together: drawn before the captions, so that they
// stand where they belong; moved left just enough to end at the right edge
// when they would run past it.
void Warning(CGraphDC& d, int x, int firstRow, int align) {
  // The lines come from the application's values. They move as one block so that their relative
  // rows stay fixed.
  std::vector<CaptionText> block;
  double widest = 0;
  for (int i = 0; i < 5; ++i) {
    block.push_back({x, i, Q(AppValues().m_szHighPbBWarning[i]), align});
    widest = std::max(widest, d.Width(block.back().text));
  }
  // The reach is how far right of x the widest line extends: all of its width when left-aligned,
  // half when centered.
  const double reach = align == Qt::AlignHCenter ? widest / 2 : widest;
  const int over = static_cast<int>(std::ceil(x + reach)) - RightEdge(d);
  if (over > 0)
    for (CaptionText& t : block) t.x = std::max(static_cast<int>(std::ceil(widest - reach)), x - over);
  PutBlock(d, firstRow, block);
}

// A curve point: x and value (percent) to logical units.
QPoint CurvePoint(const CGraphDC& d, double x, double value) {
  const graph::PlotLayout& L = d.m_layout;
  // Scaling happens before the integer division by the tick step. For example, x 12.7, sx 50 and
  // xStep 5 give Trunc(635) / 5 = 127 units right of ox.
  return {Trunc(x * L.sx) / L.xStep + L.ox, L.oy + Trunc(value * L.sy) / L.yStep};
}

void CutoffLine(CGraphDC& d, const CGraphDoc& doc, int nY) {
  const graph::PlotLayout& L = d.m_layout;
  d.SetPen(false);
  // Computed in float, so a cutoff between ticks lands between them. For example, cutoff 10, xStep
  // 5 and sx 36 give ox + 72.
  const int x =
      Trunc(doc.m_fCutoff / static_cast<float>(L.xStep) * static_cast<float>(L.sx) + static_cast<float>(L.ox));
  // The line runs from the x axis to the top of the grid, nY steps up.
  d.Line(x, L.oy, x, L.oy + nY * L.sy);
}

// The run arrays have room for 8 runs, but the view uses at most kMaxOverlayRuns of them.
int Runs(const CGraphDoc& doc) { return std::clamp(doc.m_nRunCount, 0, kMaxOverlayRuns); }

}  // namespace

IGraphFrameHost* SetGraphFrameHost(IGraphFrameHost* host) {
  // Returning the previous host lets a caller restore it afterwards.
  IGraphFrameHost* previous = g_host;
  g_host = host;
  return previous;
}

int CGraphView::ChooseTickStep(int range, int intervals) {
  // A non-positive range or interval count gives step 1, so the caller never divides by zero.
  if (range <= 0 || intervals <= 0) return 1;
  // The per-interval value is rounded up in long long. For example, range 95 over 10 intervals
  // gives 10 (step 10), and 3000 over 12 gives 250 (step 250).
  const long long q = (static_cast<long long>(range) + intervals - 1) / intervals;
  for (int i = 1; kTickSteps[i] != 0; ++i)
    if (kTickSteps[i] >= q) return kTickSteps[i];
  // A value beyond the last listed step falls back to 2500.
  return 2500;
}

namespace graph {

bool ShowsWarning(const CGraphDoc& doc) {
  switch (doc.m_nGraphType) {
    case 1: {
      const int n = std::clamp(doc.m_nLinePoints, 0, kMaxLinePoints);
      int yMax = 0;
      // Values are truncated first, so 30.9 gives 30 and does not trigger the warning.
      for (int i = 0; i < n; ++i) yMax = std::max(yMax, Trunc(doc.m_fLinePbB[i]));
      return yMax > 30;
    }
    case 2:
    case 3:
      // The yearly values are checked from index 1, so index 0 never triggers the warning.
      return std::any_of(doc.m_fYearlyPbB + 1, doc.m_fYearlyPbB + kYears, [](float v) { return v > 30.0f; });
    case 4:
    case 5:
      // Any run, not only the last one.
      for (int r = 0; r < std::clamp(doc.m_nRunCount, 0, kMaxOverlayRuns); ++r)
        if (std::any_of(doc.m_fRunYearlyPbB[r] + 1, doc.m_fRunYearlyPbB[r] + kYears,
                        [](float v) { return v > 30.0f; }))
          return true;
      return false;
    default:
      return false;
  }
}

}  // namespace graph

CGraphFrameDoc::CGraphFrameDoc(std::unique_ptr<CGraphDoc> graph)
    : CDocument(res::IDR_GRAPHTYPE), m_graph(std::move(graph)) {
  // The frame document owns the graph, and its title is fixed from the graph type when it is
  // built.
  m_title = Q(m_graph->Title());
}

CGraphFrameDoc::~CGraphFrameDoc() = default;

// Whether the window may close is decided by the graph document's rename offer.
bool CGraphFrameDoc::SaveModified() { return m_graph->SaveModified() != 0; }

class GraphCanvas : public QWidget {
public:
  explicit GraphCanvas(CGraphView* view) : m_view(view) {
    // The canvas fills itself white before each paint, so the graph is drawn on white.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The view paints at the canvas's current size, so the layout follows every resize.
    m_view->Paint(painter, size());
  }

private:
  CGraphView* m_view;
};

// --- The shared machinery

void CGraphView::ComputeDataMaxima(const CGraphDoc* pDoc, int* xMax, int* yMax) {
  const CGraphDoc& doc = *pDoc;
  const int type = doc.m_nGraphType;
  *xMax = *yMax = 0;
  int count = 0;
  switch (type) {
    case 1:
      // The count decides drawing. OnDraw shows "No Selection" when it is 1 or less, so a line
      // graph needs at least two points.
      count = std::clamp(doc.m_nLinePoints, 0, kMaxLinePoints);
      for (int i = 0; i < count; ++i) {
        *xMax = std::max(*xMax, Trunc(doc.m_fLineConc[i]));
        *yMax = std::max(*yMax, Trunc(doc.m_fLinePbB[i]));
      }
      break;
    case 2:
    case 3:
      for (int k = 0; k < probcurve::kPoints; ++k) {
        *xMax = std::max(*xMax, Trunc(doc.m_fCurveX[k]));
        // The y maximum is taken only for density graphs. Distribution graphs always span 0 to 100
        // percent.
        if (type == 3) *yMax = std::max(*yMax, Trunc(100.0 * doc.m_fDensity[k]));
      }
      if (type == 2) *yMax = 100;
      count = probcurve::kPoints;
      break;
    case 4:
    case 5:
      for (int r = 0; r < Runs(doc); ++r) {
        // Point 0 of each run is skipped, matching the curves that the multiple-run drawer draws
        // from point 1.
        for (int k = 1; k < probcurve::kPoints; ++k) {
          const double x = doc.m_fRunCurveX[r][k];
          if (type == 4) {
            *xMax = std::max(*xMax, Trunc(x));
          } else {
            const double y = 100.0 * doc.m_fRunDensity[r][k];
            // On density graphs the maxima are rounded up. For example, x 12.3 against a maximum
            // of 12 has Trunc 12, which is at least 12, so the maximum becomes 13.
            if (Trunc(x) >= *xMax) *xMax = Trunc(std::ceil(x));
            if (Trunc(y) >= *yMax) *yMax = Trunc(std::ceil(y));
          }
        }
        count += probcurve::kPoints;
      }
      if (type == 4) *yMax = 100;
      break;
    default:
      break;
  }
  // An unknown type leaves the count at 0. For runs it is kPoints times the clamped run count.
  m_nPointCount = count;
}

int CGraphView::ComputeLayout(CGraphDC* pDC, int nx, int ny, QSize* size, QSize* step, QPoint* origin) {
  const CGraphDoc& doc = m_doc->Graph();
  const int type = doc.m_nGraphType;
  const int cw = pDC->CharWidth(), ch = pDC->CharHeight();
  // Five character widths per x interval plus two, and three rows beyond the y intervals. The room
  // only enlarges these.
  int W = 5 * cw * (nx + 2), H = ch * (ny + 3);
  W = std::max(W, pDC->m_room.width());
  H = std::max(H, pDC->m_room.height());
  // Fifteen character widths are kept out of the plot width for the margins on both sides.
  int sx = (W - 15 * cw) / nx, sy;
  const double gsd = doc.m_fGSD;
  // The y step depends on the type and GSD. A density graph with GSD exactly 1.3 matches neither
  // density branch and takes the last one, (H - 9ch) / ny.
  if (type == 5 || (type == 3 && gsd < 1.3)) sy = (H - 8 * ch) / (3 * ny);
  else if (type == 3 && gsd > 1.3) sy = 2 * (H - 8 * ch) / (3 * ny);
  else if (type == 2) sy = (H - 12 * ch) / ny;
  else sy = (H - 9 * ch) / ny;
  sy = std::max(1, sy);
  sx = std::max(1, sx);
  *size = QSize(W, H);
  *step = QSize(sx, sy);
  *origin = QPoint(15 * cw / 2, -3 * ch / 2 - sy * ny - 30);
  return ch;
}

void CGraphView::Layout(CGraphDC* pDC, int nx, int ny) {
  QSize size, step;
  QPoint origin;
  graph::PlotLayout& L = pDC->m_layout;
  // DrawPlot must have set xStep and yStep before this, because Layout fills in only the sizes and
  // the origin.
  L.ch = ComputeLayout(pDC, nx, ny, &size, &step, &origin);
  L.cw = pDC->CharWidth();
  L.nx = nx;
  L.ny = ny;
  L.sx = step.width();
  L.sy = step.height();
  L.ox = origin.x();
  L.oy = origin.y();
  pDC->m_width = size.width();
}

void CGraphView::DrawAxes(CGraphDC* pDC, int x0, int y0, int dx, int dy, int nx, int ny, int flags) {
  pDC->SetPen(true);
  pDC->Line(x0, y0, x0, y0 + dy * ny);
  pDC->Line(x0, y0, x0 + dx * nx, y0);
  // Flag bit 1 draws ticks on the y axis and bit 2 on the x axis. Each tick reaches one thirtieth
  // of the step on each side, and at least 1 unit.
  if (flags & 1) {
    const int t = std::max(1, dx / 30);
    for (int j = 0; j <= ny; ++j) pDC->Line(x0 - t, y0 + j * dy, x0 + t + 1, y0 + j * dy);
  }
  if (flags & 2) {
    const int t = std::max(1, dy / 30);
    for (int i = 0; i <= nx; ++i) pDC->Line(x0 + i * dx, y0 - t, x0 + i * dx, y0 + t + 1);
  }
}

void CGraphView::DrawAxisLabels(CGraphDC* pDC, int x0, int y0, int dx, int dy, int first, int dv, int count,
                                int charHeight, bool vertical) {
  // The gap between the labels and the axis is one thirtieth of the step, and at least 2 units.
  const int m = std::max(2, (vertical ? dx : dy) / 30);
  pDC->SetAlign(vertical ? Qt::AlignRight : Qt::AlignHCenter);
  // Only every fifth y tick is labeled (every tenth on multiple-run density graphs, which have up
  // to 100 intervals).
  const int every = m_doc->Graph().m_nGraphType == 5 ? 10 : 5;
  for (int i = 0; i < count; ++i) {
    // The label value is computed in long long, so large steps times an index cannot overflow an
    // int.
    const QString label = QString::number(first + static_cast<long long>(i) * dv);
    if (vertical) {
      if (i % every == 0) pDC->Text(x0 - 2 * m, y0 + i * dy + charHeight / 2, label);
    } else {
      // X labels are centered on their ticks, half a row below the axis.
      pDC->Text(x0 + i * dx, y0 - charHeight / 2, label);
    }
  }
}

// --- The three graphs

int CGraphView::DrawPlot(CGraphDC* pDC, const CGraphDoc* pDoc, int nx, int ny) {
  graph::PlotLayout& L = pDC->m_layout;
  int xMax = 0, yMax = 0;
  // The order matters: the maxima decide the tick steps, the steps are needed before Layout, and
  // the maxima also refresh m_nPointCount.
  ComputeDataMaxima(pDoc, &xMax, &yMax);
  L.xStep = ChooseTickStep(xMax, nx);
  L.yStep = ChooseTickStep(yMax, ny);
  Layout(pDC, nx, ny);
  DrawAxes(pDC, L.ox, L.oy, L.sx, L.sy, nx, ny, 3);
  DrawAxisLabels(pDC, L.ox, L.oy, L.sx, L.sy, 0, L.yStep, ny + 1, L.ch, true);
  // The y maximum is returned so that the line graph can decide its warning from the same
  // truncated value.
  return yMax;
}

void CGraphView::DrawLineGraph(CGraphDC* pDC, const CGraphDoc* pDoc) {
  CGraphDC& d = *pDC;
  const CGraphDoc& doc = *pDoc;
  graph::PlotLayout& L = d.m_layout;
  // Line graphs always use 12 x intervals and 10 y intervals.
  const int yMax = DrawPlot(pDC, pDoc, 12, 10);
  d.Text(L.ox + 7 * L.sx / 2, L.oy + 10 * L.sy + 3 * L.ch / 2, Q("Blood Pb Level(\xB5g/dL)"));
  DrawAxisLabels(pDC, L.ox, L.oy, L.sx, L.sy, 0, L.xStep, 13, L.ch, false);
  d.SetPen(true);
  const int n = std::clamp(doc.m_nLinePoints, 0, kMaxLinePoints);
  auto point = [&](int i) {
    const float sx = static_cast<float>(L.sx), sy = static_cast<float>(L.sy);
    return QPoint(Trunc(doc.m_fLineConc[i] * sx / static_cast<float>(L.xStep) + static_cast<float>(L.ox)),
                  Trunc(doc.m_fLinePbB[i] * sy / static_cast<float>(L.yStep) + static_cast<float>(L.oy)));
  };
  // The first point is only moved to. Each later point is joined by a line and marked with a star.
  if (n > 0) d.MoveTo(point(0).x(), point(0).y());
  for (int i = 1; i < n; ++i) {
    const QPoint p = point(i);
    d.LineTo(p.x(), p.y());
    d.Text(p.x(), p.y() + L.ch / 2, QStringLiteral("*"));
  }
  // Without medium and age labels, the graph stops after its curve and draws no titles or
  // captions.
  if (!doc.m_bLabelsSet) return;
  static const std::pair<const char*, const char*> kTitles[] = {
      {"SOIL", "SOIL Pb Conc (mg/kg)"},     {"DUST", "DUST Pb Conc (mg/kg)"},
      {"WATER", "WATER Pb Conc (\xB5g/L)"}, {"AIR", "AIR Pb Conc (\xB5g/m\xB3)"},
      {"DIET", "DIET Pb Conc (\xB5g/day)"}};
  QString title;
  // An unknown medium label leaves the title empty.
  for (const auto& [word, text] : kTitles)
    if (doc.m_strMediumLabel == word) title = Q(text);
  d.Text(L.ox + 6 * L.sx, Row(d, 2), title);
  // The warning is drawn before the captions, so they move down around it rather than the other
  // way round.
  if (yMax > 30) Warning(d, L.ox + 6 * L.sx, 6, Qt::AlignLeft);
  Caption(d, L.ox, 4, Q("Age = " + doc.m_strAgeLabel));
  Caption(d, L.ox, 5, RunModeLine());
  Caption(d, L.ox, 6, CommentLine(doc));
  Caption(d, L.ox, 8, QString::fromLatin1(kValidityNote));
  Caption(d, L.ox, 9, QString::fromLatin1(kPrecisionNote));
}

void CGraphView::DrawSingleCurveGraph(CGraphDC* pDC, const CGraphDoc* pDoc) {
  CGraphDC& d = *pDC;
  const CGraphDoc& doc = *pDoc;
  graph::PlotLayout& L = d.m_layout;
  const bool percent = doc.m_nGraphType == 2;
  // Distribution graphs use 20 y intervals. Density graphs use 25 when the GSD is at least 1.3 and
  // 50 below that.
  const int nY = percent ? 20 : (static_cast<double>(doc.m_fGSD) >= 1.3 ? 25 : 50);
  DrawPlot(pDC, pDoc, 12, nY);
  const int titleY = L.oy + nY * L.sy + 3 * L.ch / 2;
  if (percent) d.Text(L.ox + 8 * L.ch, titleY, QStringLiteral("Prob. Distribution (%)"));
  else d.Text(Trunc(L.ox + 8.75 * L.ch), titleY, QStringLiteral("Prob. Density (Blood Pb)"));
  DrawAxisLabels(pDC, L.ox, L.oy, L.sx, L.sy, 0, L.xStep, 13, L.ch, false);
  d.Text(L.ox + 6 * L.sx, Row(d, 2), Q("Blood Pb Conc (\xB5g/dL)"));
  CutoffLine(d, doc, nY);

  // The warning starts at row 8 on distribution graphs and row 9 on density graphs, below the left
  // captions.
  if (graph::ShowsWarning(doc)) Warning(d, L.ox + 6 * L.sx, percent ? 8 : 9, Qt::AlignHCenter);
  // The captions form two columns: one nine x steps right of the origin and one a character height
  // in from the axis.
  const int right = L.ox + 9 * L.sx, left = L.ox + L.ch;
  Caption(d, right, 4, Q("Age Range = " + doc.m_strAgeLabel));
  Caption(d, right, 5, QString());
  Caption(d, right, 6, RunModeLine());
  Caption(d, right, 7, CommentLine(doc));
  Caption(d, left, 4, CutoffText(doc));
  Caption(d, left, 5, Format3("Geo Mean = ", doc.m_fAgeRangePbB));
  Caption(d, left, 6, GsdText(doc));
  if (percent) {
    Caption(d, left, 7, Format3("% Above = ", doc.m_fPercentAbove));
    Caption(d, left, 9, QString::fromLatin1(kValidityNote));
    Caption(d, left, 10, QString::fromLatin1(kPrecisionNote));
  } else {
    Caption(d, left, 7, Format3("% Above = ", 100.0f * doc.m_fProbAbove));
    Caption(d, left, 8, Format3("% Below = ", 100.0f * doc.m_fProbBelow));
    Caption(d, left, 10, QString::fromLatin1(kValidityNote));
    Caption(d, left, 11, QString::fromLatin1(kPrecisionNote));
  }

  d.SetAlign(Qt::AlignHCenter);
  d.SetPen(true);
  for (int k = 0; k < probcurve::kPoints; ++k) {
    // A distribution point plots the percent above x, 100 minus the cumulative percent. A density
    // point plots the density times 100.
    const double value = percent ? 100.0 - 100.0 * doc.m_fCumulative[k] : 100.0 * doc.m_fDensity[k];
    const QPoint p = CurvePoint(d, doc.m_fCurveX[k], value);
    if (k == 0) d.MoveTo(p.x(), p.y());
    else d.LineTo(p.x(), p.y());
  }
}

void CGraphView::DrawMultipleCurvesGraph(CGraphDC* pDC, const CGraphDoc* pDoc) {
  CGraphDC& d = *pDC;
  const CGraphDoc& doc = *pDoc;
  graph::PlotLayout& L = d.m_layout;
  const bool percent = doc.m_nGraphType == 4;
  std::vector<float> conc;
  // The concentration column appears only when the list can be read.
  const bool listOpen = doc.ReadConcentrationList(conc);
  // Density graphs use 50 y intervals for a GSD above 1.3 and 100 otherwise.
  const int nY = percent ? 20 : (static_cast<double>(doc.m_fGSD) > 1.3 ? 50 : 100);
  DrawPlot(pDC, pDoc, 10, nY);
  const int titleY = L.oy + nY * L.sy + 3 * L.ch / 2;
  if (percent) d.Text(L.ox + 15 * L.ch, titleY, QStringLiteral("Prob. Distribution for Multiple Runs (%)"));
  else d.Text(L.ox + 16 * L.ch, titleY, QStringLiteral("Prob. Density for Multiple Runs (Blood Pb)"));
  DrawAxisLabels(pDC, L.ox, L.oy, L.sx, L.sy, 0, L.xStep, 11, L.ch, false);
  d.Text(L.ox + 5 * L.sx, Row(d, 2), Q("Blood Pb Conc (\xB5g/dL)"));

  const int runs = Runs(doc);
  // The warning goes below the run table, which ends at row 8 plus the run count.
  if (graph::ShowsWarning(doc)) Warning(d, L.ox + 5 * L.sx, runs + 10, Qt::AlignHCenter);
  const int right = L.ox + 7 * L.sx, left = L.ox + L.ch, ch = L.ch;
  Caption(d, right, 4, Q("Media Choice = " + doc.m_strMediumLabel));
  Caption(d, right, 5, Q("Age Range = " + doc.m_strAgeLabel));
  Caption(d, right, 6, RunModeLine());
  Caption(d, right, 7, CommentLine(doc));
  Caption(d, left, 4, CutoffText(doc));
  Caption(d, left, 5, GsdText(doc));
  CutoffLine(d, doc, nY);

  // The run table, header and rows as one block.
  std::vector<CaptionText> table{{L.ox + ch, 0, QStringLiteral("Run #")}};
  if (percent) {
    table.push_back({L.ox + 5 * ch, 0, QStringLiteral(" % Above ")});
    if (listOpen) table.push_back({L.ox + 11 * ch, 0, QStringLiteral("Concentration")});
  } else {
    table.push_back({L.ox + 5 * ch, 0, QStringLiteral("% Above")});
    table.push_back({L.ox + 10 * ch, 0, QStringLiteral("% Below")});
    if (listOpen) table.push_back({L.ox + 15 * ch, 0, QStringLiteral("Concentration")});
  }
  d.SetAlign(Qt::AlignHCenter);
  for (int r = 0; r < runs; ++r) {
    d.SetPen(true);
    const float* xs = doc.m_fRunCurveX[r];
    auto value = [&](int k) {
      return percent ? 100.0 - 100.0 * doc.m_fRunCumulative[r][k] : 100.0 * doc.m_fRunDensity[r][k];
    };
    // Each curve starts at point 1, like the maxima computed for these graphs.
    QPoint p = CurvePoint(d, xs[1], value(1));
    d.MoveTo(p.x(), p.y());
    for (int k = 1; k < probcurve::kPoints; ++k) {
      p = CurvePoint(d, xs[k], value(k));
      d.LineTo(p.x(), p.y());
    }
    const QString number = QString::number(r + 1);
    // The run number is written at point 40 of a distribution curve, nudged right a third of a
    // character, or at point 50 of a density curve.
    const int at = percent ? 40 : 50;
    p = CurvePoint(d, xs[at], value(at));
    d.Text(p.x() + (percent ? ch / 3 : 0), p.y(), number);

    const int row = 1 + r;
    table.push_back({L.ox + 2 * ch, row, number, Qt::AlignHCenter});
    const QString c =
        listOpen && r < static_cast<int>(conc.size()) ? Format3("", conc[static_cast<size_t>(r)]) : QString();
    if (percent) {
      table.push_back({L.ox + 7 * ch, row, Format3("", doc.m_fRunPercentAbove[r]), Qt::AlignHCenter});
      table.push_back({L.ox + 13 * ch, row, c, Qt::AlignHCenter});
    } else {
      table.push_back({L.ox + 7 * ch, row, Format3("", 100.0f * doc.m_fRunProbAbove[r]), Qt::AlignHCenter});
      table.push_back({L.ox + 12 * ch, row, Format3("", 100.0f * doc.m_fRunProbBelow[r]), Qt::AlignHCenter});
      table.push_back({L.ox + 18 * ch, row, c, Qt::AlignHCenter});
    }
  }
  // The table moves down as one block if any of its cells would be written across an earlier text.
  PutBlock(d, 8, table);
  Caption(d, L.ox + 31 * ch, runs + 11, QString::fromLatin1(kValidityNote));
  // Far right as it starts, the note moves left to stay on the page.
  Caption(d, L.ox + 31 * ch + 96, runs + 12, QString::fromLatin1(kPrecisionNote), left);
}

// --- The view

void CGraphView::OnPrepareDC(CGraphDC* pDC, CPrintInfo* pInfo) {
  // Zoom 1 on paper; on the screen the curve options' x-axis scale.
  m_fZoom = pInfo ? 1.0f : ScreenZoom();
  // Without a device, 96 dpi is assumed. At zoom 1 and 96 dpi the scale is 0.96 pixels per logical
  // unit.
  const double dpi = pDC->Device() ? pDC->Device()->logicalDpiX() : 96.0;
  pDC->SetMapping(m_fZoom * dpi / 100.0, QPointF(0, 0));
  // While printing, the font is left alone here, because OnDraw and OnPrint select the printed
  // face themselves.
  if (!pDC->IsPrinting()) pDC->SelectFont(ScreenFont(pDC->Scale()));
  const QString title = Q(m_doc->Graph().Title());
  // The title is refreshed on every preparation, so the window and document titles follow the
  // graph type.
  m_doc->SetTitle(title);
  setWindowTitle(title);
}

void CGraphView::OnDraw(CGraphDC* pDC) {
  // Printed in the bold serif face, the context's own font back afterwards.
  QFont previous;
  // The previous font is saved only when printing, and only then restored at the end.
  if (pDC->IsPrinting()) previous = pDC->SelectFont(PrintFont(pDC->Scale()));
  const CGraphDoc* doc = &m_doc->Graph();
  const int type = doc->m_nGraphType;
  if (type < 1 || type > 5) {
    pDC->Text(100, -100, QStringLiteral("No graph type has been specified!"));
  } else if (m_nPointCount <= 1) {
    pDC->Text(100, -100, QStringLiteral("No Selection"));
  } else if (type == 1) {
    DrawLineGraph(pDC, doc);
  } else if (type <= 3) {
    DrawSingleCurveGraph(pDC, doc);
  } else {
    DrawMultipleCurvesGraph(pDC, doc);
  }
  if (pDC->IsPrinting()) pDC->SelectFont(previous);
}

void CGraphView::OnUpdate() { m_canvas->update(); }

QSize CGraphView::FitRoom(QPaintDevice* device, double scale, bool printing, QSize room, int height) {
  // The plot grows with the room; the rows below it must still fit. The
  // plot shrinks slower than its room, in whole grid steps: take off what
  // still overflows until nothing does.
  for (int pass = 0; pass < 64 && room.height() > 0; ++pass) {
    std::vector<graph::DrawnText> texts;
    CGraphDC probe(nullptr, device, printing, texts);
    probe.SetMapping(scale, QPointF(0, 0));
    probe.SelectFont(printing ? PrintFont(scale) : ScreenFont(scale));
    probe.m_room = room;
    OnDraw(&probe);
    // The overflow is how far the drawing reaches below the origin beyond the height. For example,
    // with height 700 and the bottom at -760 the overflow is 60, so the next pass tries a room 640
    // high.
    const int overflow = static_cast<int>(std::ceil(-probe.m_bottom)) - height;
    if (overflow <= 0) break;
    room.setHeight(std::max(0, room.height() - overflow));
  }
  return room;
}

CGraphView::CGraphView(CGraphFrameDoc* doc, QWidget* parent)
    : QScrollArea(parent), m_doc(doc), m_canvas(new GraphCanvas(this)) {
  setWidget(m_canvas);
  setWidgetResizable(true);
  setBackgroundRole(QPalette::Base);
  // The initial update runs at construction, so the point count and minimum size exist before the
  // first paint.
  OnInitialUpdate();
}

CGraphView::~CGraphView() {
  // The toolbar is shown again only if it was visible when this view hid it.
  if (m_bToolBarWasVisible && g_host) g_host->ShowToolBar(true);
}

void CGraphView::OnInitialUpdate() {
  if (g_host) {
    m_bToolBarWasVisible = g_host->IsToolBarVisible();
    g_host->ShowToolBar(false);
  }
  int xMax = 0, yMax = 0;
  // Only the point count is wanted here. The maxima are discarded.
  ComputeDataMaxima(&m_doc->Graph(), &xMax, &yMax);
  UpdateContentSize();
  OnUpdate();
}

float CGraphView::ScreenZoom() const {
  const CGraphDoc& doc = m_doc->Graph();
  // Line graphs always draw at zoom 1. Written as !(> 0), the test also sends a NaN scale to 1.
  return doc.m_nGraphType == 1 || !(doc.m_fXAxisScale > 0.0f) ? 1.0f : doc.m_fXAxisScale;
}

void CGraphView::UpdateContentSize() {
  // The least room the graph needs at its scale; a larger window lays it out larger.
  std::vector<graph::DrawnText> texts;
  CGraphDC d(nullptr, m_canvas, false, texts);
  OnPrepareDC(&d);
  d.m_room = QSize(0, 0);
  OnDraw(&d);
  const double scale = d.Scale();
  // The extent in logical units, times the scale, plus a 20-pixel margin, capped at 4000 pixels in
  // each direction.
  const int w = static_cast<int>(std::ceil(d.m_right * scale)) + 20;
  const int h = static_cast<int>(std::ceil(-d.m_bottom * scale)) + 20;
  m_canvas->setMinimumSize(std::min(w, 4000), std::min(h, 4000));
}

void CGraphView::Paint(QPainter& painter, QSize size) {
  // The x-axis scale enlarges the drawing; the layout fills the window at it.
  m_texts.clear();
  CGraphDC d(&painter, painter.device(), false, m_texts);
  OnPrepareDC(&d);
  // The room is the window size divided by the zoom, and the height limit is the window height in
  // logical units.
  d.m_room = FitRoom(painter.device(), d.Scale(), false, (QSizeF(size) / m_fZoom).toSize(),
                     static_cast<int>(size.height() / d.Scale()));
  OnDraw(&d);
  // The layout of the last paint is kept on the view.
  m_layout = d.m_layout;
}

QImage CGraphView::Render(QSize size) {
  // Renders the view into an offscreen image of the given size at 96 dpi, on a white background.
  QImage image(size, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);  // 96 dots per inch
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  QPainter painter(&image);
  Paint(painter, size);
  return image;
}

// --- Printing

bool CGraphView::OnPreparePrinting(CPrintInfo* pInfo) {
  // The print data lives until OnEndPrinting deletes it, and OnEndPrinting runs even when
  // preparation fails.
  auto* data = new CPrintData;
  pInfo->m_lpUserData = data;
  const plat::Rect page = m_doc->Graph().GetPageRect();
  data->m_nPageLeft = page.left;
  data->m_nPageBottom = page.bottom;
  data->m_strTitle = m_doc->Title();
  // The page count is the page rect's width over 600 and height over 900, each rounded up.
  data->m_nPagesAcross = static_cast<int>(std::ceil(page.Width() / 600.0));
  data->m_nPagesDown = static_cast<int>(std::ceil(page.Height() / 900.0));
  pInfo->SetMinPage(1);
  pInfo->SetMaxPage(data->m_nPagesAcross * data->m_nPagesDown);
  return pInfo->DoPreparePrinting();
}

void CGraphView::OnBeginPrinting(CGraphDC*, CPrintInfo*) {}

void CGraphView::OnPrint(CGraphDC* pDC, CPrintInfo* pInfo) {
  // Twips, from an origin that leaves the page's margin; a multiple-run
  // density graph starts higher.
  QPrinter& printer = *pInfo->m_pPrinter;
  // 1440 twips per inch. At 600 dpi a twip is 0.4167 device pixels.
  const double scale = printer.resolution() / 1440.0;
  // The origin is 800 twips from the left and 1200 down, or 800 down for multiple-run density
  // graphs. With y up, anything at positive y appears above it.
  const QPoint originTw(800, m_doc->Graph().m_nGraphType == 5 ? 800 : 1200);
  pDC->SetMapping(scale, QPointF(originTw.x() * scale, originTw.y() * scale));
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  // The printable area, converted to twips.
  const int pageW = static_cast<int>(page.width() / scale), pageH = static_cast<int>(page.height() / scale);

  // Laid out in the page, below and right of the origin, so that it fits on
  // one page at any printer resolution.
  const int available = pageH - originTw.y() - 200;
  const QSize room = FitRoom(&printer, scale, true, QSize(pageW - 2 * originTw.x(), available), available);

  // The header in the printed face, with the title the job started with, then the graph.
  const auto* job = static_cast<const CPrintData*>(pInfo->m_lpUserData);
  const QFont previous = pDC->SelectFont(PrintFont(scale));
  // The header sits two rows above the origin, in the printed face, then the previous font is
  // restored before the graph is drawn.
  pDC->Text(200, 2 * pDC->CharHeight(), QStringLiteral("VARDO ") + job->m_strTitle);
  pDC->SelectFont(previous);
  pDC->m_room = room;
  OnDraw(pDC);
  // The printed layout replaces the kept screen layout.
  m_layout = pDC->m_layout;
}

void CGraphView::OnEndPrinting(CGraphDC*, CPrintInfo* pInfo) {
  // The pointer is cleared after deleting, so a second call deletes nothing.
  delete static_cast<CPrintData*>(pInfo->m_lpUserData);
  pInfo->m_lpUserData = nullptr;
}

void CGraphView::PrintJob(CPrintInfo* pInfo) {
  if (!OnPreparePrinting(pInfo)) {
    OnEndPrinting(nullptr, pInfo);
    return;
  }
  QPainter painter(pInfo->m_pPrinter);
  m_texts.clear();
  CGraphDC dc(&painter, pInfo->m_pPrinter, true, m_texts);
  // An inactive painter prints no pages, but the print data is still released below.
  if (painter.isActive()) {
    OnBeginPrinting(&dc, pInfo);
    for (pInfo->m_nCurPage = pInfo->m_nMinPage; pInfo->m_nCurPage <= pInfo->m_nMaxPage; ++pInfo->m_nCurPage) {
      // Every page after the first starts on a new sheet, and each page prepares and prints the
      // whole graph again.
      if (pInfo->m_nCurPage > pInfo->m_nMinPage) pInfo->m_pPrinter->newPage();
      OnPrepareDC(&dc, pInfo);
      OnPrint(&dc, pInfo);
    }
  }
  OnEndPrinting(&dc, pInfo);
}

void CGraphView::Print(QPrinter& printer) {
  CPrintInfo info;
  info.m_pPrinter = &printer;
  // Printing directly and printing from the menu both go through the same job. This one is marked
  // direct, while the menu version passes the dialog's parent instead.
  info.m_bDirect = true;
  PrintJob(&info);
}

void CGraphView::OnFilePrint(QPrinter& printer, QWidget* dialogParent) {
  CPrintInfo info;
  info.m_pPrinter = &printer;
  info.m_pDialogParent = dialogParent;
  PrintJob(&info);
}

CTableFrm* OpenGraphDocument(const std::string&) {
  auto graph = std::make_unique<CGraphDoc>();
  // The type is checked before any file is read, so an unknown type only shows the message.
  if (graph->m_nGraphType < 1 || graph->m_nGraphType > 5) {
    plat::MessageBox("No graph type has been specified!");
    return nullptr;
  }
  if (!graph->OnNewDocument()) return nullptr;
  // Ownership passes from the graph to the frame document and then to the frame. The view keeps
  // only a raw pointer to the document.
  auto doc = std::make_unique<CGraphFrameDoc>(std::move(graph));
  CGraphFrameDoc* raw = doc.get();
  auto* view = new CGraphView(raw);
  auto* frame = new CTableFrm(std::move(doc), view);
  frame->resize(900, 700);
  return frame;
}
