// The batch run on the shipped default inputs: the input check, the worker's
// files and messages (run directly and on its thread), Stop, and the dialog's
// states through a scripted window. Every wait is bounded.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/runmode.h"
#include "inputs/gibio.h"
#include "platform/core/fakewindow.h"
#include "runs/batchrun.h"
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
      {1.6, 5, "../escape", "The result file name may not contain a folder (\"/\", \"\\\" or \"..\").\n\n"
                            "Please enter a plain file name.", "File Name"},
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
  // The absorption the records set is put back after every record.
  EXPECT_EQ(folder.Read("GiBio.tmp"), gibioBefore);
  EXPECT_TRUE(folder.Services().Calls().empty());

  BatchMessage m;
  ASSERT_TRUE(run.m_posted.Take(m));
  EXPECT_EQ(m.message, CBatchRun::WM_BATCH_PROGRESS);
  EXPECT_EQ(m.wParam, 0);
  EXPECT_EQ(m.lParam, 0);
  ASSERT_TRUE(run.m_posted.Take(m));  // four records: no further progress
  EXPECT_EQ(m.message, CBatchRun::ID_BATCH_END);
  EXPECT_FALSE(run.m_posted.Take(m));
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

  // Site risk assessment with a changed GSD: a cancelled comment ends before the header.
  BatchFolder risk;
  risk.Write("Input/a.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30"}));
  g_nRunMode = kRunModeSiteRisk;
  CBatchRun changed;
  changed.m_arrFiles = {"a.dat"};
  changed.m_dGsd = 1.7;
  ASSERT_EQ(changed.ValidateInputs(), 1);
  ASSERT_EQ(changed.RunBatch(), 1);
  EXPECT_EQ(risk.Read("Output/BatchRun.txt"), "");
}

const char kBatchError[] = "Error: \n\tUnable to Run Batch Mode!";

// A record's absorption reaches the model only through the GI working file:
// when that file cannot be written (at once, or part-way) the record is not
// run on the old values, the file keeps them whole, and the batch stops.
TEST(BatchGiFile, ARecordWhoseAbsorptionCannotBeWrittenIsNotRunOnTheOldValues) {
  for (long long bytes : {0LL, 10LL}) {
    SCOPED_TRACE(bytes);
    BatchFolder folder;
    folder.Write("Input/kids.dat", DatFile({"A 1 1 24 1000 1000 4 0.1 0 * 90 90", "B 1 1 24 1000 1000 4 0.1 0 * * *"}));
    CGiBio().WriteTempFile();
    const std::string gibioBefore = folder.Read("GiBio.tmp");
    CBatchRun run;
    run.m_arrFiles = {"kids.dat"};
    ASSERT_EQ(run.ValidateInputs(), 1);
    {
      ScopedWriteFailure fault(bytes, "GiBio.tmp");
      ASSERT_EQ(run.RunBatch(), 1);
    }
    EXPECT_EQ(folder.Read("GiBio.tmp"), gibioBefore);
    const auto lines = SplitCrLf(folder.Read("Output/BatchRun.txt"));
    const size_t first = FirstRecordLine(lines);
    ASSERT_EQ(lines.size(), first + 1 + 1);  // the record that failed, then the end
    EXPECT_EQ(lines[first],
              "      A 001 001  24   1000.0     1000.0    4.00         0.10      0.000   90.000  90.000    ---    "
              "    ---     ");
    EXPECT_EQ(folder.Services().MessageTexts(),
              (std::vector<std::string>{"Output file for GiBio cannot be opened", kBatchError}));
    EXPECT_TRUE(run.m_bResultsWritten);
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
  EXPECT_EQ(texts.front(), "I/O Error: \n\tUnable Read from Diet Input File!");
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
                                          "C 1 1 24 100 100 4 0.1 0 * nan 30"}));
  CGiBio().WriteTempFile();
  const std::string gibioBefore = folder.Read("GiBio.tmp");
  CBatchRun run;
  run.m_arrFiles = {"kids.dat"};
  ASSERT_EQ(run.ValidateInputs(), 1);
  ASSERT_EQ(run.RunBatch(), 1);
  const std::string text = folder.Read("Output/BatchRun.txt");
  const auto lines = SplitCrLf(text);
  const size_t first = FirstRecordLine(lines);
  ASSERT_EQ(lines.size(), first + 3 + 1);
  EXPECT_EQ(lines[first],
            "      A 001 001  24    100.0      100.0    4.00         0.10      0.000   500.000  30.000    ---    "
            "    ---     ");
  EXPECT_EQ(lines[first + 1],
            "      B 001 001  24    100.0      100.0    4.00         0.10      0.000      ---  30.000    ---    "
            "    ---     ");
  const std::string ran = "      C 001 001  24    100.0      100.0    4.00         0.10      0.000    0.000  30.000    ---    ";
  EXPECT_EQ(lines[first + 2].substr(0, ran.size()), ran);
  EXPECT_NE(lines[first + 2].substr(ran.size()), TextRecordErrorPred());
  for (size_t k = first; k < lines.size(); ++k) {
    EXPECT_EQ(lines[k].find("nan"), std::string::npos);
    EXPECT_EQ(lines[k].find("inf"), std::string::npos);
  }
  EXPECT_EQ(folder.Read("GiBio.tmp"), gibioBefore);
  EXPECT_TRUE(folder.Services().Calls().empty());
}

// Plays the user on the batch dialog: takes the posted messages as the
// window's timer would, until the dialog ends or the limit passes.
bool PumpUntilEnded(FakeDialogWindow& w, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!w.Ended() && std::chrono::steady_clock::now() < end) {
    w.Click(CBatchRun::IDC_POSTED);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return w.Ended();
}

TEST(BatchDialog, StartRunsTheWorkerAndEndsWithOk) {
  BatchFolder folder;
  folder.Write("Input/kids.dat", DatFile({"A 1 1 24 100 100 4 0.1 0 1 30 30", "B 1 1 36 200 200 4 0.1 0 1 30 30"}));
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope(factory);
  bool ended = false;
  factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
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
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);  // the GSD note as the dialog opens, nothing else
  EXPECT_EQ(calls[0].title, "Geometric Standard Deviation");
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

TEST(BatchDialog, StopEndsAfterTheTwentiethComputedRecord) {
  BatchFolder folder;
  std::vector<std::string> records;
  for (int i = 0; i < 200; ++i) records.push_back("K" + std::to_string(i) + " 1 1 24 100 100 4 0.1 0 1 30 30");
  folder.Write("Input/many.dat", DatFile(records));
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope(factory);
  factory.QueueScript(CBatchRun::IDD, [&](FakeDialogWindow& w) {
    w.Click(CBatchRun::IDC_START);
    w.Click(CBatchRun::IDC_STOP);
    EXPECT_TRUE(PumpUntilEnded(w));
  });
  CBatchRun run;
  run.m_arrFiles = {"many.dat", "many.dat"};
  EXPECT_EQ(run.DoModal(), CBatchRun::IDOK);
  const auto texts = folder.Services().MessageTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "Calculation Stopped!");
  const auto lines = SplitCrLf(folder.Read("Output/BatchRun.txt"));
  if (!lines.empty() && lines.size() > 1) {  // stopped before the first file leaves an empty result
    const size_t first = FirstRecordLine(lines);
    EXPECT_EQ(lines.size(), first + 20 + 1);
  }
}

}  // namespace
