// Choosing batch files through a scripted window: the lists, "more...", the
// files left in the Output folder, and OK running the batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/appshell.h"
#include "platform/core/cp1252.h"
#include "tests/support/fakewindow.h"
#include "runs/batchfile.h"
#include "runs/batchrun.h"
#include "tests/batch/batch_fixture.h"
#include "tests/support/smallfilesystem.h"
#include "tests/support/writefault.h"

namespace {

using plat::FakeDialogWindow;
using Items = std::vector<std::string>;

struct RecordingShell : IAppShell {
  void OpenResultFile(std::string path) override { opened.push_back(std::move(path)); }
  void ShowGraphDocument() override {}
  std::vector<std::string> opened;
};

struct FileChoice : BatchFolder {
  explicit FileChoice(const std::string& prefix = "vardo-test") : BatchFolder(prefix) {
    previousShell = SetAppShell(&shell);
  }
  ~FileChoice() { SetAppShell(previousShell); }
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope{factory};
  RecordingShell shell;
  IAppShell* previousShell = nullptr;
};

Items Available(FakeDialogWindow& w) { return w.At(CBatchFile::IDC_AVAILABLE).items; }
Items Selected(FakeDialogWindow& w) { return w.At(CBatchFile::IDC_SELECTED).items; }

// Starts the batch and takes its posted messages until the dialog ends; true when it did.
bool StartAndRunToTheEnd(FakeDialogWindow& w) {
  w.Click(CBatchRun::IDC_START);
  return RunPostedUntil([&w] { return w.Ended(); });
}

TEST(BatchFileChoice, ListsMoveFilesAndKeepMoreLast) {
  FileChoice f;
  f.Write("Input/b.dat", "");
  f.Write("Input/A.DAT", "");
  f.Write("Input/c.dat", "");
  f.Write("Input/notes.txt", "");
  f.factory.QueueScript(CBatchFile::IDD, [](FakeDialogWindow& w) {
    EXPECT_EQ(Available(w), (Items{"A.DAT", "b.dat", "c.dat", "more..."}));
    w.Select(CBatchFile::IDC_AVAILABLE, 1);
    w.Click(CBatchFile::IDC_ADD);
    EXPECT_EQ(Available(w), (Items{"A.DAT", "c.dat", "more..."}));
    EXPECT_EQ(Selected(w), (Items{"b.dat"}));
    w.Click(CBatchFile::IDC_ADD_ALL);
    EXPECT_EQ(Available(w), (Items{"more..."}));
    EXPECT_EQ(Selected(w), (Items{"A.DAT", "b.dat", "c.dat"}));
    w.Click(CBatchFile::IDC_ADD_ALL);  // only "more..." left: nothing
    EXPECT_EQ(Available(w), (Items{"more..."}));
    w.Select(CBatchFile::IDC_SELECTED, 2);
    w.Click(CBatchFile::IDC_REMOVE);
    EXPECT_EQ(Available(w), (Items{"c.dat", "more..."}));
    EXPECT_EQ(Selected(w), (Items{"A.DAT", "b.dat"}));
    w.Click(CBatchFile::IDC_REMOVE_ALL);
    EXPECT_EQ(Available(w), (Items{"A.DAT", "b.dat", "c.dat", "more..."}));
    EXPECT_TRUE(Selected(w).empty());
    w.Click(CBatchFile::IDOK);
  });
  CBatchFile dlg;
  EXPECT_EQ(dlg.DoModal(), CBatchFile::IDCANCEL);
  EXPECT_EQ(f.Services().MessageTexts(), (Items{"No Files Selected"}));
}

TEST(BatchFileChoice, MoreCopiesIntoTheInputFolderNeverOverAFile) {
  FileChoice f;
  f.Write("Input/a.dat", "");
  f.Write("Input/b.dat", "mine");
  std::filesystem::create_directories(f.Path("elsewhere"));
  f.Write("elsewhere/new.dat", "fetched");
  f.Write("elsewhere/b.dat", "theirs");
  f.Services().QueueFileDialogAnswer(std::nullopt);
  f.Services().QueueFileDialogAnswer(f.Path("elsewhere/new.dat"));
  f.Services().QueueFileDialogAnswer(f.Path("elsewhere/b.dat"));
  f.factory.QueueScript(CBatchFile::IDD, [&](FakeDialogWindow& w) {
    w.Select(CBatchFile::IDC_AVAILABLE, 0);
    w.Click(CBatchFile::IDC_ADD);
    w.Select(CBatchFile::IDC_AVAILABLE, 1);  // "more...", cancelled
    EXPECT_EQ(w.At(CBatchFile::IDC_AVAILABLE).sel, 1);
    w.Click(CBatchFile::IDC_ADD);  // "more..." is never moved
    EXPECT_EQ(Available(w), (Items{"b.dat", "more..."}));
    w.Select(CBatchFile::IDC_AVAILABLE, 1);  // fetched: the list is filled again without the selected names
    EXPECT_EQ(Available(w), (Items{"b.dat", "new.dat", "more..."}));
    EXPECT_EQ(Selected(w), (Items{"a.dat"}));
    w.Select(CBatchFile::IDC_AVAILABLE, 2);  // a name already there
    EXPECT_EQ(Available(w), (Items{"b.dat", "new.dat", "more..."}));
  });
  CBatchFile dlg;
  dlg.DoModal();
  EXPECT_EQ(f.Read("Input/new.dat"), "fetched");
  EXPECT_EQ(f.Read("Input/b.dat"), "mine");
  EXPECT_EQ(f.Services().MessageTexts(), (Items{"File Already Exists"}));
}

// Picks the file at path through "more..." in a dialog that then closes.
void FetchThroughMore(FileChoice& f, const std::string& path) {
  f.Services().QueueFileDialogAnswer(path);
  f.factory.QueueScript(CBatchFile::IDD, [&](FakeDialogWindow& w) {
    w.Select(CBatchFile::IDC_AVAILABLE, static_cast<int>(Available(w).size()) - 1);
  });
  CBatchFile dlg;
  dlg.DoModal();
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The copy is made under a name of its own making: a link planted where a
// copy was once made is never followed, and what arrives is a file.
TEST(BatchFileChoice, MoreNeverWritesThroughALinkPlantedInTheInputFolder) {
  FileChoice f;
  std::filesystem::create_directories(f.Path("elsewhere"));
  f.Write("elsewhere/kids.dat", "fetched");
  f.Write("precious.txt", "precious");
  std::filesystem::create_symlink(f.Path("precious.txt"), f.Path("Input/.kids.dat.part"));
  FetchThroughMore(f, f.Path("elsewhere/kids.dat"));
  EXPECT_EQ(f.Read("precious.txt"), "precious");
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(f.Path("Input/kids.dat"))));
  EXPECT_EQ(f.Read("Input/kids.dat"), "fetched");
  EXPECT_TRUE(f.Services().MessageTexts().empty());
}

