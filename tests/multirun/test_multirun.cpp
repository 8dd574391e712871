// The multiple runs without a screen: the checks of a Run, the sweep and its
// four files, failures mid-sweep, and the dialog played by a fake window.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/graphrequest.h"
#include "tests/support/fakewindow.h"
#include "runs/multirun.h"
#include "runs/resultcommon.h"
#include "runs/runmodel.h"
#include "tests/singlerun/singlerun_fixture.h"
#include "tests/support/folderfiles.h"
#include "tests/support/writefault.h"

namespace fs = std::filesystem;

namespace {

// Splits on every "\r\n" and always pushes the piece after the last separator, so text ending in
// "\r\n" gives a trailing empty entry and empty input gives one empty entry. For example
// "0\r\n1\r\n" becomes {"0", "1", ""}, which is why the sweep tests count the graph file as 1 + 94
// × runs + 1 lines.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  lines.push_back(bytes.substr(start));
  return lines;
}

std::string FirstDifference(const std::string& actual, const std::string& expected) {
  const auto a = SplitCrLf(actual), e = SplitCrLf(expected);
  for (size_t i = 0; i < std::max(a.size(), e.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<none>", y = i < e.size() ? e[i] : "<none>";
    if (x != y) return "line " + std::to_string(i + 1) + "\n  actual:   [" + x + "]\n  expected: [" + y + "]";
  }
  return "same lines, different bytes";
}

// Counts occurrences, stepping one character past each hit so that overlapping matches each count.
// For example "aaa" contains "aa" twice.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The refusal expected whenever both the overlay and the summary answers are "No", both from the
// checks and from the dialog.
const std::string kBothNo =
    "Can't run the model because 'No' is selected in\nboth <Send to Overlay> and <Display Summary Outputs>!";

// Gives the opening of the I/O error the dialog shows. outputDir is joined with no separator, so
// it must already end in one, as the output folder does in the dialog test that appends the file
// detail.
std::string IoError(const std::string& outputDir) {
  return "I/O Error:\n\nUnable to write Mulitple Run results to folder " + outputDir +
         "\n\nPlease check the folder permissions, or check with your System Administrator.";
}

}  // namespace

// Each row sets the name, run count, range and answers straight on a CMultiRun and checks three
// things. It checks the accept flag, the text left in g_strMessage, and whether m_bChanged was
// set. Accepted rows mark a change only when the run count or range moves off 7 over 0 to 1000. A
// start of 0.000005 still counts as unchanged.
TEST(MultiRunChecks, NameRunsRangeAndAnswers) {
  // Copied into a std::string so the shared refusal text can fill the rows' message field like the
  // literal messages.
  const std::string refusedPath = g_szNameIsAPath;
  struct Case {
    std::string name;
    int runs;
    float start, end;
    const char* overlay;
    const char* summary;
    int accepted;
    std::string message;
    int changed;
  } cases[] = {
      {"MultiRun", 7, 0, 1000, "Yes", "Yes", 1, "", 0},
      {"MultiRun", 2, 0, 1000, "Yes", "Yes", 1, "", 1},
      {"MultiRun", 1, 0, 1000, "Yes", "Yes", 0, "The run number you entered is too small!\n\nPlease try a larger number.", 0},
      {"MultiRun", -3, 0, 1000, "Yes", "Yes", 0, "The run number you entered is too small!\n\nPlease try a larger number.", 0},
      {"MultiRun", 8, 0, 1000, "Yes", "Yes", 0, "The run number you entered is too large!\n\nPlease try a smaller number.", 0},
      {std::string(128, 'a'), 7, 0, 1000, "Yes", "Yes", 1, "", 0},
      {std::string(129, 'a'), 7, 0, 1000, "Yes", "Yes", 0, "File name is too long", 0},
      {"", 7, 0, 1000, "Yes", "Yes", 0, "Please enter the result File name", 0},
      {"../MultiRun", 7, 0, 1000, "Yes", "Yes", 0, refusedPath, 0},
      {"a\\b", 7, 0, 1000, "Yes", "Yes", 0, refusedPath, 0},
      {"..", 7, 0, 1000, "Yes", "Yes", 0, refusedPath, 0},
      {"a..b", 7, 0, 1000, "Yes", "Yes", 1, "", 0},
      {"MultiRun", 7, -1, 1000, "Yes", "Yes", 0, "Negative start range value", 0},
      {"MultiRun", 7, 0, -1, "Yes", "Yes", 0, "Negative end range value", 0},
      {"MultiRun", 7, 500, 500, "Yes", "Yes", 0, "Start value is greater than end value.\n\nTry again.", 0},
      {"MultiRun", 7, 600, 500, "Yes", "Yes", 0, "Start value is greater than end value.\n\nTry again.", 0},
      {"MultiRun", 7, 0.000005f, 1000, "Yes", "Yes", 1, "", 0},
      {"MultiRun", 7, 1, 1000, "Yes", "Yes", 1, "", 1},
      {"MultiRun", 7, 0, 999, "Yes", "Yes", 1, "", 1},
      {"MultiRun", 7, 0, 1000, "No", "No", 0, kBothNo, 0},
      {"MultiRun", 7, 0, 1000, "No", "Yes", 1, "", 0},
      {"MultiRun", 7, 0, 1000, "Yes", "No", 1, "", 0},
  };
  // The name is cut to 12 characters in the trace so the 128- and 129-character names don't flood
  // the failure output.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 12) + " " + std::to_string(c.runs) + " " + std::to_string(c.start) + " " +
                 std::to_string(c.end) + " " + c.overlay + c.summary);
    RunFolder folder;
    CMultiRun run;
    run.m_strResultName = c.name;
    run.m_nRuns = c.runs;
    run.m_fStartValue = c.start;
    run.m_fEndValue = c.end;
    run.m_strOverlay = c.overlay;
    run.m_strSummary = c.summary;
    // A zero result means refused; the row's expected text (empty when accepted) must match
    // g_strMessage exactly.
    EXPECT_EQ(run.CheckRunInputs(), c.accepted);
    EXPECT_EQ(g_strMessage, c.message);
    EXPECT_EQ(run.m_bChanged, c.changed);
    // Checks only report through g_strMessage; none of them may raise a message box themselves.
    EXPECT_TRUE(folder.Services().MessageTexts().empty());
  }
}

