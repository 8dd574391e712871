// Makes file writes fail, for the life of the object, once the given number of
// bytes has been written (only to files whose path contains name, when given).
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/textfile.h"

// Once `bytes` more bytes have been written to files through the program's
// writer, every further write fails as on a full disk; with a name, only files
// whose path contains it count. Negative turns it off.
inline void SetWriteFailureAfter(long long bytes, const std::string& name = std::string()) {
  plat::WriteFaults& faults = plat::InjectedWriteFaults();
  faults.budget = -1;
  faults.name = name;
  faults.budget = bytes;
}

// A disk that takes the writes but fails to keep them: flushing a written file
// to disk fails.
inline void SetSyncFailure(bool fail) { plat::InjectedWriteFaults().syncFails = fail; }

struct ScopedWriteFailure {
  explicit ScopedWriteFailure(long long bytes, const std::string& name = std::string()) {
    SetWriteFailureAfter(bytes, name);
  }
  ~ScopedWriteFailure() { SetWriteFailureAfter(-1); }
  ScopedWriteFailure(const ScopedWriteFailure&) = delete;
  ScopedWriteFailure& operator=(const ScopedWriteFailure&) = delete;
};

// The names in a folder, so a test can see that no temporary file was left.
inline std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
