/*
 * Implements the element and list declared in the header: the constructor and loader keep the
 * rectangle normalised, storing and loading walk the same fixed field order, and drawing places
 * text by line. The list stores its own element fields first, then a count and each child in turn.
 */
#include "views/tabtext.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <limits>

CTabText::CTabText(int x, int y, int right, int bottom, const QString& text, QRgb colour)
    : m_colour(colour), m_x(x), m_y(y), m_text(text) {
  // Corners may come in any order; for example, x=50 and right=10 give left 10 and right 50.
  m_rect.setCoords(std::min(x, right), std::min(y, bottom), std::max(x, right), std::max(y, bottom));
}

bool CTabText::Serialize(QDataStream& ar, bool storing) {
  // The byte order stays set on the stream, so the list's count and later data are little-endian
  // too.
  ar.setByteOrder(QDataStream::LittleEndian);
  if (storing) {
    ar << quint32(m_colour) << qint32(m_rect.left()) << qint32(m_rect.top()) << qint32(m_rect.right())
       << qint32(m_rect.bottom()) << qint16(m_nPenWidth) << qint32(m_x) << qint32(m_y) << m_text;
    return ar.status() == QDataStream::Ok;
  }
  quint32 colour = 0;
  qint32 l = 0, t = 0, r = 0, b = 0, x = 0, y = 0;
  qint16 pen = 0;
  QString text;
  // Fields are read into locals, so a failed read leaves the members unchanged.
  ar >> colour >> l >> t >> r >> b >> pen >> x >> y >> text;
  if (ar.status() != QDataStream::Ok) return false;
  m_colour = colour;
  m_rect.setCoords(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
  m_nPenWidth = pen;
  m_x = x;
  m_y = y;
  m_text = text;
  return true;
}

void CTabText::Draw(QPainter& dc, int line) const {
  const QPen oldPen = dc.pen();
  dc.setPen(QPen(QColor::fromRgb(m_colour), m_nPenWidth, Qt::SolidLine));  // also the text colour
  dc.drawText(QPoint(m_x, -20 * line - m_y), m_text);
  dc.setPen(oldPen);
}

QRect CTabText::GetBoundRect() const {
  // A pen width of 0 still grows the rectangle by 1.
  const int grow = std::max<int>(m_nPenWidth, 1);
  return m_rect.adjusted(-grow, -grow, grow, grow);
}

CTextList::CTextList(int blockSize) : m_nBlockSize(blockSize) {}

bool CTextList::Serialize(QDataStream& ar, bool storing) {
  // Checked before anything is written, so a refusal writes nothing.
  if (storing && m_list.size() > std::numeric_limits<quint16>::max()) return false;
  if (!CTabText::Serialize(ar, storing)) return false;
  if (storing) {
    ar << quint16(m_list.size());
    for (const auto& element : m_list)
      if (!element->Serialize(ar, true)) return false;
    return ar.status() == QDataStream::Ok;
  }
  quint16 count = 0;
  ar >> count;
  if (ar.status() != QDataStream::Ok) return false;
  // Elements are appended to any already in the list, and a failure partway keeps those read so
  // far.
  for (quint16 i = 0; i < count; ++i) {
    auto element = std::make_unique<CTabText>();
    if (!element->Serialize(ar, false)) return false;
    m_list.push_back(std::move(element));
  }
  return true;
}
