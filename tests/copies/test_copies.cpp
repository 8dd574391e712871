// One running copy per program folder, on real processes: the program copied
// into a folder of its own and started twice on it, and again after the first
// copy crashed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/process.h"
#include "tests/support/realusers.h"
#include "tests/support/tempfolder.h"
#include <fcntl.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char* const kWorkingFiles[] = {"Air.tmp",   "Diet.tmp",  "GiBio.tmp", "Maternal.tmp", "Other.tmp",
                                     "Soil.tmp",  "Water.tmp", "Multi.tmp", "VARDOwin.tmp", "comment.tmp"};

// A program folder of its own (named as given, in a fresh folder): the
// program and the driver, the version text, the default inputs, Output/, and
// a home for the settings.
class CopyFolder {
public:
  explicit CopyFolder(const std::string& name = "") : m_dir(m_temp.Root() / name) {
    const fs::path program = VARDO_PROGRAM_DIR;
    fs::create_directories(m_dir);
    fs::copy(program / "Input", m_dir / "Input");
    fs::create_directories(m_dir / "Output");
    fs::create_directories(m_temp.Root() / "home");
    fs::copy_file(program / "Version.txt", m_dir / "Version.txt");
    // The program finds its folder from its own path: a link would lead back
    // to the build's folder, so the file itself is placed here.
    Place(program / "VARDOwin");
    Place(VARDO_COPY_DRIVER);
  }

  const fs::path& Root() const { return m_temp.Root(); }
  // In the program folder; Path("") is the folder with its trailing "/".
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(Path(name))); }

  // Started offscreen in the folder, with the folder's home; through `runAs`
  // (a program and its arguments, the program to start appended) when given.
  void Start(QProcess& process, const std::string& program, const QStringList& runAs = {}) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString((Root() / "home").string()));
    env.remove("XDG_CONFIG_HOME");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(m_dir.string()));
    const QString path = QString::fromStdString(Path(program));
    if (runAs.isEmpty()) {
      process.setProgram(path);
    } else {
      process.setProgram(runAs.front());
      process.setArguments(runAs.mid(1) << path);
    }
    process.start();
  }

private:
  void Place(const fs::path& file) const {
    std::error_code ec;
    fs::create_hard_link(file, m_dir / file.filename(), ec);
    if (ec) fs::copy_file(file, m_dir / file.filename());
  }

  TempFolder m_temp{"vardo-copies"};
  fs::path m_dir;
};

// Waits for the condition; false when it does not come within the limit
// (a guard against a hang, not a measure of speed).
bool WaitFor(const std::function<bool()>& condition, int limitMs = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > limitMs) return false;
    QThread::msleep(20);
  }
  return true;
}

