// Files the program rewrites are replaced whole or not at all, and a file that
// exists but cannot be read is an error, never "absent".
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <sstream>

#include "engine/appvalues.h"
#include "engine/runmode.h"
#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/dialogsteps.h"
#include "inputs/gibio.h"
#include "inputs/inputset.h"
#include "inputs/maternal.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "platform/core/cp1252.h"
#include "platform/core/textfile.h"
#include "tests/inputs/media_fixture.h"
#include "tests/support/permissionchecks.h"
#include "tests/support/pipeguard.h"
#include "tests/support/smallfilesystem.h"
#include "tests/support/writefault.h"

namespace {

namespace fs = std::filesystem;

struct Medium {
  const char* name;
  std::function<BOOL()> write;  // builds the medium without a window and writes its working file
  const char* writeError;
  const char* readError;
  std::function<BOOL()> read;  // builds the medium without a window: whether its read succeeded
  int integers;                // how many of its first numbers are whole numbers
};

const Medium kMedia[] = {
    {"Air", [] { return CAir().WriteTempFile(); }, "I/O Error:\n\tUnable to Save Air Input Data to File",
     "I/O Error:\n\tUnable to Read from Air Input File!", [] { return CAir().m_bReadOk; }, 0},
    {"Diet", [] { return CDiet().WriteTempFile(); }, "I/O Error: \n\tUnable Write to Diet Input File!",
     "I/O Error: \n\tUnable Read from Diet Input File!", [] { return CDiet().m_bReadOk; }, 1},
    {"GiBio", [] { return CGiBio().WriteTempFile(); }, "Output file for GiBio cannot be opened",
     "I/O Error:\n\tUnable to Read Input file for GiBio", [] { return CGiBio().m_bReadOk; }, 0},
    {"Maternal", [] { return CMaternal().WriteTempFile(); }, "I/O Error:\n\tUnable to Write to Maternal Output File",
     "I/O Error:\n\tUnable to Open/Read Maternal Data", [] { return CMaternal().m_bReadOk; }, 0},
    {"Other", [] { return COther().WriteTempFile(); }, "I/O Error:\n\tUnable to Output Alternate Source Data",
     "I/O Error:\n\tUnable to Read Alternate Source Data", [] { return COther().m_bReadOk; }, 0},
    {"Soil", [] { return CSoil2().WriteTempFile(); }, "I/O Error:\n\tUnable to Output Soil/Dust Data to File",
     "I/O Error:\n\tUnable to Read Soil/Dust Data from File", [] { return CSoil2().m_bReadOk; }, 2},
    {"Water", [] { return CWater().WriteTempFile(); }, "I/O Error: Unable to Output Water Input File!",
     "I/O Error: Unable to Read from Water Input File!", [] { return CWater().m_bReadOk; }, 1},
    {"Multi", [] { return CMulti().WriteTempFile(); },
     "I/O Error:\n\tUnable to Output Multiple Source Analysis Data", "I/O Error:\n\tUnable to Open/Read MSA Data",
     [] { return CMulti().m_bReadOk; }, 1},
};

// A working file the writers would never write: more blank lines first.
std::string OldWorkingFile(const char* medium) { return "\r\n\r\n\r\n\r\n\r\n" + ShippedDefault(medium); }

// The shipped default's numbers, one word each.
std::vector<std::string> DefaultWords(const char* medium) {
  std::istringstream in(ShippedDefault(medium));
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string s = "\r\n\r\n";
  for (const std::string& w : words) s += w + "\r\n";
  return s;
}

// The medium's working file holding file is refused with its read error,
// which names the file and then what is wrong with it (reason, when given).
void ExpectReadError(const Medium& m, const std::string& file, const std::string& reason = std::string()) {
  ShippedFolder folder;
  const std::string name = std::string(m.name) + ".tmp";
  folder.Write(name, file);
  EXPECT_EQ(m.read(), 0);
  const auto texts = folder.Services().MessageTexts();
  ASSERT_FALSE(texts.empty());
  const std::string head = std::string(m.readError) + "\n\n" + folder.Path(name) + "\n";
  EXPECT_EQ(texts.front().substr(0, head.size()), head);
  if (reason.empty())
    EXPECT_GT(texts.front().size(), head.size());
  else
    EXPECT_EQ(texts.front().substr(head.size()), reason);
}

// What is not a number is a read error wherever it stands: as the last
// value as in the middle, after the last value, and a fraction in a field
// that holds a whole number.
TEST(WholeFiles, TextAfterANumberIsAReadErrorAtTheEndAsInTheMiddle) {
  for (const Medium& m : kMedia) {
    const std::vector<std::string> words = DefaultWords(m.name);
    std::vector<std::string> files;
    for (const char* bad : {"1,5", "0x10", "1.5abc"}) {
      for (size_t at : {size_t(0), words.size() / 2, words.size() - 1}) {
        std::vector<std::string> changed = words;
        changed[at] = bad;
        files.push_back(Joined(changed));
      }
    }
    files.push_back(Joined(words) + "7\r\n");
    files.push_back(Joined(words) + "x");
    if (m.integers) {
      std::vector<std::string> changed = words;
      changed[0] = "0.5";
      files.push_back(Joined(changed));
    }
    for (const std::string& file : files) {
      SCOPED_TRACE(std::string(m.name) + ":" + file);
      ExpectReadError(m, file);
    }
  }
}

// Peak memory of this process so far, in bytes.
long PeakMemory() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

// A medium file holding a NUL byte, or far longer than its numbers can be,
// is refused without being read whole: a 1 GiB sparse file costs no memory.
TEST(WholeFiles, AMediumFileWithANulByteOrFarTooLongIsRefusedInBoundedMemory) {
  for (const Medium& m : kMedia) {
    const std::string shipped = ShippedDefault(m.name);
    const std::string nul = "The file is not a text file: it holds a NUL byte.";
    const std::pair<std::string, std::string> files[] = {
        {shipped + std::string(1, '\0'), nul},
        {std::string("\r\n\0", 3) + shipped, nul},
        {shipped + std::string(2 << 20, ' '),
         "The file is longer than a file of numbers can be (more than 1048576 bytes)."}};
    for (const auto& [file, reason] : files) {
      SCOPED_TRACE(m.name);
      ExpectReadError(m, file, reason);
    }
  }
  ShippedFolder folder;
  for (const char* name : {"Air.tmp", "Input/Maternal.inp"}) {
    folder.Write(name, "");
    std::filesystem::resize_file(folder.Path(name), 1L << 30);
  }
  const long before = PeakMemory();
  EXPECT_EQ(CAir().m_bReadOk, 0);
  g_strMessage.clear();  // shown
  EXPECT_EQ(CMaternal().m_bReadOk, 0);
  EXPECT_LT(PeakMemory() - before, 64L << 20);
  const std::string zeros = "\nThe file is not a text file: it holds a NUL byte.";  // a sparse file reads as zeros
  EXPECT_EQ(folder.Services().MessageTexts(),
            (std::vector<std::string>{std::string(kMedia[0].readError) + "\n\n" + folder.Path("Air.tmp") + zeros,
                                      std::string(kMedia[3].readError) + "\n\n" +
                                          folder.Path("Input/Maternal.inp") + zeros}));
}

TEST(WholeFiles, AWorkingFileWriteThatFailsPartWayKeepsTheOldFile) {
  for (const Medium& m : kMedia) {
    for (long long bytes : {0LL, 3LL}) {
      SCOPED_TRACE(std::string(m.name) + " after " + std::to_string(bytes) + " bytes");
      ShippedFolder folder;
      const std::string tmp = std::string(m.name) + ".tmp";
      folder.Write(tmp, OldWorkingFile(m.name));
      const auto before = FolderEntries(folder.Path(""));
      {
        ScopedWriteFailure fault(bytes, tmp);
        EXPECT_EQ(m.write(), 0);
      }
      EXPECT_EQ(folder.Read(tmp), OldWorkingFile(m.name));
      EXPECT_EQ(FolderEntries(folder.Path("")), before);  // no temporary file left behind
      const auto texts = folder.Services().MessageTexts();
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), m.writeError);
    }
  }
}

