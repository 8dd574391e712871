#include "platform/core/sharedfolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>

#include "platform/core/cp1252.h"
#include "platform/core/installfolders.h"

namespace plat {

std::string OwnerName(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buf[4096];
  if (::getpwuid_r(uid, &entry, buf, sizeof buf, &found) == 0 && found && found->pw_name && *found->pw_name)
    return found->pw_name;
  return "user " + std::to_string(uid);
}

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Why a file of the user's, in a folder others can write to, is not the
// user's alone: someone else may have written it, or it has a name there the
// user did not give it. Empty when it is.
std::string NotTheUsersAlone(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return std::string();
  if (OthersCanWrite(info, ::geteuid())) return "is yours, but others can write to it";
  if (info.st_nlink > 1) return "is yours, but has other names (hard links) as well";
  return std::string();
}

// Empty when what info describes, at path, may be used: it is the user's own
// (and, in a folder others can write to, written and named by the user
// alone), or its folder is written by its owner alone, or that owner put it
// there. Only the first holds for an entry to be replaced or moved: a name
// the user's file has is the user's to replace.
std::string Refusal(const struct stat& info, const std::string& path, bool toUse = true) {
  static const uid_t user = ::geteuid();  // the program never changes it
  const bool own = info.st_uid == user;
  if (own && (!toUse || !S_ISREG(info.st_mode))) return std::string();
  struct stat folder {};
  if (::stat(FsPath(FolderOf(path)).c_str(), &folder) != 0) return std::string();  // the open itself fails
  if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0) return std::string();
  if (own) {
    // A folder only the user's own private group can write is the user's alone.
    if (!OthersCanWrite(folder, user)) return std::string();
    const std::string why = NotTheUsersAlone(info);
    if (why.empty()) return std::string();
    return "The file\n '" + path + "'\n" + why + ", in a folder others can write to. The program neither reads "
           "nor writes it; replace it with a copy of your own.";
  }
  if (info.st_uid == folder.st_uid) return std::string();
  const char* what = S_ISLNK(info.st_mode)    ? "is a link that another user owns"
                     : S_ISFIFO(info.st_mode) ? "is a pipe that another user owns"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "is a device that another user owns"
                     : S_ISDIR(info.st_mode)  ? "is a folder that another user owns"
                                              : "belongs to another user";
  return "The file\n '" + path + "'\n" + what + " (" + OwnerName(info.st_uid) + "), in a folder others can write to. " +
         (S_ISLNK(info.st_mode) ? "The program does not follow it." : "The program neither reads nor writes it.");
}

std::mutex g_refusalMutex;
std::string g_refusal;
std::string g_failure;

}  // namespace

std::string TrustedTarget(std::string path, std::string* refusal) {
  if (refusal) refusal->clear();
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(FsPath(path).c_str(), &info) != 0) return path;
    // Whether the file at the end may be read or written is for its opener.
    const std::string why = Refusal(info, path, false);
    if (!why.empty()) {
      if (refusal) *refusal = why;
      return std::string();
    }
    if (!S_ISLNK(info.st_mode)) return path;
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(FsPath(path).c_str(), buf, sizeof(buf));
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof(buf))) return path;
    const std::string target(buf, static_cast<size_t>(n));
    std::string next = CorePath(target);
    if (FsPath(next) != target) return std::string();  // a name the core cannot hold as it is: refused, never another file
    // A relative link is relative to the folder that holds it.
    const size_t slash = path.find_last_of('/');
    if (next[0] != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = next;
  }
  return std::string();
}

std::string RefusalOfOpened(const struct stat& info, const std::string& path) { return Refusal(info, path); }

std::string RefusalOfOpened(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::string();
  return Refusal(info, path);
}

std::string RefusalAt(const std::string& path) {
  std::string refusal;
  const std::string target = TrustedTarget(path, &refusal);
  struct stat info {};
  if (target.empty() || ::lstat(FsPath(target).c_str(), &info) != 0) return refusal;
  return Refusal(info, target);
}

std::string RefusalOfEntry(const std::string& path) {
  struct stat info {};
  if (::lstat(FsPath(path).c_str(), &info) != 0) return std::string();
  return Refusal(info, path, false);
}

std::string RefusalOfMove(const std::string& path, int err) {
  if (err != EPERM) return std::string();
  struct stat info {}, folder {};
  if (::lstat(FsPath(path).c_str(), &info) != 0 || ::stat(FsPath(FolderOf(path)).c_str(), &folder) != 0)
    return std::string();
  const uid_t user = ::geteuid();
  if (!(folder.st_mode & S_ISVTX) || info.st_uid == user || folder.st_uid == user) return std::string();
  return "The file\n '" + path + "'\nbelongs to another user (" + OwnerName(info.st_uid) +
         "), in a folder where only a file's owner may rename or remove it.";
}

void NoteRefusal(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_refusalMutex);
  g_refusal = text;
}

void ClearRefusal() {
  std::lock_guard<std::mutex> lock(g_refusalMutex);
  g_refusal.clear();
  g_failure.clear();
}

void NoteFailure(const std::string& path, int err, const char* what) {
  NoteFailure("The file\n '" + path + "'\ncould not be " + what + " (" + std::strerror(err ? err : EIO) + ").");
}

void NoteFailure(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_refusalMutex);
  if (g_failure.empty()) g_failure = text;  // the first is the cause; what followed it is not
}

std::string TakeFailure() {
  std::lock_guard<std::mutex> lock(g_refusalMutex);
  std::string text;
  text.swap(g_failure);
  return text;
}

std::string TakeCause() {
  std::string refusal = TakeRefusal();
  std::string failure = TakeFailure();
  return refusal.empty() ? failure : refusal;
}

std::string TakeRefusal() {
  std::lock_guard<std::mutex> lock(g_refusalMutex);
  std::string text;
  text.swap(g_refusal);
  return text;
}

}  // namespace plat
