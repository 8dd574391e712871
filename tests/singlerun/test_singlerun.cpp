// The single run without a screen: its three result files against hand-laid
// golden files, the high-blood-lead warning, the result-name and time-step
// checks, failed writes, and the result choice.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "inputs/inputset.h"
#include "inputs/runinputs.h"
#include "platform/core/cp1252.h"
#include "tests/support/fakewindow.h"
#include "platform/core/filemove.h"
#include "runs/resultcommon.h"
#include "runs/runmodel.h"
#include "runs/runmodelbeginner.h"
#include "runs/runsteps.h"
#include "tests/singlerun/singlerun_fixture.h"
#include "tests/support/folderfiles.h"
#include "tests/support/smallfilesystem.h"
#include "tests/support/writefault.h"

namespace {

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  lines.push_back(bytes.substr(start));  // what follows the last line end
  return lines;
}

// The first line that differs, for a readable failure of a byte comparison.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
  const auto a = SplitCrLf(actual), e = SplitCrLf(expected);
  for (size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<none>", y = i < e.size() ? e[i] : "<none>";
    if (x != y) return "line " + std::to_string(i + 1) + "\n  actual:   [" + x + "]\n  expected: [" + y + "]";
  }
  return "same lines, different bytes";
}

#define EXPECT_SAME_BYTES(actual, expected) \
  EXPECT_TRUE((actual) == (expected)) << FirstDifference(actual, expected)

TEST(SingleRunFiles, DefaultInputsGiveTheGoldenFiles) {
  RunFolder folder;
  CRunModel run;
  run.m_bSpreadsheet = 1;
  ASSERT_EQ(run.RunAndWrite(), 1);

  EXPECT_SAME_BYTES(folder.Read("Output/RunModel.txt"), Golden("RunModel.txt"));
  EXPECT_SAME_BYTES(folder.Read("Output/RunModel.tab"), Golden("RunModel.tab"));
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{g_szSpreadsheetNotice});

  // Writing the text a second time gives the same bytes.
  ASSERT_EQ(run.WriteTextResult(), 1);
  EXPECT_SAME_BYTES(folder.Read("Output/RunModel.txt"), Golden("RunModel.txt"));
}

// The graph file's numbers are "%g" texts of float32 results whose sixth digit
// depends on rounding the independent recalculation need not follow step by
// step, so the layout is compared exactly and the values with a tolerance.
TEST(SingleRunFiles, GraphFileHasTheCodeYearlyAndMonthlyValues) {
  RunFolder folder;
  CRunModel run;
  ASSERT_EQ(run.RunAndWrite(), 1);
  const auto actual = SplitCrLf(folder.Read("Output/RunModel.grf"));
  const auto expected = SplitCrLf(Golden("RunModel.grf"));
  ASSERT_EQ(expected.size(), 94u);  // 93 lines and nothing after the last line end
  ASSERT_EQ(actual.size(), 94u);
  EXPECT_EQ(actual[0], "1");
  EXPECT_EQ(actual[93], "");
  for (size_t i = 1; i < 93; ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + actual[i]);
    char* end = nullptr;
    const double value = std::strtod(actual[i].c_str(), &end);
    EXPECT_EQ(*end, '\0');
    EXPECT_EQ(actual[i].find_first_of(" \t"), std::string::npos);
    // at most six significant digits
    EXPECT_LE(std::count_if(actual[i].begin(), actual[i].end(), ::isdigit), 6);
    EXPECT_NEAR(value, std::stod(expected[i]), 2e-4 * std::stod(expected[i]));
  }
  // Spot checks of the yearly values against the recalculation: 3.0003, 3.4149, 1.9284 µg/dL.
  EXPECT_NEAR(std::stod(actual[1]), 3.0003, 5e-4);
  EXPECT_NEAR(std::stod(actual[2]), 3.4149, 5e-4);
  EXPECT_NEAR(std::stod(actual[7]), 1.9284, 5e-4);
  EXPECT_EQ(actual[8], "0.85");  // month 0: 0.85 of the maternal 1 µg/dL
}

