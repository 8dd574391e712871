// One running copy per program folder, on real processes: the program copied
// into a folder of its own and started twice on it, and again after the first
// copy crashed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/tempfolder.h"

namespace {

namespace fs = std::filesystem;

const char* const kWorkingFiles[] = {"Air.tmp",   "Diet.tmp",  "GiBio.tmp", "Maternal.tmp", "Other.tmp",
                                     "Soil.tmp",  "Water.tmp", "Multi.tmp", "VARDOwin.tmp", "comment.tmp"};

// A program folder of its own: the program and the driver, the version text,
// the default inputs, Output/, and a home for the settings.
class CopyFolder : public TempFolder {
public:
  CopyFolder() : TempFolder("vardo-copies") {
    const fs::path program = VARDO_PROGRAM_DIR;
    fs::copy(program / "Input", Root() / "Input");
    fs::create_directories(Root() / "Output");
    fs::create_directories(Root() / "home");
    fs::copy_file(program / "Version.txt", Root() / "Version.txt");
    // The program finds its folder from its own path: a link would lead back
    // to the build's folder, so the file itself is placed here.
    Place(program / "VARDOwin");
    Place(VARDO_COPY_DRIVER);
  }

  bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(Path(name))); }

  // Started offscreen in the folder, with the folder's home.
  void Start(QProcess& process, const std::string& program) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(Path("home")));
    env.remove("XDG_CONFIG_HOME");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(Root().string()));
    process.setProgram(QString::fromStdString(Path(program)));
    process.start();
  }

private:
  void Place(const fs::path& file) const {
    std::error_code ec;
    fs::create_hard_link(file, Root() / file.filename(), ec);
    if (ec) fs::copy_file(file, Root() / file.filename());
  }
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

TEST(OneCopyPerFolder, ASecondCopyLeavesTheFirstCopysSessionAloneAndEndsWithAnError) {
  CopyFolder folder;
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

// A set of results half moved by a writer killed between two renames: the
// program's next start finishes the move, or puts the earlier files back when
// a new one was lost since, and says which, before its purge.
TEST(OneCopyPerFolder, StartFinishesOrUndoesASetMoveACrashInterrupted) {
  if (QProcess::execute("strace", {"-qq", "-o", "/dev/null", "true"}) != 0) GTEST_SKIP() << "strace cannot trace here";
  for (const bool lose : {false, true}) {
    SCOPED_TRACE(lose ? "a new file lost" : "every new file there");
    CopyFolder folder;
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
