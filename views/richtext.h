// Text results: a read-only plain-text document in a child window, printed
// with half-inch margins, offering to rename a default result on close.
#pragma once

#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include <memory>

#include "views/document.h"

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
  // Prints the whole text with half-inch margins on every side.
  void Print(QPrinter& printer);

private:
  CRichTextDoc* m_doc;
};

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