// The blocks that only some inputs bring, on the shipped defaults with one
// option changed; the texts are CR LF as written.
TEST(SingleRunFiles, OptionalBlocksFollowTheOptions) {
  const std::string altWater = Lines(2, {"1", "4", "4", "1", "10", "0.5", "0.15", "0.2", "0.5", "0.52", "0.53",
                                         "0.55", "0.58", "0.59"});
  std::string msa = ShippedDefault("Soil");
  msa.replace(msa.find("\r\n\r\n\r\n0"), 7, "\r\n\r\n\r\n2");  // dust option 2
  struct Case {
    const char* file;
    std::string bytes;
    std::vector<std::string> text, notText, sheet;
  } cases[] = {
      {"Water.tmp", altWater,
       {"\r\n     Alternate Water Values Used\r\n     Values:", " \xB5g/L\r\n     ****** Soil & Dust ******"},
       {"Drinking Water Concentration"},
       {"Drinking Water Concentration:\t4.000 \xB5g Pb/L\r\n", "\r\nAlternative Water Values\r\n"}},
      {"Soil.tmp", msa,
       {"\r\n     Multiple Source Analysis Used", "sources? No\r\n\r\n     Month "},
       {"Household dust concentration"},
       {"\r\n\r\nMultiple Source Analysis Used", "sources?\tNoAge\tSoil"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    RunFolder folder;
    folder.Write(c.file, c.bytes);
    CRunModel run;
    run.m_bSpreadsheet = 1;
    ASSERT_EQ(run.RunAndWrite(), 1);
    const std::string text = folder.Read("Output/RunModel.txt"), sheet = folder.Read("Output/RunModel.tab");
    for (const auto& t : c.text) EXPECT_NE(text.find(t), std::string::npos) << t;
    for (const auto& t : c.notText) EXPECT_EQ(text.find(t), std::string::npos) << t;
    for (const auto& t : c.sheet) EXPECT_NE(sheet.find(t), std::string::npos) << t;
  }
}

// Both results print the average of the multiple source analysis the run
// used, read from the soil/dust working file without its dialog being opened.
TEST(SingleRunFiles, BothResultsPrintTheRunsMultipleSourceAverage) {
  RunFolder folder;
  folder.Write("Soil.tmp", MsaSoilFile());
  CRunModel run;
  run.m_bSpreadsheet = 1;
  ASSERT_EQ(run.RunAndWrite(), 1);
  EXPECT_EQ(ValuesAfter(folder.Read("Output/RunModel.txt"), "Average multiple source concentration: "),
            std::vector<std::string>{"564.580"});
  EXPECT_EQ(ValuesAfter(folder.Read("Output/RunModel.tab"), "Average multiple source concentration:\t"),
            std::vector<std::string>{"564.580"});
}

TEST(SingleRunFiles, OverlongNumbersAreWrittenAsError) {
  RunFolder folder;
  CRunModel run;
  ASSERT_EQ(run.RunAndWrite(), 1);
  run.m_fYearlyUptake[0][0] = 1e38f;  // "%.3f" would be 43 characters
  ASSERT_EQ(run.WriteTextResult(), 1);
  ASSERT_EQ(run.WriteSpreadsheetFile(), 1);
  EXPECT_NE(folder.Read("Output/RunModel.txt").find("\r\n       6-12         ERROR"), std::string::npos);
  EXPECT_NE(folder.Read("Output/RunModel.tab").find("\r\n6-12\tERROR\t"), std::string::npos);
}

// A model state with every yearly blood lead at one value, written directly.
void SetYearlyPbB(CRunModel& run, float last) {
  for (int y = 0; y < kYears; ++y) run.m_fYearlyPbB[y] = 2.0f;
  run.m_fYearlyPbB[kYears - 1] = last;
}

std::string IndentedBlock() {
  const auto& l = AppValues().m_szHighPbBWarning;
  std::string s = "\r\n\r\n     ";
  for (int i = 0; i < 5; ++i) s += std::string(l[i]) + "\r\n     ";
  return s + "\r\n\r\n     ";
}

std::string PlainBlock() {
  const auto& l = AppValues().m_szHighPbBWarning;
  std::string s = "\r\n\r\n";
  for (int i = 0; i < 5; ++i) s += std::string(l[i]) + "\r\n";
  return s + "\r\n\r\n";
}

TEST(HighPbBWarning, OnlyAboveThirtyIndentedInTextPlainInSpreadsheet) {
  struct Case {
    float pbb;
    const char* printed;
    bool warned;
  } cases[] = {
      {30.0f, "30.0", false},
      {std::nextafter(30.0f, 31.0f), "30.0", true},  // stored value decides, not its text
      {29.96f, "30.0", false},
      {45.25f, "45.2", true},
  };
  ASSERT_EQ(std::string(AppValues().m_szHighPbBWarning[0]).rfind("Environmental exposures", 0), 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pbb);
    RunFolder folder;
    CRunModel run;
    ASSERT_EQ(LoadInputs(run, 0), 1);
    SetYearlyPbB(run, c.pbb);
    ASSERT_EQ(run.WriteTextResult(), 1);
    ASSERT_EQ(run.WriteSpreadsheetFile(), 1);
    const std::string text = folder.Read("Output/RunModel.txt");
    const std::string sheet = folder.Read("Output/RunModel.tab");
    const std::string textEnd = std::string(c.printed) + (c.warned ? IndentedBlock() : "") + "\r\n\r\n";
    const std::string sheetEnd = std::string("\t") + c.printed + (c.warned ? PlainBlock() : "");
    EXPECT_TRUE(text.ends_with(textEnd)) << text.substr(text.size() - 200);
    EXPECT_TRUE(sheet.ends_with(sheetEnd)) << sheet.substr(sheet.size() - 200);
    const size_t blocks = text.find(AppValues().m_szHighPbBWarning[2]) != std::string::npos;
    EXPECT_EQ(blocks, c.warned ? 1u : 0u);
  }
}

TEST(HighPbBWarning, SharedPiecesLayOutTheBlockAndTheLimit) {
  const float atLimit[3] = {1, 30, 2};
  const float above[3] = {1, 30.01f, 2};
  EXPECT_FALSE(AnyHighPbB(atLimit, 3));
  EXPECT_TRUE(AnyHighPbB(above, 3));
  EXPECT_FALSE(AnyHighPbB(above, 1));  // only the values reported count
  for (bool indented : {false, true}) {
    std::ostringstream out;
    WriteHighPbBWarning(out, indented);
    std::string crlf;
    for (char ch : out.str()) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(crlf, indented ? IndentedBlock() : PlainBlock());
  }
}

TEST(ResultName, LengthEmptyAndFolderChecks) {
  const std::string refusedPath =
      "The result file name may not contain a folder (\"/\" or \"\\\") nor be \".\" or \"..\".\n\nPlease enter a plain "
      "file name.";
  struct Case {
    std::string name;
    int accepted;
    std::string message;
  } cases[] = {
      {std::string(128, 'a'), 1, ""},
      {std::string(129, 'a'), 0, "File name is too long"},
      {"", 0, "Please enter the result file name"},
      {"RunModel", 1, ""},
      {"a.b c", 1, ""},
      {"../evil", 0, refusedPath},
      {"sub/x", 0, refusedPath},
      {"sub\\x", 0, refusedPath},
      {"..", 0, refusedPath},
      {".", 0, refusedPath},
      {"/tmp/x", 0, refusedPath},
      {"a/..", 0, refusedPath},
      // Dots alone never leave the Output folder: the name is used as typed.
      {"a..b", 1, ""},
      {"x..", 1, ""},
      {"..x", 1, ""},
      {"...", 1, ""},
      {".hidden", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    CRunModel run;
    run.m_strResultName = c.name;
    EXPECT_EQ(run.CheckResultFileName(), c.accepted);
    EXPECT_EQ(g_strMessage, c.message);
    EXPECT_TRUE(folder.Services().MessageTexts().empty());  // the check shows nothing
  }
}

TEST(ResultName, AFailingMediumLeavesItsOwnText) {
  RunFolder folder;
  folder.Write("Maternal.tmp", "-1");
  CRunModel run;
  EXPECT_EQ(run.CheckResultFileName(), 0);
  EXPECT_FALSE(g_strMessage.empty());
}

TEST(TimeStep, LabelsMapToCodesAndOnlyCodeOneClearsTheChange) {
  RunFolder folder;
  for (int code = 1; code <= kTimeStepCodes; ++code) {
    CRunModel run;
    run.m_strTimeStep = g_szTimeStepLabels[code - 1];
    run.m_bChanged = 1;
    EXPECT_EQ(run.ReadTimeStep(), 1);
    EXPECT_EQ(run.m_nTimeStep, code);
    EXPECT_EQ(run.m_bChanged, code == 1 ? 0 : 1);
  }
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
  for (const char* label : {"1 - Every 4 Hours (6 times a day)", "1 - every 4 Hours (6 times a day).",
                            "1 -  Every 4 Hours (6 times a day).", ""}) {
    SCOPED_TRACE(label);
    folder.Services().Clear();
    CRunModel run;
    run.m_strTimeStep = label;
    run.m_nTimeStep = 5;
    EXPECT_EQ(run.ReadTimeStep(), 0);
    EXPECT_EQ(run.m_nTimeStep, 5);
    EXPECT_EQ(folder.Services().MessageTexts(),
              std::vector<std::string>{"No/Wrong time step has been specified!"});
  }
}

// OnRun played by a fake window: the script fills the hidden list as the
// template does, picks an entry, names the result and presses Run.
struct FakeRun {
  explicit FakeRun(RunFolder& f) : folder(f) {}
  int Run(const std::string& name, int timeStepIndex, bool spreadsheet = false) {
    factory.QueueScript(CRunModel::IDD, [&, name, timeStepIndex, spreadsheet](plat::FakeDialogWindow& w) {
      auto& list = w.At(CRunModel::IDC_TIMESTEP);
      list.items.assign(g_szTimeStepLabels, g_szTimeStepLabels + 10);
      list.sel = timeStepIndex;
      w.Type(CRunModel::IDC_RESULTNAME, name);
      w.At(CRunModel::IDC_SPREADSHEET).check = spreadsheet;
      w.Click(CRunModel::IDC_RUN);
      stayedOpen = !w.Ended();
    });
    CRunModel run;
    return run.DoModal();
  }
  RunFolder& folder;
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope{factory};
  bool stayedOpen = false;
};

int Prompts(RunFolder& folder) {
  int n = 0;
  for (const auto& call : folder.Services().Calls()) n += call.kind == "PromptComment";
  return n;
}

TEST(RunDialog, CommentAskedOnlyOffCodeOneInSiteRiskAssessment) {
  struct Case {
    int mode;
    int listIndex;
    int prompts;
  } cases[] = {{kRunModeSiteRisk, 0, 0}, {kRunModeSiteRisk, 1, 1}, {kRunModeSiteRisk, 9, 1},
               {kRunModeResearch, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.listIndex));
    RunFolder folder;
    g_nRunMode = c.mode;
    folder.Services().QueueCommentAnswer("coarser step for a quick look");
    FakeRun fake(folder);
    EXPECT_EQ(fake.Run("RunModel", c.listIndex), CDialog::IDOK);
    EXPECT_EQ(Prompts(folder), c.prompts);
    if (c.prompts) {
      EXPECT_NE(folder.Read("comment.tmp").find("# Run the Model"), std::string::npos);
    }
  }
}

TEST(RunDialog, TimeStepHelpExplainsDraftResults) {
  // No button of the layout reaches it; the handler still answers its id.
  RunFolder folder;
  FakeRun fake(folder);
  fake.factory.QueueScript(CRunModel::IDD, [](plat::FakeDialogWindow& w) { w.Click(CRunModel::IDC_TIMESTEP_INFO); });
  CRunModel().DoModal();
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "Select Timesteps");
  EXPECT_EQ(calls[0].text,
            "Results of model runs using timesteps greater than\nevery 3 Hours (8 times a day) will be considered\n"
            "draft. To change the time steps, select from the list box.\n\nTo run the model, click <Run>.");
}

