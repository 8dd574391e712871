#include "views/richtext.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPlainTextDocumentLayout>
#include <QPrinter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextLayout>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/core/cp1252.h"
#include "platform/qt/qtcp1252.h"
#include "platform/core/textfile.h"
#include "resources/ids.h"
#include "views/resultrename.h"

CTextLines::~CTextLines() {
  if (m_file) std::fclose(m_file);
}

bool CTextLines::Open(const std::string& path) {
  m_file = plat::OpenRegularFile(path);  // a pipe or a folder is refused, never waited on
  if (!m_file) return false;
  m_starts.assign(1, 0);
  m_tabbed.assign(1, false);
  std::vector<char> chunk(1 << 20);
  long long offset = 0;
  long long columns = 0;
  bool afterCr = false;  // the last byte read was a CR: an LF next belongs to its line end
  size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), m_file)) > 0) {
    for (size_t k = 0; k < n; ++k) {
      const char c = chunk[k];
      if (c == '\n' && afterCr) {
        m_starts.back() = offset + static_cast<long long>(k) + 1;  // CR LF is one line end
      } else if (c == '\n' || c == '\r') {
        m_widest = std::max(m_widest, columns);
        columns = 0;
        m_starts.push_back(offset + static_cast<long long>(k) + 1);
        m_tabbed.push_back(false);
      } else if (c == '\t') {
        columns = (columns / 8 + 1) * 8;
        m_tabbed.back() = true;
      } else {
        ++columns;
      }
      afterCr = c == '\r';
    }
    offset += static_cast<long long>(n);
  }
  m_widest = std::max(m_widest, columns);
  m_size = offset;
  return !std::ferror(m_file);
}

QString CTextLines::Line(int i) const {
  if (i < 0 || i >= Count()) return QString();
  const long long start = m_starts[static_cast<size_t>(i)];
  long long end = i + 1 < Count() ? m_starts[static_cast<size_t>(i) + 1] : m_size;
  std::string bytes(static_cast<size_t>(end - start), '\0');
  const ssize_t got = ::pread(::fileno(m_file), bytes.data(), bytes.size(), start);
  if (got != static_cast<ssize_t>(bytes.size())) return QString();
  while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r')) {
    const bool lf = bytes.back() == '\n';
    bytes.pop_back();
    if (!lf) break;  // a CR ends its line alone
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    break;
  }
  return plat::FromCp1252(bytes);
}

long long CTextLines::TextEnd(int i) const {
  const long long start = m_starts[static_cast<size_t>(i)];
  if (i + 1 >= Count()) return m_size;  // the last line has no end
  long long end = m_starts[static_cast<size_t>(i) + 1];
  char tail[2] = {};
  const long long n = std::min<long long>(2, end - start);
  if (::pread(::fileno(m_file), tail, static_cast<size_t>(n), end - n) != n) return start;
  if (tail[n - 1] == '\n') {
    --end;
    if (n == 2 && tail[0] == '\r') --end;
  } else if (tail[n - 1] == '\r') {
    --end;
  }
  return end;
}

QString CTextLines::Columns(int i, long long first, int columns) const {
  if (i < 0 || i >= Count() || columns <= 0 || first < 0) return QString();
  const int fd = ::fileno(m_file);
  const long long start = m_starts[static_cast<size_t>(i)];
  const long long end = TextEnd(i);
  std::string bytes;
  if (!m_tabbed[static_cast<size_t>(i)]) {
    // One byte a column.
    const long long from = std::min(end, start + first);
    bytes.resize(static_cast<size_t>(std::min<long long>(end - from, columns)));
    if (::pread(fd, bytes.data(), bytes.size(), from) != static_cast<ssize_t>(bytes.size())) return QString();
  } else {
    // Tabs widen the columns: count them from the start of the line, or from
    // where an earlier read of this line began, reading no more than is needed.
    long long at = start, column = 0;
    if (m_resumeLine == i && m_resumeColumn <= first) at = m_resumeByte, column = m_resumeColumn;
    m_resumeLine = i;
    m_resumeByte = at;
    m_resumeColumn = column;
    const long long last = first + columns;
    std::vector<char> chunk(static_cast<size_t>(std::min<long long>(last - column, 1 << 16)));
    bool cut = false;  // a tab cut at the end
    while (!cut && at < end && column < last) {
      // Every byte is a column at least: no more are needed than columns remain.
      const size_t want = static_cast<size_t>(std::min<long long>({end - at, last - column, 1 << 16}));
      const ssize_t n = ::pread(fd, chunk.data(), want, at);
      if (n <= 0) return QString();
      for (ssize_t k = 0; k < n && column < last; ++k) {
        const char c = chunk[static_cast<size_t>(k)];
        if (column <= first) m_resumeByte = at, m_resumeColumn = column;  // the next read, further on, starts here
        const long long next = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
        for (long long col = std::max(column, first); col < std::min(next, last); ++col) bytes += c == '\t' ? ' ' : c;
        if ((cut = next > last)) break;
        column = next;
        ++at;
      }
    }
  }
  return plat::FromCp1252(bytes);
}

