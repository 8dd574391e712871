// A run's result files replaced as one set, on real processes: the writer is
// killed at each rename of the move (strace's fault injection), and the next
// start leaves the set wholly new, or wholly old when a new file was lost
// since, with nothing set aside or half written left behind, and says which.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/runprocess.h"
#include "tests/support/tempfolder.h"

namespace {

namespace fs = std::filesystem;

// The spreadsheet is new to this run; the other three replace earlier files:
// three set aside, four moved, seven renames in all.
const char* const kOld[] = {"Run.txt", "Run.lay", "Run.con"};
const char* const kSet[] = {"Run.txt", "Run.tab", "Run.lay", "Run.con"};
constexpr int kRenames = 7;

class CrashedMove : public TempFolder {
public:
  // The earlier files in Output, and the set the writer moves ("-<name>": an
  // earlier file it retires, writing none of that name).
  explicit CrashedMove(std::vector<std::string> old = {std::begin(kOld), std::end(kOld)},
                       std::vector<std::string> set = {std::begin(kSet), std::end(kSet)})
      : TempFolder("vardo-setmove"), m_set(std::move(set)) {
    fs::create_directories(Root() / "Output");
    for (const std::string& name : old) Write("Output/" + name, "old " + name + "\n");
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
    args.insert(args.end(), m_set.begin(), m_set.end());
    return RunProcess(args);
  }
  // The writer moving the set, then each later set ("--" between sets), with
  // a fault strace injects: "<calls>:<fault>:when=<n>".
  Ran MoveWith(const std::string& inject, std::vector<std::string> later = {}) const {
    const std::string calls = inject.substr(0, inject.find(':'));
    std::vector<std::string> args = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls, "-e",
                                     "inject=" + inject, VARDO_SETMOVE_DRIVER, "move", Path("")};
    args.insert(args.end(), m_set.begin(), m_set.end());
    args.insert(args.end(), later.begin(), later.end());
    return RunProcess(args);
  }
  std::string Start() const { return RunProcess({VARDO_SETMOVE_DRIVER, "start", Path("")}).out; }
  std::vector<std::string> Journals() const {
    std::vector<std::string> journals;
    for (const auto& e : fs::directory_iterator(Root()))
      if (e.path().filename().string().starts_with(".VARDOwin-move.")) journals.push_back(e.path().string());
    return journals;
  }

  // Names in the program and Output folders, other than the set's own.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const fs::path& dir : {Root(), Root() / "Output"})
      for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        bool ours = name == "Output";
        for (const std::string& set : m_set) ours = ours || name == set || "-" + name == set;
        if (!ours) names.push_back(name);
      }
    return names;
  }
  std::string Temp(const std::string& name, const fs::path& in = {}) const {
    for (const auto& e : fs::directory_iterator(in.empty() ? Root() / "Output" : in)) {
      const std::string file = e.path().filename().string();
      if (file.starts_with("." + name + ".") && file.ends_with(".part")) return e.path().string();
    }
    return std::string();
  }

private:
  std::vector<std::string> m_set;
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

