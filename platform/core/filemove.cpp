#include "platform/core/filemove.h"

#include "platform/core/cp1252.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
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

const char kJournalHeaderV1[] = "VARDO file set move 1\n";
const char kJournalHeaderV2[] = "VARDO file set move 2\n";
// Since 3 a rename of the user's files says so: such a journal is acted on
// wherever the files lie.
const char kJournalHeader[] = "VARDO file set move 3\n";
const char kJournalHeaderStem[] = "VARDO file set move ";
const char kJournalEnd[] = "end\n";
const char kJournalPrefix[] = ".VARDOwin-move.";
const char kJournalSuffix[] = ".journal";
// Written after the end when a set is not done with: one that failed and
// could not be put back, or one done whose files set aside could not go.
const char kMarkUndo[] = "undo\n";
const char kMarkDone[] = "done\n";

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
// the aside), or a file moved to its new name; via: the link by which the
// file was reached, when it was.
struct JournalEntry {
  bool aside = false;
  FileId id;
  std::string from, to;
  std::string via;
  bool linkHolds = true;  // read back: the link still leads to the file, by links the user may follow
  // A move of a file that was there before the set (a rename), not of a new
  // file the set wrote: put back, it keeps its earlier name, and it is never removed.
  bool renamed = false;
};

enum class Mark { kNone, kUndo, kDone };

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Whether a move carries a new file the set wrote under its target's
// temporary name, rather than a file that was there before it.
bool MovesNewFile(const std::string& from, const std::string& to) {
  return IsTempFileNameFor(NameOf(from), NameOf(to));
}

// A name as typed, relative to the current folder, made absolute (links
// kept), so a journal names the same file from wherever it is read.
std::string AbsoluteName(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::error_code ec;
  const std::string here = CorePath(fs::current_path(ec).string());
  if (ec || here.empty()) return path;
  return here + (here.back() == '/' ? "" : "/") + (path.starts_with("./") ? path.substr(2) : path);
}

// A name as the journal holds it: relative to base when it lies within it, so
// the folder can move with its journal.
std::string Relative(const std::string& path, const std::string& base) {
  return path.size() > base.size() && path.starts_with(base) ? path.substr(base.size()) : path;
}

std::string Resolved(const std::string& name, const std::string& base) {
  return name.starts_with("/") ? name : base + name;
}

// The file a link leads to, every link followed, or empty: links that go
// round, a name that is not UTF-8, or a link in a folder others may write to
// that neither the user nor the folder's owner made (the kernel's own rule
// for such folders, kept here whatever the kernel is set to).
std::string FollowOwnLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(FsPath(path).c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    struct stat folder {};
    if (::stat(FsPath(FolderOf(path)).c_str(), &folder) != 0) return std::string();
    if (info.st_uid != ::geteuid() && info.st_uid != folder.st_uid && (folder.st_mode & S_IWOTH)) return std::string();
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(FsPath(path).c_str(), buf, sizeof(buf));
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof(buf))) return std::string();
    const std::string target(buf, static_cast<size_t>(n));
    std::string next = CorePath(target);
    if (FsPath(next) != target) return std::string();
    if (next[0] != '/') next = FolderOf(path) + next;
    path = next;
  }
  return std::string();
}

