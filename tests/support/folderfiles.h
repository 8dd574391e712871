// Every entry of a folder with its bytes ("<folder>" for a folder), so a test
// can see that a failed run changed nothing there and left no temporary file.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

inline std::map<std::string, std::string> FolderFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string& bytes = files[e.path().filename().string()];
    if (e.is_directory()) {
      bytes = "<folder>";
      continue;
    }
    std::ifstream in(e.path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// The names whose entry was added, removed or changed between two listings.
inline std::vector<std::string> ChangedEntries(const std::map<std::string, std::string>& before,
                                               const std::map<std::string, std::string>& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : before) {
    const auto it = after.find(name);
    if (it == after.end() || it->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) names.push_back(name);
  return names;
}