// A copy that fails on a full disk says so, not that the file exists, and
// leaves nothing behind.
TEST(BatchFileChoice, MoreOnAFullDiskSaysTheDiskIsFull) {
  FileChoice f;
  std::filesystem::create_directories(f.Path("elsewhere"));
  f.Write("elsewhere/big.dat", std::string(200000, 'x'));
  const SmallFileSystem small(f.Path("Input"), "64k");
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a small file system";
  FetchThroughMore(f, f.Path("elsewhere/big.dat"));
  EXPECT_EQ(f.Services().MessageTexts(),
            (Items{"Unable to copy the file\n '" + f.Path("elsewhere/big.dat") +
                   "'\ninto the 'Input' folder.\n\nReason: No space left on device"}));
  EXPECT_EQ(Names(f.Path("Input")), Items{});
}

TEST(BatchFileChoice, FilesLeftInTheOutputFolderAreOfferedBack) {
  FileChoice f;
  f.Write("Output/x.dat", "x");
  f.Write("Output/y.dat", "y");
  f.Write("Input/y.dat", "other");  // the move must not replace it
  f.Write("Output/z.txt", "");
  f.Services().QueueMessageBoxAnswer(plat::IDYES);
  f.Services().QueueMessageBoxAnswer(plat::IDYES);
  f.factory.QueueScript(CBatchFile::IDD, [](FakeDialogWindow& w) {
    EXPECT_EQ(Available(w), (Items{"x.dat", "y.dat", "more..."}));
  });
  CBatchFile dlg;
  dlg.DoModal();
  EXPECT_EQ(f.Read("Input/x.dat"), "x");
  EXPECT_FALSE(std::filesystem::exists(f.Path("Output/x.dat")));
  EXPECT_EQ(f.Read("Input/y.dat"), "other");
  EXPECT_EQ(f.Read("Output/y.dat"), "y");
  const auto calls = f.Services().Calls();
  ASSERT_EQ(calls.size(), 3u);
  std::string questions[2] = {calls[0].text, calls[1].text};
  std::sort(questions, questions + 2);  // in the order the folder lists them
  EXPECT_EQ(questions[0], "\nInput file  'x.dat'  exists in the 'Output' folder.      \nWould you like to move this "
                          "file to the 'Input' folder?          \n");
  EXPECT_EQ(calls[0].flags, plat::MB_YESNO);
  const std::string error = calls[2].text;
  EXPECT_EQ(error, "\nError moving  'y.dat'  to 'Input' folder.                    \nReason: File exists\n"
                   "\nPlease manually move or delete this file from the 'Output' folder.\n");
  EXPECT_EQ(calls[2].flags, plat::MB_OK | plat::MB_ICONERROR);
}