// The journal of a set whose journal lies in folder (with its "/"): names
// relative to it, and a file reached through a link relative to the folder
// that link leads to.
std::string JournalText(const std::vector<JournalEntry>& entries, const std::string& folder) {
  std::string text = kJournalHeader;
  const auto name = [&text](const std::string& n, char end) {
    // Written with its length: a name may hold any byte but NUL.
    text += std::to_string(n.size()) + ":" + n + end;
  };
  for (const JournalEntry& e : entries) {
    text += e.aside ? "aside " : e.renamed ? "rename " : "move ";
    text += std::to_string(e.id.dev) + " " + std::to_string(e.id.ino) + " ";
    const std::string base = e.via.empty() ? folder : FolderOf(e.aside ? e.from : e.to);
    name(e.via.empty() ? std::string() : Relative(e.via, folder), ' ');
    name(Relative(e.from, base), ' ');
    name(Relative(e.to, base), '\n');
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

bool ReadName(const std::string& text, size_t& pos, std::string& name, char end, bool mayBeEmpty = false) {
  unsigned long long length = 0;
  if (!ReadNumber(text, pos, length, ':') || (length == 0 && !mayBeEmpty) || length > text.size() - pos) return false;
  name = text.substr(pos, length);
  pos += length;
  if (pos >= text.size() || text[pos] != end || name.find('\0') != std::string::npos) return false;
  ++pos;
  return true;
}

enum class Parsed { kWhole, kCutShort, kUnknown };

// The entries of a whole journal, every name resolved against folder, where
// the journal lies, and its form's number to *version. Cut short: written
// only in part when the crash came, so no rename had been made. Unknown: not
// of a form this program writes (a later version's, say): kept, never acted on.
Parsed ParseJournal(const std::string& text, const std::string& folder, std::vector<JournalEntry>& entries,
                    Mark& mark, int* version) {
  mark = Mark::kNone;
  const std::string stem = kJournalHeaderStem, end = kJournalEnd;
  size_t pos = 0;
  *version = 3;
  if (text.starts_with(kJournalHeader)) {
    pos = std::string(kJournalHeader).size();
  } else if (text.starts_with(kJournalHeaderV2)) {
    *version = 2;
    pos = std::string(kJournalHeaderV2).size();
  } else if (text.starts_with(kJournalHeaderV1)) {
    *version = 1;
    // Absolute names, and no links: read as they were written.
    pos = std::string(kJournalHeaderV1).size();
  } else {
    const size_t line = text.find('\n');
    return line == std::string::npos && (stem.starts_with(text) || text.starts_with(stem)) ? Parsed::kCutShort
                                                                                            : Parsed::kUnknown;
  }
  const bool v1 = *version == 1;
  while (text.compare(pos, end.size(), end) != 0) {
    JournalEntry e;
    if (text.compare(pos, 6, "aside ") == 0) {
      e.aside = true;
      pos += 6;
    } else if (text.compare(pos, 5, "move ") == 0) {
      pos += 5;
    } else if (*version >= 3 && text.compare(pos, 7, "rename ") == 0) {
      e.renamed = true;
      pos += 7;
    } else {
      return Parsed::kCutShort;
    }
    if (!ReadNumber(text, pos, e.id.dev, ' ') || !ReadNumber(text, pos, e.id.ino, ' ') ||
        (!v1 && !ReadName(text, pos, e.via, ' ', true)) || !ReadName(text, pos, e.from, ' ') ||
        !ReadName(text, pos, e.to, '\n'))
      return Parsed::kCutShort;
    if (!v1) {
      std::string base = folder;
      if (!e.via.empty()) {
        e.via = Resolved(e.via, folder);
        const std::string file = FollowOwnLinks(e.via);
        e.linkHolds = !file.empty();
        base = file.empty() ? std::string("/") : FolderOf(file);
      }
      e.from = Resolved(e.from, base);
      e.to = Resolved(e.to, base);
    }
    // The earlier forms wrote a rename as a move: its source is no temporary file.
    if (*version < 3 && !e.aside && !MovesNewFile(e.from, e.to)) e.renamed = true;
    entries.push_back(std::move(e));
  }
  const std::string rest = text.substr(pos + end.size());
  if (rest.empty()) return Parsed::kWhole;
  // A mark cut short is the mark: it is written whole or the set had already failed or ended.
  if (!v1 && std::string(kMarkUndo).starts_with(rest)) mark = Mark::kUndo;
  else if (!v1 && std::string(kMarkDone).starts_with(rest)) mark = Mark::kDone;
  else return Parsed::kUnknown;
  return Parsed::kWhole;
}

// Writes the journal, a new file of a name no one can guess in folder, and
// flushes it to disk; 0 or an errno, its name to path, and the descriptor,
// still open, to *fdOut (for its mark). Flushing a new file on a journalling
// file system makes its name durable with it, and the renames that follow
// reach the disk after both: so a set whose renames survive a power loss has
// its journal too, and needs no flush of its own.
int WriteJournal(const std::string& folder, const std::vector<JournalEntry>& entries, std::string& path, int* fdOut) {
  std::string dir = folder;
  if (dir.back() != '/') dir += '/';
  const std::string text = JournalText(entries, dir);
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
  if (err) {
    ::close(fd);
    ::unlink(FsPath(path).c_str());
    return err;
  }
  *fdOut = fd;
  return 0;
}

// Marks a journal whose set is not done with; false when the mark was not written.
bool MarkJournal(int fd, const char* mark) {
  const size_t n = std::strlen(mark);
  return ::write(fd, mark, n) == static_cast<ssize_t>(n) && ::fsync(fd) == 0;
}

// Journals of this session's sets not done with, for the next move to mend first.
std::vector<std::string> g_pending;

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

namespace {

enum class Where { kFrom, kTo, kGone };

Where Locate(const JournalEntry& e) {
  if (Holds(e.from, e.id)) return Where::kFrom;
  if (Holds(e.to, e.id)) return Where::kTo;
  return Where::kGone;
}

// Why the set may not be acted on: a file of it stands where another user
// owns it, in a folder others can write to (the set moved only the user's).
// Empty when it may.
std::string RefusalAmong(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& e : entries)
    for (const std::string* path : {&e.from, &e.to})
      if (Holds(*path, e.id))
        if (std::string refusal = RefusalOfEntry(*path); !refusal.empty()) return refusal;
  return std::string();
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
// back to its name. False when an old file is gone or a step failed (its
// error to *firstError, when asked).
bool RollBack(const std::vector<JournalEntry>& entries, int* firstError = nullptr) {
  const auto failed = [firstError](int err) {
    if (firstError && !*firstError) *firstError = err;
    return false;
  };
  for (const JournalEntry& e : entries)
    if (e.aside && Locate(e) == Where::kGone) return failed(ENOENT);
  bool ok = true;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (!it->aside && Locate(*it) == Where::kTo)
      if (const int err = RenameNoReplace(it->to, it->from)) ok = failed(err);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->aside && Locate(*it) == Where::kTo)
      if (const int err = RenameNoReplace(it->to, it->from)) ok = failed(err);
  return ok;
}

// Removes the files set aside of a set that is done; false while one stays.
bool RemoveAsides(const std::vector<JournalEntry>& entries) {
  bool gone = true;
  for (const JournalEntry& e : entries)
    if (e.aside && Locate(e) == Where::kTo && ::unlink(FsPath(e.to).c_str()) != 0 && errno != ENOENT) gone = false;
  return gone;
}

// Whether any file of the set is away from where it was before the set: a
// file set aside or renamed (or lost), or a new file at its target's name.
bool AwayFromEarlier(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& e : entries) {
    const Where where = Locate(e);
    if (e.aside || e.renamed ? where != Where::kFrom : where == Where::kTo) return true;
  }
  return false;
}

// The files of a set that failed which are not back where they were: each by
// the name it had, and where it is now (empty when it is not found). A new
// file left at its target's name stands for the earlier one set aside, named
// there.
std::vector<FileMove> NotBack(const std::vector<JournalEntry>& entries) {
  std::vector<FileMove> away;
  for (const JournalEntry& e : entries) {
    if (!e.aside && !e.renamed) continue;
    const Where where = Locate(e);
    if (where != Where::kFrom) away.push_back({e.from, where == Where::kTo ? e.to : std::string(), e.via});
  }
  return away;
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

// Whether some rename of the set moves a file into folder.
bool RenamesInto(const std::vector<JournalEntry>& entries, const std::string& folder) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const JournalEntry& e) { return e.renamed && FolderOf(e.to) == folder; });
}

