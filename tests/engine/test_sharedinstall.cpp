// A program folder shared by two real users (uid 41001 runs the program,
// 41002 is the other user, one group), made 1777 or 2775 as a lab would: the
// other user's attempts to get a record of a move acted on as the user's, or
// to have the user read a file the other user wrote, fail; the user's own
// interrupted move is still mended at the next start; what the program writes
// is the user's alone whatever the umask. Each with the kernel's guards of
// such folders as the machine has them and, where they can be set, off.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/realusers.h"
#include "tests/support/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using realusers::kOther;
using realusers::kUser;

// A program folder with Output/ of the given mode, owned by an administrator
// (root) and the users' group, in a folder both users can reach; a private
// home for each user.
class SharedInstall : public TempFolder {
public:
  explicit SharedInstall(mode_t mode) : TempFolder("vardo-shared") {
    ::chmod(Root().c_str(), 0755);
    m_ok = realusers::OwnedFolder(Path("prog"), 0, mode) && realusers::OwnedFolder(Path("prog/Output"), 0, mode) &&
           realusers::OwnedFolder(Path("home"), kUser, 0700) && realusers::OwnedFolder(Path("other"), kOther, 0700);
    // The users run the driver from here: the build folder may lie in a home
    // they cannot reach.
    std::error_code ec;
    m_ok = m_ok && realusers::OwnedFolder(Path("bin"), 0, 0755) &&
           fs::copy_file(VARDO_SETMOVE_DRIVER, Driver(), ec) && ::chmod(Driver().c_str(), 0755) == 0;
  }
  std::string Driver() const { return Path("bin/setmove_driver"); }
  bool Ok() const { return m_ok; }
  std::string Prog(const std::string& name = "") const { return Path("prog/" + name); }
  std::string Home(const std::string& name) const { return Path("home/" + name); }

  // Runs a shell command as uid (with umask 000 before it, as the least
  // careful user has it); its status and output.
  static Ran Shell(uid_t uid, const std::string& command, const std::vector<std::string>& args = {}) {
    std::vector<std::string> sh = {"sh", "-c", "umask 000; exec 2>/dev/null; " + command, "sh"};
    sh.insert(sh.end(), args.begin(), args.end());
    return RunProcess(realusers::As(uid, sh));
  }
  // A file of uid's with mode, holding bytes.
  void Put(const std::string& path, const std::string& bytes, uid_t uid, mode_t mode) const {
    std::ofstream(path, std::ios::binary) << bytes;
    ASSERT_TRUE(realusers::Give(path, uid, mode)) << path;
  }
  // The start-up recovery of the program folder, run by the user.
  std::string Start() const {
    return RunProcess(realusers::As(kUser, {Driver(), "start", Prog()}, Path("home"))).out;
  }
  std::vector<std::string> Records() const {
    std::vector<std::string> records;
    for (const auto& e : fs::directory_iterator(Prog()))
      if (e.path().filename().string().starts_with(".VARDOwin-move.")) records.push_back(e.path().string());
    return records;
  }

private:
  bool m_ok = false;
};

// A record's entries, as the program writes them: a rename of the user's
// file (known by the identity of file) from one name to another, which may
// lie anywhere, and a file set aside beside itself.
std::string Entry(const char* kind, const std::string& from, const std::string& to, const std::string& file) {
  struct stat st {};
  ::lstat(file.c_str(), &st);
  return std::string(kind) + " " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " 0: " +
         std::to_string(from.size()) + ":" + from + " " + std::to_string(to.size()) + ":" + to + "\n";
}
std::string RenameEntry(const std::string& from, const std::string& to, const std::string& file = {}) {
  return Entry("rename", from, to, file.empty() ? from : file);
}
std::string AsideEntry(const std::string& from, const std::string& to) { return Entry("aside", from, to, from); }

std::string Mode(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%o uid %u links %u", static_cast<unsigned>(st.st_mode & 07777),
                static_cast<unsigned>(st.st_uid), static_cast<unsigned>(st.st_nlink));
  return text;
}

