/*
 * Reads small files without letting their size matter. CTokenReader takes bytes through its fixed
 * buffer with Get, which also applies the optional byte limit and NUL refusal, and Next builds
 * words from those bytes. ReadFirstLine reads one line with getc and keeps no more than asked.
 * Open resets all reading state, so one reader can read file after file, and SkipByteOrderMark
 * must come before the first Next.
 */
#include "platform/core/boundedread.h"

#include "platform/core/cp1252.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/core/textfile.h"

namespace plat {

namespace {

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0';
}

}  // namespace

const char* const CTokenReader::kOverlong = "(overlong)";

CTokenReader::~CTokenReader() {
  if (m_file) std::fclose(m_file);
}

// A previous file is closed and every counter and flag reset. stat is consulted only when opening
// failed, to tell -1 from 0.
int CTokenReader::Open(const std::string& path) {
  if (m_file) std::fclose(m_file);
  m_pos = m_len = m_total = 0;
  m_failed = m_done = m_wordEndedFile = false;
  m_refused = kNotRefused;
  m_file = OpenRegularFile(path);
  if (m_file) return 1;
  // A regular file that would not open is a read failure; anything else is no file.
  struct stat st {};
  return ::stat(FsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? -1 : 0;
}

int CTokenReader::Get() {
  if (m_pos == m_len) {
    if (!m_file || m_done) return -1;
    m_len = std::fread(m_buf, 1, sizeof m_buf, m_file);
    m_pos = 0;
    if (m_len == 0) {
      if (std::ferror(m_file)) m_failed = true;
      m_done = true;
      return -1;
    }
  }
  const int c = static_cast<unsigned char>(m_buf[m_pos++]);
  // With a limit of 5, the sixth byte taken makes m_total 6, past 5, so it is refused as kTooLong.
  // Setting m_pos to m_len together with m_done keeps later calls returning -1 without reading.
  if (m_maxBytes != 0 && (c == 0 || ++m_total > m_maxBytes)) {
    m_refused = c == 0 ? kNulByte : kTooLong;
    m_done = true;
    m_pos = m_len;
    return -1;
  }
  return c;
}

void CTokenReader::SkipByteOrderMark() {
  // Acts only before anything is taken. Filling the buffer through Get and then undoing the
  // position and count leaves the first bytes in m_buf to compare.
  if (m_total != 0 || m_pos != 0) return;
  if (m_len == 0) {
    if (Get() < 0) return;
    m_pos = 0;  // nothing taken yet
    m_total = 0;
  }
  if (m_len >= 3 && std::memcmp(m_buf, "\xEF\xBB\xBF", 3) == 0) {
    m_pos = 3;
    m_total = 3;
  }
}

bool CTokenReader::Next(std::string& token) {
  token.clear();
  int c;
  while ((c = Get()) >= 0 && IsBlank(c)) {
  }
  if (c < 0) return false;
  do {
    // Checked before the push, so a word of exactly 256 bytes comes back whole; only a 257th byte
    // turns it into kOverlong.
    if (token.size() == kMaxToken) {
      // Nothing a graph file holds is this long; the rest is not read.
      token = kOverlong;
      m_done = true;
      m_pos = m_len;
      return true;
    }
    token.push_back(static_cast<char>(c));
  } while ((c = Get()) >= 0 && !IsBlank(c));
  m_wordEndedFile = c < 0;
  return !m_failed && m_refused == kNotRefused;
}

bool ReadFirstLine(const std::string& path, size_t maxChars, std::string& line) {
  std::FILE* f = OpenRegularFile(path);
  if (!f) return false;
  // One byte more than kept, and one for a CR before the line end.
  std::string raw;
  int c = EOF;
  while (raw.size() < maxChars + 2 && (c = std::getc(f)) != EOF && c != '\n') raw.push_back(static_cast<char>(c));
  // For maxChars 3, "abc\r\n" stops on the newline with 4 bytes and ends as "abc". "abcdef" stops
  // at 5 bytes, is not ended, and is cut to "abc".
  const bool ended = raw.size() < maxChars + 2 && c == '\n';
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return false;
  if (ended && !raw.empty() && raw.back() == '\r') raw.pop_back();
  if (raw.size() > maxChars) raw.resize(maxChars);
  line = raw;
  return true;
}

}  // namespace plat
