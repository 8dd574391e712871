// Turns one help source (Markdown) into a PDF with Qt's own text layout and
// PDF writer. Every top-level heading after the first starts a new page; a
// footer carries the document's title and the page number.
//
//   vardo_helpdoc SOURCE.md OUTPUT.pdf "Title" [PAGES]
//
// With PAGES the document must come out at exactly that many pages (the extra
// pages are opened by page number, so a subject that spills over would put the
// next one on the wrong page); otherwise the build fails.
//
// Every heading becomes an entry of the PDF's outline. A section headed
// "Contents" gets its list replaced by one line for each heading after it
// (chapters and their sections) with its page number, each line a link to
// its heading.
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>

#include "help/generator/pdfnavigation.h"

namespace {

int Fail(const QString& text) {
  std::fprintf(stderr, "vardo_helpdoc: %s\n", qPrintable(text));
  return 1;
}

void SetFont(QTextCursor& cursor, qreal points, bool bold) {
  QTextCharFormat f;
  f.setFontPointSize(points);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  cursor.mergeCharFormat(f);
}

// Headings: a page break before each top-level one after the first, fixed
// sizes and room above; tables: thin ruled cells across the page width.
void Style(QTextDocument& doc, const QSet<int>& breakBefore) {
  bool firstTop = true;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level == 0) continue;
    QTextCursor cursor(block);
    QTextBlockFormat bf = block.blockFormat();
    if (breakBefore.contains(block.blockNumber())) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (level == 1) {
      if (!firstTop) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      firstTop = false;
      bf.setBottomMargin(10);
    } else {
      bf.setTopMargin(level == 2 ? 14 : 10);
      bf.setBottomMargin(4);
    }
    cursor.setBlockFormat(bf);
    cursor.select(QTextCursor::BlockUnderCursor);
    SetFont(cursor, level == 1 ? 17 : level == 2 ? 13 : 11, true);
  }
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    QTextTableFormat tf = table->format();
    tf.setBorder(0.5);
    tf.setBorderBrush(QColor(120, 120, 120));
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderCollapse(true);
    tf.setCellSpacing(0);
    tf.setCellPadding(3);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setColumnWidthConstraints({});
    table->setFormat(tf);
    for (int c = 0; c < table->columns(); ++c) {
      QTextCursor head = table->cellAt(0, c).firstCursorPosition();
      head.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      SetFont(head, 9.5, true);
      QTextCharFormat shade = table->cellAt(0, c).format();
      shade.setBackground(QColor(230, 234, 240));
      table->cellAt(0, c).setFormat(shade);
    }
  }
}

// The first heading left alone at the foot of a page, its text on the next;
// -1 when there is none.
int OrphanHeading(const QTextDocument& doc) {
  const qreal pageHeight = doc.pageSize().height();
  // The page of a block's first line (a block's own top may stay on the page before).
  const auto page = [&](const QTextBlock& b) {
    qreal y = doc.documentLayout()->blockBoundingRect(b).top();
    if (b.layout() && b.layout()->lineCount() > 0) y += b.layout()->lineAt(0).rect().bottom();
    return static_cast<int>(y / pageHeight);
  };
  for (QTextBlock block = doc.begin(); block.isValid() && block.next().isValid(); block = block.next()) {
    if (block.blockFormat().headingLevel() < 2) continue;
    // Over a table, the heading goes with the table's header and first row.
    QTextBlock text = block.next();
    if (QTextTable* table = QTextCursor(text).currentTable(); table && table->rows() > 1)
      text = table->cellAt(1, 0).firstCursorPosition().block();
    if (page(block) != page(text)) return block.blockNumber();
  }
  return -1;
}

struct Heading {
  int level = 0;
  QString title;
};

QVector<Heading> Headings(const QTextDocument& doc) {
  QVector<Heading> headings;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (const int level = b.blockFormat().headingLevel(); level > 0) headings.push_back({level, b.text().trimmed()});
  return headings;
}

bool IsContentsHeading(const QString& markdownLine) {
  static const QRegularExpression heading(QStringLiteral(R"(^#{1,6}\s+Contents\s*$)"));
  return heading.match(markdownLine).hasMatch();
}

