#include "platform/core/filemove.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace plat {

namespace {

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// A free name beside path for keeping a file that is about to be replaced.
std::string AsideName(const std::string& path) {
  for (int i = 0;; ++i) {
    const std::string name = path + ".replaced" + (i ? std::to_string(i) : std::string());
    if (!Exists(name)) return name;
  }
}

}  // namespace

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse atomically: check, then rename.
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int MoveFileSet(const std::vector<FileMove>& moves, const std::vector<std::string>& replaced, size_t* failed) {
  std::vector<std::pair<std::string, std::string>> asides;  // original, aside
  const auto restoreAsides = [&] {
    for (auto it = asides.rbegin(); it != asides.rend(); ++it) RenameNoReplace(it->second, it->first);
  };
  // A folder is never set aside in a file's place: it could not be removed
  // after the moves and would stay behind under another name.
  for (const std::string& path : replaced) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(path, ec))) {
      if (failed) *failed = moves.size();
      return EISDIR;
    }
  }
  for (const std::string& path : replaced) {
    if (!Exists(path)) continue;
    const std::string aside = AsideName(path);
    if (const int err = RenameNoReplace(path, aside)) {
      restoreAsides();
      if (failed) *failed = moves.size();
      return err;
    }
    asides.emplace_back(path, aside);
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    if (const int err = RenameNoReplace(moves[i].from, moves[i].to)) {
      for (size_t k = i; k-- > 0;) RenameNoReplace(moves[k].to, moves[k].from);
      restoreAsides();
      if (failed) *failed = i;
      return err;
    }
  }
  for (const auto& a : asides) std::remove(a.second.c_str());
  return 0;
}

}  // namespace plat