// The maternal file holds a value that fails when the media are read. The first check still gives
// kBothNo, which shows the answers are tested before any medium is read. Once the overlay is "Yes"
// the check reaches the media and fails with some other message.
TEST(MultiRunChecks, BothNoIsRefusedBeforeTheMediaAreRead) {
  RunFolder folder;
  folder.Write("Maternal.tmp", "-1");
  CMultiRun run;
  run.m_strOverlay = run.m_strSummary = "No";
  EXPECT_EQ(run.CheckRunInputs(), 0);
  EXPECT_EQ(g_strMessage, kBothNo);
  run.m_strOverlay = "Yes";
  EXPECT_EQ(run.CheckRunInputs(), 0);
  EXPECT_FALSE(g_strMessage.empty());
  EXPECT_NE(g_strMessage, kBothNo);
}

// The step is computed once in float and each value is start + i * step; the
// list keeps them in step order after the medium's index.
TEST(MultiRunSweep, SevenSoilStepsFromZeroToThousand) {
  RunFolder folder;
  CMultiRun run;
  // A default CMultiRun sweeps 7 runs over 0 to 1000; selecting soil returns 1 on success.
  ASSERT_EQ(run.SelectMedium("Soil (mg/kg)"), 1);
  ASSERT_EQ(run.RunAll(), 1);
  // The list file holds the medium index (0 for soil), then one value per step. With a step of
  // 1000 / 6 the values print as 0, 166.667, 333.333 … 1000, at six significant digits.
  EXPECT_EQ(folder.Read("Output/MultiRun.con"), "0\r\n0\r\n166.667\r\n333.333\r\n500\r\n666.667\r\n833.333\r\n1000\r\n");
  const auto lay = SplitCrLf(folder.Read("Output/MultiRun.lay"));
  // One index line, 94 lines per run for 7 runs, and the empty entry left after the final "\r\n".
  ASSERT_EQ(lay.size(), 1u + 94 * 7 + 1);  // and nothing after the last line end
  EXPECT_EQ(lay[0], "0");
  float previous = -1;
  for (int r = 0; r < 7; ++r) {
    SCOPED_TRACE(r);
    // Run r's block starts at 1 + 94 × r. Its first and ninth lines are blank, and its third line
    // is the first yearly blood lead, compared across steps.
    const size_t at = 1 + 94 * static_cast<size_t>(r);
    EXPECT_EQ(lay[at], "");
    EXPECT_EQ(lay[at + 8], "");
    EXPECT_EQ(lay[at + 9], "0.85");  // month 0: 0.85 of the maternal 1 µg/dL, whatever the soil
    const float yearOne = std::stof(lay[at + 2]);
    EXPECT_GT(yearOne, previous);  // more soil lead, more blood lead
    previous = yearOne;
  }
  EXPECT_EQ(lay.back(), "");
  // The sweep leaves the model's own soil as it found it, and the list empty.
  EXPECT_EQ(run.m_fSoilConc, 200.0f);
  EXPECT_EQ(run.m_nSoilSource, -1);
  EXPECT_EQ(g_nConValueCount, 0);
  EXPECT_EQ(g_pConValues, nullptr);
  const std::string text = folder.Read("Output/MultiRun.txt");
  // The text result has one version banner for the whole sweep and exactly one header per step,
  // numbered 1 to 7 with the medium's label.
  EXPECT_EQ(Count(text, "MORVANE Version"), 1u);
  for (int n = 1; n <= 7; ++n)
    EXPECT_EQ(Count(text, "Multiple Runs: NO. " + std::to_string(n) + "         Medium: Soil (mg/kg)\r\n"), 1u) << n;
  // m_bSpreadsheet was never set, so no spreadsheet file may appear.
  EXPECT_FALSE(fs::exists(folder.Path("Output/MultiRun.tab")));
}

