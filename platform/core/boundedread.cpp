#include "platform/core/boundedread.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// Non-blocking, so a pipe or device put in a file's place cannot hold the
// reader; anything but a regular file is closed again. -1 when the path is
// not a regular file, -2 when it is one that cannot be opened.
std::FILE* OpenRegular(const std::string& path, int& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why = -1;
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = -2;
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = -1;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    why = -2;
  }
  return f;
}

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == '\0';
}

}  // namespace

const char* const CTokenReader::kOverlong = "(overlong)";

CTokenReader::~CTokenReader() {
  if (m_file) std::fclose(m_file);
}

int CTokenReader::Open(const std::string& path) {
  if (m_file) std::fclose(m_file);
  m_pos = m_len = 0;
  m_failed = m_done = false;
  int why = 0;
  m_file = OpenRegular(path, why);
  if (m_file) return 1;
  return why == -1 ? 0 : -1;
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
  return static_cast<unsigned char>(m_buf[m_pos++]);
}

bool CTokenReader::Next(std::string& token) {
  token.clear();
  int c;
  while ((c = Get()) >= 0 && IsBlank(c)) {
  }
  if (c < 0) return false;
  do {
    if (token.size() == kMaxToken) {
      // Nothing a graph file holds is this long; the rest is not read.
      token = kOverlong;
      m_done = true;
      m_pos = m_len;
      return true;
    }
    token.push_back(static_cast<char>(c));
  } while ((c = Get()) >= 0 && !IsBlank(c));
  return !m_failed;
}

bool ReadFirstLine(const std::string& path, size_t maxChars, std::string& line) {
  int why = 0;
  std::FILE* f = OpenRegular(path, why);
  if (!f) return false;
  // One byte more than kept, and one for a CR before the line end.
  std::string raw;
  int c = EOF;
  while (raw.size() < maxChars + 2 && (c = std::getc(f)) != EOF && c != '\n') raw.push_back(static_cast<char>(c));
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