long long CRichTextDoc::s_nLargeTextBytes = 4 << 20;
long long CRichTextDoc::s_nLongLineBytes = 10000;

namespace {

// The longest line's length in bytes, line ends left out.
long long LongestLine(const std::string& bytes) {
  long long longest = 0, length = 0;
  for (const char c : bytes) {
    if (c == '\r' || c == '\n') {
      length = 0;
    } else {
      longest = std::max(longest, ++length);
    }
  }
  return longest;
}

}  // namespace

CRichTextDoc::CRichTextDoc() : CDocument(res::IDR_TEXTTYPE), m_text(std::make_unique<QTextDocument>()) {
  m_text->setDocumentLayout(new QPlainTextDocumentLayout(m_text.get()));
  m_text->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

CRichTextDoc::~CRichTextDoc() = default;

bool CRichTextDoc::OnOpenDocument(const std::string& path) {
  m_strFilePath = path;
  struct stat info {};
  std::string bytes;
  bool fromFile =
      ::stat(plat::FsPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > s_nLargeTextBytes;
  if (!fromFile) {
    if (!plat::ReadFileBytes(path, bytes)) return false;  // a pipe or a folder is refused, never waited on
    fromFile = LongestLine(bytes) > s_nLongLineBytes;
  }
  if (fromFile) {
    m_lines = std::make_unique<CTextLines>();
    if (!m_lines->Open(path)) return false;
    m_strPathName = path;
    m_title = QFileInfo(plat::FromCp1252(path)).fileName();
    return true;
  }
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
  m_text->setPlainText(plat::FromCp1252(text));
  m_text->setModified(false);
  m_strPathName = path;
  m_title = QFileInfo(plat::FromCp1252(path)).fileName();
  return true;
}

bool CRichTextDoc::SaveModified() {
  std::string renamed;
  if (OfferResultRename(m_strFilePath, &renamed)) return true;
  if (!renamed.empty()) {
    // The window stays open on the text under its new name: a later close
    // does not offer to rename it again, nor touch a new result of the old name.
    m_strFilePath = m_strPathName = renamed;
    m_title = QFileInfo(plat::FromCp1252(renamed)).fileName();
  }
  return false;
}

bool CPrintInfo::DoPreparePrinting() {
  if (m_bDirect) return true;
  QPrintDialog dialog(m_pPrinter, m_pDialogParent);
  dialog.setMinMax(m_nMinPage, m_nMaxPage);
  return dialog.exec() == QDialog::Accepted;
}

CRichTextView::CRichTextView(CRichTextDoc* doc, QWidget* parent) : QPlainTextEdit(parent), m_doc(doc) {
  PreCreateWindow();
  OnInitialUpdate();
}

bool CRichTextView::PreCreateWindow() {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  return true;
}

void CRichTextView::OnInitialUpdate() {
  setDocument(m_doc->Text());
  setFont(m_doc->Text()->defaultFont());
  OnUpdate();
}

void CRichTextView::OnUpdate() {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void CRichTextView::keyPressEvent(QKeyEvent* event) {
  // A read-only edit passes on the keys it does not use (typing among them),
  // and the child frame and the area would take some for themselves.
  QPlainTextEdit::keyPressEvent(event);
  event->accept();
}

void CRichTextView::Print(QPrinter& printer) { PrintPlainText(m_doc->Text()->toPlainText(), font(), printer); }

void CRichTextView::OnFilePrint(QPrinter& printer, QWidget* dialogParent) {
  CPrintInfo info;
  info.m_pPrinter = &printer;
  info.m_pDialogParent = dialogParent;
  if (OnPreparePrinting(&info)) Print(printer);
}

CLargeTextView::CLargeTextView(CRichTextDoc* doc, QWidget* parent) : QAbstractScrollArea(parent), m_doc(doc) {
  setFont(doc->Text()->defaultFont());
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  UpdateScrollBars();
}

namespace {

// The margin the text view keeps around its text.
constexpr int kMargin = 4;

}  // namespace

int CLargeTextView::FirstVisibleLine() const { return verticalScrollBar()->value(); }

long long CLargeTextView::FirstVisibleColumn() const { return horizontalScrollBar()->value(); }

int CLargeTextView::VisibleColumns() const {
  // The font draws at its fractional advance: a whole-pixel one would count
  // columns the window cannot hold, and the end of a wide line never shows.
  const QString zeros(64, QLatin1Char('0'));
  const qreal advance = std::max<qreal>(0.5, QFontMetricsF(font()).horizontalAdvance(zeros) / zeros.size());
  return std::max(1, static_cast<int>((viewport()->width() - 2 * kMargin) / advance));
}

QString CLargeTextView::VisibleText(int row) const {
  const CTextLines* lines = m_doc->Lines();
  // One column more: the last may show in part.
  return lines ? lines->Columns(FirstVisibleLine() + row, FirstVisibleColumn(), VisibleColumns() + 1) : QString();
}

void CLargeTextView::UpdateScrollBars() {
  const QFontMetrics metrics(font());
  const int visible = std::max(1, (viewport()->height() - 2 * kMargin) / metrics.lineSpacing());
  const int count = m_doc->Lines() ? m_doc->Lines()->Count() : 0;
  verticalScrollBar()->setRange(0, std::max(0, count - visible));
  verticalScrollBar()->setPageStep(visible);
  verticalScrollBar()->setSingleStep(1);
  // In columns, so that a line of any length scrolls to its end.
  const long long widest = m_doc->Lines() ? m_doc->Lines()->WidestColumns() : 0;
  const long long range = std::max<long long>(0, widest - VisibleColumns());
  horizontalScrollBar()->setRange(0, static_cast<int>(std::min<long long>(range, INT_MAX)));
  horizontalScrollBar()->setPageStep(VisibleColumns());
  horizontalScrollBar()->setSingleStep(1);
}

void CLargeTextView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void CLargeTextView::paintEvent(QPaintEvent*) {
  const CTextLines* lines = m_doc->Lines();
  if (!lines) return;
  QPainter painter(viewport());
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::Text));
  const QFontMetrics metrics(font());
  const int step = metrics.lineSpacing();
  int y = kMargin + metrics.ascent();
  for (int row = 0; FirstVisibleLine() + row < lines->Count() && y - metrics.ascent() < viewport()->height();
       ++row, y += step)
    painter.drawText(QPoint(kMargin, y), VisibleText(row));
}

void CLargeTextView::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_Home:
      (control ? verticalScrollBar() : horizontalScrollBar())->triggerAction(QAbstractSlider::SliderToMinimum);
      return;
    case Qt::Key_End:
      (control ? verticalScrollBar() : horizontalScrollBar())->triggerAction(QAbstractSlider::SliderToMaximum);
      return;
    default:
      QAbstractScrollArea::keyPressEvent(event);  // arrows and page keys
      event->accept();  // the rest stop here too, as at the text view
  }
}

