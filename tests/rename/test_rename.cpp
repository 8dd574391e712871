#include <gtest/gtest.h>

#include <unistd.h>


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/fakewindow.h"
#include "platform/core/filemove.h"
#include "runs/batchrename.h"
#include "tests/support/permissionchecks.h"
#include "tests/support/programfolder.h"
#include "tests/support/writefault.h"

namespace {

namespace fs = std::filesystem;

struct RenameFixture {
  ProgramFolder folder;
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory windows{factory};

  std::string P(const std::string& name) const { return folder.Path("Output/" + name); }
  bool Has(const std::string& name) const { return fs::exists(P(name)); }
  std::string Text(const std::string& name) const { return folder.Read("Output/" + name); }
  void Make(const std::string& name) const { folder.Write("Output/" + name, name); }

  // Runs the dialog: types the new name (as a path in the Output folder, or
  // as typed when bare), presses Rename (and answers Yes or No).
  bool Rename(const std::string& oldName, const std::string& newName, bool bare = false) {
    CBatchRename dlg;
    dlg.m_strOldName = P(oldName);
    bool closed = false;
    factory.QueueScript(CBatchRename::IDD, [&](plat::FakeDialogWindow& w) {
      w.SetText(CBatchRename::IDC_NEWNAME, newName.empty() || bare ? newName : P(newName));
      w.Click(1);
      closed = w.Ended();
    });
    dlg.DoModal();
    return closed;
  }
};

TEST(Rename, CompanionsFollowTheFile) {
  RenameFixture f;
  f.Make("a.lin");
  f.Make("a.cmt");
  EXPECT_TRUE(f.Rename("a.lin", "b.lin"));
  EXPECT_FALSE(f.Has("a.lin"));
  EXPECT_FALSE(f.Has("a.cmt"));
  EXPECT_EQ(f.Text("b.lin"), "a.lin");
  EXPECT_EQ(f.Text("b.cmt"), "a.cmt");
  EXPECT_FALSE(f.Has("b.con"));
  EXPECT_EQ(f.folder.Services().MessageTexts().back(),
            "The file has been successfully renamed to:\n\n\t" + f.P("b.lin") +
                "\n\nIts other files have been renamed with it to:\n\n\tb.cmt");
}

// Root reads any file, so "cannot be opened" is a link to nowhere or to itself.
TEST(Rename, CompanionsThatCannotBeOpenedFollowTooOrNothingMoves) {
  RenameFixture f;
  f.Make("a.txt");
  f.Make("a.cmt");
  fs::create_symlink(f.P("gone.con"), f.P("a.con"));
  EXPECT_TRUE(f.Rename("a.txt", "b.txt"));
  EXPECT_EQ(f.Text("b.txt"), "a.txt");
  EXPECT_EQ(f.Text("b.cmt"), "a.cmt");
  EXPECT_EQ(fs::read_symlink(f.P("b.con")), f.P("gone.con"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(f.P("a.con"))));
  EXPECT_EQ(f.folder.Services().MessageTexts().back(),
            "The file has been successfully renamed to:\n\n\t" + f.P("b.txt") +
                "\n\nIts other files have been renamed with it to:\n\n\tb.con\n\tb.cmt");

  // An unreadable file in the way of the new name is asked about; refused, nothing moves.
  f.Make("c.txt");
  fs::create_symlink(f.P("d.txt"), f.P("d.txt"));
  f.folder.Services().QueueMessageBoxAnswer(plat::IDNO);
  EXPECT_FALSE(f.Rename("c.txt", "d.txt"));
  EXPECT_EQ(f.folder.Services().MessageTexts().back(),
            "The file " + f.P("d.txt") + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(f.Text("c.txt"), "c.txt");
  EXPECT_EQ(fs::read_symlink(f.P("d.txt")), f.P("d.txt"));
}

TEST(Rename, ABareNewNameStaysBesideTheOldFile) {
  RenameFixture f;
  f.Make("a.lay");
  f.Make("a.con");
  f.Make("c.txt");
  // Started from the program folder, as a user does.
  const fs::path previous = fs::current_path();
  const fs::path started = f.folder.Path("");
  fs::current_path(started);
  struct Back {
    fs::path to;
    ~Back() { fs::current_path(to); }
  } back{previous};
  EXPECT_TRUE(f.Rename("a.lay", "b.lay", true));
  EXPECT_EQ(f.Text("b.lay"), "a.lay");
  EXPECT_EQ(f.Text("b.con"), "a.con");
  EXPECT_FALSE(fs::exists(started / "b.lay"));
  EXPECT_FALSE(fs::exists(started / "b.con"));
  EXPECT_EQ(f.folder.Services().MessageTexts().back(),
            "The file has been successfully renamed to:\n\n\t" + f.P("b.lay") +
                "\n\nIts other files have been renamed with it to:\n\n\tb.con");

  // A bare name that is taken is asked about in the Output folder too.
  f.Make("d.txt");
  f.folder.Services().QueueMessageBoxAnswer(plat::IDNO);
  EXPECT_FALSE(f.Rename("c.txt", "d.txt", true));
  EXPECT_EQ(f.folder.Services().MessageTexts().back(),
            "The file " + f.P("d.txt") + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(f.Text("c.txt"), "c.txt");
}

TEST(Rename, RefusalsChangeNothing) {
  RenameFixture f;
  f.Make("a.txt");
  EXPECT_FALSE(f.Rename("a.txt", "b.tab"));
  EXPECT_EQ(f.folder.Services().MessageTexts().back(), "The file extension is NOT correct.\nIt should be 'txt'");
  EXPECT_FALSE(f.Rename("missing.txt", "b.txt"));
  EXPECT_EQ(f.folder.Services().MessageTexts().back(),
            "The file " + f.P("missing.txt") + " doesn't exist.\nPlease select an existing file.");
  f.Make("b.txt");
  f.folder.Services().QueueMessageBoxAnswer(plat::IDNO);
  EXPECT_FALSE(f.Rename("a.txt", "b.txt"));
  EXPECT_EQ(f.Text("a.txt"), "a.txt");
  EXPECT_EQ(f.Text("b.txt"), "b.txt");
}

TEST(Rename, ReplacingTakesTheOldCompanionsAway) {
  RenameFixture f;
  for (const char* n : {"m.lay", "m.con", "n.lay", "n.con", "n.cmt"}) f.Make(n);
  f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  EXPECT_TRUE(f.Rename("m.lay", "n.lay"));
  EXPECT_EQ(f.Text("n.lay"), "m.lay");
  EXPECT_EQ(f.Text("n.con"), "m.con");
  EXPECT_FALSE(f.Has("n.cmt"));  // m.lay had none
  EXPECT_FALSE(f.Has("m.lay"));
  for (const auto& e : fs::directory_iterator(f.folder.Path("Output")))
    EXPECT_EQ(e.path().string().find(".replaced"), std::string::npos) << e.path();
}

TEST(Rename, SameFileRenamesNothing) {
  RenameFixture f;
  f.Make("a.grf");
  f.Make("a.cmt");
  f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  EXPECT_TRUE(f.Rename("a.grf", "../Output/a.grf"));
  EXPECT_EQ(f.Text("a.grf"), "a.grf");
  EXPECT_EQ(f.Text("a.cmt"), "a.cmt");
  EXPECT_EQ(f.folder.Services().MessageTexts().back().rfind("The file has been successfully renamed", 0), 0u);
}

// Two runs' results, R and S, each with its spreadsheet, graph and comment.
void MakeTwoResults(RenameFixture& f) {
  for (const char* run : {"R", "S"})
    for (const char* ext : {".txt", ".tab", ".grf", ".cmt"}) f.Make(std::string(run) + ext);
}

// Whichever file is named, the whole result moves, over the whole result of
// the new name: no file of either run is left beside the other's.
TEST(Rename, TheWholeResultReplacesTheWholeResultOfTheNewName) {
  // The question names every file that goes, the success every other file moved.
  const struct {
    const char* named;
    const char* replaced;
    const char* moved;
  } cases[] = {
      {"txt", "R.txt\n\tR.tab\n\tR.grf\n\tR.cmt", "R.tab\n\tR.grf\n\tR.cmt"},
      {"grf", "R.grf\n\tR.txt\n\tR.tab\n\tR.cmt", "R.txt\n\tR.tab\n\tR.cmt"},
      {"tab", "R.tab\n\tR.txt\n\tR.grf\n\tR.cmt", "R.txt\n\tR.grf\n\tR.cmt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    RenameFixture f;
    MakeTwoResults(f);
    f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
    ASSERT_TRUE(f.Rename(std::string("S.") + c.named, std::string("R.") + c.named));
    for (const char* ext : {"txt", "tab", "grf", "cmt"}) EXPECT_EQ(f.Text(std::string("R.") + ext), std::string("S.") + ext);
    EXPECT_EQ(FolderEntries(f.folder.Path("Output")), (std::vector<std::string>{"R.cmt", "R.grf", "R.tab", "R.txt"}));
    const std::vector<std::string> texts = f.folder.Services().MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string("These files already exist and will be replaced:\n\n\t") + c.replaced +
                            "\n\nDo you want to replace them?");
    EXPECT_EQ(texts[1], "The file has been successfully renamed to:\n\n\t" + f.P(std::string("R.") + c.named) +
                            "\n\nIts other files have been renamed with it to:\n\n\t" + c.moved);
  }
  // What the renamed result lacks is gone from the new name, not left from the run it replaced.
  RenameFixture f;
  MakeTwoResults(f);
  f.Make("R.lay");
  fs::remove(f.P("S.tab"));
  fs::remove(f.P("S.cmt"));
  f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  ASSERT_TRUE(f.Rename("S.txt", "R.txt"));
  EXPECT_EQ(FolderEntries(f.folder.Path("Output")), (std::vector<std::string>{"R.grf", "R.txt"}));
  EXPECT_EQ(f.Text("R.grf"), "S.grf");
}

// A file of the new name's result is asked about even when the named one is
// not there, and stays on No.
TEST(Rename, AnyFileOfTheNewResultIsAskedAbout) {
  RenameFixture f;
  for (const char* n : {"a.txt", "a.tab", "b.tab"}) f.Make(n);
  f.folder.Services().QueueMessageBoxAnswer(plat::IDNO);
  EXPECT_FALSE(f.Rename("a.txt", "b.txt"));
  EXPECT_EQ(f.folder.Services().MessageTexts().back(),
            "These files already exist and will be replaced:\n\n\tb.tab\n\nDo you want to replace them?");
  EXPECT_EQ(FolderEntries(f.folder.Path("Output")), (std::vector<std::string>{"a.tab", "a.txt", "b.tab"}));
}

int g_renamesBeforeFailure = 0;
int FailingRename(const std::string& from, const std::string& to) {
  if (g_renamesBeforeFailure-- == 0) return EACCES;
  return plat::RenameNoReplace(from, to);
}

// A rename that fails part way puts both results back whole and says so,
// with no word of success.
TEST(Rename, AFailurePartWayLeavesBothResultsWholeAndIsReported) {
  RenameFixture f;
  MakeTwoResults(f);
  f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  g_renamesBeforeFailure = 6;  // R's four files set aside, S.txt and S.tab moved, then S.grf fails
  const plat::RenameFn saved = CBatchRename::s_pfnMoveFile;
  CBatchRename::s_pfnMoveFile = FailingRename;
  EXPECT_TRUE(f.Rename("S.txt", "R.txt"));
  CBatchRename::s_pfnMoveFile = saved;
  for (const char* run : {"R", "S"})
    for (const char* ext : {".txt", ".tab", ".grf", ".cmt"}) EXPECT_EQ(f.Text(std::string(run) + ext), std::string(run) + ext);
  EXPECT_EQ(FolderEntries(f.folder.Path("Output")).size(), 8u);
  const auto texts = f.folder.Services().MessageTexts();
  EXPECT_EQ(texts.back(), "Can not rename file '" + f.P("S.grf") + "' to '" + f.P("R.grf") + "'. Error #" +
                              std::to_string(EACCES) + " (" + std::strerror(EACCES) + ")\n\nNo file has been renamed.");
  for (const std::string& t : texts) EXPECT_EQ(t.find("successfully"), std::string::npos) << t;
}

// In an Output folder every user may write to, another user's file of the new
// result's name is neither replaced nor set aside: the rename fails, and says
// whose file stopped it.
TEST(Rename, AnotherUsersFileOfTheNewNameStopsTheRenameAndIsNamed) {
  RenameFixture f;
  fs::permissions(f.folder.Path("Output"), fs::perms::all | fs::perms::sticky_bit);
  f.Make("a.txt");
  f.Make("b.tab");
  ASSERT_EQ(::lchown(f.P("b.tab").c_str(), 65534, 65534), 0);  // nobody's
  f.folder.Services().QueueMessageBoxAnswer(plat::IDYES);
  EXPECT_TRUE(f.Rename("a.txt", "b.txt"));
  const std::string box = f.folder.Services().MessageTexts().back();
  EXPECT_EQ(box.find("Can not rename file '"), 0u) << box;
  EXPECT_NE(box.find(f.P("b.tab") + "'\nbelongs to another user"), std::string::npos) << box;
  EXPECT_NE(box.find("No file has been renamed."), std::string::npos) << box;
  EXPECT_EQ(FolderEntries(f.folder.Path("Output")), (std::vector<std::string>{"a.txt", "b.tab"}));
}

// In a folder a group shares, or one anyone writes to, another user's file or
// link among the files the rename would move is not the user's to take into
// their result: it stops the rename before anything moves, and the box names
// it and whose it is.
TEST(Rename, AnotherUsersFileOrLinkOfTheOldNameStopsTheRenameAndIsNamed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a file as another user (nobody)";
  struct Case {
    const char* what;
    fs::perms folder;
    const char* theirs;
    bool link;  // to a file of the system
    const char* said;
  };
  const Case cases[] = {
      {"a colleague's spreadsheet in a folder the group shares",
       fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read | fs::perms::others_exec |
           fs::perms::set_gid,
       "A.tab", false, "belongs to another user (nobody), in a folder others can write to."},
      {"another user's link to a file of the system in a folder anyone writes",
       fs::perms::all | fs::perms::sticky_bit, "A.grf", true,
       "is a link that another user owns (nobody), in a folder others can write to."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenameFixture f;
    fs::permissions(f.folder.Path("Output"), c.folder);
    f.Make("A.txt");
    if (c.link) fs::create_symlink("/etc/passwd", f.P(c.theirs));
    else f.Make(c.theirs);
    ASSERT_EQ(::lchown(f.P(c.theirs).c_str(), 65534, 65534), 0);
    EXPECT_TRUE(f.Rename("A.txt", "B.txt"));
    EXPECT_EQ(f.folder.Services().MessageTexts().back(),
              "Can not rename file '" + f.P("A.txt") + "' to '" + f.P("B.txt") + "'. Error #" + std::to_string(EACCES) +
                  " (" + std::strerror(EACCES) + ")\n\nThe file\n '" + f.P(c.theirs) + "'\n" + c.said +
                  (c.link ? " The program does not follow it." : " The program neither reads nor writes it.") +
                  "\n\nNo file has been renamed.");
    std::vector<std::string> left = {"A.txt", c.theirs};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(FolderEntries(f.folder.Path("Output")), left);
    if (c.link) {
      EXPECT_EQ(fs::read_symlink(f.P(c.theirs)), "/etc/passwd");
    }
  }
}

// In a folder with the sticky bit that another user owns, their file among
// the result's is theirs alone to move: the system refuses the rename, and the
// box gives the reason, not only the error's number.
TEST(Rename, AMoveTheSystemRefusesInAStickyFolderIsExplained) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave files as another user (nobody)";
  RenameFixture f;
  const std::string output = f.folder.Path("Output");
  f.Make("A.txt");
  f.Make("A.tab");
  ASSERT_EQ(::chown(f.P("A.tab").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chown(output.c_str(), 65534, 65534), 0);
  fs::permissions(output, fs::perms::all | fs::perms::sticky_bit);
  {
    ScopedPermissionChecks checks(true);
    if (!checks.Apply()) GTEST_SKIP() << "root's capabilities could not be given up";
    EXPECT_TRUE(f.Rename("A.txt", "B.txt"));
  }
  EXPECT_EQ(f.folder.Services().MessageTexts().back(),
            "Can not rename file '" + f.P("A.tab") + "' to '" + f.P("B.tab") + "'. Error #" + std::to_string(EPERM) +
                " (" + std::strerror(EPERM) + ")\n\nThe file\n '" + f.P("A.tab") +
                "'\nbelongs to another user (nobody), in a folder where only a file's owner may rename or remove "
                "it.\n\nNo file has been renamed.");
  EXPECT_EQ(FolderEntries(output), (std::vector<std::string>{"A.tab", "A.txt"}));
  EXPECT_EQ(f.Text("A.txt"), "A.txt");
}

TEST(MoveFileSet, AFailureLeavesEveryFileWhereItWas) {
  RenameFixture f;
  for (const char* n : {"m.lay", "m.con", "n.lay", "n.cmt"}) f.Make(n);
  // The second move's target folder does not exist: the set fails there.
  const std::vector<plat::FileMove> moves{{f.P("m.lay"), f.P("n.lay")}, {f.P("m.con"), f.P("nowhere/n.con")}};
  size_t failed = 99;
  EXPECT_NE(plat::MoveFileSet(moves, {f.P("n.lay"), f.P("n.cmt")}, &failed), 0);
  EXPECT_EQ(failed, 1u);
  for (const char* n : {"m.lay", "m.con", "n.lay", "n.cmt"}) EXPECT_EQ(f.Text(n), n);
}

// A folder among the files to replace stops the set before anything moves:
// it could not be removed afterwards and would stay under another name.
TEST(MoveFileSet, AFolderAmongTheReplacedStopsTheSet) {
  RenameFixture f;
  for (const char* n : {"m.lay", "m.con", "n.lay"}) f.Make(n);
  fs::create_directories(f.P("n.con/inside"));
  const std::vector<plat::FileMove> moves{{f.P("m.lay"), f.P("n.lay")}, {f.P("m.con"), f.P("n.con")}};
  size_t failed = 99;
  EXPECT_EQ(plat::MoveFileSet(moves, {f.P("n.lay"), f.P("n.con")}, &failed), EISDIR);
  EXPECT_EQ(failed, moves.size());
  for (const char* n : {"m.lay", "m.con", "n.lay"}) EXPECT_EQ(f.Text(n), n);
  EXPECT_TRUE(fs::is_directory(f.P("n.con/inside")));
  for (const auto& e : fs::directory_iterator(f.folder.Path("Output")))
    EXPECT_EQ(e.path().string().find(".replaced"), std::string::npos) << e.path();
}

TEST(MoveFileSet, NeverReplacesAnUnlistedFile) {
  RenameFixture f;
  f.Make("a.txt");
  f.Make("b.txt");
  EXPECT_EQ(plat::MoveFileSet({{f.P("a.txt"), f.P("b.txt")}}, {}), EEXIST);
  EXPECT_EQ(f.Text("a.txt"), "a.txt");
  EXPECT_EQ(f.Text("b.txt"), "b.txt");
}

}  // namespace