// Dust, water and air are indices 1, 2 and 3. Three runs over 10 to 20 step by (20 − 10) / 2 = 5,
// giving 10, 15 and 20 after the index.
TEST(MultiRunSweep, EachMediumListsItsIndexAndSweptValues) {
  struct Case {
    const char* label;
    const char* index;
  } cases[] = {{"Dust (mg/kg)", "1"}, {"Water (\xB5g/L)", "2"}, {"Air (\xB5g/m\xB3)", "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunFolder folder;
    CMultiRun run;
    run.m_strMedium = c.label;
    ASSERT_EQ(run.SelectMedium(c.label), 1);
    // Selecting a medium other than the default marks the run changed.
    EXPECT_EQ(run.m_bChanged, 1);
    run.m_nRuns = 3;
    run.m_fStartValue = 10;
    run.m_fEndValue = 20;
    ASSERT_EQ(run.RunAll(), 1);
    EXPECT_EQ(folder.Read("Output/MultiRun.con"), std::string(c.index) + "\r\n10\r\n15\r\n20\r\n");
    EXPECT_EQ(SplitCrLf(folder.Read("Output/MultiRun.lay"))[0], c.index);
    EXPECT_EQ(SplitCrLf(folder.Read("Output/MultiRun.lay")).size(), 1u + 94 * 3 + 1);
  }
}

// The swept value reaches the sections that print it; other sweeps print the inputs.
TEST(MultiRunSweep, SweptWaterAirAndDustAppearInTheirSections) {
  // Each row lists fragments that must appear in the second step's block of the text and of the
  // spreadsheet. With 2 runs over 10 to 20 that step carries the value 20.
  struct Case {
    const char* label;
    std::vector<std::string> text, sheet;
  } cases[] = {
      {"Water (\xB5g/L)",
       {"\r\n\r\n     Drinking Water Concentration: 20.000 \xB5g Pb/L\r\n"},
       {"\r\n72-84\t0.590Drinking Water Concentration:\t20.000\xB5g Pb/L\r\n"}},
      // The shipped soil file has constant options: the text shows the constant
      // dust, the spreadsheet the per-year dust the model used, both 150.
      {"Soil (mg/kg)",
       {"\r\n\r\n     Drinking Water Concentration: 4.000 \xB5g Pb/L\r\n",
        "\r\n        6-12" + Field("20.000", 21) + Field("150.000", 25)},
       {"Drinking Water Concentration:\t4.000\xB5g Pb/L\r\n", "\r\n72-84\t20.000\t150.000\r\n"}},
      {"Air (\xB5g/m\xB3)",
       {"     ----------------------------\r\n        6-12     20.000\r\n     12-24      20.000"},
       {"Age\tConc (\xB5g Pb/m\xB3)\r\n6-12\t20.000\r\n12-24\t20.000"}},
      // Constant soil and dust: the swept dust beside the constant soil, in the
      // text and (as the dust the run used) in the spreadsheet.
      {"Dust (mg/kg)",
       {"\r\n        6-12" + Field("200.000", 21) + Field("20.000", 25)},
       {"\r\n72-84\t200.000\t20.000\r\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RunFolder folder;
    CMultiRun run;
    run.m_strMedium = c.label;
    ASSERT_EQ(run.SelectMedium(c.label), 1);
    run.m_nRuns = 2;
    run.m_fStartValue = 10;
    run.m_fEndValue = 20;
    run.m_bSpreadsheet = 1;
    ASSERT_EQ(run.RunAll(), 1);
    const std::string text = folder.Read("Output/MultiRun.txt"), sheet = folder.Read("Output/MultiRun.tab");
    // Searching from "NO. 2" keeps the first step's values from satisfying the check. If the
    // marker were absent, substr would get npos and throw std::out_of_range, which gtest reports
    // as a failure.
    const std::string block2 = text.substr(text.find("NO. 2")), sheet2 = sheet.substr(sheet.find("NO. 2"));
    for (const auto& t : c.text) EXPECT_NE(block2.find(t), std::string::npos) << t;
    for (const auto& t : c.sheet) EXPECT_NE(sheet2.find(t), std::string::npos) << t;
  }
}

// Every step of both results prints the average of the multiple source
// analysis that step used: the file's own while the soil stays, the analysis
// recomputed for each swept soil.
TEST(MultiRunSweep, BothResultsPrintEachStepsMultipleSourceAverage) {
  // The analysis soil file is written first. The start value is left at its default 0, so 3 runs
  // over 0 to 100 sweep 0, 50 and 100. The text and the spreadsheet must list the same averages.
  for (const char* medium : {"Water (\xB5g/L)", "Air (\xB5g/m\xB3)", "Soil (mg/kg)"}) {
    SCOPED_TRACE(medium);
    RunFolder folder;
    folder.Write("Soil.tmp", MsaSoilFile());
    CMultiRun run;
    run.m_nRuns = 3;
    run.m_fEndValue = 100;
    run.m_bSpreadsheet = 1;
    ASSERT_EQ(run.SelectMedium(medium), 1);
    ASSERT_EQ(run.RunAll(), 1);
    const auto text = ValuesAfter(folder.Read("Output/MultiRun.txt"), "Average multiple source concentration: ");
    const auto sheet = ValuesAfter(folder.Read("Output/MultiRun.tab"), "Average multiple source concentration:\t");
    ASSERT_EQ(text.size(), 3u);
    EXPECT_EQ(sheet, text);
    // A water sweep touches neither soil nor air, so every step keeps the file's own average. Soil
    // and air sweeps change it between the first and last step.
    if (std::string(medium).starts_with("Water")) {
      EXPECT_EQ(text, std::vector<std::string>(3, "564.580"));
    } else {
      EXPECT_NE(text[0], text[2]);  // the dust follows the swept soil or air
    }
  }
}

// With the overlay answered "No", the earlier graph file keeps its bytes and no list file is
// written or kept in memory. The text result still covers both steps.
TEST(MultiRunSweep, WithoutOverlayNoGraphFilesAreWrittenOrChanged) {
  RunFolder folder;
  folder.Write("Output/MultiRun.lay", "old");
  CMultiRun run;
  run.m_strOverlay = "No";
  run.m_nRuns = 2;
  ASSERT_EQ(run.RunAll(), 1);
  EXPECT_EQ(folder.Read("Output/MultiRun.lay"), "old");
  EXPECT_FALSE(fs::exists(folder.Path("Output/MultiRun.con")));
  EXPECT_EQ(g_pConValues, nullptr);
  EXPECT_NE(folder.Read("Output/MultiRun.txt").find("NO. 2"), std::string::npos);
}

// A yearly blood lead above 30 warns in that step's block only.
TEST(MultiRunSweep, HighBloodLeadWarnsInItsOwnStep) {
  // Two runs over 0 to 20000 give steps at 0 and 20000. Only the second step may carry the high
  // blood lead warning, in both the text and the spreadsheet.
  RunFolder folder;
  CMultiRun run;
  run.m_nRuns = 2;
  run.m_fStartValue = 0;
  run.m_fEndValue = 20000;
  run.m_bSpreadsheet = 1;
  ASSERT_EQ(run.RunAll(), 1);
  const std::string line = AppValues().m_szHighPbBWarning[2];
  for (const char* file : {"Output/MultiRun.txt", "Output/MultiRun.tab"}) {
    SCOPED_TRACE(file);
    const std::string all = folder.Read(file);
    const size_t second = all.find("NO. 2");
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(Count(all.substr(0, second), line), 0u);
    EXPECT_EQ(Count(all.substr(second), line), 1u);
  }
}

// Two soil steps give the golden files, also over an earlier, longer sweep,
// whose every file they replace with their own bytes.
TEST(MultiRunFiles, TwoSoilStepsGiveTheGoldenFiles) {
  // The single run's golden graph file has 94 lines, one block of the sweep's graph layout.
  const std::string goldenText = Golden("MultiRun.txt"), goldenSheet = Golden("MultiRun.tab");
  ASSERT_FALSE(goldenText.empty());
  std::ifstream in(std::string(VARDO_SINGLERUN_GOLDEN_DIR) + "RunModel.grf", std::ios::binary);
  const auto grf = SplitCrLf(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_EQ(grf.size(), 94u);
  // The second pass first runs a default seven-step sweep with a spreadsheet, whose longer files
  // the two-step sweep must fully replace rather than partly overwrite.
  for (bool overSeven : {false, true}) {
    SCOPED_TRACE(overSeven ? "over a sweep of seven steps" : "in an empty folder");
    RunFolder folder;
    if (overSeven) {
      CMultiRun earlier;
      earlier.m_bSpreadsheet = 1;
      ASSERT_EQ(earlier.RunAll(), 1);
    }
    CMultiRun run;
    run.m_nRuns = 2;
    run.m_fStartValue = 200;
    run.m_fEndValue = 400;
    run.m_bSpreadsheet = 1;
    ASSERT_EQ(run.RunAll(), 1);
    const std::string text = folder.Read("Output/MultiRun.txt"), sheet = folder.Read("Output/MultiRun.tab");
    EXPECT_TRUE(text == goldenText) << FirstDifference(text, goldenText);
    EXPECT_TRUE(sheet == goldenSheet) << FirstDifference(sheet, goldenSheet);
    // Soil index 0, then steps 200 and 400; the output folder must then hold exactly the four
    // result files.
    EXPECT_EQ(folder.Read("Output/MultiRun.con"), "0\r\n200\r\n400\r\n");
    EXPECT_EQ(FolderFiles(folder.Path("Output")).size(), 4u);
    // The first step is the shipped defaults: its series are the single run's.
    const auto lay = SplitCrLf(folder.Read("Output/MultiRun.lay"));
    // 1 + 94 × 2 lines plus the empty entry after the last "\r\n".
    ASSERT_EQ(lay.size(), 190u);  // 189 lines
    // The first step's yearly values (from its third line) and 85 further values (from its
    // eleventh line) must match the single run's graph within a relative 2e-4. The blank and fixed
    // lines between them are skipped.
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(std::stod(lay[2 + i]), std::stod(grf[1 + i]), 2e-4 * std::stod(grf[1 + i]));
    for (int m = 0; m < 85; ++m)
      EXPECT_NEAR(std::stod(lay[10 + m]), std::stod(grf[8 + m]), 2e-4 * std::stod(grf[8 + m])) << m;
  }
}

// A sweep without a spreadsheet takes the earlier one of its name away with
// the rest of its files; a sweep that fails keeps it, and other results stay.
TEST(MultiRunFiles, ASweepWithoutASpreadsheetLeavesNoEarlierOneOfItsName) {
  // Another result's spreadsheet must survive every sweep named MultiRun.
  RunFolder folder;
  folder.Write("Output/Other.tab", "another result");
  {
    CMultiRun earlier;
    earlier.m_nRuns = 2;
    earlier.m_bSpreadsheet = 1;
    ASSERT_EQ(earlier.RunAll(), 1);
  }
  const std::string sheet = folder.Read("Output/MultiRun.tab");
  const std::vector<std::string> all = {"MultiRun.con", "MultiRun.lay", "MultiRun.tab", "MultiRun.txt", "Other.tab"};
  ASSERT_EQ(FolderEntries(folder.Path("Output")), all);
  {
    CMultiRun failing;
    failing.m_nRuns = 2;
    // Injects a write failure on the list file, so the sweep fails after the results have been
    // produced.
    ScopedWriteFailure fault(2, "MultiRun.con");
    EXPECT_EQ(failing.RunAll(), 0);
  }
  // The failed sweep leaves all five entries in place and the earlier spreadsheet byte for byte.
  EXPECT_EQ(FolderEntries(folder.Path("Output")), all);
  EXPECT_EQ(folder.Read("Output/MultiRun.tab"), sheet);
  CMultiRun run;
  run.m_nRuns = 2;
  // A successful sweep without a spreadsheet removes the old MultiRun.tab and touches nothing
  // else.
  ASSERT_EQ(run.RunAll(), 1);
  EXPECT_EQ(FolderEntries(folder.Path("Output")),
            (std::vector<std::string>{"MultiRun.con", "MultiRun.lay", "MultiRun.txt", "Other.tab"}));
  EXPECT_EQ(folder.Read("Output/Other.tab"), "another result");
}

// ---- failures ----

TEST(MultiRunFailure, AnUnwritableFileFailsTheSweepAndEmptiesTheList) {
  // A folder created in a result file's place makes that file unopenable. Each row gives the
  // message that must follow the spreadsheet notice.
  struct Case {
    const char* blocked;
    std::string message;
  } cases[] = {
      {"MultiRun.txt", "Cannot open the output file!"},
      {"MultiRun.tab", "Cannot open the output file for spreadsheet format!"},
      {"MultiRun.lay", "Cannot open the output file!"},
      // the list too: a graph without its concentrations is not a success
      {"MultiRun.con", "I/O Error:\n\tUnable to Output Multiple Runs Graph Result to File"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    RunFolder folder;
    fs::create_directory(folder.Path(std::string("Output/") + c.blocked));
    CMultiRun run;
    run.m_nRuns = 3;
    run.m_bSpreadsheet = 1;
    // The sweep fails; the list is still emptied and the model's soil put back, as after a
    // success.
    EXPECT_EQ(run.RunAll(), 0);
    const auto texts = folder.Services().MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], g_szSpreadsheetNotice);  // before the first step
    EXPECT_EQ(texts[1], c.message);
    EXPECT_EQ(g_nConValueCount, 0);
    EXPECT_EQ(g_pConValues, nullptr);
    EXPECT_EQ(run.m_fSoilConc, 200.0f);
    EXPECT_EQ(run.m_nSoilSource, -1);
  }
}

// A sweep of five steps failing at the third (a write lost there, or a folder
// in the place of a file) leaves all four results of the earlier sweep of
// seven as they were, and no temporary file.
TEST(MultiRunFailure, AFailureAtAnyFileLeavesTheEarlierSweepWhole) {
  // Each file is broken either by an injected write failure or by a folder standing in its place.
  struct Case {
    const char* file;
    bool folderInPlace;
  } cases[] = {{"MultiRun.txt", false}, {"MultiRun.tab", false}, {"MultiRun.lay", false}, {"MultiRun.con", false},
               {"MultiRun.txt", true},  {"MultiRun.tab", true},  {"MultiRun.lay", true},  {"MultiRun.con", true}};
  // How long each file of the failing sweep would be, so a fault can hit its third step.
  std::map<std::string, std::string> whole;
  {
    // A clean five-step sweep gives each file's full size, so half of it lands within the third
    // step of a result file and after the last step of the list file.
    RunFolder folder;
    CMultiRun run;
    run.m_nRuns = 5;
    run.m_bSpreadsheet = 1;
    ASSERT_EQ(run.RunAll(), 1);
    whole = FolderFiles(folder.Path("Output"));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.folderInPlace ? " folder" : " fault"));
    RunFolder folder;
    {
      CMultiRun earlier;
      earlier.m_bSpreadsheet = 1;
      ASSERT_EQ(earlier.RunAll(), 1);
    }
    const std::string path = folder.Path(std::string("Output/") + c.file);
    if (c.folderInPlace) {
      fs::remove(path);
      fs::create_directory(path);
    }
    const auto before = FolderFiles(folder.Path("Output"));
    CMultiRun run;
    run.m_nRuns = 5;
    run.m_bSpreadsheet = 1;
    {
      // Half-way through a result is within the third of five steps; through the list, after the last.
      ScopedWriteFailure fault(c.folderInPlace ? -1 : static_cast<long long>(whole[c.file].size() / 2), c.file);
      EXPECT_EQ(run.RunAll(), 0);
    }
    // Comparing the folder before and after must show no entry changed, added or removed.
    EXPECT_EQ(ChangedEntries(before, FolderFiles(folder.Path("Output"))), std::vector<std::string>{});
    EXPECT_EQ(g_nConValueCount, 0);
    EXPECT_EQ(run.m_fSoilConc, 200.0f);
  }
}

// Success and failure alike must switch the busy cursor on once and off once, in that order.
TEST(MultiRunFailure, TheBusyCursorEndsOnEveryWayOut) {
  for (bool blocked : {false, true}) {
    RunFolder folder;
    if (blocked) fs::create_directory(folder.Path("Output/MultiRun.txt"));
    CMultiRun run;
    run.m_nRuns = 2;
    EXPECT_EQ(run.RunAll(), blocked ? 0 : 1);
    EXPECT_EQ(folder.Services().BusyCursorCalls(), (std::vector<bool>{true, false}));
  }
}

TEST(MultiRunFailure, AFullDeviceFailsTheStep) {
  // Writes to /dev/full fail with "no space left on device" although opening it succeeds. Linking
  // each output there tests a failure that shows only when writing.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* file : {"MultiRun.txt", "MultiRun.tab", "MultiRun.lay", "MultiRun.con"}) {
    SCOPED_TRACE(file);
    RunFolder folder;
    fs::create_symlink("/dev/full", folder.Path(std::string("Output/") + file));
    CMultiRun run;
    run.m_nRuns = 2;
    run.m_bSpreadsheet = 1;
    EXPECT_EQ(run.RunAll(), 0);
  }
}

