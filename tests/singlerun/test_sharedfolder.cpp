// The single run in a program folder, or an Output folder, that every user
// may write to (mode 1777), with files another user (nobody) put there. The
// program holds by its own checks: these pass whatever the system's guard of
// sticky folders (fs.protected_*) is set to.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "runs/resultcommon.h"
#include "runs/runmodel.h"
#include "tests/singlerun/singlerun_fixture.h"
#include "tests/support/fakewindow.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kAnotherUser = 65534;  // nobody

struct SharedRun : RunFolder {
  SharedRun() {
    fs::permissions(Path("Output"), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(Root(), fs::perms::all | fs::perms::sticky_bit);
  }
  // The entry at name (a link not followed) now belongs to another user.
  void GiveAway(const std::string& name) { ASSERT_EQ(::lchown(Path(name).c_str(), kAnotherUser, kAnotherUser), 0); }
  // The single run of "RunModel" from its dialog; 0 when it failed.
  int Run(bool spreadsheet) {
    plat::FakeWindowFactory factory;
    plat::ScopedWindowFactory scope{factory};
    factory.QueueScript(CRunModel::IDD, [&](plat::FakeDialogWindow& w) {
      auto& list = w.At(CRunModel::IDC_TIMESTEP);
      list.items.assign(g_szTimeStepLabels, g_szTimeStepLabels + 10);
      list.sel = 0;
      w.Type(CRunModel::IDC_RESULTNAME, "RunModel");
      w.At(CRunModel::IDC_SPREADSHEET).check = spreadsheet;
      w.Click(CRunModel::IDC_RUN);
    });
    CRunModel run;
    return run.DoModal() == CDialog::IDOK ? 1 : 0;
  }
  // The names in folder, without opening anything.
  std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Path(folder))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string LastMessage() {
    const auto texts = Services().MessageTexts();
    return texts.empty() ? std::string() : texts.back();
  }
};

// The message of a refused run: it names the file, says another user owns it,
// and does not send the user to the folder's permissions.
void ExpectRefusalNaming(const std::string& message, const std::string& path, const char* what) {
  EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
  EXPECT_NE(message.find(what), std::string::npos) << message;
  EXPECT_NE(message.find("in a folder others can write to"), std::string::npos) << message;
  EXPECT_EQ(message.find("folder permissions"), std::string::npos) << message;
}

bool NeedsRoot() { return ::geteuid() != 0; }

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Another user's link, file or pipe at a result name: the run fails at once,
// naming it, and nothing is written through it or to it. The user's own link
// is followed as ever, and so is any link in a folder only its owner writes to.
TEST(SharedOutputFolder, AnotherUsersLinkFileOrPipeAtAResultNameIsNeitherFollowedNorWritten) {
  if (NeedsRoot()) GTEST_SKIP() << "needs root to leave files as another user (nobody)";
  TempFolder home("vardo-home");
  fs::permissions(home.Root(), fs::perms::owner_all);
  const std::string notes = home.Path("notes.txt");
  enum Planted { kLink, kFile, kPipe };
  const struct {
    const char* what;
    const char* name;
    Planted planted;
    bool anotherUsers;
    bool shared;
    const char* refusal;  // empty: the run goes through
  } cases[] = {
      {"another user's link to the user's notes", "Output/RunModel.txt", kLink, true, true, "is a link that another user owns"},
      {"another user's link, graph file", "Output/RunModel.grf", kLink, true, true, "is a link that another user owns"},
      {"another user's file", "Output/RunModel.txt", kFile, true, true, "belongs to another user"},
      {"another user's pipe that they read", "Output/RunModel.grf", kPipe, true, true, "is a pipe that another user owns"},
      {"the user's own link", "Output/RunModel.txt", kLink, false, true, ""},
      {"another user's link in a folder only its owner writes to", "Output/RunModel.txt", kLink, true, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SharedRun folder;
    if (!c.shared) fs::permissions(folder.Path("Output"), fs::perms::owner_all | fs::perms::group_read |
                                                              fs::perms::group_exec | fs::perms::others_read |
                                                              fs::perms::others_exec);
    {
      std::ofstream(notes, std::ios::binary) << "private notes";
    }
    int reader = -1;
    const std::string at = folder.Path(c.name);
    switch (c.planted) {
      case kLink: fs::create_symlink(notes, at); break;
      case kFile: folder.Write(c.name, "theirs"); break;
      case kPipe:
        ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0);
        reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);  // their reader, waiting for what comes
        ASSERT_GE(reader, 0);
        break;
    }
    if (c.anotherUsers) folder.GiveAway(c.name);

    const int ran = folder.Run(false);
    if (!*c.refusal) {
      EXPECT_EQ(ran, 1) << folder.LastMessage();
      EXPECT_EQ(ReadFileBytes(notes), Golden("RunModel.txt"));
      EXPECT_TRUE(fs::is_symlink(at));
      continue;
    }
    EXPECT_EQ(ran, 0);
    ExpectRefusalNaming(folder.LastMessage(), at, c.refusal);
    EXPECT_EQ(ReadFileBytes(notes), "private notes");
    // The set is not replaced in part: no other result appeared, nothing is half-written.
    EXPECT_EQ(folder.Names("Output"), std::vector<std::string>{fs::path(c.name).filename().string()});
    if (c.planted == kFile) {
      EXPECT_EQ(folder.Read(c.name), "theirs");
    }
    if (reader >= 0) {
      char byte;
      EXPECT_NE(::read(reader, &byte, 1), 1) << "the result went into another user's pipe";
      ::close(reader);
    }
  }
}

