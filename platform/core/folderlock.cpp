#include "platform/core/folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/cp1252.h"

namespace plat {

FolderLock::Result FolderLock::Fail(Result result, int err, const char* what) {
  m_reason = what ? what : std::strerror(err);
  errno = err;
  return result;
}

FolderLock::Result FolderLock::Take(const std::string& folder) {
  Release();
  m_reason.clear();
  const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  m_path = dir + kFileName;
  const std::string fsDir = FsPath(dir.empty() ? std::string("./") : dir);
  const std::string fsPath = FsPath(m_path);
  // A folder nobody may write can hold no session, even when an old lock file
  // is there to be opened.
  struct stat folderInfo {};
  if (::stat(fsDir.c_str(), &folderInfo) != 0) return Fail(Unwritable, errno);
  if (::faccessat(AT_FDCWD, fsDir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return Fail(Unwritable, errno);
  // Readable by all, as another user's copy needs only a descriptor to see
  // the lock; writable by its owner alone, so no one else can put anything
  // in it (a record of a move, say) and give it a name the program reads.
  const mode_t mode = 0644;
  // A holder that ends removes the file; one that opened it just before then
  // holds a lock on a file no longer there, so it tries the new one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Close-on-exec, so a program started from the session (the help viewer)
    // does not keep the lock after the session ends; non-blocking, so a pipe
    // of that name is refused rather than waited on; never through a link.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    int fd = ::open(fsPath.c_str(), flags | O_CREAT | O_EXCL, mode);
    if (fd < 0 && errno == EEXIST) {
      fd = ::open(fsPath.c_str(), flags);
      if (fd < 0 && errno == ENOENT) continue;  // removed in between
    }
    if (fd < 0) {
      const int err = errno;
      struct stat there {};
      const bool present = ::lstat(fsPath.c_str(), &there) == 0;
      if (present && S_ISLNK(there.st_mode)) return Fail(Failed, err, "a link stands in its place");
      if (present && S_ISDIR(there.st_mode)) return Fail(Failed, err, "a folder stands in its place");
      if (!present && (err == EACCES || err == EPERM || err == EROFS)) return Fail(Unwritable, err);
      return Fail(Failed, err);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      return Fail(Failed, EINVAL, S_ISDIR(opened.st_mode) ? "a folder stands in its place" : "it is not a regular file");
    }
    // Readable by all whatever the umask took away: adds reading only.
    const bool own = opened.st_uid == ::geteuid();
    if (own && (opened.st_mode & 0444) != 0444) ::fchmod(fd, (opened.st_mode & 07777) | 0444);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) {
        errno = err;
        return Held;
      }
      return Fail(Failed, err);
    }
    struct stat named {};
    const bool current =
        ::lstat(fsPath.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    // A lock of the user's that others could write (as an older copy made
    // it), or that has other names, is replaced rather than narrowed: whoever
    // opened it to write keeps that descriptor.
    if (current && own && ((opened.st_mode & 022) || opened.st_nlink > 1)) {
      ::unlink(fsPath.c_str());
      ::close(fd);
      continue;
    }
    if (current) {
      m_fd = fd;
      return Taken;
    }
    ::close(fd);
  }
  return Fail(Failed, EAGAIN);
}

void FolderLock::Release() {
  if (m_fd < 0) return;
  // Removed while still held, so no other copy can lock the old file after it.
  ::unlink(FsPath(m_path).c_str());
  ::close(m_fd);
  m_fd = -1;
}

}  // namespace plat
