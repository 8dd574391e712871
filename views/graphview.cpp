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
#include "platform/qt/qtdialogwindow.h"
#include "resources/ids.h"
#include "views/richtext.h"

namespace {

IGraphFrameHost* g_host = nullptr;

constexpr int kTickSteps[] = {0,   1,   2,   3,   4,   5,   6,    7,    8,    9,    10,  11,  12,  13,
                              14,  15,  16,  17,  18,  19,  20,   25,   30,   35,   40,  45,  50,  55,
                              60,  70,  80,  90,  100, 110, 120,  125,  130,  140,  150, 160, 170, 180,
                              190, 200, 250, 300, 400, 500, 600,  700,  800,  900,  1000, 1500, 2000, 2500, 0};

// The precision note, on two rows so that it fits the width of a page.
const char* const kPrecisionNote[2] = {
    "While VARDO Model output is generally written with three digits to the right of the decimal point,",
    "the true precision of the output is strongly influenced by least precise input values."};
const char kValidityNote[] = "";

// Truncation toward zero that stays within int for any value a file can hold.
int Trunc(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -1e8, 1e8));
}

QString Q(const std::string& cp1252) { return plat::FromCp1252(cp1252); }

QString Format3(const char* label, double v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s%.3f", label, v);
  return QString::fromLatin1(buf);
}

// A drawing in logical units: y up, positions mapped to the device here so
// that text stays upright. Without a painter it only measures.
class Drawer {
public:
  Drawer(QPainter* painter, QPaintDevice* device, double scale, QPointF origin, const QFont& font,
         std::vector<graph::DrawnText>& texts)
      : m_p(painter), m_device(device), m_scale(scale), m_origin(origin), m_font(font), m_metrics(font, device), m_texts(texts) {
    if (m_p) {
      m_p->setFont(font);
      m_p->setRenderHint(QPainter::Antialiasing, false);
      SetPen(false);
    }
  }

  QPointF Map(double x, double y) const { return {m_origin.x() + x * m_scale, m_origin.y() - y * m_scale}; }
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
    m_texts.push_back({text, x, y, m_align, static_cast<int>(std::ceil(w / m_scale))});
    if (text.isEmpty()) return;
    QPointF at = Map(x, y);
    if (m_align == Qt::AlignRight) at.rx() -= w;
    else if (m_align == Qt::AlignHCenter) at.rx() -= w / 2;
    Extend((at.x() - m_origin.x()) / m_scale, y);
    Extend((at.x() + w - m_origin.x()) / m_scale, y - m_metrics.height() / m_scale);
    if (m_p) m_p->drawText(QPointF(at.x(), at.y() + m_metrics.ascent()), text);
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

private:
  void Extend(double x, double y) {
    m_left = std::min(m_left, x);
    m_right = std::max(m_right, x);
    m_top = std::max(m_top, y);
    m_bottom = std::min(m_bottom, y);
  }

  QPainter* m_p;
  QPaintDevice* m_device;
  double m_scale;
  QPointF m_origin;
  QFont m_font;
  QFontMetricsF m_metrics;
  std::vector<graph::DrawnText>& m_texts;
  int m_align = Qt::AlignLeft;
  QPoint m_at;
};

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
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(200.0 / 1.15 * scale))));
  return f;
}

// One drawing of a document: the shared machinery and the three graphs.
class GraphPainter {
public:
  GraphPainter(Drawer& d, const CGraphDoc& doc, QSize room, graph::PlotLayout& layout)
      : d(d), doc(doc), m_room(room), L(layout), m_type(doc.m_nGraphType) {}

