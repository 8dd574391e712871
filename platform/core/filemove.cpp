#include "platform/core/filemove.h"

#include "platform/core/cp1252.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "platform/core/sharedfolder.h"
#include "platform/core/tempfile.h"
#include "platform/core/textfile.h"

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

std::mutex g_journalMutex;
std::string g_journalFolder;

const char kJournalHeader[] = "VARDO file set move 1\n";
const char kJournalEnd[] = "end\n";
const char kJournalPrefix[] = ".VARDOwin-move.";
const char kJournalSuffix[] = ".journal";

// A file by its identity on disk, which a rename keeps: where it stands tells
// a done step from one not yet taken, whatever else came to stand at a name.
struct FileId {
  unsigned long long dev = 0, ino = 0;
  bool operator==(const FileId&) const = default;
};

bool IdAt(const std::string& path, FileId& id) {
  struct stat st {};
  if (::lstat(FsPath(path).c_str(), &st) != 0) return false;
  id = FileId{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
  return true;
}

bool Holds(const std::string& path, const FileId& id) {
  FileId here;
  return IdAt(path, here) && here == id;
}

// One step of a recorded set: an existing file set aside (from: its name, to:
// the aside), or a file moved to its new name.
struct JournalEntry {
  bool aside = false;
  FileId id;
  std::string from, to;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string JournalText(const std::vector<JournalEntry>& entries) {
  std::string text = kJournalHeader;
  for (const JournalEntry& e : entries) {
    text += e.aside ? "aside " : "move ";
    text += std::to_string(e.id.dev) + " " + std::to_string(e.id.ino) + " ";
    // Names are written with their length: a name may hold any byte but NUL.
    text += std::to_string(e.from.size()) + ":" + e.from + " ";
    text += std::to_string(e.to.size()) + ":" + e.to + "\n";
  }
  return text + kJournalEnd;
}

bool ReadNumber(const std::string& text, size_t& pos, unsigned long long& value, char end) {
  size_t digits = 0;
  value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 20) {
    value = value * 10 + static_cast<unsigned>(text[pos++] - '0');
    ++digits;
  }
  if (digits == 0 || pos >= text.size() || text[pos] != end) return false;
  ++pos;
  return true;
}

bool ReadName(const std::string& text, size_t& pos, std::string& name, char end) {
  unsigned long long length = 0;
  if (!ReadNumber(text, pos, length, ':') || length == 0 || length > text.size() - pos) return false;
  name = text.substr(pos, length);
  pos += length;
  if (pos >= text.size() || text[pos] != end || name.find('\0') != std::string::npos) return false;
  ++pos;
  return true;
}

// The entries of a whole journal; false for one cut short (written only in
// part when the crash came, so no rename had been made) or not of this form.
bool ParseJournal(const std::string& text, std::vector<JournalEntry>& entries) {
  const std::string header = kJournalHeader, end = kJournalEnd;
  if (text.compare(0, header.size(), header) != 0) return false;
  size_t pos = header.size();
  while (text.compare(pos, std::string::npos, end) != 0) {
    JournalEntry e;
    if (text.compare(pos, 6, "aside ") == 0) {
      e.aside = true;
      pos += 6;
    } else if (text.compare(pos, 5, "move ") == 0) {
      pos += 5;
    } else {
      return false;
    }
    if (!ReadNumber(text, pos, e.id.dev, ' ') || !ReadNumber(text, pos, e.id.ino, ' ') ||
        !ReadName(text, pos, e.from, ' ') || !ReadName(text, pos, e.to, '\n'))
      return false;
    entries.push_back(std::move(e));
  }
  return true;
}

// Writes the journal, a new file of a name no one can guess in the journal
// folder (else in folder), and flushes it to disk; 0 or an errno, its name to
// path. Flushing a new file on a journalling file system makes its name
// durable with it, and the renames that follow reach the disk after both: so a
// set whose renames survive a power loss has its journal too, and needs no
// flush of its own.
int WriteJournal(const std::string& folder, const std::string& text, std::string& path) {
  std::string dir = folder;
  if (dir.back() != '/') dir += '/';
  const std::string pid = std::to_string(::getpid());
  const int fd = CreateNewFile(
      [&](unsigned long long token) { return dir + kJournalPrefix + pid + "-" + std::to_string(token) + kJournalSuffix; },
      path, 0600);
  if (fd < 0) return errno;
  size_t done = 0;
  int err = 0;
  while (done < text.size() && !err) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) done += static_cast<size_t>(n);
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (err) ::unlink(FsPath(path).c_str());
  return err;
}

