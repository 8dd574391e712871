// The batch run on the shipped default inputs: the input check, the worker's
// files and messages (run directly and on its thread), Stop, and the dialog's
// states through a scripted window. Every wait is bounded.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include "engine/runmode.h"
#include "inputs/gibio.h"
#include "tests/support/fakewindow.h"
#include "runs/batchrename.h"
#include "runs/batchrun.h"
#include "runs/resultcommon.h"
#include "tests/batch/batch_fixture.h"
#include "tests/support/writefault.h"

namespace {

using plat::FakeDialogWindow;

TEST(BatchInputCheck, GsdCutoffAndNameInOrder) {
  struct Case {
    double gsd;
    float cutoff;
    const char* name;
    const char* message;  // nullptr: accepted
    const char* title;
  } cases[] = {
      {1.6, 5, "BatchRun", nullptr, nullptr},
      {1.8, 5, "BatchRun", nullptr, nullptr},
      {1.3, 0, "BatchRun", nullptr, nullptr},
      {-0.5, 5, "BatchRun", "Not valid GSD value", "Geometric Standard Deviation"},
      {1.80002, 5, "BatchRun", "The GSD value entered is larger than upper limit 1.800000", "Geometric Standard Deviation"},
      {1.29998, 5, "BatchRun", "The GSD value entered is less than low limit 1.300000", "Geometric Standard Deviation"},
      {0, 5, "BatchRun", "The GSD value entered is less than low limit 1.300000", "Geometric Standard Deviation"},
      {1.6, -1, "BatchRun", "Not valid CUTOFF value", "Cutoff"},
      {1.6, 5, "", "Please enter the result File name", "File Name"},
      {1.6, 5, "../escape", g_szNameIsAPath, "File Name"},
      {1.6, 5, "..", g_szNameIsAPath, "File Name"},
      {1.6, 5, "a..b", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gsd);
    BatchFolder folder;
    CBatchRun run;
    run.m_dGsd = c.gsd;
    run.m_fCutoff = c.cutoff;
    run.m_strResultName = c.name;
    EXPECT_EQ(run.ValidateInputs(), c.message ? 0 : 1);
    const auto calls = folder.Services().Calls();
    if (c.message) {
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].text, c.message);
      EXPECT_EQ(calls[0].title, c.title);
    } else {
      EXPECT_TRUE(calls.empty());
      EXPECT_EQ(run.m_strTabName, std::string(c.name) + ".tab");
    }
  }
  BatchFolder folder;
  CBatchRun run;
  run.m_strResultName = std::string(129, 'x');
  EXPECT_EQ(run.ValidateInputs(), 0);
  EXPECT_EQ(folder.Services().MessageTexts().at(0), "File name is too long");
}

TEST(BatchInputCheck, ChangedFromDefaultsOnlyBeyondTolerance) {
  struct {
    double gsd;
    float cutoff;
    int changed;
  } cases[] = {{1.6, 5, 0}, {1.600005, 5, 0}, {1.7, 5, 1}, {1.6, 5.5f, 1}};
  for (auto c : cases) {
    BatchFolder folder;
    CBatchRun run;
    run.m_dGsd = c.gsd;
    run.m_fCutoff = c.cutoff;
    ASSERT_EQ(run.ValidateInputs(), 1);
    EXPECT_EQ(run.m_bChanged, c.changed) << c.gsd << " " << c.cutoff;
  }
}

TEST(BatchWorker, WritesEveryRecordWithDefaultsAndRecordErrors) {
  BatchFolder folder;
  folder.Write("Input/kids.dat", DatFile({"A1 1 1 36 200 * * * * * * *", "B2 2 3 84 * 150 4 0.1 0 5.5 60 30",
                                          "C3 1 1 85 200 200 4 0.1 0 1 30 30", "D4 1 1 24 * * 4 0.1 0 1 30 30"}));
  CGiBio().WriteTempFile();
  const std::string gibioBefore = folder.Read("GiBio.tmp");
  ASSERT_FALSE(gibioBefore.empty());
  CBatchRun run;
  run.m_arrFiles = {"kids.dat"};
  ASSERT_EQ(run.ValidateInputs(), 1);
  ASSERT_EQ(run.RunBatch(), 1);

  const std::string text = folder.Read("Output/BatchRun.txt");
  const auto lines = SplitCrLf(text);
  const size_t first = FirstRecordLine(lines);
  ASSERT_EQ(lines.size(), first + 4 + 1);  // four records and the final "\r\n"
  const std::string ran[2] = {
      "     A1 001 001  36    200.0      200.0*   4.00*        0.10*       0.000* 30.000* 30.000*   ---    ",
      "     B2 002 003  84    150.0*     150.0    4.00         0.10      0.000   60.000  30.000    5.5    "};
  for (size_t k = 0; k < 2; ++k) {
    const std::string& line = lines[first + k];
    ASSERT_GT(line.size(), ran[k].size()) << line;
    EXPECT_EQ(line.substr(0, ran[k].size()), ran[k]);
    // PRED "%7.2f     " and the percent "%8.3f"
    const std::string rest = line.substr(ran[k].size());
    ASSERT_EQ(rest.size(), 20u) << rest;
    EXPECT_EQ(rest.substr(7, 5), "     ");
    const float pred = std::stof(rest.substr(0, 7));
    EXPECT_GT(pred, 0.5f);
    EXPECT_LT(pred, 30.0f);
    // The percent of the unrounded PRED lies between those of its rounding limits.
    const double percent = std::stod(rest.substr(12));
    EXPECT_LE(percent, ExceedancePercent(pred + 0.005f, 5.0f, 1.6) + 5e-4);
    EXPECT_GE(percent, ExceedancePercent(pred - 0.005f, 5.0f, 1.6) - 5e-4);
  }
  EXPECT_EQ(lines[first + 2],
            "     C3 001 001  85    200.0      200.0    4.00         0.10      0.000   30.000  30.000    1.0    "
            "    ---     ");
  EXPECT_EQ(lines[first + 3],
            "     D4 001 001  24      ---      ---      4.00         0.10      0.000   30.000  30.000    1.0    "
            "    ---     ");
  EXPECT_EQ(lines[first + 4], "");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Output/BatchRun.tab")));
  // The records' absorption reached the model, not the GI working file.
  EXPECT_EQ(folder.Read("GiBio.tmp"), gibioBefore);
  EXPECT_TRUE(folder.Services().Calls().empty());

  // The file's first progress and the end (four records: no further
  // progress); taken on this thread as the UI thread would, the end closes
  // the dialog with OK.
  EXPECT_EQ(folder.Services().PostedCalls(), 2u);
  EXPECT_TRUE(RunPostedUntil([&run] { return run.m_nModalResult == CBatchRun::IDOK; }));
}