// A run that writes no spreadsheet retires the earlier one in the same move:
// killed at any rename, the next start leaves the name's results wholly new
// (no spreadsheet) or, when a new file was lost since, wholly old (the
// earlier spreadsheet back beside the earlier text), and says which.
TEST(SetMoveCrash, ARetiredSpreadsheetGoesOrStaysWithTheRestOfTheSet) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  const std::vector<std::string> old = {"Run.grf", "Run.txt", "Run.tab"};
  const std::vector<std::string> set = {"Run.grf", "Run.txt", "-Run.tab"};
  constexpr int renames = 5;  // three set aside, two moved
  for (bool lost : {false, true}) {
    for (int killAt = 1; killAt <= renames + (lost ? 0 : 1); ++killAt) {
      SCOPED_TRACE(std::string(lost ? "new text lost, " : "") + "killed at rename " + std::to_string(killAt));
      CrashedMove f(old, set);
      f.Move(killAt <= renames ? killAt : 0);
      if (lost) {
        // The text is the set's last move: not yet made at any kill.
        const std::string temp = f.Temp("Run.txt");
        ASSERT_NE(temp, "");
        fs::remove(temp);
      }
      const std::string told = f.Start();
      EXPECT_EQ(f.Others(), std::vector<std::string>{});
      if (lost) {
        for (const std::string& name : old) EXPECT_EQ(f.Read("Output/" + name), "old " + name + "\n");
        EXPECT_NE(told.find("The earlier files have been put back as they were:"), std::string::npos) << told;
        EXPECT_NE(told.find("\n\t" + f.Path("Output/Run.tab")), std::string::npos) << told;
        continue;
      }
      EXPECT_EQ(f.Read("Output/Run.grf"), "new Run.grf\r\n");
      EXPECT_EQ(f.Read("Output/Run.txt"), "new Run.txt\r\n");
      EXPECT_FALSE(fs::exists(fs::symlink_status(f.Path("Output/Run.tab"))));
      if (killAt > renames) {
        EXPECT_EQ(told, "");
        continue;
      }
      EXPECT_NE(told.find("have now been put in place:"), std::string::npos) << told;
      EXPECT_NE(told.find("\n\t" + f.Path("Output/Run.tab") + " (removed: the run wrote no new file of this name)"),
                std::string::npos)
          << told;
    }
  }
}

// A journal cut short (a power loss while it was written) was never followed
// by a rename: the start removes it, and the earlier files stay, untold.
TEST(SetMoveCrash, AJournalCutShortIsDroppedAndTheEarlierFilesStay) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  CrashedMove f;
  f.Move(1);
  ASSERT_EQ(f.Journals().size(), 1u);
  const std::string journal = f.Journals().front();
  fs::resize_file(journal, fs::file_size(journal) / 2);
  EXPECT_EQ(f.Start(), "");
  for (const char* name : kOld) EXPECT_EQ(f.Read(std::string("Output/") + name), std::string("old ") + name + "\n");
  EXPECT_EQ(f.Others(), std::vector<std::string>{});
}

// A set that can be neither finished nor undone (a new file and an earlier
// one lost) is left as found, its journal with it: the purge that follows
// leaves every file the journal names, the only copies of new results among
// them, and the box says where each file of the set is.
TEST(SetMoveCrash, ASetLostOnBothSidesKeepsEveryFileItsJournalNamesAndSaysWhereEachIs) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  CrashedMove f;
  // Killed moving the spreadsheet: the three earlier files are aside, the text is new.
  f.Move(5);
  const std::string tab = f.Temp("Run.tab"), con = f.Temp("Run.con"), lay = f.Temp("Run.lay");
  ASSERT_NE(tab, "");
  ASSERT_NE(con, "");
  fs::remove(lay);
  fs::remove(f.Path("Output/Run.con.replaced"));
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    const std::string told = f.Start() + "\n";
    EXPECT_EQ(f.Read(tab), "new Run.tab\r\n");
    EXPECT_EQ(f.Read(con), "new Run.con\r\n");
    EXPECT_EQ(f.Read("Output/Run.txt"), "new Run.txt\r\n");
    EXPECT_EQ(f.Read("Output/Run.txt.replaced"), "old Run.txt\n");
    EXPECT_EQ(f.Read("Output/Run.lay.replaced"), "old Run.lay\n");
    EXPECT_EQ(f.Journals().size(), 1u);
    EXPECT_NE(told.find("neither completed nor put back"), std::string::npos) << told;
    for (const std::string& place :
         {f.Path("Output/Run.tab") + " (its new file is at " + tab + ")",
          f.Path("Output/Run.con") + " (its new file is at " + con + ")",
          f.Path("Output/Run.con") + " (its earlier file is lost)",
          f.Path("Output/Run.lay") + " (its new file is lost)",
          f.Path("Output/Run.lay") + " (its earlier file is at " + f.Path("Output/Run.lay.replaced") + ")",
          f.Path("Output/Run.txt") + " (holds the new file)",
          f.Path("Output/Run.txt") + " (its earlier file is at " + f.Path("Output/Run.txt.replaced") + ")"})
      EXPECT_NE(told.find("\n\t" + place + "\n"), std::string::npos) << place << "\n" << told;
  }
}

