#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QToolBar>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QTreeView>

#include <fstream>

#include "appicon/appicon.h"
#include "engine/appshell.h"
#include "engine/genbase.h"
#include "helpviewer/helpviewer.h"
#include "tests/support/privatedesktop.h"
#include "tests/support/waitfor.h"

namespace {

const QString kExtraPages = QStringLiteral(VARDO_PROGRAM_DIR "/VARDOWinHelpExtraPages.pdf");
const QString kGuide = QStringLiteral(VARDO_PROGRAM_DIR "/VARDOwinHelp.pdf");

// Receives what the viewer hands to the desktop.
class UrlCatcher : public QObject {
  Q_OBJECT
public:
  UrlCatcher() {
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
  }
  ~UrlCatcher() override {
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  QStringList urls;
public slots:
  void open(const QUrl& url) { urls << url.toString(); }

private:
  static constexpr const char* kSchemes[] = {"https", "http", "mailto"};
};

// The page as the view paints it: the white area on the view's dark ground.
QRect WhiteArea(QWidget* viewport) {
  const QImage image = viewport->grab().toImage();
  QRect area;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(255, 255, 255)) area |= QRect(x, y, 1, 1);
  return area;
}

// Where a text lies on the current page, in page points.
QRectF TextOnPage(helpview::ViewerWindow& w, const QString& text) {
  const int page = w.CurrentPage() - 1;
  const int at = int(w.Document()->getAllText(page).text().indexOf(text));
  if (at < 0) return QRectF();
  QRectF r;
  for (const QPolygonF& p : w.Document()->getSelectionAtIndex(page, at, int(text.size())).bounds()) r |= p.boundingRect();
  return r;
}

// A one-page document with a web address near its top left and a mail
// address near its bottom right, written as links like the help's.
QString WriteLinkFixture(const QTemporaryDir& dir) {
  const QString path = dir.filePath("links.pdf");
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::Letter));
  writer.setResolution(72);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  const auto write = [&painter](QPointF at, const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    painter.save();
    painter.translate(at);
    doc.drawContents(&painter);
    painter.restore();
  };
  write({60, 60}, "<p>Site: <a href=\"https://www.example.org/top/\">https://www.example.org/top/</a></p>");
  write({380, 700}, "<p>Mail <a href=\"mailto:corner@example.org\">corner@example.org</a>.</p>");
  painter.end();
  return path;
}

}  // namespace

// The launchers look for the viewer and the documents in the program folder by
// these names; the build must put them there.
TEST(HelpViewer, ProgramFolderHoldsWhatTheLaunchersStart) {
  const QDir folder(QStringLiteral(VARDO_PROGRAM_DIR));
  const QFileInfo viewer(folder.filePath(QString::fromLatin1(help::kViewer)));
  EXPECT_TRUE(viewer.isFile() && viewer.isExecutable()) << help::kViewer;
  for (const char* document : {help::kMainDocument, help::kExtraPages})
    EXPECT_TRUE(folder.exists(QString::fromLatin1(document))) << document;
}

// Start-up makes the whole text of the version file the main window's title and
// the About box's version text: one line, naming the model's version and build.
TEST(HelpViewer, ProgramFolderHoldsTheVersionText) {
  std::ifstream in(VARDO_PROGRAM_DIR "/Version.txt", std::ios::binary);
  ASSERT_TRUE(in) << "Version.txt";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "VARDO Lead Model Version " + g_strVersion + " " + g_strBuild);
}

TEST(HelpViewer, CommandLineIsAnOptionalPageThenTheFile) {
  struct Case {
    QStringList args;
    int page;
    QString file;
    bool error;
  };
  const Case cases[] = {
      {{"VARDOwinHelp.pdf"}, 1, "VARDOwinHelp.pdf", false},
      {{"-page", "3", "VARDOWinHelpExtraPages.pdf"}, 3, "VARDOWinHelpExtraPages.pdf", false},
      {{"-page", "2", "My Help.pdf"}, 2, "My Help.pdf", false},
      {{"-page", "x", "a.pdf"}, 1, "", true},
      {{"-page", "0", "a.pdf"}, 0, "", true},
      {{"-page", "2"}, 2, "", true},
      {{"-page"}, 1, "", true},
      {{}, 1, "", true},
  };
  for (const Case& c : cases) {
    const helpview::Arguments a = helpview::ParseArguments(c.args);
    EXPECT_EQ(a.error.isEmpty(), !c.error) << c.args.join(' ').toStdString();
    if (!c.error) {
      EXPECT_EQ(a.page, c.page);
      EXPECT_EQ(a.file, c.file);
    }
  }
}

