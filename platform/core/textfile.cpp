#include "platform/core/textfile.h"

#include "platform/core/cp1252.h"
#include "platform/core/sharedfolder.h"
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <locale>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

WriteFaults& InjectedWriteFaults() {
  static WriteFaults faults;
  return faults;
}

bool WriteFileBytes(std::FILE* f, const std::string& path, const char* data, size_t n) {
  WriteFaults& faults = InjectedWriteFaults();
  long long budget = faults.budget.load();
  size_t allowed = n;
  if (budget >= 0 && (faults.name.empty() || path.find(faults.name) != std::string::npos)) {
    // Take what is left of the budget; the part beyond it is lost.
    while (true) {
      const long long take = std::min<long long>(budget, static_cast<long long>(n));
      if (faults.budget.compare_exchange_weak(budget, budget - take)) {
        allowed = static_cast<size_t>(take);
        break;
      }
      if (budget < 0) break;
    }
  }
  if (allowed && std::fwrite(data, 1, allowed, f) != allowed) return false;
  if (allowed != n) errno = ENOSPC;
  return allowed == n;
}

bool CopyFileBytes(const std::string& from, std::FILE* to, const std::string& toPath) {
  std::FILE* in = OpenRegularFile(from);
  if (!in) return false;
  char chunk[8192];
  bool ok = true;
  int err = 0;
  size_t n;
  while (ok && (n = std::fread(chunk, 1, sizeof(chunk), in)) > 0)
    if (!(ok = WriteFileBytes(to, toPath, chunk, n))) err = errno;
  if (ok && std::ferror(in)) {
    ok = false;
    err = errno ? errno : EIO;
  }
  std::fclose(in);
  if (!ok) errno = err;
  return ok;
}

void FailWritesBeyondFileSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

bool SyncFileToDisk(std::FILE* f) {
  if (std::fflush(f) != 0) return false;
  const int fd = ::fileno(f);
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;
  if (InjectedWriteFaults().syncFails) {
    errno = EIO;
    return false;
  }
  return ::fsync(fd) == 0;
}

