/*
 * Colours script text as it is edited. A QSyntaxHighlighter on the editor's document calls
 * ScanLine for each changed block and gives every run the colour of its kind. The keyword and
 * constant lists are kept as space-padded strings, each with a lowercase copy, so a lookup is a
 * substring search for the word with a space on each side. The constructor sets the font, tab
 * stops, colours and lists before it installs the highlighter. FormatAll and FormatLines run the
 * highlighter again with repainting paused.
 */
#include "views/guieditview.h"

#include <QFont>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Every word has a space before and after it, leading and trailing ones included, which the " word
// " search in InList relies on.
const char kKeywords[] =
    " Call Const Dim Do Loop Erase Exit For To Step Next Each Function If Then Else On Error Resume Option Explicit "
    "Private Public Randomize ReDim Rem Select Case Set Sub End While Wend And Eqv Imp Is Mod Not Or Xor ";

const char kConstants[] =
    " Empty False True Nothing Null"
    " vbBlack vbRed vbGreen vbYellow vbBlue vbMagenta vbCyan vbWhite"
    " vbBinaryCompare vbTextCompare"
    " vbGeneralDate vbLongDate vbShortDate vbLongTime vbShortTime"
    " vbSunday vbMonday vbTuesday vbWednesday vbThursday vbFriday vbSaturday vbUseSystemDayOfWeek vbFirstJan1"
    " vbFirstFourDays vbFirstFullWeek"
    " vbOKOnly vbOKCancel vbAbortRetryIgnore vbYesNoCancel vbYesNo vbRetryCancel vbCritical vbQuestion"
    " vbExclamation vbInformation vbDefaultButton1 vbDefaultButton2 vbDefaultButton3 vbDefaultButton4"
    " vbApplicationModal vbSystemModal vbOK vbCancel vbAbort vbRetry vbIgnore vbYes vbNo"
    " vbCr vbCrLf vbFormFeed vbLf vbNewLine vbNullChar vbNullString vbTab vbVerticalTab"
    " vbEmpty vbNull vbInteger vbLong vbSingle vbDouble vbCurrency vbDate vbString vbObject vbError vbBoolean"
    " vbVariant vbDataObject vbDecimal vbByte vbArray ";

// Letters, digits and underscore make up a word, so "vb_x" or "x1" is one word.
bool WordChar(QChar c) { return c.isLetterOrNumber() || c == '_'; }

class Highlighter : public QSyntaxHighlighter {
public:
  // The highlighter is attached to the view's own document, which also becomes its Qt parent.
  Highlighter(CGuiEditView& view) : QSyntaxHighlighter(view.document()), m_view(view) {}

protected:
  void highlightBlock(const QString& text) override {
    // Only coloured runs are set, so plain text keeps the document's default format.
    for (const auto& run : m_view.ScanLine(text)) setFormat(run.start, run.length, m_view.m_colours[run.kind]);
  }

private:
  // Colours and lists are read from the view at each highlighting, so changes to them show after
  // the next FormatAll.
  CGuiEditView& m_view;
};

}  // namespace

CGuiEditView::CGuiEditView(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(10);  // 200 twips
  document()->setDefaultFont(font);
  // A tab stop every 288 twips (0.2 inch).
  setTabStopDistance(288.0 / 1440.0 * logicalDpiX());
  m_colours[Keyword] = QColor(0, 0, 255);
  m_colours[Constant] = QColor(128, 0, 128);
  m_colours[Comment] = QColor(0, 128, 0);
  m_colours[Number] = QColor(255, 0, 0);
  m_colours[String] = QColor(128, 128, 128);
  // The highlighter does not exist yet at this point, so these calls only store the lists and skip
  // FormatAll.
  SetKeywords(kKeywords);
  SetConstants(kConstants);
  // Re-colours the changed lines after each edit, pastes included.
  m_highlighter = new Highlighter(*this);
}

void CGuiEditView::SetKeywords(const QString& list) {
  m_strKeywords = list;
  m_strKeywordsLower = list.toLower();
  // Re-colouring waits until the highlighter exists, since the constructor sets the lists before
  // creating it.
  if (m_highlighter) FormatAll();
}

void CGuiEditView::SetConstants(const QString& list) {
  m_strConstants = list;
  m_strConstantsLower = list.toLower();
  if (m_highlighter) FormatAll();
}

// Example: "DIM" without case sensitivity becomes " dim ", which is found in the lowercase list.
// With case sensitivity, "dim" is not found in " Dim ". An empty word is refused outright rather
// than matched as "  ".
bool CGuiEditView::InList(const QString& word, const QString& lowerList, const QString& list) const {
  if (word.isEmpty()) return false;
  const QString key = ' ' + (m_bCaseSensitive ? word : word.toLower()) + ' ';
  return (m_bCaseSensitive ? list : lowerList).contains(key);
}

bool CGuiEditView::IsKeyword(const QString& word) const { return InList(word, m_strKeywordsLower, m_strKeywords); }

bool CGuiEditView::IsConstant(const QString& word) const {
  return InList(word, m_strConstantsLower, m_strConstants);
}

// Scans left to right, one character class at a time. Strings are tested before the comment
// character, so in x = "a'b" ' note the quote inside the string stays part of the string, and only
// the second one starts the comment.
std::vector<CGuiEditView::Run> CGuiEditView::ScanLine(const QString& line) const {
  std::vector<Run> runs;
  const int n = static_cast<int>(line.size());
  int i = 0;
  while (i < n) {
    const QChar c = line[i];
    if (m_strStringChars.contains(c)) {
      // A string closes only on the same character that opened it.
      int end = line.indexOf(c, i + 1);
      end = end < 0 ? n : end + 1;  // an open string runs to the end of the line
      runs.push_back({i, end - i, String});
      i = end;
    } else if (c == m_chComment) {
      runs.push_back({i, n - i, Comment});
      break;
    } else if (c.isDigit()) {
      int end = i;
      while (end < n && (line[end].isDigit() || line[end] == '.')) ++end;
      runs.push_back({i, end - i, Number});
      i = end;
    } else if (WordChar(c)) {
      int end = i;
      while (end < n && WordChar(line[end])) ++end;
      const QString word = line.mid(i, end - i);
      // Only a whole word matches: "Remark" is not "rem", but "REM" is unless case-sensitive, and
      // the rest of the line becomes a comment.
      if (QString::compare(word, m_strCommentKeyword, m_bCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
        runs.push_back({i, n - i, Comment});
        break;
      }
      // Keywords are checked before constants, so a word in both lists is coloured as a keyword. A
      // word in neither gets no run.
      if (IsKeyword(word))
        runs.push_back({i, end - i, Keyword});
      else if (IsConstant(word))
        runs.push_back({i, end - i, Constant});
      i = end;
    } else {
      // Spaces, operators and other characters are skipped without a run.
      ++i;
    }
  }
  return runs;
}

void CGuiEditView::FormatAll() {
  // Repainting is paused so the view is not redrawn block by block.
  setUpdatesEnabled(false);
  m_highlighter->rehighlight();
  setUpdatesEnabled(true);
}

void CGuiEditView::FormatLines(int first, int last) {
  setUpdatesEnabled(false);
  // A negative first starts at 0. The loop stops at the first missing block, so a last past the
  // end is harmless, and last < first does nothing.
  for (int i = std::max(first, 0); i <= last; ++i) {
    const QTextBlock block = document()->findBlockByNumber(i);
    if (!block.isValid()) break;
    m_highlighter->rehighlightBlock(block);
  }
  setUpdatesEnabled(true);
}
