// Adds an outline (bookmarks) and links within the document to a PDF written
// by Qt's PDF writer, as an incremental update appended to the file: the
// objects Qt wrote stay as they are, the catalog and the pages' annotation
// arrays are given again with the additions.
#pragma once

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

namespace helpdoc {

// A place in the document: a page (0-based) and a point on it in PDF points,
// origin at the page's bottom left.
struct Destination {
  int page = 0;
  QPointF at;
};

struct OutlineEntry {
  int level = 1;  // 1 top; deeper levels nest under the entry before them
  QString title;
  Destination to;
};

struct PageLinkArea {
  int page = 0;
  QRectF rect;  // PDF points, origin at the page's bottom left
  Destination to;
};

// The PDF with the outline and the links added; empty with the reason in
// error when the PDF is not laid out as Qt writes it.
QByteArray AddNavigation(const QByteArray& pdf, const QVector<OutlineEntry>& outline,
                         const QVector<PageLinkArea>& links, QString* error);

}  // namespace helpdoc
