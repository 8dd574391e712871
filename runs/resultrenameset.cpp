#include "runs/resultrenameset.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/cp1252.h"
#include "platform/core/sharedfolder.h"

namespace fs = std::filesystem;

namespace {

// In the order their new names are listed to the user.
constexpr const char* kSetExtensions[] = {".txt", ".tab", ".grf", ".lay", ".lin", ".con", ".cmt"};

// Folder and base name: the file name up to its last "." (empty without one).
struct Base {
  std::string folder, stem;
  std::string Name(const char* ext) const { return folder + stem + ext; }
};

Base BaseOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  Base base{path.substr(0, nameStart), std::string()};
  if (dot != std::string::npos && dot >= nameStart) base.stem = path.substr(nameStart, dot - nameStart);
  return base;
}

std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  const fs::path pa = plat::FsPath(a.empty() ? std::string("./") : a);
  const fs::path pb = plat::FsPath(b.empty() ? std::string("./") : b);
  return a == b || fs::equivalent(pa, pb, ec);
}

bool FileOrLink(const std::string& path) {
  struct stat st {};
  return ::lstat(plat::FsPath(path).c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode));
}

}  // namespace

ResultRenameSet BuildResultRenameSet(const plat::FileMove& result) {
  ResultRenameSet set;
  set.moves.push_back(result);
  set.targets.push_back(result.to);
  const Base from = BaseOf(result.from), to = BaseOf(result.to);
  if (from.stem != to.stem || !SameFolder(from.folder, to.folder)) {
    const std::string named = LowerExtension(result.from);
    for (const char* ext : kSetExtensions) {
      if (named == ext) continue;  // the named file holds its own place in the set
      set.targets.push_back(to.Name(ext));
      if (plat::PathPresent(from.Name(ext))) set.moves.push_back({from.Name(ext), to.Name(ext)});
    }
  }
  for (const std::string& target : set.targets) {
    if (!plat::PathPresent(target) ||
        std::find(set.replaced.begin(), set.replaced.end(), target) != set.replaced.end())
      continue;
    const bool movedTo =
        std::any_of(set.moves.begin(), set.moves.end(), [&](const plat::FileMove& m) { return m.to == target; });
    // A folder or the like under a name nothing moves to is not the result's: it stays.
    if (movedTo || FileOrLink(target)) set.replaced.push_back(target);
  }
  return set;
}

int MoveResultSet(const ResultRenameSet& set, size_t* failed, plat::FileMove* failedRename, plat::RenameFn renameOne) {
  return plat::MoveFileSet(set.moves, set.replaced, failed, failedRename, renameOne);
}

std::string MoveFailureCause() {
  const std::string cause = plat::TakeCause();
  return cause.empty() ? std::string() : "\n\n" + cause;
}
