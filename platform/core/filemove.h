// Moving a set of files as one: either every file reaches its new name, or
// nothing has changed. A move never replaces a file by accident.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Whether anything stands at path, even what cannot be opened (a dangling
// link, a file without read permission): a rename moves the entry, not its bytes.
bool PathPresent(const std::string& path);

// Renames without replacing an existing file; 0 or an errno.
int RenameNoReplace(const std::string& from, const std::string& to);
using RenameFn = int (*)(const std::string& from, const std::string& to);

struct FileMove {
  std::string from, to;
};

// Moves every file. The files in "replaced" (existing targets, and anything
// else that should go with them) are set aside first and removed only when
// every move succeeded; a target that exists and is not listed there stops the
// whole set with EEXIST, and a folder among them stops it with EISDIR before
// anything moves. On failure everything is put back and the failing move's
// index goes to *failed (moves.size() when setting aside failed), and the
// rename that failed to *failedRename (left as it is when a folder stopped the
// set). Every rename goes through renameOne.
int MoveFileSet(const std::vector<FileMove>& moves, const std::vector<std::string>& replaced,
                size_t* failed = nullptr, FileMove* failedRename = nullptr, RenameFn renameOne = RenameNoReplace);

}  // namespace plat
