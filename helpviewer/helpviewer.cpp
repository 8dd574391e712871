#include "helpviewer/helpviewer.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

#include "appicon/appicon.h"

#if defined(__SANITIZE_ADDRESS__)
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
constexpr qreal kMinZoom = 0.25;
constexpr qreal kMaxZoom = 4.0;
constexpr qreal kZoomStep = 1.25;
const char kTitle[] = "VARDO Help";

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

Arguments ParseArguments(const QStringList& args) {
  Arguments result;
  int i = 0;
  if (i < args.size() && args[i].compare("-page", Qt::CaseInsensitive) == 0) {
    if (i + 1 >= args.size()) {
      result.error = QStringLiteral("A page number must follow -page.");
      return result;
    }
    bool ok = false;
    result.page = args[i + 1].toInt(&ok);
    if (!ok || result.page < 1) {
      result.error = QStringLiteral("\"%1\" is not a page number.").arg(args[i + 1]);
      return result;
    }
    i += 2;
  }
  if (i >= args.size() || args[i].isEmpty()) {
    result.error = QStringLiteral("No help document was given.\n\nUsage: VARDOhelp [-page N] FILE");
    return result;
  }
  result.file = args[i];
  return result;
}

ViewerWindow::ViewerWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(kTitle);
  m_document = new QPdfDocument(this);
  {
    QT_PDF_OWN_LEAK;
    m_view = new QPdfView(this);
  }
  m_view->setDocument(m_document);
  m_view->setPageMode(QPdfView::PageMode::SinglePage);
  m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  setCentralWidget(m_view);
  BuildToolBar();
  connect(m_view->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this] { ShowPageNumber(); });
  connect(m_view, &QPdfView::zoomFactorChanged, this, [this] { ShowPageNumber(); });
  connect(m_view, &QPdfView::zoomModeChanged, this, [this] { ShowPageNumber(); });
  resize(900, 1000);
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
  add(QStringLiteral("First"), {QKeySequence(Qt::Key_Home)}, [this] { GoToPage(1); });
  add(QStringLiteral("Previous"), {QKeySequence(Qt::Key_PageUp)}, [this] { GoToPage(CurrentPage() - 1); });
  m_pageBox = new QSpinBox(this);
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
  add(QStringLiteral("Zoom Out"), QKeySequence::keyBindings(QKeySequence::ZoomOut),
      [this] { SetZoom(Zoom() / kZoomStep); });
  m_zoomLabel = new QLabel(this);
  m_zoomLabel->setMinimumWidth(48);
  m_zoomLabel->setAlignment(Qt::AlignCenter);
  bar->addWidget(m_zoomLabel);
  add(QStringLiteral("Zoom In"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
      [this] { SetZoom(Zoom() * kZoomStep); });
  add(QStringLiteral("Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { SetZoom(1.0); });
  add(QStringLiteral("Fit Width"), {}, [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
  add(QStringLiteral("Fit Page"), {}, [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitInView); });
  bar->addSeparator();
  add(QStringLiteral("Close"), {QKeySequence::Close, QKeySequence(Qt::Key_Escape)}, [this] { close(); });
  ShowPageNumber();
}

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
  m_pageBox->setRange(1, PageCount());
  GoToPage(page);
  return true;
}

int ViewerWindow::PageCount() const { return m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0; }

int ViewerWindow::CurrentPage() const { return PageCount() > 0 ? m_view->pageNavigator()->currentPage() + 1 : 0; }

void ViewerWindow::GoToPage(int page) {
  const int count = PageCount();
  if (count < 1) return;
  page = std::clamp(page, 1, count);
  m_view->pageNavigator()->jump(page - 1, QPointF(), 0);
  ShowPageNumber();
}

qreal ViewerWindow::Zoom() const { return m_view->zoomFactor(); }

void ViewerWindow::SetZoom(qreal factor) {
  m_view->setZoomMode(QPdfView::ZoomMode::Custom);
  m_view->setZoomFactor(std::clamp(factor, kMinZoom, kMaxZoom));
}

void ViewerWindow::ShowPageNumber() {
  const int count = PageCount();
  {
    const QSignalBlocker quiet(m_pageBox);
    m_pageBox->setValue(CurrentPage());
  }
  m_pageCount->setText(QStringLiteral(" of %1 ").arg(count));
  switch (m_view->zoomMode()) {
    case QPdfView::ZoomMode::FitToWidth: m_zoomLabel->setText(QStringLiteral("Width")); break;
    case QPdfView::ZoomMode::FitInView: m_zoomLabel->setText(QStringLiteral("Page")); break;
    default: m_zoomLabel->setText(QStringLiteral("%1%").arg(qRound(Zoom() * 100))); break;
  }
}

int Run(const QStringList& args) {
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