TEST(BatchWorker, CutoffZeroAndHighBloodLeadWarning) {
  BatchFolder folder;
  folder.Write("Input/low.dat", DatFile({"L 1 1 24 100 100 4 0.1 0 1 30 30"}));
  folder.Write("Input/high.dat", DatFile({"H 1 1 24 9000 25000 4 0.1 0 1 30 30"}));
  CBatchRun run;
  run.m_arrFiles = {"low.dat", "high.dat"};
  run.m_fCutoff = 0;
  ASSERT_EQ(run.ValidateInputs(), 1);
  ASSERT_EQ(run.RunBatch(), 1);
  const std::string text = folder.Read("Output/BatchRun.txt");
  const size_t second = text.find("\r\n                                   LEAD BATCH MODE OUTPUT FILE", 10);
  ASSERT_NE(second, std::string::npos);
  const std::string low = text.substr(0, second), high = text.substr(second);
  // The second header starts right after the first file's final line break.
  EXPECT_EQ(low.substr(low.size() - 2), "\r\n");
  EXPECT_EQ(low.find(AppValues().m_szHighPbBWarning[0]), std::string::npos);
  const size_t warn = high.find(std::string("\r\n\r\n") + AppValues().m_szHighPbBWarning[0] + "\r\n");
  ASSERT_NE(warn, std::string::npos);
  std::string block = "\r\n\r\n";
  for (const auto& l : AppValues().m_szHighPbBWarning) block += std::string(l) + "\r\n";
  EXPECT_EQ(high.substr(warn), block + "\r\n\r\n\r\n");
  EXPECT_NE(low.find(" 100.000\r\n"), std::string::npos);
  EXPECT_NE(high.find(" 100.000\r\n\r\n"), std::string::npos);
}

TEST(BatchWorker, SpreadsheetWhenTheBoxIsTicked) {
  BatchFolder folder;
  folder.Write("Input/b.dat", DatFile({"B 1 1 24 100 * 4 0.1 0 1 30 30", "C 1 1 99 100 100 4 0.1 0 1 30 30"}));
  CBatchRun run;
  ASSERT_EQ(run.ValidateInputs(), 1);
  run.m_arrFiles = {"b.dat"};
  run.m_bSpreadsheetBox = 1;
  ASSERT_EQ(run.RunBatch(), 1);
  const std::string sheet = folder.Read("Output/BatchRun.tab");
  ASSERT_EQ(sheet.rfind("LEAD BATCH MODE OUTPUT FILE\r\n", 0), 0u);
  EXPECT_NE(sheet.find("Input File: b.dat\r\n\r\n"), std::string::npos);
  EXPECT_NE(sheet.find("\r\nB\t001 \t001 \t 24\t   100.0  \t    100.0* \t  4.00       \t 0.10     \t"), std::string::npos);
  EXPECT_NE(sheet.find("\r\nC\t001 \t001 \t 99\t"), std::string::npos);
  EXPECT_TRUE(sheet.ends_with("\t    ---      \t\r\n\r\n")) << sheet.substr(sheet.size() - 30);
  const auto texts = folder.Services().MessageTexts();
  ASSERT_EQ(texts.size(), 1u);  // the notice, once
  EXPECT_EQ(texts[0].rfind("You have chosen to write batch output to spreadsheet", 0), 0u);
}

