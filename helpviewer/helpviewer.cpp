/*
 * Implements the help viewer: a main window around Qt's PDF view that loads one document, pages
 * and zooms it, shows its outline in a dock, finds text, and makes addresses and contents lines on
 * the current page clickable. The view reports no page geometry, so PageRect rebuilds its
 * single-page layout, and ShowPlace, LinkAt and the find overlay all convert between page points
 * and viewport pixels through it. Links are built per page in Links and cached in m_links under
 * m_linksPage. m_found indexes the search model's results and is reset whenever the search text or
 * the document changes. Run parses, opens and only then shows the window, whose first show fits it
 * to the screen.
 */
#include "helpviewer/helpviewer.h"

#include <algorithm>
#include <functional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QHeaderView>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfSearchModel>
#include <QPdfSelection>
#include <QPdfView>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>

#include "appicon/appicon.h"

#if defined(__SANITIZE_ADDRESS__)
// Set under AddressSanitizer, as GCC or Clang signals it. QT_PDF_OWN_LEAK then declares a
// LeakSanitizer disabler that covers allocations until the enclosing block ends; without a
// sanitizer it expands to nothing.
#define VARDO_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARDO_LSAN 1
#endif
#endif
#ifdef VARDO_LSAN
#include <sanitizer/lsan_interface.h>
// Qt 6.4's PDF module leaks inside its view and in a failed load: not ours to report.
#define QT_PDF_OWN_LEAK __lsan::ScopedDisabler qtPdfOwnLeak
#else
#define QT_PDF_OWN_LEAK
#endif