// Every file the move makes for itself, each temporary file and the journal,
// is opened once: new (O_EXCL), never through a link (O_NOFOLLOW), and
// written through that descriptor, never opened again by its name.
TEST(SetMoveFiles, EachTemporaryFileAndTheJournalIsOpenedOnceNewAndNeverThroughALink) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  CrashedMove f;
  TempFolder logs("vardo-setmove-log");
  const std::string log = logs.Path("opens");
  // The leak checker cannot run under a tracer; a sanitizer build's driver goes without it.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> args = {"env", std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0",
                                    "strace", "-f", "-qq", "-o", log, "-e", "trace=open,openat,creat",
                                    VARDO_SETMOVE_DRIVER, "move", f.Path("")};
  for (const char* name : kSet) args.push_back(name);
  ASSERT_EQ(RunProcess(args).status, 0);
  std::map<std::string, int> opens;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    const size_t quote = line.find('"');
    if (quote == std::string::npos) continue;
    const std::string path = line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
    const std::string name = fs::path(path).filename().string();
    if (!name.ends_with(".part") && !name.ends_with(".journal")) continue;
    ++opens[name];
    EXPECT_NE(line.find("O_CREAT"), std::string::npos) << line;
    EXPECT_NE(line.find("O_EXCL"), std::string::npos) << line;
    EXPECT_NE(line.find("O_NOFOLLOW"), std::string::npos) << line;
  }
  EXPECT_EQ(opens.size(), std::size(kSet) + 1) << "a temporary file for each, and the journal";
  for (const auto& [name, count] : opens) EXPECT_EQ(count, 1) << name;
}