// A batch that writes no spreadsheet takes the earlier one of its name away
// with its text result; a batch that writes nothing keeps both, and other
// results stay.
TEST(BatchWorker, ABatchWithoutASpreadsheetLeavesNoEarlierOneOfItsName) {
  BatchFolder folder;
  folder.Write("Input/a.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
  folder.Write("Output/BatchRun.txt", "earlier text");
  folder.Write("Output/BatchRun.tab", "earlier sheet");
  folder.Write("Output/Other.tab", "another result");
  for (const char* file : {"gone.dat", "a.dat"}) {
    SCOPED_TRACE(file);
    CBatchRun run;
    ASSERT_EQ(run.ValidateInputs(), 1);
    run.m_arrFiles = {file};
    ASSERT_EQ(run.RunBatch(), 1);
    const bool written = std::string(file) == "a.dat";
    EXPECT_EQ(run.m_bResultsWritten, written);
    EXPECT_EQ(folder.Read("Output/BatchRun.txt") == "earlier text", !written);
    const std::vector<std::string> after = written ? std::vector<std::string>{"BatchRun.txt", "Other.tab"}
                                                   : std::vector<std::string>{"BatchRun.tab", "BatchRun.txt", "Other.tab"};
    EXPECT_EQ(FolderEntries(folder.Path("Output")), after);
  }
  EXPECT_EQ(folder.Read("Output/Other.tab"), "another result");
}

// A batch result renamed takes its spreadsheet with it, so the next batch of
// the default name, written without one, leaves the renamed spreadsheet alone.
TEST(BatchWorker, ARenamedResultKeepsItsSpreadsheetFromTheNextBatch) {
  BatchFolder folder;
  folder.Write("Input/a.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
  const auto runBatch = [&](int sheet) {
    CBatchRun run;
    ASSERT_EQ(run.ValidateInputs(), 1);
    run.m_arrFiles = {"a.dat"};
    run.m_bSpreadsheetBox = sheet;
    ASSERT_EQ(run.RunBatch(), 1);
  };
  runBatch(1);
  const std::string text = folder.Read("Output/BatchRun.txt"), sheet = folder.Read("Output/BatchRun.tab");

  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope(factory);
  CBatchRename rename;
  rename.m_strOldName = folder.Path("Output/BatchRun.txt");
  factory.QueueScript(CBatchRename::IDD, [&](FakeDialogWindow& w) {
    w.SetText(CBatchRename::IDC_NEWNAME, "Keep2.txt");
    w.Click(plat::IDOK);
  });
  rename.DoModal();
  EXPECT_EQ(FolderEntries(folder.Path("Output")), (std::vector<std::string>{"Keep2.tab", "Keep2.txt"}));

  runBatch(0);
  EXPECT_EQ(folder.Read("Output/Keep2.txt"), text);
  EXPECT_EQ(folder.Read("Output/Keep2.tab"), sheet);
  EXPECT_EQ(FolderEntries(folder.Path("Output")), (std::vector<std::string>{"BatchRun.txt", "Keep2.tab", "Keep2.txt"}));
}

TEST(BatchWorker, FailuresEndTheBatch) {
  BatchFolder folder;
  folder.Write("Input/a.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
  CBatchRun run;
  run.m_arrFiles = {"a.dat", "gone.dat", "a.dat"};
  ASSERT_EQ(run.ValidateInputs(), 1);
  ASSERT_EQ(run.RunBatch(), 1);
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Error: Can't open batch file:\n" + folder.Path("Input/gone.dat"));
  EXPECT_EQ(calls[0].flags & plat::MB_ICONMASK, plat::MB_ICONERROR);
  const std::string text = folder.Read("Output/BatchRun.txt");
  EXPECT_EQ(text.find("Input File: a.dat"), text.rfind("Input File: a.dat"));  // the first file only, complete
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");

}

// A batch that ends before it wrote any file's block leaves the earlier
// results as they were, and does not report them as written: a first input
// file that is missing or unreadable, and in site risk assessment with a
// changed GSD, a comment cancelled or one that cannot be written.
TEST(BatchWorker, ABatchThatWritesNothingKeepsTheEarlierResults) {
  struct Case {
    const char* name;
    const char* file;
    bool siteRisk;
    std::function<void(BatchFolder&)> arrange;
  };
  const Case cases[] = {
      {"missing first file", "gone.dat", false, [](BatchFolder&) {}},
      {"a folder for the first file", "dir.dat", false,
       [](BatchFolder& f) { std::filesystem::create_directory(f.Path("Input/dir.dat")); }},
      {"comment cancelled", "a.dat", true, [](BatchFolder&) {}},
      {"comment file a folder", "a.dat", true,
       [](BatchFolder& f) { std::filesystem::create_directory(f.Path("comment.tmp")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BatchFolder folder;
    folder.Write("Input/a.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
    folder.Write("Output/BatchRun.txt", "earlier text");
    folder.Write("Output/BatchRun.tab", "earlier sheet");
    c.arrange(folder);
    if (c.siteRisk) g_nRunMode = kRunModeSiteRisk;
    CBatchRun run;
    run.m_arrFiles = {c.file};
    run.m_bSpreadsheetBox = 1;
    if (c.siteRisk) run.m_dGsd = 1.7;
    ASSERT_EQ(run.ValidateInputs(), 1);
    ASSERT_EQ(run.RunBatch(), 1);
    EXPECT_FALSE(run.m_bResultsWritten);
    EXPECT_EQ(folder.Read("Output/BatchRun.txt"), "earlier text");
    EXPECT_EQ(folder.Read("Output/BatchRun.tab"), "earlier sheet");
    EXPECT_EQ(FolderEntries(folder.Path("Output")), (std::vector<std::string>{"BatchRun.tab", "BatchRun.txt"}));
    if (!c.siteRisk) {
      const auto texts = folder.Services().MessageTexts();
      ASSERT_EQ(texts.size(), 1u);  // its own error, nothing more
      EXPECT_EQ(texts[0], "Error: Can't open batch file:\n" + folder.Path(std::string("Input/") + c.file));
    }
    if (std::string(c.name) == "comment file a folder") {
      const auto texts = folder.Services().MessageTexts();
      ASSERT_EQ(texts.size(), 1u);  // the comment's failure, said once
      EXPECT_NE(texts[0].find("Comment File"), std::string::npos) << texts[0];
    }
  }
}

// The results are a set: a spreadsheet result that cannot be written keeps
// the earlier text result too.
TEST(BatchWorker, ASpreadsheetThatCannotBeWrittenKeepsTheEarlierText) {
  BatchFolder folder;
  folder.Write("Input/a.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
  folder.Write("Output/BatchRun.txt", "earlier text");
  std::filesystem::create_directory(folder.Path("Output/BatchRun.tab"));
  CBatchRun run;
  run.m_arrFiles = {"a.dat"};
  run.m_bSpreadsheetBox = 1;
  ASSERT_EQ(run.ValidateInputs(), 1);
  ASSERT_EQ(run.RunBatch(), 1);
  EXPECT_FALSE(run.m_bResultsWritten);
  EXPECT_EQ(folder.Read("Output/BatchRun.txt"), "earlier text");
  const auto texts = folder.Services().MessageTexts();
  ASSERT_EQ(texts.size(), 2u);  // the notice, then the spreadsheet's own failure
  EXPECT_NE(texts[1].find("could not be opened for writing data in Spreadsheet Format"), std::string::npos);
}

const char kBatchError[] = "Error: \n\tUnable to Run Batch Mode!";

// A record's absorption reaches the model as a value: the batch never writes
// the GI working file (a write to it would fail here), every working file
// stays as it was, and the record runs on its own absorption.
TEST(BatchGiFile, TheBatchLeavesEveryWorkingFileAsItWas) {
  for (bool withGiFile : {true, false}) {
    SCOPED_TRACE(withGiFile);
    BatchFolder folder;
    folder.Write("Input/kids.dat", DatFile({"A 1 1 24 1000 1000 4 0.1 0 * 90 90", "B 1 1 24 1000 1000 4 0.1 0 * * *",
                                            "C 1 1 24 1000 1000 4 0.1 0 * 30 30"}));
    if (withGiFile) CGiBio().WriteTempFile();
    const auto entriesBefore = FolderEntries(folder.Path(""));
    const std::string gibioBefore = folder.Read("GiBio.tmp");
    CBatchRun run;
    run.m_arrFiles = {"kids.dat"};
    ASSERT_EQ(run.ValidateInputs(), 1);
    {
      ScopedWriteFailure fault(0, "GiBio.tmp");
      ASSERT_EQ(run.RunBatch(), 1);
    }
    EXPECT_EQ(FolderEntries(folder.Path("")), entriesBefore);
    EXPECT_EQ(folder.Read("GiBio.tmp"), gibioBefore);
    EXPECT_TRUE(folder.Services().Calls().empty());
    EXPECT_TRUE(run.m_bResultsWritten);
    const auto lines = SplitCrLf(folder.Read("Output/BatchRun.txt"));
    const size_t first = FirstRecordLine(lines);
    ASSERT_EQ(lines.size(), first + 3 + 1);
    // 90 % absorbed gives more blood lead than the file's 30 %, which B and C share.
    const float a = std::stof(lines[first].substr(lines[first].size() - 20, 7));
    const float b = std::stof(lines[first + 1].substr(lines[first + 1].size() - 20, 7));
    const float c = std::stof(lines[first + 2].substr(lines[first + 2].size() - 20, 7));
    EXPECT_GT(a, b);
    EXPECT_EQ(b, c);
  }
}

// A model step that fails writes the record's row whole, with no PRED.
TEST(BatchWorker, AFailingModelStepLeavesNoHalfRow) {
  BatchFolder folder;
  folder.Write("Input/kids.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30", "B 1 1 24 100 100 4 0.1 0 1 30 30"}));
  CBatchRun run;
  run.m_arrFiles = {"kids.dat"};
  ASSERT_EQ(run.ValidateInputs(), 1);
  std::filesystem::create_directory(folder.Path("Diet.tmp"));  // the model can no longer read its diet
  ASSERT_EQ(run.RunBatch(), 1);
  const auto lines = SplitCrLf(folder.Read("Output/BatchRun.txt"));
  const size_t first = FirstRecordLine(lines);
  ASSERT_EQ(lines.size(), first + 1 + 1);
  EXPECT_EQ(lines[first],
            "      A 001 001  24    100.0      100.0    4.00         0.10      0.000   30.000  30.000    1.0    "
            "    ---     ");
  // The batch did not run to its end: it says so after the medium's own message.
  const auto texts = folder.Services().MessageTexts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts.front(), "I/O Error: \n\tUnable Read from Diet Input File!\n\n" + folder.Path("Diet.tmp") +
                               "\nThe file is not a regular file: a folder or a device stands there.");
  EXPECT_EQ(texts.back(), kBatchError);
}

// Blood lead the model cannot compute for a record's values is that record's
// error; the batch goes on. The model says why once, and nothing else is shown.
TEST(BatchWorker, ARecordTheModelCannotComputeIsARecordErrorAndTheBatchGoesOn) {
  BatchFolder folder;
  folder.Write("Input/kids.dat", DatFile({"A 1 1 24 100 100 1e38 0.1 0 1 30 30", "B 1 1 24 100 100 4 0.1 0 1 30 30",
                                          "C 1 1 36 100 100 1e38 0.1 0 1 30 30"}));
  CBatchRun run;
  run.m_arrFiles = {"kids.dat"};
  ASSERT_EQ(run.ValidateInputs(), 1);
  ASSERT_EQ(run.RunBatch(), 1);
  const auto lines = SplitCrLf(folder.Read("Output/BatchRun.txt"));
  const size_t first = FirstRecordLine(lines);
  ASSERT_EQ(lines.size(), first + 3 + 1);
  EXPECT_TRUE(lines[first].ends_with(TextRecordErrorPred())) << lines[first];
  EXPECT_FALSE(lines[first + 1].ends_with(TextRecordErrorPred())) << lines[first + 1];
  EXPECT_TRUE(lines[first + 2].ends_with(TextRecordErrorPred())) << lines[first + 2];
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "Model Error");
  EXPECT_TRUE(run.m_bResultsWritten);
}

// Results that cannot be written whole leave the earlier ones and say so.
TEST(BatchWorker, AResultWriteThatFailsPartWayKeepsTheEarlierResult) {
  for (bool sheet : {false, true}) {
    SCOPED_TRACE(sheet);
    BatchFolder folder;
    folder.Write("Input/a.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
    folder.Write("Output/BatchRun.txt", "earlier text");
    folder.Write("Output/BatchRun.tab", "earlier sheet");
    CBatchRun run;
    run.m_arrFiles = {"a.dat", "a.dat"};
    run.m_bSpreadsheetBox = sheet;
    ASSERT_EQ(run.ValidateInputs(), 1);
    {
      ScopedWriteFailure fault(300, sheet ? "BatchRun.tab" : "BatchRun.txt");
      ASSERT_EQ(run.RunBatch(), 1);
    }
    EXPECT_FALSE(run.m_bResultsWritten);
    EXPECT_EQ(folder.Read("Output/BatchRun.txt"), "earlier text");
    EXPECT_EQ(folder.Read("Output/BatchRun.tab"), "earlier sheet");
    const auto calls = folder.Services().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().text, kBatchError);
    EXPECT_EQ(calls.back().flags & plat::MB_ICONMASK, plat::MB_ICONERROR);
    EXPECT_EQ(FolderEntries(folder.Path("Output")), (std::vector<std::string>{"BatchRun.tab", "BatchRun.txt"}));
  }
}

// A field that is no usable number makes its record an error; the batch goes
// on and no "nan" reaches the GI file or the result.
TEST(BatchWorker, ABadFieldIsARecordErrorAndTheBatchGoesOn) {
  BatchFolder folder;
  folder.Write("Input/kids.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 * 500 30", "B 1 1 24 100 100 4 0.1 0 * 1e999 30",
                                          "C 1 1 24 100 100 4 0.1 0 * nan 30", "D 1 1 24 4OO 100 4 0.1 0 * 30 30",
                                          "E 1 1 24 abc 100 4 0.1 0 * 30 30", "F 1 1 24 400 100 4 0.1 0 * 30 30"}));
  CGiBio().WriteTempFile();
  const std::string gibioBefore = folder.Read("GiBio.tmp");
  CBatchRun run;
  run.m_arrFiles = {"kids.dat"};
  ASSERT_EQ(run.ValidateInputs(), 1);
  ASSERT_EQ(run.RunBatch(), 1);
  const std::string text = folder.Read("Output/BatchRun.txt");
  const auto lines = SplitCrLf(text);
  const size_t first = FirstRecordLine(lines);
  ASSERT_EQ(lines.size(), first + 6 + 1);
  const char* const errors[] = {
      "      A 001 001  24    100.0      100.0    4.00         0.10      0.000   500.000  30.000    ---    ",
      "      B 001 001  24    100.0      100.0    4.00         0.10      0.000      ---  30.000    ---    ",
      "      C 001 001  24    100.0      100.0    4.00         0.10      0.000      ---  30.000    ---    ",
      // Letters O, not zeros: not read as 4, and not as 0 either.
      "      D 001 001  24      ---      100.0    4.00         0.10      0.000   30.000  30.000    ---    ",
      "      E 001 001  24      ---      100.0    4.00         0.10      0.000   30.000  30.000    ---    "};
  for (size_t k = 0; k < 5; ++k) EXPECT_EQ(lines[first + k], errors[k] + TextRecordErrorPred());
  const std::string ran = "      F 001 001  24    400.0      100.0    4.00         0.10      0.000   30.000  30.000    ---    ";
  EXPECT_EQ(lines[first + 5].substr(0, ran.size()), ran);
  EXPECT_NE(lines[first + 5].substr(ran.size()), TextRecordErrorPred());
  for (size_t k = first; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].find("nan"), std::string::npos);
    EXPECT_EQ(lines[k].find("inf"), std::string::npos);
  }
  EXPECT_EQ(folder.Read("GiBio.tmp"), gibioBefore);
  EXPECT_TRUE(folder.Services().Calls().empty());
}

