// A result renamed in a process of its own, as the rename dialog renames it,
// while the system's calls fail or the process is killed at each step
// (strace's fault injection): the user's files end whole under the old names
// or whole under the new ones, whatever fails and whenever, and none is lost;
// what the user reads names what happened to them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/tempfolder.h"
#include "tests/support/writefault.h"

namespace {

namespace fs = std::filesystem;

// A's result is renamed over B's: B's two files set aside, then A's five
// moved, seven renames in all.
const char* const kA[] = {"A.txt", "A.tab", "A.grf", "A.con", "A.cmt"};
const char* const kB[] = {"B.txt", "B.lay"};
// The success box's list of A's other files under their new names.
const std::string kOthersOfB = "\n\nIts other files have been renamed with it to:\n\n\tB.tab\n\tB.grf\n\tB.con\n\tB.cmt";
constexpr int kRenames = 7;
using Files = std::map<std::string, std::string>;

Files Before() {
  Files files;
  for (const char* name : kA) files[name] = std::string(name) + "\n";
  for (const char* name : kB) files[name] = std::string(name) + "\n";
  return files;
}

// A's files under B's names, and nothing of B's.
Files Renamed() {
  Files files;
  for (const char* name : kA) files[std::string("B") + (name + 1)] = std::string(name) + "\n";
  return files;
}

class RenameOnDisk : public TempFolder {
public:
  // The results lie in results (absolute), else in the program folder's Output.
  explicit RenameOnDisk(const std::string& results = std::string())
      : TempFolder("vardo-rename"), m_results(results.empty() ? Path("Output") : results) {
    fs::create_directories(Root() / "Output");
    for (const auto& [name, bytes] : Before()) Make(name, bytes);
  }

  std::string R(const std::string& name) const { return m_results + "/" + name; }
  void Make(const std::string& name, const std::string& bytes) const {
    std::ofstream(R(name), std::ios::binary) << bytes;
  }

  // The driver renaming each (old, new) in turn in one sitting, names as
  // typed from folder, under the faults injected; what it showed, box by box.
  std::vector<std::string> Rename(const std::vector<std::string>& pairs,
                                  const std::vector<std::string>& injections = {},
                                  const std::string& folder = std::string()) const {
    std::vector<std::string> args = injections.empty() ? std::vector<std::string>{} : Injecting(injections);
    args.insert(args.end(), {VARDO_SETMOVE_DRIVER, "rename", Path("")});
    args.insert(args.end(), pairs.begin(), pairs.end());
    std::vector<std::string> boxes;
    const std::string out = RunProcess(args, folder).out;
    for (size_t at = 0, end; (end = out.find("\n--\n", at)) != std::string::npos; at = end + 4)
      boxes.push_back(out.substr(at, end - at));
    return boxes;
  }
  std::vector<std::string> RenameAToB(const std::vector<std::string>& injections = {}) const {
    return Rename({R("A.txt"), R("B.txt")}, injections);
  }
  // The next start of the program, from another folder than the rename's.
  std::string Start() const { return RunProcess({VARDO_SETMOVE_DRIVER, "start", Path("")}, "/").out; }

