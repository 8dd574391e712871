// Text results printed to PDF and read back with pdftotext: every word of the
// result is on a page, inside half-inch margins; texts whose lines fit print as
// they always have, and a line too wide for any page at a legible size wraps.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/cp1252.h"
#include "runs/batchresult.h"
#include "views/richtext.h"

namespace {

struct Word {
  int page;
  double xMin, yMin, xMax, yMax;
  QString text;
};
struct PdfText {
  double width = 0, height = 0;
  int pages = 0;
  std::vector<Word> words;
};

QString Unescape(QString s) {
  return s.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
}

// The words and their boxes, in points, as pdftotext finds them on the pages.
PdfText ReadPdf(const QString& pdf) {
  PdfText out;
  QProcess p;
  p.start("pdftotext", {"-bbox", pdf, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext (poppler-utils) did not run";
    return out;
  }
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression page(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>|<page )re");
  for (auto m = page.globalMatch(html); m.hasNext();) {
    const auto g = m.next();
    out.width = g.captured(1).toDouble();
    out.height = g.captured(2).toDouble();
  }
  for (auto m = word.globalMatch(html); m.hasNext();) {
    const auto g = m.next();
    if (g.captured(0) == "<page ") {
      ++out.pages;
      continue;
    }
    out.words.push_back({out.pages, g.captured(1).toDouble(), g.captured(2).toDouble(), g.captured(3).toDouble(),
                         g.captured(4).toDouble(), Unescape(g.captured(5))});
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

QString ToText(const std::string& cp1252) {
  std::string s;
  for (char c : cp1252)
    if (c != '\r') s += c;
  return QString::fromStdString(plat::Cp1252ToUtf8(s));
}

std::string BatchText() {
  BatchHeaderValues v;
  v.userName = "Ann Lee";
  v.date = "05/01/2024";
  v.siteName = "Elm Street";
  v.operableUnit = "OU-1";
  v.inputFile = "kids.dat";
  std::string text = BatchTextHeader(v) + "\n";
  for (int i = 1; i <= 80; ++i)
    text += " " + std::to_string(i) +
            "      1   2     24    400.000  280.000    4.000       0.100      0.000    30.000   30.000    "
            "---       4.105      12.345\n";
  return text;
}

struct Case {
  const char* name;
  std::string text;
};

// The widest line's width in points at the given size of the font, on the printer.
double WidestLine(const QString& text, QFont font, double pointSize, QPrinter& printer) {
  font.setPointSizeF(pointSize);
  font.setKerning(false);
  const QFontMetricsF metrics(font, &printer);
  double widest = 0;
  for (QString line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line.replace(QLatin1Char('\t'), QString(8, QLatin1Char(' ')))));
  return widest * 72.0 / printer.resolution();
}

void ToPdf(QPrinter& printer, const QString& pdf) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setOutputFileName(pdf);
}

// The pages of a PDF file as images, in order.
std::vector<QByteArray> PageImages(const QString& pdf) {
  const QString prefix = pdf + QStringLiteral(".page");
  if (QProcess::execute("pdftoppm", {"-r", "40", "-png", pdf, prefix}) != 0) {
    ADD_FAILURE() << "pdftoppm (poppler-utils) did not run";
    return {};
  }
  const QFileInfo info(pdf);
  std::vector<QByteArray> images;
  // Page numbers are written with as many digits as the last one has.
  for (const QFileInfo& page : info.dir().entryInfoList({info.fileName() + ".page-*.png"}, QDir::Files, QDir::Name)) {
    QFile f(page.filePath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    images.push_back(f.readAll());
  }
  return images;
}

QString WithTabStops(const QString& line) {
  QString out;
  for (QChar c : line) out += c == QLatin1Char('\t') ? QString(8 - out.size() % 8, QLatin1Char(' ')) : QString(c);
  return out;
}

// How a text whose lines all fit a page at 8 points or more has always been
// printed: each line whole on a row, in the fixed-pitch font at the size its
// widest line needs up to 10 points, the page turned on its side when the size
// would fall below 8 and is larger so; half-inch margins.
void PrintAsAlways(const QString& text, QFont font, QPrinter& printer) {
  printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
  QStringList lines = text.split(QLatin1Char('\n'));
  if (lines.back().isEmpty()) lines.removeLast();
  QFont measure(font);
  measure.setPointSizeF(100);
  measure.setKerning(false);
  double widest = 0;
  for (QString& line : lines) {
    line = WithTabStops(line);
    widest = std::max(widest, QFontMetricsF(measure, &printer).horizontalAdvance(line) * 72.0 / printer.resolution());
  }
  const auto fitting = [&](QPageLayout::Orientation o) {
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(o);
    return std::min(10.0, 100.0 * layout.paintRect(QPageLayout::Point).width() / widest * 0.98);
  };
  double size = fitting(QPageLayout::Portrait);
  const bool landscape = size < 8 && fitting(QPageLayout::Landscape) > size;
  if (landscape) size = fitting(QPageLayout::Landscape);
  printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  font.setPointSizeF(size);
  font.setKerning(false);
  QPainter painter(&printer);
  painter.setFont(font);
  const QFontMetricsF metrics(font, &printer);
  const int perPage = static_cast<int>(printer.pageLayout().paintRectPixels(printer.resolution()).height() /
                                       metrics.lineSpacing());
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0 && i % perPage == 0) printer.newPage();
    painter.drawText(QPointF(0, metrics.ascent() + (i % perPage) * metrics.lineSpacing()), lines[i]);
  }
}

TEST(TextPrinting, EveryWordOfTheResultIsOnAPageInsideHalfInchMargins) {
  const std::vector<Case> cases = {
      {"single run", ReadFile(VARDO_SOURCE_DIR "/tests/singlerun/golden/RunModel.txt")},
      {"multiple runs", ReadFile(VARDO_SOURCE_DIR "/tests/multirun/golden/MultiRun.txt")},
      {"batch", BatchText()},  // wider than a readable portrait page in common fixed-pitch fonts
      {"tabs", "a\tb\tc\t\t\tend of a tabbed line\n"},
  };
  QTemporaryDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A first line at the left edge shows where the margin is.
    const QString text = "Result\n" + ToText(c.text);
    const QString pdf = dir.filePath(QString::fromLatin1(c.name) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setOutputFileName(pdf);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Whether a line fits a page at the smallest readable size (8 points) depends
    // on the machine's fixed-pitch font; 540 and 720 points lie inside the margins.
    const double widestAt8 = WidestLine(text, font, 8.0, printer);
    const TextPrintLayout layout = PrintPlainText(text, font, printer);
    if (widestAt8 <= 0.95 * 540) {
      EXPECT_FALSE(layout.landscape);
    } else if (widestAt8 > 540) {
      EXPECT_TRUE(layout.landscape);
    }
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);  // the user's setting stays
    if (widestAt8 <= 0.95 * 720) {
      EXPECT_GE(layout.pointSize, 8.0);
    }
    EXPECT_LE(layout.pointSize, 10.0);
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Inch);
    EXPECT_EQ(margins, QMarginsF(0.5, 0.5, 0.5, 0.5));