TEST(WholeFiles, AWorkingFileWriteReplacesTheFileAndKeepsItsPermissions) {
  ShippedFolder folder;
  folder.Write("Air.tmp", OldWorkingFile("Air"));
  ASSERT_EQ(chmod(folder.Path("Air.tmp").c_str(), 0640), 0);
  ASSERT_EQ(CAir().WriteTempFile(), 1);
  const std::string now = folder.Read("Air.tmp");
  EXPECT_EQ(now.substr(0, 5), "\r\n\r\n3");  // the writer's two blank lines, then the values
  struct stat st {};
  ASSERT_EQ(stat(folder.Path("Air.tmp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(FolderEntries(folder.Path("")), (std::vector<std::string>{"Air.tmp", "Input", "Output"}));
}

// A folder or a pipe in the working file's place: the medium's read error,
// at once (a pipe is never waited on).
TEST(WholeFiles, AFolderOrAPipeInPlaceOfTheWorkingFileIsAReadErrorNotTheDefaults) {
  for (const bool pipe : {false, true}) {
    for (const Medium& m : kMedia) {
      SCOPED_TRACE(std::string(m.name) + (pipe ? " pipe" : " folder"));
      ShippedFolder folder;
      const std::string path = folder.Path(std::string(m.name) + ".tmp");
      if (pipe)
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      else
        fs::create_directory(path);
      PipeHangGuard guard(path);
      m.write();  // the constructor's read is what is judged here
      EXPECT_FALSE(guard.Fired()) << "the medium waited on a pipe";
      const auto texts = folder.Services().MessageTexts();
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.front(), std::string(m.readError) + "\n\n" + path +
                                   "\nThe file is not a regular file: a folder or a device stands there.");
    }
  }
}

// Reset takes the working file away whatever stands there, so the next
// opening reads the defaults; a folder it will not empty, and says so.
TEST(WholeFiles, ResetRemovesAWorkingFileOfAnyKindAndNamesAFolderItKeeps) {
  enum Kind { Unreadable, Pipe, DanglingLink, Folder };
  for (const Kind kind : {Unreadable, Pipe, DanglingLink, Folder}) {
    SCOPED_TRACE(kind);
    ShippedFolder folder;
    const std::string path = folder.Path("Maternal.tmp");
    switch (kind) {
      case Unreadable:
        folder.Write("Maternal.tmp", OldWorkingFile("Maternal"));
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        break;
      case Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
      case DanglingLink: fs::create_symlink(folder.Path("gone.tmp"), path); break;
      case Folder: fs::create_directory(path); break;
    }
    ScopedPermissionChecks asAnyUser;
    ASSERT_TRUE(asAnyUser.Apply());
    PipeHangGuard guard(path);
    CMaternal maternal;  // its read fails; only the reset is judged
    folder.Services().Clear();
    steps::ResetMedium(maternal, "Maternal");
    EXPECT_FALSE(guard.Fired());
    const auto texts = folder.Services().MessageTexts();
    if (kind == Folder) {
      EXPECT_TRUE(fs::is_directory(path));
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_NE(texts[0].find(path), std::string::npos) << texts[0];
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
      EXPECT_TRUE(texts.empty());
    }
  }
}

TEST(WholeFiles, AnUnreadableDefaultFileIsAReadErrorTooAndOnlyAMissingOneFallsBack) {
  ShippedFolder folder;
  fs::remove(folder.Path("Input/Maternal.inp"));
  g_fMaternalPbB = 0;
  CMaternal missing;
  EXPECT_EQ(g_fMaternalPbB, 1.0f);  // built in
  EXPECT_TRUE(folder.Services().MessageTexts().empty());

  fs::create_directory(folder.Path("Input/Maternal.inp"));
  g_fMaternalPbB = 7;
  CMaternal unreadable;
  EXPECT_EQ(g_fMaternalPbB, 7.0f);  // untouched
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"I/O Error:\n\tUnable to Open/Read Maternal Data\n\n" +
                                     folder.Path("Input/Maternal.inp") +
                                     "\nThe file is not a regular file: a folder or a device stands there."});
}