TEST(RunDialog, BloodLeadBeyondTheModelWritesNothingAndStaysOpen) {
  // Inputs with no upper bound pass the input check; the model cannot follow.
  const struct {
    const char* file;
    std::string bytes;
    int listIndex;
  } cases[] = {{"Maternal.tmp", "\r\n\r\n3e38\r\n", 0},
               {"Water.tmp", "\r\n\r\n0\r\n4\r\n4\r\n1\r\n10\r\n0.5\r\n0.15\r\n1e38\r\n0.5\r\n0.52\r\n"
                             "0.53\r\n0.55\r\n0.58\r\n0.59\r\n", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    RunFolder folder;
    folder.Write(c.file, c.bytes);
    FakeRun fake(folder);
    EXPECT_EQ(fake.Run("RunModel", c.listIndex), CDialog::IDCANCEL);
    EXPECT_TRUE(fake.stayedOpen);
    const auto calls = folder.Services().Calls();
    // The model's message alone: nothing was written, the folder is fine.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Model Error");
    EXPECT_EQ(calls[0].text.rfind("The model cannot compute blood lead for these inputs:\n", 0), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("Output")));
  }
}

TEST(RunDialog, CancelledCommentWritesNothingAndStaysOpen) {
  RunFolder folder;
  g_nRunMode = kRunModeSiteRisk;
  folder.Services().QueueCommentAnswer(std::nullopt);
  FakeRun fake(folder);
  EXPECT_EQ(fake.Run("RunModel", 1), CDialog::IDCANCEL);
  EXPECT_TRUE(fake.stayedOpen);
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Output/RunModel.grf")));
}