TEST(HelpViewer, OpensAtTheGivenPageAndPages) {
  helpview::ViewerWindow w;
  QString error;
  ASSERT_TRUE(w.Open(kExtraPages, 2, &error)) << error.toStdString();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_EQ(w.PageCount(), 4);
  EXPECT_EQ(w.CurrentPage(), 2);
  EXPECT_TRUE(w.Document()->getAllText(w.CurrentPage() - 1).text().startsWith("File Extensions"));
  EXPECT_TRUE(w.windowTitle().contains("VARDOWinHelpExtraPages.pdf"));

  QTest::keyClick(&w, Qt::Key_PageDown);
  EXPECT_EQ(w.CurrentPage(), 3);
  QTest::keyClick(&w, Qt::Key_End);
  EXPECT_EQ(w.CurrentPage(), 4);
  QTest::keyClick(&w, Qt::Key_PageDown);  // stays on the last page
  EXPECT_EQ(w.CurrentPage(), 4);
  QTest::keyClick(&w, Qt::Key_Home);
  EXPECT_EQ(w.CurrentPage(), 1);

  w.SetZoom(1.0);
  QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(w.Zoom(), 1.25);
  QTest::keyClick(&w, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(&w, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_NEAR(w.Zoom(), 0.8, 1e-9);
}

TEST(HelpViewer, AddressesInTheText) {
  struct Case {
    QString text;
    QStringList urls;
  };
  const Case cases[] = {
      {"Site: https://www.example.org/vardo/ and more", {"https://www.example.org/vardo/"}},
      {"collected at: https://www.example.org/vardo/problem-reports/.", {"https://www.example.org/vardo/problem-reports/"}},
      {"(see http://example.org/a?b=1), then", {"http://example.org/a?b=1"}},
      {"by e-mail: support@example.org.\nPlease", {"mailto:support@example.org"}},
      {"www.example.org, or first.last@mail.example.org",
       {"http://www.example.org", "mailto:first.last@mail.example.org"}},
      {"https://user@example.org/x", {"https://user@example.org/x"}},  // one link, not a mail address too
      {"No address: a@b, example.org, https:", {}},
  };
  for (const Case& c : cases) {
    QStringList urls;
    for (const helpview::TextLink& l : helpview::FindLinks(c.text)) urls << l.url.toString();
    EXPECT_EQ(urls, c.urls) << c.text.toStdString();
  }
}

// The help's contact page: its addresses are the document's links, found
// where the document puts them.
TEST(HelpViewer, ContactPageLinksAreTheDocumentsLinks) {
  helpview::ViewerWindow w;
  ASSERT_TRUE(w.Open(kExtraPages, 4, nullptr));
  QFile file(kExtraPages);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const qreal height = w.Document()->pagePointSize(3).height();
  static const QRegularExpression annotation(
      R"(/Subtype /Link\s*/Rect \[([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)\][\s\S]*?/URI \(([^)]*)\))");
  int annotations = 0;
  for (auto it = annotation.globalMatch(QString::fromLatin1(bytes)); it.hasNext();) {
    const auto m = it.next();
    const QRectF rect(QPointF(m.captured(1).toDouble(), height - m.captured(4).toDouble()),
                      QPointF(m.captured(3).toDouble(), height - m.captured(2).toDouble()));
    ++annotations;
    bool found = false;
    for (const helpview::PageLink& link : w.Links())
      if (link.url.toString() == m.captured(5))
        for (const QRectF& r : link.rects) found = found || rect.adjusted(-2, -2, 2, 2).contains(r.center());
    EXPECT_TRUE(found) << m.captured(5).toStdString();
  }
  EXPECT_EQ(annotations, 3);
  EXPECT_EQ(w.Links().size(), 3);
}

// Clicking an address in the view opens it through the desktop, at any zoom
// and scroll; a click beside it opens nothing.
TEST(HelpViewer, ClickedLinksOpenThroughTheDesktop) {
  UrlCatcher desktop;
  {
    helpview::ViewerWindow w;
    ASSERT_TRUE(w.Open(kExtraPages, 4, nullptr));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWidget* viewport = w.View()->viewport();
    // Fitted to the width: the page's top and sides show, its foot is below.
    const QRect white = WhiteArea(viewport);
    const qreal scale = white.width() / w.Document()->pagePointSize(3).width();
    const QRect page(white.topLeft(), (w.Document()->pagePointSize(3) * scale).toSize());
    EXPECT_EQ(w.PageRect().topLeft(), page.topLeft());
    EXPECT_EQ(w.PageRect().intersected(viewport->rect()), white);
    for (const char* text : {"https://www.example.org/vardo/problem-reports/", "support@example.org"}) {
      const QRectF r = TextOnPage(w, text);
      ASSERT_FALSE(r.isEmpty()) << text;
      const QPoint on = page.topLeft() + (r.center() * scale).toPoint();
      QTest::mouseMove(viewport, on);
      EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor) << text;
      EXPECT_FALSE(w.statusBar()->currentMessage().isEmpty()) << text;
      QTest::mouseClick(viewport, Qt::LeftButton, {}, on);
      QTest::mouseClick(viewport, Qt::LeftButton, {}, on + QPoint(0, int(3 * r.height() * scale)));
    }
    EXPECT_EQ(desktop.urls, (QStringList{"https://www.example.org/vardo/problem-reports/", "mailto:support@example.org"}));
    // Fitted to the page.
    w.View()->setZoomMode(QPdfView::ZoomMode::FitInView);
    ASSERT_SOON_EQ(w.PageRect().intersected(viewport->rect()), WhiteArea(viewport));
    EXPECT_EQ(w.PageRect().width(), WhiteArea(viewport).width());
  }

  // Zoomed in and scrolled to the page's far corner.
  QTemporaryDir dir;
  helpview::ViewerWindow w;
  ASSERT_TRUE(w.Open(WriteLinkFixture(dir), 1, nullptr));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.SetZoom(2.0);
  QScrollBar* across = w.View()->horizontalScrollBar();
  QScrollBar* down = w.View()->verticalScrollBar();
  ASSERT_SOON(across->maximum() > 0);
  across->setValue(across->maximum());
  down->setValue(down->maximum());
  QWidget* viewport = w.View()->viewport();
  const QRect white = WhiteArea(viewport);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = (w.Document()->pagePointSize(0) * screen->logicalDotsPerInch() / 72.0 * 2.0).toSize();
  const QRect page(white.bottomRight() - QPoint(size.width() - 1, size.height() - 1), size);
  EXPECT_EQ(w.PageRect(), page);
  EXPECT_EQ(w.PageRect().intersected(viewport->rect()), white);
  desktop.urls.clear();
  const QRectF r = TextOnPage(w, "corner@example.org");
  ASSERT_FALSE(r.isEmpty());
  QTest::mouseClick(viewport, Qt::LeftButton, {}, page.topLeft() + (r.center() * 2.0 * screen->logicalDotsPerInch() / 72.0).toPoint());
  EXPECT_EQ(desktop.urls, QStringList{"mailto:corner@example.org"});
}

// The guide's outline stands beside its pages; choosing a heading there, or
// clicking its line in the contents, shows its page with the heading at the
// top of the view.
TEST(HelpViewer, OutlineAndContentsLeadToTheHeadings) {
  helpview::ViewerWindow w;
  ASSERT_TRUE(w.Open(kGuide, 1, nullptr));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  EXPECT_TRUE(w.OutlinePane()->isVisible());
  QWidget* viewport = w.View()->viewport();
  const auto headingOnTop = [&](const QString& title) {
    const QRectF r = TextOnPage(w, title);
    if (r.isEmpty()) return false;
    const qreal scale = w.PageRect().width() / w.Document()->pagePointSize(w.CurrentPage() - 1).width();
    const int y = w.PageRect().top() + int(r.top() * scale);
    // At the top, or as near it as the page's end lets the view scroll.
    const QScrollBar* down = w.View()->verticalScrollBar();
    return y >= 0 && (y < 60 || (down->value() == down->maximum() && y < viewport->height()));
  };
  const QVector<helpview::OutlinePlace> headings = w.Headings();
  const auto record = std::find_if(headings.begin(), headings.end(),
                                   [](const helpview::OutlinePlace& h) { return h.title == QLatin1String("Record layout"); });
  ASSERT_NE(record, headings.end());
  const int recordPage = record->page + 1;
  ASSERT_GT(recordPage, 3);

  // Chosen in the outline, by a click.
  QTreeView* tree = w.OutlineTree();
  const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, "Record layout", 1,
                                                     Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(found.size(), 1);
  tree->scrollTo(found[0]);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(found[0]).center());
  EXPECT_EQ(w.CurrentPage(), recordPage);
  EXPECT_TRUE(headingOnTop("Record layout"));

  // Clicked in the contents: each line of them is a link to its heading.
  w.GoToPage(1);
  int contentsLinks = 0;
  for (const helpview::PageLink& link : w.Links()) contentsLinks += link.page >= 0;
  EXPECT_EQ(contentsLinks, headings.size() - 2);  // all but the title and the contents' own heading
  const auto line = std::find_if(w.Links().begin(), w.Links().end(),
                                 [](const helpview::PageLink& l) { return l.title == QLatin1String("Record layout"); });
  ASSERT_NE(line, w.Links().end());
  w.View()->verticalScrollBar()->setValue(w.View()->verticalScrollBar()->maximum());
  const qreal scale = w.PageRect().width() / w.Document()->pagePointSize(0).width();
  const QPoint on = w.PageRect().topLeft() + (line->rects.value(0).center() * scale).toPoint();
  QTest::mouseMove(viewport, on);
  EXPECT_EQ(w.statusBar()->currentMessage(), QStringLiteral("Go to page %1: Record layout").arg(recordPage));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, on);
  EXPECT_EQ(w.CurrentPage(), recordPage);
  EXPECT_TRUE(headingOnTop("Record layout"));
}