namespace helpview {

namespace {
// Bounds for SetZoom. Each Zoom In multiplies by kZoomStep, so six steps from 1.0 reach 1.25^6 ≈
// 3.81 and a seventh is clamped to 4.0; six Zoom Outs reach about 0.26 and a seventh is clamped to
// 0.25.
constexpr qreal kMinZoom = 0.25;
constexpr qreal kMaxZoom = 4.0;
constexpr qreal kZoomStep = 1.25;
// The window's size without the desktop's frame. FitToScreen widens it by kOutlineWidth when the
// document has an outline, giving 1140×1000.
constexpr QSize kWantedSize(900, 1000);
constexpr int kOutlineWidth = 240;
const char kTitle[] = "VARDO Help";

// The view with the places found drawn over its page.
class PdfView : public QPdfView {
public:
  using QPdfView::QPdfView;
  // Called after the base view has painted, with a painter on the viewport, so its drawing lands
  // over the page in viewport pixels. An empty function leaves the view as it is.
  std::function<void(QPainter&)> overlay;

protected:
  void paintEvent(QPaintEvent* event) override {
    QPdfView::paintEvent(event);
    if (!overlay) return;
    QPainter painter(viewport());
    overlay(painter);
  }
};

// Searches every page at once: the model on its own goes a page per turn of
// the event loop, and "Next" must know every place.
class SearchModel : public QPdfSearchModel {
public:
  using QPdfSearchModel::QPdfSearchModel;
  // Does nothing without a document. With one, rowCount and resultAtIndex cover every page as soon
  // as it returns.
  void SearchAll() {
    if (document())
      for (int page = 0; page < document()->pageCount(); ++page) updatePage(page);
  }
};

// Completes the sentence "cannot be read: …" that Open builds. A wrong password and an unsupported
// security scheme read the same, and any other code is shown by its number.
QString ReasonFor(QPdfDocument::Error error) {
  switch (error) {
    case QPdfDocument::Error::FileNotFound: return QStringLiteral("the file cannot be found");
    case QPdfDocument::Error::InvalidFileFormat: return QStringLiteral("it is not a PDF document, or it is damaged");
    case QPdfDocument::Error::IncorrectPassword:
    case QPdfDocument::Error::UnsupportedSecurityScheme: return QStringLiteral("it is protected by a password");
    default: return QStringLiteral("the PDF reader reports error %1").arg(static_cast<int>(error));
  }
}
}  // namespace

// "-page" is recognised only as the first argument, in any case. After the optional pair, the next
// argument is the file and anything after it is ignored. {"-PAGE","3","a.pdf"} gives page 3;
// {"-page","0","a.pdf"} stops with an error; {"a.pdf"} keeps page 1. No upper bound is checked
// here, because GoToPage clamps.
Arguments ParseArguments(const QStringList& args) {
  Arguments result;
  int i = 0;
  if (i < args.size() && args[i].compare("-page", Qt::CaseInsensitive) == 0) {
    if (i + 1 >= args.size()) {
      result.error = QStringLiteral("A page number must follow -page.");
      return result;
    }
    bool ok = false;
    // toInt fails on anything but a whole number, so "3x" or an empty string leaves ok false.
    result.page = args[i + 1].toInt(&ok);
    if (!ok || result.page < 1) {
      result.error = QStringLiteral("\"%1\" is not a page number.").arg(args[i + 1]);
      return result;
    }
    i += 2;
  }
  // Reached with "-page N" and nothing after it too; an empty argument in the file's place also
  // counts as no file.
  if (i >= args.size() || args[i].isEmpty()) {
    result.error = QStringLiteral("No help document was given.\n\nUsage: VARDOhelp [-page N] FILE");
    return result;
  }
  result.file = args[i];
  return result;
}

QVector<TextLink> FindLinks(const QString& text) {
  static const QRegularExpression web(QStringLiteral(R"((?:https?://|www\.)[^\s<>"]+)"),
                                      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression mail(QStringLiteral(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+)"));
  static const QString closing = QStringLiteral(".,;:!?)]}'\"");
  QVector<TextLink> links;
  const auto add = [&](const QRegularExpressionMatch& m, bool isMail) {
    qsizetype length = m.capturedLength();
    while (length > 0 && closing.contains(text[m.capturedStart() + length - 1])) --length;
    const QString address = text.mid(m.capturedStart(), length);
    for (const TextLink& l : links)
      if (m.capturedStart() < l.start + l.length && l.start < m.capturedStart() + length) return;
    QUrl url = isMail ? QUrl(QStringLiteral("mailto:") + address)
               : address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive) ? QUrl::fromUserInput(address)
                                                                                  : QUrl(address);
    if (url.isValid()) links.push_back({m.capturedStart(), length, url});
  };
  for (auto it = web.globalMatch(text); it.hasNext();) add(it.next(), false);
  for (auto it = mail.globalMatch(text); it.hasNext();) add(it.next(), true);
  std::sort(links.begin(), links.end(), [](const TextLink& a, const TextLink& b) { return a.start < b.start; });
  return links;
}

// Builds one expression per heading from its escaped title and its 1-based page. Heading "Tools"
// at page index 4 matches the line "  Tools   5", and capture 1 covers "Tools   5" without the
// indent. "^" matches only at the text's start, hence the newline alternative. The end is a
// lookahead, so the newline is left for the next line's match. A title found on several lines
// gives one entry per line.
QVector<ContentsLine> FindContentsLines(const QString& text, const QVector<OutlinePlace>& headings) {
  QVector<ContentsLine> lines;
  for (int i = 0; i < headings.size(); ++i) {
    if (headings[i].title.isEmpty()) continue;
    const QRegularExpression line(QStringLiteral(R"re((?:^|[\r\n])[ \t]*(%1[ \t]+%2)[ \t]*(?=[\r\n]|$))re")
                                      .arg(QRegularExpression::escape(headings[i].title))
                                      .arg(headings[i].page + 1));
    for (auto it = line.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      lines.push_back({m.capturedStart(1), m.capturedLength(1), i});
    }
  }
  std::sort(lines.begin(), lines.end(), [](const ContentsLine& a, const ContentsLine& b) { return a.start < b.start; });
  return lines;
}

// The room is the available area less the frame. The wanted size is capped to it, the frame is
// added back, and the result is centred across the area at its top. Wanted 1140×1000, available
// 1920×1040 at the origin and frame 1,30,1,1 give room 1918×1009, outer 1142×1010, left
// (1920−1142)/2 = 389.
QRect FitToArea(QSize wanted, const QRect& available, const QMargins& frame) {
  const QSize room = available.size().shrunkBy(frame);
  const QSize outer = wanted.boundedTo(room).grownBy(frame);
  return QRect(QPoint(available.left() + (available.width() - outer.width()) / 2, available.top()), outer);
}

ViewerWindow::ViewerWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(kTitle);
  m_document = new QPdfDocument(this);
  {
    // The block ends the disabler with the view's creation, so the document and everything built
    // later are still checked.
    QT_PDF_OWN_LEAK;
    m_view = new PdfView(this);
  }
  m_view->setDocument(m_document);
  m_view->setPageMode(QPdfView::PageMode::SinglePage);
  m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  setCentralWidget(m_view);
  // Order matters: BuildOutline finds the tool bar with findChild and puts the outline toggle at
  // its front, so the navigation bar must exist and the find bar must not exist yet.
  BuildToolBar();
  BuildOutline();
  BuildFindBar();
  // Keeps the page box and zoom label in step with every page or zoom change, including those the
  // view makes on its own.
  connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this] { ShowPageNumber(); });
  connect(m_view, &QPdfView::zoomFactorChanged, this, [this] { ShowPageNumber(); });
  connect(m_view, &QPdfView::zoomModeChanged, this, [this] { ShowPageNumber(); });
  // The links of a page are the addresses written on it; they open as the
  // program's own links do, through the desktop.
  m_view->viewport()->setMouseTracking(true);
  // Mouse tracking makes MouseMove arrive without a button held, so hovering alone updates the
  // cursor and the status bar through eventFilter.
  m_view->viewport()->installEventFilter(this);
  connect(this, &ViewerWindow::linkActivated, this, [](const QUrl& url) {
    // A URL the desktop cannot open only beeps.
    if (!QDesktopServices::openUrl(url)) QApplication::beep();
  });
  // statusBar() creates the bar on its first call, so it is in the layout before the first link
  // message.
  statusBar();
  resize(kWantedSize);
}