// The run's whole-input check stops at an unreadable soil file instead of
// running on the shipped soil values.
TEST(WholeFiles, AnUnreadableWorkingFileFailsTheInputCheck) {
  ShippedFolder folder;
  fs::create_directory(folder.Path("Soil.tmp"));
  EXPECT_EQ(CGenBase::CheckAllInputs(), 0);
  // Said once, by the read; nothing is left for the caller to say again.
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"I/O Error:\n\tUnable to Read Soil/Dust Data from File\n\n" + folder.Path("Soil.tmp") +
                                     "\nThe file is not a regular file: a folder or a device stands there."});
  EXPECT_EQ(g_strMessage, "");
}

class App : public CGenBase {};

TEST(WholeFiles, ASavedSetWriteThatFailsPartWayKeepsTheOldSet) {
  ShippedFolder folder;
  const std::string old(572, 's');
  folder.Write("Input/site.svd", old);
  AppValues().m_strInputSetPath = folder.Path("Input/site.svd");
  App app;
  {
    ScopedWriteFailure fault(100, "site.svd");
    EXPECT_EQ(WriteInputSet(app), 0);
  }
  EXPECT_EQ(g_strMessage, "I/O Error: Unable to Save Data to Output File!\n\nThe file\n '" +
                              folder.Path("Input/site.svd") + "'\ncould not be written (No space left on device).");
  g_strMessage.clear();
  EXPECT_EQ(folder.Read("Input/site.svd"), old);
  EXPECT_EQ(FolderEntries(folder.Path("Input")).size(), 9u);  // the eight defaults and the set
}

