// Two real users of one shared install, for tests run as root: a child
// process runs as "the user" or as "the other user" through setpriv, both in
// one group, as on a lab machine where a group shares the program folder.
// The users need no entry in the system's user list: ids are enough.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace realusers {

constexpr uid_t kUser = 41001;
constexpr uid_t kOther = 41002;
constexpr gid_t kGroup = 41000;

// Empty where children can run as the two users; otherwise why not, for
// GTEST_SKIP.
inline std::string Unavailable() {
  if (::geteuid() != 0) return "needs root to run a process as another user";
  static const bool works =
      RunProcess({"setpriv", "--reuid=" + std::to_string(kOther), "--regid=" + std::to_string(kGroup),
                  "--clear-groups", "true"})
          .status == 0;
  return works ? std::string() : "needs setpriv to run a process as another user";
}

// The arguments that run args as uid (group kGroup, no others), with HOME set
// to home when one is given.
inline std::vector<std::string> As(uid_t uid, const std::vector<std::string>& args, const std::string& home = {}) {
  std::vector<std::string> all = {"setpriv", "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(kGroup),
                                  "--clear-groups", "--"};
  if (!home.empty()) all.insert(all.end(), {"env", "HOME=" + home});
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// Makes path a folder (if it is not one) of uid and kGroup with mode (such as
// 01777 or 02775, or 0700 for a user's home); false if it could not.
inline bool OwnedFolder(const std::string& path, uid_t uid, mode_t mode) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return ::lchown(path.c_str(), uid, kGroup) == 0 && ::chmod(path.c_str(), mode) == 0;
}

// Gives an existing file or folder (a link itself, not followed) to uid and
// kGroup, with mode unless it is a link.
inline bool Give(const std::string& path, uid_t uid, mode_t mode) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || ::lchown(path.c_str(), uid, kGroup) != 0) return false;
  return S_ISLNK(st.st_mode) || ::chmod(path.c_str(), mode) == 0;
}

// The kernel's guards of sticky and world-writable folders
// (fs.protected_regular, _hardlinks, _symlinks, _fifos) as the machine has
// them; Off() clears them where the machine allows it, and they are put back
// when this ends.
class KernelProtections {
public:
  static constexpr const char* kNames[] = {"regular", "hardlinks", "symlinks", "fifos"};

  // One test at a time holds them, whichever program or build it runs in:
  // two that saved and put back each other's settings would leave them off.
  KernelProtections() : m_lock(::open("/tmp/vardo-kernel-guards.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (m_lock >= 0) ::flock(m_lock, LOCK_EX);
    for (const char* name : kNames) m_saved.push_back(Read(name));
  }
  ~KernelProtections() {
    Restore();
    if (m_lock >= 0) ::close(m_lock);
  }
  KernelProtections(const KernelProtections&) = delete;
  KernelProtections& operator=(const KernelProtections&) = delete;

  // "regular=2 hardlinks=1 ...", for a test's messages.
  std::string Describe() const {
    std::string text;
    for (const char* name : kNames) text += (text.empty() ? "" : " ") + std::string(name) + "=" + Read(name);
    return text;
  }
  // Empty when all are now off; otherwise why not (those that could not be
  // set are put back at once).
  std::string Off() {
    for (const char* name : kNames) {
      if (Read(name).empty()) continue;
      if (!Write(name, "0")) {
        Restore();
        return "cannot set fs.protected_" + std::string(name) + " here (a container's read-only /proc/sys?)";
      }
      m_changed = true;
    }
    return {};
  }
  void Restore() {
    if (!m_changed) return;
    for (size_t i = 0; i < m_saved.size(); ++i)
      if (!m_saved[i].empty()) Write(kNames[i], m_saved[i]);
    m_changed = false;
  }

private:
  static std::string File(const char* name) { return std::string("/proc/sys/fs/protected_") + name; }
  static std::string Read(const char* name) {
    std::ifstream in(File(name));
    std::string value;
    in >> value;
    return value;
  }
  static bool Write(const char* name, const std::string& value) {
    std::ofstream out(File(name));
    out << value << '\n';
    out.close();
    return static_cast<bool>(out) && Read(name) == value;
  }

  int m_lock;
  std::vector<std::string> m_saved;
  bool m_changed = false;
};

// Runs each(folderMode, what) for every folder mode given, with the kernel's
// guards as the machine has them and then, where they can be set, off (put
// back after each); what names the case for a test's messages.
template <class Each>
void InEachSetting(std::initializer_list<mode_t> folderModes, Each each) {
  for (const mode_t folderMode : folderModes) {
    for (const bool off : {false, true}) {
      KernelProtections kernel;
      if (off) {
        if (const std::string why = kernel.Off(); !why.empty()) {
          std::printf("[ skipped  ] the kernel's guards off: %s\n", why.c_str());
          continue;
        }
      }
      char octal[16];
      std::snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(folderMode));
      each(folderMode, std::string("folder ") + octal + ", the kernel's guards " +
                           (off ? "off" : "as the machine has them") + " (" + kernel.Describe() + ")");
    }
  }
}

}  // namespace realusers