TEST(RunDialog, ACommentFileThatCannotBeOpenedSaysWhyNothingRan) {
  RunFolder folder;
  g_nRunMode = kRunModeSiteRisk;
  std::filesystem::create_directory(folder.Path("comment.tmp"));
  FakeRun fake(folder);
  EXPECT_EQ(fake.Run("RunModel", 1), CDialog::IDCANCEL);
  EXPECT_TRUE(fake.stayedOpen);
  EXPECT_EQ(Prompts(folder), 0);
  EXPECT_EQ(folder.Services().MessageTexts(),
            std::vector<std::string>{"I/O Error: Unable to Open the Comment File!\n\n" + folder.Path("comment.tmp") +
                                     "\n\nWithout its comment, \"Run the Model\" does not go on."});
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path("Output")));
}

TEST(RunDialog, RefusedNamesShowTheEntryErrorAndWriteNothing) {
  for (const std::string& name : {std::string(129, 'n'), std::string(), std::string("../evil"),
                                 std::string("..\\evil"), std::string("."), std::string("..")}) {
    SCOPED_TRACE(name);
    RunFolder folder;
    FakeRun fake(folder);
    EXPECT_EQ(fake.Run(name, 0), CDialog::IDCANCEL);
    EXPECT_TRUE(fake.stayedOpen);
    const auto calls = folder.Services().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Data Entry Error for Single Run");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("evil.txt")));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("Output")));
  }
}

