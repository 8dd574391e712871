// Text results: a read-only plain-text document in a child window, printed
// with half-inch margins, offering to rename a default result on close.
#pragma once

#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <memory>

#include "views/document.h"

class QFont;
class QPrinter;
class QTextDocument;

class CRichTextDoc : public CDocument {
  Q_OBJECT
public:
  CRichTextDoc();
  ~CRichTextDoc() override;

  // Reads the file's bytes (code page 1252) as the text; false when unreadable.
  bool OnOpenDocument(const std::string& path);
  bool SaveModified() override;

  QTextDocument* Text() const { return m_text.get(); }
  std::string m_strFilePath;

private:
  std::unique_ptr<QTextDocument> m_text;
};

class CRichTextView : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit CRichTextView(CRichTextDoc* doc, QWidget* parent = nullptr);

  CRichTextDoc* GetDocument() const { return m_doc; }
  // Prints the whole text with half-inch margins on every side (PrintPlainText).
  void Print(QPrinter& printer);

private:
  CRichTextDoc* m_doc;
};

// How a text is laid out on paper: the fixed-pitch font's size in points, the
// page orientation and the lines on each page.
struct TextPrintLayout {
  double pointSize = 0;
  bool landscape = false;
  int linesPerPage = 0;
  int pages = 0;
};

// Prints text with half-inch margins and never cuts a line: the font is the
// view's fixed-pitch font at 10 points, made only as small as the widest line
// needs; when that would fall below 8 points and the page turned on its side
// gives a larger font, the job is printed landscape. Tabs stop every eight
// columns. The printer's own orientation is left as it was.
TextPrintLayout PrintPlainText(const QString& text, const QFont& font, QPrinter& printer);

// The child frame of text results (and, later, of graphs). It owns its
// document and asks it before closing.
class CTableFrm : public QMdiSubWindow {
  Q_OBJECT
public:
  CTableFrm(std::unique_ptr<CDocument> doc, QWidget* view);
  ~CTableFrm() override;

  CDocument* Document() const { return m_doc.get(); }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  std::unique_ptr<CDocument> m_doc;
};

// Template 150's opener: the document, its view and frame; null when the file
// cannot be read.
CTableFrm* OpenTextResult(const std::string& path);