// Whatever characters the program folder's name holds: it reaches the file
// system as it is, and the message shows it as it is.
class OneCopyPerFolder : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(FolderNames, OneCopyPerFolder,
                         ::testing::Values("", "Progs \xC3\xBC", "Progs \xE6\x97\xA5\xE6\x9C\xAC \xC3\xA9"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Ascii" : info.index == 1 ? "Accented" : "Cjk"); });

TEST_P(OneCopyPerFolder, ASecondCopyLeavesTheFirstCopysSessionAloneAndEndsWithAnError) {
  CopyFolder folder(GetParam());
  for (const char* name : kWorkingFiles) folder.Write(name, "an earlier session's");

  QProcess first;
  folder.Start(first, "VARDOwin");
  ASSERT_TRUE(first.waitForStarted());
  // Start-up purged the earlier session's files: the first copy is in session.
  ASSERT_TRUE(WaitFor([&] {
    for (const char* name : kWorkingFiles)
      if (folder.Exists(name)) return false;
    return true;
  })) << "the first copy did not start";
  folder.Write("Air.tmp", "typed in the first copy");
  folder.Write("comment.tmp", "\r\n# Air Data\r\nwhy");

  QProcess second;
  folder.Start(second, fs::path(VARDO_COPY_DRIVER).filename().string());
  ASSERT_TRUE(second.waitForStarted());
  const std::string secondPid = "." + std::to_string(second.processId()) + "-";
  const bool ended = second.waitForFinished(60000);
  if (!ended) second.kill();
  ASSERT_TRUE(ended) << "the second copy went on";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardOutput().toStdString(),
            "Another copy of the program is using the folder\n '" + folder.Path("") +
                "'.\n\nOnly one copy can run on a program folder at a time. Close the other copy, or start this one "
                "from a folder of its own.\n");
  // Neither its start nor its exit touched the first copy's session.
  EXPECT_EQ(folder.Read("Air.tmp"), "typed in the first copy");
  EXPECT_EQ(folder.Read("comment.tmp"), "\r\n# Air Data\r\nwhy");
  for (const auto& entry : fs::directory_iterator(folder.Path("")))
    EXPECT_EQ(entry.path().filename().string().find(secondPid), std::string::npos) << entry.path();
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_EQ(second.readAllStandardError().toStdString().find("window shown"), std::string::npos);

  // The first copy crashes: its lock goes with it, and the next copy takes the
  // folder over (its start-up purges the working files).
  first.kill();
  ASSERT_TRUE(first.waitForFinished());
  QProcess next;
  folder.Start(next, "VARDOwin");
  ASSERT_TRUE(next.waitForStarted());
  EXPECT_TRUE(WaitFor([&] { return !folder.Exists("Air.tmp") && !folder.Exists("comment.tmp"); }))
      << "the next copy did not take the folder over";
  EXPECT_EQ(next.state(), QProcess::Running);
  next.kill();
  next.waitForFinished();
}

// A start that ends with a message box: what it said and whether any window
// showed before it.
struct Ending {
  bool ended = false;
  int exitCode = 0;
  std::string said;
  bool windowShown = false;
};

Ending RunToTheEnd(const CopyFolder& folder, const QStringList& runAs = {}) {
  QProcess process;
  folder.Start(process, fs::path(VARDO_COPY_DRIVER).filename().string(), runAs);
  Ending e;
  if (!process.waitForStarted()) return e;
  e.ended = process.waitForFinished(60000);
  if (!e.ended) {
    process.kill();
    process.waitForFinished();
  }
  e.exitCode = process.exitCode();
  e.said = process.readAllStandardOutput().toStdString();
  e.windowShown = process.readAllStandardError().contains("window shown");
  return e;
}

std::string LockFileText(const CopyFolder& folder, const std::string& reason) {
  return "I/O Error:\n\nUnable to open the lock file of the VARDO folder:\n '" + folder.Path(".VARDOwin.lock") +
         "'\n(" + reason +
         ").\n\nThe program keeps one copy per folder through this file. Remove it, or let the program read it, "
         "and start the program again.\n";
}

std::string UnwritableText(const CopyFolder& folder) {
  return "I/O Error:\n\nUnable to write to the VARDO folder: " + folder.Path("") +
         "\n\nPlease restart the program as a user with proper access privileges.\n";
}

// A start that goes on past its main frame: whether a window other than the
// frame showed (the splash, after the write test and the settings) before it
// ended or the limit passed, and what its message boxes said by then.
struct PastTheFrame {
  bool reached = false;
  std::string said, shown;
};

PastTheFrame StartPastTheFrame(const CopyFolder& folder) {
  QProcess start;
  folder.Start(start, fs::path(VARDO_COPY_DRIVER).filename().string());
  PastTheFrame p;
  if (!start.waitForStarted()) return p;
  const auto afterTheFrame = [&] {
    for (size_t at = p.shown.find("window shown: "); at != std::string::npos; at = p.shown.find("window shown: ", at + 1))
      if (p.shown.compare(at, 24, "window shown: CMainFrame") != 0) return true;
    return false;
  };
  WaitFor([&] {
    start.waitForReadyRead(50);
    p.shown += start.readAllStandardError().toStdString();
    return afterTheFrame() || start.state() != QProcess::Running;
  });
  p.reached = afterTheFrame();
  p.said = start.readAllStandardOutput().toStdString();
  start.kill();
  start.waitForFinished();
  return p;
}

// The write test at start makes a file of its own: a link planted at the name
// it once used (by another user of a shared folder, say) is never followed,
// so the file it leads to keeps its bytes, and the link stays.
TEST(OneCopyPerFolder, TheWriteTestAtStartFollowsNoLink) {
  CopyFolder folder;
  const fs::path precious = folder.Root() / "precious.txt";
  std::ofstream(precious.string()) << "precious";
  fs::create_symlink(precious, folder.Path("Test.tmp"));
  const PastTheFrame p = StartPastTheFrame(folder);
  EXPECT_TRUE(p.reached) << p.shown << p.said;
  std::ifstream in(precious.string());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
  EXPECT_TRUE(fs::is_symlink(folder.Path("Test.tmp")));
  for (const auto& e : fs::directory_iterator(folder.Path("")))
    EXPECT_FALSE(e.path().filename().string().starts_with(".Test.tmp.")) << e.path();
}

// Something other than a regular file in the settings file's place (a pipe
// would hold a blocking open for good) is neither read nor written: the start
// goes on with the default settings and says once why, naming the file.
TEST(SettingsFile, ANonRegularFileInItsPlaceIsNamedOnceAndTheStartGoesOn) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> place;
    const char* reason;
    fs::file_type stays;
  } cases[] = {
      {"pipe", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a pipe stands in its place",
       fs::file_type::fifo},
      {"folder", [](const std::string& path) { fs::create_directory(path); }, "a folder stands in its place",
       fs::file_type::directory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CopyFolder folder;
    // The program's settings are named after the program: here the driver that starts as it does.
    const fs::path settings =
        folder.Root() / "home/.config/Quorrin" / (fs::path(VARDO_COPY_DRIVER).filename().string() + ".conf");
    fs::create_directories(settings.parent_path());
    c.place(settings.string());
    const PastTheFrame p = StartPastTheFrame(folder);
    EXPECT_TRUE(p.reached) << "the start did not go on\n" << p.shown << p.said;
    EXPECT_EQ(p.said, "Unable to use the settings file:\n '" + settings.string() + "'\n(" + c.reason +
                          ").\n\nThe program starts with the default settings, and keeps none of this session's. "
                          "Remove what stands in the file's place to have the settings kept again.\n");
    EXPECT_EQ(fs::symlink_status(settings).type(), c.stays);
  }
}