// A run of a name without a spreadsheet retires the name's earlier one; when
// another user owns it, the run says so, instead of blaming the folder's permissions.
TEST(SharedOutputFolder, AnotherUsersSpreadsheetOfTheNameIsNamedWhenItBlocksTheRun) {
  if (NeedsRoot()) GTEST_SKIP() << "needs root to leave files as another user (nobody)";
  SharedRun folder;
  folder.Write("Output/RunModel.tab", "theirs");
  folder.GiveAway("Output/RunModel.tab");
  EXPECT_EQ(folder.Run(false), 0);
  ExpectRefusalNaming(folder.LastMessage(), folder.Path("Output/RunModel.tab"), "belongs to another user");
  EXPECT_EQ(folder.Read("Output/RunModel.tab"), "theirs");
  EXPECT_EQ(folder.Names("Output"), std::vector<std::string>{"RunModel.tab"});
}

// Another user's working file in a shared program folder is neither read nor
// written, whenever it came: the run stops with the medium's read message
// naming it, and computes nothing with its values.
TEST(SharedProgramFolder, AnotherUsersWorkingFileIsNeitherReadNorWritten) {
  if (NeedsRoot()) GTEST_SKIP() << "needs root to leave files as another user (nobody)";
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "their link to a file of theirs" : "their file");
    SharedRun folder;
    TempFolder theirs("vardo-theirs");
    if (link) {
      theirs.Write("Air.tmp", ShippedDefault("Air"));
      fs::create_symlink(theirs.Path("Air.tmp"), folder.Path("Air.tmp"));
    } else {
      folder.Write("Air.tmp", ShippedDefault("Air"));
    }
    folder.GiveAway("Air.tmp");
    EXPECT_EQ(folder.Run(false), 0);
    const auto texts = folder.Services().MessageTexts();
    ASSERT_FALSE(texts.empty());
    ExpectRefusalNaming(texts.front(), folder.Path("Air.tmp"), link ? "is a link that another user owns"
                                                                     : "belongs to another user");
    EXPECT_TRUE(folder.Names("Output").empty());
    // Nor is it written: the medium's own writing refuses it too.
    plat::CTextOutFile out;
    if (CGenBase::BeginRewrite(out, folder.Path("Air.tmp"), CGenBase::modeWrite)) {
      ADD_FAILURE() << "opened for writing";
      out << "mine";
      CGenBase::FinishRewrite(out);
    }
    EXPECT_EQ(ReadFileBytes(link ? theirs.Path("Air.tmp") : folder.Path("Air.tmp")), ShippedDefault("Air"));
    EXPECT_EQ(fs::is_symlink(folder.Path("Air.tmp")), link);
  }
}