// A journal in a folder others may write to is acted on only when the user
// who runs the program wrote it and it names the program's own files as a set
// names them: any other is left as it is and named, and nothing it names is
// touched (here another user's private file, which such a journal would have
// removed, or moved into the shared folder).
TEST(SetMoveJournal, OnlyTheUsersOwnJournalOfTheProgramsOwnFilesIsActedOn) {
  const std::vector<std::string> asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to write a journal as another user (nobody)";
  if (RunProcess({asNobody[0], asNobody[1], asNobody[2], asNobody[3], "true"}).status != 0)
    GTEST_SKIP() << "needs setpriv to write as nobody";
  TempFolder home("vardo-home");
  const std::string secret = home.Path("secret.txt");
  // A journal's one entry: "aside" or "move", a file's identity on disk, its name and the name it goes to.
  const auto entry = [](const char* kind, const std::string& from, const std::string& to) {
    struct stat st {};
    ::lstat(from.c_str(), &st);
    return std::string(kind) + " " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
           std::to_string(from.size()) + ":" + from + " " + std::to_string(to.size()) + ":" + to;
  };
  enum Writer { kAnotherUser, kTheUser, kTheUserThroughALink };
  struct Case {
    const char* what;
    Writer writer;
    std::function<std::string(const CrashedMove& f)> entry;
  };
  const Case cases[] = {
      {"another user's: set a private file aside", kAnotherUser,
       [&](const CrashedMove&) { return entry("aside", secret, secret + ".replaced"); }},
      {"another user's: move a private file into the folder", kAnotherUser,
       [&](const CrashedMove& f) { return entry("move", secret, f.Path("Output/stolen.txt")); }},
      {"another user's, of the program's own files", kAnotherUser,
       [&](const CrashedMove& f) {
         return entry("aside", f.Path("Output/Run.txt"), f.Path("Output/Run.txt.replaced"));
       }},
      {"the user's own, of a file outside the folders", kTheUser,
       [&](const CrashedMove&) { return entry("aside", secret, secret + ".replaced"); }},
      {"the user's own, setting aside under another name", kTheUser,
       [&](const CrashedMove& f) { return entry("aside", f.Path("Output/Run.txt"), f.Path("Output/kept.txt")); }},
      {"the user's own, a new file from a name not its temporary one", kTheUser,
       [&](const CrashedMove& f) { return entry("move", f.Path("Run.txt"), f.Path("Run.lay")); }},
      {"a link in a journal's place", kTheUserThroughALink,
       [&](const CrashedMove&) { return entry("aside", secret, secret + ".replaced"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrashedMove f;
    fs::permissions(f.Root(), fs::perms::all);
    f.Write("Run.txt", "program folder text");
    std::ofstream(secret) << "private";
    ::chmod(secret.c_str(), 0600);
    const std::string text = "VARDO file set move 1\n" + c.entry(f) + "\nend\n";
    const std::string journal = f.Path(".VARDOwin-move.1-2.journal");
    if (c.writer == kAnotherUser) {
      std::vector<std::string> write = asNobody;
      write.insert(write.end(), {"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", text, journal});
      ASSERT_EQ(RunProcess(write).status, 0);
    } else if (c.writer == kTheUserThroughALink) {
      home.Write("journal", text);
      fs::create_symlink(home.Path("journal"), journal);
    } else {
      f.Write(".VARDOwin-move.1-2.journal", text);
    }
    const std::string told = f.Start();
    EXPECT_EQ(home.Read("secret.txt"), "private");
    EXPECT_FALSE(fs::exists(secret + ".replaced"));
    EXPECT_FALSE(fs::exists(f.Path("Output/stolen.txt")));
    for (const char* file : kOld) EXPECT_EQ(f.Read(std::string("Output/") + file), std::string("old ") + file + "\n");
    EXPECT_EQ(f.Read("Run.txt"), "program folder text");
    EXPECT_TRUE(fs::exists(fs::symlink_status(journal))) << "the journal went";
    EXPECT_NE(told.find("were not written by this program for you"), std::string::npos) << told;
    EXPECT_NE(told.find("\n\t" + journal), std::string::npos) << told;
  }
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Results kept through links into another folder of the user's: the journal
// knows each such file by its link, so a kill at any rename is finished (or,
// a new file lost since, undone) at the next start, links and all, nothing
// is left beside the files the links lead to, and the box names the links.
TEST(SetMoveCrash, ResultsKeptThroughLinksAreFinishedOrPutBackLinksAndAll) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  const char* const linked[] = {"Run.txt", "Run.con"};
  for (bool lost : {false, true}) {
    for (int killAt = 1; killAt <= kRenames; ++killAt) {
      SCOPED_TRACE(std::string(lost ? "new file lost, " : "") + "killed at rename " + std::to_string(killAt));
      CrashedMove f;
      TempFolder elsewhere("vardo-results");
      for (const std::string name : linked) {
        fs::remove(f.Path("Output/" + name));
        elsewhere.Write(name, "old " + name + "\n");
        fs::create_symlink(elsewhere.Path(name), f.Path("Output/" + name));
      }
      f.Move(killAt);
      if (lost) {
        // The set's last move, through a link: not yet made at any kill.
        const std::string temp = f.Temp("Run.con", elsewhere.Root());
        ASSERT_NE(temp, "");
        fs::remove(temp);
      }
      const std::string told = f.Start();
      EXPECT_EQ(told.find("not written by this program"), std::string::npos) << told;
      EXPECT_NE(told.find(lost ? "The earlier files have been put back as they were:" : "have now been put in place:"),
                std::string::npos)
          << told;
      for (const std::string name : linked) {
        EXPECT_EQ(fs::read_symlink(f.Path("Output/" + name)), elsewhere.Path(name));
        EXPECT_NE(told.find("\n\t" + f.Path("Output/" + name)), std::string::npos) << told;
      }
      for (const char* name : kSet) {
        const std::string now = lost ? std::string("old ") + name + "\n" : std::string("new ") + name + "\r\n";
        if (lost && std::string(name) == "Run.tab")
          EXPECT_FALSE(fs::exists(f.Path("Output/Run.tab")));
        else
          EXPECT_EQ(f.Read(std::string("Output/") + name), now) << name;
      }
      EXPECT_EQ(f.Others(), std::vector<std::string>{});
      EXPECT_EQ(Names(elsewhere.Root()), (std::vector<std::string>{"Run.con", "Run.txt"}));
      EXPECT_EQ(f.Journals(), std::vector<std::string>{});
    }
  }
}

// The program folder moved between the kill and the start: the journal names
// the set's files relative to the folder it lies in, so the set is finished
// (or put back) where the folder now is, and the box names them there.
TEST(SetMoveCrash, ASetIsFinishedOrPutBackWhereverItsFolderWasMovedSince) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  for (bool lost : {false, true}) {
    for (int killAt = 1; killAt <= kRenames; ++killAt) {
      SCOPED_TRACE(std::string(lost ? "new file lost, " : "") + "killed at rename " + std::to_string(killAt));
      CrashedMove f;
      f.Move(killAt);
      if (lost) {
        const std::string temp = f.Temp("Run.con");
        ASSERT_NE(temp, "");
        fs::remove(temp);
      }
      const std::string moved = f.Root().string() + "-moved";
      fs::rename(f.Root(), moved);
      const std::string told = RunProcess({VARDO_SETMOVE_DRIVER, "start", moved}).out;
      fs::rename(moved, f.Root());
      EXPECT_NE(told.find(lost ? "The earlier files have been put back as they were:" : "have now been put in place:"),
                std::string::npos)
          << told;
      EXPECT_NE(told.find("\n\t" + moved + "/Output/Run.txt"), std::string::npos) << told;
      if (lost) {
        for (const char* name : kOld) EXPECT_EQ(f.Read(std::string("Output/") + name), std::string("old ") + name + "\n");
        EXPECT_FALSE(fs::exists(f.Path("Output/Run.tab")));
      } else {
        for (const char* name : kSet) EXPECT_EQ(f.Read(std::string("Output/") + name), std::string("new ") + name + "\r\n");
      }
      EXPECT_EQ(f.Others(), std::vector<std::string>{});
    }
  }
}

// Renames failing part-way (EIO) from the second move on, the undo's too: the
// run fails with its earlier files all set aside. A later run of the name in
// the same session puts them back before its own set moves; while it cannot,
// that run is refused before it touches anything; and the next start puts
// back whatever is left, and says so. The set is never mixed.
TEST(SetMoveFailure, ASetThatCouldNotBePutBackIsPutBackBeforeALaterRunOrAtTheStart) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  const std::vector<std::string> again = {"--", "Run.txt", "Run.tab", "Run.lay", "Run.con"};
  struct Case {
    const char* what;
    const char* failing;  // the renames that fail: of the first set 5 to 9 (a move and every undo)
    std::vector<std::string> later;
    const char* said;
    bool laterRunStands;
  };
  const Case cases[] = {
      {"no later run", "5..9", {}, "failed\n", false},
      {"a later run", "5..9", again, "failed\nmoved\n", true},
      {"a later run while the renames still fail", "5..13", {"--", "Run.txt", "Run.lay"}, "failed\nfailed\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CrashedMove f;
    const Ran ran = f.MoveWith(std::string("rename,renameat,renameat2:error=EIO:when=") + c.failing, c.later);
    EXPECT_EQ(ran.out, c.said);
    if (!c.laterRunStands) {
      ASSERT_TRUE(fs::exists(f.Path("Output/Run.lay.replaced")));  // the undo did fail
      EXPECT_EQ(f.Journals().size(), 1u);
    }
    const std::string told = f.Start();
    if (c.laterRunStands) {
      EXPECT_EQ(told, "");
      for (const char* name : kSet)
        EXPECT_EQ(f.Read(std::string("Output/") + name), std::string("new ") + name + " 2\r\n");
    } else {
      EXPECT_NE(told.find("could not be put back then. The earlier files have now been put back as they were:\n\t" +
                          f.Path("Output/Run.txt")),
                std::string::npos)
          << told;
      for (const char* name : kOld) EXPECT_EQ(f.Read(std::string("Output/") + name), std::string("old ") + name + "\n");
      EXPECT_FALSE(fs::exists(f.Path("Output/Run.tab")));
    }
    EXPECT_EQ(f.Others(), std::vector<std::string>{});
    EXPECT_EQ(f.Start(), "");  // once
  }
}

// A file set aside that cannot be removed (EIO) once every new file is in
// place: the run has succeeded, and the journal stays to remove it at the
// next start, which does so without a word.
TEST(SetMoveFailure, AFileSetAsideThatCannotBeRemovedGoesAtTheNextStart) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  CrashedMove f;
  // The second file set aside is the spreadsheet's neighbour, Run.lay.
  const Ran ran = f.MoveWith("unlink,unlinkat:error=EIO:when=2");
  EXPECT_EQ(ran.out, "moved\n");
  ASSERT_TRUE(fs::exists(f.Path("Output/Run.lay.replaced")));
  EXPECT_EQ(f.Journals().size(), 1u);
  EXPECT_EQ(f.Start(), "");
  for (const char* name : kSet) EXPECT_EQ(f.Read(std::string("Output/") + name), std::string("new ") + name + "\r\n");
  EXPECT_EQ(f.Others(), std::vector<std::string>{});
}

// What a kill leaves in the Input folder, saving a set (its temporary file)
// or importing a batch file (its copy, before or after it is linked in under
// its name), goes at the next start; the imported file and its source stay.
TEST(StartCleanUp, WhatAKillLeavesInTheInputFolderGoesAtTheNextStart) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  struct Case {
    const char* what;
    const char* calls;
    std::vector<std::string> command;
    bool imported;
  };
  TempFolder source("vardo-source");
  source.Write("src.dat", "1 2 3\n");
  const Case cases[] = {
      {"saving a set", "rename,renameat,renameat2", {"save", "saved.svd"}, false},
      {"importing, killed at the link", "link,linkat", {"import", source.Path("src.dat")}, false},
      {"importing, killed after the link", "unlink,unlinkat", {"import", source.Path("src.dat")}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder f("vardo-input");
    fs::copy(fs::path(VARDO_PROGRAM_DIR) / "Input", f.Root() / "Input");
    fs::create_directories(f.Root() / "Output");
    const std::vector<std::string> defaults = Names(f.Root() / "Input");
    RunProcess({"strace", "-f", "-qq", "-o", "/dev/null", "-e", std::string("trace=") + c.calls, "-e",
                std::string("inject=") + c.calls + ":signal=KILL:when=1", VARDO_SETMOVE_DRIVER, c.command[0],
                f.Path(""), c.command[1]});
    bool left = false;
    for (const std::string& name : Names(f.Root() / "Input")) left = left || name.ends_with(".part");
    ASSERT_TRUE(left);
    EXPECT_EQ(RunProcess({VARDO_SETMOVE_DRIVER, "start", f.Path("")}).out, "");
    std::vector<std::string> expected = defaults;
    if (c.imported) expected.insert(expected.begin(), "src.dat");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(f.Root() / "Input"), expected);
    if (c.imported) {
      EXPECT_EQ(f.Read("Input/src.dat"), "1 2 3\n");
      EXPECT_EQ(fs::hard_link_count(f.Path("Input/src.dat")), 1u);
    }
    EXPECT_EQ(source.Read("src.dat"), "1 2 3\n");
  }
}

