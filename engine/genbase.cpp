#include "engine/genbase.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/appvalues.h"
#include "platform/core/cp1252.h"
#include "platform/core/services.h"
#include "platform/core/sharedfolder.h"
#include "platform/core/tempfile.h"

std::string g_strMessage;
const std::string g_strVersion = "2.0";
const std::string g_strBuild = "Build1";
const std::string g_strError = "ERROR";

namespace {

std::string Format(const char* format, const std::string& arg) {
  char buf[1024];
  std::snprintf(buf, sizeof(buf), format, arg.c_str());
  return buf;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The filter, title and initial name shared by both file dialogs.
plat::FileDialogRequest MakeRequest(const std::string& ext, int open) {
  plat::FileDialogRequest r;
  const std::string lower = Lower(ext), upper = Upper(ext);
  r.open = open != 0;
  r.filter = upper + " Files (*." + lower + ")|*." + lower + "|All Files (*.*)|*.*||";
  r.title = std::string(open ? "Open " : "Save ") + upper + " File";
  r.initialName = "*." + lower;
  r.defaultExt = lower;
  r.fileMustExist = open != 0;
  r.pathMustExist = true;
  return r;
}

// Why a file that is there could not be opened to be read, as a line to add to
// the message; nothing when no file is there.
std::string WhyNotOpened(const std::string& path) {
  if (!CGenBase::PathExists(path)) return std::string();
  const int fd = ::open(plat::FsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const int err = fd < 0 ? errno : 0;
  if (fd >= 0) ::close(fd);
  return err ? "\n(it is there, but cannot be read: " + std::string(std::strerror(err)) + ")"
             : std::string("\n(it is there, but cannot be read)");
}

void NoteSetFailure(int err, const plat::FileMove& failed, const std::vector<std::string>& targets);

}  // namespace

CGenBase::CGenBase() = default;
CGenBase::~CGenBase() = default;

std::string CGenBase::LinkTarget(std::string path) { return plat::TrustedTarget(std::move(path)); }

BOOL CGenBase::BeginRewrite(plat::CTextOutFile& out, const std::string& target, int mode) {
  out.close();  // an unfinished earlier rewrite keeps nothing
  plat::ClearRefusal();
  // A link stays a link: the file it points to is the one replaced, or
  // created when the link dangles; but not a link or a file another user put
  // in a folder others can write to.
  std::string refusal;
  const std::string path = plat::TrustedTarget(target, &refusal);
  if (path.empty()) {
    if (!refusal.empty()) plat::NoteRefusal(refusal);
    return 0;
  }
  // A working file of a change that could not be put back is not written
  // over before it is back: that would leave its earlier file nowhere to go.
  if (IsWorkingFile(target)) {
    if (const std::string heldBack = CWorkingFilesAside::HeldBack({target, path}); !heldBack.empty()) {
      plat::NoteFailure(heldBack);
      return 0;
    }
  }
  struct stat old {};
  const bool exists = ::stat(plat::FsPath(path).c_str(), &old) == 0;
  if (exists && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode))) {
    // A device or a pipe cannot be replaced: it is written as it is.
    if (IsWorkingFile(target)) CWorkingFilesAside::WrittenInPlace(path);
    if (out.open(path, mode == modeAppend ? plat::CTextOutFile::Append : plat::CTextOutFile::Write)) return 1;
    plat::NoteFailure(path, errno, "opened");
    return 0;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    plat::NoteFailure(path, S_ISDIR(old.st_mode) ? EISDIR : EINVAL, "replaced");
    return 0;
  }
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // Hidden and with an extension of its own, so no listing of the folder
  // offers it; made new under a name no one can guess, and written through
  // the descriptor that made it, so nothing planted at a name is followed.
  // Made with its final mode: writable by the user alone, readable as the
  // earlier file was (never more widely than by all), whatever the umask.
  std::string temp;
  const int fd = plat::CreateTempFile(dir, base, temp, exists ? old.st_mode & 0644 : 0644);
  if (fd < 0) {
    plat::NoteFailure(path, errno);
    return 0;
  }
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    plat::NoteFailure(path, errno);
    ::close(fd);
    std::remove(plat::FsPath(temp).c_str());
    return 0;
  }
  if (mode == modeAppend && exists && (!plat::CopyFileBytes(path, f, temp) || std::fflush(f) != 0)) {
    plat::NoteFailure(path, errno);
    std::fclose(f);
    std::remove(plat::FsPath(temp).c_str());
    return 0;
  }
  out.adopt(f, temp);
  // The link is kept with the set's journal: the file it leads to may lie in
  // any folder, and only the link, in the program's own, vouches for it.
  out.setReplaces(path, path == target ? std::string() : target);
  // A working file goes at the next start-up whatever happened to it: flushing
  // it to disk would only slow the runs that rewrite it for every record.
  out.setDurable(!IsWorkingFile(target));
  return 1;
}

