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

// The smallest allowed axis step that covers range in the given intervals.
int ChooseTickStep(int range, int intervals);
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

// The document side of a graph window: owns the graph document.
class CGraphFrameDoc : public CDocument {
  Q_OBJECT
public:
  explicit CGraphFrameDoc(std::unique_ptr<CGraphDoc> graph);
  ~CGraphFrameDoc() override;
  bool SaveModified() override;
  CGraphDoc& Graph() const { return *m_graph; }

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
  QImage Render(QSize size);
  // Prints the graph on one page, headed "VARDO " and the window title.
  void Print(QPrinter& printer);

  // What the last drawing laid out and wrote.
  const graph::PlotLayout& LastLayout() const { return m_layout; }
  const std::vector<graph::DrawnText>& LastTexts() const { return m_texts; }

  float m_fZoom = 1.0f;
  int m_nPointCount = 7;
  int m_bToolBarWasVisible = 0;

private:
  friend class GraphCanvas;
  // One drawing on painter: scale is device pixels per logical unit, origin
  // the device point of logical (0, 0), room the size to lay out in.
  void Draw(QPainter& painter, double scale, QPointF origin, QSize room, bool printing);
  void UpdateContentSize();
  // The x-axis scale of the curve options on the screen (1 for a line graph).
  float ScreenZoom() const;
  // The room to lay out in so that everything drawn stays within height.
  QSize FitRoom(QPaintDevice* device, double scale, const QFont& font, QSize room, int height) const;

  CGraphFrameDoc* m_doc;
  QWidget* m_canvas;
  graph::PlotLayout m_layout;
  std::vector<graph::DrawnText> m_texts;
};

// Template 151's opener: reads the graph request (g_nGraphType, g_szGraphFile)
// into a new document with its view and child frame; null when the graph is
// refused or cancelled (the reason has been shown).
CTableFrm* OpenGraphDocument(const std::string& unusedPath = std::string());
