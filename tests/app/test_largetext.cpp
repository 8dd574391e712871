// Large text results (a batch of many records) are shown and printed from
// their file a line at a time: the same lines and the same printout as the
// text view gives a small result, in memory that does not grow with the file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/appvalues.h"
#include "platform/core/cp1252.h"
#include "tests/support/scriptedservices.h"
#include "views/richtext.h"

// The address sanitizer keeps freed memory in quarantine, so there the peak
// counts what a print allocated in all, not what it held at once.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryIsKept = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFreedMemoryIsKept = true;
#else
constexpr bool kFreedMemoryIsKept = false;
#endif
#else
constexpr bool kFreedMemoryIsKept = false;
#endif

namespace {

// The words pdftotext reads from a printout, page by page in layout.
QString PrintedText(const QString& pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", pdf, "-"});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext (poppler-utils) did not run";
    return QString();
  }
  return QString::fromUtf8(p.readAllStandardOutput());
}

void PrintTo(const QString& pdf, const std::function<void(QPrinter&)>& print) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setOutputFileName(pdf);
  print(printer);
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

struct LargeFromZero {
  LargeFromZero() { CRichTextDoc::s_nLargeTextBytes = 0; }
  ~LargeFromZero() { CRichTextDoc::s_nLargeTextBytes = saved; }
  long long saved = CRichTextDoc::s_nLargeTextBytes;
};

// "0123456789" times n.
std::string Digits(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "0123456789";
  return s;
}

TEST(LargeTextResult, ShowsAndPrintsTheLinesTheTextViewDoes) {
  std::string rows;
  for (int i = 1; i <= 150; ++i)
    rows += " " + std::to_string(i) + "      1   2     24    400.000  280.000\t4.000 \xB5g/dL    12.345\r\n";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a batch result", "Batch Run\r\n\r\n" + rows},
      {"every line end, none at the end", "CR LF\r\nLF\nCR\rCR CR LF\r\r\n\ttab\tstops\tlast"},
      {"a line wider than any page", "Batch\tRun " + Digits(300) + "\t" + Digits(150) + "\r\nlast\r\n"},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.filePath("Result.txt").toStdString();
    std::ofstream(path, std::ios::binary) << c.bytes;
    CRichTextDoc whole;
    ASSERT_TRUE(whole.OnOpenDocument(path));
    ASSERT_EQ(whole.Lines(), nullptr);  // a small result is read whole, as it always was
    LargeFromZero large;
    auto doc = std::make_unique<CRichTextDoc>();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    ASSERT_NE(doc->Lines(), nullptr);
    const QStringList expected = whole.Text()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(doc->Lines()->Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(doc->Lines()->Line(i), expected[i]) << i;
    EXPECT_EQ(doc->Title(), whole.Title());

    CRichTextView wholeView(&whole);
    CLargeTextView view(doc.get());
    EXPECT_EQ(view.font(), wholeView.font());
    PrintTo(dir.filePath("whole.pdf"), [&](QPrinter& p) { wholeView.Print(p); });
    PrintTo(dir.filePath("large.pdf"), [&](QPrinter& p) { view.Print(p); });
    const QString printed = PrintedText(dir.filePath("whole.pdf"));
    EXPECT_TRUE(printed.contains(QStringLiteral("last")) || printed.contains(QStringLiteral("12.345")));
    EXPECT_EQ(PrintedText(dir.filePath("large.pdf")), printed);
  }
}

// The keys a result window does not use stop at its view: typed into a text
// result, small or large, they change nothing and reach none of its parents.
TEST(TextResultView, KeysChangeNothingAndReachNoParent) {
  struct KeysSeen : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress) ++count;
      return false;
    }
  };
  QTemporaryDir dir;
  const std::string path = dir.filePath("Result.txt").toStdString();
  std::ofstream(path, std::ios::binary) << "Batch Run\r\n 1  2\r\n";
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "small");
    std::optional<LargeFromZero> paged;
    if (large) paged.emplace();
    std::unique_ptr<CTableFrm> frame(OpenTextResult(path));
    ASSERT_TRUE(frame);
    QWidget* view = frame->widget();
    ASSERT_EQ(qobject_cast<CLargeTextView*>(view) != nullptr, large);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    view->setFocus();
    KeysSeen seen;
    for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) w->installEventFilter(&seen);
    QTest::keyClicks(view, "x 1");
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Down})
      QTest::keyClick(view, key);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(seen.count, 0);
    if (auto* text = qobject_cast<CRichTextView*>(view)) {
      EXPECT_EQ(text->toPlainText(), QStringLiteral("Batch Run\n 1  2\n"));
    }
  }
}