ViewerWindow::~ViewerWindow() = default;

void ViewerWindow::BuildToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
  bar->setMovable(false);
  const auto add = [this, bar](const QString& text, const QList<QKeySequence>& keys, auto slot) {
    QAction* action = bar->addAction(text);
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  // GoToPage clamps, so Previous on page 1 and Next on the last page stay where they are.
  add(QStringLiteral("First"), {QKeySequence(Qt::Key_Home)}, [this] { GoToPage(1); });
  add(QStringLiteral("Previous"), {QKeySequence(Qt::Key_PageUp)}, [this] { GoToPage(CurrentPage() - 1); });
  m_pageBox = new QSpinBox(this);
  // 0..0 until Open sets 1..PageCount, so the box shows 0 without a document.
  m_pageBox->setRange(0, 0);
  m_pageBox->setAccessibleName(QStringLiteral("Page"));
  bar->addWidget(new QLabel(QStringLiteral(" Page "), this));
  bar->addWidget(m_pageBox);
  m_pageCount = new QLabel(QStringLiteral(" of 0 "), this);
  bar->addWidget(m_pageCount);
  connect(m_pageBox, &QSpinBox::editingFinished, this, [this] { GoToPage(m_pageBox->value()); });
  add(QStringLiteral("Next"), {QKeySequence(Qt::Key_PageDown)}, [this] { GoToPage(CurrentPage() + 1); });
  add(QStringLiteral("Last"), {QKeySequence(Qt::Key_End)}, [this] { GoToPage(PageCount()); });
  bar->addSeparator();
  // Both zoom steps leave the fit modes for a fixed factor, which SetZoom clamps.
  add(QStringLiteral("Zoom Out"), QKeySequence::keyBindings(QKeySequence::ZoomOut),
      [this] { SetZoom(Zoom() / kZoomStep); });
  m_zoomLabel = new QLabel(this);
  m_zoomLabel->setMinimumWidth(48);
  m_zoomLabel->setAlignment(Qt::AlignCenter);
  bar->addWidget(m_zoomLabel);
  // Ctrl+= also zooms in, so the key works without Shift on keyboards where "+" needs it.
  add(QStringLiteral("Zoom In"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
      [this] { SetZoom(Zoom() * kZoomStep); });
  add(QStringLiteral("Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { SetZoom(1.0); });
  add(QStringLiteral("Fit Width"), {}, [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
  add(QStringLiteral("Fit Page"), {}, [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitInView); });
  bar->addSeparator();
  add(QStringLiteral("Find"), QKeySequence::keyBindings(QKeySequence::Find), [this] { OpenFind(); });
  // Escape closes the window except in the find field, where eventFilter takes it to close the
  // find bar.
  add(QStringLiteral("Close"), {QKeySequence::Close, QKeySequence(Qt::Key_Escape)}, [this] { close(); });
  // Fills the labels with 0 before any document is loaded.
  ShowPageNumber();
}

void ViewerWindow::BuildOutline() {
  // Works on the same document as the view; Open reads its rows after a load.
  m_bookmarks = new QPdfBookmarkModel(this);
  m_bookmarks->setDocument(m_document);
  m_outlineTree = new QTreeView(this);
  m_outlineTree->setModel(m_bookmarks);
  m_outlineTree->header()->hide();
  m_outlineTree->setAccessibleName(QStringLiteral("Outline"));
  m_outlineDock = new QDockWidget(QStringLiteral("Outline"), this);
  m_outlineDock->setObjectName(QStringLiteral("Outline"));
  // Only closable: not movable or floatable, so it stays at the left.
  m_outlineDock->setFeatures(QDockWidget::DockWidgetClosable);
  m_outlineDock->setWidget(m_outlineTree);
  addDockWidget(Qt::LeftDockWidgetArea, m_outlineDock);
  resizeDocks({m_outlineDock}, {kOutlineWidth}, Qt::Horizontal);
  // Hidden until a document is known to have an outline; Open or showEvent then shows it from
  // m_hasOutline.
  m_outlineDock->hide();
  QAction* toggle = m_outlineDock->toggleViewAction();
  toggle->setText(QStringLiteral("Outline"));
  toggle->setShortcut(QKeySequence(Qt::Key_F4));
  QToolBar* bar = findChild<QToolBar*>();
  // Goes before the first action, "First", so the toggle leads the bar.
  bar->insertAction(bar->actions().value(0), toggle);
  // Bound to both activated and clicked, so keyboard activation and a single click both navigate.
  // Page and location come from the bookmark model's roles.
  const auto go = [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    ShowPlace(index.data(int(QPdfBookmarkModel::Role::Page)).toInt(),
              index.data(int(QPdfBookmarkModel::Role::Location)).toPointF());
  };
  connect(m_outlineTree, &QTreeView::activated, this, go);
  connect(m_outlineTree, &QTreeView::clicked, this, go);
}

// Depth-first and pre-order: each entry comes before its children, matching the tree from top to
// bottom. ContentsLine::heading indexes this order. walk is a std::function so the lambda can call
// itself.
QVector<OutlinePlace> ViewerWindow::Headings() const {
  QVector<OutlinePlace> places;
  const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int row = 0; row < m_bookmarks->rowCount(parent); ++row) {
      const QModelIndex index = m_bookmarks->index(row, 0, parent);
      places.push_back({index.data(int(QPdfBookmarkModel::Role::Title)).toString(),
                        index.data(int(QPdfBookmarkModel::Role::Page)).toInt(),
                        index.data(int(QPdfBookmarkModel::Role::Location)).toPointF()});
      walk(index);
    }
  };
  walk(QModelIndex());
  return places;
}

void ViewerWindow::BuildFindBar() {
  // Stored as a QPdfSearchModel*, but created as SearchModel, which the cast to call SearchAll
  // relies on.
  m_search = new SearchModel(this);
  m_search->setDocument(m_document);
  m_findBar = new QToolBar(QStringLiteral("Find"), this);
  m_findBar->setObjectName(QStringLiteral("Find"));
  m_findBar->setMovable(false);
  m_findBar->setFloatable(false);
  addToolBar(Qt::BottomToolBarArea, m_findBar);
  m_findBar->addWidget(new QLabel(QStringLiteral(" Find: "), this));
  m_findField = new QLineEdit(this);
  m_findField->setAccessibleName(QStringLiteral("Find"));
  m_findField->setClearButtonEnabled(true);
  m_findField->setMaximumWidth(320);
  // The filter gives Escape and Shift+Enter their find-bar meanings.
  m_findField->installEventFilter(this);
  m_findBar->addWidget(m_findField);
  QAction* previous = m_findBar->addAction(QStringLiteral("Previous"), this, [this] { FindNext(false); });
  previous->setShortcuts(QKeySequence::keyBindings(QKeySequence::FindPrevious));
  QAction* next = m_findBar->addAction(QStringLiteral("Next"), this, [this] { FindNext(true); });
  next->setShortcuts(QKeySequence::keyBindings(QKeySequence::FindNext));
  m_findStatus = new QLabel(this);
  m_findStatus->setMinimumWidth(90);
  m_findBar->addWidget(m_findStatus);
  m_findBar->addAction(QStringLiteral("Close Find"), this, [this] { CloseFind(); });
  m_findBar->hide();
  connect(m_findField, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Old indices refer to the previous results, so m_found is reset before the new search. The
    // search runs on every page before counting, then the overlay is repainted.
    m_found = -1;
    m_search->setSearchString(text);
    static_cast<SearchModel*>(m_search)->SearchAll();
    const int count = m_search->rowCount({});
    m_findStatus->setText(text.isEmpty() ? QString()
                          : count        ? QStringLiteral("%1 found").arg(count)
                                         : QStringLiteral("Not found"));
    m_view->viewport()->update();
  });
  // Shift+Enter never gets here: eventFilter consumes that key press first.
  connect(m_findField, &QLineEdit::returnPressed, this, [this] { FindNext(true); });
  // The places found on the page shown, the current one stronger.
  static_cast<PdfView*>(m_view)->overlay = [this](QPainter& painter) {
    // Draws nothing while the bar is hidden, the text is empty or no document is shown.
    if (!m_findBar->isVisible() || m_findField->text().isEmpty() || CurrentPage() < 1) return;
    const int page = CurrentPage() - 1;
    const QRect shown = PageRect();
    // Pixels per page point. With a page 612 pt wide shown 918 px wide, scale is 1.5, and a result
    // rectangle at (100, 200) pt is drawn 150, 300 px from the page's top-left corner.
    const qreal scale = shown.width() / m_document->pagePointSize(page).width();
    const QPdfLink current = m_found >= 0 ? m_search->resultAtIndex(m_found) : QPdfLink();
    painter.setPen(Qt::NoPen);
    for (const QPdfLink& found : m_search->resultsOnPage(page)) {
      // resultsOnPage returns objects separate from resultAtIndex, so the current place is
      // recognised by its page and equal rectangles.
      const bool isCurrent = current.page() == page && current.rectangles() == found.rectangles();
      painter.setBrush(isCurrent ? QColor(255, 140, 0, 120) : QColor(255, 230, 0, 100));
      for (const QRectF& r : found.rectangles()) painter.drawRect(QRectF(shown.topLeft() + r.topLeft() * scale, r.size() * scale));
    }
  };
  // Repaints when the page changes, so the highlights follow the page.
  connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, m_view->viewport(),
          qOverload<>(&QWidget::update));
}