// Finding text on a real window: Ctrl+F, the words typed key by key, Enter
// for the next place and Shift+Enter for the one before, each shown and
// marked; Escape closes the find bar and leaves the window open. Run as a
// process of its own on the test's virtual screen; one line per check.
int RunFindOnScreen() {
  Xdo xdo;
  if (!xdo.Usable()) {
    std::printf("no xdotool\n");
    return 0;
  }
  helpview::ViewerWindow w;
  if (!w.Open(kGuide, 1, nullptr)) return 1;
  w.show();
  if (!QTest::qWaitForWindowExposed(&w)) return 1;
  w.activateWindow();
  if (!QTest::qWaitForWindowActive(&w)) return 1;
  SettleWindow(w);
  const auto note = [](const char* what, bool yes) { std::printf("%s: %s\n", what, yes ? "yes" : "no"); };
  const auto marked = [&w] {
    // The current place is drawn over the page in orange.
    const QImage image = w.View()->viewport()->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.red() > 240 && c.green() > 150 && c.green() < 225 && c.blue() > 80 && c.blue() < 190) return true;
      }
    return false;
  };
  note("unmarked before", !marked());
  xdo.KeyIn(&w, "ctrl+f");
  note("find field has the keys", w.FindField()->hasFocus());
  xdo.Type(QStringLiteral("record layout"));
  note("every key typed", w.FindField()->text() == QLatin1String("record layout"));
  const QString count = w.FindStatus().section(' ', 0, 0);
  xdo.Key("Return");
  note("first place on the contents page", w.CurrentPage() == 1 && w.FindStatus() == "1 of " + count);
  note("first place marked", marked());
  xdo.Key("Return");
  note("next place further on", w.CurrentPage() > 1 && w.FindStatus() == "2 of " + count);
  note("next place marked", marked());
  xdo.Key("shift+Return");
  note("Shift+Enter back to the first", w.CurrentPage() == 1 && w.FindStatus() == "1 of " + count);
  xdo.Key("Escape");
  note("Escape closes the find bar", !w.FindBar()->isVisible() && w.isVisible());
  note("unmarked after", !marked());
  xdo.Key("Escape");
  note("Escape again closes the window", !w.isVisible());
  return 0;
}