// A set the start left as found (files lost on both sides) is never mixed
// with a later run of the session: a run that would replace its files is
// refused before it touches anything, while a run of another name goes on.
TEST(SetMoveFailure, ARunOfASetLeftAsFoundIsRefusedAndOthersGoOn) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  CrashedMove f;
  f.Move(5);  // the three earlier files aside, the text new
  const std::string lay = f.Temp("Run.lay");
  ASSERT_NE(lay, "");
  fs::remove(lay);
  fs::remove(f.Path("Output/Run.con.replaced"));
  const std::string told =
      RunProcess({VARDO_SETMOVE_DRIVER, "start", f.Path(""), "--", "Run.txt", "Run.lay", "--", "Other.txt"}).out;
  EXPECT_NE(told.find("neither completed nor put back"), std::string::npos) << told;
  EXPECT_TRUE(told.ends_with("\nfailed\nmoved\n")) << told;
  EXPECT_EQ(f.Read("Output/Run.txt"), "new Run.txt\r\n");
  EXPECT_EQ(f.Read("Output/Run.txt.replaced"), "old Run.txt\n");
  EXPECT_EQ(f.Read("Output/Run.lay.replaced"), "old Run.lay\n");
  EXPECT_FALSE(fs::exists(f.Path("Output/Run.lay")));
  EXPECT_EQ(f.Read("Output/Other.txt"), "new Other.txt 2\r\n");
  EXPECT_EQ(f.Journals().size(), 1u);
}