// Plays the UI thread for the batch dialog until it ends or the limit passes.
bool PumpUntilEnded(FakeDialogWindow& w, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  return RunPostedUntil([&w] { return w.Ended(); }, limit);
}

TEST(BatchDialog, StartRunsTheWorkerAndEndsWithOk) {
  BatchFolder folder;
  folder.Write("Input/kids.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30", "B 1 1 36 200 200 4 0.1 0 1 30 30"}));
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope(factory);
  bool ended = false;
  size_t notesAtOpen = 0;
  factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
    notesAtOpen = folder.Services().Calls().size();
    EXPECT_FALSE(w.At(CBatchRun::IDC_STOP).enabled);
    EXPECT_TRUE(w.m_centred);
    EXPECT_EQ(w.At(CBatchRun::IDC_GSD).text, "1.6");
    EXPECT_EQ(w.At(CBatchRun::IDC_RESULTNAME).text, "BatchRun");
    w.At(CBatchRun::IDC_RESULTNAME).text = "Kids";
    w.Click(CBatchRun::IDC_START);
    EXPECT_FALSE(w.At(CBatchRun::IDC_START).enabled);
    EXPECT_FALSE(w.At(CBatchRun::IDCANCEL).enabled);
    EXPECT_TRUE(w.At(CBatchRun::IDC_STOP).enabled);
    w.Click(CBatchRun::IDCANCEL);  // ignored while the worker runs
    w.Click(CBatchRun::IDOK);      // likewise
    EXPECT_FALSE(w.Ended());
    ended = PumpUntilEnded(w);
    EXPECT_EQ(w.At(CBatchRun::IDC_FILE).text, "kids.dat : 1 of 1");
    EXPECT_EQ(w.At(CBatchRun::IDC_PERCENT).text, "0%  Completed");
    EXPECT_EQ(w.At(CBatchRun::IDC_PROGRESS).text, "0");
  });
  CBatchRun run;
  run.m_arrFiles = {"kids.dat"};
  EXPECT_EQ(run.DoModal(), CBatchRun::IDOK);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(run.HasThread());
  EXPECT_EQ(run.m_strResultName, "Kids");
  const auto lines = SplitCrLf(folder.Read("Output/Kids.txt"));
  EXPECT_EQ(lines.size(), FirstRecordLine(lines) + 2 + 1);
  // The dialog's own filling of the GSD edit brings its note, once, as it opens.
  const auto calls = folder.Services().Calls();
  EXPECT_EQ(notesAtOpen, 1u);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "Geometric Standard Deviation");
}

