// The graph window: draws its document's graph in logical units (hundredths
// of an inch on the screen, twips on paper, y up) through a mapping of our own
// that keeps text upright, and prints it on one page.
#pragma once

#include <QScrollArea>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "views/document.h"
#include "views/graphdoc.h"

class CTableFrm;
class QFont;
class QPaintDevice;
class QPainter;
class QPrinter;

// What a graph window asks of the main frame: its toolbar is hidden while a
// graph is shown. The frame installs itself; without one nothing is hidden.
class IGraphFrameHost {
public:
  virtual ~IGraphFrameHost() = default;
  virtual bool IsToolBarVisible() const = 0;
  virtual void ShowToolBar(bool show) = 0;
};
// Installs the host (not owned); nullptr removes it. Returns the previous one.
IGraphFrameHost* SetGraphFrameHost(IGraphFrameHost* host);

namespace graph {

// Whether a graph shows the high-blood-lead warning lines.
bool ShowsWarning(const CGraphDoc& doc);

// A text as drawn, in logical units, for checking layouts.
struct DrawnText {
  QString text;
  int x, y;
  int align;  // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter
  int width = 0;
};

// The logical plot layout of the last drawing.
struct PlotLayout {
  int ox = 0, oy = 0;  // origin of the axes
  int sx = 0, sy = 0;  // grid steps
  int nx = 0, ny = 0;  // intervals
  int ch = 0, cw = 0;  // character height and width
  int xStep = 1, yStep = 1;
};

}  // namespace graph

// What the graph is drawn on: a painter on the screen, an image or a printer
// page, or nothing when a drawing is only measured; its mapping from logical
// units and its font.
class CGraphDC;

// The graph view's record of one print job, from preparing it to its end; the
// pages print the title it holds.
class CPrintData {
public:
  virtual ~CPrintData() = default;
  int m_nPagesAcross = 0, m_nPagesDown = 0;
  int m_nPageLeft = 0, m_nPageBottom = 0;
  QString m_strTitle;
};

// The document side of a graph window: owns the graph document.
class CGraphFrameDoc : public CDocument {
  Q_OBJECT
public:
  explicit CGraphFrameDoc(std::unique_ptr<CGraphDoc> graph);
  ~CGraphFrameDoc() override;
  bool SaveModified() override;
  CGraphDoc& Graph() const { return *m_graph; }
  void SetTitle(const QString& title) { m_title = title; }

private:
  std::unique_ptr<CGraphDoc> m_graph;
};

class CGraphView : public QScrollArea {
  Q_OBJECT
public:
  explicit CGraphView(CGraphFrameDoc* doc, QWidget* parent = nullptr);
  ~CGraphView() override;

  CGraphFrameDoc* GetDocument() const { return m_doc; }
  // Draws the graph into an image of this size, as on a screen of 96 dots per inch.
  QImage Render(QSize size);  // tests only
  // Prints the graph on one page, headed "VARDO " and the window title,
  // without asking (the print command asks first: OnFilePrint).
  void Print(QPrinter& printer);
  // The print command: the print dialog, then the job.
  void OnFilePrint(QPrinter& printer, QWidget* dialogParent);

  // The smallest allowed axis step that covers range in the given intervals.
  static int ChooseTickStep(int range, int intervals);

  // The drawing, in logical units on a prepared device context.
  void OnPrepareDC(CGraphDC* pDC, CPrintInfo* pInfo = nullptr);
  void OnDraw(CGraphDC* pDC);
  // Data maxima of the document's graph; also the number of its points.
  void ComputeDataMaxima(const CGraphDoc* pDoc, int* xMax, int* yMax);
  // The plot layout for nx by ny intervals; returns the character height.
  int ComputeLayout(CGraphDC* pDC, int nx, int ny, QSize* size, QSize* step, QPoint* origin);
  void DrawAxes(CGraphDC* pDC, int x0, int y0, int dx, int dy, int nx, int ny, int flags);
  void DrawAxisLabels(CGraphDC* pDC, int x0, int y0, int dx, int dy, int first, int dv, int count, int charHeight,
                      bool vertical);
  void DrawLineGraph(CGraphDC* pDC, const CGraphDoc* pDoc);
  void DrawSingleCurveGraph(CGraphDC* pDC, const CGraphDoc* pDoc);
  void DrawMultipleCurvesGraph(CGraphDC* pDC, const CGraphDoc* pDoc);
  // The document changed: drawn again whole.
  void OnUpdate();

  // Printing, in the framework's order for each job.
  bool OnPreparePrinting(CPrintInfo* pInfo);
  void OnBeginPrinting(CGraphDC* pDC, CPrintInfo* pInfo);
  void OnPrint(CGraphDC* pDC, CPrintInfo* pInfo);
  void OnEndPrinting(CGraphDC* pDC, CPrintInfo* pInfo);

  // What the last drawing laid out and wrote.
  const graph::PlotLayout& LastLayout() const { return m_layout; }  // tests only
  const std::vector<graph::DrawnText>& LastTexts() const { return m_texts; }  // tests only

  float m_fZoom = 1.0f;
  int m_nPointCount = 7;
  int m_bToolBarWasVisible = 0;

private:
  friend class GraphCanvas;
  void OnInitialUpdate();
  // The framework's print loop: prepare, begin, each page, end.
  void PrintJob(CPrintInfo* pInfo);
  // One drawing on a painter at the screen's mapping, laid out in size.
  void Paint(QPainter& painter, QSize size);
  void UpdateContentSize();
  // The x-axis scale of the curve options on the screen (1 for a line graph).
  float ScreenZoom() const;
  // The room to lay out in so that everything drawn stays within height.
  QSize FitRoom(QPaintDevice* device, double scale, bool printing, QSize room, int height);
  // The layout of the drawing in progress, from ComputeLayout.
  void Layout(CGraphDC* pDC, int nx, int ny);
  // What every graph starts with: the data's maxima, the steps and layout of
  // nx by ny intervals, the axes and the y labels. Returns the y maximum.
  int DrawPlot(CGraphDC* pDC, const CGraphDoc* pDoc, int nx, int ny);

  CGraphFrameDoc* m_doc;
  QWidget* m_canvas;
  graph::PlotLayout m_layout;
  std::vector<graph::DrawnText> m_texts;
};

// Template 151's opener: reads the graph request (g_nGraphType, g_szGraphFile)
// into a new document with its view and child frame; null when the graph is
// refused or cancelled (the reason has been shown).
CTableFrm* OpenGraphDocument(const std::string& unusedPath = std::string());
