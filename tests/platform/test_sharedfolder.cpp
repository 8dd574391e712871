// Which links and files in a folder others can write to the program follows,
// reads and writes: the user's own and the folder owner's, and anything in a
// folder only its owner writes to; never another user's in a shared folder.
// These hold whatever the system's guard of sticky folders is set to.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/sharedfolder.h"
#include "platform/core/textfile.h"
#include "tests/support/tempfolder.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kUser = 0;             // the test runs as root: the user
constexpr uid_t kAnotherUser = 65534;  // nobody

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SharedFolder, OnlyTheUsersOrTheFolderOwnersLinksAndFilesAreUsed) {
  if (::geteuid() != kUser) GTEST_SKIP() << "needs root to leave files as another user (nobody)";
  TempFolder home("vardo-home");
  fs::permissions(home.Root(), fs::perms::owner_all);
  const std::string notes = home.Path("notes.txt");
  const struct {
    const char* what;
    unsigned folderMode;
    uid_t folderOwner;
    bool link;  // a link to the user's notes; else a file of its own
    uid_t entryOwner;
    bool viaUsersLink;  // reached through a link of the user's in a private folder
    bool used;
  } cases[] = {
      {"another user's link in a sticky folder", 01777, kUser, true, kAnotherUser, false, false},
      {"another user's link in a folder without the sticky bit", 0777, kUser, true, kAnotherUser, false, false},
      {"another user's link in a folder its group writes", 0775, kUser, true, kAnotherUser, false, false},
      {"another user's link reached through the user's own", 01777, kUser, true, kAnotherUser, true, false},
      {"another user's file in a sticky folder", 01777, kUser, false, kAnotherUser, false, false},
      {"the user's own link", 01777, kUser, true, kUser, false, true},
      {"the folder owner's link", 01777, kAnotherUser, true, kAnotherUser, false, true},
      {"another user's link in a folder only its owner writes", 0755, kUser, true, kAnotherUser, false, true},
      {"another user's file in a folder only its owner writes", 0755, kUser, false, kAnotherUser, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder shared("vardo-shared");
    TempFolder mine("vardo-mine");
    const std::string name = shared.Path("Result.txt");
    { std::ofstream(notes, std::ios::binary) << "notes"; }
    if (c.link) {
      fs::create_symlink(notes, name);
    } else {
      shared.Write("Result.txt", "notes");
    }
    ASSERT_EQ(::lchown(name.c_str(), c.entryOwner, c.entryOwner), 0);
    ASSERT_EQ(::chown(shared.Root().c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(shared.Root().c_str(), c.folderMode), 0);
    std::string path = name;
    if (c.viaUsersLink) {
      fs::create_symlink(name, mine.Path("Result.txt"));
      path = mine.Path("Result.txt");
    }
    const std::string written = c.link ? notes : name;

    std::string refusal;
    const std::string target = plat::TrustedTarget(path, &refusal);
    EXPECT_EQ(target.empty(), !c.used) << target;
    if (c.used) {
      EXPECT_EQ(target, written);
      EXPECT_EQ(refusal, "");
    } else {
      // The owner is named by the name the system knows them by.
      EXPECT_EQ(refusal, "The file\n '" + name + "'\n" +
                             (c.link ? "is a link that another user owns (nobody), in a folder others can write to. "
                                       "The program does not follow it."
                                     : "belongs to another user (nobody), in a folder others can write to. The "
                                       "program neither reads nor writes it."));
    }

    std::FILE* in = plat::OpenRegularFile(path);
    EXPECT_EQ(in != nullptr, c.used);
    if (in) std::fclose(in);
    else EXPECT_EQ(errno, EACCES);

    plat::ClearRefusal();
    plat::CTextOutFile out;
    const bool opened = out.open(path);
    EXPECT_EQ(opened, c.used);
    if (opened) {
      out << "new";
      EXPECT_TRUE(out.close());
    }
    EXPECT_EQ(plat::TakeRefusal(), refusal);
    EXPECT_EQ(Contents(written), c.used ? "new" : "notes");
    ::chmod(shared.Root().c_str(), 0700);
  }
}

// A file of the user's own in a folder others can write to is the user's only
// while no one else can write it and it has no other name: someone else may
// have written it (as an older copy's file others could write), or linked it
// there. Such a file is neither read nor written in place, and is named; a
// rewrite that replaces it whole may. In a folder only its owner writes to,
// each is the user's.
TEST(SharedFolder, AFileOfTheUsersThatOthersCouldWriteOrNameIsNotTakenAsTheirs) {
  if (::geteuid() != kUser) GTEST_SKIP() << "needs root to give a file a group of others";
  constexpr gid_t kSharedGroup = 41000;
  const char* const kWritable = "is yours, but others can write to it";
  const char* const kLinked = "is yours, but has other names (hard links) as well";
  const struct {
    const char* what;
    unsigned folderMode;  // its group is one of others
    unsigned fileMode;
    gid_t group;  // the file's
    bool secondName;
    const char* refusal;  // null: used
  } cases[] = {
      {"written by the user alone", 01777, 0644, kUser, false, nullptr},
      {"writable by all", 01777, 0666, kUser, false, kWritable},
      {"writable by a group of others", 02775, 0664, kSharedGroup, false, kWritable},
      {"writable by the user's own group", 01777, 0664, kUser, false, nullptr},
      {"with a second name", 01777, 0644, kUser, true, kLinked},
      {"with a second name, in a group's folder", 02775, 0600, kUser, true, kLinked},
      {"writable by all, in a folder only its owner writes to", 0755, 0666, kUser, false, nullptr},
      {"with a second name, in a folder only its owner writes to", 0755, 0644, kUser, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder shared("vardo-shared");
    const std::string name = shared.Path("Air.tmp");
    shared.Write("Air.tmp", "earlier");
    ASSERT_EQ(::chown(name.c_str(), kUser, c.group), 0);
    ASSERT_EQ(::chmod(name.c_str(), c.fileMode), 0);
    if (c.secondName) fs::create_hard_link(name, shared.Path("other name"));
    ASSERT_EQ(::chown(shared.Root().c_str(), kUser, kSharedGroup), 0);
    ASSERT_EQ(::chmod(shared.Root().c_str(), c.folderMode), 0);
    const std::string refusal =
        c.refusal ? "The file\n '" + name + "'\n" + c.refusal +
                        ", in a folder others can write to. The program neither reads nor writes it; replace it "
                        "with a copy of your own."
                  : std::string();

    std::string text;
    EXPECT_EQ(plat::ReadTextFile(name, text), c.refusal == nullptr);
    EXPECT_EQ(plat::RefusalAt(name), refusal);
    int fd = ::open(name.c_str(), O_RDONLY);
    EXPECT_EQ(plat::RefusalOfOpened(fd, name), refusal);
    ::close(fd);

    plat::ClearRefusal();
    plat::CTextOutFile out;
    EXPECT_EQ(out.open(name, plat::CTextOutFile::Append), c.refusal == nullptr);
    out.close();
    EXPECT_EQ(plat::TakeRefusal(), refusal);
    EXPECT_EQ(plat::RefusalOfEntry(name), "") << "the user may replace it";
    ::chmod(shared.Root().c_str(), 0700);
  }
}
