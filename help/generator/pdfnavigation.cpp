/*
 * Adds an outline and page links to a finished PDF as an incremental update, leaving the original
 * bytes in place and appending only new ones. Parse reads the trailer and the classic
 * cross-reference table to find each object's offset; Body and RefIn then walk from the catalog to
 * the page tree and to each page's annotation array. AddNavigation writes the outline entries and
 * link annotations as new objects, writes new versions of the catalog and of each touched
 * annotation array under their old numbers, and closes with an xref section and a trailer whose
 * /Prev names the old table. On any failure it returns an empty array and puts the reason in
 * error.
 */
#include "help/generator/pdfnavigation.h"

#include <QMap>
#include <QRegularExpression>

namespace helpdoc {

namespace {

// Fixed notation with two decimals, so 12.345 becomes "12.35" and no exponent form is ever
// written.
QByteArray Number(qreal v) { return QByteArray::number(v, 'f', 2); }

// An indirect reference with generation 0, e.g. 12 gives "12 0 R"; every object this code refers
// to or writes is taken to be of generation 0.
QByteArray Ref(int object) { return QByteArray::number(object) + " 0 R"; }

// A text string in UTF-16 with its byte-order mark, written in hex.
QByteArray TextString(const QString& text) {
  // Each UTF-16 code unit becomes four upper-case hex digits, e.g. "Ä" (U+00C4) gives
  // "<FEFF00C4>"; a character beyond U+FFFF comes out as its two surrogate units, since a QString
  // is walked by code unit.
  QByteArray hex = "<FEFF";
  for (const QChar c : text) hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
  return hex + ">";
}

struct Parsed {
  QMap<int, qsizetype> offsets;  // object number -> byte offset, from the cross-reference table
  qsizetype startXref = -1;
  int size = 0;
  int root = 0;
  int info = 0;
};

// Reads the offset after the last "startxref" from the next 40 bytes. Each subsection header
// "first count" is followed by count entries; only in-use ("n") entries are stored, and free ones
// still advance the object number. The trailer dictionary lies between "trailer" and startxref. A
// missing /Info leaves info at 0, which later means none; a missing /Size or /Root fails.
bool Parse(const QByteArray& pdf, Parsed* out) {
  const qsizetype at = pdf.lastIndexOf("startxref");
  if (at < 0) return false;
  static const QRegularExpression number(QStringLiteral(R"(startxref\s+(\d+))"));
  const auto start = number.match(QString::fromLatin1(pdf.mid(at, 40)));
  if (!start.hasMatch()) return false;
  out->startXref = start.captured(1).toLongLong();
  // A cross-reference stream has no "xref" keyword here, so such files are refused.
  if (!pdf.mid(out->startXref, 4).startsWith("xref")) return false;  // a table, not a stream
  const qsizetype trailer = pdf.indexOf("trailer", out->startXref);
  if (trailer < 0) return false;
  const QString table = QString::fromLatin1(pdf.mid(out->startXref + 4, trailer - out->startXref - 4));
  static const QRegularExpression section(QStringLiteral(R"((\d+)\s+(\d+)\s*\n)"));
  static const QRegularExpression entry(QStringLiteral(R"((\d{10}) (\d{5}) ([nf]))"));
  qsizetype pos = 0;
  for (;;) {
    const auto head = section.match(table, pos);
    if (!head.hasMatch()) break;
    int object = head.captured(1).toInt();
    const int count = head.captured(2).toInt();
    pos = head.capturedEnd();
    for (int k = 0; k < count; ++k, ++object) {
      const auto e = entry.match(table, pos);
      if (!e.hasMatch()) return false;
      // The object number rises by one per entry from the subsection's first number, e.g. header
      // "3 2" covers objects 3 and 4.
      if (e.captured(3) == QLatin1String("n")) out->offsets[object] = e.captured(1).toLongLong();
      pos = e.capturedEnd();
    }
  }
  const QString dict = QString::fromLatin1(pdf.mid(trailer, at - trailer));
  static const QRegularExpression size(QStringLiteral(R"(/Size\s+(\d+))"));
  static const QRegularExpression root(QStringLiteral(R"(/Root\s+(\d+)\s+0\s+R)"));
  static const QRegularExpression info(QStringLiteral(R"(/Info\s+(\d+)\s+0\s+R)"));
  out->size = size.match(dict).captured(1).toInt();
  out->root = root.match(dict).captured(1).toInt();
  out->info = info.match(dict).captured(1).toInt();
  return out->size > 0 && out->root > 0;
}

// The body of an object, between "N 0 obj" and "endobj".
QByteArray Body(const QByteArray& pdf, const Parsed& parsed, int object) {
  // Empty when the object has no in-use offset or the bytes there do not begin with "N 0 obj"; the
  // body ends at the first "endobj" after that offset.
  const qsizetype at = parsed.offsets.value(object, -1);
  if (at < 0) return {};
  const QByteArray head = QByteArray::number(object) + " 0 obj";
  if (!pdf.mid(at, head.size()).startsWith(head)) return {};
  const qsizetype end = pdf.indexOf("endobj", at);
  if (end < 0) return {};
  return pdf.mid(at + head.size(), end - at - head.size()).trimmed();
}

// The number N of the first "key N 0 R" in the body, or 0 when there is none, including when the
// key's value is written inline rather than as a reference.
int RefIn(const QByteArray& body, const char* key) {
  const QRegularExpression ref(QStringLiteral(R"(%1\s+(\d+)\s+0\s+R)").arg(QRegularExpression::escape(QLatin1String(key))));
  const auto m = ref.match(QString::fromLatin1(body));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// to.page is an index into pages, which AddNavigation checks before any call; /XYZ with a null
// zoom leaves the viewer's zoom as it is.
QByteArray DestArray(const QVector<int>& pages, const Destination& to) {
  return "[" + Ref(pages[to.page]) + " /XYZ " + Number(to.at.x()) + " " + Number(to.at.y()) + " null]";
}

}  // namespace

QByteArray AddNavigation(const QByteArray& pdf, const QVector<OutlineEntry>& outline,
                         const QVector<PageLinkArea>& links, QString* error) {
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return QByteArray();
  };
  Parsed parsed;
  if (!Parse(pdf, &parsed)) return fail(QStringLiteral("its cross-reference table cannot be read"));
  const QByteArray catalog = Body(pdf, parsed, parsed.root);
  const int pagesObject = RefIn(catalog, "/Pages");
  const QByteArray pagesBody = Body(pdf, parsed, pagesObject);
  const qsizetype kidsAt = pagesBody.indexOf("/Kids");
  if (!catalog.startsWith("<<") || kidsAt < 0) return fail(QStringLiteral("its page tree cannot be read"));
  QVector<int> pages;
  static const QRegularExpression kid(QStringLiteral(R"((\d+)\s+0\s+R)"));
  // The kids are read from /Kids up to the next ']'; pages[i] is then taken as the i-th page,
  // which holds only while the page tree is one level deep.
  const QString kids = QString::fromLatin1(pagesBody.mid(kidsAt, pagesBody.indexOf(']', kidsAt) - kidsAt));
  for (auto it = kid.globalMatch(kids); it.hasNext();) pages.push_back(it.next().captured(1).toInt());
  for (const OutlineEntry& e : outline)
    if (e.to.page < 0 || e.to.page >= pages.size()) return fail(QStringLiteral("an outline entry lies beyond the pages"));
  for (const PageLinkArea& l : links)
    if (l.page < 0 || l.page >= pages.size() || l.to.page < 0 || l.to.page >= pages.size())
      return fail(QStringLiteral("a link lies beyond the pages"));

