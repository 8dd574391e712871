// Reading only what a small file format can hold: a token at a time, or the
// first line, so a large file costs no more memory than a small one and its
// reader stops where the format's limit is passed.
#pragma once

#include <cstdio>
#include <string>

namespace plat {

// The blank-separated words of a regular file (blanks: space, tab, CR, LF,
// form feed, vertical tab and NUL), read through a fixed buffer.
class CTokenReader {
public:
  // A word longer than this is not read on: it comes back as kOverlong.
  static constexpr size_t kMaxToken = 256;
  static const char* const kOverlong;

  CTokenReader() = default;
  CTokenReader(const CTokenReader&) = delete;
  CTokenReader& operator=(const CTokenReader&) = delete;
  ~CTokenReader();

  // For a format that holds only text and no more than maxBytes bytes (set
  // before Open): a NUL byte or a byte past the limit ends the reading there,
  // as a failure that Refused() names, so nothing beyond it is read.
  enum Refusal { kNotRefused, kNulByte, kTooLong };
  void RefuseBinaryOrBeyond(size_t maxBytes) { m_maxBytes = maxBytes; }

  // 1 open; 0 no regular file there; -1 there but it cannot be opened.
  int Open(const std::string& path);
  // Right after Open: passes over a UTF-8 byte-order mark at the start of
  // the file, as some editors write one.
  void SkipByteOrderMark();
  // The next word; false at the end, after an overlong word, on a read
  // error (then Failed()) or on a refused byte (then Refused()).
  bool Next(std::string& token);
  bool Failed() const { return m_failed; }
  Refusal Refused() const { return m_refused; }
  // Whether the last word read ran up to the end of the file, with no blank
  // after it (as the last word of a file cut short does).
  bool WordEndedFile() const { return m_wordEndedFile; }

private:
  // The next byte, or -1 at the end or on an error.
  int Get();

  std::FILE* m_file = nullptr;
  char m_buf[8192];
  size_t m_pos = 0, m_len = 0;
  size_t m_maxBytes = 0;  // 0: any length, NUL a blank
  size_t m_total = 0;     // bytes taken so far
  bool m_failed = false;
  bool m_done = false;
  bool m_wordEndedFile = false;
  Refusal m_refused = kNotRefused;
};

// The first line of a regular file (CR LF as a line end), at most maxChars
// characters of it, reading no further than that; false when the file is not
// a regular file or cannot be read.
bool ReadFirstLine(const std::string& path, size_t maxChars, std::string& line);

}  // namespace plat
