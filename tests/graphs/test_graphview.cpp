// Also the main of the graph window tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QStandardPaths>
#include <QTest>
#include <QPrintDialog>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/appvalues.h"
#include "inputs/userage.h"
#include "platform/qt/qtdialogwindow.h"
#include "tests/graphs/graphfixture.h"
#include "tests/support/whenmodal.h"
#include "views/graphview.h"
#include "views/richtext.h"

namespace {

// Each row pins ChooseTickStep for one range and interval count. For example, range 13 over 12
// intervals expects a step of 2, range 241 over 12 expects 25, and range 1001 over 10 expects 110.
// Streaming the range names the failing row.
TEST(GraphAxes, TickStepTable) {
  struct Case { int range, intervals, step; };
  const Case cases[] = {{0, 12, 1},   {0, 100, 1},  {12, 12, 1},  {13, 12, 2},     {100, 20, 5},
                        {241, 12, 25}, {121, 1, 125}, {1601, 1, 2000}, {30001, 12, 2500}, {1001, 10, 110}};
  for (const Case& c : cases) EXPECT_EQ(CGraphView::ChooseTickStep(c.range, c.intervals), c.step) << c.range;
}

// Each row fills only the value that its graph kind reads, then asks ShowsWarning whether that
// kind warns. The document carries no type, so the kind is requested on the fixture first.
TEST(GraphWarning, ThresholdsPerGraphKind) {
  struct Case { int type; float value; int year; bool warns; };
  const Case cases[] = {
      {1, 30.9f, 0, false}, {1, 31.0f, 0, true},   // the truncated largest blood lead
      {2, 30.01f, 3, true}, {3, 30.0f, 3, false},  // years 1-2 to 6-7 only
      {2, 99.0f, 0, false}, {4, 30.5f, 6, true},
  };
  for (const Case& c : cases) {
    // A fresh fixture and document per case, so no value written by an earlier case can trip the
    // warning.
    GraphFixture f;
    f.Request(c.type, "x");
    CGraphDoc doc;
    // The line graph reads point index 1 of a two-point line, so 30.9 must stay quiet while 31.0
    // warns.
    if (c.type == 1) {
      doc.m_nLinePoints = 2;
      doc.m_fLinePbB[1] = c.value;
    } else if (c.type <= 3) {
      doc.m_fYearlyPbB[c.year] = c.value;
    } else {
      // Three runs are declared, but only run 0 gets a value. A warning here shows the check looks
      // at every run, not just the last.
      doc.m_nRunCount = 3;
      doc.m_fRunYearlyPbB[0][c.year] = c.value;  // the first run, not the last
    }
    EXPECT_EQ(graph::ShowsWarning(doc), c.warns) << c.type << " " << c.value;
  }
}

// Stands in for the frame host and records only the toolbar's visibility. It starts visible, so a
// test can see a graph window hide the toolbar and later show it again.
struct RecordingHost : IGraphFrameHost {
  bool visible = true;
  bool IsToolBarVisible() const override { return visible; }
  void ShowToolBar(bool show) override { visible = show; }
};

// Opens a graph through the template's opener with the given options.
struct OpenGraph : GraphFixture {
  RecordingHost host;
  // Installs the recording host while the fixture lives and keeps whatever host was installed
  // before, for the destructor to restore.
  IGraphFrameHost* previousHost = SetGraphFrameHost(&host);
  std::unique_ptr<CTableFrm> frame;