  QByteArray update = "\n";
  QMap<int, qsizetype> written;  // object -> offset in the whole file
  // New objects are numbered from the old /Size upward, so they never share a number with an
  // existing object; the catalog and annotation arrays keep their old numbers, so their new
  // versions replace the old ones.
  int next = parsed.size;
  const auto write = [&](int object, const QByteArray& body) {
    // The offset counts from the start of the whole file, because the update is appended after
    // pdf.
    written[object] = pdf.size() + update.size();
    update += QByteArray::number(object) + " 0 obj\n" + body + "\nendobj\n";
  };

  // The outline: parent, first and last child, neighbours; every entry open.
  const int root = outline.isEmpty() ? 0 : next++;
  // Indices into outline, -1 for none; below counts all descendants of an entry, not only its
  // children.
  QVector<int> ids(outline.size()), parent(outline.size(), -1), prev(outline.size(), -1), nextSibling(outline.size(), -1),
      first(outline.size(), -1), last(outline.size(), -1), below(outline.size(), 0);
  int rootFirst = -1, rootLast = -1;
  {
    QVector<int> open;  // the chain of entries the next one may nest under
    for (int i = 0; i < outline.size(); ++i) {
      ids[i] = next++;
      while (!open.isEmpty() && outline[open.back()].level >= outline[i].level) open.pop_back();
      parent[i] = open.isEmpty() ? -1 : open.back();
      int& lastOf = parent[i] < 0 ? rootLast : last[parent[i]];
      int& firstOf = parent[i] < 0 ? rootFirst : first[parent[i]];
      if (lastOf >= 0) {
        nextSibling[lastOf] = i;
        prev[i] = lastOf;
      } else {
        firstOf = i;
      }
      lastOf = i;
      // Every ancestor counts the new entry, which makes each open item's /Count its total number
      // of descendants.
      for (int p = parent[i]; p >= 0; p = parent[p]) ++below[p];
      open.push_back(i);
    }
  }
  if (root) {
    write(root, "<<\n/Type /Outlines\n/First " + Ref(ids[rootFirst]) + "\n/Last " + Ref(ids[rootLast]) + "\n/Count " +
                    QByteArray::number(outline.size()) + "\n>>");
    for (int i = 0; i < outline.size(); ++i) {
      QByteArray body = "<<\n/Title " + TextString(outline[i].title) + "\n/Parent " +
                        Ref(parent[i] < 0 ? root : ids[parent[i]]) + "\n/Dest " + DestArray(pages, outline[i].to);
      if (prev[i] >= 0) body += "\n/Prev " + Ref(ids[prev[i]]);
      if (nextSibling[i] >= 0) body += "\n/Next " + Ref(ids[nextSibling[i]]);
      if (first[i] >= 0)
        body += "\n/First " + Ref(ids[first[i]]) + "\n/Last " + Ref(ids[last[i]]) + "\n/Count " + QByteArray::number(below[i]);
      write(ids[i], body + "\n>>");
    }
    // The catalog again, naming the outline and opening the document with it shown.
    write(parsed.root, "<<" + QByteArray("\n/Outlines ") + Ref(root) + "\n/PageMode /UseOutlines" + catalog.mid(2));
  }