  // Data maxima; returns the number of data points.
  int ComputeDataMaxima(int& xMax, int& yMax) const {
    xMax = yMax = 0;
    int count = 0;
    switch (m_type) {
      case 1:
        count = std::clamp(doc.m_nLinePoints, 0, kMaxLinePoints);
        for (int i = 0; i < count; ++i) {
          xMax = std::max(xMax, Trunc(doc.m_fLineConc[i]));
          yMax = std::max(yMax, Trunc(doc.m_fLinePbB[i]));
        }
        break;
      case 2:
      case 3:
        for (int k = 0; k < probcurve::kPoints; ++k) {
          xMax = std::max(xMax, Trunc(doc.m_fCurveX[k]));
          if (m_type == 3) yMax = std::max(yMax, Trunc(100.0 * doc.m_fDensity[k]));
        }
        if (m_type == 2) yMax = 100;
        count = probcurve::kPoints;
        break;
      case 4:
      case 5:
        for (int r = 0; r < Runs(); ++r) {
          for (int k = 1; k < probcurve::kPoints; ++k) {
            const double x = doc.m_fRunCurveX[r][k];
            if (m_type == 4) {
              xMax = std::max(xMax, Trunc(x));
            } else {
              const double y = 100.0 * doc.m_fRunDensity[r][k];
              if (Trunc(x) >= xMax) xMax = Trunc(std::ceil(x));
              if (Trunc(y) >= yMax) yMax = Trunc(std::ceil(y));
            }
          }
          count += probcurve::kPoints;
        }
        if (m_type == 4) yMax = 100;
        break;
      default:
        break;
    }
    return count;
  }

  void ComputeLayout(int nx, int ny) {
    const int cw = d.CharWidth(), ch = d.CharHeight();
    int W = 5 * cw * (nx + 2), H = ch * (ny + 3);
    W = std::max(W, m_room.width());
    H = std::max(H, m_room.height());
    m_width = W;
    L.nx = nx;
    L.ny = ny;
    L.cw = cw;
    L.ch = ch;
    L.sx = (W - 15 * cw) / nx;
    const double gsd = doc.m_fGSD;
    if (m_type == 5 || (m_type == 3 && gsd < 1.3)) L.sy = (H - 8 * ch) / (3 * ny);
    else if (m_type == 3 && gsd > 1.3) L.sy = 2 * (H - 8 * ch) / (3 * ny);
    else if (m_type == 2) L.sy = (H - 12 * ch) / ny;
    else L.sy = (H - 9 * ch) / ny;
    L.sy = std::max(1, L.sy);
    L.sx = std::max(1, L.sx);
    L.ox = 15 * cw / 2;
    L.oy = -3 * ch / 2 - L.sy * ny - 30;
  }

  void DrawAxes(int nx, int ny) {
    const int x0 = L.ox, y0 = L.oy, dx = L.sx, dy = L.sy;
    d.SetPen(true);
    d.Line(x0, y0, x0, y0 + dy * ny);
    d.Line(x0, y0, x0 + dx * nx, y0);
    const int ty = std::max(1, dx / 30);
    for (int j = 0; j <= ny; ++j) d.Line(x0 - ty, y0 + j * dy, x0 + ty + 1, y0 + j * dy);
    const int tx = std::max(1, dy / 30);
    for (int i = 0; i <= nx; ++i) d.Line(x0 + i * dx, y0 - tx, x0 + i * dx, y0 + tx + 1);
  }

  void DrawAxisLabels(int dv, int count, bool vertical) {
    const int x0 = L.ox, y0 = L.oy, dx = L.sx, dy = L.sy, ch = L.ch;
    const int m = std::max(2, (vertical ? dx : dy) / 30);
    d.SetAlign(vertical ? Qt::AlignRight : Qt::AlignHCenter);
    const int every = m_type == 5 ? 10 : 5;
    for (int i = 0; i < count; ++i) {
      const QString label = QString::number(static_cast<long long>(i) * dv);
      if (vertical) {
        if (i % every == 0) d.Text(x0 - 2 * m, y0 + i * dy + ch / 2, label);
      } else {
        d.Text(x0 + i * dx, y0 - ch / 2, label);
      }
    }
  }

  int Row(int n) const { return L.oy - n * L.ch; }