// A name with dots that is no folder is taken as typed, its files in Output.
TEST(RunDialog, ANameWithDotsIsUsedAsTyped) {
  for (const std::string name : {"a..b", "..x"}) {
    SCOPED_TRACE(name);
    RunFolder folder;
    FakeRun fake(folder);
    EXPECT_EQ(fake.Run(name, 0, true), CDialog::IDOK);
    EXPECT_EQ(FolderEntries(folder.Path("Output")),
              (std::vector<std::string>{name + ".grf", name + ".tab", name + ".txt"}));
    EXPECT_SAME_BYTES(folder.Read("Output/" + name + ".txt"), Golden("RunModel.txt"));
  }
}

TEST(RunDialog, SpreadsheetNoticeOnlyWhenTicked) {
  for (bool ticked : {false, true}) {
    RunFolder folder;
    FakeRun fake(folder);
    EXPECT_EQ(fake.Run("Ticked", 0, ticked), CDialog::IDOK);
    EXPECT_EQ(std::filesystem::exists(folder.Path("Output/Ticked.tab")), ticked);
    EXPECT_EQ(folder.Services().MessageTexts(),
              ticked ? std::vector<std::string>{g_szSpreadsheetNotice} : std::vector<std::string>{});
  }
}

// Each of the three files on a full device: the run fails with the I/O message.
TEST(RunDialog, AFailedWriteOfAnyFileFailsTheRun) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* extension : {".grf", ".txt", ".tab"}) {
    SCOPED_TRACE(extension);
    RunFolder folder;
    std::filesystem::create_symlink("/dev/full", folder.Path(std::string("Output/RunModel") + extension));
    FakeRun fake(folder);
    EXPECT_EQ(fake.Run("RunModel", 0, true), CDialog::IDCANCEL);
    EXPECT_TRUE(fake.stayedOpen);
    const auto texts = folder.Services().MessageTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), kIoError(AppValues().m_strOutputDir));
    for (const auto& t : texts) EXPECT_NE(t, g_szSpreadsheetNotice);
  }
}

// A program folder and a result name with accented and CJK characters, as the
// dialog takes them: the files land under those names with the golden
// bytes, and a message naming the folder shows it as it is.
TEST(SingleRunFiles, AnyCharactersInTheFolderAndResultNamesReachTheFileSystem) {
  const char* const names[] = {"R\xC3\xA9sultat \xC3\xBC", "\xE7\xB5\x90\xE6\x9E\x9C \xE6\x97\xA5\xE6\x9C\xAC"};
  for (const std::string name : names) {
    SCOPED_TRACE(name);
    RunFolder folder("vardo " + name);
    FakeRun fake(folder);
    fake.Run(plat::Utf8ToCp1252(name), 0, true);
    EXPECT_SAME_BYTES(folder.Read("Output/" + name + ".txt"), Golden("RunModel.txt"));
    EXPECT_SAME_BYTES(folder.Read("Output/" + name + ".tab"), Golden("RunModel.tab"));
    EXPECT_SAME_BYTES(folder.Read("Output/" + name + ".grf"), Golden("RunModel.grf"));
    EXPECT_EQ(FolderFiles(folder.Path("Output")).size(), 3u);

    std::filesystem::remove_all(folder.Path("Output"));
    folder.Write("Output", "a file in the folder's place");
    folder.Services().Clear();
    FakeRun failing(folder);
    EXPECT_EQ(failing.Run(plat::Utf8ToCp1252(name), 0, true), CDialog::IDCANCEL);
    ASSERT_FALSE(folder.Services().MessageTexts().empty());
    EXPECT_EQ(plat::Cp1252ToUtf8(folder.Services().MessageTexts().back()),
              kIoError(folder.Path("Output/")) + "\n\nThe file\n '" + folder.Path("Output/" + name + ".grf") +
                  "'\ncould not be written (Not a directory).");
  }
}

