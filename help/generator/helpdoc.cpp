// Turns one help source (Markdown) into a PDF with Qt's own text layout and
// PDF writer. Every top-level heading after the first starts a new page; a
// footer carries the document's title and the page number.
//
//   vardo_helpdoc SOURCE.md OUTPUT.pdf "Title" [PAGES]
//
// With PAGES the document must come out at exactly that many pages (the extra
// pages are opened by page number, so a subject that spills over would put the
// next one on the wrong page); otherwise the build fails.
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSet>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <cstdio>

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
  const QString text = QString::fromUtf8(source.readAll());

  // Written beside the target and renamed over it: a failed build leaves no half PDF.
  QSaveFile out(args[2]);
  if (!out.open(QIODevice::WriteOnly)) return Fail("cannot write " + args[2]);
  int pages = 0;
  {
    QPdfWriter writer(&out);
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
    for (;;) {
      doc.clear();
      doc.documentLayout()->setPaintDevice(&writer);
      doc.setDefaultFont(font);
      doc.setDocumentMargin(0);
      doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
      Style(doc, breakBefore);
      doc.setPageSize(body);
      const int orphan = OrphanHeading(doc);
      if (orphan < 0 || breakBefore.contains(orphan)) break;
      breakBefore.insert(orphan);
    }
    pages = doc.pageCount();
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
  if (!out.commit()) return Fail("cannot write " + args[2]);
  std::printf("%s: %d pages\n", qPrintable(args[2]), pages);
  return 0;
}