// A sweep that failed after collecting values leaves nothing for the next one.
TEST(MultiRunFailure, TheNextSweepStartsWithAnEmptyList) {
  // The first sweep collects three values and then fails on the list file. The second, 2 runs over
  // 100 to the default end 1000, must list just its own two values.
  RunFolder folder;
  CMultiRun run;
  run.m_nRuns = 3;
  fs::create_directory(folder.Path("Output/MultiRun.con"));
  ASSERT_EQ(run.RunAll(), 0);
  fs::remove(folder.Path("Output/MultiRun.con"));
  run.m_nRuns = 2;
  run.m_fStartValue = 100;
  ASSERT_EQ(run.RunAll(), 1);
  EXPECT_EQ(folder.Read("Output/MultiRun.con"), "0\r\n100\r\n1000\r\n");
}

// ---- the dialog ----

namespace {

// The defaults form a sweep the checks accept: soil, both answers "Yes", 2 runs. The run count is
// text because it is typed into the edit.
struct Answers {
  std::string medium = "Soil (mg/kg)";
  std::string overlay = "Yes", summary = "Yes";
  std::string name = "MultiRun", runs = "2";
  bool spreadsheet = false;
};

// Fills the lists as the template does, picks the answers and presses Run.
struct FakeMultiRun {
  // Run queues a script that plays the dialog during DoModal. It captures the answers by value
  // because the script outlives the call that queues it. stayedOpen records whether pressing Run
  // left the dialog open.
  explicit FakeMultiRun(RunFolder& f) : folder(f) {}
  int Run(const Answers& a) {
    factory.QueueScript(CMultiRun::IDD, [&, a](plat::FakeDialogWindow& w) {
      auto pick = [&w](int id, std::vector<std::string> items, const std::string& text) {
        auto& list = w.At(id);
        list.items = std::move(items);
        // An answer missing from the items gives a selection equal to the item count, past the
        // last item.
        list.sel = static_cast<int>(std::find(list.items.begin(), list.items.end(), text) - list.items.begin());
      };
      // The medium list gets the first four entries of g_szMultiRunMedia.
      pick(CMultiRun::IDC_MEDIUM, {g_szMultiRunMedia, g_szMultiRunMedia + 4}, a.medium);
      pick(CMultiRun::IDC_OVERLAY, {"No", "Yes"}, a.overlay);
      pick(CMultiRun::IDC_SUMMARY, {"No", "Yes"}, a.summary);
      w.Type(CMultiRun::IDC_RESULTNAME, a.name);
      w.Type(CMultiRun::IDC_RUNS, a.runs);
      w.At(CMultiRun::IDC_SPREADSHEET).check = a.spreadsheet;
      w.Click(CMultiRun::IDC_RUN);
      stayedOpen = !w.Ended();
    });
    CMultiRun run;
    return run.DoModal();
  }
  // Queues a script for the result choice that checks exactly one of its three options by index
  // and presses OK (1). An index outside 0 to 2 checks none.
  void ChooseResult(int index) {
    factory.QueueScript(CResult::IDD, [index](plat::FakeDialogWindow& w) {
      w.At(CResult::IDC_TEXT).check = index == 0;
      w.At(CResult::IDC_DISTRIBUTION).check = index == 1;
      w.At(CResult::IDC_DENSITY).check = index == 2;
      w.Click(1);
    });
  }
  RunFolder& folder;
  plat::FakeWindowFactory factory;
  // Declared after the factory, so it is built after it and destroyed before it.
  plat::ScopedWindowFactory scope{factory};
  bool stayedOpen = false;
};

}  // namespace

