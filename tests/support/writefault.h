// Makes file writes fail, for the life of the object, once the given number of
// bytes has been written (only to files whose path contains name, when given).
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/textfile.h"

struct ScopedWriteFailure {
  explicit ScopedWriteFailure(long long bytes, const std::string& name = std::string()) {
    plat::SetWriteFailureAfter(bytes, name);
  }
  ~ScopedWriteFailure() { plat::SetWriteFailureAfter(-1); }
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
