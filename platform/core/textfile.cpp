#include "platform/core/textfile.h"

#include <cstring>
#include <locale>

namespace plat {

CrLfFileBuf::CrLfFileBuf() { setp(m_buffer, m_buffer + sizeof(m_buffer)); }

CrLfFileBuf::~CrLfFileBuf() { close(); }

bool CrLfFileBuf::open(const std::string& path, bool append) {
  close();
  m_failed = false;
  m_file = std::fopen(path.c_str(), append ? "ab" : "wb");
  setp(m_buffer, m_buffer + sizeof(m_buffer));
  return m_file != nullptr;
}

bool CrLfFileBuf::close() {
  if (!m_file) return false;
  bool ok = flushBuffer();
  if (std::fclose(m_file) != 0) ok = false;
  m_file = nullptr;
  if (!ok) m_failed = true;
  return ok && !m_failed;
}

bool CrLfFileBuf::flushBuffer() {
  if (!m_file) {
    setp(m_buffer, m_buffer + sizeof(m_buffer));
    return false;
  }
  const char* p = pbase();
  const char* end = pptr();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    size_t len = static_cast<size_t>(stop - p);
    if (len && std::fwrite(p, 1, len, m_file) != len) m_failed = true;
    if (nl && std::fwrite("\r\n", 1, 2, m_file) != 2) m_failed = true;
    p = nl ? nl + 1 : end;
  }
  setp(m_buffer, m_buffer + sizeof(m_buffer));
  return !m_failed;
}

CrLfFileBuf::int_type CrLfFileBuf::overflow(int_type ch) {
  if (!flushBuffer()) return traits_type::eof();
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

std::streamsize CrLfFileBuf::xsputn(const char* s, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    std::streamsize room = epptr() - pptr();
    if (room == 0) {
      if (!flushBuffer()) return done;
      continue;
    }
    std::streamsize chunk = std::min(room, n - done);
    std::memcpy(pptr(), s + done, static_cast<size_t>(chunk));
    pbump(static_cast<int>(chunk));
    done += chunk;
  }
  return done;
}

int CrLfFileBuf::sync() {
  if (!flushBuffer()) return -1;
  return std::fflush(m_file) == 0 ? 0 : (m_failed = true, -1);
}

CTextOutFile::CTextOutFile() : std::ostream(nullptr) {
  rdbuf(&m_buf);
  imbue(std::locale::classic());
  setstate(std::ios::badbit);
}

CTextOutFile::~CTextOutFile() { m_buf.close(); }

bool CTextOutFile::open(const std::string& path, Mode mode) {
  m_buf.close();
  clear();
  if (!m_buf.open(path, mode == Append)) {
    setstate(std::ios::failbit);
    return false;
  }
  return true;
}

bool CTextOutFile::close() {
  if (!m_buf.is_open()) return false;
  bool ok = !bad() && !fail();
  if (!m_buf.close()) ok = false;
  setstate(std::ios::badbit);  // closed: further writes fail visibly
  return ok;
}

CTextInFile::CTextInFile() : std::istream(nullptr) {
  rdbuf(&m_buf);
  imbue(std::locale::classic());
  setstate(std::ios::failbit);
}

bool ReadTextFile(const std::string& path, std::string& contents) {
  contents.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string raw;
  char chunk[8192];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) raw.append(chunk, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return false;
  contents.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    contents.push_back(raw[i]);
  }
  return true;
}

bool CTextInFile::open(const std::string& path) {
  close();
  std::string contents;
  if (!ReadTextFile(path, contents)) {
    setstate(std::ios::failbit);
    return false;
  }
  m_buf.str(std::move(contents));
  clear();
  m_open = true;
  return true;
}

bool CTextInFile::close() {
  bool ok = m_open && !bad();
  m_open = false;
  m_buf.str(std::string());
  setstate(std::ios::failbit);
  return ok;
}

void CTextInFile::rewind() {
  clear();
  m_buf.pubseekpos(0, std::ios::in);
  if (!m_open) setstate(std::ios::failbit);
}

}  // namespace plat