  // The frame is destroyed first, while the recording host is still installed. The window's
  // teardown, which shows the toolbar again, therefore reaches this host rather than the previous
  // one.
  ~OpenGraph() {
    frame.reset();
    SetGraphFrameHost(previousHost);
  }
  // The line graph (type 1) queues no options. Every other type queues the cutoff, the GSD, an age
  // range and a comment for its options dialog. Returns null when no frame opens; otherwise
  // returns the frame's widget as the view.
  CGraphView* Open(int type, const std::string& file, const std::string& gsd = "1.6",
                   const std::string& comment = "Test comment") {
    Request(type, file);
    if (type != 1) QueueOptions("10", gsd, "12 to 72 months", comment);
    frame.reset(OpenGraphDocument());
    return frame ? static_cast<CGraphView*>(frame->widget()) : nullptr;
  }
};

// Exact match against the texts recorded by the view's last render or print.
bool HasText(const CGraphView& view, const QString& text) {
  for (const auto& t : view.LastTexts())
    if (t.text == text) return true;
  return false;
}

// Gray below the midpoint of 0 to 255 counts as ink.
bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// Device pixels of logical positions, as the view maps them at 96 dots per inch.
int Px(int logical) { return static_cast<int>(logical * 0.96); }

// Writes one model record with the given monthly value twice. yearly3 stays -1 unless a test asks
// for a third-year blood lead.
void WriteSingle(GraphFixture& f, float monthly, float yearly3 = -1) {
  f.folder.Write("Output/RunModel.grf", Lines(SingleRecord(monthly, monthly, yearly3)));
}

// Writes all three inputs for every case, so each graph type finds its own file whichever it
// opens. Each type is then checked for its y title, its y labels, drawn axes, a curve inside the
// frame, and no warning.
TEST(GraphView, EachGraphTypeIsDrawnInsideItsFrame) {
  struct Case { int type; const char* yTitle; int yLabels; };
  const Case cases[] = {{1, "Blood Pb Level(\xB5g/dL)", 3},
                        {2, "Prob. Distribution (%)", 5},
                        {3, "Prob. Density (Blood Pb)", 6},
                        {4, "Prob. Distribution for Multiple Runs (%)", 5},
                        {5, "Prob. Density for Multiple Runs (Blood Pb)", 6}};
  for (const Case& c : cases) {
    OpenGraph f;
    WriteSingle(f, 12);
    f.folder.Write("Output/MultiRun.lay", Overlay(0, {6, 12, 20}));
    f.folder.Write("Output/MultiRun.con", Lines({"0", "100", "200", "300"}));
    f.folder.Write("Output/BloodPb.lin", Lines({"0", "19", "0", "1", "500", "8", "1000", "14"}, false));
    const char* file = c.type == 1 ? "BloodPb.lin" : c.type <= 3 ? "RunModel.grf" : "MultiRun.lay";
    CGraphView* view = f.Open(c.type, f.folder.Path(std::string("Output/") + file));
    ASSERT_TRUE(view) << c.type;
    // Opening a graph hides the host's toolbar.
    EXPECT_FALSE(f.host.visible);
    const QImage image = view->Render(QSize(1000, 760));
    image.save(QString("/tmp/graph-type%1.png").arg(c.type));
    // Layout values are logical units with y growing upward, so rows below the origin are negated
    // to reach device pixels.
    const graph::PlotLayout& L = view->LastLayout();
    EXPECT_TRUE(HasText(*view, plat::FromCp1252(c.yTitle))) << c.type;
    int yLabels = 0;
    // Y-axis labels are the right-aligned texts whose anchor lies left of the origin.
    for (const auto& t : view->LastTexts()) yLabels += t.align == Qt::AlignRight && t.x < L.ox;
    EXPECT_EQ(yLabels, c.yLabels) << c.type;

    // The axes: along the x axis and up the y axis the pixels are black.
    const int axisY = Px(-L.oy), axisX = Px(L.ox);
    // The x axis ends nx steps of sx past the origin; the frame top is ny steps of sy above it.
    const int right = Px(L.ox + L.nx * L.sx), top = Px(-(L.oy + L.ny * L.sy));
    for (int x = axisX; x < right; x += 7) EXPECT_TRUE(Dark(image, x, axisY)) << c.type << " x " << x;
    // Starts two pixels below the top so the sampled column stays on the drawn axis line.
    for (int y = top + 2; y < axisY; y += 7) EXPECT_TRUE(Dark(image, axisX, y)) << c.type << " y " << y;
    // The curve: dark pixels inside the frame, none above it (right of the
    // axis title).
    int inside = 0, above = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = axisX + 4; x < right - 2; ++x) {
        if (!Dark(image, x, y)) continue;
        // Ink more than two pixels above the frame counts only right of 17 characters past the
        // origin, which leaves the axis title out of the count.
        if (y < top - 2 && x > Px(L.ox + 17 * L.ch)) ++above;
        if (y > top && y < axisY - 4) ++inside;
      }
    // More than 100 dark pixels inside the frame shows that a curve was drawn, not just the axes.
    EXPECT_GT(inside, 100) << c.type;
    EXPECT_EQ(above, 0) << c.type;
    EXPECT_FALSE(HasText(*view, plat::FromCp1252(AppValues().m_szHighPbBWarning[0]))) << c.type;
  }
}