// What stands in the lock file's place is never followed nor emptied: the
// start says what it is, naming the file, before any window shows.
TEST(FolderLockFile, SomethingElseInItsPlaceIsNamedBeforeAnyWindow) {
  CopyFolder folder("Progs \xE6\x97\xA5\xE6\x9C\xAC");
  const fs::path outside = folder.Root() / "made-through-the-link";
  struct Case {
    const char* what;
    std::function<void()> place;
    const char* reason;
  };
  const Case cases[] = {
      {"dangling link", [&] { fs::create_symlink(outside, folder.Path(".VARDOwin.lock")); }, "a link stands in its place"},
      {"link to a file", [&] {
         std::ofstream(outside.string()) << "";
         fs::create_symlink(outside, folder.Path(".VARDOwin.lock"));
       }, "a link stands in its place"},
      {"folder", [&] { fs::create_directory(folder.Path(".VARDOwin.lock")); }, "a folder stands in its place"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(folder.Path(".VARDOwin.lock"), ec);
    fs::remove(outside, ec);
    c.place();
    const bool targetBefore = fs::exists(outside);
    folder.Write("Air.tmp", "an earlier session's");
    const Ending e = RunToTheEnd(folder);
    ASSERT_TRUE(e.ended);
    EXPECT_NE(e.exitCode, 0);
    EXPECT_EQ(e.said, LockFileText(folder, c.reason));
    EXPECT_FALSE(e.windowShown);
    EXPECT_EQ(fs::exists(outside), targetBefore) << "the link was followed";
    EXPECT_TRUE(folder.Exists(".VARDOwin.lock")) << "what stood there went";
    EXPECT_EQ(folder.Read("Air.tmp"), "an earlier session's");
  }
}

// Two users on one shared folder, on real processes: root starts under umask
// 077, 'nobody' starts beside it.
TEST(FolderLockFile, AnotherUserSeesTheLockWhateverTheUmaskAndEachFailureSaysWhatItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a copy as another user (nobody)";
  if (QStandardPaths::findExecutable("setpriv").isEmpty()) GTEST_SKIP() << "needs setpriv to start a copy as nobody";
  CopyFolder folder("Shared");
  const QStringList asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  // Everyone may reach the folder and write in it and in its home; a folder
  // shared so is sticky, or the start refuses it.
  fs::permissions(folder.Root(), fs::perms::all | fs::perms::sticky_bit);
  for (const auto& entry : fs::recursive_directory_iterator(folder.Root()))
    if (entry.is_directory()) fs::permissions(entry.path(), fs::perms::all | fs::perms::sticky_bit);
  for (const char* name : kWorkingFiles) folder.Write(name, "an earlier session's");

  QProcess first;
  first.setProgram("sh");
  {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString((folder.Root() / "home").string()));
    first.setProcessEnvironment(env);
  }
  first.setWorkingDirectory(QString::fromStdString(folder.Path("")));
  first.setArguments({"-c", "umask 077; exec ./VARDOwin"});
  first.start();
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(WaitFor([&] { return folder.Exists(".VARDOwin.lock") && !folder.Exists("Air.tmp"); }))
      << "the first copy did not start";
  // Readable by all, writable by its owner alone, whatever the umask.
  EXPECT_EQ(fs::status(folder.Path(".VARDOwin.lock")).permissions(), fs::perms(0644));

  Ending e = RunToTheEnd(folder, asNobody);
  ASSERT_TRUE(e.ended);
  EXPECT_NE(e.exitCode, 0);
  EXPECT_EQ(e.said, "Another copy of the program is using the folder\n '" + folder.Path("") +
                        "'.\n\nOnly one copy can run on a program folder at a time. Close the other copy, or start "
                        "this one from a folder of its own.\n");
  EXPECT_FALSE(e.windowShown);

  // The first copy is killed: the other user takes the folder over.
  first.kill();
  ASSERT_TRUE(first.waitForFinished());
  // A working file the other user left earlier: their start, once in session,
  // removes it (the sticky folder keeps root's files from them).
  folder.Write("Air.tmp", "an earlier session's");
  ASSERT_EQ(::chown(folder.Path("Air.tmp").c_str(), 65534, 65534), 0);
  {
    QProcess next;
    folder.Start(next, "VARDOwin", asNobody);
    ASSERT_TRUE(next.waitForStarted());
    EXPECT_TRUE(WaitFor([&] { return !folder.Exists("Air.tmp"); })) << "the other user was locked out";
    EXPECT_EQ(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished();
  }

  // A lock file the other user may not read (as an older copy under umask 077
  // left it) is named as such.
  folder.Write(".VARDOwin.lock", "");
  fs::permissions(folder.Path(".VARDOwin.lock"), fs::perms(0600));
  e = RunToTheEnd(folder, asNobody);
  ASSERT_TRUE(e.ended);
  EXPECT_NE(e.exitCode, 0);
  EXPECT_EQ(e.said, LockFileText(folder, "Permission denied"));
  EXPECT_FALSE(e.windowShown);

  // A folder the other user may not write, with or without a lock file in it.
  fs::permissions(folder.Path(""), fs::perms(0755));
  for (bool lockFileThere : {true, false}) {
    SCOPED_TRACE(lockFileThere ? "with a lock file" : "without a lock file");
    std::error_code ec;
    if (lockFileThere)
      fs::permissions(folder.Path(".VARDOwin.lock"), fs::perms(0644));
    else
      fs::remove(folder.Path(".VARDOwin.lock"), ec);
    e = RunToTheEnd(folder, asNobody);
    ASSERT_TRUE(e.ended);
    EXPECT_NE(e.exitCode, 0);
    EXPECT_EQ(e.said, UnwritableText(folder));
    EXPECT_FALSE(e.windowShown);
  }
}

// Two real users of one shared program folder (1777, and 3775 for a group,
// owned by an administrator) on real copies: the user's copy, under umask
// 000, makes a lock only the user can write, replacing the one an older copy
// left writable (whoever opened that to write is left with a file that is no
// longer the lock); the other user's copy sees the lock all the same, cannot
// write it, and takes the folder over once the user's copy is gone.
TEST(FolderLockFile, TheUsersLockIsTheirsAloneAndTheOtherUsersCopySeesIt) {
  if (const std::string why = realusers::Unavailable(); !why.empty()) GTEST_SKIP() << why;
  using realusers::kOther;
  using realusers::kUser;
  const auto as = [](uid_t uid, const fs::path& home) {
    QStringList args;
    for (const std::string& a : realusers::As(uid, {"sh", "-c", "umask 000; exec \"$0\""}, home.string()))
      args << QString::fromStdString(a);
    return args;
  };
  realusers::InEachSetting({01777, 03775}, [&](mode_t mode, const std::string& setting) {
    SCOPED_TRACE(setting);
    CopyFolder folder("Shared");
    fs::permissions(folder.Root(), fs::perms(0755));
    for (const char* dir : {"", "Input", "Output"}) ASSERT_TRUE(realusers::OwnedFolder(folder.Path(dir), 0, mode));
    const fs::path userHome = folder.Root() / "user", otherHome = folder.Root() / "other";
    ASSERT_TRUE(realusers::OwnedFolder(userHome.string(), kUser, 0700));
    ASSERT_TRUE(realusers::OwnedFolder(otherHome.string(), kOther, 0700));
    const std::string lock = folder.Path(".VARDOwin.lock");
    // An older copy's lock, writable by all, that the other user opened to write.
    folder.Write(".VARDOwin.lock", "");
    ASSERT_TRUE(realusers::Give(lock, kUser, 0666));
    const int opened = ::open(lock.c_str(), O_WRONLY);
    struct stat older {};
    ::stat(lock.c_str(), &older);
    folder.Write("Air.tmp", "the user's earlier session's");
    ASSERT_TRUE(realusers::Give(folder.Path("Air.tmp"), kUser, 0644));

    QProcess first;
    folder.Start(first, "VARDOwin", as(kUser, userHome));
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(WaitFor([&] { return !folder.Exists("Air.tmp"); })) << "the user's copy did not start";
    struct stat now {};
    ASSERT_EQ(::lstat(lock.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, 0644u);
    EXPECT_EQ(now.st_uid, kUser);
    EXPECT_EQ(now.st_nlink, 1u);
    EXPECT_NE(now.st_ino, older.st_ino) << "the lock others could write was kept";
    EXPECT_EQ(::write(opened, "undo\n", 5), 5);
    ::close(opened);
    EXPECT_EQ(fs::file_size(lock), 0u);

    const Ending e = RunToTheEnd(folder, as(kOther, otherHome));
    ASSERT_TRUE(e.ended);
    EXPECT_NE(e.exitCode, 0);
    EXPECT_EQ(e.said, "Another copy of the program is using the folder\n '" + folder.Path("") +
                          "'.\n\nOnly one copy can run on a program folder at a time. Close the other copy, or "
                          "start this one from a folder of its own.\n");
    EXPECT_NE(RunProcess(realusers::As(kOther, {"sh", "-c", "printf x >> \"$0\"", lock})).status, 0);

    // The user's copy is killed: the other user's copy takes the folder over.
    first.kill();
    ASSERT_TRUE(first.waitForFinished());
    folder.Write("Air.tmp", "the other user's earlier session's");
    ASSERT_TRUE(realusers::Give(folder.Path("Air.tmp"), kOther, 0644));
    QProcess next;
    folder.Start(next, "VARDOwin", as(kOther, otherHome));
    ASSERT_TRUE(next.waitForStarted());
    EXPECT_TRUE(WaitFor([&] { return !folder.Exists("Air.tmp"); })) << "the other user was locked out";
    EXPECT_EQ(next.state(), QProcess::Running);
    next.kill();
    next.waitForFinished();
  });
}

// A folder whose name is not UTF-8 has no name the program can hold: the start
// names it and ends before any window, touching no other folder (the root
// folder, which such a start once took for its own).
TEST(OneCopyPerFolder, AFolderWhoseNameIsNotUtf8IsNamedAndNoOtherIsUsed) {
  CopyFolder folder("Progs \xFC");  // a Latin-1 byte
  for (const char* name : kWorkingFiles) folder.Write(name, "an earlier session's");
  // QProcess takes no such name: a shell starts the driver from the folder's parent.
  const std::string command = "cd '" + folder.Root().string() + "' && cd \"$(printf 'Progs \\374')\" && HOME='" +
                              (folder.Root() / "home").string() +
                              "' QT_QPA_PLATFORM=offscreen timeout -s KILL 60 ./copy_driver 2>&1";
  std::string said;
  if (std::FILE* out = ::popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), out)) > 0) said.append(buf, n);
    EXPECT_NE(::pclose(out), 0);
  }
  EXPECT_NE(said.find("I/O Error:\n\nUnable to find the VARDO folder:\n '" + folder.Root().string() +
                      "/Progs \xEF\xBF\xBD/'.\n\nThe folder is gone, or its name is not made of characters (UTF-8)"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("window shown"), std::string::npos) << said;
  for (const char* name : kWorkingFiles) EXPECT_EQ(folder.Read(name), "an earlier session's") << name;
  EXPECT_FALSE(folder.Exists(".VARDOwin.lock"));
}