// Choice 1 shows graph type 4 and choice 2 shows type 5. Choice 0 opens the text result. An
// unscripted choice is cancelled and shows nothing. With the summary "No" no choice is offered and
// graph 4 is shown; with the overlay "No" the text is opened.
TEST(MultiRunDialog, AnswersDecideWhatIsShown) {
  struct Case {
    const char* overlay;
    const char* summary;
    int choice;  // the result choice, -1 when none is offered or it is cancelled
    bool offered;
    int graphType;  // 0: the text
    bool shown;
  } cases[] = {
      {"Yes", "Yes", 0, true, 0, true},  {"Yes", "Yes", 1, true, 4, true}, {"Yes", "Yes", 2, true, 5, true},
      {"Yes", "Yes", -1, true, 0, false}, {"Yes", "No", -1, false, 4, true}, {"No", "Yes", -1, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.overlay) + c.summary + std::to_string(c.choice));
    RunFolder folder;
    // The graph globals outlive each case, so they are reset before it and once more after the
    // loop.
    g_nGraphType = 0;
    g_szGraphFile[0] = '\0';
    FakeMultiRun fake(folder);
    if (c.choice >= 0) fake.ChooseResult(c.choice);  // without a script the choice is cancelled
    Answers a;
    a.overlay = c.overlay;
    a.summary = c.summary;
    EXPECT_EQ(fake.Run(a), CDialog::IDOK);
    const auto& built = fake.factory.Built();
    // Counting the result dialog's template among the built windows tells whether the choice was
    // offered.
    EXPECT_EQ(std::count(built.begin(), built.end(), unsigned(CResult::IDD)), c.offered ? 1 : 0);
    const std::string out = AppValues().m_strOutputDir;
    if (c.shown && c.graphType) {
      EXPECT_EQ(folder.shell.graphs, 1);
      EXPECT_EQ(g_nGraphType, c.graphType);
      EXPECT_EQ(std::string(g_szGraphFile), out + "MultiRun.lay");  // the full path
      EXPECT_TRUE(folder.shell.opened.empty());
    } else if (c.shown) {
      EXPECT_EQ(folder.shell.graphs, 0);
      EXPECT_EQ(folder.shell.opened, std::vector<std::string>{out + "MultiRun.txt"});
    } else {
      EXPECT_EQ(folder.shell.graphs, 0);
      EXPECT_TRUE(folder.shell.opened.empty());
    }
    EXPECT_TRUE(fs::exists(folder.Path("Output/MultiRun.txt")));
    EXPECT_EQ(fs::exists(folder.Path("Output/MultiRun.lay")), std::string(c.overlay) == "Yes");
  }
  g_nGraphType = 0;
}