std::string JournalFolder() {
  std::lock_guard<std::mutex> lock(g_journalMutex);
  return g_journalFolder;
}

}  // namespace

int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, FsPath(from).c_str(), AT_FDCWD, FsPath(to).c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse atomically: check, then rename.
  if (PathPresent(to)) return EEXIST;
  return std::rename(FsPath(from).c_str(), FsPath(to).c_str()) == 0 ? 0 : errno;
}

void SetMoveJournalFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_journalMutex);
  g_journalFolder = folder;
}

int MoveFileSet(const std::vector<FileMove>& moves, const std::vector<std::string>& replaced, size_t* failed,
                FileMove* failedRename, RenameFn renameOne) {
  std::vector<FileMove> asides;  // original, aside
  bool restored = true;
  const auto restoreAsides = [&] {
    for (auto it = asides.rbegin(); it != asides.rend(); ++it)
      if (renameOne(it->to, it->from) != 0) restored = false;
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
  // What another user put in a folder others can write to is theirs: it is
  // neither set aside nor replaced, and the set does not move.
  ClearRefusal();
  std::vector<std::string> names = replaced;
  for (const FileMove& m : moves) names.push_back(m.to);
  for (const std::string& path : names) {
    const std::string refusal = RefusalOfEntry(path);
    if (refusal.empty()) continue;
    NoteRefusal(refusal);
    if (failed) *failed = moves.size();
    if (failedRename) *failedRename = {path, path};
    return EACCES;
  }
  if (moves.empty() && replaced.empty()) return 0;

  // The whole set is recorded before its first rename.
  std::vector<JournalEntry> entries;
  for (const std::string& path : replaced) {
    JournalEntry e{true, {}, path, std::string()};
    if (!IdAt(path, e.id)) continue;  // nothing there to set aside
    e.to = AsideName(path);
    entries.push_back(std::move(e));
  }
  for (const FileMove& m : moves) {
    JournalEntry e{false, {}, m.from, m.to};
    IdAt(m.from, e.id);  // a file that is not there fails its rename below
    entries.push_back(std::move(e));
  }
  const std::string besideSet = FolderOf(moves.empty() ? replaced.front() : moves.front().to);
  const std::string journalFolder = JournalFolder();
  std::string journal;
  const std::string text = JournalText(entries);
  int journalError = WriteJournal(journalFolder.empty() ? besideSet : journalFolder, text, journal);
  if (journalError == ENOENT && !journalFolder.empty()) {
    // The journal folder is gone (a program folder removed under the session): beside the set.
    journalError = WriteJournal(besideSet, text, journal);
  }
  if (journalError) return fail(moves.size(), {journal, journal}, journalError);

  for (const JournalEntry& e : entries) {
    if (!e.aside) continue;
    const FileMove aside{e.from, e.to};
    if (const int err = renameOne(aside.from, aside.to)) {
      restoreAsides();
      if (restored) ::unlink(FsPath(journal).c_str());
      return fail(moves.size(), aside, err);
    }
    asides.push_back(aside);
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    if (const int err = renameOne(moves[i].from, moves[i].to)) {
      for (size_t k = i; k-- > 0;)
        if (renameOne(moves[k].to, moves[k].from) != 0) restored = false;
      restoreAsides();
      // A set that could not be put back is left to the next start.
      if (restored) ::unlink(FsPath(journal).c_str());
      return fail(i, moves[i], err);
    }
  }
  for (const FileMove& a : asides) std::remove(FsPath(a.to).c_str());
  ::unlink(FsPath(journal).c_str());
  return 0;
}

namespace {

enum class Where { kFrom, kTo, kGone };

Where Locate(const JournalEntry& e) {
  if (Holds(e.from, e.id)) return Where::kFrom;
  if (Holds(e.to, e.id)) return Where::kTo;
  return Where::kGone;
}

// Completes the set: what is still to be set aside goes aside, every new file
// to its name, then the files set aside go. False when a step failed (nothing
// old has been removed then).
bool RollForward(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& e : entries)
    if (!e.aside && Locate(e) == Where::kGone) return false;  // a new file was lost
  for (const JournalEntry& e : entries)
    if (e.aside && Locate(e) == Where::kFrom && RenameNoReplace(e.from, e.to) != 0) return false;
  for (const JournalEntry& e : entries)
    if (!e.aside && Locate(e) == Where::kFrom && RenameNoReplace(e.from, e.to) != 0) return false;
  for (const JournalEntry& e : entries)
    if (e.aside && Locate(e) == Where::kTo) ::unlink(FsPath(e.to).c_str());
  return true;
}

// Undoes the set: every new file back to the name it came from (a temporary
// file then goes with the other leftovers of the crash), every file set aside
// back to its name. False when an old file is gone or a step failed.
bool RollBack(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& e : entries)
    if (e.aside && Locate(e) == Where::kGone) return false;
  bool ok = true;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (!it->aside && Locate(*it) == Where::kTo && RenameNoReplace(it->to, it->from) != 0) ok = false;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->aside && Locate(*it) == Where::kTo && RenameNoReplace(it->to, it->from) != 0) ok = false;
  return ok;
}