// A real full file system, where the system allows mounting one (root in CI).
TEST(WholeFiles, ASavedSetOnAFullFileSystemKeepsTheOldSet) {
  ShippedFolder folder;
  const std::string small = folder.Path("small");
  fs::create_directory(small);
  const SmallFileSystem mounted(small, "64k");
  if (!mounted.Mounted()) GTEST_SKIP() << "cannot mount a small file system";
  const std::string old(572, 's');
  folder.Write("small/site.svd", old);
  ASSERT_TRUE(mounted.Fill("filler"));
  AppValues().m_strInputSetPath = small + "/site.svd";
  App app;
  EXPECT_EQ(WriteInputSet(app), 0);
  EXPECT_EQ(g_strMessage, "I/O Error: Unable to Save Data to Output File!\n\nThe file\n '" + small +
                              "/site.svd'\ncould not be written (No space left on device).");
  g_strMessage.clear();
  EXPECT_EQ(folder.Read("small/site.svd"), old);
  EXPECT_EQ(FolderEntries(small), (std::vector<std::string>{"filler", "site.svd"}));
}

TEST(WholeFiles, ACommentThatCannotBeAppendedKeepsTheEarlierComments) {
  ProgramFolder folder;
  const std::string earlier = "\r\n# Air Data\r\nearlier";
  const std::string title = "\r\n# Soil/Dust Data";
  folder.Write("comment.tmp", earlier);
  App app;
  {
    // The earlier comments are copied whole; the title fails part-way, so
    // nobody is asked for a comment that cannot be kept.
    ScopedWriteFailure fault(earlier.size() + 4, "comment.tmp");
    EXPECT_EQ(app.AddComment("Soil/Dust Data"), 0);
  }
  EXPECT_EQ(folder.Read("comment.tmp"), earlier);
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"I/O Error: Unable Write to File!"});
  for (const auto& call : folder.Services().Calls()) EXPECT_NE(call.kind, "PromptComment");

  // The title is kept; the comment typed after it fails part-way and is not.
  folder.Services().Clear();
  folder.Services().QueueCommentAnswer(std::string("lost"));
  {
    ScopedWriteFailure fault(2 * (earlier.size() + title.size()) + 2, "comment.tmp");
    EXPECT_EQ(app.AddComment("Soil/Dust Data"), 0);
  }
  EXPECT_EQ(folder.Read("comment.tmp"), earlier + title);
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"I/O Error: Unable Write to File!"});
}

struct SiteRisk {
  int saved = g_nRunMode;
  SiteRisk() { g_nRunMode = kRunModeSiteRisk; }
  ~SiteRisk() { g_nRunMode = saved; }
};

// Writes text as the working file named name through the rewrite a medium uses.
bool RewriteWorkingFile(const std::string& name, const std::string& text) {
  plat::CTextOutFile out;
  if (!CGenBase::BeginRewrite(out, AppValues().m_strProgramDir + name, CGenBase::modeWrite)) return false;
  out << text;
  return CGenBase::FinishRewrite(out) != 0;
}