TEST(LargeTextResult, OpensPagedInAFolderOfAnyCharacters) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Ausgabe \u00FC \u65E5\u672C")));
  const QString file = dir.filePath(QStringLiteral("Ausgabe \u00FC \u65E5\u672C/\u7D50\u679C.txt"));
  std::ofstream(file.toStdString(), std::ios::binary) << "Batch Run\r\n 1  2\r\n";
  const std::string path = plat::Utf8ToCp1252(file.toStdString());  // the core's text of the path
  LargeFromZero large;
  CRichTextDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path));
  ASSERT_NE(doc.Lines(), nullptr);  // its size is taken from the file itself, not from a name the system lacks
  EXPECT_EQ(doc.Lines()->Line(1), QStringLiteral(" 1  2"));
  EXPECT_EQ(doc.Title(), QStringLiteral("\u7D50\u679C.txt"));
}

TEST(LargeTextResult, OpensInMemoryThatDoesNotGrowWithTheFileScrollsToItsEndAndOffersTheRename) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("Output"));
  AppValues().SetProgramDir(dir.path().toStdString() + "/");
  plat::ScriptedServices services;
  plat::SetServices(&services);
  const std::string path = dir.filePath("Output/BatchRun.txt").toStdString();
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 1; i <= 320000; ++i)  // some 40 MB
      out << " K" << i
          << "      1   2     24    400.000  280.000    4.000       0.100      0.000    30.000   30.000    ---       "
             "4.105      12.345\r\n";
  }
  const long before = ResidentBytes();
  CTableFrm* frame = OpenTextResult(path);
  ASSERT_TRUE(frame);
  auto* view = qobject_cast<CLargeTextView*>(frame->widget());
  ASSERT_TRUE(view);
  frame->resize(800, 600);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  view->grab();
  EXPECT_LT(ResidentBytes() - before, 40L << 20);  // the text view held several times the file

  view->setFocus();
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  const int last = view->FirstVisibleLine();
  EXPECT_EQ(last, view->verticalScrollBar()->maximum());
  EXPECT_GT(last, 319000);
  EXPECT_LE(last, 320000);
  QTest::keyClick(view, Qt::Key_PageUp);
  EXPECT_EQ(view->FirstVisibleLine(), last - view->verticalScrollBar()->pageStep());
  QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view->FirstVisibleLine(), 0);

  // Closing a default-named result offers its rename, as for any text result.
  const auto size = std::filesystem::file_size(path);
  services.QueueMessageBoxAnswer(plat::IDYES);
  services.QueueFileDialogAnswer(dir.filePath("Output/Kids.txt").toStdString());
  EXPECT_TRUE(frame->close());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(dir.filePath("Output/Kids.txt").toStdString()), size);
  plat::SetServices(nullptr);
}

// The part of a line a window shows, tabs expanded, read without the rest of the line.
TEST(LargeTextResult, GivesTheColumnsShownOfALine) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Result.txt").toStdString();
  std::ofstream(path, std::ios::binary) << "ab\tcd\r\nxyz\n\t\tq\r\xB5g/dL\r\n";
  CTextLines lines;
  ASSERT_TRUE(lines.Open(path));
  ASSERT_EQ(lines.Count(), 5);
  const struct {
    int line;
    long long first;
    int columns;
    const char16_t* expected;
  } cases[] = {
      {0, 0, 4, u"ab  "},   {0, 1, 3, u"b  "},  {0, 6, 10, u"  cd"}, {0, 9, 5, u"d"},  {0, 10, 5, u""},
      {1, 1, 1, u"y"},      {1, 2, 10, u"z"},   {1, 3, 1, u""},      {2, 7, 3, u"   "}, {2, 15, 4, u" q"},
      {3, 0, 2, u"\u00B5g"}, {3, 3, 9, u"dL"}, {4, 0, 3, u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lines.Columns(c.line, c.first, c.columns), QString::fromUtf16(c.expected))
        << c.line << " from " << c.first << " for " << c.columns;
  EXPECT_EQ(lines.WidestColumns(), 17);
  // Read on a piece at a time, as printing reads a line, tabs cut between pieces.
  for (const int line : {0, 2}) {
    for (const int piece : {1, 3, 5}) {
      QString pieces;
      for (long long first = 0; first < 20; first += piece) pieces += lines.Columns(line, first, piece);
      EXPECT_EQ(pieces, lines.Columns(line, 0, 20)) << line << " in pieces of " << piece;
    }
  }
}

long PeakResidentKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A text of one very long line is shown from its file a window's width at a
// time: the peak memory does not grow with the line, whether the file is
// large or small, and the line's end scrolls into view.
TEST(LargeTextResult, ShowsALongLineInMemoryThatDoesNotGrowWithIt) {
  const struct {
    const char* name;
    long long length;
  } cases[] = {{"a line of 30 MB", 30LL << 20}, {"a line of 3 MB in a small result", 3LL << 20}};
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.filePath("Long.txt").toStdString();
    {
      std::ofstream out(path, std::ios::binary);
      out << "Batch\tRun ";
      const std::string piece = "0123456789";
      for (long long n = 0; n < c.length / 10; ++n) out << piece;
      out << "END\r\nshort\r\n";
    }
    const long before = PeakResidentKiB();
    CTableFrm* frame = OpenTextResult(path);
    ASSERT_TRUE(frame);
    auto* view = qobject_cast<CLargeTextView*>(frame->widget());
    ASSERT_TRUE(view) << "shown by the text view, which lays out the whole line";
    frame->resize(800, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    view->grab();
    EXPECT_TRUE(view->VisibleText(0).startsWith(QStringLiteral("Batch   Run 0123")));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    view->grab();
    EXPECT_TRUE(view->VisibleText(0).endsWith(QStringLiteral("789END"))) << view->VisibleText(0).right(20).toStdString();
    EXPECT_EQ(view->VisibleText(1), QString());
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum() / 2);
    view->grab();
    EXPECT_LT(PeakResidentKiB() - before, 40L << 10);
    delete frame;
  }
}

// The columns of ink in a row band of an image: the first and the last, or -1.
std::pair<int, int> InkColumns(const QImage& image, int top, int bottom, QRgb background) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
      if (image.pixel(x, y) != background) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

// Scrolled to its end, a wide line shows its last character whole inside the
// window, whatever the window's width: the line as drawn there ends where the
// same text drawn with room to spare ends.
TEST(LargeTextResult, ShowsTheEndOfAWideLineWholeAtAnyWidth) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Wide.txt").toStdString();
  std::ofstream(path, std::ios::binary) << "Batch\tRun " << Digits(2000) << "WXYZ\r\nshort\r\n";
  CTableFrm* frame = OpenTextResult(path);
  ASSERT_TRUE(frame);
  auto* view = qobject_cast<CLargeTextView*>(frame->widget());
  ASSERT_TRUE(view);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  view->setFocus();
  const QFontMetrics metrics(view->font());
  for (const int width : {300, 457, 640, 733, 1000, 1283}) {
    SCOPED_TRACE(width);
    frame->resize(width, 300);
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_Right);
    const QString shown = view->VisibleText(0);
    ASSERT_TRUE(shown.endsWith(QStringLiteral("789WXYZ"))) << shown.toStdString();
    const QImage image = view->viewport()->grab().toImage();
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    const auto [left, right] = InkColumns(image, 0, metrics.lineSpacing() + 4, background);
    ASSERT_GE(left, 0);
    // The same text drawn with room to spare.
    QImage whole(metrics.horizontalAdvance(shown) + 100, image.height(), image.format());
    whole.fill(background);
    {
      QPainter painter(&whole);
      painter.setFont(view->font());
      painter.setPen(view->palette().color(QPalette::Text));
      painter.drawText(QPoint(10, 4 + metrics.ascent()), shown);
    }
    const auto [wholeLeft, wholeRight] = InkColumns(whole, 0, metrics.lineSpacing() + 4, background);
    EXPECT_LT(left + wholeRight - wholeLeft, view->viewport()->width()) << "the last character is not inside";
    EXPECT_NEAR(right - left, wholeRight - wholeLeft, 1) << "the line's end is cut at the window's edge";
  }
  delete frame;
}

// A line too wide for any page is printed in rows of the page's width, read a
// row at a time: the memory does not grow with the line, and all of it is on
// the pages.
TEST(LargeTextResult, PrintsALongLineInMemoryThatDoesNotGrowWithIt) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Long.txt").toStdString();
  const std::string line = "Batch\tRun " + Digits(200000);  // 2 MB
  std::ofstream(path, std::ios::binary) << line << "\r\nshort\r\n";
  CTableFrm* frame = OpenTextResult(path);
  ASSERT_TRUE(frame);
  auto* view = qobject_cast<CLargeTextView*>(frame->widget());
  ASSERT_TRUE(view);
  const long before = PeakResidentKiB();
  PrintTo(dir.filePath("long.pdf"), [&](QPrinter& p) { view->Print(p); });
  if (!kFreedMemoryIsKept) {
    EXPECT_LT(PeakResidentKiB() - before, 40L << 10);
  }
  delete frame;

  QString printed = PrintedText(dir.filePath("long.pdf"));
  printed.remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_TRUE(printed == QString::fromStdString("BatchRun" + line.substr(10) + "short"))
      << printed.left(40).toStdString() << " ... " << printed.right(40).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