// A medium file the batch cannot read stops it before anything is written,
// and the read error is said once.
TEST(BatchDialog, AnUnreadableMediumFileIsReportedOnce) {
  const struct {
    const char* medium;
    const char* error;
  } cases[] = {
      {"Maternal", "I/O Error:\n\tUnable to Open/Read Maternal Data"},
      {"Air", "I/O Error:\n\tUnable to Read from Air Input File!"},
      {"Diet", "I/O Error: \n\tUnable Read from Diet Input File!"},
      {"Water", "I/O Error: Unable to Read from Water Input File!"},
      {"Soil", "I/O Error:\n\tUnable to Read Soil/Dust Data from File"},
      {"GiBio", "I/O Error:\n\tUnable to Read Input file for GiBio"},
      {"Other", "I/O Error:\n\tUnable to Read Alternate Source Data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medium);
    BatchFolder folder;
    folder.Write("Input/kids.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
    folder.Write(std::string("Input/") + c.medium + ".inp", ShippedDefault(c.medium) + " foo\r\n");
    plat::FakeWindowFactory factory;
    plat::ScopedWindowFactory scope(factory);
    factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
      w.Click(CBatchRun::IDC_START);
      EXPECT_TRUE(w.At(CBatchRun::IDC_START).enabled);  // nothing started
      w.Click(CBatchRun::IDCANCEL);
    });
    CBatchRun run;
    run.m_arrFiles = {"kids.dat"};
    EXPECT_EQ(run.DoModal(), CBatchRun::IDCANCEL);
    // After the GSD note of the dialog's opening, one box: the medium's text,
    // then the file and what is wrong with it.
    const std::vector<std::string> texts = folder.Services().MessageTexts();
    const std::string where = "\n\n" + folder.Path(std::string("Input/") + c.medium + ".inp") + "\nThe file holds more after its ";
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("The Geometric Standard Deviation (GSD)", 0), 0u);
    EXPECT_EQ(texts[1].substr(0, std::strlen(c.error) + where.size()), c.error + where);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Output/BatchRun.txt")));
  }
}