// Every rectangle of every result on the 0-based page, flattened, as of the last search.
QList<QRectF> ViewerWindow::FoundOnPage(int page) const {
  QList<QRectF> rects;
  for (const QPdfLink& found : m_search->resultsOnPage(page)) rects += found.rectangles();
  return rects;
}

QString ViewerWindow::FindStatus() const { return m_findStatus->text(); }

void ViewerWindow::OpenFind() {
  m_findBar->show();
  m_findField->setFocus(Qt::ShortcutFocusReason);
  // Selecting the previous text lets typing replace it.
  m_findField->selectAll();
  m_view->viewport()->update();
}

void ViewerWindow::CloseFind() {
  m_findBar->hide();
  m_view->setFocus(Qt::OtherFocusReason);
  m_view->viewport()->update();
}

// Opening a closed bar with text still in the field goes on to step through the results found for
// it; with an empty field it stops. Text with no results beeps.
void ViewerWindow::FindNext(bool forward) {
  if (!m_findBar->isVisible()) {
    OpenFind();
    if (m_findField->text().isEmpty()) return;
  }
  const int count = m_search->rowCount({});
  if (count == 0) {
    if (!m_findField->text().isEmpty()) QApplication::beep();
    return;
  }
  const int page = CurrentPage() - 1;
  int at = -1;
  // When the last place is on the page shown, it steps from there and wraps: with 5 results,
  // forward from index 4 gives (4+1)%5 = 0, and backward from 0 gives (0+4)%5 = 4. Otherwise it
  // starts from the page shown, so paging away and pressing Next continues from that page.
  if (m_found >= 0 && m_search->resultAtIndex(m_found).page() == page) {
    at = (m_found + (forward ? 1 : count - 1)) % count;
  } else if (forward) {
    // The first place on the page shown or after it; past the last, the first.
    at = 0;
    for (int i = 0; i < count; ++i)
      if (m_search->resultAtIndex(i).page() >= page) {
        at = i;
        break;
      }
  } else {
    at = count - 1;
    for (int i = count - 1; i >= 0; --i)
      if (m_search->resultAtIndex(i).page() <= page) {
        at = i;
        break;
      }
  }
  m_found = at;
  const QPdfLink found = m_search->resultAtIndex(at);
  // The status is 1-based, as in "3 of 5".
  m_findStatus->setText(QStringLiteral("%1 of %2").arg(at + 1).arg(count));
  // A line's height above the text, so that it shows with its line.
  ShowPlace(found.page(), found.location() - QPointF(0, 2 * found.rectangles().value(0).height()));
}