// A set of results half moved by a writer killed between two renames: the
// program's next start finishes the move, or puts the earlier files back when
// a new one was lost since, and says which, before its purge.
TEST(OneCopyPerFolder, StartFinishesOrUndoesASetMoveACrashInterrupted) {
  if (QProcess::execute("strace", {"-qq", "-o", "/dev/null", "true"}) != 0) GTEST_SKIP() << "strace cannot trace here";
  for (const auto& [folderName, lose] : {std::pair{"", false}, std::pair{"", true},
                                         std::pair{"Progs \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC", false},
                                         std::pair{"Progs \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC", true}}) {
    SCOPED_TRACE(lose ? "a new file lost" : "every new file there");
    SCOPED_TRACE(folderName);
    CopyFolder folder(folderName);
    folder.Write("Output/Batch.txt", "old text");
    folder.Write("Output/Batch.tab", "old sheet");
    // Killed as it sets the spreadsheet aside: the text is aside, neither is new yet.
    QProcess::execute("strace", {"-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                                 "inject=rename,renameat,renameat2:signal=KILL:when=2", VARDO_SETMOVE_DRIVER, "move",
                                 QString::fromStdString(folder.Path("")), "Batch.txt", "Batch.tab"});
    ASSERT_TRUE(folder.Exists("Output/Batch.txt.replaced"));
    if (lose)
      for (const auto& e : fs::directory_iterator(folder.Path("Output")))
        if (e.path().filename().string().starts_with(".Batch.tab.")) fs::remove(e.path());

    QProcess start;
    folder.Start(start, fs::path(VARDO_COPY_DRIVER).filename().string());
    ASSERT_TRUE(start.waitForStarted());
    std::string told;
    const char* const expected = lose ? "The earlier files have been put back as they were:" : "have now been put in place:";
    const bool said = WaitFor([&] {
      start.waitForReadyRead(50);
      told += start.readAllStandardOutput().toStdString();
      return told.find(expected) != std::string::npos;
    });
    // The purge follows the box: what the crash left half written goes then.
    const auto onlyTheSet = [&] {
      for (const auto& e : fs::directory_iterator(folder.Path("Output"))) {
        const std::string name = e.path().filename().string();
        if (name != "Batch.txt" && name != "Batch.tab") return false;
      }
      return true;
    };
    const bool cleaned = said && WaitFor(onlyTheSet, 10000);
    start.kill();
    start.waitForFinished();
    EXPECT_TRUE(said) << told;
    EXPECT_TRUE(cleaned);
    EXPECT_NE(told.find(folder.Path("Output/Batch.tab")), std::string::npos) << told;
    EXPECT_EQ(folder.Read("Output/Batch.txt"), lose ? "old text" : "new Batch.txt\r\n");
    EXPECT_EQ(folder.Read("Output/Batch.tab"), lose ? "old sheet" : "new Batch.tab\r\n");
    EXPECT_FALSE(folder.Exists("Output/Batch.txt.replaced"));
    for (const auto& e : fs::directory_iterator(folder.Path("")))
      EXPECT_FALSE(e.path().filename().string().starts_with(".VARDOwin-move.")) << e.path();  // the journal went
  }
}