TEST(BatchDialog, CancelWhileIdleRunsNothing) {
  BatchFolder folder;
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope(factory);
  factory.QueueScript(CBatchRun::IDD, [](FakeDialogWindow& w) { w.Click(CBatchRun::IDCANCEL); });
  CBatchRun run;
  run.m_arrFiles = {"kids.dat"};
  EXPECT_EQ(run.DoModal(), CBatchRun::IDCANCEL);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Output/BatchRun.txt")));
}

// Services whose spreadsheet notice stays up until the test lets it go: the
// worker waits in it before its first record while the user presses Stop.
class HeldNotice : public plat::ScriptedServices {
public:
  int MessageBox(const std::string& text, const std::string& title, unsigned flags) override {
    const int answer = ScriptedServices::MessageBox(text, title, flags);
    if (text.rfind("You have chosen to write batch output to spreadsheet", 0) == 0) {
      up.set_value();
      EXPECT_EQ(released.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    }
    return answer;
  }
  std::promise<void> up, released;
};

// Stop pressed before the first record ends the batch after the twentieth
// record: the stop test comes after every twentieth record, not after each
// one, and not again before the second file is begun.
TEST(BatchDialog, StopEndsAfterTheTwentiethComputedRecord) {
  BatchFolder folder;
  HeldNotice services;
  plat::ScopedServices useServices(services);
  std::vector<std::string> records;
  for (int i = 0; i < 200; ++i) records.push_back("K" + std::to_string(i) + " 1 1 24 100 100 4 0.1 0 1 30 30");
  folder.Write("Input/many.dat", DatFile(records));
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope(factory);
  factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
    w.At(CBatchRun::IDC_SPREADSHEET).check = 1;
    w.Click(CBatchRun::IDC_SPREADSHEET);
    w.Click(CBatchRun::IDC_START);
    const bool noticeUp = services.up.get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(noticeUp);
    w.Click(CBatchRun::IDC_STOP);
    if (noticeUp) services.released.set_value();
    EXPECT_TRUE(PumpUntilEnded(w));
  });
  CBatchRun run;
  run.m_arrFiles = {"many.dat", "many.dat"};
  EXPECT_EQ(run.DoModal(), CBatchRun::IDOK);
  const auto texts = services.MessageTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Calculation Stopped!");
  const auto lines = SplitCrLf(folder.Read("Output/BatchRun.txt"));
  const size_t first = FirstRecordLine(lines);
  ASSERT_EQ(lines.size(), first + 20 + 1) << folder.Read("Output/BatchRun.txt");
  EXPECT_EQ(lines[first + 19].substr(0, 7), "    K19");
}