// GoToPage runs first so that PageRect describes the target page. If the page was not reached,
// nothing is scrolled. Otherwise the location's y is brought to the top margin: scroll value 0,
// page top 10, margin 10, y 300 pt and scale 1.5 give 0 + 10 + 450 − 10 = 450. The x coordinate is
// not used.
void ViewerWindow::ShowPlace(int page, QPointF location) {
  GoToPage(page + 1);
  if (CurrentPage() != page + 1) return;
  QScrollBar* down = m_view->verticalScrollBar();
  const QRect shown = PageRect();
  const qreal scale = shown.width() / m_document->pagePointSize(page).width();
  down->setValue(down->value() + shown.top() + qRound(location.y() * scale) - m_view->documentMargins().top());
  m_view->viewport()->update();
}

// Existence and readability are checked before loading so each gets its own message. A load error
// or zero pages closes the document, so PageCount reads 0. The path in the error uses native
// separators.
bool ViewerWindow::Open(const QString& path, int page, QString* error) {
  const QFileInfo info(path);
  QString reason;
  if (!info.exists()) {
    reason = QStringLiteral("cannot be found");
  } else if (!info.isFile() || !info.isReadable()) {
    reason = QStringLiteral("cannot be read: the file is not readable");
  } else {
    QPdfDocument::Error loaded;
    {
      QT_PDF_OWN_LEAK;
      loaded = m_document->load(info.absoluteFilePath());
    }
    if (loaded != QPdfDocument::Error::None || m_document->pageCount() < 1) {
      reason = QStringLiteral("cannot be read: ") +
               (loaded == QPdfDocument::Error::None ? QStringLiteral("it has no pages") : ReasonFor(loaded));
      m_document->close();
    }
  }
  if (!reason.isEmpty()) {
    if (error) *error = QStringLiteral("The help document\n%1\n%2.").arg(QDir::toNativeSeparators(info.absoluteFilePath()), reason);
    ShowPageNumber();
    return false;
  }
  setWindowTitle(QStringLiteral("%1 - %2").arg(info.fileName(), kTitle));
  // Forces Links to rebuild even if the new document opens at the same page index.
  m_linksPage = -1;
  m_found = -1;
  m_pageBox->setRange(1, PageCount());
  m_outlineTree->expandAll();
  // Shown beside the pages once the window is: the view fitted to a width
  // that changes before it is shown keeps its page blank.
  m_hasOutline = m_bookmarks->rowCount() > 0;
  // Before the window is visible, showEvent applies m_hasOutline instead.
  if (isVisible()) m_outlineDock->setVisible(m_hasOutline);
  GoToPage(page);
  return true;
}