  QString RunModeLine() const {
    return QString::fromLatin1(g_nRunMode == 1 ? "Run Mode = Site Risk Assessment" : "Run Mode = Research");
  }
  QString CommentLine() const { return doc.m_strComment.empty() ? QString() : Q("Comment = " + doc.m_strComment); }
  // The lines of a text column from firstRow on, each wrapped to the width of
  // the graph so that all of it shows (the comment, a user's age range);
  // returns the rows the column takes beyond one a line.
  int Column(int x, int firstRow, const QStringList& items) {
    int row = firstRow;
    for (const QString& item : items) {
      if (item.isEmpty()) {
        d.Text(x, Row(row++), item);
        continue;
      }
      for (const QString& line : d.Wrap(item, m_width - L.cw - x)) d.Text(x, Row(row++), line);
    }
    return row - firstRow - static_cast<int>(items.size());
  }
  QString CutoffText() const { return Format3("Cutoff = ", doc.m_fCutoff) + Q("  \xB5g/dl"); }
  QString GsdText() const { return Format3("GSD = ", doc.m_fGSD); }

  void PrecisionNote(int x, int row) {
    d.Text(x, Row(row), QString::fromLatin1(kPrecisionNote[0]));
    d.Text(x, Row(row + 1), QString::fromLatin1(kPrecisionNote[1]));
  }

  void Warning(int x, int firstRow) {
    for (int i = 0; i < 5; ++i) d.Text(x, Row(firstRow + i), Q(AppValues().m_szHighPbBWarning[i]));
  }

  // A curve point: x and value (percent) to logical units.
  QPoint CurvePoint(double x, double value) const {
    return {Trunc(x * L.sx) / L.xStep + L.ox, L.oy + Trunc(value * L.sy) / L.yStep};
  }

  void DrawLineGraph(int xMax, int yMax) {
    L.xStep = graph::ChooseTickStep(xMax, 12);
    L.yStep = graph::ChooseTickStep(yMax, 10);
    ComputeLayout(12, 10);
    DrawAxes(12, 10);
    DrawAxisLabels(L.yStep, 11, true);
    d.Text(L.ox + 7 * L.sx / 2, L.oy + 10 * L.sy + 3 * L.ch / 2, Q("Blood Pb Level(\xB5g/dL)"));
    DrawAxisLabels(L.xStep, 13, false);
    d.SetPen(true);
    const int n = std::clamp(doc.m_nLinePoints, 0, kMaxLinePoints);
    auto point = [&](int i) {
      const float sx = static_cast<float>(L.sx), sy = static_cast<float>(L.sy);
      return QPoint(Trunc(doc.m_fLineConc[i] * sx / static_cast<float>(L.xStep) + static_cast<float>(L.ox)),
                    Trunc(doc.m_fLinePbB[i] * sy / static_cast<float>(L.yStep) + static_cast<float>(L.oy)));
    };
    if (n > 0) d.MoveTo(point(0).x(), point(0).y());
    for (int i = 1; i < n; ++i) {
      const QPoint p = point(i);
      d.LineTo(p.x(), p.y());
      d.Text(p.x(), p.y() + L.ch / 2, QStringLiteral("*"));
    }
    if (!doc.m_bLabelsSet) return;
    static const std::pair<const char*, const char*> kTitles[] = {
        {"SOIL", "SOIL Pb Conc (mg/kg)"},       {"DUST", "DUST Pb Conc (mg/kg)"},
        {"WATER", "WATER Pb Conc (\xB5g/L)"},   {"AIR", "AIR Pb Conc (\xB5g/m\xB3)"},
        {"DIET", "DIET Pb Conc (\xB5g/day)"}};
    QString title;
    for (const auto& [word, text] : kTitles)
      if (doc.m_strMediumLabel == word) title = Q(text);
    d.Text(L.ox + 6 * L.sx, Row(2), title);
    d.SetAlign(Qt::AlignLeft);
    const int more = Column(L.ox, 4, {Q("Age = " + doc.m_strAgeLabel), RunModeLine(), CommentLine()});
    d.Text(L.ox, Row(8 + more), QString::fromLatin1(kValidityNote));
    PrecisionNote(L.ox, 9 + more);
    // Below the notes rather than across them, centred like the other
    // graphs' so that the lines stay on the page.
    if (yMax > 30) {
      d.SetAlign(Qt::AlignHCenter);
      Warning(L.ox + 6 * L.sx, 12 + more);
    }
  }

