#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/genbase.h"
#include "tests/support/programfolder.h"
#include "tests/support/writefault.h"

namespace {

class Mixin : public CGenBase {};

TEST(FloatToText, FormatsThreeDecimalsOrError) {
  struct Case { float value; const char* text; };
  for (const Case& c : {Case{2.5f, "2.500"}, Case{-0.0004f, "-0.000"}, Case{1.0e35f, "ERROR"},
                        Case{0.0f, "0.000"}, Case{-1.0e35f, "ERROR"}}) {
    EXPECT_EQ(CGenBase::FloatToText(c.value), c.text) << c.value;
  }
  // The longest text that still fits: 38 characters.
  EXPECT_EQ(CGenBase::FloatToText(9.9e33f).size(), 38u);
}

TEST(FloatToText, WithPrecision) {
  EXPECT_EQ(CGenBase::FloatToTextPrec(12.345f, 1), "12.3");
  EXPECT_EQ(CGenBase::FloatToTextPrec(2.0f, 0), "2");
  EXPECT_EQ(CGenBase::FloatToTextPrec(0.5f, 38), "ERROR");
  EXPECT_EQ(CGenBase::FloatToTextPrec(0.5f, 37).size(), 39u);  // "0." + 37 digits
  EXPECT_EQ(CGenBase::FloatToTextPrec(10.0f, 37), "ERROR");     // 40 characters
  EXPECT_EQ(CGenBase::FloatToTextPrec(1.0f, -1), "ERROR");
}

TEST(CheckFileExtension, OnlyTheLastThreeCharactersCount) {
  struct Case { const char* path; bool ok; const char* message; };
  const Case cases[] = {
      {"/data/b.SVD", true, ""},
      {"/data/abcsvd", true, ""},
      {"/data/b.svd2", false, "The file extension is NOT correct.\nIt should be 'svd'"},
      {"x.sv", false, "Please enter a valid file with the extension 'svd'"},
      {"", false, "Please enter a valid file with the extension 'svd'"},
  };
  for (const Case& c : cases) {
    g_strMessage.clear();
    EXPECT_EQ(CGenBase::CheckFileExtension(c.path, "svd"), c.ok ? 1 : 0) << c.path;
    EXPECT_EQ(g_strMessage, c.message) << c.path;
  }
  g_strMessage.clear();
}

TEST(BrowseForFile, CancelLeavesNoMessage) {
  ProgramFolder folder;
  Mixin m;
  std::string path = "unchanged";
  g_strMessage = "left over";
  EXPECT_EQ(m.BrowseForFile(path, "svd", 1, folder.Path("Input")), 0);
  EXPECT_EQ(g_strMessage, "");
  EXPECT_EQ(path, "unchanged");

  auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  const plat::FileDialogRequest& r = calls[0].request;
  EXPECT_TRUE(r.open);
  EXPECT_EQ(r.filter, "SVD Files (*.svd)|*.svd|All Files (*.*)|*.*||");
  EXPECT_EQ(r.title, "Open SVD File");
  EXPECT_EQ(r.initialName, "*.svd");
  EXPECT_EQ(r.defaultExt, "svd");
  EXPECT_EQ(r.initialDir, folder.Path("Input"));
  EXPECT_TRUE(r.fileMustExist);
}

TEST(BrowseForFile, ChecksExistenceThenExtension) {
  ProgramFolder folder;
  folder.Write("Input/set.svd", "1\n");
  folder.Write("Input/set.txt", "1\n");
  Mixin m;
  std::string path;

  folder.Services().QueueFileDialogAnswer(folder.Path("Input/set.svd"));
  EXPECT_EQ(m.BrowseForFile(path, "svd", 1, ""), 1);
  EXPECT_EQ(path, folder.Path("Input/set.svd"));

  folder.Services().QueueFileDialogAnswer(folder.Path("Input/none.svd"));
  EXPECT_EQ(m.BrowseForFile(path, "svd", 1, ""), 0);
  EXPECT_EQ(g_strMessage, "Unable to find the file\n '" + folder.Path("Input/none.svd") + "'");

  folder.Services().QueueFileDialogAnswer(folder.Path("Input/set.txt"));
  EXPECT_EQ(m.BrowseForFile(path, "svd", 1, ""), 0);
  EXPECT_EQ(g_strMessage, "The file extension is NOT correct.\nIt should be 'svd'");

  // Saving: the file need not exist, and the dialog is a save dialog.
  folder.Services().QueueFileDialogAnswer(folder.Path("Input/new.svd"));
  EXPECT_EQ(m.BrowseForFile(path, "svd", 0, ""), 1);
  const auto calls = folder.Services().Calls();
  EXPECT_EQ(calls.back().request.title, "Save SVD File");
  EXPECT_FALSE(calls.back().request.open);
  EXPECT_FALSE(calls.back().request.fileMustExist);
}

TEST(BrowseForFileName, ReturnsBareNameAndFullPath) {
  ProgramFolder folder;
  folder.Write("Input/kids.dat", "x\n");
  Mixin m;
  std::string name, path = folder.Path("Input");
  folder.Services().QueueFileDialogAnswer(folder.Path("Input/kids.dat"));
  EXPECT_EQ(m.BrowseForFileName(name, path, "dat", 1), 1);
  EXPECT_EQ(name, "kids.dat");
  EXPECT_EQ(path, folder.Path("Input/kids.dat"));
  EXPECT_EQ(folder.Services().Calls().back().request.initialDir, folder.Path("Input"));
}

TEST(Streams, CreateTruncatesAndCopyKeepsBytes) {
  ProgramFolder folder;
  folder.Write("out.txt", "old contents that must go");
  folder.Write("in.txt", "a\r\n\xB5g\r\nlast");
  Mixin m;
  ASSERT_EQ(m.CreateOutputFile(folder.Path("out.txt")), 1);
  ASSERT_TRUE(m.m_inFile.open(folder.Path("in.txt")));
  std::string first;
  m.m_inFile >> first;  // the copy starts from the beginning whatever was read
  EXPECT_EQ(m.CopyInputToOutput(), 1);
  EXPECT_FALSE(m.m_inFile.is_open());
  EXPECT_EQ(m.CloseOutputFile(), 1);
  EXPECT_EQ(folder.Read("out.txt"), "a\r\n\xB5g\r\nlast");
}

TEST(Streams, CopyOfEmptyInputWritesNothing) {
  ProgramFolder folder;
  folder.Write("empty.txt", "");
  Mixin m;
  ASSERT_EQ(m.CreateOutputFile(folder.Path("out.txt")), 1);
  ASSERT_TRUE(m.m_inFile.open(folder.Path("empty.txt")));
  g_strMessage = "untouched";
  EXPECT_EQ(m.CopyInputToOutput(), 1);
  EXPECT_EQ(g_strMessage, "untouched");
  EXPECT_EQ(m.CloseOutputFile(), 1);
  EXPECT_EQ(folder.Read("out.txt"), "");
}

TEST(Streams, CopyWithoutInputShowsMessage) {
  ProgramFolder folder;
  Mixin m;
  EXPECT_EQ(m.CopyInputToOutput(), 0);
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"Can't open the source data file for copying"});
}