// The natural size is page points × logical DPI / 72: 612×792 pt at 96 dpi gives 816×1056 px.
// FitToWidth scales to the viewport's width less the side margins. FitInView keeps the aspect
// ratio within the viewport less the side margins and, in height, the page spacing. Any other mode
// multiplies by the zoom.
QRect ViewerWindow::PageRect() const {
  // The view maps no point to its page: this is its single-page layout (the
  // page at the screen's resolution and the zoom, centred across the
  // document margins, scrolled), checked against what it paints by the tests.
  const int page = CurrentPage() - 1;
  if (page < 0) return QRect();
  const QScreen* primary = QGuiApplication::primaryScreen();
  const qreal resolution = (primary ? primary->logicalDotsPerInch() : 96.0) / 72.0;
  const QSize viewport = m_view->viewport()->size();
  const QMargins margins = m_view->documentMargins();
  const QSize natural = (m_document->pagePointSize(page) * resolution).toSize();
  QSize size;
  switch (m_view->zoomMode()) {
    case QPdfView::ZoomMode::FitToWidth:
      size = natural * (qreal(viewport.width() - margins.left() - margins.right()) / natural.width());
      break;
    case QPdfView::ZoomMode::FitInView:
      size = natural.scaled(viewport - QSize(margins.left() + margins.right(), m_view->pageSpacing()), Qt::KeepAspectRatio);
      break;
    default: size = (m_document->pagePointSize(page) * resolution * Zoom()).toSize(); break;
  }
  const int total = size.width() + margins.left() + margins.right();
  // Centred in whichever is wider, page plus margins or viewport. A 1000 px viewport, an 816 px
  // page and 6 px margins give a left edge of (1000−816)/2 = 92; a wider page starts at its left
  // margin.
  const QPoint at((std::max(total, viewport.width()) - size.width()) / 2, margins.top());
  return QRect(at - QPoint(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value()), size);
}