TEST(BatchFileChoice, NoLeavesFilesInTheOutputFolder) {
  FileChoice f;
  f.Write("Output/x.dat", "x");
  f.Services().QueueMessageBoxAnswer(plat::IDNO);
  f.factory.QueueScript(CBatchFile::IDD, [](FakeDialogWindow& w) { EXPECT_EQ(Available(w), (Items{"more..."})); });
  CBatchFile dlg;
  dlg.DoModal();
  EXPECT_EQ(f.Read("Output/x.dat"), "x");
}

// A program folder, a batch file (fetched through the file dialog) and a
// result name with accented and CJK characters, as the windows hand them over:
// each reaches the file system as it is, and the result names the batch file
// in code page 1252 ('?' for what the code page lacks).
TEST(BatchFileChoice, AnyCharactersInTheFolderTheBatchFileAndTheResultName) {
  struct Case {
    std::string name;
    std::string inResult;
  };
  const Case cases[] = {{"Kinder \xC3\xBC", "Kinder \xFC.dat"},
                        {"\xE5\xAD\x90\xE4\xBE\x9B \xC3\xA9", "?? \xE9.dat"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileChoice f("vardo " + c.name);
    const std::string dat = c.name + ".dat";
    std::filesystem::create_directories(f.Path("elsewhere"));
    f.Write("elsewhere/" + dat, DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
    f.Services().QueueFileDialogAnswer(plat::Utf8ToCp1252(f.Path("elsewhere/" + dat)));
    f.factory.QueueScript(CBatchFile::IDD, [&](FakeDialogWindow& w) {
      w.Select(CBatchFile::IDC_AVAILABLE, 0);  // "more..."
      EXPECT_EQ(Available(w), (Items{plat::Utf8ToCp1252(dat), "more..."}));
      w.Click(CBatchFile::IDC_ADD_ALL);
      w.Click(CBatchFile::IDOK);
    });
    bool ran = false;
    f.factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
      w.Type(CBatchRun::IDC_RESULTNAME, plat::Utf8ToCp1252(c.name));
      ran = StartAndRunToTheEnd(w);
    });
    CBatchFile dlg;
    EXPECT_EQ(dlg.DoModal(), CBatchFile::IDOK);
    EXPECT_TRUE(ran);
    EXPECT_EQ(f.Read("Input/" + dat), f.Read("elsewhere/" + dat));
    EXPECT_EQ(f.shell.opened, (Items{plat::Utf8ToCp1252(f.Path("Output/" + c.name + ".txt"))}));
    const std::string text = f.Read("Output/" + c.name + ".txt");
    EXPECT_NE(text.find("     Input File: " + c.inResult + "\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n      A 001 001  24 "), std::string::npos) << text;
  }
}