TEST(Streams, FailedWriteIsReportedAtClose) {
  if (!CGenBase::FileExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Mixin m;
  g_strMessage.clear();
  ASSERT_EQ(m.OpenOutputFile("/dev/full"), 1);
  m.m_outFile << std::string(10000, 'x') << "\n";
  EXPECT_EQ(m.CloseOutputFile(), 0);
  EXPECT_EQ(g_strMessage, "Closing Output File Error!");
  g_strMessage.clear();
}

TEST(Streams, AppendModeAddsAtTheEnd) {
  ProgramFolder folder;
  Mixin m;
  ASSERT_EQ(m.OpenOutputFile(folder.Path("log.txt")), 1);
  m.m_outFile << "one\n";
  ASSERT_EQ(m.CloseOutputFile(), 1);
  ASSERT_EQ(m.OpenOutputFile(folder.Path("log.txt"), CGenBase::modeAppend), 1);
  m.m_outFile << "two\n";
  ASSERT_EQ(m.CloseOutputFile(), 1);
  EXPECT_EQ(folder.Read("log.txt"), "one\r\ntwo\r\n");
  EXPECT_EQ(m.FileExists(folder.Path("log.txt")), 1);
  CGenBase::RemoveFile(folder.Path("log.txt"));
  EXPECT_EQ(m.FileExists(folder.Path("log.txt")), 0);
  CGenBase::RemoveFile(folder.Path("log.txt"));  // a missing file is no failure
}

// The old file stays until the new one is whole; then one rename replaces it.
TEST(Rewrite, NothingReplacesTheFileUntilTheWriteIsFinished) {
  ProgramFolder folder;
  folder.Write("log.txt", "old\r\n");
  Mixin m;
  ASSERT_EQ(m.CreateOutputFile(folder.Path("log.txt")), 1);
  m.m_outFile << "new\n";
  m.m_outFile.flush();
  EXPECT_EQ(folder.Read("log.txt"), "old\r\n");
  ASSERT_EQ(m.CloseOutputFile(), 1);
  EXPECT_EQ(folder.Read("log.txt"), "new\r\n");

  // Given up without the finish: nothing replaced, nothing left behind.
  ASSERT_EQ(m.OpenOutputFile(folder.Path("log.txt"), CGenBase::modeAppend), 1);
  m.m_outFile << "more\n";
  m.m_outFile.close();
  EXPECT_EQ(folder.Read("log.txt"), "new\r\n");
  EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"Input", "Output", "log.txt"}));
}