  void DrawSingleCurveGraph(int xMax, int yMax) {
    const bool percent = m_type == 2;
    const int nY = percent ? 20 : (static_cast<double>(doc.m_fGSD) >= 1.3 ? 25 : 50);
    L.xStep = graph::ChooseTickStep(xMax, 12);
    L.yStep = graph::ChooseTickStep(yMax, nY);
    ComputeLayout(12, nY);
    DrawAxes(12, nY);
    DrawAxisLabels(L.yStep, nY + 1, true);
    const int titleY = L.oy + nY * L.sy + 3 * L.ch / 2;
    if (percent) d.Text(L.ox + 8 * L.ch, titleY, QStringLiteral("Prob. Distribution (%)"));
    else d.Text(Trunc(L.ox + 8.75 * L.ch), titleY, QStringLiteral("Prob. Density (Blood Pb)"));
    DrawAxisLabels(L.xStep, 13, false);
    d.Text(L.ox + 6 * L.sx, Row(2), Q("Blood Pb Conc (\xB5g/dL)"));
    CutoffLine(nY);

    d.SetAlign(Qt::AlignLeft);
    const int right = L.ox + 9 * L.sx, left = L.ox + L.ch;
    // The notes across the width go below the whole column.
    const int more = Column(right, 4, {Q("Age Range = " + doc.m_strAgeLabel), QString(), RunModeLine(), CommentLine()});
    d.Text(left, Row(4), CutoffText());
    d.Text(left, Row(5), Format3("Geo Mean = ", doc.m_fAgeRangePbB));
    d.Text(left, Row(6), GsdText());
    if (percent) {
      d.Text(left, Row(7), Format3("% Above = ", doc.m_fPercentAbove));
      d.Text(left, Row(9 + more), QString::fromLatin1(kValidityNote));
      PrecisionNote(left, 10 + more);
    } else {
      d.Text(left, Row(7), Format3("% Above = ", 100.0f * doc.m_fProbAbove));
      d.Text(left, Row(8), Format3("% Below = ", 100.0f * doc.m_fProbBelow));
      d.Text(left, Row(10 + more), QString::fromLatin1(kValidityNote));
      PrecisionNote(left, 11 + more);
    }

    d.SetAlign(Qt::AlignHCenter);
    d.SetPen(true);
    for (int k = 0; k < probcurve::kPoints; ++k) {
      const double value = percent ? 100.0 - 100.0 * doc.m_fCumulative[k] : 100.0 * doc.m_fDensity[k];
      const QPoint p = CurvePoint(doc.m_fCurveX[k], value);
      if (k == 0) d.MoveTo(p.x(), p.y());
      else d.LineTo(p.x(), p.y());
    }
    // Below the notes rather than across them.
    if (graph::ShowsWarning(doc)) Warning(L.ox + 6 * L.sx, (percent ? 13 : 14) + more);
  }

