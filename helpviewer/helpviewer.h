// The help viewer: a small program of its own in the program folder that shows
// the help documents. The application starts it as "VARDOhelp [-page N] FILE".
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

class QDockWidget;
class QLabel;
class QLineEdit;
class QPdfBookmarkModel;
class QPdfDocument;
class QPdfSearchModel;
class QPdfView;
class QSpinBox;
class QToolBar;
class QTreeView;

namespace helpview {

// The command line after the program name: "-page N" is optional, then the file.
// A page that is not a whole number, or a missing file name, leaves error set.
struct Arguments {
  int page = 1;  // 1-based
  QString file;
  QString error;
};
Arguments ParseArguments(const QStringList& args);

// A link on a page and where it lies (page points, top left origin): a web
// or mail address written on the page, which opening asks of the desktop, or
// a line of the contents, which leads to a place in the document.
struct PageLink {
  QUrl url;
  QList<QRectF> rects;
  int page = -1;  // 0-based; where a line of the contents leads
  QPointF location;
  QString title;
};

// A heading of the document's outline: its title and where it stands.
struct OutlinePlace {
  QString title;
  int page = 0;  // 0-based
  QPointF location;  // page points, top left origin
};
// The lines of a page's text that give a heading's title and then its page
// number (1-based) alone on a line, as contents do: where each starts and
// ends, and the heading.
struct ContentsLine {
  qsizetype start = 0;
  qsizetype length = 0;
  int heading = 0;  // index into the headings
};
QVector<ContentsLine> FindContentsLines(const QString& text, const QVector<OutlinePlace>& headings);
// The addresses in a page's text: "http://", "https://" and "www." addresses,
// and mail addresses (as "mailto:"), without the punctuation that ends a sentence.
struct TextLink {
  qsizetype start = 0;
  qsizetype length = 0;
  QUrl url;
};
QVector<TextLink> FindLinks(const QString& text);

// The window's place on a screen, frame (the desktop's decoration) included:
// the wanted size of the window itself, no larger than the available area
// leaves room for, centred across the area and at its top.
QRect FitToArea(QSize wanted, const QRect& available, const QMargins& frame);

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
  QPdfView* View() const { return m_view; }

  // Where the current page lies in the view's viewport, in its pixels.
  QRect PageRect() const;
  // The links of the current page; the one under a viewport point, if any.
  const QVector<PageLink>& Links();
  const PageLink* LinkAt(QPoint viewportPos);
  // Shows a place of the document (page 0-based, page points from the top
  // left) at the top of the view.
  void ShowPlace(int page, QPointF location);

  // The document's outline, beside the pages; hidden for a document without one.
  QDockWidget* OutlinePane() const { return m_outlineDock; }
  QTreeView* OutlineTree() const { return m_outlineTree; }
  QVector<OutlinePlace> Headings() const;

  // Finding text (Ctrl+F): the find bar, its field and what it says ("2 of 5",
  // "Not found"); the next or previous place of the text, from the page shown.
  QToolBar* FindBar() const { return m_findBar; }
  QLineEdit* FindField() const { return m_findField; }
  QString FindStatus() const;
  void OpenFind();
  void FindNext(bool forward = true);
  // The place found last (-1 none) and where the text stands on a page.
  int CurrentFound() const { return m_found; }
  QList<QRectF> FoundOnPage(int page) const;

signals:
  // A link was clicked; the window hands it to the desktop.
  void linkActivated(const QUrl& url);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void BuildToolBar();
  void BuildOutline();
  void BuildFindBar();
  void CloseFind();
  void ActivateLink(const PageLink& link);
  void ShowPageNumber();
  void FitToScreen();

  QPdfDocument* m_document = nullptr;
  QPdfView* m_view = nullptr;
  QPdfBookmarkModel* m_bookmarks = nullptr;
  QDockWidget* m_outlineDock = nullptr;
  QTreeView* m_outlineTree = nullptr;
  QPdfSearchModel* m_search = nullptr;
  QToolBar* m_findBar = nullptr;
  QLineEdit* m_findField = nullptr;
  QLabel* m_findStatus = nullptr;
  int m_found = -1;
  bool m_hasOutline = false;
  QSpinBox* m_pageBox = nullptr;
  QLabel* m_pageCount = nullptr;
  QLabel* m_zoomLabel = nullptr;
  int m_linksPage = -1;
  int m_pressedLink = -1;
  QVector<PageLink> m_links;
  bool m_fitted = false;
};

// The whole program: parses, opens, shows; a document that cannot be shown is
// reported in a message box and the program ends with 1. Needs a QApplication.
int Run(const QStringList& args);

}  // namespace helpview
