#include "platform/core/filemove.h"

#include "platform/core/cp1252.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace plat {

bool PathPresent(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(FsPath(path), ec));
}

namespace {

// A free name beside path for keeping a file that is about to be replaced.
std::string AsideName(const std::string& path) {
  for (int i = 0;; ++i) {
    const std::string name = path + ".replaced" + (i ? std::to_string(i) : std::string());
    if (!PathPresent(name)) return name;
  }
}

}  // namespace

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, FsPath(from).c_str(), AT_FDCWD, FsPath(to).c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse atomically: check, then rename.
  if (PathPresent(to)) return EEXIST;
  return std::rename(FsPath(from).c_str(), FsPath(to).c_str()) == 0 ? 0 : errno;
}

int MoveFileSet(const std::vector<FileMove>& moves, const std::vector<std::string>& replaced, size_t* failed,
                FileMove* failedRename, RenameFn renameOne) {
  std::vector<FileMove> asides;  // original, aside
  const auto restoreAsides = [&] {
    for (auto it = asides.rbegin(); it != asides.rend(); ++it) renameOne(it->to, it->from);
  };
  const auto fail = [&](size_t index, const FileMove& what, int err) {
    if (failed) *failed = index;
    if (failedRename) *failedRename = what;
    return err;
  };
  // A folder is never set aside in a file's place: it could not be removed
  // after the moves and would stay behind under another name.
  for (const std::string& path : replaced) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(FsPath(path), ec))) {
      if (failed) *failed = moves.size();
      return EISDIR;
    }
  }
  for (const std::string& path : replaced) {
    if (!PathPresent(path)) continue;
    const FileMove aside{path, AsideName(path)};
    if (const int err = renameOne(aside.from, aside.to)) {
      restoreAsides();
      return fail(moves.size(), aside, err);
    }
    asides.push_back(aside);
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    if (const int err = renameOne(moves[i].from, moves[i].to)) {
      for (size_t k = i; k-- > 0;) renameOne(moves[k].to, moves[k].from);
      restoreAsides();
      return fail(i, moves[i], err);
    }
  }
  for (const FileMove& a : asides) std::remove(FsPath(a.to).c_str());
  return 0;
}

}  // namespace plat
