// Text results printed to PDF and read back with pdftotext: every word of the
// result is on a page, inside half-inch margins.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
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

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QStandardPaths::setTestModeEnabled(true);
  QGuiApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
