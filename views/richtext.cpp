#include "views/richtext.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPageLayout>
#include <QPlainTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

#include "platform/core/cp1252.h"
#include "platform/core/textfile.h"
#include "resources/ids.h"
#include "views/resultrename.h"

CRichTextDoc::CRichTextDoc() : CDocument(res::IDR_TEXTTYPE), m_text(std::make_unique<QTextDocument>()) {
  m_text->setDocumentLayout(new QPlainTextDocumentLayout(m_text.get()));
  m_text->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

CRichTextDoc::~CRichTextDoc() = default;

bool CRichTextDoc::OnOpenDocument(const std::string& path) {
  m_strFilePath = path;
  std::string bytes;
  if (!plat::ReadFileBytes(path, bytes)) return false;  // a pipe or a folder is refused, never waited on
  // Result files end their lines with CR LF; a bare CR shows as a break too.
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      text += '\n';
    } else {
      text += bytes[i];
    }
  }
  m_text->setPlainText(QString::fromStdString(plat::Cp1252ToUtf8(text)));
  m_text->setModified(false);
  m_strPathName = path;
  m_title = QFileInfo(QString::fromStdString(plat::Cp1252ToUtf8(path))).fileName();
  return true;
}

bool CRichTextDoc::SaveModified() {
  std::string renamed;
  if (OfferResultRename(m_strFilePath, &renamed)) return true;
  if (!renamed.empty()) {
    // The window stays open on the text under its new name: a later close
    // does not offer to rename it again, nor touch a new result of the old name.
    m_strFilePath = m_strPathName = renamed;
    m_title = QFileInfo(QString::fromStdString(plat::Cp1252ToUtf8(renamed))).fileName();
  }
  return false;
}

CRichTextView::CRichTextView(CRichTextDoc* doc, QWidget* parent) : QPlainTextEdit(parent), m_doc(doc) {
  setDocument(doc->Text());
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(doc->Text()->defaultFont());
}

void CRichTextView::Print(QPrinter& printer) { PrintPlainText(m_doc->Text()->toPlainText(), font(), printer); }

namespace {

QString ExpandTabs(const QString& line) {
  QString out;
  for (QChar c : line) {
    if (c == QLatin1Char('\t'))
      out += QString(8 - out.size() % 8, QLatin1Char(' '));
    else
      out += c;
  }
  return out;
}

// The largest point size, up to the normal one, at which width fits the page
// of the given orientation.
double FittingSize(double widthAt100, QPrinter& printer, QPageLayout::Orientation orientation) {
  QPageLayout layout = printer.pageLayout();
  layout.setOrientation(orientation);
  const double page = layout.paintRect(QPageLayout::Point).width();
  constexpr double kNormal = 10.0;
  if (widthAt100 <= 0) return kNormal;
  // A little room for the rounding of glyph advances at the final size.
  return std::min(kNormal, 100.0 * page / widthAt100 * 0.98);
}

}  // namespace

TextPrintLayout PrintPlainText(const QString& text, const QFont& font, QPrinter& printer) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (QString& line : lines) line = ExpandTabs(line);

  printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
  const QPageLayout::Orientation chosen = printer.pageLayout().orientation();
  const QPageLayout::Orientation other =
      chosen == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;

  // Widths measured in points at 100 points scale with the size.
  QFont measure(font);
  measure.setPointSizeF(100);
  measure.setKerning(false);
  const QFontMetricsF metrics(measure, &printer);
  const double pointsPerPixel = 72.0 / printer.resolution();
  double widest = 0;
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line) * pointsPerPixel);

  TextPrintLayout result;
  constexpr double kSmallest = 8.0;
  double size = FittingSize(widest, printer, chosen);
  QPageLayout::Orientation orientation = chosen;
  if (size < kSmallest) {
    const double turned = FittingSize(widest, printer, other);
    if (turned > size) size = turned, orientation = other;
  }
  result.pointSize = size;
  result.landscape = orientation == QPageLayout::Landscape;

  printer.setPageOrientation(orientation);
  QFont printFont(font);
  printFont.setPointSizeF(size);
  printFont.setKerning(false);
  QPainter painter;
  if (!painter.begin(&printer)) {
    printer.setPageOrientation(chosen);
    return result;
  }
  painter.setFont(printFont);
  const QFontMetricsF lineMetrics(printFont, &printer);
  const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
  const double step = lineMetrics.lineSpacing();
  result.linesPerPage = std::max(1, static_cast<int>(page.height() / step));
  result.pages = std::max<int>(1, (lines.size() + result.linesPerPage - 1) / result.linesPerPage);

  // A page range chosen in the print dialog is honoured.
  const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
  const int to = printer.toPage() > 0 ? std::min(printer.toPage(), result.pages) : result.pages;
  bool first = true;
  for (int p = from; p <= to; ++p) {
    if (!first) printer.newPage();
    first = false;
    const int start = (p - 1) * result.linesPerPage;
    const int end = std::min<int>(lines.size(), start + result.linesPerPage);
    for (int i = start; i < end; ++i)
      painter.drawText(QPointF(0, lineMetrics.ascent() + (i - start) * step), lines[i]);
  }
  painter.end();
  printer.setPageOrientation(chosen);
  return result;
}

CTableFrm::CTableFrm(std::unique_ptr<CDocument> doc, QWidget* view) : m_doc(std::move(doc)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view);
  setWindowTitle(m_doc->Title());
}

CTableFrm::~CTableFrm() {
  // The view shows the document's text: it goes first.
  delete widget();
}

void CTableFrm::closeEvent(QCloseEvent* event) {
  if (!m_doc->SaveModified()) {
    setWindowTitle(m_doc->Title());  // a rename may have stopped half way
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

CTableFrm* OpenTextResult(const std::string& path) {
  auto doc = std::make_unique<CRichTextDoc>();
  if (!doc->OnOpenDocument(path)) return nullptr;
  CRichTextDoc* raw = doc.get();
  auto* view = new CRichTextView(raw);
  return new CTableFrm(std::move(doc), view);
}
