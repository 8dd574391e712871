// A run's result files replaced as one set, on real processes: the writer is
// killed at each rename of the move (strace's fault injection), and the next
// start leaves the set wholly new, or wholly old when a new file was lost
// since, with nothing set aside or half written left behind, and says which.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = 0;
  std::string out;
};

Ran Run(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {-1, {}};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  Ran ran;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) ran.out.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  ::waitpid(pid, &ran.status, 0);
  return ran;
}

bool StraceWorks() {
  static const bool works = Run({"strace", "-qq", "-o", "/dev/null", "true"}).status == 0;
  return works;
}

// The spreadsheet is new to this run; the other three replace earlier files:
// three set aside, four moved, seven renames in all.
const char* const kOld[] = {"Run.txt", "Run.lay", "Run.con"};
const char* const kSet[] = {"Run.txt", "Run.tab", "Run.lay", "Run.con"};
constexpr int kRenames = 7;

class CrashedMove : public TempFolder {
public:
  CrashedMove() : TempFolder("vardo-setmove") {
    fs::create_directories(Root() / "Output");
    for (const char* name : kOld) Write(std::string("Output/") + name, std::string("old ") + name + "\n");
  }

  // The writer, killed as it enters its killAt-th rename of any kind (0: never).
  Ran Move(int killAt) const {
    std::vector<std::string> args;
    if (killAt > 0) {
      const std::string when = "rename,renameat,renameat2:signal=KILL:when=" + std::to_string(killAt);
      args = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
              "inject=" + when};
    }
    args.insert(args.end(), {VARDO_SETMOVE_DRIVER, "move", Path("")});
    for (const char* name : kSet) args.push_back(name);
    return Run(args);
  }
  std::string Start() const { return Run({VARDO_SETMOVE_DRIVER, "start", Path("")}).out; }

  // Names in the program and Output folders, other than the set's own.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const fs::path& dir : {Root(), Root() / "Output"})
      for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        bool ours = name == "Output";
        for (const char* set : kSet) ours = ours || name == set;
        if (!ours) names.push_back(name);
      }
    return names;
  }
  std::string Temp(const std::string& name) const {
    for (const auto& e : fs::directory_iterator(Root() / "Output")) {
      const std::string file = e.path().filename().string();
      if (file.starts_with("." + name + ".") && file.ends_with(".part")) return e.path().string();
    }
    return std::string();
  }
};

TEST(SetMoveCrash, AKillAtAnyRenameIsFinishedAtTheNextStartAndTheUserIsTold) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  for (int killAt = 1; killAt <= kRenames + 1; ++killAt) {
    SCOPED_TRACE("killed at rename " + std::to_string(killAt));
    CrashedMove f;
    const Ran moved = f.Move(killAt <= kRenames ? killAt : 0);
    if (killAt <= kRenames)
      EXPECT_TRUE(WIFSIGNALED(moved.status) || (WIFEXITED(moved.status) && WEXITSTATUS(moved.status) == 128 + 9));
    else
      EXPECT_TRUE(WIFEXITED(moved.status) && WEXITSTATUS(moved.status) == 0);
    const std::string told = f.Start();
    for (const char* name : kSet) EXPECT_EQ(f.Read(std::string("Output/") + name), std::string("new ") + name + "\r\n");
    EXPECT_EQ(f.Others(), std::vector<std::string>{});
    if (killAt <= kRenames) {
      EXPECT_NE(told.find("have now been put in place:"), std::string::npos) << told;
      for (const char* name : kSet) EXPECT_NE(told.find(f.Path(std::string("Output/") + name)), std::string::npos);
      EXPECT_EQ(told.find("put back"), std::string::npos) << told;
    } else {
      EXPECT_EQ(told, "");
    }
  }
}

TEST(SetMoveCrash, ANewFileLostAfterTheKillPutsTheEarlierFilesBackAndSaysSo) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  for (int killAt = 1; killAt <= kRenames; ++killAt) {
    SCOPED_TRACE("killed at rename " + std::to_string(killAt));
    CrashedMove f;
    f.Move(killAt);
    // The last file of the set had not moved yet; it is lost before the start.
    const std::string lost = f.Temp("Run.con");
    ASSERT_NE(lost, "");
    fs::remove(lost);
    const std::string told = f.Start();
    for (const char* name : kOld) EXPECT_EQ(f.Read(std::string("Output/") + name), std::string("old ") + name + "\n");
    EXPECT_FALSE(fs::exists(f.Path("Output/Run.tab")));
    EXPECT_EQ(f.Others(), std::vector<std::string>{});
    EXPECT_NE(told.find("The earlier files have been put back as they were:"), std::string::npos) << told;
    EXPECT_NE(told.find(f.Path("Output/Run.txt")), std::string::npos) << told;
  }
}

// A journal cut short (a power loss while it was written) was never followed
// by a rename: the start removes it, and the earlier files stay, untold.
TEST(SetMoveCrash, AJournalCutShortIsDroppedAndTheEarlierFilesStay) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  CrashedMove f;
  f.Move(1);
  std::string journal;
  for (const auto& e : fs::directory_iterator(f.Root()))
    if (e.path().filename().string().starts_with(".VARDOwin-move.")) journal = e.path().string();
  ASSERT_NE(journal, "");
  fs::resize_file(journal, fs::file_size(journal) / 2);
  EXPECT_EQ(f.Start(), "");
  for (const char* name : kOld) EXPECT_EQ(f.Read(std::string("Output/") + name), std::string("old ") + name + "\n");
  EXPECT_EQ(f.Others(), std::vector<std::string>{});
}

}  // namespace