BOOL CGenBase::FinishRewrite(plat::CTextOutFile& out, std::vector<plat::FileMove>* deferred) {
  const std::string target = out.replaces();
  if (target.empty()) return out.close() ? 1 : 0;
  const std::string through = out.through();
  const std::string temp = out.path();
  const bool durable = out.durable();
  const bool written = out.closeKeeping();
  out.setReplaces(std::string());
  if (written && deferred) {
    deferred->push_back(plat::FileMove{temp, target, through});
    return 1;
  }
  // The data is on disk (closeKeeping flushed it) before the rename; the
  // folder is flushed after it, so the new name survives a power loss too.
  if (!written) {
    plat::NoteFailure(target, out.error());
    std::remove(plat::FsPath(temp).c_str());
    return 0;
  }
  // Only working files are not durable; one changed while a comment is asked
  // for keeps its earlier self aside.
  // A name that was free when the rewrite began and that another user has
  // filled since is theirs.
  if (const std::string refusal = plat::RefusalOfEntry(target); !refusal.empty()) {
    plat::NoteRefusal(refusal);
    std::remove(plat::FsPath(temp).c_str());
    return 0;
  }
  if (!durable && CWorkingFilesAside::Collecting()) {
    // The earlier file is kept, journalled, until the change stands or is undone.
    if (const int err = CWorkingFilesAside::PutBackEarlierWrite(target)) {
      plat::NoteFailure(target, err, "put back before it was written again");
      std::remove(plat::FsPath(temp).c_str());
      return 0;
    }
    std::vector<std::string> replaced;
    if (plat::PathPresent(target)) replaced.push_back(target);
    plat::HeldFileSet held;
    plat::FileMove failed;
    if (const int err = plat::MoveFileSet({plat::FileMove{temp, target, through}}, replaced, nullptr, &failed,
                                          plat::RenameNoReplace, nullptr, &held)) {
      NoteSetFailure(err, failed, {target});
      std::remove(plat::FsPath(temp).c_str());
      return 0;
    }
    CWorkingFilesAside::Hold(std::move(held), target);
    return 1;
  }
  if (std::rename(plat::FsPath(temp).c_str(), plat::FsPath(target).c_str()) != 0) {
    plat::NoteFailure(target, errno, "put in place");
    std::remove(plat::FsPath(temp).c_str());
    return 0;
  }
  if (durable) plat::SyncFolderOf(target);
  return 1;
}

std::string CGenBase::RewriteTempName(const std::string& base, long pid, unsigned long long token) {
  return plat::TempFileName(base, pid, token);
}

BOOL CGenBase::IsRewriteTempName(const std::string& name) { return plat::TempFilePid(name) >= 0 ? 1 : 0; }