// Whether every entry names the program's own files as its moves name them:
// a file set aside beside itself as "<name>.replaced<n>", in the program or
// Output folder; a new file from its temporary name beside it, in either; or
// a result renamed within the Output folder. A file a link in either folder
// leads to counts as that link's, while the link still leads to it. A journal
// that says which moves are renames (renamesAnywhere) may name the user's
// files renamed in any folder, and the files they replace, set aside beside
// them there: a rename takes names as the user typed them.
bool OwnFiles(const std::vector<JournalEntry>& entries, const std::string& programFolder,
              const std::string& outputFolder, bool renamesAnywhere) {
  for (const JournalEntry& e : entries) {
    std::string folder;
    if (!e.via.empty()) {
      struct stat link {};
      if (!e.linkHolds || !(DirectlyIn(e.via, programFolder) || DirectlyIn(e.via, outputFolder)) ||
          ::lstat(FsPath(e.via).c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
          FollowOwnLinks(e.via) != (e.aside ? e.from : e.to))
        return false;
      folder = FolderOf(e.aside ? e.from : e.to);
      if (!e.aside && !IsTempFileNameFor(NameOf(e.from), NameOf(e.to))) return false;
    } else {
      folder = DirectlyIn(e.to, programFolder) ? programFolder
               : DirectlyIn(e.to, outputFolder) ? outputFolder
                                                : std::string();
      if (renamesAnywhere && e.renamed) {
        if (!DirectlyIn(e.from, FolderOf(e.from)) || !DirectlyIn(e.to, FolderOf(e.to))) return false;
        continue;
      }
      if (renamesAnywhere && e.aside && folder.empty() && RenamesInto(entries, FolderOf(e.from)))
        folder = FolderOf(e.from);
      if (!e.aside && !MovesNewFile(e.from, e.to) && folder != outputFolder) return false;
    }
    if (folder.empty() || !DirectlyIn(e.from, folder) || !DirectlyIn(e.to, folder)) return false;
    if (e.aside) {
      const std::string prefix = e.from + ".replaced";
      if (!e.to.starts_with(prefix)) return false;
      const std::string number = e.to.substr(prefix.size());
      if (number.find_first_not_of("0123456789") != std::string::npos) return false;
    }
  }
  return true;
}

// Reads a journal through a descriptor that follows no link. Only one this
// program made for the user is trusted: a regular file of the user's, made
// new (one name) and writable by no one else. Anything else is why not, to
// notTrusted; the text goes to text either way, when it could be read.
bool ReadOwnJournal(const std::string& journal, std::string& text, bool& tooLong, std::string& notTrusted) {
  text.clear();
  tooLong = false;
  const int fd = ::open(FsPath(journal).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    notTrusted = errno == ELOOP ? "it is a link" : std::string("it cannot be read: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) notTrusted = std::string("it cannot be read: ") + std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) notTrusted = "it is not a regular file";
  else if (st.st_uid != ::geteuid()) notTrusted = "made by another user, " + OwnerName(st.st_uid);
  else if (st.st_nlink != 1) notTrusted = "it has other names (hard links) as well";
  else if (st.st_mode & 022) notTrusted = "others can write to it";
  tooLong = S_ISREG(st.st_mode) && st.st_size >= (1 << 20);
  if (S_ISREG(st.st_mode) && !tooLong) {
    char chunk[8192];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
    if (n < 0 && notTrusted.empty()) notTrusted = std::string("it cannot be read: ") + std::strerror(errno);
  }
  ::close(fd);
  return notTrusted.empty();
}

// A journal read back and checked: trusted only when the user's own, whole,
// and naming the program's own files; otherwise why not.
struct ReadJournal {
  bool own = false, tooLong = false, trusted = false;
  Parsed parsed = Parsed::kCutShort;
  Mark mark = Mark::kNone;
  std::vector<JournalEntry> entries;
  std::string notTrusted;
};

ReadJournal Read(const std::string& journal, const std::string& programFolder, const std::string& outputFolder) {
  ReadJournal r;
  std::string text;
  r.own = ReadOwnJournal(journal, text, r.tooLong, r.notTrusted);
  int version = 0;
  if (!r.tooLong) r.parsed = ParseJournal(text, FolderOf(journal), r.entries, r.mark, &version);
  r.trusted = r.own && !r.tooLong && r.parsed == Parsed::kWhole &&
              OwnFiles(r.entries, programFolder, outputFolder, version >= 3);
  if (r.own && !r.trusted)
    r.notTrusted = r.tooLong                      ? "it is too long to be one of the program's"
                   : r.parsed != Parsed::kWhole ? "it is not in the program's form"
                                                : "it names files that are not the program's own";
  return r;
}

// The folders a journal's names are checked against: its own, and Output in it.
std::string OutputBeside(const std::string& folder) { return folder + "Output/"; }

// The name the user knows a file of the set by: the link, for a file reached through one.
const std::string& KnownName(const JournalEntry& e) {
  return !e.via.empty() ? e.via : e.aside ? e.from : e.to;
}

// Where each file of a set stands now.
std::vector<RecoveredMove::Place> PlacesOf(const std::vector<JournalEntry>& entries) {
  std::vector<RecoveredMove::Place> places;
  for (const JournalEntry& e : entries) {
    RecoveredMove::Place place;
    // A renamed file is the earlier file of the name it had.
    place.name = e.renamed ? e.from : KnownName(e);
    place.isNew = !e.aside && !e.renamed;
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

// The new files a set put back carried to their temporary names: no part of
// any set now. A renamed file put back is the user's own, and stays.
void RemoveNewFilesPutBack(const std::vector<JournalEntry>& entries) {
  for (const JournalEntry& e : entries)
    if (!e.aside && !e.renamed && Locate(e) == Where::kFrom) ::unlink(FsPath(e.from).c_str());
}

void Pend(const std::string& journal) {
  if (std::find(g_pending.begin(), g_pending.end(), journal) == g_pending.end()) g_pending.push_back(journal);
}

// Before a set moves: every set of this session not done with is put back
// (or its files set aside removed). 0, or EBUSY with the journal of one that
// still is not and shares a name with the set about to move.
int MendPending(const std::vector<std::string>& names, std::string& blocking) {
  std::lock_guard<std::mutex> lock(g_journalMutex);
  for (auto it = g_pending.begin(); it != g_pending.end();) {
    const std::string journal = *it;
    const std::string folder = FolderOf(journal);
    const ReadJournal r = Read(journal, folder, OutputBeside(folder));
    if (!r.trusted) {
      it = g_pending.erase(it);  // gone, or no longer the user's to act on
      continue;
    }
    // A set with another user's file among it now is not acted on: it stays,
    // and blocks a set it would mix with.
    const bool mayAct = RefusalAmong(r.entries).empty();
    if (mayAct && r.mark == Mark::kDone) {
      // Finished but for what it set aside: nothing of it can mix with a later set.
      if (RemoveAsides(r.entries)) ::unlink(FsPath(journal).c_str());
      it = g_pending.erase(it);
      continue;
    }
    bool done = false;
    if (!mayAct) {
    } else if (r.mark == Mark::kNone && RollForward(r.entries)) {
      done = true;
    } else if (RollBack(r.entries)) {
      RemoveNewFilesPutBack(r.entries);
      done = true;
    }
    if (done) {
      ::unlink(FsPath(journal).c_str());
      it = g_pending.erase(it);
      continue;
    }
    for (const JournalEntry& e : r.entries)
      for (const std::string* name : {&e.from, &e.to, &e.via})
        if (!name->empty() && std::find(names.begin(), names.end(), *name) != names.end()) blocking = journal;
    if (!blocking.empty()) return EBUSY;
    ++it;
  }
  return 0;
}

// Keeps the journal of a set not done with, marked (undo: to be put back;
// done: only its files set aside to remove), for the next set of the session
// or the next start.
void KeepJournal(int fd, const std::string& journal, const char* mark) {
  MarkJournal(fd, mark);
  ::close(fd);
  std::lock_guard<std::mutex> lock(g_journalMutex);
  Pend(journal);
}

// Ends the journal of a set that needs nothing more. One that cannot be
// removed is kept marked with how the set ended (put back whole, or done), so
// no start takes it for a set a crash interrupted and finishes a move that
// was undone.
void EndJournal(int fd, const std::string& journal, const char* mark) {
  if (::unlink(FsPath(journal).c_str()) != 0 && errno != ENOENT) return KeepJournal(fd, journal, mark);
  ::close(fd);
}

}  // namespace

struct HeldFileSet::State {
  std::string journal;
  std::vector<JournalEntry> entries;
  int fd = -1;  // open while the set is held, undecided
};

int MoveFileSet(const std::vector<FileMove>& moves, const std::vector<std::string>& replaced, size_t* failed,
                FileMove* failedRename, RenameFn renameOne, std::vector<FileMove>* notPutBack,
                HeldFileSet* held) {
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
  // neither set aside, replaced nor moved, and the set does not move.
  ClearRefusal();
  {
    std::vector<std::string> names = replaced;
    for (const FileMove& m : moves)
      for (const std::string* name : {&m.from, &m.to, &m.via})
        if (!name->empty()) names.push_back(*name);
    for (const std::string& path : names) {
      const std::string refusal = RefusalOfEntry(path);
      if (refusal.empty()) continue;
      NoteRefusal(refusal);
      return fail(moves.size(), {path, path}, EACCES);
    }
  }
  if (moves.empty() && replaced.empty()) return 0;

  // A set still unfinished is put back before this one moves, never mixed with it.
  {
    std::vector<std::string> names;
    for (const std::string& path : replaced) names.push_back(AbsoluteName(path));
    for (const FileMove& m : moves)
      for (const std::string* name : {&m.from, &m.to, &m.via})
        if (!name->empty()) names.push_back(AbsoluteName(*name));
    std::string blocking;
    if (const int err = MendPending(names, blocking)) return fail(moves.size(), {blocking, blocking}, err);
  }

  // The whole set is recorded before its first rename, by names that hold
  // from wherever the journal is read.
  std::vector<JournalEntry> entries;
  for (const std::string& path : replaced) {
    JournalEntry e{true, {}, AbsoluteName(path), std::string(), std::string()};
    if (!IdAt(path, e.id)) continue;  // nothing there to set aside
    e.to = AsideName(e.from);
    // A file replaced through a link is known by that link.
    for (const FileMove& m : moves)
      if (m.to == path) e.via = AbsoluteName(m.via);
    entries.push_back(std::move(e));
  }
  for (const FileMove& m : moves) {
    JournalEntry e{false, {}, AbsoluteName(m.from), AbsoluteName(m.to), AbsoluteName(m.via)};
    e.renamed = !MovesNewFile(m.from, m.to);
    IdAt(m.from, e.id);  // a file that is not there fails its rename below
    entries.push_back(std::move(e));
  }

  const std::string besideSet = FolderOf(AbsoluteName(moves.empty() ? replaced.front() : moves.front().to));
  const std::string journalFolder = JournalFolder();
  std::string journal;
  int fd = -1;
  int journalError = WriteJournal(journalFolder.empty() ? besideSet : journalFolder, entries, journal, &fd);
  if (journalError == ENOENT && !journalFolder.empty()) {
    // The journal folder is gone (a program folder removed under the session): beside the set.
    journalError = WriteJournal(besideSet, entries, journal, &fd);
  }
  if (journalError) return fail(moves.size(), {journal, journal}, journalError);
  // A set not done with keeps its journal, marked, for the next set or the
  // next start to finish; a held set that could not be put back goes to held
  // too, which names what is not back.
  const auto keepJournal = [&](const char* mark) {
    if (held) held->m_state.reset(new HeldFileSet::State{journal, entries});
    KeepJournal(fd, journal, mark);
  };
  // A set that failed: what could not be put back keeps the journal, marked,
  // for the next set or the next start to put back.
  const auto endFailed = [&](size_t index, const FileMove& what, int err) {
    if (!restored) {
      keepJournal(kMarkUndo);
      if (notPutBack) *notPutBack = NotBack(entries);
    } else {
      EndJournal(fd, journal, kMarkUndo);
    }
    return fail(index, what, err);
  };

  for (const JournalEntry& e : entries) {
    if (!e.aside) continue;
    const FileMove aside{e.from, e.to};
    if (const int err = renameOne(aside.from, aside.to)) {
      restoreAsides();
      return endFailed(moves.size(), aside, err);
    }
    asides.push_back(aside);
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    if (const int err = renameOne(moves[i].from, moves[i].to)) {
      for (size_t k = i; k-- > 0;)
        if (renameOne(moves[k].to, moves[k].from) != 0) restored = false;
      restoreAsides();
      return endFailed(i, moves[i], err);
    }
  }
  if (held) {
    held->m_state.reset(new HeldFileSet::State{journal, entries, fd});
    return 0;
  }
  bool asidesGone = true;
  for (const FileMove& a : asides)
    if (::unlink(FsPath(a.to).c_str()) != 0 && errno != ENOENT) asidesGone = false;
  // Files set aside that stay keep the journal, marked, for the next set or start to remove.
  if (!asidesGone) keepJournal(kMarkDone);
  else EndJournal(fd, journal, kMarkDone);
  return 0;
}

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
    const ReadJournal r = Read(journal, programFolder, outputFolder);
    const std::vector<JournalEntry>& entries = r.entries;
    RecoveredMove move;
    for (const JournalEntry& e : entries) {
      const std::string& name = KnownName(e);
      if (std::find(move.files.begin(), move.files.end(), name) == move.files.end()) move.files.push_back(name);
      move.named.push_back(e.from);
      move.named.push_back(e.to);
      if (e.renamed) move.renames.push_back({e.from, e.to, e.via});
    }
    for (const JournalEntry& e : entries)
      if (e.aside && std::none_of(entries.begin(), entries.end(), [&](const JournalEntry& m) { return !m.aside && m.to == e.from; }))
        move.removed.push_back(KnownName(e));
    if (r.own && !r.tooLong && r.parsed == Parsed::kCutShort) {
      // Cut short: the crash came while it was written, before any rename.
      ::unlink(FsPath(journal).c_str());
      continue;
    }
    if (!r.trusted) {
      // Another user's, something else in a journal's place, one naming
      // files that are not the program's, or of a form this program does
      // not write: never acted on, kept and named.
      move.outcome = RecoveredMove::kNotTrusted;
      move.files = {journal};
      move.refusal = r.notTrusted;
      report.push_back(std::move(move));
      continue;
    }
    if (const std::string refusal = RefusalAmong(entries); !refusal.empty()) {
      // Another user's file now stands among the set's: left as found, with
      // its journal, and said why.
      move.outcome = RecoveredMove::kStuck;
      move.refusal = refusal;
      move.places = PlacesOf(entries);
      report.push_back(std::move(move));
      std::lock_guard<std::mutex> lock(g_journalMutex);
      Pend(journal);
      continue;
    }
    if (r.mark == Mark::kDone) {
      // The set was done: only what it set aside is still to go, untold.
      if (RemoveAsides(entries)) ::unlink(FsPath(journal).c_str());
      continue;
    }
    const bool needed = Unfinished(entries), away = AwayFromEarlier(entries);
    if (r.mark == Mark::kNone && RollForward(entries)) {
      move.outcome = RecoveredMove::kFinished;
    } else if (RollBack(entries)) {
      // A failed move is only ever undone: the run that made it said it failed.
      move.outcome = r.mark == Mark::kUndo ? RecoveredMove::kPutBack : RecoveredMove::kRolledBack;
      // A new file reached through a link lies where no purge looks.
      RemoveNewFilesPutBack(entries);
    } else {
      // Files are lost on both sides: left as found, and the journal with
      // them; a later move of this session tries again first.
      move.outcome = RecoveredMove::kStuck;
      move.places = PlacesOf(entries);
      report.push_back(std::move(move));
      std::lock_guard<std::mutex> lock(g_journalMutex);
      Pend(journal);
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
    // A set found done, or found put back after it failed (its journal could
    // not be removed), is not worth a word.
    const bool worthTelling = move.outcome == RecoveredMove::kFinished  ? needed
                              : move.outcome == RecoveredMove::kPutBack ? away
                                                                        : true;
    if (worthTelling) report.push_back(std::move(move));
  }
  return report;
}

namespace {

// The names of a set that do not hold their earlier file.
std::vector<std::string> NotAsBefore(const std::vector<JournalEntry>& entries) {
  std::vector<std::string> names;
  for (const JournalEntry& e : entries) {
    const Where where = Locate(e);
    if (e.aside ? where == Where::kFrom : where != Where::kTo) continue;
    if (std::find(names.begin(), names.end(), KnownName(e)) == names.end()) names.push_back(KnownName(e));
  }
  return names;
}

}  // namespace

HeldFileSet::HeldFileSet() = default;
HeldFileSet::HeldFileSet(HeldFileSet&&) noexcept = default;

HeldFileSet& HeldFileSet::operator=(HeldFileSet&& other) noexcept {
  if (this != &other) {
    Stand();
    m_state = std::move(other.m_state);
  }
  return *this;
}

HeldFileSet::~HeldFileSet() { Stand(); }

void HeldFileSet::Stand() {
  if (!m_state || m_state->fd < 0) return;
  if (RemoveAsides(m_state->entries)) EndJournal(m_state->fd, m_state->journal, kMarkDone);
  else KeepJournal(m_state->fd, m_state->journal, kMarkDone);
  m_state.reset();
}

int HeldFileSet::PutBack() {
  if (!m_state || m_state->fd < 0) return 0;
  int err = 0;
  if (RollBack(m_state->entries, &err)) {
    RemoveNewFilesPutBack(m_state->entries);
    EndJournal(m_state->fd, m_state->journal, kMarkUndo);
    m_state.reset();
    return 0;
  }
  KeepJournal(m_state->fd, m_state->journal, kMarkUndo);
  m_state->fd = -1;
  return err ? err : EIO;
}

std::vector<std::string> HeldFileSet::NotPutBack() const {
  return m_state && m_state->fd < 0 ? NotAsBefore(m_state->entries) : std::vector<std::string>();
}

std::vector<std::string> PutBackPending(const std::vector<std::string>& names) {
  std::string blocking;
  if (MendPending(names, blocking) != EBUSY) return {};
  const std::string folder = FolderOf(blocking);
  std::vector<std::string> notBack = NotAsBefore(Read(blocking, folder, OutputBeside(folder)).entries);
  if (notBack.empty()) notBack.push_back(blocking);
  return notBack;
}

}  // namespace plat