// Under any umask, what a rewrite makes is writable by the user alone from
// the moment it is made (the file being written has its final mode), readable
// as the earlier file was but never by more; an earlier file others could
// write lends the new one nothing of that.
TEST(Rewrite, TheNewFileIsTheUsersAloneFromItsCreationWhateverTheUmask) {
  const struct {
    const char* what;
    int earlier;  // the earlier file's mode; -1: none
    mode_t umask;
    unsigned made;
  } cases[] = {
      {"a new file, umask 000", -1, 0, 0644},       {"a new file, umask 002", -1, 002, 0644},
      {"a new file, umask 077", -1, 077, 0600},     {"over a file others could write", 0666, 0, 0644},
      {"over a group's file", 0664, 002, 0644},     {"over a private file", 0600, 0, 0600},
      {"over a file no one may write", 0444, 0, 0444},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder folder;
    if (c.earlier >= 0) {
      folder.Write("Output/Run.txt", "old\r\n");
      ::chmod(folder.Path("Output/Run.txt").c_str(), static_cast<mode_t>(c.earlier));
    }
    const mode_t saved = ::umask(c.umask);
    Mixin m;
    const bool begun = m.CreateOutputFile(folder.Path("Output/Run.txt")) == 1;
    ::umask(saved);
    ASSERT_TRUE(begun);
    struct stat writing {};
    ASSERT_EQ(::stat(m.m_outFile.path().c_str(), &writing), 0);
    EXPECT_EQ(writing.st_mode & 07777, c.made) << "as it is written";
    m.m_outFile << "new\n";
    ASSERT_EQ(m.CloseOutputFile(), 1);
    struct stat made {};
    ASSERT_EQ(::stat(folder.Path("Output/Run.txt").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 07777, c.made);
    EXPECT_EQ(folder.Read("Output/Run.txt"), "new\r\n");
  }
}

TEST(Rewrite, FailuresLeaveTheOldFile) {
  ProgramFolder folder;
  Mixin m;
  // An append that fails while copying the old bytes, and one that fails after them.
  for (long long bytes : {2LL, 7LL}) {
    folder.Write("log.txt", "one\r\n");
    ScopedWriteFailure fault(bytes, "log.txt");
    const BOOL opened = m.OpenOutputFile(folder.Path("log.txt"), CGenBase::modeAppend);
    EXPECT_EQ(opened, bytes > 5 ? 1 : 0);
    if (opened) {
      m.m_outFile << "two\n";
      EXPECT_EQ(m.CloseOutputFile(), 0);
    }
    g_strMessage.clear();
    EXPECT_EQ(folder.Read("log.txt"), "one\r\n");
  }
  // A folder in place of the file.
  std::filesystem::create_directory(folder.Path("dir.txt"));
  EXPECT_EQ(m.CreateOutputFile(folder.Path("dir.txt")), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("dir.txt")));
  EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"Input", "Output", "dir.txt", "log.txt"}));
}