  Files Results() const {
    Files files;
    for (const auto& e : fs::directory_iterator(m_results)) {
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
  std::vector<std::string> Journals() const {
    std::vector<std::string> journals;
    for (const auto& e : fs::directory_iterator(Root()))
      if (e.path().filename().string().starts_with(".VARDOwin-move.")) journals.push_back(e.path().string());
    return journals;
  }

private:
  std::string m_results;
};

std::string Last(const std::vector<std::string>& boxes) { return boxes.empty() ? std::string() : boxes.back(); }

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One call failing, the rest working: the rename stops, every file is where
// it was, nothing is left behind, and the box names the step that failed,
// its number and the system's words for it. A journal that cannot be removed
// then is never taken for a rename to complete.
TEST(RenameOnDisk, OneFailingStepLeavesEveryFileAsItWasAndSaysWhy) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  struct Case {
    std::vector<std::string> inject;
    std::string from, to;  // the step that failed: a rename, or (to empty) setting aside the file of a name
  };
  std::vector<Case> cases = {{{"renameat2:error=EIO:when=1"}, "B.txt", ""}, {{"renameat2:error=EIO:when=2"}, "B.lay", ""}};
  for (int k = 3; k <= kRenames; ++k) {
    const std::string ext = std::string(kA[k - 3]).substr(1);
    cases.push_back({{"renameat2:error=EIO:when=" + std::to_string(k)}, "A" + ext, "B" + ext});
  }
  cases.push_back({{"fsync:error=EIO:when=1"}, "A.txt", "B.txt"});  // the journal's flush
  cases.push_back({{"renameat2:error=EIO:when=4", "unlink,unlinkat:error=EIO:when=1"}, "A.tab", "B.tab"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inject.front() + (c.inject.size() > 1 ? ", the journal not removed" : ""));
    RenameOnDisk f;
    const std::string box = Last(f.RenameAToB(c.inject));
    const std::string step = c.to.empty() ? "Can not remove file '" + f.R(c.from) + "'"
                                          : "Can not rename file '" + f.R(c.from) + "' to '" + f.R(c.to) + "'";
    EXPECT_TRUE(box.starts_with(step + ". Error #5 (Input/output error)\n\n")) << box;
    if (c.inject.front().starts_with("fsync")) {
      EXPECT_TRUE(Has(box, "The record of this rename\n '" + f.Path(".VARDOwin-move."))) << box;
    }
    EXPECT_TRUE(box.ends_with("\n\nNo file has been renamed.")) << box;
    EXPECT_EQ(f.Results(), Before());
    EXPECT_EQ(f.Journals().size(), c.inject.size() - 1);
    EXPECT_EQ(f.Start(), "");
    EXPECT_EQ(f.Results(), Before());
    EXPECT_EQ(f.Journals(), std::vector<std::string>{});
  }
}

// A file set aside, or the journal, that cannot be removed once every file
// has its new name: the rename has succeeded and says so; what is left goes
// at the next start without a word.
TEST(RenameOnDisk, WhatCannotBeRemovedAfterTheRenameGoesAtTheNextStart) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  for (int k = 1; k <= 3; ++k) {  // B.txt's and B.lay's files set aside, then the journal
    SCOPED_TRACE("unlink " + std::to_string(k) + " fails");
    RenameOnDisk f;
    EXPECT_EQ(Last(f.RenameAToB({"unlink,unlinkat:error=EIO:when=" + std::to_string(k)})),
              "The file has been successfully renamed to:\n\n\t" + f.R("B.txt") + kOthersOfB);
    EXPECT_EQ(f.Journals().size(), 1u);
    EXPECT_EQ(f.Start(), "");
    EXPECT_EQ(f.Results(), Renamed());
    EXPECT_EQ(f.Journals(), std::vector<std::string>{});
  }
}

// Every rename from the k-th on fails, the undo's too: the rename fails with
// B's files set aside (and A's moved so far under B's names), and the box
// names each of them and where it is. Nothing of A's or B's is lost: the next
// start puts every file back and names them all; a later rename of the same
// sitting puts them back before it moves anything; the same rename tried
// again finds B's files back (and asks about them) before it moves. Also when
// the mark that the set is to be put back does not reach the disk at once.
TEST(RenameOnDisk, WhenTheUndoFailsTooNothingIsLostAndEverythingIsPutBack) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  enum Then { kNextStart, kAnotherRename, kTheSameAgain };
  for (Then then : {kNextStart, kAnotherRename, kTheSameAgain}) {
    for (int k = 2; k <= kRenames + 1; ++k) {
      const bool markUnsynced = k == kRenames + 1;
      const int failing = markUnsynced ? 3 : k;
      // The undo takes failing - 1 renames; a later rename's must work.
      std::vector<std::string> inject = {"renameat2:error=EIO:when=" + std::to_string(failing) +
                                         (then != kNextStart ? ".." + std::to_string(2 * failing - 1) : "+")};
      if (markUnsynced) inject.push_back("fsync:error=EIO:when=2");
      const char* const thens[] = {", then the next start", ", then another rename", ", then the same again"};
      SCOPED_TRACE(inject.front() + (markUnsynced ? ", the mark's flush failing" : "") + thens[then]);
      RenameOnDisk f;
      f.Make("C.txt", "C.txt\n");
      std::vector<std::string> pairs = {f.R("A.txt"), f.R("B.txt")};
      if (then == kAnotherRename) pairs.insert(pairs.end(), {"--", f.R("C.txt"), f.R("D.txt")});
      if (then == kTheSameAgain) pairs.insert(pairs.end(), {"--", f.R("A.txt"), f.R("B.txt")});
      const std::vector<std::string> boxes = f.Rename(pairs, inject);
      ASSERT_GE(boxes.size(), 2u);
      const std::string failed = boxes[1];
      EXPECT_TRUE(Has(failed, "Error #5 (Input/output error)\n\nThese files could not be put back under their "
                              "names."))
          << failed;
      EXPECT_TRUE(Has(failed, "\n\t" + f.R("B.txt") + " (now " + f.R("B.txt.replaced") + ")")) << failed;
      for (int moved = 0; moved + 3 < failing; ++moved) {
        const std::string ext = std::string(kA[moved]).substr(1);
        EXPECT_TRUE(Has(failed, "\n\t" + f.R("A" + ext) + " (now " + f.R("B" + ext) + ")")) << failed;
      }
      EXPECT_FALSE(Has(failed, "No file has been renamed")) << failed;
      Files expected = then == kTheSameAgain ? Renamed() : Before();
      expected["C.txt"] = "C.txt\n";
      if (then == kNextStart) {
        EXPECT_EQ(f.Journals().size(), 1u);
        const std::string told = f.Start();
        std::string list;
        for (const char* name : kA) list += "\n\t" + f.R(name);
        for (const char* name : kB) list += "\n\t" + f.R(name);
        EXPECT_EQ(told, "A rename of these files failed, and they could not be put back then. They have now been put "
                        "back under their earlier names:" + list);
      } else {
        const std::string renamedTo = then == kAnotherRename ? "D.txt" : "B.txt";
        ASSERT_EQ(boxes.size(), then == kAnotherRename ? 3u : 4u);
        if (then == kTheSameAgain) {
          EXPECT_EQ(boxes[2], "These files already exist and will be replaced:\n\n\tB.txt\n\tB.lay\n\n"
                              "Do you want to replace them?");
        }
        EXPECT_EQ(Last(boxes), "The file has been successfully renamed to:\n\n\t" + f.R(renamedTo) +
                                   (then == kAnotherRename ? std::string() : kOthersOfB));
        if (then == kAnotherRename) {
          expected["D.txt"] = expected["C.txt"];
          expected.erase("C.txt");
        }
      }
      EXPECT_EQ(f.Start(), "");
      EXPECT_EQ(f.Results(), expected);
      EXPECT_EQ(f.Journals(), std::vector<std::string>{});
    }
  }
}

