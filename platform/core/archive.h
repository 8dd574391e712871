// A document's archive: its values stored to bytes, or loaded back in the
// same order, little-endian. A load that runs out of bytes is the archive's
// end-of-file error.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class CArchiveException : public std::runtime_error {
public:
  CArchiveException() : std::runtime_error("unexpected end of archive") {}
};

class CArchive {
public:
  enum Mode { store, load };
  // Storing appends to bytes; loading reads bytes from its start.
  CArchive(std::string& bytes, Mode mode) : m_bytes(bytes), m_mode(mode) {}

  bool IsStoring() const { return m_mode == store; }
  bool IsLoading() const { return m_mode == load; }

  CArchive& operator<<(std::int32_t v) { return Put(static_cast<std::uint32_t>(v), 4); }
  CArchive& operator<<(std::uint16_t v) { return Put(v, 2); }
  CArchive& operator>>(std::int32_t& v) {
    v = static_cast<std::int32_t>(Get(4));
    return *this;
  }
  CArchive& operator>>(std::uint16_t& v) {
    v = static_cast<std::uint16_t>(Get(2));
    return *this;
  }

private:
  CArchive& Put(std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) m_bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  std::uint32_t Get(int n) {
    if (m_at + static_cast<size_t>(n) > m_bytes.size()) throw CArchiveException();
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_bytes[m_at++])) << (8 * i);
    return v;
  }

  std::string& m_bytes;
  Mode m_mode;
  size_t m_at = 0;
};