// Rebuilt only when the current page differs from m_linksPage. Addresses come first, then contents
// lines, so LinkAt prefers an address where both overlap. Each character range becomes the
// bounding rectangles of its selection, in page points.
const QVector<PageLink>& ViewerWindow::Links() {
  const int page = CurrentPage() - 1;
  if (page != m_linksPage) {
    m_links.clear();
    m_linksPage = page;
    if (page >= 0) {
      const QString text = m_document->getAllText(page).text();
      const auto areas = [&](qsizetype start, qsizetype length) {
        QList<QRectF> rects;
        for (const QPolygonF& area : m_document->getSelectionAtIndex(page, int(start), int(length)).bounds())
          rects.push_back(area.boundingRect());
        return rects;
      };
      for (const TextLink& found : FindLinks(text)) {
        PageLink link;
        link.url = found.url;
        link.rects = areas(found.start, found.length);
        m_links.push_back(link);
      }
      // The lines of the contents lead to their headings.
      const QVector<OutlinePlace> headings = Headings();
      for (const ContentsLine& line : FindContentsLines(text, headings)) {
        const OutlinePlace& to = headings[line.heading];
        // A contents line has no URL; its page being 0 or more marks it as a place in the
        // document.
        m_links.push_back({QUrl(), areas(line.start, line.length), to.page, to.location, to.title});
      }
    }
  }
  return m_links;
}

// Divides by pixels per point to reach page points: at 1.5, a point 150, 300 px from the page's
// corner is (100, 200) pt. Each rectangle is grown by 1 pt on every side, and the first hit wins.
// The pointer refers into m_links and holds until the next rebuild.
const PageLink* ViewerWindow::LinkAt(QPoint viewportPos) {
  const QRect page = PageRect();
  if (!page.contains(viewportPos)) return nullptr;
  const qreal points = page.width() / m_document->pagePointSize(CurrentPage() - 1).width();
  const QPointF at = QPointF(viewportPos - page.topLeft()) / points;
  for (const PageLink& link : Links())
    for (const QRectF& r : link.rects)
      if (r.adjusted(-1, -1, 1, 1).contains(at)) return &link;
  return nullptr;
}

// linkActivated is connected in the constructor to opening the URL through the desktop.
void ViewerWindow::ActivateLink(const PageLink& link) {
  if (link.page >= 0)
    ShowPlace(link.page, link.location);
  else
    emit linkActivated(link.url);
}

// Watches three objects: the find field, the native window and the view's viewport. Accepting
// ShortcutOverride for Escape keeps the window's Escape shortcut from firing, so the key arrives
// as a KeyPress and closes only the find bar.
bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_findField &&
      (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    // Escape in the find field closes the find bar, not the window; Shift+Enter finds backwards.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride && key->key() == Qt::Key_Escape) {
      event->accept();
      return true;
    }
    if (event->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
      CloseFind();
      return true;
    }
    if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        (key->modifiers() & Qt::ShiftModifier)) {
      FindNext(false);
      return true;
    }
    return QMainWindow::eventFilter(watched, event);
  }
  // The filter removes itself here, so the refit with the real frame runs once.
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    // On the screen at last, with the desktop's decoration known.
    windowHandle()->removeEventFilter(this);
    FitToScreen();
  }
  if (watched != m_view->viewport()) return QMainWindow::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseMove: {
      const PageLink* link = LinkAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (link) {
        m_view->viewport()->setCursor(Qt::PointingHandCursor);
        statusBar()->showMessage(link->page >= 0 ? QStringLiteral("Go to page %1: %2").arg(link->page + 1).arg(link->title)
                                                 : link->url.toString());
      } else {
        m_view->viewport()->unsetCursor();
        statusBar()->clearMessage();
      }
      break;
    }
    case QEvent::Leave:
      m_view->viewport()->unsetCursor();
      statusBar()->clearMessage();
      break;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const PageLink* link = mouse->button() == Qt::LeftButton ? LinkAt(mouse->position().toPoint()) : nullptr;
      // Kept as an index into m_links, not a pointer. Any other button clears it.
      m_pressedLink = link ? int(link - m_links.constData()) : -1;
      break;
    }
    case QEvent::MouseButtonRelease: {
      // A click: pressed and released on the same link.
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Reset on every release, so a later release can only match a new press.
      const int pressed = std::exchange(m_pressedLink, -1);
      if (mouse->button() != Qt::LeftButton || pressed < 0) break;
      const PageLink* link = LinkAt(mouse->position().toPoint());
      // Pressing on one link and releasing on another does nothing; ActivateLink works on a copy
      // of the link.
      if (link && link - m_links.constData() == pressed) ActivateLink(PageLink(*link));
      break;
    }
    default: break;
  }
  // Viewport events go on to the view, so it still scrolls and handles the mouse itself.
  return QMainWindow::eventFilter(watched, event);
}