// A rename that failed and could not be put back under an earlier version,
// whose journal wrote a rename as a move: the next start puts it back and
// keeps every file the rename moved.
TEST(RenameOnDisk, AJournalOfTheEarlierFormPutsARenameBackKeepingItsFiles) {
  RenameOnDisk f;
  fs::rename(f.R("B.txt"), f.R("B.txt.replaced"));
  fs::rename(f.R("A.txt"), f.R("B.txt"));  // the first file moved, then the undo failed
  // An entry as the earlier form wrote it: the file's identity (where it is now), names relative to the journal.
  const auto entry = [&](const char* kind, const std::string& now, const std::string& from, const std::string& to) {
    struct stat st {};
    ::lstat(f.R(now).c_str(), &st);
    const auto name = [](const std::string& n) { return std::to_string(n.size()) + ":" + n; };
    return std::string(kind) + " " + std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " 0: " +
           name("Output/" + from) + " " + name("Output/" + to) + "\n";
  };
  std::string journal = "VARDO file set move 2\n" + entry("aside", "B.txt.replaced", "B.txt", "B.txt.replaced") +
                        entry("move", "B.txt", "A.txt", "B.txt");
  for (const char* name : {"A.tab", "A.grf", "A.con", "A.cmt"})
    journal += entry("move", name, name, std::string("B") + (name + 1));
  f.Write(".VARDOwin-move.1-2.journal", journal + "end\nundo\n");
  std::string list;
  for (const char* name : kA) list += "\n\t" + f.R(name);
  EXPECT_EQ(f.Start(), "A rename of these files failed, and they could not be put back then. They have now been put "
                       "back under their earlier names:" + list + "\n\t" + f.R("B.txt"));
  EXPECT_EQ(f.Results(), Before());
  EXPECT_EQ(f.Journals(), std::vector<std::string>{});
}