// A set of rewrites replaces its targets together at the commit, or none.
TEST(RewriteSet, EveryFileOrNone) {
  ProgramFolder folder;
  const auto old = [&] {
    folder.Write("a.txt", "old a");
    folder.Write("b.txt", "old b");
  };
  const auto begin = [&](plat::CTextOutFile& a, plat::CTextOutFile& b) {
    ASSERT_EQ(CGenBase::BeginRewrite(a, folder.Path("a.txt"), CGenBase::modeWrite), 1);
    ASSERT_EQ(CGenBase::BeginRewrite(b, folder.Path("b.txt"), CGenBase::modeWrite), 1);
    a << "new a";
    b << "new b";
  };
  const std::vector<std::string> onlyTargets{"Input", "Output", "a.txt", "b.txt"};
  // The old files as they were, and no temporary file beside them.
  const auto expectOldOnly = [&](const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(folder.Read("a.txt") + folder.Read("b.txt"), "old aold b");
    EXPECT_EQ(FolderEntries(folder.Path("")), onlyTargets);
  };
  old();
  {
    CRewriteSet set;
    plat::CTextOutFile a, b;
    begin(a, b);
    ASSERT_EQ(set.Keep(a), 1);
    ASSERT_EQ(set.Keep(b), 1);
    EXPECT_EQ(folder.Read("a.txt"), "old a");  // kept, not yet replaced
    ASSERT_EQ(set.Commit(), 1);
  }
  EXPECT_EQ(folder.Read("a.txt") + folder.Read("b.txt"), "new anew b");
  EXPECT_EQ(FolderEntries(folder.Path("")), onlyTargets);

  // A file that lost a write: the commit replaces nothing.
  old();
  {
    CRewriteSet set;
    plat::CTextOutFile a, b;
    begin(a, b);
    ASSERT_EQ(set.Keep(a), 1);
    {
      ScopedWriteFailure fault(2, "b.txt");
      EXPECT_EQ(set.Keep(b), 0);
    }
    EXPECT_EQ(set.Commit(), 0);
  }
  expectOldOnly("a lost write");

  // A move that fails (its temporary file gone): the one moved before goes back.
  {
    CRewriteSet set;
    plat::CTextOutFile a, b;
    begin(a, b);
    const std::string bTemp = b.path();
    ASSERT_EQ(set.Keep(a), 1);
    ASSERT_EQ(set.Keep(b), 1);
    std::filesystem::remove(bTemp);
    EXPECT_EQ(set.Commit(), 0);
  }
  expectOldOnly("a failed move");

  // Given up without the commit: nothing replaced, nothing left behind.
  {
    CRewriteSet set;
    plat::CTextOutFile a, b;
    begin(a, b);
    ASSERT_EQ(set.Keep(a), 1);
  }
  expectOldOnly("no commit");
}

