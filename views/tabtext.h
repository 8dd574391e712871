// A coloured text element placed on a page by line, and a list of them; both
// stored in binary archives. Available to callers; nothing in the program
// creates them.
#pragma once

#include <QDataStream>
#include <QRect>
#include <QRgb>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

class CTabText {
public:
  static constexpr int kSchema = 1;

  CTabText() = default;
  // Position (x, y), rectangle from (x, y) to (right, bottom), pen width 0.
  CTabText(int x, int y, int right, int bottom, const QString& text, QRgb colour);
  virtual ~CTabText() = default;

  // Little-endian: colour (4 bytes), rectangle (16), pen width (2), position (8),
  // then the text. False when loading ran out of data.
  virtual bool Serialize(QDataStream& ar, bool storing);
  // The text at (x, -20 * line - y), in the element's colour and pen.
  virtual void Draw(QPainter& dc, int line) const;
  // The rectangle grown by the pen width (at least 1) on every side.
  QRect GetBoundRect() const;

  QRgb m_colour = 0;
  QRect m_rect;  // normalised: left <= right, top <= bottom
  std::int16_t m_nPenWidth = 0;
  int m_x = 0, m_y = 0;
  QString m_text;
};

class CTextList : public CTabText {
public:
  explicit CTextList(int blockSize = 10);

  // The element part, a 16-bit count, then each element. Storing refuses more
  // elements than the count can hold, rather than write a list that reads back wrong.
  bool Serialize(QDataStream& ar, bool storing) override;

  int m_nBlockSize;
  std::vector<std::unique_ptr<CTabText>> m_list;
};