// Run counts 1 and 8 are refused: one message under the data error title, the dialog stays open
// and ends cancelled, and nothing is written.
TEST(MultiRunDialog, RefusalsShowUnderTheDataErrorTitleAndStayOpen) {
  for (const char* runs : {"1", "8"}) {
    SCOPED_TRACE(runs);
    RunFolder folder;
    FakeMultiRun fake(folder);
    Answers a;
    a.runs = runs;
    EXPECT_EQ(fake.Run(a), CDialog::IDCANCEL);
    EXPECT_TRUE(fake.stayedOpen);
    const auto calls = folder.Services().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Multiple Runs Data Error");
    EXPECT_TRUE(fs::is_empty(folder.Path("Output")));
  }
}

// A comment is asked only in Site Risk Assessment and only when the sweep differs from the default
// of 7 soil runs. A dust medium or 2 runs each trigger it; Research mode never asks. An answered
// comment is saved under a "# Multiple Runs" heading.
TEST(MultiRunDialog, CommentAskedInSiteRiskAssessmentWhenNotDefault) {
  struct Case {
    int mode;
    const char* medium;
    const char* runs;
    int prompts;
  } cases[] = {
      {kRunModeSiteRisk, "Soil (mg/kg)", "7", 0},
      {kRunModeSiteRisk, "Dust (mg/kg)", "7", 1},
      {kRunModeSiteRisk, "Soil (mg/kg)", "2", 1},
      {kRunModeResearch, "Dust (mg/kg)", "2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.medium) + c.runs);
    RunFolder folder;
    g_nRunMode = c.mode;
    folder.Services().QueueCommentAnswer("a wider sweep");
    FakeMultiRun fake(folder);
    fake.ChooseResult(0);
    Answers a;
    a.medium = c.medium;
    a.runs = c.runs;
    EXPECT_EQ(fake.Run(a), CDialog::IDOK);
    int prompts = 0;
    for (const auto& call : folder.Services().Calls()) prompts += call.kind == "PromptComment";
    EXPECT_EQ(prompts, c.prompts);
    if (c.prompts) {
      EXPECT_NE(folder.Read("comment.tmp").find("# Multiple Runs"), std::string::npos);
    }
  }
}

// A cancelled comment stops the sweep before any file is written, and the dialog stays open.
TEST(MultiRunDialog, CancelledCommentRunsNothingAndStaysOpen) {
  RunFolder folder;
  g_nRunMode = kRunModeSiteRisk;
  folder.Services().QueueCommentAnswer(std::nullopt);
  FakeMultiRun fake(folder);
  Answers a;
  a.medium = "Air (\xB5g/m\xB3)";
  EXPECT_EQ(fake.Run(a), CDialog::IDCANCEL);
  EXPECT_TRUE(fake.stayedOpen);
  EXPECT_TRUE(fs::is_empty(folder.Path("Output")));
}

// A folder in place of the graph file yields three messages: the spreadsheet notice, the open
// failure, and the I/O error naming the file that could not be replaced. No graph is shown.
TEST(MultiRunDialog, AFailedSweepShowsTheIoErrorAndStaysOpen) {
  RunFolder folder;
  fs::create_directory(folder.Path("Output/MultiRun.lay"));
  FakeMultiRun fake(folder);
  Answers a;
  a.spreadsheet = true;
  EXPECT_EQ(fake.Run(a), CDialog::IDCANCEL);
  EXPECT_TRUE(fake.stayedOpen);
  EXPECT_EQ(folder.Services().MessageTexts(),
            (std::vector<std::string>{g_szSpreadsheetNotice, "Cannot open the output file!",
                                      IoError(AppValues().m_strOutputDir) + "\n\nThe file\n '" +
                                          folder.Path("Output/MultiRun.lay") +
                                          "'\ncould not be replaced (Is a directory)."}));
  EXPECT_EQ(folder.shell.graphs, 0);
}

// The script never presses Run, so DoModal's result goes unchecked. Picking medium 2 resets the
// end to "1000.000" but keeps the typed start of "5".
TEST(MultiRunDialog, ChoosingAMediumResetsOnlyTheEndValue) {
  RunFolder folder;
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope(factory);
  std::string start, end;
  factory.QueueScript(CMultiRun::IDD, [&](plat::FakeDialogWindow& w) {
    w.At(CMultiRun::IDC_MEDIUM).items.assign(g_szMultiRunMedia, g_szMultiRunMedia + 4);
    w.Type(CMultiRun::IDC_START, "5");
    w.Type(CMultiRun::IDC_END, "70");
    w.Select(CMultiRun::IDC_MEDIUM, 2);
    start = w.At(CMultiRun::IDC_START).text;
    end = w.At(CMultiRun::IDC_END).text;
  });
  CMultiRun run;
  run.DoModal();
  EXPECT_EQ(start, "5");
  EXPECT_EQ(end, "1000.000");
  EXPECT_EQ(run.m_nMedium, 2);
  EXPECT_EQ(run.m_bChanged, 1);
}

// The buttons are clicked in table order and the calls are matched by index, so the order matters.
// rfind with position 0 succeeds only at the start, making it a prefix test.
TEST(MultiRunDialog, InformationButtonsExplainTheirInputs) {
  // Hidden and disabled in the layout; their handlers still answer a click.
  struct Case {
    int id;
    const char* title;
    const char* opening;
  } cases[] = {
      {CMultiRun::IDC_INFO_RANGE, "Enter Range", "Values entered into the start value and the end value\n"},
      {CMultiRun::IDC_INFO_OVERLAY, "Send to Overlay", "Select <Yes> to send results of each VARDO Model run\n"},
      {CMultiRun::IDC_INFO_SUMMARY, "Display Summary Outputs",
       "Select <Yes> to display the summary results after each run.\n"},
      {CMultiRun::IDC_INFO_RUNCOUNT, "Number of Runs for Range",
       "Enter the number of model runs to perform for the\nselected range. The minimum is 2 and the maximum is 7.\n"},
  };
  RunFolder folder;
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope(factory);
  factory.QueueScript(CMultiRun::IDD, [&](plat::FakeDialogWindow& w) {
    for (const Case& c : cases) w.Click(c.id);
  });
  CMultiRun().DoModal();
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), std::size(cases));
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(cases[i].title);
    EXPECT_EQ(calls[i].title, cases[i].title);
    EXPECT_EQ(calls[i].text.rfind(cases[i].opening, 0), 0u) << calls[i].text;
  }
  EXPECT_NE(calls[0].text.find("Note: For Diet only: \n\tValues pertain to 6-7 year olds.\n"), std::string::npos);
  EXPECT_TRUE(calls[0].text.ends_with("replace the default values in the input boxes."));
  EXPECT_TRUE(calls[2].text.ends_with("then\nonly <Yes> is acceptable here."));
  EXPECT_TRUE(calls[3].text.ends_with("replace the default\nvalue in the input box."));
}

// The maternal file gives a blood lead the model refuses. Only the model's error is shown, nothing
// is written, the list is empty, and the dialog stays open.
TEST(MultiRunDialog, BloodLeadBeyondTheModelFailsTheSweep) {
  RunFolder folder;
  folder.Write("Maternal.tmp", "\r\n\r\n3e38\r\n");
  FakeMultiRun fake(folder);
  EXPECT_EQ(fake.Run(Answers{}), CDialog::IDCANCEL);
  EXPECT_TRUE(fake.stayedOpen);
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);  // the model's message alone
  EXPECT_EQ(calls[0].title, "Model Error");
  EXPECT_TRUE(fs::is_empty(folder.Path("Output")));
  EXPECT_EQ(g_nConValueCount, 0);
}