int CGenBase::RemoveLeftoverRewrites(const std::string& folder, const std::vector<std::string>& keep) {
  if (folder.empty()) return 0;
  DIR* dir = ::opendir(plat::FsPath(folder).c_str());
  if (!dir) return 0;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = plat::CorePath(entry->d_name);
    const long pid = plat::TempFilePid(name);
    if (pid < 0) continue;
    const bool running = pid != ::getpid() && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
    if (running) continue;
    const std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
    if (std::find(keep.begin(), keep.end(), path) != keep.end()) continue;
    struct stat info {};
    // In a folder others may write to, another user's file is theirs to clear.
    if (::lstat(plat::FsPath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
      leftovers.push_back(path);
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& path : leftovers) removed += ::unlink(plat::FsPath(path).c_str()) == 0;
  return removed;
}

void CGenBase::RemoveStartLeftovers(const std::vector<std::string>& keep) {
  const CAppValues& app = AppValues();
  if (app.m_strProgramDir.empty()) return;
  for (const std::string* folder : {&app.m_strProgramDir, &app.m_strOutputDir, &app.m_strInputDir})
    RemoveLeftoverRewrites(*folder, keep);
}

namespace {

// Where a file of a set left as found is: "(holds the new file)", "(its
// earlier file is at ...)", "(its new file is lost)".
std::string PlaceText(const plat::RecoveredMove::Place& place) {
  const char* which = place.isNew ? "new" : "earlier";
  if (place.at.empty()) return std::string(" (its ") + which + " file is lost)";
  if (place.at == place.name) return std::string(" (holds the ") + which + " file)";
  return std::string(" (its ") + which + " file is at " + place.at + ")";
}

// A rename's files, for the start-up box: finished, each under its new name
// (and the earlier files of those names that went); put back, each under the
// name it had, with the files of the new names it was to replace.
std::string RenameList(const plat::RecoveredMove& move) {
  std::string list;
  if (move.outcome == plat::RecoveredMove::kFinished) {
    for (const plat::FileMove& r : move.renames) list += "\n\t" + r.to + " (was " + r.from + ")";
    for (const std::string& file : move.removed) list += "\n\t" + file + " (removed: the renamed files have none of this name)";
    return list;
  }
  for (const plat::FileMove& r : move.renames) list += "\n\t" + r.from + (plat::PathPresent(r.from) ? "" : " (not found)");
  for (const std::string& file : move.files)
    if (plat::PathPresent(file) &&
        std::none_of(move.renames.begin(), move.renames.end(), [&](const plat::FileMove& r) { return r.from == file; }))
      list += "\n\t" + file;
  return list;
}

}  // namespace

std::string CGenBase::FinishInterruptedMoves(const std::string& folder, std::vector<std::string>* kept) {
  std::string finished, rolledBack, putBack, stuck, refused, notTrusted, renamed, renameUndone, renamePutBack;
  for (const plat::RecoveredMove& move : plat::RecoverFileSetMoves(folder, AppValues().m_strOutputDir)) {
    if (kept) kept->insert(kept->end(), move.named.begin(), move.named.end());
    if (!move.renames.empty() && move.outcome != plat::RecoveredMove::kStuck &&
        move.outcome != plat::RecoveredMove::kNotTrusted) {
      (move.outcome == plat::RecoveredMove::kFinished   ? renamed
       : move.outcome == plat::RecoveredMove::kPutBack ? renamePutBack
                                                        : renameUndone) += RenameList(move);
      continue;
    }
    switch (move.outcome) {
      case plat::RecoveredMove::kStuck: {
        std::string places;
        for (const plat::RecoveredMove::Place& place : move.places)
          if (!IsWorkingFile(place.name)) places += "\n\t" + place.name + PlaceText(place);
        if (move.refusal.empty()) stuck += places;
        else refused += (refused.empty() ? "" : "\n") + places + "\n\n" + move.refusal;
        break;
      }
      case plat::RecoveredMove::kNotTrusted:
        for (const std::string& journal : move.files) notTrusted += "\n\t" + journal + " (" + move.refusal + ")";
        break;
      default:
        for (const std::string& file : move.files) {
          if (IsWorkingFile(file)) continue;
          if (move.outcome != plat::RecoveredMove::kFinished) {
            (move.outcome == plat::RecoveredMove::kPutBack ? putBack : rolledBack) += "\n\t" + file;
            continue;
          }
          const bool removed = std::find(move.removed.begin(), move.removed.end(), file) != move.removed.end();
          finished += "\n\t" + file + (removed ? " (removed: the run wrote no new file of this name)" : "");
        }
    }
  }
  std::string text;
  const auto add = [&text](const std::string& list, const char* what) {
    if (list.empty()) return;
    if (!text.empty()) text += "\n\n";
    text += what + list;
  };
  add(finished,
      "The program ended while it was replacing these files. The new files were whole and have now been put in "
      "place:");
  add(rolledBack,
      "The program ended while it was replacing these files, and a new file was lost since. The earlier files have "
      "been put back as they were:");
  add(putBack,
      "A run failed while it was replacing these files, and they could not be put back then. The earlier files have "
      "now been put back as they were:");
  add(renamed, "The program ended while it was renaming these files. The rename has now been completed:");
  add(renameUndone,
      "The program ended while it was renaming these files, and the rename could not be completed since. The files "
      "have been put back under their earlier names:");
  add(renamePutBack,
      "A rename of these files failed, and they could not be put back then. They have now been put back under their "
      "earlier names:");
  add(stuck,
      "The program ended while it was replacing these files, and files were lost since on both sides: they could be "
      "neither completed nor put back, and are left where they are. Please check them:");
  add(refused,
      "The program ended while it was replacing or renaming these files, and another user's file or link now stands "
      "among them: they are left where they are. Please check them:");
  add(notTrusted,
      "These records of files being replaced were not written by this program for you, or name files that are not "
      "its own. Nothing they name has been touched. Please check them, and remove them:");
  return text;
}

BOOL CGenBase::CreateOutputFile(const std::string& path) { return BeginRewrite(m_outFile, path, modeWrite); }

BOOL CGenBase::FileExists(const std::string& path) {
  const std::string target = plat::TrustedTarget(path);
  if (target.empty()) return 0;
  // Non-blocking: opening a pipe to read would otherwise wait for a writer.
  const int fd = ::open(plat::FsPath(target).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  const bool mayRead = plat::RefusalOfOpened(fd, target).empty();
  ::close(fd);
  return mayRead ? 1 : 0;
}

BOOL CGenBase::PathExists(const std::string& path) {
  struct stat st {};
  if (::lstat(plat::FsPath(path).c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : 1;
  if (!S_ISLNK(st.st_mode) || ::stat(plat::FsPath(path).c_str(), &st) == 0) return 1;
  if (errno != ENOENT && errno != ENOTDIR) return 1;
  // Another user's link that leads nowhere stands there all the same: it is
  // not the user's to pass over.
  return plat::RefusalAt(path).empty() ? 0 : 1;
}

BOOL CGenBase::OpenOutputFile(const std::string& path, int mode) {
  return BeginRewrite(m_outFile, path, mode == modeAppend ? modeAppend : modeWrite);
}

BOOL CGenBase::CloseOutputFile() {
  if (!m_outFile.is_open()) return 1;
  if (!FinishRewrite(m_outFile)) {
    g_strMessage = "Closing Output File Error!";
    return 0;
  }
  return 1;
}

BOOL CGenBase::CloseOutputFile(CRewriteSet* set) {
  if (!set) return CloseOutputFile();
  if (!m_outFile.is_open()) return 1;
  if (!set->Keep(m_outFile)) {
    g_strMessage = "Closing Output File Error!";
    return 0;
  }
  return 1;
}

BOOL CRewriteSet::Keep(plat::CTextOutFile& out) {
  if (CGenBase::FinishRewrite(out, &m_moves)) return 1;
  m_lost = true;
  return 0;
}

namespace {

// What stopped a set's move, for the failed step's message.
void NoteSetFailure(int err, const plat::FileMove& failed, const std::vector<std::string>& targets) {
  if (err == EBUSY && !failed.to.empty()) {
    plat::NoteFailure("The files of an earlier run, recorded in\n '" + failed.to +
                      "',\ncould not be put back, and this run would mix with them. Please check them.");
  } else if (!failed.from.empty() && failed.from != failed.to) {
    // A rename of the set: setting an old file aside, or putting a new one in place.
    const bool aside = std::find(targets.begin(), targets.end(), failed.from) != targets.end();
    plat::NoteFailure(aside ? failed.from : failed.to, err, aside ? "set aside" : "put in place");
  } else if (!failed.to.empty()) {
    plat::NoteFailure(failed.to, err);  // the set's journal
  } else {
    for (const std::string& path : targets) {
      struct stat st {};
      if (::lstat(plat::FsPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return plat::NoteFailure(path, EISDIR, "replaced");
    }
    plat::NoteFailure(targets.empty() ? std::string() : targets.front(), err, "put in place");
  }
}

}  // namespace

BOOL CRewriteSet::Commit() {
  if (m_lost) {
    Discard();
    return 0;
  }
  std::vector<std::string> targets;
  targets.reserve(m_moves.size() + m_retired.size());
  for (const plat::FileMove& move : m_moves) targets.push_back(move.to);
  const auto sameFile = [](const struct stat& a, const std::string& path) {
    struct stat b {};
    return ::lstat(plat::FsPath(path).c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  };
  for (const std::string& path : m_retired) {
    struct stat st {};
    if (::lstat(plat::FsPath(path).c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) continue;
    // A file the set replaces (a kept file written through a link to it) is not retired as well.
    if (std::none_of(targets.begin(), targets.end(), [&](const std::string& t) { return sameFile(st, t); }))
      targets.push_back(path);
  }
  m_retired.clear();
  m_notPutBack.clear();
  plat::FileMove failed;
  plat::HeldFileSet held;
  if (const int err = plat::MoveFileSet(m_moves, targets, nullptr, &failed, plat::RenameNoReplace, nullptr, &held)) {
    NoteSetFailure(err, failed, targets);
    // Every file went back to its temporary name, or what did not stays
    // recorded for the next move or start to put back.
    m_notPutBack = held.NotPutBack();
    Discard();
    return 0;
  }
  if (CWorkingFilesAside::Collecting())
    CWorkingFilesAside::Hold(std::move(held));
  else
    held.Stand();
  // The files were flushed as they were kept, the set's journal before the
  // first rename: after a power loss the next start finishes the moves.
  m_moves.clear();
  return 1;
}

void CRewriteSet::Retire(const std::string& path) { m_retired.push_back(path); }

void CRewriteSet::Discard() {
  for (const plat::FileMove& move : m_moves) std::remove(plat::FsPath(move.from).c_str());
  m_moves.clear();
  m_retired.clear();
  m_lost = false;
}

BOOL CGenBase::CloseInputFile() {
  if (!m_inFile.is_open()) return 1;
  if (m_inFile.bad()) {
    m_inFile.close();
    g_strMessage = "Closing Input File Error!";
    return 0;
  }
  m_inFile.close();
  return 1;
}

BOOL CGenBase::CheckFileExtension(const std::string& path, const std::string& ext) {
  if (path.size() <= 4) {
    g_strMessage = Format("Please enter a valid file with the extension '%s'", ext);
    return 0;
  }
  if (Lower(path.substr(path.size() - 3)) == ext) return 1;
  g_strMessage = Format("The file extension is NOT correct.\nIt should be '%s'", ext);
  return 0;
}

BOOL CGenBase::BrowseForFile(std::string& path, const std::string& ext, int open,
                             const std::string& initialDir) {
  plat::FileDialogRequest r = MakeRequest(ext, open);
  r.initialDir = initialDir;
  std::string chosen;
  if (!plat::Services().FileDialog(r, chosen)) {
    g_strMessage.clear();
    return 0;
  }
  path = chosen;
  if (open && !FileExists(path)) {
    const std::string refusal = plat::RefusalAt(path);
    g_strMessage = refusal.empty() ? Format("Unable to find the file\n '%s'", path) + WhyNotOpened(path) : refusal;
    return 0;
  }
  return CheckFileExtension(path, Lower(ext));
}

BOOL CGenBase::BrowseForFileName(std::string& name, std::string& path, const std::string& ext,
                                 int open) {
  plat::FileDialogRequest r = MakeRequest(ext, open);
  if (!path.empty()) r.initialDir = path;
  std::string chosen;
  if (!plat::Services().FileDialog(r, chosen)) {
    g_strMessage.clear();
    return 0;
  }
  path = chosen;
  const size_t slash = chosen.find_last_of('/');
  name = slash == std::string::npos ? chosen : chosen.substr(slash + 1);
  if (open && !FileExists(path)) {
    const std::string refusal = plat::RefusalAt(path);
    g_strMessage = refusal.empty() ? Format("Unable to find the file\n '%s'", path) + WhyNotOpened(path) : refusal;
    return 0;
  }
  return CheckFileExtension(name, Lower(ext));
}

BOOL CGenBase::CopyInputToOutput() {
  if (!m_inFile.is_open()) {
    plat::MessageBox("Can't open the source data file for copying");
    return 0;
  }
  m_inFile.rewind();
  std::streambuf* in = m_inFile.rdbuf();
  for (int c = in->sbumpc(); c != std::char_traits<char>::eof(); c = in->sbumpc())
    m_outFile.put(static_cast<char>(c));
  // A copy that lost data is a failure, so that no caller reports it as done.
  const bool ok = !m_inFile.bad() && m_outFile.good();
  m_inFile.close();
  if (!ok) {
    g_strMessage = "Something wrong happened for file copying!";
    return 0;
  }
  return 1;
}

void CGenBase::RemoveFile(const std::string& path) { std::remove(plat::FsPath(path).c_str()); }

BOOL CGenBase::RemoveWorkingFile(const std::string& path, std::string& reason) {
  reason.clear();
  struct stat info {};
  if (::lstat(plat::FsPath(path).c_str(), &info) != 0) {
    if (errno == ENOENT) return 1;
    reason = std::strerror(errno);
    return 0;
  }
  if (S_ISDIR(info.st_mode)) {
    reason = "it is a folder";
    return 0;
  }
  // In a folder others can write to, another user's file is theirs to clear.
  if (!plat::RefusalOfEntry(path).empty()) {
    reason = "it belongs to another user";
    return 0;
  }
  if (::unlink(plat::FsPath(path).c_str()) == 0 || errno == ENOENT) return 1;
  reason = std::strerror(errno);
  return 0;
}

std::string CGenBase::SetAside(const std::string& path) {
  struct stat st {};
  if (::lstat(plat::FsPath(path).c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
    return std::string();
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string aside = dir + RewriteTempName(base, ::getpid(), plat::UnguessableToken());
    const int err = plat::RenameNoReplace(path, aside);
    if (err != EEXIST) return err == 0 ? aside : std::string();
  }
  return std::string();
}

namespace {
thread_local CWorkingFilesAside* t_collecting = nullptr;
}  // namespace

CWorkingFilesAside::CWorkingFilesAside() : m_outer(t_collecting) { t_collecting = this; }

CWorkingFilesAside::~CWorkingFilesAside() {
  Stop();
  for (Entry& e : m_entries) e.held.Stand();
}

void CWorkingFilesAside::Stop() {
  if (!m_collecting) return;
  m_collecting = false;
  if (t_collecting == this) t_collecting = m_outer;
}

bool CWorkingFilesAside::Collecting() { return t_collecting && t_collecting->m_collecting; }

int CWorkingFilesAside::PutBackEarlierWrite(const std::string& path) {
  if (!Collecting()) return 0;
  std::vector<Entry>& entries = t_collecting->m_entries;
  for (auto e = entries.begin(); e != entries.end(); ++e) {
    if (e->path != path || e->inPlace) continue;
    if (const int err = e->held.PutBack()) return err;
    entries.erase(e);
    return 0;
  }
  return 0;
}

void CWorkingFilesAside::Hold(plat::HeldFileSet held, const std::string& path) {
  if (Collecting()) t_collecting->m_entries.push_back(Entry{path, std::move(held)});
}

void CWorkingFilesAside::WrittenInPlace(const std::string& path) {
  if (!Collecting()) return;
  for (const Entry& e : t_collecting->m_entries)
    if (e.path == path) return;
  t_collecting->m_entries.push_back(Entry{path, plat::HeldFileSet(), true});
}

std::vector<std::string> CWorkingFilesAside::Undo() {
  Stop();
  if (m_undone) return {};
  m_undone = true;
  std::vector<std::string> failed;
  const auto add = [&failed](const std::string& path) {
    if (std::find(failed.begin(), failed.end(), path) == failed.end()) failed.push_back(path);
  };
  for (auto e = m_entries.rbegin(); e != m_entries.rend(); ++e) {
    if (e->inPlace) {
      add(e->path);
      continue;
    }
    if (const int err = e->held.PutBack()) {
      plat::NoteFailure(std::string("Putting them back failed (") + std::strerror(err) + ").");
      for (const std::string& name : e->held.NotPutBack()) add(name);
    }
  }
  return failed;
}

std::string CWorkingFilesAside::HeldBack(const std::vector<std::string>& names) {
  const std::vector<std::string> notBack = plat::PutBackPending(names);
  if (notBack.empty()) return std::string();
  return "The working file\n '" + names.front() +
         "'\nbelongs to inputs that are not whole: these working files could not be put back as they were when a "
         "change was undone:" +
         NotPutBackText(notBack);
}

std::string CWorkingFilesAside::NotPutBackText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n\t" + name;
  return text +
         "\n\nTheir earlier files are kept. The program puts them back as soon as it can, and at the latest when it "
         "starts again; until then these inputs can be neither read nor changed.";
}

std::string CGenBase::GetCurrentDir() {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof(buf))) return std::string();
  std::string dir = plat::CorePath(buf);
  if (dir.size() > 256) return std::string();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string CGenBase::FloatToText(float value) {
  char buf[40];
  const int len = std::snprintf(buf, sizeof(buf), "%.3f", static_cast<double>(value));
  return len >= 40 ? g_strError : std::string(buf);
}

std::string CGenBase::FloatToTextPrec(float value, int decimals) {
  if (decimals < 0) return g_strError;
  const std::string n = std::to_string(decimals);
  if (static_cast<int>(n.size()) >= 40 - decimals) return g_strError;
  const std::string format = "%." + n + "f";
  char buf[40];
  const int len = std::snprintf(buf, sizeof(buf), format.c_str(), static_cast<double>(value));
  return len < 0 || len >= 40 ? g_strError : std::string(buf);
}
