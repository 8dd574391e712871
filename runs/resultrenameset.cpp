/*
 * Works out which files a result rename moves and which existing files it replaces, moves them in
 * one journalled step and words any failure for the user. BuildResultRenameSet fills moves,
 * targets and replaced; MoveResultSet hands them to plat::MoveFileSet; ReplaceQuestion and
 * CompanionsRenamedNote read the same set to word the question before and the note after. The
 * named file's move and target always come first, which the question and the note rely on.
 */
#include "runs/resultrenameset.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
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

// The folder keeps its trailing "/": "out/a.b.txt" gives folder "out/" and stem "a.b"; a dot only
// in the folder part, as in "d.x/f", leaves the stem empty.
Base BaseOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  Base base{path.substr(0, nameStart), std::string()};
  if (dot != std::string::npos && dot >= nameStart) base.stem = path.substr(nameStart, dot - nameStart);
  return base;
}

// Keeps the dot and lower-cases the rest, so "A.TXT" gives ".txt"; no extension, or a dot only in
// the folder part, gives an empty string.
std::string LowerExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// An empty folder stands for the current one. Equal texts match at once; otherwise both must name
// the same folder on disk, and an error such as a missing folder counts as different without
// throwing.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  const fs::path pa = plat::FsPath(a.empty() ? std::string("./") : a);
  const fs::path pb = plat::FsPath(b.empty() ? std::string("./") : b);
  return a == b || fs::equivalent(pa, pb, ec);
}

// lstat does not follow a link, so a link counts even when it points to a folder or to nothing.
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
  // Only a change of stem or folder takes the other files along; a change of the extension's case
  // alone moves the named file only.
  if (from.stem != to.stem || !SameFolder(from.folder, to.folder)) {
    const std::string named = LowerExtension(result.from);
    for (const char* ext : kSetExtensions) {
      if (named == ext) continue;  // the named file holds its own place in the set
      set.targets.push_back(to.Name(ext));
      if (plat::PathPresent(from.Name(ext))) set.moves.push_back({from.Name(ext), to.Name(ext)});
    }
  }
  // A name can be a target twice, as when "a.txt" is renamed to "b.tab" and the ".tab" of the set
  // also maps to "b.tab"; the search keeps it once in replaced.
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

int MoveResultSet(const ResultRenameSet& set, std::string* message, plat::RenameFn renameOne) {
  // failedAt starts past the last move so that, if MoveFileSet leaves it there, the message knows
  // no rename of the set itself failed.
  size_t failedAt = set.moves.size();
  plat::FileMove failed;
  std::vector<plat::FileMove> notPutBack;
  const int err = plat::MoveFileSet(set.moves, set.replaced, &failedAt, &failed, renameOne, &notPutBack);
  if (err && message) *message = MoveFailureMessage(set, err, failedAt, failed, notPutBack);
  return err;
}

namespace {

// The errno's number, then the system's text for it in brackets.
std::string ErrorText(int err) { return "Error #" + std::to_string(err) + " (" + std::strerror(err) + ")"; }

// Why the set stopped before its first rename, when it did.
std::string CauseBeforeMoving(const ResultRenameSet& set, int err, const plat::FileMove& failed) {
  // A refusal noted by the platform layer is reported ahead of any cause the error number
  // suggests.
  const std::string refusal = plat::TakeRefusal();
  if (!refusal.empty()) return refusal;
  // For EISDIR the first folder found among the replaced names is named; without one the checks
  // below go on.
  if (err == EISDIR)
    for (const std::string& path : set.replaced) {
      struct stat st {};
      if (::lstat(plat::FsPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return "A folder is there under the new name\n '" + path + "'.";
    }
  if (err == EBUSY && !failed.to.empty())
    return "The files of an earlier rename or run, recorded in\n '" + failed.to +
           "',\ncould not be put back, and this rename would mix with them. Please check them.";
  if (!failed.to.empty()) return "The record of this rename\n '" + failed.to + "'\ncould not be written.";
  return std::string();
}

}  // namespace

std::string MoveFailureMessage(const ResultRenameSet& set, int err, size_t failedAt, const plat::FileMove& failed,
                               const std::vector<plat::FileMove>& notPutBack) {
  const plat::FileMove named = set.moves.empty() ? failed : set.moves.front();
  std::string text, cause;
  // Three cases: a rename of the set failed at failedAt; a file of the new name could not be set
  // aside (failed names a real move); or the set stopped before any rename.
  if (failedAt < set.moves.size()) {
    const plat::FileMove& m = set.moves[failedAt];
    text = "Can not rename file '" + m.from + "' to '" + m.to + "'. " + ErrorText(err);
    cause = plat::RefusalOfMove(m.from, err);
  } else if (!failed.from.empty() && failed.from != failed.to) {
    // Setting aside a file of the new name, which the rename replaces.
    text = "Can not remove file '" + failed.from + "'. " + ErrorText(err);
    cause = plat::RefusalOfMove(failed.from, err);
  } else {
    text = "Can not rename file '" + named.from + "' to '" + named.to + "'. " + ErrorText(err);
    cause = CauseBeforeMoving(set, err, failed);
  }
  plat::TakeCause();  // what was noted is told here, or was not this rename's
  if (!cause.empty()) text += "\n\n" + cause;
  if (notPutBack.empty()) return text + "\n\nNo file has been renamed.";
  text += "\n\nThese files could not be put back under their names. They are kept where they are now, and the "
          "program puts them back before it next renames or replaces files, or when it next starts:\n";
  for (const plat::FileMove& f : notPutBack)
    text += "\n\t" + f.from + (f.to.empty() ? " (not found)" : " (now " + f.to + ")");
  return text;
}

std::string ReplaceQuestion(const ResultRenameSet& set) {
  // The short question is used only when the one replaced file is the named file's new name;
  // otherwise each replaced file is listed without its folder, and a name without "/" is shown
  // whole.
  if (set.replaced.size() == 1 && !set.targets.empty() && set.replaced.front() == set.targets.front())
    return "The file " + set.replaced.front() + " already exists.\nDo you want to replace it?";
  std::string list;
  for (const std::string& t : set.replaced) list += "\n\t" + t.substr(t.find_last_of('/') + 1);
  return "These files already exist and will be replaced:\n" + list + "\n\nDo you want to replace them?";
}

std::string CompanionsRenamedNote(const ResultRenameSet& set) {
  std::string list;
  // Starts at 1 because the first move is the named file itself.
  for (size_t i = 1; i < set.moves.size(); ++i) {
    const std::string& to = set.moves[i].to;
    list += "\n\t" + to.substr(to.find_last_of('/') + 1);
  }
  return list.empty() ? std::string() : "\n\nIts other files have been renamed with it to:\n" + list;
}
