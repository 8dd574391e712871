// Working files a change replaces, on real processes whose renames fail
// (strace's fault injection): a set load whose move fails, a change whose
// comment is cancelled, and the putting back that follows failing too. A file
// set aside is never removed before it is back: the box names what is not,
// no run reads the inputs meanwhile, and the next read or the next start puts
// every file back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/tempfolder.h"

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kMedia = {"Air", "Diet", "GiBio", "Maternal", "Other", "Soil", "Water", "Multi"};

const char kKept[] =
    "\n\nTheir earlier files are kept. The program puts them back as soon as it can, and at the latest when it "
    "starts again; until then these inputs can be neither read nor changed.";
const char kPutBackFailed[] = "\n\nPutting them back failed (Input/output error).";

// A program folder whose eight working files are copies of the default
// files, and a set (Input/set.svd) that departs from them: a maternal blood
// lead of 2.
class WorkingFolder : public TempFolder {
public:
  WorkingFolder() : TempFolder("vardo-held") {
    fs::copy(fs::path(VARDO_PROGRAM_DIR) / "Input", Root() / "Input");
    fs::create_directories(Root() / "Output");
    std::string set;
    for (const std::string& m : kMedia) {
      fs::copy_file(Path("Input/" + m + ".inp"), Path(m + ".tmp"));
      set += m == "Maternal" ? std::string("2\r\n") : Read("Input/" + m + ".inp");
    }
    Write("Input/set.svd", set);
  }

  // The driver, every renameat2 numbered in `failing` failing (strace's
  // "when=" ranges; empty: none fails).
  std::string Run(std::vector<std::string> args, const std::string& failing = std::string()) const {
    // The leak checker cannot run under a tracer; a sanitizer build's driver goes without it.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> command = {"env",
                                        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                                            "detect_leaks=0"};
    if (!failing.empty())
      command.insert(command.end(), {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=renameat2", "-e",
                                     "inject=renameat2:error=EIO:when=" + failing});
    command.push_back(VARDO_SETMOVE_DRIVER);
    args.insert(args.begin() + 1, Path(""));
    command.insert(command.end(), args.begin(), args.end());
    return RunProcess(command).out;
  }
  std::string Load(const std::string& mode, const std::string& failing, bool read) const {
    std::vector<std::string> args = {"load", Path("Input/set.svd"), mode};
    if (read) args.push_back("read");
    return Run(args, failing);
  }

  // The names given, as a box lists them.
  std::string Listed(const std::vector<std::string>& names) const {
    std::string list;
    for (const std::string& name : names) list += "\n\t" + Path(name);
    return list;
  }
  // What stands in the program folder besides Input and Output.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Root()))
      if (e.path().filename() != "Input" && e.path().filename() != "Output") names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Each working file holds its earlier bytes, and nothing set aside, half
  // moved or journalled is left beside them.
  void ExpectEarlier(const std::vector<std::string>& absent = {}) const {
    std::vector<std::string> expected = {"comment.tmp"};
    for (const std::string& m : kMedia) {
      if (std::find(absent.begin(), absent.end(), m + ".tmp") != absent.end()) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(Path(m + ".tmp")))) << m;
        continue;
      }
      expected.push_back(m + ".tmp");
      EXPECT_EQ(Read(m + ".tmp"), Read("Input/" + m + ".inp")) << m;
    }
    std::vector<std::string> entries = Entries();
    if (!fs::exists(Path("comment.tmp"))) entries.push_back("comment.tmp");  // the load asks no comment
    std::sort(entries.begin(), entries.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
  }
};

std::vector<std::string> AllWorkingFiles() {
  std::vector<std::string> names;
  for (const std::string& m : kMedia) names.push_back(m + ".tmp");
  return names;
}

// Loading a set: its eight earlier files set aside (renames 1 to 8), the new
// ones moved in (9 to 16). A move that fails is undone (the moves back, then
// the eight put back); a comment cancelled in site risk assessment undoes the
// whole load (renames 17 to 24 move the new files off, 25 to 32 put the
// earlier ones back). Whatever fails of that, no earlier file is lost: the box
// names those not back and why the load failed, and a later read in the same
// session, or else the next start, puts them back.
TEST(HeldWorkingFiles, ASetLoadThatFailsKeepsWhatItCouldNotPutBackUntilItIsBack) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  struct Case {
    const char* what;
    const char* mode;
    const char* failing;
    std::vector<std::string> notBack;
    const char* failedMove;  // the move that failed, named as the cause; none: the comment was cancelled
  };
  const Case cases[] = {
      {"the move fails", "research", "11", {}, "GiBio.tmp"},
      {"the move fails in site risk assessment", "site", "11", {}, "GiBio.tmp"},
      {"the move and every undo fail", "research", "11..21", AllWorkingFiles(), "GiBio.tmp"},
      {"the move and every undo fail in site risk assessment", "site", "11..21", AllWorkingFiles(), "GiBio.tmp"},
      // Water's new file stays, so its earlier one cannot return either.
      {"the move and one undo fail", "research", "16..17", {"Water.tmp"}, "Multi.tmp"},
      {"the comment cancelled and every put-back fails", "site-cancel", "17..32", AllWorkingFiles(), nullptr},
      {"the comment cancelled and one put-back fails", "site-cancel", "25", {"Multi.tmp"}, nullptr},
  };
  for (const Case& c : cases) {
    for (bool readNext : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (readNext ? ", then a run's read" : ", then a new start"));
      WorkingFolder f;
      std::string box;
      if (c.failedMove) {
        box = "box: I/O Error: Unable to Load Data from Input File!\n\nThe file\n '" + f.Path(c.failedMove) +
              "'\ncould not be put in place (Input/output error).\n\n" +
              (c.notBack.empty() ? std::string("No input has been changed.")
                                 : "These working files could not be put back as they were:" + f.Listed(c.notBack) +
                                       kKept);
      } else {
        box = "box: Without its comment the change should not stand, but these working files could not be put back "
              "as they were:" +
              f.Listed(c.notBack) + kKept + kPutBackFailed;
      }
      const std::string out = f.Load(c.mode, c.failing, readNext);
      EXPECT_EQ(out, box + "\nfailed\n" + (readNext ? "inputs read\n" : ""));
      if (!readNext && !c.notBack.empty()) {
        // Kept, never removed: set aside beside its name, the journal with it.
        for (const std::string& name : c.notBack) EXPECT_TRUE(fs::exists(f.Path(name + ".replaced"))) << name;
        EXPECT_EQ(f.Run({"start"}), "");
      }
      f.ExpectEarlier();
    }
  }
}