// Whether anything of the set is still to be done: a file not at its new name
// or a file set aside still there.
bool Unfinished(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& e : entries) {
    const Where where = Locate(e);
    if (e.aside ? where != Where::kGone : where != Where::kTo) return true;
  }
  return false;
}

// Whether path names a file directly inside folder (which ends with "/").
bool DirectlyIn(const std::string& path, const std::string& folder) {
  if (folder.empty() || !path.starts_with(folder)) return false;
  const std::string name = path.substr(folder.size());
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Whether every entry names the program's own files as its moves name them:
// a file set aside beside itself as "<name>.replaced<n>", in the program or
// Output folder; a new file from its temporary name beside it, in either; or
// a result renamed within the Output folder.
bool OwnFiles(const std::vector<JournalEntry>& entries, const std::string& programFolder,
              const std::string& outputFolder) {
  for (const JournalEntry& e : entries) {
    const std::string folder = DirectlyIn(e.to, programFolder) ? programFolder
                               : DirectlyIn(e.to, outputFolder) ? outputFolder
                                                                : std::string();
    if (folder.empty() || !DirectlyIn(e.from, folder)) return false;
    if (e.aside) {
      const std::string prefix = e.from + ".replaced";
      if (!e.to.starts_with(prefix)) return false;
      const std::string number = e.to.substr(prefix.size());
      if (number.find_first_not_of("0123456789") != std::string::npos) return false;
    } else {
      if (!IsTempFileNameFor(NameOf(e.from), NameOf(e.to)) && folder != outputFolder) return false;
    }
  }
  return true;
}

// Reads a journal through a descriptor that follows no link; false when it
// is no regular file of the user running the program (or cannot be read).
// Its text goes to text either way, when it could be read.
bool ReadOwnJournal(const std::string& journal, std::string& text, bool& tooLong) {
  text.clear();
  tooLong = false;
  const int fd = ::open(FsPath(journal).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool own = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
  tooLong = S_ISREG(st.st_mode) && st.st_size >= (1 << 20);
  if (S_ISREG(st.st_mode) && !tooLong) {
    char chunk[8192];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
    if (n < 0) own = false;
  }
  ::close(fd);
  return own;
}

// Where each file of a set stands now.
std::vector<RecoveredMove::Place> PlacesOf(const std::vector<JournalEntry>& entries) {
  std::vector<RecoveredMove::Place> places;
  for (const JournalEntry& e : entries) {
    RecoveredMove::Place place;
    place.name = e.aside ? e.from : e.to;
    place.isNew = !e.aside;
    const Where where = Locate(e);
    if (where != Where::kGone) place.at = where == Where::kFrom ? e.from : e.to;
    places.push_back(std::move(place));
  }
  // Each file's places together, in the order the set names them.
  std::vector<RecoveredMove::Place> grouped;
  for (const RecoveredMove::Place& first : places)
    if (std::none_of(grouped.begin(), grouped.end(), [&](const auto& p) { return p.name == first.name; }))
      for (const RecoveredMove::Place& p : places)
        if (p.name == first.name) grouped.push_back(p);
  return grouped;
}

}  // namespace

std::vector<RecoveredMove> RecoverFileSetMoves(const std::string& programFolder, const std::string& outputFolder) {
  std::vector<RecoveredMove> report;
  const std::string& folder = programFolder;
  if (folder.empty()) return report;
  std::vector<std::string> journals;
  if (DIR* dir = ::opendir(FsPath(folder).c_str())) {
    const std::string prefix = kJournalPrefix, suffix = kJournalSuffix;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = CorePath(entry->d_name);
      if (name.size() > prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix))
        journals.push_back(folder + (folder.back() == '/' ? "" : "/") + name);
    }
    ::closedir(dir);
  }
  std::sort(journals.begin(), journals.end());
  for (const std::string& journal : journals) {
    std::string text;
    bool tooLong = false;
    std::vector<JournalEntry> entries;
    const bool own = ReadOwnJournal(journal, text, tooLong);
    const bool parsed = !tooLong && ParseJournal(text, entries);
    RecoveredMove move;
    for (const JournalEntry& e : entries) {
      const std::string& name = e.aside ? e.from : e.to;
      if (std::find(move.files.begin(), move.files.end(), name) == move.files.end()) move.files.push_back(name);
      move.named.push_back(e.from);
      move.named.push_back(e.to);
    }
    for (const JournalEntry& e : entries)
      if (e.aside && std::none_of(entries.begin(), entries.end(), [&](const JournalEntry& m) { return !m.aside && m.to == e.from; }))
        move.removed.push_back(e.from);
    if (!own || (parsed && !OwnFiles(entries, programFolder, outputFolder))) {
      // Another user's, something else in a journal's place, or one naming
      // files that are not the program's: never acted on, kept and named.
      move.outcome = RecoveredMove::kNotTrusted;
      move.files = {journal};
      report.push_back(std::move(move));
      continue;
    }
    if (!parsed) {
      // Cut short: the crash came while it was written, before any rename.
      ::unlink(FsPath(journal).c_str());
      continue;
    }
    const bool needed = Unfinished(entries);
    if (RollForward(entries)) {
      move.outcome = RecoveredMove::kFinished;
    } else if (RollBack(entries)) {
      move.outcome = RecoveredMove::kRolledBack;
    } else {
      // Files are lost on both sides: left as found, and the journal with them.
      move.outcome = RecoveredMove::kStuck;
      move.places = PlacesOf(entries);
      report.push_back(std::move(move));
      continue;
    }
    std::vector<std::string> synced;
    for (const JournalEntry& e : entries)
      for (const std::string* path : {&e.from, &e.to}) {
        const std::string dir = FolderOf(*path);
        if (std::find(synced.begin(), synced.end(), dir) != synced.end()) continue;
        synced.push_back(dir);
        SyncFolderOf(*path);
      }
    ::unlink(FsPath(journal).c_str());
    move.named.clear();
    if (needed || move.outcome != RecoveredMove::kFinished) report.push_back(std::move(move));
  }
  return report;
}

}  // namespace plat