  void DrawMultipleCurvesGraph(int xMax, int yMax) {
    const bool percent = m_type == 4;
    std::vector<float> conc;
    const bool listOpen = doc.ReadConcentrationList(conc);
    const int nX = 10;
    const int nY = percent ? 20 : (static_cast<double>(doc.m_fGSD) > 1.3 ? 50 : 100);
    L.xStep = graph::ChooseTickStep(xMax, nX);
    L.yStep = graph::ChooseTickStep(yMax, nY);
    ComputeLayout(nX, nY);
    DrawAxes(nX, nY);
    DrawAxisLabels(L.yStep, nY + 1, true);
    const int titleY = L.oy + nY * L.sy + 3 * L.ch / 2;
    if (percent) d.Text(L.ox + 15 * L.ch, titleY, QStringLiteral("Prob. Distribution for Multiple Runs (%)"));
    else d.Text(L.ox + 16 * L.ch, titleY, QStringLiteral("Prob. Density for Multiple Runs (Blood Pb)"));
    DrawAxisLabels(L.xStep, 11, false);
    d.Text(L.ox + 5 * L.sx, Row(2), Q("Blood Pb Conc (\xB5g/dL)"));

    d.SetAlign(Qt::AlignLeft);
    const int right = L.ox + 7 * L.sx, left = L.ox + L.ch, ch = L.ch;
    // The run table and the notes go below the whole column.
    const int more = Column(right, 4, {Q("Media Choice = " + doc.m_strMediumLabel), Q("Age Range = " + doc.m_strAgeLabel),
                                       RunModeLine(), CommentLine()});
    d.Text(left, Row(4), CutoffText());
    d.Text(left, Row(5), GsdText());
    CutoffLine(nY);

    const int head = Row(8 + more);
    d.Text(L.ox + ch, head, QStringLiteral("Run #"));
    if (percent) {
      d.Text(L.ox + 5 * ch, head, QStringLiteral(" % Above "));
      if (listOpen) d.Text(L.ox + 11 * ch, head, QStringLiteral("Concentration"));
    } else {
      d.Text(L.ox + 5 * ch, head, QStringLiteral("% Above"));
      d.Text(L.ox + 10 * ch, head, QStringLiteral("% Below"));
      if (listOpen) d.Text(L.ox + 15 * ch, head, QStringLiteral("Concentration"));
    }
    d.SetAlign(Qt::AlignHCenter);
    const int runs = Runs();
    for (int r = 0; r < runs; ++r) {
      d.SetPen(true);
      const float* xs = doc.m_fRunCurveX[r];
      auto value = [&](int k) {
        return percent ? 100.0 - 100.0 * doc.m_fRunCumulative[r][k] : 100.0 * doc.m_fRunDensity[r][k];
      };
      QPoint p = CurvePoint(xs[1], value(1));
      d.MoveTo(p.x(), p.y());
      for (int k = 1; k < probcurve::kPoints; ++k) {
        p = CurvePoint(xs[k], value(k));
        d.LineTo(p.x(), p.y());
      }
      const QString number = QString::number(r + 1);
      const int at = percent ? 40 : 50;
      p = CurvePoint(xs[at], value(at));
      d.Text(p.x() + (percent ? ch / 3 : 0), p.y(), number);

      const int row = Row(9 + more + r);
      d.Text(L.ox + 2 * ch, row, number);
      const QString c = listOpen && r < static_cast<int>(conc.size()) ? Format3("", conc[static_cast<size_t>(r)])
                                                                         : QString();
      if (percent) {
        d.Text(L.ox + 7 * ch, row, Format3("", doc.m_fRunPercentAbove[r]));
        d.Text(L.ox + 13 * ch, row, c);
      } else {
        d.Text(L.ox + 7 * ch, row, Format3("", 100.0f * doc.m_fRunProbAbove[r]));
        d.Text(L.ox + 12 * ch, row, Format3("", 100.0f * doc.m_fRunProbBelow[r]));
        d.Text(L.ox + 18 * ch, row, c);
      }
    }
    d.Text(L.ox + 31 * ch, Row(runs + 11 + more), QString::fromLatin1(kValidityNote));
    PrecisionNote(L.ox + 31 * ch + 96, runs + 12 + more);
    // Below the notes rather than across them.
    if (graph::ShowsWarning(doc)) Warning(L.ox + 5 * L.sx, runs + 15 + more);
  }