TEST(GraphView, WarningLinesAboveThirty) {
  // 30 exactly gives no warning and 35 does, so the third-year test is strictly greater than 30.
  for (float pbb : {30.0f, 35.0f}) {
    OpenGraph f;
    WriteSingle(f, 12, pbb);
    CGraphView* view = f.Open(2, "RunModel.grf");
    ASSERT_TRUE(view);
    view->Render(QSize(1000, 760)).save(QString("/tmp/graph-warning-%1.png").arg(pbb));
    EXPECT_EQ(HasText(*view, plat::FromCp1252(AppValues().m_szHighPbBWarning[0])), pbb > 30) << pbb;
  }
}

TEST(GraphView, DensityIntervalsFollowTheGsd) {
  struct Case { int type; const char* gsd; int ny; int labels; };
  // The GSD changes the interval count, and the multiple-run graph doubles it. Labels fall every 5
  // intervals for the single run (50 gives 11, 25 gives 6) and every 10 for multiple runs (100
  // gives 11, 50 gives 6).
  const Case cases[] = {{3, "1.3", 50, 11}, {3, "1.31", 25, 6}, {5, "1.3", 100, 11}, {5, "1.31", 50, 6}};
  for (const Case& c : cases) {
    OpenGraph f;
    WriteSingle(f, 12);
    f.folder.Write("Output/MultiRun.lay", Overlay(0, {6, 12}));
    CGraphView* view = f.Open(c.type, c.type == 3 ? "RunModel.grf" : f.folder.Path("Output/MultiRun.lay"), c.gsd);
    ASSERT_TRUE(view);
    view->Render(QSize(900, 700));
    EXPECT_EQ(view->LastLayout().ny, c.ny) << c.type << " " << c.gsd;
    int labels = 0;
    for (const auto& t : view->LastTexts()) labels += t.align == Qt::AlignRight && t.x < view->LastLayout().ox;
    EXPECT_EQ(labels, c.labels) << c.type << " " << c.gsd;
  }
}

// Seven runs with eight concentration values: the table puts each value on its own row and the
// precision note below it.
TEST(GraphView, MultipleRunTableAndConcentrations) {
  OpenGraph f;
  f.folder.Write("Output/MultiRun.lay", Overlay(0, {4, 6, 8, 10, 12, 14, 16}));
  f.folder.Write("Output/MultiRun.con", Lines({"0", "100", "200", "300", "400", "500", "600", "700"}));
  CGraphView* view = f.Open(4, f.folder.Path("Output/MultiRun.lay"));
  ASSERT_TRUE(view);
  view->Render(QSize(1000, 900)).save("/tmp/graph-type4-seven.png");
  const graph::PlotLayout& L = view->LastLayout();
  // Rows are counted upward from the origin in character heights; -1 means the text was not drawn.
  auto rowOf = [&](const QString& text) {
    for (const auto& t : view->LastTexts())
      if (t.text == text) return (L.oy - t.y) / L.ch;
    return -1;
  };
  // 100.000 on row 9 and 700.000 on row 15 put the six steps between them on consecutive rows.
  EXPECT_EQ(rowOf("700.000"), 15);
  EXPECT_EQ(rowOf("100.000"), 9);
  EXPECT_TRUE(HasText(*view, "Concentration"));
  int noteRow = -1;
  for (const auto& t : view->LastTexts())
    if (t.text.startsWith("While VARDO")) noteRow = (L.oy - t.y) / L.ch;
  EXPECT_EQ(noteRow, 19);

  OpenGraph diet;
  // With the overlay and concentration file both starting with 4 instead of 0, the table names the
  // medium and has no Concentration heading.
  diet.folder.Write("Output/MultiRun.lay", Overlay(4, {4, 6}));
  diet.folder.Write("Output/MultiRun.con", Lines({"4", "1", "2"}));
  view = diet.Open(5, diet.folder.Path("Output/MultiRun.lay"));
  ASSERT_TRUE(view);
  view->Render(QSize(900, 700));
  EXPECT_FALSE(HasText(*view, "Concentration"));
  EXPECT_TRUE(HasText(*view, plat::FromCp1252("Media Choice = DIET")));
}