// While the earlier files are not back, a run reads none of the inputs: not
// the mix of two sets, nor the defaults in place of a working file set aside.
// It says why, and the next start puts every file back.
TEST(HeldWorkingFiles, NoRunReadsInputsHalfPutBack) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  WorkingFolder f;
  const std::string out = f.Load("research", "11+", true);
  EXPECT_NE(out.find("\nfailed\nbox: I/O Error:\n\tUnable to Read from Air Input File!\n\nThe working file\n '" +
                     f.Path("Air.tmp") +
                     "'\nbelongs to inputs that are not whole: these working files could not be put back as they "
                     "were when a change was undone:" +
                     f.Listed(AllWorkingFiles()) + kKept + "\ninputs not read\n"),
            std::string::npos)
      << out;
  // Diet and Air hold the set's new files, the others none at all.
  EXPECT_NE(f.Read("Air.tmp"), f.Read("Input/Air.inp"));
  EXPECT_FALSE(fs::exists(f.Path("Water.tmp")));
  EXPECT_EQ(f.Run({"start"}), "");
  f.ExpectEarlier();
}

// A working file that is a link to a file of the user's elsewhere: the load
// replaces that file, and what could not be put back there is put back at
// the next start, the link staying a link.
TEST(HeldWorkingFiles, AFileReachedThroughALinkIsPutBackAtTheNextStart) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  WorkingFolder f;
  TempFolder elsewhere("vardo-held-elsewhere");
  elsewhere.Write("air.txt", f.Read("Air.tmp"));
  fs::remove(f.Path("Air.tmp"));
  fs::create_symlink(elsewhere.Path("air.txt"), f.Path("Air.tmp"));
  const std::string out = f.Load("research", "11..21", false);
  EXPECT_NE(out.find(f.Listed(AllWorkingFiles())), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(elsewhere.Path("air.txt.replaced")));
  EXPECT_EQ(f.Run({"start"}), "");
  EXPECT_TRUE(fs::is_symlink(f.Path("Air.tmp")));
  EXPECT_EQ(elsewhere.Read("air.txt"), f.Read("Input/Air.inp"));
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere.Root()), fs::directory_iterator()), 1);
  f.ExpectEarlier();
}

// A change of Soil.tmp (twice) and of Multi.tmp, which it creates, whose
// comment is cancelled: Soil's first version is put back before the second
// replaces it (renames 4 and 5), so one set holds its earlier file; the undo
// then moves Soil's new file off (8) and its earlier file back (9), and
// Multi's new file off (10). What fails of that is named, kept, and put back
// by the next read or start; Multi.tmp, which was not there, goes.
TEST(HeldWorkingFiles, AChangeWhoseCommentIsCancelledKeepsWhatItCouldNotPutBackUntilItIsBack) {
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace here";
  struct Case {
    const char* what;
    const char* failing;
    std::vector<std::string> notBack;
  };
  const Case cases[] = {
      {"every put-back fails", "8..10", {"Soil.tmp", "Multi.tmp"}},
      {"Soil's earlier file cannot return", "9", {"Soil.tmp"}},
      {"Multi's new file cannot go", "10", {"Multi.tmp"}},
  };
  for (const Case& c : cases) {
    for (bool readNext : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (readNext ? ", then a run's read" : ", then a new start"));
      WorkingFolder f;
      fs::remove(f.Path("Multi.tmp"));
      std::vector<std::string> args = {"change", "Soil.tmp", "Multi.tmp", "Soil.tmp"};
      if (readNext) args.push_back("read");
      EXPECT_EQ(f.Run(args, c.failing),
                "box: Without its comment the change should not stand, but these working files could not be put "
                "back as they were:" +
                    f.Listed(c.notBack) + kKept + kPutBackFailed + "\nundone\n" + (readNext ? "inputs read\n" : ""));
      if (!readNext) {
        EXPECT_EQ(f.Run({"start"}), "");
      }
      f.ExpectEarlier({"Multi.tmp"});
    }
  }
}

}  // namespace