namespace {

// The results of an earlier run, as the Output folder holds them.
void WriteEarlierResults(RunFolder& folder) {
  folder.Write("Output/RunModel.grf", "1\r\n3.5\r\n");
  folder.Write("Output/RunModel.txt", "earlier text result\r\n");
  folder.Write("Output/RunModel.tab", "earlier\tspreadsheet\r\n");
}

}  // namespace

// A run that fails at any of its files (a write lost at its start or part-way,
// or a folder where the file should be) leaves every earlier result as it was
// and no temporary file behind.
TEST(SingleRunFiles, AFailureAtAnyFileLeavesEveryEarlierResult) {
  struct Case {
    const char* file;
    long long bytesBeforeFault;  // -1: a folder stands in the file's place
  } cases[] = {
      {"RunModel.grf", 0}, {"RunModel.grf", 400},  {"RunModel.grf", -1},
      {"RunModel.txt", 0}, {"RunModel.txt", 2400}, {"RunModel.txt", -1},
      {"RunModel.tab", 0}, {"RunModel.tab", 1100}, {"RunModel.tab", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.bytesBeforeFault));
    RunFolder folder;
    WriteEarlierResults(folder);
    const std::string path = folder.Path(std::string("Output/") + c.file);
    if (c.bytesBeforeFault < 0) {
      std::filesystem::remove(path);
      std::filesystem::create_directory(path);
    }
    const auto before = FolderFiles(folder.Path("Output"));
    CRunModel run;
    run.m_bSpreadsheet = 1;
    {
      ScopedWriteFailure fault(c.bytesBeforeFault, c.file);
      EXPECT_EQ(run.RunAndWrite(), 0);
    }
    EXPECT_EQ(ChangedEntries(before, FolderFiles(folder.Path("Output"))), std::vector<std::string>{});
    for (const auto& t : folder.Services().MessageTexts()) EXPECT_NE(t, g_szSpreadsheetNotice);
  }
}

// A run over earlier results replaces all three with its own bytes.
TEST(SingleRunFiles, ARunOverEarlierResultsGivesTheGoldenFiles) {
  RunFolder folder;
  WriteEarlierResults(folder);
  CRunModel run;
  run.m_bSpreadsheet = 1;
  ASSERT_EQ(run.RunAndWrite(), 1);
  EXPECT_SAME_BYTES(folder.Read("Output/RunModel.txt"), Golden("RunModel.txt"));
  EXPECT_SAME_BYTES(folder.Read("Output/RunModel.tab"), Golden("RunModel.tab"));
  EXPECT_SAME_BYTES(folder.Read("Output/RunModel.grf"), Golden("RunModel.grf"));
  EXPECT_EQ(FolderFiles(folder.Path("Output")).size(), 3u);
}