void CLargeTextView::Print(QPrinter& printer) {
  const CTextLines* lines = m_doc->Lines();
  if (!lines) return;
  int count = lines->Count();
  if (count > 0 && lines->Columns(count - 1, 0, 1).isEmpty()) --count;  // the empty line after the last line end
  PrintTextLines(
      count, [lines](int i, long long first, int columns) { return lines->Columns(i, first, columns); }, font(),
      printer);
}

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

// The normal size and the smallest legible one, in points.
constexpr double kNormal = 10.0;
constexpr double kSmallest = 8.0;
// Only this many columns of a line are read to measure it: a longer line is
// wider than any page at the smallest size, and wraps.
constexpr int kPiece = 4096;

// The width in points of the page's inside in the given orientation.
double PageWidth(QPrinter& printer, QPageLayout::Orientation orientation) {
  QPageLayout layout = printer.pageLayout();
  layout.setOrientation(orientation);
  return layout.paintRect(QPageLayout::Point).width();
}

// The largest point size, up to the normal one, at which width fits the page
// of the given orientation.
double FittingSize(double widthAt100, QPrinter& printer, QPageLayout::Orientation orientation) {
  if (widthAt100 <= 0) return kNormal;
  // A little room for the rounding of glyph advances at the final size.
  return std::min(kNormal, 100.0 * PageWidth(printer, orientation) / widthAt100 * 0.98);
}

// How many characters of text begin the first row when it is wrapped at width
// pixels as a text control wraps: after a word, or anywhere in a word wider
// than the row; spaces at the break stay on the row.
int RowLength(const QString& text, const QFont& font, QPaintDevice* device, double width) {
  QTextLayout layout(text, font, device);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine row = layout.createLine();
  row.setLineWidth(width);
  layout.endLayout();
  return std::max(1, row.textLength());
}

}  // namespace

