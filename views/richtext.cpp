#include "views/richtext.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPlainTextDocumentLayout>
#include <QPrinter>
#include <QTextDocument>

#include <fstream>
#include <iterator>

#include "platform/core/cp1252.h"
#include "resources/ids.h"
#include "views/resultrename.h"

CRichTextDoc::CRichTextDoc() : CDocument(res::IDR_TEXTTYPE), m_text(std::make_unique<QTextDocument>()) {
  m_text->setDocumentLayout(new QPlainTextDocumentLayout(m_text.get()));
  m_text->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

CRichTextDoc::~CRichTextDoc() = default;

bool CRichTextDoc::OnOpenDocument(const std::string& path) {
  m_strFilePath = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return false;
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

bool CRichTextDoc::SaveModified() { return OfferResultRename(m_strFilePath) != 0; }

CRichTextView::CRichTextView(CRichTextDoc* doc, QWidget* parent) : QPlainTextEdit(parent), m_doc(doc) {
  setDocument(doc->Text());
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setFont(doc->Text()->defaultFont());
}

void CRichTextView::Print(QPrinter& printer) {
  printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
  print(&printer);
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
