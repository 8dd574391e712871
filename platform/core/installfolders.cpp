/*
 * Judges whether the program folder, its Input/ and Output/ subfolders, and single installed files
 * are trustworthy by owner and write permission, and builds the user-facing refusal texts.
 * OthersCanWrite is the shared test: writable by everyone, or writable by a group that has a
 * member other than the running user and the given owner, either listed or through their own
 * group. InstallFolderRefusal opens each folder once as a handle without following links and
 * judges the handle's stat. It then stats each name again to confirm it still leads to the same
 * device and inode. RefusalOfInstalledFile judges one file by path with lstat.
 */
#include "platform/core/installfolders.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "platform/core/cp1252.h"
#include "platform/core/sharedfolder.h"

namespace plat {

namespace {

// A member of the group other than the two trusted users, or a group the
// system cannot list.
bool GroupHasOthers(gid_t gid, uid_t user, uid_t owner) {
  // getgrgid_r reports ERANGE when the buffer is too small; the buffer doubles from 16384 bytes
  // until the call succeeds or reaches 1<<24 bytes, after which the ERANGE falls to the error test
  // below.
  std::vector<char> buf(16384);
  struct group entry {};
  struct group* found = nullptr;
  int err;
  while ((err = ::getgrgid_r(gid, &entry, buf.data(), buf.size(), &found)) == ERANGE && buf.size() < (1u << 24))
    buf.resize(buf.size() * 2);
  // A failed lookup or an unknown gid counts as having others, so a group that cannot be listed
  // never passes as private.
  if (err != 0 || !found) return true;
  const auto trusted = [&](uid_t uid) { return uid == user || uid == owner; };
  for (char** member = found->gr_mem; member && *member; ++member) {
    struct passwd pw {};
    struct passwd* who = nullptr;
    char pwBuf[4096];
    // A listed name that cannot be resolved to a user counts as another user, just as any uid
    // other than the two trusted ones does.
    if (::getpwnam_r(*member, &pw, pwBuf, sizeof pwBuf, &who) != 0 || !who || !trusted(who->pw_uid)) return true;
  }
  // Those whose own group it is are members too, listed or not. The list is
  // walked through state the system keeps for the process: one walk at a time.
  static std::mutex walking;
  const std::lock_guard<std::mutex> lock(walking);
  bool others = false;
  ::setpwent();
  struct passwd pw {};
  struct passwd* who = nullptr;
  char pwBuf[4096];
  // Stops at the first untrusted user whose own group is gid; the walk otherwise ends when
  // getpwent_r yields no further entry.
  while (!others && ::getpwent_r(&pw, pwBuf, sizeof pwBuf, &who) == 0 && who)
    others = who->pw_gid == gid && !trusted(who->pw_uid);
  ::endpwent();
  return others;
}

std::string GroupName(gid_t gid) {
  std::vector<char> buf(16384);
  struct group entry {};
  struct group* found = nullptr;
  if (::getgrgid_r(gid, &entry, buf.data(), buf.size(), &found) == 0 && found && found->gr_name && *found->gr_name)
    return found->gr_name;
  // Without a name, the message shows the numeric gid.
  return std::to_string(gid);
}

// Who else may write, for a message: "everyone" or the group.
std::string Writers(const struct stat& info) {
  // When everyone may write, the message names no group, even if the group may write too.
  return (info.st_mode & S_IWOTH) ? std::string("everyone") : "the group " + GroupName(info.st_gid);
}

std::string Shown(const std::string& path) {
  // Drops one trailing slash for display and for open, keeping "/" whole: "/opt/prog/" becomes
  // "/opt/prog".
  return path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
}

std::string StopText(const std::string& folder, const std::string& what, const std::string& fix) {
  return "The folder\n '" + folder + "'\n" + what + "\n\nThe program does not start. " + fix;
}

std::string NotStickyText(const std::string& folder, const struct stat& info) {
  return StopText(folder,
                  "can be written by other users (" + Writers(info) +
                      ") and lacks the sticky bit, so any of them could replace or remove the program's files in it.",
                  "Ask the folder's owner to set the sticky bit (chmod +t '" + Shown(folder) +
                      "'), or to let only the owner write to it.");
}

// Two stats describe the same file when device and inode match, whatever names led to them.
bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Closes the descriptor when it leaves scope; copying is deleted so it is closed only once.
class Fd {
public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return m_fd; }

private:
  int m_fd;
};

}  // namespace

bool OthersCanWrite(const struct stat& info, uid_t owner) {
  if (info.st_mode & S_IWOTH) return true;
  // The group is listed only when the group-write bit is set. Example: mode 0775 with a group
  // listing only the user and the owner gives false; mode 0777 gives true without any lookup.
  return (info.st_mode & S_IWGRP) && GroupHasOthers(info.st_gid, ::geteuid(), owner);
}