  void CutoffLine(int nY) {
    d.SetPen(false);
    const int x = Trunc(doc.m_fCutoff / static_cast<float>(L.xStep) * static_cast<float>(L.sx) +
                        static_cast<float>(L.ox));
    d.Line(x, L.oy, x, L.oy + nY * L.sy);
  }

  void Draw() {
    int xMax = 0, yMax = 0;
    const int count = ComputeDataMaxima(xMax, yMax);
    m_count = count;
    if (m_type < 1 || m_type > 5) {
      d.Text(100, -100, QStringLiteral("No graph type has been specified!"));
      return;
    }
    if (count <= 1) {
      d.Text(100, -100, QStringLiteral("No Selection"));
      return;
    }
    if (m_type == 1) DrawLineGraph(xMax, yMax);
    else if (m_type <= 3) DrawSingleCurveGraph(xMax, yMax);
    else DrawMultipleCurvesGraph(xMax, yMax);
  }

  int m_count = 0;

private:
  int Runs() const { return std::clamp(doc.m_nRunCount, 0, kMaxOverlayRuns); }

  Drawer& d;
  const CGraphDoc& doc;
  QSize m_room;
  graph::PlotLayout& L;
  int m_type;
  int m_width = 0;  // the width laid out in, logical
};

}  // namespace

IGraphFrameHost* SetGraphFrameHost(IGraphFrameHost* host) {
  IGraphFrameHost* previous = g_host;
  g_host = host;
  return previous;
}