    const PdfText got = ReadPdf(pdf);
    EXPECT_EQ(got.pages, layout.pages);
    EXPECT_DOUBLE_EQ(got.width, layout.landscape ? 792 : 612);

    // Every word, in order, and none beyond the margins (36 points).
    std::vector<std::string> expected, printed;
    for (const QString& w : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
      expected.push_back(w.normalized(QString::NormalizationForm_KC).toStdString());
    // Reading order: page, line, column (pdftotext may group columns otherwise).
    std::vector<Word> words = got.words;
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
      if (a.page != b.page) return a.page < b.page;
      if (std::abs(a.yMin - b.yMin) > 1.0) return a.yMin < b.yMin;
      return a.xMin < b.xMin;
    });
    double left = 1e9, right = 0;
    for (const Word& w : words) {
      printed.push_back(w.text.normalized(QString::NormalizationForm_KC).toStdString());  // as "fl", which a font may join
      left = std::min(left, w.xMin);
      right = std::max(right, w.xMax);
      EXPECT_GE(w.yMin, 35.0) << w.text.toStdString();
      EXPECT_LE(w.yMax, got.height - 35.0) << w.text.toStdString();
    }
    const auto diff = std::mismatch(printed.begin(), printed.end(), expected.begin(), expected.end());
    EXPECT_TRUE(diff.first == printed.end() && diff.second == expected.end())
        << "printed " << (diff.first == printed.end() ? "<end>" : *diff.first) << " for "
        << (diff.second == expected.end() ? "<end>" : *diff.second) << " at word " << (diff.first - printed.begin());
    EXPECT_NEAR(left, 36.0, 1.0);
    EXPECT_LE(right, got.width - 36.0);
  }
}