// Killed at any rename of the set, the rename is completed at the next start
// and the box names each file; when one of A's files not yet moved went
// missing since, every file is put back under its earlier name instead, and
// the box says which is missing.
TEST(RenameOnDisk, AKillAtAnyStepIsCompletedOrPutBackAtTheNextStart) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  for (bool lost : {false, true}) {
    for (int k = 1; k <= kRenames; ++k) {
      SCOPED_TRACE(std::string(lost ? "A.cmt lost, " : "") + "killed at rename " + std::to_string(k));
      RenameOnDisk f;
      f.RenameAToB({"renameat2:signal=KILL:when=" + std::to_string(k)});
      ASSERT_EQ(f.Journals().size(), 1u);
      if (lost) fs::remove(f.R("A.cmt"));  // A.cmt is the last to move
      const std::string told = f.Start();
      std::string list;
      if (lost) {
        for (const char* name : kA) list += "\n\t" + f.R(name) + (std::string(name) == "A.cmt" ? " (not found)" : "");
        for (const char* name : kB) list += "\n\t" + f.R(name);
        EXPECT_EQ(told, "The program ended while it was renaming these files, and the rename could not be completed "
                        "since. The files have been put back under their earlier names:" + list);
        Files expected = Before();
        expected.erase("A.cmt");
        EXPECT_EQ(f.Results(), expected);
      } else {
        for (const char* name : kA) list += "\n\t" + f.R(std::string("B") + (name + 1)) + " (was " + f.R(name) + ")";
        list += "\n\t" + f.R("B.lay") + " (removed: the renamed files have none of this name)";
        EXPECT_EQ(told, "The program ended while it was renaming these files. The rename has now been completed:" +
                            list);
        EXPECT_EQ(f.Results(), Renamed());
      }
      EXPECT_EQ(f.Journals(), std::vector<std::string>{});
      EXPECT_EQ(f.Start(), "");
    }
  }
}

// Results kept outside the program's folders, named as typed (a full path,
// or relative to the folder the program was started from): killed part way,
// the rename is mended at the next start by the program's own journal in its
// own folder, started from anywhere, wholly new, or wholly old when a file
// went missing; the journal is never taken for someone else's.
TEST(RenameOnDisk, ARenameOutsideTheProgramsFoldersIsMendedAtTheNextStart) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  for (bool relative : {false, true}) {
    for (bool lost : {false, true}) {
      for (int k = 1; k <= kRenames; ++k) {
        SCOPED_TRACE(std::string(relative ? "relative names, " : "full names, ") + (lost ? "A.cmt lost, " : "") +
                     "killed at rename " + std::to_string(k));
        TempFolder elsewhere("vardo-results");
        fs::create_directories(elsewhere.Root() / "kept");
        RenameOnDisk f(elsewhere.Path("kept"));
        const std::vector<std::string> pairs =
            relative ? std::vector<std::string>{"kept/A.txt", "kept/B.txt"} : std::vector<std::string>{f.R("A.txt"), f.R("B.txt")};
        f.Rename(pairs, {"renameat2:signal=KILL:when=" + std::to_string(k)}, elsewhere.Path(""));
        ASSERT_EQ(f.Journals().size(), 1u);
        if (lost) fs::remove(f.R("A.cmt"));
        const std::string told = f.Start();
        EXPECT_FALSE(Has(told, "not written by this program")) << told;
        EXPECT_TRUE(Has(told, lost ? "put back under their earlier names:\n\t" + f.R("A.txt")
                                   : "has now been completed:\n\t" + f.R("B.txt") + " (was " + f.R("A.txt") + ")"))
            << told;
        Files expected = lost ? Before() : Renamed();
        if (lost) expected.erase("A.cmt");
        EXPECT_EQ(f.Results(), expected);
        EXPECT_EQ(f.Journals(), std::vector<std::string>{});
        EXPECT_EQ(FolderEntries(f.Path("Output")), std::vector<std::string>{});
      }
    }
  }
}

// The same checks hold on every name a journal of a rename elsewhere names: a
// file of the set that another user now owns, in a folder others can write
// to, is not the user's to move. The set stays as found with its journal, and
// the box says where each file is and whose that one is.
TEST(RenameOnDisk, AFileOfTheSetAnotherUserNowOwnsIsLeftAsFoundAndNamed) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user (nobody)";
  TempFolder elsewhere("vardo-results");
  fs::permissions(elsewhere.Root(), fs::perms::all | fs::perms::sticky_bit);
  RenameOnDisk f(elsewhere.Root().string());
  f.RenameAToB({"renameat2:signal=KILL:when=5"});  // B's set aside, A.txt and A.tab moved
  ASSERT_EQ(::lchown(f.R("B.tab").c_str(), 65534, 65534), 0);
  const Files found = f.Results();
  const std::string told = f.Start();
  EXPECT_TRUE(told.starts_with("The program ended while it was replacing or renaming these files, and another "
                               "user's file or link now stands among them: they are left where they are. Please "
                               "check them:"))
      << told;
  EXPECT_TRUE(Has(told, "\n\t" + f.R("A.tab") + " (its earlier file is at " + f.R("B.tab") + ")")) << told;
  EXPECT_TRUE(Has(told, "The file\n '" + f.R("B.tab") + "'\nbelongs to another user (nobody)")) << told;
  EXPECT_EQ(f.Results(), found);
  EXPECT_EQ(f.Journals().size(), 1u);
}

}  // namespace