// A run that writes no spreadsheet takes the earlier one of its name away
// with the rest of its set, so a text and a spreadsheet of one name never
// show different inputs; a run that fails keeps both, and no other result in
// the Output folder is touched.
TEST(SingleRunFiles, ARunWithoutASpreadsheetLeavesNoEarlierOneOfItsName) {
  RunFolder folder;
  folder.Write("Output/Other.tab", "another result");
  {
    CRunModel first;
    first.m_strResultName = "T1";
    first.m_bSpreadsheet = 1;
    ASSERT_EQ(first.RunAndWrite(), 1);
  }
  const std::string firstSheet = folder.Read("Output/T1.tab");
  ASSERT_EQ(ValuesAfter(firstSheet, "Drinking Water Concentration:\t"), std::vector<std::string>{"4.000"});
  // The drinking water now at 20.
  std::string water = folder.Read("Input/Water.inp");
  ASSERT_EQ(water.substr(0, 10), "\r\n\r\n0\r\n4\r\n");
  folder.Write("Water.tmp", water.replace(7, 1, "20"));

  CRunModel second;
  second.m_strResultName = "T1";
  {
    ScopedWriteFailure fault(100, "T1.txt");
    EXPECT_EQ(second.RunAndWrite(), 0);
  }
  EXPECT_EQ(folder.Read("Output/T1.tab"), firstSheet);
  EXPECT_EQ(FolderEntries(folder.Path("Output")), (std::vector<std::string>{"Other.tab", "T1.grf", "T1.tab", "T1.txt"}));

  ASSERT_EQ(second.RunAndWrite(), 1);
  EXPECT_EQ(ValuesAfter(folder.Read("Output/T1.txt"), "Drinking Water Concentration: "),
            std::vector<std::string>{"20.000"});
  EXPECT_EQ(FolderEntries(folder.Path("Output")), (std::vector<std::string>{"Other.tab", "T1.grf", "T1.txt"}));
  EXPECT_EQ(folder.Read("Output/Other.tab"), "another result");
}

// The program folder full while the Output folder has room (each on a file
// system of its own): a run and a set's load name the file that failed and
// why, not only the Output folder or the set.
TEST(FailureMessages, AFullProgramFolderIsNamedWithTheFileAndTheReason) {
  namespace fs = std::filesystem;
  RunFolder folder;
  const std::string root = folder.Path("");
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const auto& e : fs::directory_iterator(folder.Path("Input")))
    inputs.emplace_back(e.path().filename().string(), folder.Read("Input/" + e.path().filename().string()));
  const SmallFileSystem program(root, "256k");
  if (!program.Mounted()) GTEST_SKIP() << "cannot mount a small file system";
  fs::create_directories(folder.Path("Input"));
  for (const auto& [name, bytes] : inputs) folder.Write("Input/" + name, bytes);
  fs::create_directories(folder.Path("Output"));
  const SmallFileSystem output(folder.Path("Output"), "4m");
  ASSERT_TRUE(output.Mounted());
  std::string set;
  for (const char* m : kMediumNames) set += ShippedDefault(m);
  folder.Write("Output/site.svd", set);
  ASSERT_TRUE(program.Fill("filler"));
  plat::SetMoveJournalFolder(root);

  CRunModel run;
  EXPECT_EQ(run.RunAndWrite(), 0);
  runsteps::ReportRunFailure("Unable to Write Run Model results", false);
  ASSERT_EQ(folder.Services().MessageTexts().size(), 1u);
  const std::string box = folder.Services().MessageTexts().back();
  EXPECT_EQ(box.find(kIoError(AppValues().m_strOutputDir)), 0u) << box;  // the usual words first
  EXPECT_NE(box.find("\n\nThe file\n '" + root), std::string::npos) << box;
  EXPECT_NE(box.find("could not be written (No space left on device)."), std::string::npos) << box;

  folder.Services().Clear();
  folder.Services().QueueFileDialogAnswer(folder.Path("Output/site.svd"));
  struct : CGenBase {} app;
  EXPECT_EQ(LoadInputSet(app), 0);
  ASSERT_EQ(folder.Services().MessageTexts().size(), 1u);
  const std::string load = folder.Services().MessageTexts().back();
  EXPECT_EQ(load.find("I/O Error: Unable to Load Data from Input File!\n\nThe file\n '" + root), 0u) << load;
  EXPECT_NE(load.find(".tmp'\ncould not be written (No space left on device)."), std::string::npos) << load;
  plat::SetMoveJournalFolder(std::string());
}

// A set that is there but cannot be read is not called missing.
TEST(FailureMessages, ASetThatCannotBeReadIsNotCalledMissing) {
  ShippedFolder folder;
  std::filesystem::create_symlink("loop.svd", folder.Path("loop.svd"));
  folder.Services().QueueFileDialogAnswer(folder.Path("loop.svd"));
  folder.Services().QueueFileDialogAnswer(folder.Path("none.svd"));
  struct : CGenBase {} app;
  EXPECT_EQ(LoadInputSet(app), 0);
  EXPECT_EQ(LoadInputSet(app), 0);
  EXPECT_EQ(folder.Services().MessageTexts(),
            (std::vector<std::string>{"Unable to find the file\n '" + folder.Path("loop.svd") +
                                          "'\n(it is there, but cannot be read: Too many levels of symbolic links)",
                                      "Unable to find the file\n '" + folder.Path("none.svd") + "'"}));
}