TEST(HelpViewer, FindsTextTypedOnARealWindow) {
  PrivateDesktop desktop;
  if (desktop.Display().isEmpty()) SKIP_WITHOUT_DESKTOP("no Xvfb and openbox");
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const std::optional<std::string> ran = RunChildProgram({QStringLiteral("--child-find")}, home.path(), desktop.Display());
  ASSERT_TRUE(ran);
  const std::string& out = *ran;
  if (out.find("no xdotool") != std::string::npos) SKIP_WITHOUT_DESKTOP("no xdotool");
  for (const char* check : {"unmarked before", "find field has the keys", "every key typed",
                            "first place on the contents page", "first place marked", "next place further on",
                            "next place marked", "Shift+Enter back to the first", "Escape closes the find bar",
                            "unmarked after", "Escape again closes the window"})
    EXPECT_NE(out.find(std::string(check) + ": yes"), std::string::npos) << check << "\n" << out;
}

// The window opens inside the screen's free area, however small the screen.
TEST(HelpViewer, WindowFitsTheAvailableScreen) {
  helpview::ViewerWindow w;
  ASSERT_TRUE(w.Open(kExtraPages, 4, nullptr));
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const QRect available = w.screen()->availableGeometry();
  ASSERT_SOON(available.contains(w.frameGeometry())) << available.height() << " " << w.frameGeometry().height();
  EXPECT_EQ(w.frameGeometry().top(), available.top());
  EXPECT_TRUE(w.View()->isVisible());
}

