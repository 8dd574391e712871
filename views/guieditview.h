// An editor view that colours a BASIC-like script as it is typed: keywords,
// named constants, comments, numbers and string literals. Available to
// callers; no document opens it.
#pragma once

#include <QColor>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextEdit>

#include <vector>

class CGuiEditView;

class CGuiEditView : public QTextEdit {
  Q_OBJECT
public:
  enum Kind { Keyword, Constant, Comment, Number, String, KindCount };
  struct Run {
    int start, length;
    Kind kind;
  };
  static constexpr int kPrintMarginTwips = 720;

  explicit CGuiEditView(QWidget* parent = nullptr);

  // The coloured runs of one line of text (runs of plain text are left out).
  std::vector<Run> ScanLine(const QString& line) const;
  bool IsKeyword(const QString& word) const;
  bool IsConstant(const QString& word) const;
  // Colours the whole text, or the lines first to last (0-based).
  void FormatAll();
  void FormatLines(int first, int last);

  void SetKeywords(const QString& list);
  void SetConstants(const QString& list);
  void SetCaseSensitive(bool sensitive) { m_bCaseSensitive = sensitive; }

  bool m_bCaseSensitive = false;
  bool m_bChangeCase = false;  // stored for callers; the colouring does not change text
  QString m_strStringChars = "\"";
  QChar m_chComment = '\'';
  QString m_strCommentKeyword = "rem";
  QColor m_colours[KindCount];

private:
  bool InList(const QString& word, const QString& lowerList, const QString& list) const;

  QString m_strKeywords, m_strKeywordsLower;
  QString m_strConstants, m_strConstantsLower;
  QSyntaxHighlighter* m_highlighter = nullptr;
};