TEST(ResultChoice, TextReopensAfterRewritingCurvesRequestTheGraph) {
  RunFolder folder;
  CRunModel run;
  run.m_strResultName = "Choice";
  ASSERT_EQ(run.RunAndWrite(), 1);
  std::filesystem::remove(folder.Path("Output/Choice.txt"));

  EXPECT_EQ(run.ShowResult(0), 1);
  EXPECT_EQ(folder.shell.opened, std::vector<std::string>{AppValues().m_strOutputDir + "Choice.txt"});
  EXPECT_TRUE(std::filesystem::exists(folder.Path("Output/Choice.txt")));

  struct Case {
    int choice;
    int graphType;
  } cases[] = {{1, 2}, {2, 3}};
  for (const Case& c : cases) {
    g_nGraphType = 0;
    g_szGraphFile[0] = '\0';
    EXPECT_EQ(run.ShowResult(c.choice), 1);
    EXPECT_EQ(g_nGraphType, c.graphType);
    EXPECT_STREQ(g_szGraphFile, "Choice.grf");
  }
  EXPECT_EQ(folder.shell.graphs, 2);
  g_nGraphType = 0;
  EXPECT_EQ(run.ShowResult(-1), 1);
  EXPECT_EQ(run.ShowResult(3), 1);
  EXPECT_EQ(folder.shell.graphs, 2);
  EXPECT_EQ(folder.shell.opened.size(), 1u);
  EXPECT_EQ(g_nGraphType, 0);
}

// The single run and the beginner's: the failure is shown, nothing opens.
TEST(ResultChoice, TextThatCannotBeRewrittenOpensNothingAndSaysSo) {
  for (bool beginner : {false, true}) {
    for (bool fullDisk : {false, true}) {
      SCOPED_TRACE(std::string(beginner ? "beginner" : "single run") + (fullDisk ? ", full disk" : ", a folder"));
      RunFolder folder;
      std::unique_ptr<CRunModel> run =
          beginner ? std::make_unique<CRunModelBeginner>(0, 0, 800, 600) : std::make_unique<CRunModel>();
      ASSERT_EQ(run->RunAndWrite(), 1);
      std::optional<ScopedWriteFailure> fault;
      if (fullDisk) {
        fault.emplace(100, "RunModel.txt");
      } else {
        std::filesystem::remove(folder.Path("Output/RunModel.txt"));
        std::filesystem::create_directory(folder.Path("Output/RunModel.txt"));
      }
      EXPECT_EQ(run->ShowTextResult(), 0);
      EXPECT_TRUE(folder.shell.opened.empty());
      const std::vector<std::string> boxes = folder.Services().MessageTexts();
      ASSERT_FALSE(boxes.empty());
      EXPECT_NE(boxes.back().find("Unable to Write Run Model results"), std::string::npos) << boxes.back();
    }
  }
}

TEST(ResultChoice, DialogCentresOnOwnerOrTenAboveTheRectangle) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory install(factory);
  int x = -1, y = -1;
  bool centred = false;
  factory.QueueScript(CResult::IDD, [&](plat::FakeDialogWindow& w) {
    centred = w.m_centred;
    x = w.GetWindowRect().left, y = w.GetWindowRect().top;
    w.At(CResult::IDC_TEXT).check = 0;  // a fake radio does not check itself
    w.At(CResult::IDC_DENSITY).check = 1;
    w.Click(CResult::IDC_DENSITY);
    w.Click(1);
  });
  CResult centre;
  EXPECT_EQ(centre.DoModal(), CDialog::IDOK);
  EXPECT_TRUE(centred);
  EXPECT_EQ(centre.m_nShowAs, 2);

  factory.QueueScript(CResult::IDD, [&](plat::FakeDialogWindow& w) {
    centred = w.m_centred;
    x = w.GetWindowRect().left, y = w.GetWindowRect().top;
  });
  CResult inRect;
  inRect.SetCenterRect(100, 50, 901, 751);  // fake window is 400 x 300
  EXPECT_EQ(inRect.DoModal(), CDialog::IDCANCEL);
  EXPECT_FALSE(centred);
  EXPECT_EQ(x, 100 + (801 - 400) / 2);
  EXPECT_EQ(y, 50 + (701 - 300) / 2 - 10);
  EXPECT_EQ(inRect.m_nShowAs, -1);
}

}  // namespace
