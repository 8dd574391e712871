// The documents of the child windows and the templates that pair a document
// class with its view and child frame.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class CTableFrm;
class QPrinter;
class QWidget;

// One print job: the printer, whether to ask the user first, the pages, and
// the view's data for the job.
struct CPrintInfo {
  QPrinter* m_pPrinter = nullptr;
  QWidget* m_pDialogParent = nullptr;
  bool m_bDirect = false;  // printed without the print dialog
  int m_nMinPage = 1, m_nMaxPage = 1, m_nCurPage = 1;
  void* m_lpUserData = nullptr;
  void SetMinPage(int page) { m_nMinPage = page; }
  void SetMaxPage(int page) { m_nMaxPage = page; }
  // The print dialog (none for a direct job); false when the user cancelled.
  bool DoPreparePrinting();
};

class CDocument : public QObject {
  Q_OBJECT
public:
  explicit CDocument(int resourceId) : m_nResourceId(resourceId) {}

  // Whether the document may close now; false keeps its window open.
  virtual bool SaveModified() { return true; }
  // Runs a command of the document or its view; false when it has none.
  virtual bool OnCommand(int /*id*/) { return false; }
  virtual bool HasCommand(int /*id*/) const { return false; }

  // The menu resource its window brings (150 text, 151 graph).
  int ResourceId() const { return m_nResourceId; }
  // The path it was opened from; empty when untitled.
  const std::string& PathName() const { return m_strPathName; }
  QString Title() const { return m_title; }

protected:
  std::string m_strPathName;
  QString m_title;

private:
  int m_nResourceId;
};

// A document template: its resource, its template string (document name
// first) and how it opens a document in a new child window. A template whose
// document class does not exist yet has no opener.
struct CDocTemplate {
  int resourceId;
  std::string templateString;
  // Opens path (empty: a new untitled document) in a new child frame; null on failure.
  std::function<CTableFrm*(const std::string& path)> open;

  std::string DocumentName() const { return templateString.substr(0, templateString.find('\n')); }
};
