// The help viewer: a small program of its own in the program folder that shows
// the help documents. The application starts it as "VARDOhelp [-page N] FILE".
#pragma once

#include <QList>
#include <QMainWindow>
#include <QMargins>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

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

// A web or mail address written on a page, where it lies (page points, top
// left origin) and what opening it asks of the desktop.
struct PageLink {
  QUrl url;
  QList<QRectF> rects;
};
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

signals:
  // A link was clicked; the window hands it to the desktop.
  void linkActivated(const QUrl& url);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void BuildToolBar();
  void ShowPageNumber();
  void FitToScreen();

  QPdfDocument* m_document = nullptr;
  QPdfView* m_view = nullptr;
  QSpinBox* m_pageBox = nullptr;
  QLabel* m_pageCount = nullptr;
  QLabel* m_zoomLabel = nullptr;
  int m_linksPage = -1;
  QUrl m_pressedLink;
  QVector<PageLink> m_links;
  bool m_fitted = false;
};

// The whole program: parses, opens, shows; a document that cannot be shown is
// reported in a message box and the program ends with 1. Needs a QApplication.
int Run(const QStringList& args);

}  // namespace helpview