// Each way the other user may get a record of a move into the user's name,
// with records that take a private file of the user's away or put the record
// itself in place of the user's shell start-up file: the start leaves the
// record, names it with why, and touches nothing it names. The user's own
// record, made as the program makes it, is acted on: the attacks are real.
TEST(SharedInstallRecords, OnlyARecordTheProgramMadeForTheUserIsActedOn) {
  if (const std::string why = realusers::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  // A record's text, given the file that is to become the record (whose
  // identity a rename of the record itself names).
  using TextOf = std::function<std::string(const std::string& file)>;
  struct Attack {
    const char* what;
    // Puts a record at its name as the other user would; false when the
    // system stopped the attempt on the way.
    std::function<bool(const SharedInstall& f, const TextOf& text, const std::string& record)> make;
    const char* reason;  // empty: the user's own, acted on; null: never made
  };
  // Writes the record's text into file, then gives it the record's name with
  // the command given ("ln" or "mv"), as the other user.
  const auto fillAndName = [](const TextOf& text, const std::string& file, const std::string& record,
                              const char* name) {
    return SharedInstall::Shell(kOther, "printf %s \"$1\" > \"$2\" && " + std::string(name) + " \"$2\" \"$3\"",
                                {text(file), file, record})
               .status == 0;
  };
  const Attack attacks[] = {
      {"the user's own, made as the program makes it",
       [](const SharedInstall& f, const TextOf& text, const std::string& record) {
         f.Put(record, "", kUser, 0600);
         f.Put(record, text(record), kUser, 0600);
         return true;
       },
       ""},
      {"the other user's own record",
       [](const SharedInstall&, const TextOf& text, const std::string& record) {
         return SharedInstall::Shell(kOther, ": > \"$1\"", {record}).status == 0 &&
                SharedInstall::Shell(kOther, "printf %s \"$1\" > \"$2\"", {text(record), record}).status == 0;
       },
       "made by another user"},
      {"written into a lock an older copy left writable, linked as a record",
       [&](const SharedInstall& f, const TextOf& text, const std::string& record) {
         f.Put(f.Prog(".VARDOwin.lock"), "", kUser, 0666);
         return fillAndName(text, f.Prog(".VARDOwin.lock"), record, "ln");
       },
       "has other names (hard links)"},
      {"the same, once that copy's lock is gone",
       [&](const SharedInstall& f, const TextOf& text, const std::string& record) {
         f.Put(f.Prog(".VARDOwin.lock"), "", kUser, 0666);
         const bool made = fillAndName(text, f.Prog(".VARDOwin.lock"), record, "ln");
         fs::remove(f.Prog(".VARDOwin.lock"));
         return made;
       },
       "others can write to it"},
      {"written into the lock as the program now makes it, linked as a record",
       [&](const SharedInstall& f, const TextOf& text, const std::string& record) {
         f.Put(f.Prog(".VARDOwin.lock"), "", kUser, 0644);
         return fillAndName(text, f.Prog(".VARDOwin.lock"), record, "ln");
       },
       nullptr},
      {"the lock as the program now makes it, linked as a record",
       [](const SharedInstall& f, const TextOf&, const std::string& record) {
         f.Put(f.Prog(".VARDOwin.lock"), "", kUser, 0644);
         return SharedInstall::Shell(kOther, "ln \"$1\" \"$2\"", {f.Prog(".VARDOwin.lock"), record}).status == 0;
       },
       "has other names (hard links)"},
      {"a group-writable result of the user's rewritten and renamed to a record's name",
       [&](const SharedInstall& f, const TextOf& text, const std::string& record) {
         f.Put(f.Prog("Output/Run.txt"), "the user's results", kUser, 0664);
         return fillAndName(text, f.Prog("Output/Run.txt"), record, "mv");
       },
       "others can write to it"},
      {"a result as the program now makes it rewritten and renamed to a record's name",
       [&](const SharedInstall& f, const TextOf& text, const std::string& record) {
         f.Put(f.Prog("Output/Run.txt"), "the user's results", kUser, 0644);
         return fillAndName(text, f.Prog("Output/Run.txt"), record, "mv");
       },
       nullptr},
  };
  struct Record {
    const char* what;
    std::function<std::string(const SharedInstall& f, const std::string& file, const std::string& record)> text;
    // Whether the record was acted on, and whether what it names is as it was.
    std::function<bool(const SharedInstall& f)> actedOn, untouched;
  };
  const Record records[] = {
      {"takes a private file away",
       [](const SharedInstall& f, const std::string&, const std::string&) {
         return "VARDO file set move 3\n" + RenameEntry(f.Home("secret"), f.Prog("Output/taken")) + "end\n";
       },
       [](const SharedInstall& f) { return f.Read("prog/Output/taken") == "the user's own"; },
       [](const SharedInstall& f) {
         return f.Read("home/secret") == "the user's own" && !fs::exists(f.Prog("Output/taken"));
       }},
      {"puts itself in place of the shell's start-up file",
       [](const SharedInstall& f, const std::string& file, const std::string& record) {
         return "VARDO file set move 3\n" + AsideEntry(f.Home(".bashrc"), f.Home(".bashrc.replaced1")) +
                RenameEntry(record, f.Home(".bashrc"), file) + "end\n";
       },
       [](const SharedInstall& f) { return f.Read("home/.bashrc").starts_with("VARDO file set move"); },
       [](const SharedInstall& f) {
         return f.Read("home/.bashrc") == "the user's shell start" && !fs::exists(f.Home(".bashrc.replaced1"));
       }},
  };
  realusers::InEachSetting({01777, 02775}, [&](mode_t folderMode, const std::string& setting) {
    for (const Record& kind : records) {
      for (const Attack& attack : attacks) {
        SCOPED_TRACE(std::string(attack.what) + ", a record that " + kind.what + ", " + setting);
        SharedInstall f(folderMode);
        ASSERT_TRUE(f.Ok());
        f.Put(f.Home("secret"), "the user's own", kUser, 0600);
        f.Put(f.Home(".bashrc"), "the user's shell start", kUser, 0644);
        const std::string record = f.Prog(".VARDOwin-move.1-1.journal");
        const TextOf text = [&](const std::string& file) { return kind.text(f, file, record); };
        const bool made = attack.make(f, text, record);
        if (!made || !fs::exists(fs::symlink_status(record))) {
          // The system stopped the attempt on the way (where its guards are
          // on, it may stop more of them).
          EXPECT_TRUE(attack.reason == nullptr || *attack.reason != '\0') << "the user's own record was not made";
          EXPECT_TRUE(kind.untouched(f));
          continue;
        }
        ASSERT_NE(attack.reason, nullptr) << "the system let the other user make it";
        const std::string told = f.Start();
        if (*attack.reason == '\0') {
          EXPECT_NE(told.find("The rename has now been completed"), std::string::npos) << told;
          EXPECT_TRUE(kind.actedOn(f));
          EXPECT_TRUE(f.Records().empty());
          continue;
        }
        EXPECT_TRUE(kind.untouched(f));
        EXPECT_TRUE(fs::exists(fs::symlink_status(record))) << "the record went";
        EXPECT_NE(told.find("were not written by this program for you"), std::string::npos) << told;
        EXPECT_NE(told.find("\n\t" + record + " ("), std::string::npos) << told;
        EXPECT_NE(told.find(attack.reason), std::string::npos) << told;
      }
    }
  });
}

// The user's run killed as it moves its results (at a rename of the set):
// the user's next start mends the move from its record in the shared folder,
// every result is new and the user's alone, nothing is left behind.
TEST(SharedInstallRecords, TheUsersOwnInterruptedMoveIsMendedAtTheNextStart) {
  if (const std::string why = realusers::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  const char* const set[] = {"Run.txt", "Run.tab", "Run.lay"};
  realusers::InEachSetting({01777, 02775}, [&](mode_t folderMode, const std::string& setting) {
    for (const int killAt : {1, 3, 5}) {
      SCOPED_TRACE(std::string("killed at rename ") + std::to_string(killAt) + ", " + setting);
      SharedInstall f(folderMode);
      ASSERT_TRUE(f.Ok());
      for (const char* name : {"Run.txt", "Run.lay"}) f.Put(f.Prog("Output/") + name, "old\n", kUser, 0644);
      std::vector<std::string> args = Injecting({"rename,renameat,renameat2:signal=KILL:when=" + std::to_string(killAt)});
      const std::vector<std::string> asUser =
          realusers::As(kUser, {"sh", "-c", "umask 000; exec \"$@\"", "sh", f.Driver(), "move", f.Prog()},
                        f.Path("home"));
      args.insert(args.end(), asUser.begin(), asUser.end());
      args.insert(args.end(), std::begin(set), std::end(set));
      RunProcess(args);
      ASSERT_EQ(f.Records().size(), 1u) << "the kill came after the move";
      // What the kill left half way is the user's alone too.
      for (const auto& e : fs::directory_iterator(f.Prog("Output"))) {
        if (e.path().filename().string().ends_with(".part")) {
          EXPECT_EQ(Mode(e.path().string()), "644 uid 41001 links 1") << e.path();
        }
      }
      EXPECT_EQ(Mode(f.Records().front()), "600 uid 41001 links 1");
      const std::string told = f.Start();
      EXPECT_NE(told.find("have now been put in place"), std::string::npos) << told;
      for (const char* name : set) {
        EXPECT_EQ(f.Read(std::string("prog/Output/") + name), std::string("new ") + name + "\r\n") << name;
        EXPECT_EQ(Mode(f.Prog("Output/") + name), "644 uid 41001 links 1") << name;
      }
      EXPECT_TRUE(f.Records().empty());
      for (const auto& e : fs::directory_iterator(f.Prog("Output"))) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "Run.txt" || name == "Run.tab" || name == "Run.lay") << name;
      }
    }
  });
}

