#include "platform/core/folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

FolderLock::Result FolderLock::Take(const std::string& folder) {
  Release();
  const std::string path = folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + kFileName;
  // A holder that ends removes the file; one that opened it just before then
  // holds a lock on a file no longer there, so it tries the new one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Close-on-exec, so a program started from the session (the help viewer)
    // does not keep the lock after the session ends; non-blocking, so a pipe
    // of that name is refused rather than waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return Failed;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      errno = EINVAL;
      return Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      errno = err;
      return err == EWOULDBLOCK ? Held : Failed;
    }
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      m_fd = fd;
      m_path = path;
      return Taken;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return Failed;
}

void FolderLock::Release() {
  if (m_fd < 0) return;
  // Removed while still held, so no other copy can lock the old file after it.
  ::unlink(m_path.c_str());
  ::close(m_fd);
  m_fd = -1;
  m_path.clear();
}

}  // namespace plat
