// One running copy per program folder: an advisory lock on a file in the
// folder, held for the whole session. The system drops the lock of a process
// that ends in any way, so a copy that crashed holds nothing.
#pragma once

#include <string>

namespace plat {

class FolderLock {
public:
  enum Result { Taken, Held, Failed };

  // The lock file's name in the folder.
  static constexpr const char* kFileName = ".VARDOwin.lock";

  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the folder's lock without waiting: Held when another holder (another
  // process, or another lock in this one) has it, Failed when the lock file
  // cannot be made or opened (errno tells why).
  Result Take(const std::string& folder);
  bool IsTaken() const { return m_fd >= 0; }
  // Removes the lock file and lets the lock go.
  void Release();

private:
  int m_fd = -1;
  std::string m_path;
};

}  // namespace plat