// A graph window at its opening size shows the whole comment and age range:
// they wrap within the window, the rows below move down rather than under
// them, and every text lies where the window can show it.
TEST(GraphView, CommentIsWholeInARestoredWindow) {
  const std::string options = "Lot 7 north yard, Mill Creek x";  // the 30 characters the options take
  const std::string line = "Soil sweep for the north yard of Mill Creek after the 2001 clean-up; dust at the default, "
                           "water from the town supply, air from the county monitor";
  for (int type = 1; type <= 5; ++type) {
    SCOPED_TRACE(type);
    OpenGraph f;
    WriteSingle(f, 12, 40);
    f.folder.Write("Output/MultiRun.lay", Overlay(0, {4, 6, 8, 10, 12, 14, 16}, 35));
    f.folder.Write("Output/MultiRun.con", Lines({"0", "100", "200", "300", "400", "500", "600", "700"}));
    f.folder.Write("Output/BloodPb.lin", Lines({"0", "19", "0", "1", "500", "18", "1000", "34"}, false));
    // The line graph queues no options, so its comment comes from the global; other types clear it
    // and take theirs from the options.
    g_strGraphComment = type == 1 ? line : "";
    const char* file = type == 1 ? "BloodPb.lin" : type <= 3 ? "RunModel.grf" : "MultiRun.lay";
    f.Request(type, f.folder.Path(std::string("Output/") + file));
    if (type != 1) {
      f.QueueOptions("10", "1.6", "User Designated", options);
      // The User Designated age range opens the age dialog, which this script fills with 24 to 36
      // and closes.
      f.factory.QueueScript(CUserAge::IDD, [](plat::FakeDialogWindow& w) {
        w.SetText(CUserAge::IDC_LOW, "24");
        w.SetText(CUserAge::IDC_HIGH, "36");
        w.Click(1);
      });
    }
    f.frame.reset(OpenGraphDocument());
    ASSERT_TRUE(f.frame);
    f.frame->show();  // as it opens: restored, 900 x 700
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    auto* view = static_cast<CGraphView*>(f.frame->widget());
    QWidget* canvas = view->widget();
    // Grabbing paints the canvas, so the last texts and layout belong to the window's real size.
    canvas->grab();
    // Logical units are hundredths of an inch. At 96 dpi the scale is 0.96, so an 864-pixel canvas
    // holds 900 logical units.
    const double scale = canvas->logicalDpiX() / 100.0;
    const int width = static_cast<int>(canvas->width() / scale), height = static_cast<int>(canvas->height() / scale);
    const int ch = view->LastLayout().ch;

    const auto& texts = view->LastTexts();
    for (const auto& t : texts) {
      const int left = t.align == Qt::AlignRight ? t.x - t.width : t.align == Qt::AlignHCenter ? t.x - t.width / 2 : t.x;
      EXPECT_LE(left + t.width, width) << t.text.toStdString();
      // A text's bottom is its negated y plus one character height, and it must lie within the
      // canvas.
      EXPECT_LE(ch - t.y, height) << t.text.toStdString();
    }
    const auto first = std::find_if(texts.begin(), texts.end(), [](const graph::DrawnText& t) { return t.text.startsWith("Comment = "); });
    ASSERT_NE(first, texts.end());
    QString shown;
    size_t count = 0;
    // Gathers the wrapped comment. These are consecutive texts at the first row's x, each one
    // character height lower, joined with single spaces so the whole comment can be compared.
    for (auto t = first; t != texts.end() && t->x == first->x && t->y == first->y - int(count) * ch; ++t, ++count)
      shown += (shown.isEmpty() ? "" : " ") + t->text;
    EXPECT_EQ(shown, QString::fromStdString("Comment = " + (type == 1 ? line : options)));
    // Nothing else is written across the comment.
    for (auto l = first; l != first + static_cast<std::ptrdiff_t>(count); ++l)
      for (auto other = texts.begin(); other != texts.end(); ++other) {
        // The comment's own rows are skipped. Any other non-empty text closer than a row and
        // overlapping in x would be written across the comment.
        if (other >= first && other < first + static_cast<std::ptrdiff_t>(count)) continue;
        EXPECT_FALSE(std::abs(other->y - l->y) < ch && other->x < l->x + l->width && l->x < other->x + other->width &&
                     !other->text.isEmpty())
            << l->text.toStdString() << " | " << other->text.toStdString();
      }
  }
  // Clears the global so later tests do not inherit the line graph's comment.
  g_strGraphComment.clear();
}