std::string InstallFolderRefusal(const std::string& dir) {
  const uid_t user = ::geteuid();
  // O_PATH gives a handle usable for fstat and openat; with O_NOFOLLOW a link at the final
  // component fails to open, so it reaches the "is a link" text.
  const Fd program(::open(FsPath(Shown(dir)).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat top {};
  if (program.get() < 0 || ::fstat(program.get(), &top) != 0)
    return StopText(dir, "is a link or no folder at all.", "Start the program from its folder itself.");
  // The program folder's owner is the second trusted user in every check below.
  const uid_t owner = top.st_uid;
  const bool shared = OthersCanWrite(top, owner);
  if (shared && !(top.st_mode & S_ISVTX)) return NotStickyText(dir, top);

  for (const char* name : {"Input", "Output"}) {
    // Relies on dir ending in '/': "/opt/prog/" gives "/opt/prog/Input/".
    const std::string path = dir + name + "/";
    // Opened relative to the program folder's handle, so replacing the program folder's name after
    // its open cannot redirect this open.
    const Fd sub(::openat(program.get(), name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (sub.get() < 0) {
      // errno is saved before fstatat, which may overwrite it.
      const int err = errno;
      // The open failed yet an entry exists, so something other than a real folder stands there.
      if (::fstatat(program.get(), name, &info, AT_SYMLINK_NOFOLLOW) == 0)
        return StopText(path,
                        S_ISLNK(info.st_mode) ? "is a link, not a folder: the program keeps its files only in a "
                                                "real folder beside it."
                                              : "is not a folder.",
                        "Put a folder of that name in its place.");
      // Open failures other than a missing entry are passed over as well.
      if (err != ENOENT || !shared) continue;  // one missing in a folder of one user's is the runs' to report
      return StopText(path, "is missing, in a program folder other users can write to: any of them could make it theirs.",
                      "Make the folder (yours, or the program folder's owner's), with the sticky bit if others are to "
                      "write to it.");
    }
    // A subfolder whose handle cannot be stat'ed is left unjudged.
    if (::fstat(sub.get(), &info) != 0) continue;
    if (info.st_uid != user && info.st_uid != owner)
      return StopText(path,
                      "belongs to another user (" + OwnerName(info.st_uid) +
                          "), neither to you nor to the program folder's owner (" + OwnerName(owner) + ").",
                      "Ask the program folder's owner to put a folder of theirs or yours in its place.");
    if (OthersCanWrite(info, owner) && !(info.st_mode & S_ISVTX)) return NotStickyText(path, info);
    // The name the program uses leads to the folder judged.
    struct stat named {};
    // stat follows the name as the program will later use it; a different device or inode means
    // the entry was replaced after the handle was judged.
    if (::stat(FsPath(path).c_str(), &named) != 0 || !SameFile(named, info))
      return StopText(path, "changed while the program looked at it.", "Start the program again.");
  }
  struct stat named {};
  // The program folder's own name is confirmed last, after both subfolders were judged through its
  // handle.
  if (::stat(FsPath(dir).c_str(), &named) != 0 || !SameFile(named, top))
    return StopText(dir, "changed while the program looked at it.", "Start the program again.");
  return std::string();
}

std::string RefusalOfInstalledFile(const std::string& dir, const std::string& name) {
  const std::string path = dir + name;
  struct stat folder {}, info {};
  // Nothing at the path, or an unreadable folder, gives no refusal; lstat keeps a link itself from
  // being followed.
  if (::lstat(FsPath(path).c_str(), &info) != 0 || ::stat(FsPath(dir).c_str(), &folder) != 0) return std::string();
  const std::string head = "The file\n '" + path + "'\n";
  const std::string tail = "\n\nThe program neither starts nor opens it as its own.";
  if (!S_ISREG(info.st_mode))
    return head + (S_ISLNK(info.st_mode) ? "is a link" : "is not a regular file") +
           ", where the program's own file should be." + tail;
  // The folder's owner, taken through stat on dir, is the second trusted user here and in the
  // writability test.
  if (info.st_uid != ::geteuid() && info.st_uid != folder.st_uid)
    return head + "belongs to another user (" + OwnerName(info.st_uid) +
           "), neither to you nor to the program folder's owner (" + OwnerName(folder.st_uid) + ")." + tail;
  if (OthersCanWrite(info, folder.st_uid))
    return head + "can be written by other users (" + Writers(info) + ")." + tail;
  return std::string();
}

}  // namespace plat