// A change whose comment is cancelled is undone: each working file the change
// replaced is renamed back, whatever it was (one that cannot be read, a link),
// and one the change created goes; nothing is left beside them.
TEST(WholeFiles, ACancelledCommentPutsEveryWorkingFileBackAsItStood) {
  enum Kind { kFile, kUnreadable, kLink, kAbsent };
  const Kind kinds[] = {kFile, kUnreadable, kLink, kAbsent};
  for (Kind kind : kinds) {
    ProgramFolder folder("Progs \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC");
    fs::create_directory(folder.Path("elsewhere"));
    if (kind == kLink) {
      folder.Write("elsewhere/soil.txt", "earlier");
      fs::create_symlink("elsewhere/soil.txt", folder.Path("Soil.tmp"));
    } else if (kind != kAbsent) {
      folder.Write("Soil.tmp", "earlier");
    }
    ScopedPermissionChecks checks;
    if (kind == kUnreadable) {
      fs::permissions(folder.Path("Soil.tmp"), fs::perms::owner_write);
      if (!checks.Apply()) GTEST_SKIP() << "cannot make a file unreadable here";
    }
    SiteRisk siteRisk;
    folder.Services().QueueCommentAnswer(std::nullopt);
    App medium;
    medium.m_bChanged = 1;
    EXPECT_FALSE(steps::WriteWithComment(medium, "Soil/Dust Data", [] {
      return RewriteWorkingFile("Soil.tmp", "changed") && RewriteWorkingFile("Multi.tmp", "changed") &&
             RewriteWorkingFile("Soil.tmp", "changed again");
    })) << kind;
    EXPECT_TRUE(folder.Services().MessageTexts().empty()) << kind;
    if (kind == kUnreadable) fs::permissions(folder.Path("Soil.tmp"), fs::perms::owner_all);
    EXPECT_EQ(fs::exists(folder.Path("Soil.tmp")), kind != kAbsent) << kind;
    if (kind != kAbsent) {
      EXPECT_EQ(folder.Read("Soil.tmp"), "earlier") << kind;
    }
    EXPECT_EQ(fs::is_symlink(folder.Path("Soil.tmp")), kind == kLink) << kind;
    EXPECT_FALSE(fs::exists(folder.Path("Multi.tmp"))) << kind;
    // The cancelled comment's title stays in the comment file.
    EXPECT_EQ(folder.Read("comment.tmp"), "\r\n# Soil/Dust Data") << kind;
    std::vector<std::string> expected = {"Input", "Output", "comment.tmp", "elsewhere"};
    if (kind != kAbsent) expected.insert(expected.begin() + 2, "Soil.tmp");
    EXPECT_EQ(FolderEntries(folder.Path("")), expected) << kind;
    EXPECT_EQ(FolderEntries(folder.Path("elsewhere")),
              kind == kLink ? std::vector<std::string>{"soil.txt"} : std::vector<std::string>{})
        << kind;
  }
}

// The disk fills while the comment is typed: the comment cannot be written, and
// the change is undone all the same, since renaming the old file back needs no
// room. On a real full file system where one can be mounted, and through the
// write fault everywhere.
TEST(WholeFiles, AChangeWhoseCommentCannotBeWrittenOnAFullDiskIsUndone) {
  for (bool realDisk : {true, false}) {
    ShippedFolder folder;
    std::string dir = folder.Path("");
    struct Unmount {
      std::string path;
      ~Unmount() {
        if (!path.empty()) umount(path.c_str());
      }
    } unmount;
    if (realDisk) {
      dir = folder.Path("small");
      fs::create_directory(dir);
      if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) continue;  // not allowed here: the fault only
      unmount.path = dir;
      fs::copy(folder.Path("Input"), dir + "/Input");
      AppValues().SetProgramDir(plat::Utf8ToCp1252(dir));
    }
    const std::string earlier = Lines(3, {"0", "0", "45", "150", "150", "150", "150", "150", "150", "150", "200",
                                          "200", "200", "200", "200", "200", "200", "0.085", "0.135", "0.135",
                                          "0.135", "0.1", "0.09", "0.085", "150", "200", "150"});
    folder.Write(realDisk ? "small/Soil.tmp" : "Soil.tmp", earlier);
    SiteRisk siteRisk;
    folder.Services().QueueCommentAnswer(std::string("soil of the site"));
    CSoil2 soil;
    g_fConstSoilConc = 444;
    for (float& x : g_fOutdoorSoilConc) x = 444;
    soil.m_bChanged = 1;
    std::optional<ScopedWriteFailure> fault;
    const auto fill = [&] {
      if (!realDisk) {
        fault.emplace(0);
        return;
      }
      std::FILE* filler = std::fopen((dir + "/filler").c_str(), "wb");
      const std::string block(4096, 'f');
      while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
      }
      if (filler) std::fclose(filler);
    };
    EXPECT_FALSE(steps::WriteWithComment(soil, "Soil/Dust Data", [&] {
      const bool written = soil.WriteTempFile() != 0;
      fill();
      return written;
    })) << realDisk;
    fault.reset();
    EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"I/O Error: Unable Write to File!"})
        << realDisk;
    std::string now;
    ASSERT_TRUE(plat::ReadFileBytes(dir + "/Soil.tmp", now));
    EXPECT_EQ(now, earlier) << realDisk;
    std::vector<std::string> expected = {"Input", "Output", "Soil.tmp"};
    if (realDisk) expected = {"Input", "Soil.tmp", "filler"};
    EXPECT_EQ(FolderEntries(dir), expected) << realDisk;
  }
}

}  // namespace