// Left edge from the anchor: a right-aligned text ends at x, and a centred one starting at 500
// with width 200 begins at 400.
int LeftOf(const graph::DrawnText& t) {
  return t.align == Qt::AlignRight ? t.x - t.width : t.align == Qt::AlignHCenter ? t.x - t.width / 2 : t.x;
}

// The first two texts written across each other on one row, or nothing.
std::string Overprinted(const std::vector<graph::DrawnText>& texts, int ch) {
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const graph::DrawnText &a = texts[i], &b = texts[j];
      if (a.text.isEmpty() || b.text.isEmpty() || std::abs(a.y - b.y) >= ch) continue;
      if (LeftOf(a) < LeftOf(b) + b.width && LeftOf(b) < LeftOf(a) + a.width)
        return a.text.toStdString() + " | " + b.text.toStdString();
    }
  return std::string();
}

// The whole precision note, expected as a single text wherever it fits.
const char kPrecision[] =
    "While VARDO Model output is generally written with three digits to the right of the decimal point, "
    "the true precision of the output is strongly influenced by least precise input values.";

// Each type's graph with a short comment, three runs for the multiple-run
// graphs, and blood lead above 30 when warning.
CGraphView* OpenWithComment(OpenGraph& f, int type, bool warning) {
  // 40 puts the third-year and overlay blood lead above 30, so the warning lines appear; 12 keeps
  // them away. The line file ends at 34 or 24 to match.
  const float high = warning ? 40 : 12;
  WriteSingle(f, 12, high);
  f.folder.Write("Output/MultiRun.lay", Overlay(0, {6, 12, 20}, high));
  f.folder.Write("Output/MultiRun.con", Lines({"0", "100", "200", "300"}));
  f.folder.Write("Output/BloodPb.lin",
                 Lines({"0", "19", "0", "1", "500", "18", "1000", warning ? "34" : "24"}, false));
  const char* file = type == 1 ? "BloodPb.lin" : type <= 3 ? "RunModel.grf" : "MultiRun.lay";
  // The same short comment reaches the line graph through the global and every other type through
  // its options.
  g_strGraphComment = type == 1 ? "Lot 7 north yard" : "";
  return f.Open(type, f.folder.Path(std::string("Output/") + file), "1.6", "Lot 7 north yard");
}