namespace graph {

int ChooseTickStep(int range, int intervals) {
  if (range <= 0 || intervals <= 0) return 1;
  const long long q = (static_cast<long long>(range) + intervals - 1) / intervals;
  for (int i = 1; kTickSteps[i] != 0; ++i)
    if (kTickSteps[i] >= q) return kTickSteps[i];
  return 2500;
}

bool ShowsWarning(const CGraphDoc& doc) {
  switch (doc.m_nGraphType) {
    case 1: {
      const int n = std::clamp(doc.m_nLinePoints, 0, kMaxLinePoints);
      int yMax = 0;
      for (int i = 0; i < n; ++i) yMax = std::max(yMax, Trunc(doc.m_fLinePbB[i]));
      return yMax > 30;
    }
    case 2:
    case 3:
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
  m_title = Q(m_graph->Title());
}

CGraphFrameDoc::~CGraphFrameDoc() = default;

bool CGraphFrameDoc::SaveModified() { return m_graph->SaveModified() != 0; }

class GraphCanvas : public QWidget {
public:
  explicit GraphCanvas(CGraphView* view) : m_view(view) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The x-axis scale enlarges the drawing; the layout fills the window at it.
    const double zoom = m_view->ScreenZoom();
    const double scale = zoom * logicalDpiX() / 100.0;
    const QSize room = m_view->FitRoom(this, scale, ScreenFont(scale), (QSizeF(size()) / zoom).toSize(),
                                       static_cast<int>(height() / scale));
    m_view->Draw(painter, scale, QPointF(0, 0), room, false);
  }

private:
  CGraphView* m_view;
};

QSize CGraphView::FitRoom(QPaintDevice* device, double scale, const QFont& font, QSize room, int height) const {
  // The plot grows with the room; the rows below it must still fit. The
  // plot shrinks slower than its room, in whole grid steps: take off what
  // still overflows until nothing does.
  for (int pass = 0; pass < 64 && room.height() > 0; ++pass) {
    std::vector<graph::DrawnText> texts;
    Drawer probe(nullptr, device, scale, QPointF(0, 0), font, texts);
    graph::PlotLayout layout;
    GraphPainter g(probe, m_doc->Graph(), room, layout);
    g.Draw();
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
  if (g_host) {
    m_bToolBarWasVisible = g_host->IsToolBarVisible();
    g_host->ShowToolBar(false);
  }
  UpdateContentSize();
}

CGraphView::~CGraphView() {
  if (m_bToolBarWasVisible && g_host) g_host->ShowToolBar(true);
}

float CGraphView::ScreenZoom() const {
  const CGraphDoc& doc = m_doc->Graph();
  return doc.m_nGraphType == 1 || !(doc.m_fXAxisScale > 0.0f) ? 1.0f : doc.m_fXAxisScale;
}

void CGraphView::UpdateContentSize() {
  // The least room the graph needs at its scale; a larger window lays it out larger.
  const double scale = ScreenZoom() * m_canvas->logicalDpiX() / 100.0;
  std::vector<graph::DrawnText> texts;
  Drawer d(nullptr, m_canvas, scale, QPointF(0, 0), ScreenFont(scale), texts);
  graph::PlotLayout layout;
  GraphPainter g(d, m_doc->Graph(), QSize(0, 0), layout);
  g.Draw();
  const int w = static_cast<int>(std::ceil(d.m_right * scale)) + 20;
  const int h = static_cast<int>(std::ceil(-d.m_bottom * scale)) + 20;
  m_canvas->setMinimumSize(std::min(w, 4000), std::min(h, 4000));
}

void CGraphView::Draw(QPainter& painter, double scale, QPointF origin, QSize room, bool printing) {
  const CGraphDoc& doc = m_doc->Graph();
  m_fZoom = printing ? 1.0f : ScreenZoom();
  m_texts.clear();
  Drawer d(&painter, painter.device(), scale, origin, printing ? PrintFont(scale) : ScreenFont(scale), m_texts);
  GraphPainter g(d, doc, room, m_layout);
  g.Draw();
  m_nPointCount = g.m_count;
}

QImage CGraphView::Render(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);  // 96 dots per inch
  image.setDotsPerMeterY(3780);
  image.fill(Qt::white);
  QPainter painter(&image);
  const double zoom = ScreenZoom();
  const double scale = zoom * 96.0 / 100.0;
  const QSize room =
      FitRoom(&image, scale, ScreenFont(scale), (QSizeF(size) / zoom).toSize(), static_cast<int>(size.height() / scale));
  Draw(painter, scale, QPointF(0, 0), room, false);
  return image;
}

void CGraphView::Print(QPrinter& printer) {
  QPainter painter(&printer);
  if (!painter.isActive()) return;
  const double scale = printer.resolution() / 1440.0;  // twips
  const int type = m_doc->Graph().m_nGraphType;
  const QPoint originTw(800, type == 5 ? 800 : 1200);
  const QPointF origin(originTw.x() * scale, originTw.y() * scale);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const int pageW = static_cast<int>(page.width() / scale), pageH = static_cast<int>(page.height() / scale);
  const QFont font = PrintFont(scale);

  // Lay the graph out in the page, below and right of the origin, so that it
  // fits on one page at any printer resolution.
  const int available = pageH - originTw.y() - 200;
  const QSize room = FitRoom(&printer, scale, font, QSize(pageW - 2 * originTw.x(), available), available);

  std::vector<graph::DrawnText> header;
  Drawer d(&painter, &printer, scale, origin, font, header);
  d.Text(200, 2 * d.CharHeight(), QStringLiteral("VARDO ") + m_doc->Title());
  Draw(painter, scale, origin, room, true);
  m_texts.insert(m_texts.begin(), header.begin(), header.end());
}

CTableFrm* OpenGraphDocument(const std::string&) {
  auto graph = std::make_unique<CGraphDoc>();
  if (graph->m_nGraphType < 1 || graph->m_nGraphType > 5) {
    plat::MessageBox("No graph type has been specified!");
    return nullptr;
  }
  if (!graph->OnNewDocument()) return nullptr;
  auto doc = std::make_unique<CGraphFrameDoc>(std::move(graph));
  CGraphFrameDoc* raw = doc.get();
  auto* view = new CGraphView(raw);
  auto* frame = new CTableFrm(std::move(doc), view);
  frame->resize(900, 700);
  return frame;
}