TextPrintLayout PrintPlainText(const QString& text, const QFont& font, QPrinter& printer) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  for (QString& line : lines)
    if (line.contains(QLatin1Char('\t'))) line = ExpandTabs(line);
  return PrintTextLines(
      static_cast<int>(lines.size()),
      [&lines](int i, long long first, int columns) { return lines[i].mid(first, columns); }, font, printer);
}

TextPrintLayout PrintTextLines(int count, const TextColumns& columns, const QFont& font, QPrinter& printer) {
  printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
  const QPageLayout::Orientation chosen = printer.pageLayout().orientation();
  const QPageLayout::Orientation other =
      chosen == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;

  // Widths measured in points at 100 points scale with the size. Beyond the
  // width that fits no page at the smallest size a line is not read: it wraps.
  QFont measure(font);
  measure.setPointSizeF(100);
  measure.setKerning(false);
  const QFontMetricsF metrics(measure, &printer);
  const double pointsPerPixel = 72.0 / printer.resolution();
  const double tooWide =
      2 * 100.0 * std::max(PageWidth(printer, chosen), PageWidth(printer, other)) / kSmallest;
  double widest = 0;
  for (int i = 0; i < count; ++i) {
    const QString piece = columns(i, 0, kPiece);
    double width = metrics.horizontalAdvance(piece) * pointsPerPixel;
    if (piece.size() >= kPiece) width = std::max(width, tooWide);
    widest = std::max(widest, width);
  }

  TextPrintLayout result;
  double size = FittingSize(widest, printer, chosen);
  QPageLayout::Orientation orientation = chosen;
  if (size < kSmallest) {
    const double turned = FittingSize(widest, printer, other);
    if (turned > size) size = turned, orientation = other;
  }
  // No smaller than legible: a line wider than the page then goes on in rows.
  result.wrapped = size < kSmallest;
  result.pointSize = std::max(size, kSmallest);
  result.landscape = orientation == QPageLayout::Landscape;

  printer.setPageOrientation(orientation);
  QFont printFont(font);
  printFont.setPointSizeF(result.pointSize);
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

  // A page range chosen in the print dialog is honoured.
  const int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
  const int to = printer.toPage() > 0 ? printer.toPage() : INT_MAX;
  long long row = 0;  // of the whole text
  int started = 0;    // the last page begun
  const auto print = [&](const QString& text) {
    const long long p = row / result.linesPerPage + 1;
    if (p >= from && p <= to) {
      if (started != p) {
        if (started) printer.newPage();
        started = static_cast<int>(p);
      }
      painter.drawText(QPointF(0, lineMetrics.ascent() + (row % result.linesPerPage) * step), text);
    }
    ++row;
  };
  if (!result.wrapped) {
    // Every line fits: one row each, and only the pages asked for are read.
    row = static_cast<long long>(from - 1) * result.linesPerPage;
    const long long last = std::min<long long>(count, static_cast<long long>(to) * result.linesPerPage);
    for (long long i = row; i < last; ++i) print(columns(static_cast<int>(i), 0, kPiece));
    row = count;
  } else {
    // Rows of a page's width, each read as it is printed: a piece of the line
    // twice a row's usual length holds a row whatever its break.
    const double advance = std::max(1.0, lineMetrics.horizontalAdvance(QLatin1Char('0')));
    const int reach = std::min(kPiece, 2 * static_cast<int>(page.width() / advance) + 16);
    for (int i = 0; i < count; ++i) {
      for (long long first = 0;;) {
        const QString piece = columns(i, first, reach);
        if (piece.isEmpty() && first > 0) break;  // the last piece ended the line
        const int length = piece.isEmpty() ? 0 : RowLength(piece, printFont, &printer, page.width());
        print(piece.left(length));
        first += length;
        if (piece.size() < reach && length >= piece.size()) break;
      }
    }
  }
  result.pages = std::max<int>(1, static_cast<int>((row + result.linesPerPage - 1) / result.linesPerPage));
  painter.end();
  printer.setPageOrientation(chosen);
  return result;
}

CTableFrm::CTableFrm(std::unique_ptr<CDocument> doc, QWidget* view) : m_doc(std::move(doc)) {
  PreCreateWindow();
  setWidget(view);
  setWindowTitle(m_doc->Title());
}

bool CTableFrm::PreCreateWindow() {
  setAttribute(Qt::WA_DeleteOnClose);
  return true;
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
  QWidget* view = raw->Lines() ? static_cast<QWidget*>(new CLargeTextView(raw)) : new CRichTextView(raw);
  return new CTableFrm(std::move(doc), view);
}