// Runs its fitting only on the first show. It applies the outline's visibility, fits with an
// estimated frame, then waits for exposure to refit with the real one.
void ViewerWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (m_fitted) return;
  m_fitted = true;
  m_outlineDock->setVisible(m_hasOutline);
  FitToScreen();
  // The desktop's decoration is known once the window is on the screen.
  if (windowHandle()) windowHandle()->installEventFilter(this);
}

// Once exposed, it uses the real frame and leaves the window alone if the frame already fits the
// available area. Before that, the frame is estimated from style metrics: border 1 and title bar
// 30 give margins 1, 31, 1, 1.
void ViewerWindow::FitToScreen() {
  const QScreen* where = screen();
  if (!where) return;
  const QRect available = where->availableGeometry();
  QMargins frame;
  if (windowHandle() && windowHandle()->isExposed()) {
    frame = windowHandle()->frameMargins();
    if (available.contains(geometry() + frame)) return;
  } else {
    // Not yet decorated: room for a title bar and a thin border.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    frame = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
  }
  // The outline beside the page takes its own width.
  const QSize wanted = m_hasOutline ? kWantedSize + QSize(kOutlineWidth, 0) : kWantedSize;
  // setGeometry takes the area inside the frame: (389, 0, 1142, 1010) with frame 1,30,1,1 becomes
  // (390, 30, 1140, 979).
  const QRect fitted = FitToArea(wanted, available, frame);
  setGeometry(fitted - frame);
}

// Reads 0 unless the document is Ready, so a closed or failed load counts as empty for GoToPage,
// CurrentPage and the labels.
int ViewerWindow::PageCount() const { return m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0; }

int ViewerWindow::CurrentPage() const { return PageCount() > 0 ? m_view->pageNavigator()->currentPage() + 1 : 0; }

void ViewerWindow::GoToPage(int page) {
  const int count = PageCount();
  if (count < 1) return;
  // A page past the end goes to the last one: -page 99 in a 40-page document shows page 40.
  page = std::clamp(page, 1, count);
  m_view->pageNavigator()->jump(page - 1, QPointF(), 0);
  ShowPageNumber();
}

qreal ViewerWindow::Zoom() const { return m_view->zoomFactor(); }

// Custom mode first, so the factor takes effect instead of a fit mode.
void ViewerWindow::SetZoom(qreal factor) {
  m_view->setZoomMode(QPdfView::ZoomMode::Custom);
  m_view->setZoomFactor(std::clamp(factor, kMinZoom, kMaxZoom));
}

void ViewerWindow::ShowPageNumber() {
  const int count = PageCount();
  {
    // The box's signals are blocked while code sets its value.
    const QSignalBlocker quiet(m_pageBox);
    m_pageBox->setValue(CurrentPage());
  }
  m_pageCount->setText(QStringLiteral(" of %1 ").arg(count));
  switch (m_view->zoomMode()) {
    case QPdfView::ZoomMode::FitToWidth: m_zoomLabel->setText(QStringLiteral("Width")); break;
    case QPdfView::ZoomMode::FitInView: m_zoomLabel->setText(QStringLiteral("Page")); break;
    // The zoom factor as a rounded percentage: 1.5625 shows "156%".
    default: m_zoomLabel->setText(QStringLiteral("%1%").arg(qRound(Zoom() * 100))); break;
  }
}

int Run(const QStringList& args) {
  // A parse error skips Open and goes straight to the message box. The window is shown only after
  // a successful Open, so its first show knows whether there is an outline. exec's result is the
  // program's.
  QApplication::setWindowIcon(ApplicationIcon());
  const Arguments parsed = ParseArguments(args);
  QString error = parsed.error;
  ViewerWindow window;
  if (error.isEmpty() && window.Open(parsed.file, parsed.page, &error)) {
    window.show();
    return QApplication::exec();
  }
  QMessageBox::critical(nullptr, kTitle, error);
  return 1;
}

}  // namespace helpview