// A journal of the earlier form (absolute names) is still finished where its
// folder is; once that folder has moved, it names files elsewhere and is
// kept and named, nothing touched.
TEST(SetMoveJournal, AJournalOfTheEarlierFormIsFinishedInItsFolderAndRefusedElsewhere) {
  for (bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "folder moved" : "folder in place");
    CrashedMove f;
    const std::string temp = f.Path("Output/.Run.txt.1-2.part");
    f.Write("Output/.Run.txt.1-2.part", "new text");
    fs::rename(f.Path("Output/Run.txt"), f.Path("Output/Run.txt.replaced"));
    // An entry as the earlier form had it: the file's identity (where it is now), its name, where it goes.
    const auto entry = [](const char* kind, const std::string& now, const std::string& from, const std::string& to) {
      struct stat st {};
      ::lstat(now.c_str(), &st);
      return std::string(kind) + " " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " +
             std::to_string(from.size()) + ":" + from + " " + std::to_string(to.size()) + ":" + to + "\n";
    };
    const std::string text = f.Path("Output/Run.txt"), aside = f.Path("Output/Run.txt.replaced");
    f.Write(".VARDOwin-move.1-2.journal", "VARDO file set move 1\n" + entry("aside", aside, text, aside) +
                                               entry("move", temp, temp, text) + "end\n");
    const std::string at = moved ? f.Root().string() + "-moved" : f.Root().string();
    if (moved) fs::rename(f.Root(), at);
    const std::string told = RunProcess({VARDO_SETMOVE_DRIVER, "start", at}).out;
    if (moved) fs::rename(at, f.Root());
    if (moved) {
      EXPECT_NE(told.find("were not written by this program for you"), std::string::npos) << told;
      EXPECT_EQ(f.Read("Output/Run.txt.replaced"), "old Run.txt\n");
      EXPECT_EQ(f.Read("Output/.Run.txt.1-2.part"), "new text");
      EXPECT_EQ(f.Journals().size(), 1u);
    } else {
      EXPECT_NE(told.find("have now been put in place:\n\t" + f.Path("Output/Run.txt")), std::string::npos) << told;
      EXPECT_EQ(f.Read("Output/Run.txt"), "new text");
      EXPECT_EQ(f.Others(), std::vector<std::string>{});
    }
  }
}

}  // namespace