// Where there is room, every caption stands on the one row its graph gives it:
// the comment whole after "Comment = ", the precision note on one row.
TEST(GraphView, CaptionsStandOnTheirRowsWhereThereIsRoom) {
  struct Case {
    int type;
    int commentRow, precisionRow;
  };
  // Rows count upward from the origin in character heights. Multiple-run precision rows are
  // written as 3 plus an offset.
  const Case cases[] = {{1, 6, 9}, {2, 7, 10}, {3, 7, 11}, {4, 7, 3 + 12}, {5, 7, 3 + 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    OpenGraph f;
    CGraphView* view = OpenWithComment(f, c.type, false);
    ASSERT_TRUE(view);
    // A window this wide leaves room for every caption on one row.
    view->Render(QSize(2600, 1300)).save(QString("/tmp/graph-wide-type%1.png").arg(c.type));
    const graph::PlotLayout& L = view->LastLayout();
    // The comment starts at the origin for the line graph, 9 x-steps in for the single-run graphs
    // and 7 for the multiple-run ones.
    const int commentX = c.type == 1 ? L.ox : c.type <= 3 ? L.ox + 9 * L.sx : L.ox + 7 * L.sx;
    const int precisionX = c.type == 1 ? L.ox : c.type <= 3 ? L.ox + L.ch : L.ox + 31 * L.ch + 96;
    int comments = 0, notes = 0;
    for (const auto& t : view->LastTexts()) {
      if (t.text.startsWith("Comment")) {
        ++comments;
        EXPECT_EQ(t.text, "Comment = Lot 7 north yard");
        EXPECT_EQ(t.x, commentX);
        EXPECT_EQ(L.oy - t.y, c.commentRow * L.ch);
      }
      if (t.text.contains("VARDO Model output") || t.text.contains("precision")) {
        ++notes;
        EXPECT_EQ(t.text, kPrecision);
        EXPECT_EQ(t.x, precisionX);
        EXPECT_EQ(L.oy - t.y, c.precisionRow * L.ch);
      }
    }
    // Exactly one text each proves neither caption was split into rows.
    EXPECT_EQ(comments, 1);
    EXPECT_EQ(notes, 1);
  }
  g_strGraphComment.clear();
}

// The warning lines stand on the rows their graph gives them; what would be
// written across them, or run off the window or the page, moves: down to the
// first free rows, or left, or broken into rows. Nothing is written across
// another text, and nothing runs past the right edge.
TEST(GraphView, WarningLinesStandWhereTheyBelongAndNothingIsWrittenAcrossAnother) {
  // Indexed by graph type; entry 0 is unused. The five warning lines take consecutive rows from
  // here, so type 2 uses rows 8 to 12.
  const int warningRow[] = {0, 6, 8, 9, 3 + 10, 3 + 10};
  for (const bool print : {false, true})
    for (int type = 1; type <= 5; ++type) {
      SCOPED_TRACE(std::to_string(type) + (print ? " printed" : " on the screen"));
      OpenGraph f;
      CGraphView* view = OpenWithComment(f, type, true);
      ASSERT_TRUE(view);
      int right = 0;
      if (print) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString("/tmp/graph-warning-print-type%1.pdf").arg(type));
        view->Print(printer);
        // Printer logical units are 1440 per inch. The right bound is the paint width converted to
        // logical units, less 800.
        const double scale = printer.resolution() / 1440.0;
        right = static_cast<int>(printer.pageLayout().paintRectPixels(printer.resolution()).width() / scale) - 800;
      } else {
        view->Render(QSize(1000, 760)).save(QString("/tmp/graph-warning-type%1.png").arg(type));
        // The 1000-pixel render at 0.96 pixels per unit spans about 1041 logical units.
        right = static_cast<int>(1000 / 0.96);
      }
      const graph::PlotLayout& L = view->LastLayout();
      const auto& texts = view->LastTexts();
      for (int i = 0; i < 5; ++i) {
        const QString line = plat::FromCp1252(AppValues().m_szHighPbBWarning[i]);
        const auto at = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return t.text == line; });
        ASSERT_NE(at, texts.end()) << i;
        EXPECT_EQ(L.oy - at->y, (warningRow[type] + i) * L.ch) << i;
      }
      std::vector<graph::DrawnText> captions;  // below the axis and its title
      std::copy_if(texts.begin(), texts.end(), std::back_inserter(captions),
                   [&](const auto& t) { return L.oy - t.y >= 4 * L.ch; });
      EXPECT_EQ(Overprinted(captions, L.ch), "");
      // Every text, captions or not, must end before the right bound.
      for (const auto& t : texts) EXPECT_LE(LeftOf(t) + t.width, right) << t.text.toStdString();
    }
  g_strGraphComment.clear();
}