// The source without the hand-written list under the "Contents" heading: the
// generated lines take its place.
QString WithoutContentsList(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  static const QRegularExpression item(QStringLiteral(R"(^\s*(\d+[.)]|[-*+])\s)"));
  for (int i = 0; i < lines.size(); ++i) {
    if (!IsContentsHeading(lines[i])) continue;
    int k = i + 1;
    while (k < lines.size() && lines[k].trimmed().isEmpty()) ++k;
    while (k < lines.size() && item.match(lines[k]).hasMatch()) lines.removeAt(k);
    break;
  }
  return lines.join(QLatin1Char('\n'));
}

// One line per heading after "Contents" (its sections indented under their
// chapter), the page number at the right edge. Returns, for each line made,
// its block number and the index of its heading; nothing without such a section.
QVector<QPair<int, int>> FillContents(QTextDocument& doc, const QVector<int>& pages, qreal width) {
  QVector<QPair<int, int>> lines;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal tabScale =
      doc.documentLayout()->paintDevice()->logicalDpiY() / (screen ? screen->logicalDotsPerInchY() : 96.0);
  QTextBlock contents;
  int index = 0, first = -1;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    if (b.blockFormat().headingLevel() == 0) continue;
    if (!contents.isValid() && b.text().trimmed() == QLatin1String("Contents")) {
      contents = b;
      first = index + 1;
    }
    ++index;
  }
  if (!contents.isValid()) return lines;
  const QVector<Heading> headings = Headings(doc);
  QTextCursor cursor(contents);
  cursor.movePosition(QTextCursor::EndOfBlock);
  // Chapters are the highest headings after the contents; their sections the next level.
  int chapterLevel = 0;
  for (int i = first; i < headings.size(); ++i) chapterLevel = chapterLevel ? std::min(chapterLevel, headings[i].level) : headings[i].level;
  bool inChapter = false;
  for (int i = first; i < headings.size(); ++i) {
    if (headings[i].level > chapterLevel + 1) continue;
    const bool chapter = headings[i].level == chapterLevel;
    inChapter = inChapter || chapter;
    const bool indented = !chapter && inChapter;
    QTextBlockFormat bf;
    bf.setLeftMargin(indented ? width * 0.04 : 0);
    bf.setTopMargin(chapter ? width * 0.008 : 0);
    // Tab positions count in screen pixels, scaled to the device by the layout.
    bf.setTabPositions({QTextOption::Tab((width - bf.leftMargin()) / tabScale - 1, QTextOption::RightTab)});
    QTextCharFormat cf;
    cf.setFontWeight(chapter ? QFont::Bold : QFont::Normal);
    cursor.insertBlock(bf, cf);
    cursor.insertText(headings[i].title + QLatin1Char('\t') + QString::number(i < pages.size() ? pages[i] : 0));
    lines.push_back({cursor.block().blockNumber(), i});
  }
  return lines;
}

// Where a block's first line lies: its page and its top on that page, in the
// document's units.
QPair<int, QRectF> PlaceOf(const QTextDocument& doc, const QTextBlock& b) {
  const qreal pageHeight = doc.pageSize().height();
  QRectF r = doc.documentLayout()->blockBoundingRect(b);
  if (b.layout() && b.layout()->lineCount() > 0) {
    const QTextLine line = b.layout()->lineAt(0);
    r = QRectF(r.left(), r.top() + line.y(), r.width(), line.height());
  }
  const int page = static_cast<int>(r.bottom() / pageHeight);
  return {page, r.translated(0, -page * pageHeight)};
}

}  // namespace

