// The help viewer: a small program of its own in the program folder that shows
// the help documents. The application starts it as "VARDOhelp [-page N] FILE".
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QLabel;
class QPdfDocument;
class QPdfView;
class QSpinBox;

namespace helpview {

// The command line after the program name: "-page N" is optional, then the file.
// A page that is not a whole number, or a missing file name, leaves error set.
struct Arguments {
  int page = 1;  // 1-based
  QString file;
  QString error;
};
Arguments ParseArguments(const QStringList& args);

class ViewerWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit ViewerWindow(QWidget* parent = nullptr);
  ~ViewerWindow() override;

  // Loads the document and shows the page (1-based; clamped to the document).
  // False with the reason in error when the file is missing or cannot be read.
  bool Open(const QString& path, int page, QString* error);

  int CurrentPage() const;  // 1-based, 0 without a document
  int PageCount() const;
  void GoToPage(int page);  // 1-based, clamped
  qreal Zoom() const;
  void SetZoom(qreal factor);
  QPdfDocument* Document() const { return m_document; }

private:
  void BuildToolBar();
  void ShowPageNumber();

  QPdfDocument* m_document = nullptr;
  QPdfView* m_view = nullptr;
  QSpinBox* m_pageBox = nullptr;
  QLabel* m_pageCount = nullptr;
  QLabel* m_zoomLabel = nullptr;
};

// The whole program: parses, opens, shows; a document that cannot be shown is
// reported in a message box and the program ends with 1. Needs a QApplication.
int Run(const QStringList& args);

}  // namespace helpview