// The x-axis scale of the curve options enlarges the graph: the window then
// scrolls to all of it.
TEST(GraphView, ScaledGraphCanBeScrolledToEveryText) {
  for (const char* xScale : {"2", "0.5"}) {
    SCOPED_TRACE(xScale);
    OpenGraph f;
    WriteSingle(f, 12, 40);
    f.Request(2, "RunModel.grf");
    // Scripted directly rather than through QueueOptions, because only here is the x scale field
    // set.
    f.factory.QueueScript(CProbDlg::IDD, [=](plat::FakeDialogWindow& w) {
      w.SetText(CProbDlg::IDC_CUTOFF, "10");
      w.SetText(CProbDlg::IDC_GSD, "1.6");
      w.SetText(CProbDlg::IDC_XSCALE, xScale);
      w.SetText(CProbDlg::IDC_COMMENT, "Scaled");
      w.Click(CProbDlg::IDC_SHOW_GRAPH);
    });
    f.frame.reset(OpenGraphDocument());
    ASSERT_TRUE(f.frame);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    auto* view = static_cast<CGraphView*>(f.frame->widget());
    QWidget* canvas = view->widget();
    canvas->grab();
    // The x scale multiplies the dpi factor: a scale of 2 at 96 dpi gives 1.92 pixels per logical
    // unit. The canvas must grow to hold each text's right and bottom edges.
    const double scale = std::atof(xScale) * canvas->logicalDpiX() / 100.0;
    for (const auto& t : view->LastTexts()) {
      const int left = t.align == Qt::AlignRight ? t.x - t.width : t.align == Qt::AlignHCenter ? t.x - t.width / 2 : t.x;
      EXPECT_LE((left + t.width) * scale, canvas->width()) << t.text.toStdString();
      EXPECT_LE((view->LastLayout().ch - t.y) * scale, canvas->height()) << t.text.toStdString();
    }
  }
}

TEST(GraphView, EachWindowKeepsItsOwnGraph) {
  OpenGraph f;
  WriteSingle(f, 12);
  f.folder.Write("Output/MultiRun.lay", Overlay(0, {6, 12}));
  CGraphView* first = f.Open(2, "RunModel.grf");
  ASSERT_TRUE(first);
  // Moving the first frame out keeps the second Open, which resets frame, from destroying the
  // first window.
  std::unique_ptr<CTableFrm> firstFrame = std::move(f.frame);
  CGraphView* second = f.Open(5, f.folder.Path("Output/MultiRun.lay"));
  ASSERT_TRUE(second);
  // Rendering the first view after the second opened proves the first still draws its own
  // document.
  first->Render(QSize(900, 700));
  EXPECT_TRUE(HasText(*first, "Prob. Distribution (%)"));
  EXPECT_EQ(firstFrame->windowTitle(), "Distribution Probability Percent");
  EXPECT_EQ(f.frame->windowTitle(), "Prob. Density for Multiple Runs");
  // The first window found the toolbar shown and shows it again.
  EXPECT_FALSE(f.host.visible);
  firstFrame.reset();
  EXPECT_TRUE(f.host.visible);
}

TEST(GraphView, RefusedGraphOpensNoWindow) {
  OpenGraph f;
  // A three-value line file is refused, so no frame opens.
  f.folder.Write("Output/bad.lin", Lines({"0", "19", "1"}));
  EXPECT_EQ(f.Open(1, f.folder.Path("Output/bad.lin")), nullptr);
  // Type 7 is not a graph type; the last message names the refusal.
  EXPECT_EQ(f.Open(7, f.folder.Path("Output/bad.lin")), nullptr);
  EXPECT_EQ(f.Messages().back(), "No graph type has been specified!");
}

// Counts page objects by the key followed by a newline or a space, so the page tree's /Pages entry
// is not counted. Returns -1 when the file cannot be opened.
int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "));
}

