// One running copy per program folder: an advisory lock on a file in the
// folder, held for the whole session. The system drops the lock of a process
// that ends in any way, so a copy that crashed holds nothing.
#pragma once

#include <string>

namespace plat {

class FolderLock {
public:
  // Held: another holder (another process, or another lock in this one) has
  // it. Failed: the lock file is there but cannot be opened or locked (a
  // link, a folder, no permission; Reason() says which). Unwritable: the
  // folder itself cannot be written.
  enum Result { Taken, Held, Failed, Unwritable };

  // The lock file's name in the folder.
  static constexpr const char* kFileName = ".VARDOwin.lock";

  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the folder's lock without waiting. The lock file is made readable
  // by everyone, whatever the umask, so a copy of another user sees the lock
  // rather than a file it cannot open, and writable by its owner alone; a
  // lock of the user's that others can write, or that has other names, is
  // replaced. A link in its place is never followed.
  Result Take(const std::string& folder);
  bool IsTaken() const { return m_fd >= 0; }
  // The lock file's path (also after a failure) and, after Failed or
  // Unwritable, why (errno's text, or what stands in the lock file's place).
  const std::string& Path() const { return m_path; }
  const std::string& Reason() const { return m_reason; }
  // Removes the lock file and lets the lock go.
  void Release();

private:
  Result Fail(Result result, int err, const char* what = nullptr);

  int m_fd = -1;
  std::string m_path;
  std::string m_reason;
};

}  // namespace plat