// A batch file whose name is not UTF-8 (made in another encoding) is listed
// apart from one whose name shows the same, and the one chosen is the one run;
// its results name it by its own bytes.
TEST(BatchFileChoice, ANameThatIsNotUtf8IsRunAsListed) {
  FileChoice f;
  f.Write("Input/a\xE9.dat", DatFile({"B 1 1 24 100 100 4 0.1 0 1 30 30"}));
  f.Write("Input/a?.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
  f.factory.QueueScript(CBatchFile::IDD, [](FakeDialogWindow& w) {
    ASSERT_EQ(Available(w), (Items{"a?.dat", "a\x8F\xE9\x90.dat", "more..."}));
    w.Select(CBatchFile::IDC_AVAILABLE, 1);
    w.Click(CBatchFile::IDC_ADD);
    w.Click(CBatchFile::IDOK);
  });
  bool ran = false;
  f.factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
    w.SetCheck(CBatchRun::IDC_SPREADSHEET, 1);
    w.Click(CBatchRun::IDC_SPREADSHEET);
    ran = StartAndRunToTheEnd(w);
  });
  CBatchFile dlg;
  EXPECT_EQ(dlg.DoModal(), CBatchFile::IDOK);
  EXPECT_TRUE(ran);
  const std::string text = f.Read("Output/BatchRun.txt");
  EXPECT_NE(text.find("\r\n      B 001 001  24 "), std::string::npos) << text;
  EXPECT_EQ(text.find("\r\n      A 001 001"), std::string::npos);
  EXPECT_NE(text.find("\r\n     Input File: a\xE9.dat\r\n"), std::string::npos) << text;
  const std::string sheet = f.Read("Output/BatchRun.tab");
  EXPECT_NE(sheet.find("\r\nInput File: a\xE9.dat\r\n"), std::string::npos) << sheet;
}

TEST(BatchFileChoice, OkRunsTheBatchAndOpensItsText) {
  FileChoice f;
  f.Write("Input/kids.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
  f.factory.QueueScript(CBatchFile::IDD, [](FakeDialogWindow& w) {
    w.Click(CBatchFile::IDC_ADD_ALL);
    w.Click(CBatchFile::IDOK);
  });
  bool ran = false;
  f.factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
    ran = StartAndRunToTheEnd(w);
  });
  CBatchFile dlg;
  EXPECT_EQ(dlg.DoModal(), CBatchFile::IDOK);
  EXPECT_TRUE(ran);
  EXPECT_EQ(f.shell.opened, (Items{f.Path("Output/BatchRun.txt")}));
  EXPECT_NE(f.Read("Output/BatchRun.txt").find("Input File: kids.dat"), std::string::npos);

  // Cancelled batch: nothing is opened.
  f.factory.QueueScript(CBatchFile::IDD, [](FakeDialogWindow& w) {
    w.Click(CBatchFile::IDC_ADD_ALL);
    w.Click(CBatchFile::IDOK);
  });
  f.factory.QueueScript(CBatchRun::IDD, [](FakeDialogWindow& w) { w.Click(CBatchRun::IDCANCEL); });
  CBatchFile again;
  again.DoModal();
  EXPECT_EQ(f.shell.opened.size(), 1u);

  // A result that could not be written: the earlier one is not passed off as it.
  f.factory.QueueScript(CBatchFile::IDD, [](FakeDialogWindow& w) {
    w.Click(CBatchFile::IDC_ADD_ALL);
    w.Click(CBatchFile::IDOK);
  });
  f.factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
    ScopedWriteFailure fault(100, "BatchRun.txt");
    StartAndRunToTheEnd(w);
  });
  CBatchFile failing;
  failing.DoModal();
  EXPECT_EQ(f.shell.opened.size(), 1u);
  EXPECT_EQ(f.Services().MessageTexts().back(), "Error: \n\tUnable to Run Batch Mode!");
}

}  // namespace