// A long file of record errors shows its progress as it goes, and Stop ends it.
TEST(BatchThreads, ProgressMovesAndStopEndsAFileOfRecordErrors) {
  BatchFolder folder;
  std::string bytes = DatFile({});
  for (int i = 0; i < 2000000; ++i) bytes += "E 1 1 0\r\n";
  folder.Write("Input/errors.dat", bytes);
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope(factory);
  std::string progress;
  bool ended = false;
  factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
    w.Click(CBatchRun::IDC_START);
    const std::string& bar = w.At(CBatchRun::IDC_PROGRESS).text;
    RunPostedUntil([&] { return w.Ended() || (!bar.empty() && bar != "0"); }, std::chrono::seconds(60));
    progress = bar;
    w.Click(CBatchRun::IDC_STOP);  // as the user sees it move
    ended = RunPostedUntil([&w] { return w.Ended(); }, std::chrono::seconds(60));
  });
  CBatchRun run;
  run.m_arrFiles = {"errors.dat"};
  run.m_nWorkers = 4;
  EXPECT_EQ(run.DoModal(), CBatchRun::IDOK);
  ASSERT_TRUE(ended);
  ASSERT_FALSE(progress.empty());
  EXPECT_GT(std::stoi(progress), 0);
  EXPECT_LT(std::stoi(progress), 100);
  EXPECT_EQ(folder.Services().MessageTexts().back(), "Calculation Stopped!");
  // Stopped well before the end of the file: the rows so far, each whole.
  const auto rows = SplitCrLf(folder.Read("Output/BatchRun.txt"));
  EXPECT_LT(rows.size(), 1900000u);
}

// Under a file-size limit a result that outgrows it is a failed write like a
// full disk: the batch says it could not run and the earlier results stay
// whole, with nothing left beside them. The batch runs in a child process
// with the limit set, as the program would under it.
TEST(BatchFiles, AFileSizeLimitIsAFailedWriteNotAnEnd) {
  BatchFolder folder;
  folder.Write("Output/BatchRun.txt", "earlier text");
  folder.Write("Output/BatchRun.tab", "earlier sheet");
  std::string bytes = DatFile({});
  for (int i = 0; i < 20000; ++i) bytes += "E" + std::to_string(i) + " 1 1 0 100 100 4 0.1 0 1 30 30\r\n";
  folder.Write("Input/big.dat", bytes);  // some 2.5 MB of rows, beyond the limit
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{1000000, 1000000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    plat::FailWritesBeyondFileSizeLimit();  // as the program's start does
    CBatchRun run;
    run.m_arrFiles = {"big.dat"};
    run.m_bSpreadsheetBox = 1;
    run.m_nWorkers = 2;
    const bool ran = run.ValidateInputs() && run.RunBatch();
    const auto texts = folder.Services().MessageTexts();
    const bool told = !texts.empty() && texts.back() == "Error: \n\tUnable to Run Batch Mode!";
    ::_exit(ran && told && !run.m_bResultsWritten ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the batch did not say it failed";
  EXPECT_EQ(folder.Read("Output/BatchRun.txt"), "earlier text");
  EXPECT_EQ(folder.Read("Output/BatchRun.tab"), "earlier sheet");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder.Path("Output")))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"BatchRun.tab", "BatchRun.txt"}));
}

// The rows of the text result after the first header, up to the file's end.
std::vector<std::string> RecordRows(const std::string& text) {
  const auto lines = SplitCrLf(text);
  std::vector<std::string> rows;
  for (size_t k = FirstRecordLine(lines); k < lines.size() && !lines[k].empty(); ++k) rows.push_back(lines[k]);
  return rows;
}

