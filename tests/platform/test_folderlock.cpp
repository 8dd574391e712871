// The program folder's lock file: writable by its owner alone whatever the
// umask, and readable by all (another user's copy needs only a descriptor to
// see the lock). A lock of the user's that others could write, or that has
// another name, as an older copy may have left it, is replaced: whoever opened
// it to write, or named it, is left with a file that is no longer the lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/folderlock.h"
#include "tests/support/tempfolder.h"

namespace fs = std::filesystem;

TEST(FolderLock, TheLockIsWritableByItsOwnerAloneAndAnOldLooseOneIsReplaced) {
  const struct {
    const char* what;
    int earlier;  // an earlier lock's mode; -1: none
    bool secondName;
    mode_t umask;
    bool replaced;
  } cases[] = {
      {"new, umask 000", -1, false, 0, false},
      {"new, umask 077", -1, false, 077, false},
      {"an earlier lock others could write", 0666, false, 022, true},
      {"an earlier lock its group could write", 0664, false, 022, true},
      {"an earlier lock with a second name", 0644, true, 022, true},
      {"an earlier lock only the user could read", 0600, false, 022, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder("vardo-lock");
    ::chmod(folder.Root().c_str(), 01777);
    const std::string lock = folder.Path(plat::FolderLock::kFileName);
    int writer = -1;  // a descriptor someone opened the earlier lock with, to write
    struct stat earlier {};
    if (c.earlier >= 0) {
      folder.Write(plat::FolderLock::kFileName, "");
      ::chmod(lock.c_str(), static_cast<mode_t>(c.earlier));
      if (c.secondName) fs::create_hard_link(lock, folder.Path("elsewhere"));
      writer = ::open(lock.c_str(), O_WRONLY);
      ::stat(lock.c_str(), &earlier);
    }
    const mode_t saved = ::umask(c.umask);
    plat::FolderLock held;
    const plat::FolderLock::Result result = held.Take(folder.Root().string());
    ::umask(saved);
    ASSERT_EQ(result, plat::FolderLock::Taken) << held.Reason();
    struct stat now {};
    ASSERT_EQ(::lstat(lock.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, 0644u);
    EXPECT_EQ(now.st_nlink, 1u);
    if (c.earlier >= 0) {
      EXPECT_EQ(now.st_ino != earlier.st_ino, c.replaced);
    }
    if (writer >= 0) {
      ASSERT_EQ(::write(writer, "x", 1), 1);
      ::close(writer);
      if (c.replaced) {
        EXPECT_EQ(fs::file_size(lock), 0u) << "what was written reached the lock";
      }
    }
    // Another copy (a second lock of this process) still sees it.
    plat::FolderLock second;
    EXPECT_EQ(second.Take(folder.Root().string()), plat::FolderLock::Held);
  }
}