bool SyncFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
  const int fd = ::open(FsPath(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Some file systems cannot flush a folder (EINVAL); their renames are as safe as they get.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

std::FILE* OpenRegularFile(const std::string& path) {
  // Non-blocking, so opening a pipe without a writer returns at once; the
  // type is then taken from the handle itself, not from the name. Links are
  // followed only as far as they may be, and the file itself is opened as it
  // was checked: one that became a link since is not followed.
  // A name that is no link is opened at once; a link is followed first.
  std::string target = path;
  int fd = ::open(FsPath(target).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP) {
    std::string refusal;
    target = TrustedTarget(path, &refusal);
    if (target.empty()) {
      errno = refusal.empty() ? ELOOP : EACCES;
      return nullptr;
    }
    fd = ::open(FsPath(target).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd < 0) return nullptr;
  struct stat st {};
  const bool status = ::fstat(fd, &st) == 0;
  if (status && !RefusalOfOpened(st, target).empty()) {
    ::close(fd);
    errno = EACCES;
    return nullptr;
  }
  if (!status || !S_ISREG(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = err;
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

bool ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes) {
  bytes.clear();
  std::FILE* f = OpenRegularFile(path);
  if (!f) return false;
  char chunk[8192];
  size_t n;
  while (bytes.size() < maxBytes &&
         (n = std::fread(chunk, 1, std::min(sizeof(chunk), maxBytes - bytes.size()), f)) > 0)
    bytes.append(chunk, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) bytes.clear();
  return ok;
}

CrLfFileBuf::CrLfFileBuf() { setp(m_buffer, m_buffer + sizeof(m_buffer)); }

CrLfFileBuf::~CrLfFileBuf() { close(); }

bool CrLfFileBuf::open(const std::string& path, bool append) {
  close();
  m_failed = false;
  m_error = 0;
  m_path = path;
  setp(m_buffer, m_buffer + sizeof(m_buffer));
  // Non-blocking to open, so a pipe nobody reads fails at once instead of
  // waiting for a reader; the writes themselves block as usual. Only through
  // links that may be followed, and nothing is cut short before the file
  // opened is known to be one the program may write.
  std::string refusal;
  const std::string target = TrustedTarget(path, &refusal);
  if (target.empty()) {
    if (!refusal.empty()) NoteRefusal(refusal);
    return false;
  }
  int fd = ::open(FsPath(target).c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : 0), 0644);
  if (fd >= 0 && !(refusal = RefusalOfOpened(fd, target)).empty()) {
    NoteRefusal(refusal);
    ::close(fd);
    fd = -1;
  }
  struct stat st {};
  if (fd >= 0 && !append && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    fd = -1;
  }
  if (fd >= 0) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_file = ::fdopen(fd, append ? "ab" : "wb");
    if (!m_file) ::close(fd);
  }
  return m_file != nullptr;
}

void CrLfFileBuf::adopt(std::FILE* f, const std::string& path) {
  close();
  m_failed = false;
  m_error = 0;
  m_file = f;
  m_path = path;
  setp(m_buffer, m_buffer + sizeof(m_buffer));
}

bool CrLfFileBuf::close(bool keep) {
  if (!m_file) return false;
  bool ok = flushBuffer();
  // On disk before anyone renames it over an older file: after a power loss a
  // renamed file whose data never reached the disk can come back empty.
  if (ok && keep && !SyncFileToDisk(m_file)) {
    Failed();
    ok = false;
  }
  if (std::fclose(m_file) != 0) {
    Failed();
    ok = false;
  }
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
    if (len && !WriteFileBytes(m_file, m_path, p, len)) Failed();
    if (nl && !WriteFileBytes(m_file, m_path, "\r\n", 2)) Failed();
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
  // A character the code page lacks, kept in the core's text, is written as
  // '?': the file stays code page 1252. A kept byte that is not UTF-8 is
  // written as itself where it is a character of the code page.
  if (n > 2 && (std::memchr(s, kKeptOpen, static_cast<size_t>(n)) || std::memchr(s, kRawOpen, static_cast<size_t>(n)))) {
    const size_t size = static_cast<size_t>(n);
    size_t from = 0;
    for (size_t i = 0; i < size; ++i) {
      const size_t kept = KeptCharAt(s, size, i);
      if (!kept) continue;
      const char written = FileCharOfKept(s, size, i);
      if (putPlain(s + from, static_cast<std::streamsize>(i - from)) != static_cast<std::streamsize>(i - from) ||
          putPlain(&written, 1) != 1)
        return static_cast<std::streamsize>(from);
      i += kept - 1;
      from = i + 1;
    }
    if (putPlain(s + from, static_cast<std::streamsize>(size - from)) != static_cast<std::streamsize>(size - from))
      return static_cast<std::streamsize>(from);
    return n;
  }
  return putPlain(s, n);
}

std::streamsize CrLfFileBuf::putPlain(const char* s, std::streamsize n) {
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
  if (std::fflush(m_file) == 0) return 0;
  Failed();
  return -1;
}

CTextOutFile::CTextOutFile() : std::ostream(nullptr) {
  rdbuf(&m_buf);
  imbue(std::locale::classic());
  setstate(std::ios::badbit);
}

CTextOutFile::~CTextOutFile() { close(); }

bool CTextOutFile::open(const std::string& path, Mode mode) {
  close();
  clear();
  m_replaces.clear();
  m_through.clear();
  m_durable = true;
  if (!m_buf.open(path, mode == Append)) {
    m_path.clear();
    setstate(std::ios::failbit);
    return false;
  }
  m_path = path;
  return true;
}

void CTextOutFile::adopt(std::FILE* f, const std::string& path) {
  close();
  clear();
  m_replaces.clear();
  m_through.clear();
  m_durable = true;
  m_buf.adopt(f, path);
  m_path = path;
}

bool CTextOutFile::closeKeeping() {
  if (!m_buf.is_open()) return false;
  bool ok = !bad() && !fail();
  if (!m_buf.close(m_durable)) ok = false;
  setstate(std::ios::badbit);  // closed: further writes fail visibly
  return ok;
}

bool CTextOutFile::close() {
  if (!m_replaces.empty()) {
    discard();
    return false;
  }
  return closeKeeping();
}

void CTextOutFile::discard() {
  const bool wasOpen = m_buf.is_open();
  m_buf.close(false);
  setstate(std::ios::badbit);
  if (wasOpen && !m_path.empty()) std::remove(FsPath(m_path).c_str());
  m_path.clear();
  m_replaces.clear();
  m_through.clear();
}

CTextInFile::CTextInFile() : std::istream(nullptr) {
  rdbuf(&m_buf);
  imbue(std::locale::classic());
  setstate(std::ios::failbit);
}

bool ReadTextFile(const std::string& path, std::string& contents) {
  contents.clear();
  std::string raw;
  if (!ReadFileBytes(path, raw)) return false;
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