TEST(HelpViewer, PlaceOnTheScreen) {
  struct Case {
    QRect available;
    QMargins frame;
    QRect outer;
  };
  const Case cases[] = {
      // The reported screen: 1000 pixels high, the window at its top.
      {{0, 0, 1600, 1000}, {1, 24, 1, 5}, {349, 0, 902, 1000}},
      {{0, 30, 1600, 970}, {1, 24, 1, 5}, {349, 30, 902, 970}},   // a panel above
      {{0, 0, 1920, 1200}, {1, 24, 1, 5}, {509, 0, 902, 1029}},   // room for all of it
      {{100, 0, 800, 600}, {0, 0, 0, 0}, {100, 0, 800, 600}},     // a small screen right of another
  };
  for (const Case& c : cases)
    EXPECT_EQ(helpview::FitToArea(QSize(900, 1000), c.available, c.frame), c.outer) << c.available.height();
}

TEST(HelpViewer, PageBeyondTheDocumentShowsTheLastPage) {
  helpview::ViewerWindow w;
  ASSERT_TRUE(w.Open(kExtraPages, 9, nullptr));
  EXPECT_EQ(w.CurrentPage(), 4);
}

TEST(HelpViewer, MissingOrUnreadableDocumentIsRefusedWithItsReason) {
  QTemporaryDir dir;
  const QString missing = dir.filePath("VARDOwinHelp.pdf");
  const QString notPdf = dir.filePath("notes.pdf");
  std::ofstream(notPdf.toStdString()) << "not a PDF at all";
  struct Case {
    QString path;
    const char* reason;
  };
  for (const Case& c : {Case{missing, "cannot be found"}, Case{notPdf, "cannot be read"}, Case{dir.path(), "cannot be read"}}) {
    helpview::ViewerWindow w;
    QString error;
    EXPECT_FALSE(w.Open(c.path, 1, &error));
    EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    EXPECT_TRUE(error.contains(QFileInfo(c.path).fileName())) << error.toStdString();
    EXPECT_EQ(w.PageCount(), 0);
    EXPECT_EQ(w.CurrentPage(), 0);
  }
}

TEST(HelpViewer, ProgramReportsAMissingFileAndEnds) {
  QString shown;
  QTimer::singleShot(0, [&shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    }
  });
  EXPECT_EQ(helpview::Run({"-page", "4", "/nonexistent/VARDOWinHelpExtraPages.pdf"}), 1);
  EXPECT_TRUE(shown.contains("cannot be found")) << shown.toStdString();
}

TEST(HelpViewer, ProgramShowsTheDocumentAndEndsCleanlyWhenClosed) {
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* viewer = qobject_cast<helpview::ViewerWindow*>(w)) {
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(viewer->CurrentPage(), 3);
        // The program's own icon, not the toolkit's default.
        EXPECT_EQ(viewer->windowIcon().pixmap(32, 32).toImage(), ApplicationIcon().pixmap(32, 32).toImage());
        viewer->close();
      }
  });
  EXPECT_EQ(helpview::Run({"-page", "3", kExtraPages}), 0);
}

#include "test_viewer.moc"