// Pixel for pixel the pages they always gave, and a page range chosen in the
// print dialog gives those same pages.
TEST(TextPrinting, TextsWhoseLinesFitPrintTheSamePagesAsAlways) {
  const std::vector<Case> cases = {
      {"single run", ReadFile(VARDO_SOURCE_DIR "/tests/singlerun/golden/RunModel.txt")},
      {"multiple runs", ReadFile(VARDO_SOURCE_DIR "/tests/multirun/golden/MultiRun.txt")},
      {"batch", BatchText()},
      {"tabs", "a\tb\tc\t\t\tend of a tabbed line\n"},
  };
  QTemporaryDir dir;
  const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = "Result\n" + ToText(c.text);
    const QString name = dir.filePath(QString::fromLatin1(c.name));
    QPrinter printer(QPrinter::HighResolution), always(QPrinter::HighResolution);
    ToPdf(printer, name + ".pdf");
    ToPdf(always, name + " always.pdf");
    const TextPrintLayout layout = PrintPlainText(text, font, printer);
    PrintAsAlways(text, font, always);
    EXPECT_FALSE(layout.wrapped);
    const std::vector<QByteArray> pages = PageImages(name + ".pdf");
    ASSERT_EQ(static_cast<int>(pages.size()), layout.pages);
    EXPECT_TRUE(pages == PageImages(name + " always.pdf"));

    if (pages.size() < 3) continue;
    QPrinter range(QPrinter::HighResolution);
    ToPdf(range, name + " range.pdf");
    range.setFromTo(2, 3);
    PrintPlainText(text, font, range);
    EXPECT_TRUE(PageImages(name + " range.pdf") == std::vector<QByteArray>(pages.begin() + 1, pages.begin() + 3));
  }
}

// A line that no page holds at 8 points is printed at 8 points, the page turned
// on its side, and goes on in rows of the page's width: after a word where it
// can, anywhere in a word wider than the page. Nothing is lost and nothing
// passes the margins.
TEST(TextPrinting, ALineWiderThanAnyPageAtTheSmallestLegibleSizeWrapsAtTheEdge) {
  QString words;
  QStringList expected = {"Result"};
  for (int i = 1; i <= 150; ++i) {
    const QString word = QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    words += word + (i % 10 ? QStringLiteral(" ") : QStringLiteral("\t"));
    expected << word;
  }
  expected << "short";
  QString digits;
  for (int i = 0; i < 300; ++i) digits += QStringLiteral("0123456789");
  const struct {
    const char* name;
    QString line;
    bool byWord;  // the words are whole
  } cases[] = {{"words", words, true}, {"one long word", digits, false}};
  QTemporaryDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString pdf = dir.filePath(QString::fromLatin1(c.name) + ".pdf");
    QPrinter printer(QPrinter::HighResolution);
    ToPdf(printer, pdf);
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const TextPrintLayout layout = PrintPlainText("Result\n" + c.line + "\nshort\n", font, printer);
    EXPECT_EQ(layout.pointSize, 8.0);
    EXPECT_TRUE(layout.landscape);
    EXPECT_TRUE(layout.wrapped);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

    const PdfText got = ReadPdf(pdf);
    EXPECT_EQ(got.pages, layout.pages);
    EXPECT_DOUBLE_EQ(got.width, 792);
    std::vector<Word> words = got.words;
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
      if (a.page != b.page) return a.page < b.page;
      if (std::abs(a.yMin - b.yMin) > 1.0) return a.yMin < b.yMin;
      return a.xMin < b.xMin;
    });
    // Rows: each starts at the left margin and ends inside the right one.
    struct Row {
      double left, right;
      qsizetype characters;
    };
    std::vector<Row> rows;
    QStringList printed;
    QString all;
    double y = -1;
    for (const Word& w : words) {
      if (rows.empty() || std::abs(w.yMin - y) > 1.0) rows.push_back({w.xMin, w.xMax, 0});
      y = w.yMin;
      rows.back().right = w.xMax;
      rows.back().characters += w.text.size();
      printed << w.text;
      all += w.text;
    }
    ASSERT_GT(rows.size(), 4u);
    for (const Row& row : rows) {
      EXPECT_NEAR(row.left, 36.0, 1.0);
      EXPECT_LE(row.right, 792 - 36.0);
    }
    if (c.byWord) {
      EXPECT_EQ(printed, expected);
    } else {
      EXPECT_EQ(all, "Result" + c.line + "short");
      // Every row of the long word but its last ends within a column of the right margin.
      const double column = (rows[1].right - rows[1].left) / static_cast<double>(rows[1].characters);
      for (size_t r = 1; r + 2 < rows.size(); ++r) EXPECT_GT(rows[r].right, 792 - 36.0 - column) << r;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QStandardPaths::setTestModeEnabled(true);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
