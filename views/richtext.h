// Text results: a read-only plain-text document in a child window, printed
// with half-inch margins, offering to rename a default result on close.
#pragma once

#include <QAbstractScrollArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "views/document.h"

class QFont;
class QPrinter;
class QTextDocument;

// The lines of a large text file, read from the file as they are wanted:
// only where each line starts is held, so a result of a million records costs
// a few megabytes. The file stays open, so the text shown is the one opened
// even when a later run replaces the file.
class CTextLines {
public:
  CTextLines() = default;
  ~CTextLines();
  CTextLines(const CTextLines&) = delete;
  CTextLines& operator=(const CTextLines&) = delete;

  // Indexes the file's lines (CR LF, LF and a bare CR each end one); false
  // when it cannot be opened or read.
  bool Open(const std::string& path);
  // The lines as the text view shows them: the empty line after a final line
  // end counts, as it does there.
  int Count() const { return static_cast<int>(m_starts.size()); }
  // Line i without its end, from code page 1252; empty when it cannot be read.
  QString Line(int i) const;
  // The part of line i that lies in columns [first, first + columns), tabs
  // expanded to spaces; only that part is read, however long the line.
  QString Columns(int i, long long first, int columns) const;
  // The widest line's width in characters, tabs stopping every eight.
  long long WidestColumns() const { return m_widest; }

private:
  long long TextEnd(int i) const;

  std::FILE* m_file = nullptr;
  long long m_size = 0;
  std::vector<long long> m_starts;
  std::vector<bool> m_tabbed;  // the line holds a tab: its columns are not its bytes
  long long m_widest = 0;
  // Where the last read of a line with tabs began (the byte and column of its
  // first character), so reading on along the line does not count its columns
  // from its start again.
  mutable int m_resumeLine = -1;
  mutable long long m_resumeByte = 0;
  mutable long long m_resumeColumn = 0;
};

class CRichTextDoc : public CDocument {
  Q_OBJECT
public:
  CRichTextDoc();
  ~CRichTextDoc() override;

  // Reads the file's bytes (code page 1252) as the text; false when unreadable.
  // A file larger than s_nLargeTextBytes is not read whole: its lines are read
  // as they are shown (Lines()).
  bool OnOpenDocument(const std::string& path);
  bool SaveModified() override;

  QTextDocument* Text() const { return m_text.get(); }
  // The lines of a large text; null for one read whole into Text().
  const CTextLines* Lines() const { return m_lines.get(); }
  std::string m_strFilePath;

  // Beyond this size a text is shown from its file (a text view holds several
  // times a text's size).
  static long long s_nLargeTextBytes;
  // A text with a line longer than this is shown from its file too: the text
  // view lays out each line it shows whole, in memory that grows with the line.
  static long long s_nLongLineBytes;

private:
  std::unique_ptr<QTextDocument> m_text;
  std::unique_ptr<CTextLines> m_lines;
};

class CRichTextView : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit CRichTextView(CRichTextDoc* doc, QWidget* parent = nullptr);

  CRichTextDoc* GetDocument() const { return m_doc; }
  // Prints the whole text with half-inch margins on every side (PrintPlainText).
  void Print(QPrinter& printer);
  // The print command: the print dialog, then the text.
  void OnFilePrint(QPrinter& printer, QWidget* dialogParent);
  bool OnPreparePrinting(CPrintInfo* pInfo) { return pInfo->DoPreparePrinting(); }

  // The view's window: lines run on unwrapped, scrolled sideways.
  bool PreCreateWindow();
  // The document's text shown, then made unchangeable (OnUpdate).
  void OnInitialUpdate();
  // The text is read-only, which refuses typing, pasting and dropping; it can
  // be selected and copied.
  void OnUpdate();

protected:
  // Every key stops here, used or not.
  void keyPressEvent(QKeyEvent* event) override;

private:
  CRichTextDoc* m_doc;
};

// A large text result: its lines drawn from the file as they scroll into view,
// only the columns the window shows of each, in the text view's font and
// colours; read-only, scrolled by the bars, the wheel and the keys. The
// horizontal bar counts columns.
class CLargeTextView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit CLargeTextView(CRichTextDoc* doc, QWidget* parent = nullptr);

  CRichTextDoc* GetDocument() const { return m_doc; }
  // Prints every line as the text view prints its text (PrintTextLines).
  void Print(QPrinter& printer);
  // The line shown at the top, and the column shown at the left.
  int FirstVisibleLine() const;
  long long FirstVisibleColumn() const;
  // The text drawn for the i-th line shown from the top.
  QString VisibleText(int row) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void UpdateScrollBars();
  int VisibleColumns() const;
  CRichTextDoc* m_doc;
};

// How a text is laid out on paper: the fixed-pitch font's size in points, the
// page orientation, the rows on each page and whether a line wider than the
// page goes on in rows below it.
struct TextPrintLayout {
  double pointSize = 0;
  bool landscape = false;
  int linesPerPage = 0;
  int pages = 0;
  bool wrapped = false;
};

// The part of line i of a text in columns [first, first + columns), tabs
// expanded to spaces every eight columns.
using TextColumns = std::function<QString(int i, long long first, int columns)>;

// Prints text with half-inch margins: the font is the view's fixed-pitch font
// at 10 points, made only as small as the widest line needs; when that would
// fall below 8 points and the page turned on its side gives a larger font, the
// job is printed landscape. It is never printed below 8 points: a line still
// wider than the page then wraps at the page's edge, after a word where it can,
// and each line is read a row at a time, so a line of any length costs no more
// memory than a page. Tabs stop every eight columns. The printer's own
// orientation is left as it was.
TextPrintLayout PrintPlainText(const QString& text, const QFont& font, QPrinter& printer);
// The same for count lines read a piece at a time (a large text read from its file).
TextPrintLayout PrintTextLines(int count, const TextColumns& columns, const QFont& font, QPrinter& printer);

// The child frame of text results (and, later, of graphs). It owns its
// document and asks it before closing.
class CTableFrm : public QMdiSubWindow {
  Q_OBJECT
public:
  CTableFrm(std::unique_ptr<CDocument> doc, QWidget* view);
  ~CTableFrm() override;

  CDocument* Document() const { return m_doc.get(); }
  // The child window goes with its close: its document and view are freed.
  bool PreCreateWindow();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  std::unique_ptr<CDocument> m_doc;
};

// Template 150's opener: the document, its view and frame; null when the file
// cannot be read.
CTableFrm* OpenTextResult(const std::string& path);
