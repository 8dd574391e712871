#include "platform/core/filemove.h"

#include "platform/core/cp1252.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>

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

// Writes the journal and flushes it to disk; 0 or an errno. Flushing a new
// file on a journalling file system makes its name durable with it, and the
// renames that follow reach the disk after both: so a set whose renames
// survive a power loss has its journal too, and needs no flush of its own.
int WriteJournal(const std::string& path, const std::string& text) {
  const int fd = ::open(FsPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

std::string NewJournalPath(const std::string& besideTarget, bool inJournalFolder = true) {
  static std::atomic<unsigned> serial{0};
  std::string folder;
  if (inJournalFolder) {
    std::lock_guard<std::mutex> lock(g_journalMutex);
    folder = g_journalFolder;
  }
  if (folder.empty()) folder = FolderOf(besideTarget);
  if (folder.back() != '/') folder += '/';
  return folder + kJournalPrefix + std::to_string(::getpid()) + "-" + std::to_string(serial++) + kJournalSuffix;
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
  const std::string& first = moves.empty() ? replaced.front() : moves.front().to;
  std::string journal = NewJournalPath(first);
  const std::string text = JournalText(entries);
  int journalError = WriteJournal(journal, text);
  if (journalError == ENOENT) {
    // The journal folder is gone (a program folder removed under the session): beside the set.
    journal = NewJournalPath(first, false);
    journalError = WriteJournal(journal, text);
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

}  // namespace

std::vector<RecoveredMove> RecoverFileSetMoves(const std::string& folder) {
  std::vector<RecoveredMove> report;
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
    std::vector<JournalEntry> entries;
    struct stat st {};
    const bool small = ::lstat(FsPath(journal).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < (1 << 20);
    if (small && !ReadFileBytes(journal, text)) {
      // There but unreadable (another user's, say): it is kept and named.
      report.push_back(RecoveredMove{RecoveredMove::kStuck, {journal}});
      continue;
    }
    if (!small || !ParseJournal(text, entries)) {
      // Cut short: the crash came while it was written, before any rename.
      ::unlink(FsPath(journal).c_str());
      continue;
    }
    RecoveredMove move;
    for (const JournalEntry& e : entries) {
      const std::string& name = e.aside ? e.from : e.to;
      if (std::find(move.files.begin(), move.files.end(), name) == move.files.end()) move.files.push_back(name);
    }
    const bool needed = Unfinished(entries);
    if (RollForward(entries)) {
      move.outcome = RecoveredMove::kFinished;
    } else if (RollBack(entries)) {
      move.outcome = RecoveredMove::kRolledBack;
    } else {
      // Files are lost on both sides: left as found, and the journal with them.
      move.outcome = RecoveredMove::kStuck;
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
    if (needed || move.outcome != RecoveredMove::kFinished) report.push_back(std::move(move));
  }
  return report;
}

}  // namespace plat