TEST(GraphPrint, EveryGraphPrintsOnOnePage) {
  for (int type = 1; type <= 5; ++type) {
    OpenGraph f;
    WriteSingle(f, 12, 40);
    f.folder.Write("Output/MultiRun.lay", Overlay(0, {4, 6, 8, 10, 12, 14, 16}, 35));
    f.folder.Write("Output/MultiRun.con", Lines({"0", "100", "200", "300", "400", "500", "600", "700"}));
    f.folder.Write("Output/BloodPb.lin", Lines({"0", "19", "0", "1", "500", "18", "1000", "34"}, false));
    const char* file = type == 1 ? "BloodPb.lin" : type <= 3 ? "RunModel.grf" : "MultiRun.lay";
    CGraphView* view = f.Open(type, f.folder.Path(std::string("Output/") + file));
    ASSERT_TRUE(view);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString("/tmp/graph-print-type%1.pdf").arg(type);
    printer.setOutputFileName(pdf);
    view->Print(printer);
    EXPECT_EQ(PdfPages(pdf), 1) << type;
    ASSERT_FALSE(view->LastTexts().empty());
    // The printed header is the first text drawn.
    EXPECT_EQ(view->LastTexts().front().text, "VARDO " + f.frame->windowTitle());
    // Everything lies on the page: below the header, within the page height.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const double scale = printer.resolution() / 1440.0;
    const int originY = type == 5 ? 800 : 1200;
    for (const auto& t : view->LastTexts())
      EXPECT_LT((originY - t.y + view->LastLayout().ch) * scale, page.height() + 1) << type << " " << t.text.toStdString();
  }
}

// The job's record holds the document's one page and title from preparing to
// the end of printing, and its pages print that title; the print command asks
// first, and a cancelled dialog prints nothing.
TEST(GraphPrint, JobRecordLastsTheJobAndTheDialogComesFirst) {
  OpenGraph f;
  WriteSingle(f, 12);
  CGraphView* view = f.Open(2, f.folder.Path("Output/RunModel.grf"));
  ASSERT_TRUE(view);
  QPrinter printer(QPrinter::HighResolution);
  CPrintInfo info;
  info.m_pPrinter = &printer;
  info.m_bDirect = true;
  // Preparing the job allocates the print data in m_lpUserData and sets the page range to one
  // page.
  ASSERT_TRUE(view->OnPreparePrinting(&info));
  const auto* data = static_cast<const CPrintData*>(info.m_lpUserData);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->m_nPagesAcross, 1);
  EXPECT_EQ(data->m_nPagesDown, 1);
  EXPECT_EQ(data->m_nPageLeft, 0);
  EXPECT_EQ(data->m_nPageBottom, 1);
  EXPECT_EQ(data->m_strTitle, f.frame->windowTitle());
  EXPECT_EQ(info.m_nMinPage, 1);
  EXPECT_EQ(info.m_nMaxPage, 1);
  // Ending the job frees the record and nulls the pointer, so data must not be read after this
  // call.
  view->OnEndPrinting(nullptr, &info);
  EXPECT_EQ(info.m_lpUserData, nullptr);

  // Each page's preparation sets the document's title again; the header keeps the job's.
  view->GetDocument()->SetTitle(QStringLiteral("Title at the start"));
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(f.folder.Path("titled.pdf")));
  view->Print(printer);
  ASSERT_FALSE(view->LastTexts().empty());
  EXPECT_EQ(view->LastTexts().front().text, "VARDO Title at the start");
  EXPECT_EQ(view->GetDocument()->Title(), f.frame->windowTitle());

  for (const bool accept : {false, true}) {
    const QString pdf = QString::fromStdString(f.folder.Path(accept ? "printed.pdf" : "cancelled.pdf"));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    bool asked = false;
    // Answers any print dialog, cancelling on the first pass and accepting on the second. asked
    // proves the dialog came before any printing.
    WhenModalOf<QPrintDialog>([](QPrintDialog&) { return true; },
                              [&asked, accept](QPrintDialog& dialog) {
                                asked = true;
                                if (accept) dialog.accept();
                                else dialog.reject();
                              },
                              "Print");
    view->OnFilePrint(printer, nullptr);
    EXPECT_TRUE(asked);
    // The cancelled pass must leave no file behind.
    EXPECT_EQ(QFile::exists(pdf), accept);
  }
  EXPECT_EQ(PdfPages(QString::fromStdString(f.folder.Path("printed.pdf"))), 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Overwrite is off, so a platform chosen by the caller still wins. The variable must be set
  // before the application is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Points standard locations at test directories, so the tests never read or write the user's
  // real settings.
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}

