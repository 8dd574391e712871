// The bytes this process has handed to write() so far (0 where the kernel
// does not say), for benchmarks that report how much a run writes.
#pragma once

#include <fstream>
#include <string>

inline long long BytesWritten() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value)
    if (key == "wchar:") return value;
  return 0;
}