// A file the set retires goes with the commit and with nothing else: what
// stands at its name goes only when it is a file or a link (never a folder,
// nor the file a link leads to), and a failed commit keeps it as it was.
TEST(RewriteSet, ARetiredFileGoesOnlyWithTheSet) {
  namespace fs = std::filesystem;
  enum Standing { kNothing, kFile, kLink, kFolder, kWrittenThroughLink };
  struct Case {
    const char* what;
    Standing standing;  // at Output/r.tab
    bool commits;
    std::vector<std::string> after;  // Output's entries after the commit
  } cases[] = {
      {"nothing", kNothing, true, {"a.txt", "other.tab"}},
      {"an earlier file", kFile, true, {"a.txt", "other.tab"}},
      {"an earlier file, failed commit", kFile, false, {"a.txt", "other.tab", "r.tab"}},
      {"a link: the link goes, not its file", kLink, true, {"a.txt", "other.tab"}},
      {"a folder stays", kFolder, true, {"a.txt", "other.tab", "r.tab"}},
      {"the file a kept file is written to", kWrittenThroughLink, true, {"a.txt", "other.tab", "r.tab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder folder;
    const std::string retired = folder.Path("Output/r.tab");
    folder.Write("Output/a.txt", "old a");
    folder.Write("Output/other.tab", "other");
    folder.Write("elsewhere.tab", "linked");
    if (c.standing == kFile) folder.Write("Output/r.tab", "old r");
    if (c.standing == kLink) fs::create_symlink(folder.Path("elsewhere.tab"), retired);
    if (c.standing == kFolder) fs::create_directory(retired);
    if (c.standing == kWrittenThroughLink) {
      folder.Write("Output/r.tab", "old r");
      fs::remove(folder.Path("Output/a.txt"));
      fs::create_symlink("r.tab", folder.Path("Output/a.txt"));
    }
    {
      CRewriteSet set;
      plat::CTextOutFile a;
      ASSERT_EQ(CGenBase::BeginRewrite(a, folder.Path("Output/a.txt"), CGenBase::modeWrite), 1);
      a << "new a";
      const std::string temp = a.path();
      ASSERT_EQ(set.Keep(a), 1);
      set.Retire(retired);
      if (!c.commits) fs::remove(temp);
      EXPECT_EQ(set.Commit(), c.commits ? 1 : 0);
    }
    EXPECT_EQ(FolderEntries(folder.Path("Output")), c.after);
    EXPECT_EQ(folder.Read("Output/a.txt"), c.commits ? "new a" : "old a");
    EXPECT_EQ(folder.Read("Output/other.tab"), "other");
    EXPECT_EQ(folder.Read("elsewhere.tab"), "linked");
    if (c.standing == kFile && !c.commits) {
      EXPECT_EQ(folder.Read("Output/r.tab"), "old r");
    }
    if (c.standing == kFolder) {
      EXPECT_TRUE(fs::is_directory(retired));
    }
    if (c.standing == kWrittenThroughLink) {
      EXPECT_TRUE(fs::is_symlink(folder.Path("Output/a.txt")));
    }
    EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"Input", "Output", "elsewhere.tab"}));
  }
}

// A link stays a link: the file it points to is replaced, or made when the
// link dangles, beside that file; links that go round in a loop are refused.
TEST(Rewrite, ALinkStaysALink) {
  struct Case {
    const char* what;
    std::string link;     // what link.txt points to
    bool targetExists;
    std::string target;   // the file written, relative to the folder
  };
  const Case cases[] = {
      {"absolute link to a file", "", true, "Output/real.txt"},
      {"dangling absolute link", "", false, "Output/real.txt"},
      {"dangling relative link", "Output/real.txt", false, "Output/real.txt"},
      {"link to a dangling link", "chain.txt", false, "Output/real.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder folder;
    if (c.targetExists) folder.Write(c.target, "old");
    std::filesystem::create_symlink(folder.Path("Output/real.txt"), folder.Path("chain.txt"));
    std::filesystem::create_symlink(c.link.empty() ? folder.Path(c.target) : c.link, folder.Path("link.txt"));
    Mixin m;
    ASSERT_EQ(m.CreateOutputFile(folder.Path("link.txt")), 1);
    m.m_outFile << "new";
    ASSERT_EQ(m.CloseOutputFile(), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.txt")));
    EXPECT_EQ(folder.Read(c.target), "new");
    EXPECT_EQ(FolderEntries(folder.Path("")),
              (std::vector<std::string>{"Input", "Output", "chain.txt", "link.txt"}));
    EXPECT_EQ(FolderEntries(folder.Path("Output")), std::vector<std::string>{"real.txt"});
  }
  ProgramFolder folder;
  std::filesystem::create_symlink("b.txt", folder.Path("a.txt"));
  std::filesystem::create_symlink("a.txt", folder.Path("b.txt"));
  Mixin m;
  EXPECT_EQ(m.CreateOutputFile(folder.Path("a.txt")), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("a.txt")));
  EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"Input", "Output", "a.txt", "b.txt"}));

  // A link to a name that is not UTF-8 (a Latin-1 byte): the core keeps the
  // name's bytes, so the file it leads to is the one replaced, and no file of
  // a name like it is written instead.
  ProgramFolder latin;
  latin.Write("Output/r\xFC.txt", "old");
  std::filesystem::create_symlink("Output/r\xFC.txt", latin.Path("link.txt"));
  ASSERT_EQ(m.CreateOutputFile(latin.Path("link.txt")), 1);
  m.m_outFile << "new";
  ASSERT_EQ(m.CloseOutputFile(), 1);
  EXPECT_EQ(latin.Read("Output/r\xFC.txt"), "new");
  EXPECT_EQ(FolderEntries(latin.Path("Output")), std::vector<std::string>{"r\xFC.txt"});
  EXPECT_EQ(FolderEntries(latin.Path("")), (std::vector<std::string>{"Input", "Output", "link.txt"}));
}