// What a kill left in the Input folder, a set being saved and a batch file
// being imported (its copy linked in under its name, the copy's own name not
// yet removed), goes at the program's next start; the imported file stays.
TEST(OneCopyPerFolder, StartRemovesWhatAKillLeftInTheInputFolder) {
  if (QProcess::execute("strace", {"-qq", "-o", "/dev/null", "true"}) != 0) GTEST_SKIP() << "strace cannot trace here";
  CopyFolder folder;
  folder.Write("../src.dat", "1 2 3\n");
  const QString dir = QString::fromStdString(folder.Path(""));
  QProcess::execute("strace", {"-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                               "inject=rename,renameat,renameat2:signal=KILL:when=1", VARDO_SETMOVE_DRIVER, "save", dir,
                               "saved.svd"});
  QProcess::execute("strace", {"-f", "-qq", "-o", "/dev/null", "-e", "trace=unlink,unlinkat", "-e",
                               "inject=unlink,unlinkat:signal=KILL:when=1", VARDO_SETMOVE_DRIVER, "import", dir,
                               QString::fromStdString(folder.Path("../src.dat"))});
  const auto leftovers = [&] {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder.Path("Input"))) n += e.path().filename().string().ends_with(".part");
    return n;
  };
  ASSERT_EQ(leftovers(), 2);
  QProcess start;
  folder.Start(start, fs::path(VARDO_COPY_DRIVER).filename().string());
  ASSERT_TRUE(start.waitForStarted());
  const bool cleaned = WaitFor([&] { return leftovers() == 0; });
  start.kill();
  start.waitForFinished();
  EXPECT_TRUE(cleaned);
  EXPECT_EQ(folder.Read("Input/src.dat"), "1 2 3\n");
  EXPECT_EQ(fs::hard_link_count(folder.Path("Input/src.dat")), 1u);
  EXPECT_FALSE(folder.Exists("Input/saved.svd"));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