int main(int argc, char** argv) {
  // Fonts need a GUI application; no display is needed to write a PDF.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() != 4 && args.size() != 5) return Fail("usage: vardo_helpdoc SOURCE.md OUTPUT.pdf TITLE [PAGES]");
  const QString title = args[3];
  int wantedPages = 0;
  if (args.size() == 5) {
    bool ok = false;
    wantedPages = args[4].toInt(&ok);
    if (!ok || wantedPages < 1) return Fail("PAGES must be a positive number");
  }

  QFile source(args[1]);
  if (!source.open(QIODevice::ReadOnly)) return Fail("cannot read " + args[1]);
  const QString text = WithoutContentsList(QString::fromUtf8(source.readAll()));

  QBuffer written;
  written.open(QIODevice::WriteOnly);
  int pages = 0;
  QVector<helpdoc::OutlineEntry> outline;
  QVector<helpdoc::PageLinkArea> links;
  {
    QPdfWriter writer(&written);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 16, 20, 14), QPageLayout::Millimeter));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("VARDO help build"));

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    const qreal footer = writer.resolution() * 0.35;  // a little over a line of the footer font
    const QSizeF body(writer.width(), writer.height() - footer);
    // Laid out afresh for every heading that must move to the next page: Qt's
    // layout does not take a page break added to a laid-out document reliably.
    QTextDocument doc;
    QSet<int> breakBefore;
    QVector<int> headingPages;  // 1-based, as the contents show them
    QVector<QPair<int, int>> contentsLines;
    // Laid out again until the page numbers the contents show are the pages
    // the headings come out on.
    for (int round = 0;; ++round) {
      for (;;) {
        doc.clear();
        doc.documentLayout()->setPaintDevice(&writer);
        doc.setDefaultFont(font);
        doc.setDocumentMargin(0);
        doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
        contentsLines = FillContents(doc, headingPages, body.width());
        Style(doc, breakBefore);
        doc.setPageSize(body);
        const int orphan = OrphanHeading(doc);
        if (orphan < 0 || breakBefore.contains(orphan)) break;
        breakBefore.insert(orphan);
      }
      QVector<int> found;
      for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() > 0) found.push_back(PlaceOf(doc, b).first + 1);
      if (found == headingPages || contentsLines.isEmpty()) {
        headingPages = found;
        break;
      }
      if (round == 5) return Fail("the contents' page numbers do not settle");
      headingPages = found;
    }
    pages = doc.pageCount();

    // Document units to PDF points, origin at the page's bottom left.
    const QRectF paper = writer.pageLayout().fullRect(QPageLayout::Point);
    const QRectF paint = writer.pageLayout().paintRect(QPageLayout::Point);
    const qreal scale = 72.0 / writer.resolution();
    const auto toPdf = [&](const QRectF& r) {
      return QRectF(QPointF(paint.left() + r.left() * scale, paper.height() - paint.top() - r.bottom() * scale),
                    QPointF(paint.left() + r.right() * scale, paper.height() - paint.top() - r.top() * scale));
    };
    QVector<helpdoc::Destination> headingPlaces;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
      if (b.blockFormat().headingLevel() == 0) continue;
      const auto [page, r] = PlaceOf(doc, b);
      // A little above the heading's line, at the page's left edge.
      headingPlaces.push_back({page, QPointF(0, std::min(paper.height(), toPdf(r).bottom() + 6))});
      outline.push_back({b.blockFormat().headingLevel(), b.text().trimmed(), headingPlaces.back()});
    }
    for (const auto& [block, heading] : contentsLines) {
      const auto [page, r] = PlaceOf(doc, doc.findBlockByNumber(block));
      links.push_back({page, toPdf(QRectF(0, r.top(), body.width(), r.height())), headingPlaces[heading]});
    }
    if (wantedPages && pages != wantedPages)
      return Fail(QStringLiteral("%1 comes out at %2 pages instead of %3").arg(args[1]).arg(pages).arg(wantedPages));

    QPainter painter(&writer);
    QFont footerFont(font);
    footerFont.setPointSizeF(8);
    for (int page = 0; page < pages; ++page) {
      if (page > 0) writer.newPage();
      painter.save();
      painter.translate(0, -page * body.height());
      doc.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
      painter.restore();
      painter.setFont(footerFont);
      painter.setPen(QColor(90, 90, 90));
      const QRectF foot(0, body.height(), body.width(), footer);
      painter.drawText(foot, Qt::AlignLeft | Qt::AlignBottom, title);
      painter.drawText(foot, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
    }
    if (!painter.end()) return Fail("cannot finish " + args[2]);
  }
  QString why;
  const QByteArray pdf = helpdoc::AddNavigation(written.data(), outline, links, &why);
  if (pdf.isEmpty()) return Fail(QStringLiteral("cannot add the outline to %1: %2").arg(args[2], why));
  // Written beside the target and renamed over it: a failed build leaves no half PDF.
  QSaveFile out(args[2]);
  if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit())
    return Fail("cannot write " + args[2]);
  std::printf("%s: %d pages\n", qPrintable(args[2]), pages);
  return 0;
}