std::vector<std::string> RunRows(BatchFolder& folder, const std::string& bytes) {
  folder.Write("Input/f.dat", bytes);
  CBatchRun run;
  run.m_arrFiles = {"f.dat"};
  EXPECT_EQ(run.ValidateInputs(), 1);
  EXPECT_EQ(run.RunBatch(), 1);
  return RecordRows(folder.Read("Output/BatchRun.txt"));
}

// A batch file is read as its user wrote it: CR, LF or CR LF line ends; tabs
// between fields; a line too long to be a record is one record error and the
// next line is the next record.
TEST(BatchFile, ReadAsItsUserWroteIt) {
  BatchFolder folder;
  const std::string record = "A1 1 1 24 100 100 4 0.1 0 1 30 30";
  const std::vector<std::string> expected = RunRows(folder, DatFile({record, "B2 1 1 36 200 200 4 0.1 0 1 30 30"}));
  ASSERT_EQ(expected.size(), 2u);
  ASSERT_FALSE(expected[0].ends_with(TextRecordErrorPred()));

  // CR only: every record a row of its own, computed.
  std::vector<std::string> many;
  for (int i = 0; i < 100; ++i) many.push_back("K" + std::to_string(i) + " 1 1 24 100 100 4 0.1 0 1 30 30");
  std::string cr = "Batch input\rID FAM BLK AGE\r\r";
  for (const auto& r : many) cr += r + "\r";
  const auto crRows = RunRows(folder, cr);
  ASSERT_EQ(crRows.size(), 100u);
  for (const auto& row : crRows) EXPECT_EQ(row.substr(row.size() - 20), expected[0].substr(expected[0].size() - 20));

  // Tabs separate fields, in the ID's place too.
  const auto tabRows = RunRows(folder, DatFile({"A1\t1 1\t24 100\t\t100 4 0.1 0 1 30 30", "B2 1 1 36 200 200 4 0.1 0 1 30 30"}));
  EXPECT_EQ(tabRows, expected);

  // A 1 MB line: one record error, then the next line's record.
  const std::string overlong = record + std::string(1 << 20, ' ') + "9";
  const auto longRows = RunRows(folder, DatFile({overlong, "B2 1 1 36 200 200 4 0.1 0 1 30 30"}));
  ASSERT_EQ(longRows.size(), 2u);
  EXPECT_TRUE(longRows[0].ends_with(TextRecordErrorPred())) << longRows[0];
  EXPECT_EQ(longRows[0].substr(0, 20), expected[0].substr(0, 20));
  EXPECT_EQ(longRows[1], expected[1]);
  EXPECT_TRUE(folder.Services().Calls().empty());
}

// The records run on several threads; the results are byte for byte those of
// one thread, in record order, with the same messages.
TEST(BatchThreads, ResultsAreTheSameOnAnyNumberOfThreads) {
  BatchFolder folder;
  std::vector<std::string> records;
  for (int i = 0; i < 300; ++i) {
    const int age = 1 + (i * 7) % 84;
    std::string r = "K" + std::to_string(i) + " " + std::to_string(i % 5) + " 1 " + std::to_string(age) + " " +
                    std::to_string(50 + (i * 37) % 3000) + " " + (i % 3 ? std::to_string(80 + (i * 53) % 5000) : "*");
    r += i % 4 ? " 4.5" : " *";
    r += i % 5 ? " 0.12" : " *";
    r += i % 6 ? " 0.5" : " *";
    r += " 3.1";
    r += i % 7 ? " 35.5" : " *";
    r += i % 8 ? " 41.25" : " *";
    if (i % 29 == 0) r = "E" + std::to_string(i) + " 1 1 85 100 100";  // a record error
    if (i % 31 == 0) r = "M" + std::to_string(i) + " 1 1 24 100 100 1e38 0.1 0 1 30 30";  // the model fails
    if (i % 37 == 0) r = "H" + std::to_string(i) + " 1 1 24 9000 25000 4 0.1 0 1 30 30";  // above 30
    records.push_back(r);
  }
  folder.Write("Input/k.dat", DatFile(records));
  std::string text[3], sheet[3];
  std::vector<std::string> messages[3];
  const int threads[3] = {1, 3, 8};
  for (int t = 0; t < 3; ++t) {
    CBatchRun run;
    run.m_arrFiles = {"k.dat", "k.dat"};
    run.m_bSpreadsheetBox = 1;
    run.m_nWorkers = threads[t];
    ASSERT_EQ(run.ValidateInputs(), 1);
    ASSERT_EQ(run.RunBatch(), 1);
    EXPECT_TRUE(run.m_bResultsWritten);
    text[t] = folder.Read("Output/BatchRun.txt");
    sheet[t] = folder.Read("Output/BatchRun.tab");
    messages[t] = folder.Services().MessageTexts();
    folder.Services().Clear();
  }
  EXPECT_EQ(RecordRows(text[0]).size(), 300u);
  EXPECT_EQ(messages[0].size(), 2u);  // the spreadsheet notice and the model's error, once
  for (int t = 1; t < 3; ++t) {
    EXPECT_TRUE(text[t] == text[0]) << threads[t] << " threads";
    EXPECT_TRUE(sheet[t] == sheet[0]) << threads[t] << " threads";
    EXPECT_EQ(messages[t], messages[0]);
  }
}

}  // namespace
