// File streams in text mode as the program's files expect them: every "\n"
// written becomes CR LF, CR LF read back is "\n"; bytes pass unchanged (code
// page 1252). Numbers always use the "C" locale.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace plat {

// Output buffer over a C file handle that writes "\n" as CR LF and remembers
// any failed write, so that close() can report it.
class CrLfFileBuf final : public std::streambuf {
public:
  CrLfFileBuf();
  ~CrLfFileBuf() override;
  CrLfFileBuf(const CrLfFileBuf&) = delete;
  CrLfFileBuf& operator=(const CrLfFileBuf&) = delete;

  bool open(const std::string& path, bool append);
  // Writes through f, already open on path; the buffer closes it.
  void adopt(std::FILE* f, const std::string& path);
  bool is_open() const { return m_file != nullptr; }
  // Flushes (to disk too, with keep) and closes; false when anything written
  // since open was lost.
  bool close(bool keep = true);
  bool failed() const { return m_failed; }
  // The errno of the first write, flush or close that failed; 0 when none did.
  int error() const { return m_error; }

protected:
  int_type overflow(int_type ch) override;
  int sync() override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  std::streamsize putPlain(const char* s, std::streamsize n);

private:
  bool flushBuffer();
  void Failed() {
    if (!m_error) m_error = errno ? errno : EIO;
    m_failed = true;
  }

  std::FILE* m_file = nullptr;
  std::string m_path;
  bool m_failed = false;
  int m_error = 0;
  char m_buffer[4096];
};

class CTextOutFile final : public std::ostream {
public:
  enum Mode { Write, Append };
  CTextOutFile();
  ~CTextOutFile() override;

  // Write creates or truncates; Append creates or appends at the end.
  bool open(const std::string& path, Mode mode = Write);
  // Writes on through f, a file opened (and perhaps written) on path: the
  // stream never opens the name again. The stream closes f.
  void adopt(std::FILE* f, const std::string& path);
  bool is_open() const { return m_buf.is_open(); }
  // False when the stream was not open or any write or the close failed. A
  // stream that writes the temporary file of a rewrite (a replaced file is
  // set) is discarded instead: only the rewrite's finish may keep it.
  bool close();

  // The file being written, and the file it is to replace once finished.
  const std::string& path() const { return m_path; }
  // Why a write or the close failed (an errno), 0 when none did.
  int error() const { return m_buf.error(); }
  const std::string& replaces() const { return m_replaces; }
  // through: the link the file to replace was reached by, when it was.
  void setReplaces(const std::string& target, const std::string& through = std::string()) {
    m_replaces = target;
    m_through = target.empty() ? std::string() : through;
  }
  const std::string& through() const { return m_through; }
  // Closes the stream and removes the file it wrote.
  void discard();
  // Closes and reports the writes and the close, keeping the file written:
  // its data is flushed to disk before this returns true (unless the stream
  // was opened as one whose file does not outlive the session).
  bool closeKeeping();
  // Whether closeKeeping flushes the file to disk; true at every open.
  void setDurable(bool durable) { m_durable = durable; }
  bool durable() const { return m_durable; }

private:
  CrLfFileBuf m_buf;
  std::string m_path;
  std::string m_replaces;
  std::string m_through;
  bool m_durable = true;
};

// Seam for tests (tests/support/writefault.h sets it; the program leaves it
// off): faults of a full disk and of a disk that fails to keep its data.
struct WriteFaults {
  // Once this many more bytes have been written to files through this module,
  // every further write fails (the bytes up to the limit reach the file, and
  // errno says the disk is full); negative: off.
  std::atomic<long long> budget{-1};
  // With a name, only files whose path contains it count and fail. Set while
  // the budget is off and no file is being written.
  std::string name;
  // Flushing a written file to disk fails, as a deferred write error does.
  std::atomic<bool> syncFails{false};
};
WriteFaults& InjectedWriteFaults();
// Writes n bytes to f (open on path), subject to the injected faults; false when not all were written.
bool WriteFileBytes(std::FILE* f, const std::string& path, const char* data, size_t n);
// Copies the bytes of the regular file from to the end of to (open on
// toPath), through WriteFileBytes; false with errno saying why when anything
// was lost.
bool CopyFileBytes(const std::string& from, std::FILE* to, const std::string& toPath);
// Flushes a written file's data to disk; true when it is there, or when the
// file is not a regular one (a device or a pipe has nothing to keep).
bool SyncFileToDisk(std::FILE* f);
// A write beyond the process's file-size limit fails with EFBIG, as a full
// disk does, instead of ending the process (the system's default for the
// signal it sends). Called once at start.
void FailWritesBeyondFileSizeLimit();
// Flushes the folder holding path, so a rename in it outlasts a power loss.
// False when the folder could not be flushed.
bool SyncFolderOf(const std::string& path);

// Opens path for reading only when it is a regular file (or a link to one),
// and never waits on a pipe or a device to open: anything else is nullptr
// with errno set (EISDIR for a folder, EINVAL for other kinds).
std::FILE* OpenRegularFile(const std::string& path);
// The contents of a regular file, byte for byte, up to maxBytes of them;
// false when unreadable.
bool ReadFileBytes(const std::string& path, std::string& bytes, size_t maxBytes = SIZE_MAX);

class CTextInFile final : public std::istream {
public:
  CTextInFile();

  // Reads the whole file; false when it cannot be opened or read.
  bool open(const std::string& path);
  bool is_open() const { return m_open; }
  // False when the stream is not open or a read error happened.
  bool close();
  // Back to the beginning, clearing the state (for copying a file again).
  void rewind();

private:
  std::stringbuf m_buf;
  bool m_open = false;
};

// The whole contents of a file in text mode (CR LF as "\n"); false when unreadable.
bool ReadTextFile(const std::string& path, std::string& contents);

}  // namespace plat