// The new file is on the disk before it replaces the old one: a disk that
// takes the writes but cannot keep them leaves the old file, as a failed
// write does.
TEST(Rewrite, AFileThatCannotBeFlushedToDiskReplacesNothing) {
  ProgramFolder folder;
  folder.Write("log.txt", "old\r\n");
  Mixin m;
  for (int mode : {CGenBase::modeWrite, CGenBase::modeAppend}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(m.OpenOutputFile(folder.Path("log.txt"), mode), 1);
    m.m_outFile << "new\n";
    SetSyncFailure(true);
    EXPECT_EQ(m.CloseOutputFile(), 0);
    SetSyncFailure(false);
    EXPECT_EQ(g_strMessage, "Closing Output File Error!");
    g_strMessage.clear();
    EXPECT_EQ(folder.Read("log.txt"), "old\r\n");
    EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"Input", "Output", "log.txt"}));
  }
  // A working file goes at the next start-up anyway: it is not flushed.
  ASSERT_EQ(m.CreateOutputFile(folder.Path("GiBio.tmp")), 1);
  m.m_outFile << "30\n";
  SetSyncFailure(true);
  EXPECT_EQ(m.CloseOutputFile(), 1);
  SetSyncFailure(false);
  EXPECT_EQ(folder.Read("GiBio.tmp"), "30\r\n");
}

// The name of the temporary file a rewrite writes, and only that, is known as one.
TEST(Rewrite, TemporaryFileNamesAreKnownByTheirPattern) {
  ProgramFolder folder;
  Mixin m;
  ASSERT_EQ(m.CreateOutputFile(folder.Path("Output/Run 1.v2.txt")), 1);
  std::vector<std::string> temps;
  for (const std::string& name : FolderEntries(folder.Path("Output")))
    if (CGenBase::IsRewriteTempName(name)) temps.push_back(name);
  EXPECT_EQ(temps.size(), 1u);  // the one being written
  m.m_outFile.close();

  EXPECT_EQ(CGenBase::RewriteTempName("Air.tmp", 4321, 7), ".Air.tmp.4321-7.part");
  for (const char* name : {".Air.tmp.4321-7.part", ".x.1-0.part", "..hidden.12-3.part", ".a b.c.99-100.part"})
    EXPECT_TRUE(CGenBase::IsRewriteTempName(name)) << name;
  for (const char* name : {"Air.tmp.4321-7.part", ".4321-7.part", ".Air.tmp.part", ".Air.tmp.4321-7.partx",
                           ".Air.tmp.4321-.part", ".Air.tmp.-7.part", ".Air.tmp.43a1-7.part", ".Air.tmp.4321_7.part",
                           ".Air.tmp.4321-7-1.part", ".Air.tmp.4321-7.part.txt", ".part", "", "."})
    EXPECT_FALSE(CGenBase::IsRewriteTempName(name)) << name;
}

TEST(Streams, CurrentDirEndsWithSeparator) {
  const std::string dir = CGenBase::GetCurrentDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
}

}  // namespace