  // The links, added to their page's annotation array.
  QMap<int, QByteArray> added;  // page -> references of its new annotations
  for (const PageLinkArea& l : links) {
    const int id = next++;
    write(id, "<<\n/Type /Annot\n/Subtype /Link\n/Rect [" + Number(l.rect.left()) + " " + Number(l.rect.top()) + " " +
                  Number(l.rect.right()) + " " + Number(l.rect.bottom()) + "]\n/Border [0 0 0]\n/Dest " +
                  DestArray(pages, l.to) + "\n>>");
    // References are gathered per page index; QMap keeps the pages in ascending order.
    added[l.page] += " " + Ref(id);
  }
  for (auto it = added.cbegin(); it != added.cend(); ++it) {
    // A page takes links only when its /Annots is a reference to a separate array object; that
    // array is written again as its old content followed by the new references.
    const int array = RefIn(Body(pdf, parsed, pages[it.key()]), "/Annots");
    const QByteArray existing = Body(pdf, parsed, array);
    if (!array || !existing.startsWith('[') || !existing.endsWith(']'))
      return fail(QStringLiteral("page %1 has no annotation array of its own").arg(it.key() + 1));
    // E.g. "[5 0 R]" with one new link numbered 12 becomes "[5 0 R 12 0 R ]".
    write(array, existing.chopped(1).trimmed() + it.value() + " ]");
  }
  // With no outline entries and no links nothing was written, and the input comes back unchanged.
  if (written.isEmpty()) return pdf;

  // A cross-reference section for the objects written, then the trailer.
  const qsizetype xref = pdf.size() + update.size();
  update += "xref\n";
  for (auto it = written.cbegin(); it != written.cend();) {
    auto run = it;
    int count = 0;
    while (run != written.cend() && run.key() == it.key() + count) ++run, ++count;
    update += QByteArray::number(it.key()) + " " + QByteArray::number(count) + "\n";
    // Each entry is a 10-digit offset, generation 00000 and "n", with a space before the newline
    // so that the entry is 20 bytes.
    for (; it != run; ++it) update += QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
  }
  // /Size is one past the highest number used; /Prev points readers at the old table, so the
  // objects left unchanged are still found.
  update += "trailer\n<<\n/Size " + QByteArray::number(next) + "\n/Root " + Ref(parsed.root);
  if (parsed.info) update += "\n/Info " + Ref(parsed.info);
  update += "\n/Prev " + QByteArray::number(parsed.startXref) + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf + update;
}

}  // namespace helpdoc