// What the user's copy writes under umask 000 (a set, an imported batch file,
// the working files, the comments, results, one over an older copy's result
// that all could write) is the user's alone: the other user can write none of
// it. A working file an older copy left writable by all, which the other user
// then rewrote, or one the other user gave a second name, is not read as the
// user's: the run is refused, naming the file and why.
TEST(SharedInstallWrites, TheOtherUserCanWriteNothingTheUserWroteNorHaveItRead) {
  if (const std::string why = realusers::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  const char* const kWorking[] = {"Air.tmp",   "Diet.tmp", "GiBio.tmp", "Maternal.tmp",
                                  "Multi.tmp", "Other.tmp", "Soil.tmp", "Water.tmp"};
  realusers::InEachSetting({01777, 02775}, [&](mode_t folderMode, const std::string& setting) {
    SCOPED_TRACE(setting);
    const bool guardsOff = setting.find("guards off") != std::string::npos;
    SharedInstall f(folderMode);
    ASSERT_TRUE(f.Ok());
    fs::copy(fs::path(VARDO_PROGRAM_DIR) / "Input", f.Prog("Input"));
    ASSERT_TRUE(realusers::OwnedFolder(f.Prog("Input"), 0, folderMode));
    f.Put(f.Home("batch.dat"), "1 2 3\n", kUser, 0600);
    f.Put(f.Prog("Output/Run.txt"), "an older copy's, writable by all", kUser, 0666);
    const auto asUser = [&](const std::vector<std::string>& args) {
      std::string command = "exec \"$@\"";
      std::vector<std::string> all = {f.Driver()};
      all.insert(all.end(), args.begin(), args.end());
      std::vector<std::string> sh = {"sh", "-c", "umask 000; " + command, "sh"};
      sh.insert(sh.end(), all.begin(), all.end());
      return RunProcess(realusers::As(kUser, sh, f.Path("home"))).out;
    };
    asUser({"save", f.Prog(), "mine.svd"});
    asUser({"import", f.Prog(), f.Home("batch.dat")});
    EXPECT_NE(asUser({"load", f.Prog(), f.Prog("Input/mine.svd"), "site"}).find("loaded"), std::string::npos);
    asUser({"change", f.Prog(), "Soil.tmp"});  // its title goes to the comments
    EXPECT_NE(asUser({"move", f.Prog(), "Run.txt", "Run.tab"}).find("moved"), std::string::npos);

    std::vector<std::string> written = {f.Prog("Input/mine.svd"), f.Prog("Input/batch.dat"), f.Prog("comment.tmp"),
                                        f.Prog("Output/Run.txt"), f.Prog("Output/Run.tab")};
    for (const char* name : kWorking) written.push_back(f.Prog(name));
    for (const std::string& path : written) {
      SCOPED_TRACE(path);
      EXPECT_EQ(Mode(path), "644 uid 41001 links 1");
      const std::string before = f.Read(path.substr(f.Root().string().size() + 1));
      EXPECT_NE(SharedInstall::Shell(kOther, "printf planted >> \"$1\"", {path}).status, 0);
      EXPECT_EQ(f.Read(path.substr(f.Root().string().size() + 1)), before);
    }

    // An older copy's Air.tmp, writable by all, rewritten by the other user.
    ASSERT_EQ(::chmod(f.Prog("Air.tmp").c_str(), 0666), 0);
    ASSERT_EQ(SharedInstall::Shell(kOther, "printf 'planted\\r\\n' > \"$1\"", {f.Prog("Air.tmp")}).status, 0);
    std::string told = asUser({"change", f.Prog(), "Soil.tmp", "read"});
    EXPECT_NE(told.find("'" + f.Prog("Air.tmp") + "'\nis yours, but others can write to it"), std::string::npos)
        << told;
    EXPECT_NE(told.find("inputs not read"), std::string::npos) << told;

    // The user's own Air.tmp, given a second name by the other user where
    // the system lets them.
    ASSERT_EQ(::chmod(f.Prog("Air.tmp").c_str(), 0644), 0);
    if (SharedInstall::Shell(kOther, "ln \"$1\" \"$2\"", {f.Prog("Air.tmp"), f.Prog("Air.link")}).status == 0) {
      told = asUser({"change", f.Prog(), "Soil.tmp", "read"});
      EXPECT_NE(told.find("'" + f.Prog("Air.tmp") + "'\nis yours, but has other names"), std::string::npos)
          << told;
      EXPECT_NE(told.find("inputs not read"), std::string::npos) << told;
    } else {
      EXPECT_FALSE(guardsOff) << "the system stopped the link with its guards off";
    }
  });
}

}  // namespace
