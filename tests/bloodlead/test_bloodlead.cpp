// Blood lead against media without a screen: the sweep's three result files
// against hand-laid golden files, the line graph file's layout, the run checks
// and the comment they ask for, the output choice, the high-blood-lead
// warning, failed writes, and the result choice with its comment file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/graphrequest.h"
#include "inputs/userage.h"
#include "platform/core/cp1252.h"
#include "tests/support/fakewindow.h"
#include "runs/bloodlead.h"
#include "runs/resultcommon.h"
#include "tests/bloodlead/bloodlead_fixture.h"
#include "tests/support/folderfiles.h"
#include "tests/support/writefault.h"

namespace fs = std::filesystem;

namespace {

// What the user puts into the dialog before pressing Run.
struct Form {
  // Each member is the text a control shows, so list picks must match an item exactly. Tests name
  // only the fields they change with designated initializers, and the rest keep these values. The
  // comment test shows that this default form, in site risk assessment mode, asks for no comment.
  std::string medium = "Soil (mg/kg)";
  std::string start = "0", end = "1000", runs = "8";
  std::string age = "12 to 72 months";
  std::string output = "Yes";
  std::string name = "BloodPb";
  // Off by default, so the spreadsheet file is written only when a test asks for it. This also
  // keeps the spreadsheet notice out of the message list.
  bool spreadsheet = false;
};

// Loads the items into the list and selects the one whose text equals pick. An ASSERT inside a
// void helper returns from the helper only. So when an item is missing, the test is marked failed
// but the list keeps its earlier selection.
void FillList(plat::FakeDialogWindow& w, int id, const char* const* items, int count, const std::string& pick) {
  auto& list = w.At(id);
  list.items.assign(items, items + count);
  const auto it = std::find(list.items.begin(), list.items.end(), pick);
  ASSERT_NE(it, list.items.end()) << pick;
  // The selection is the iterator's distance from the start. For example, a pick matching the
  // third item gives 2.
  list.sel = static_cast<int>(it - list.items.begin());
}

// The dialog played by a fake window; the result choice is cancelled unless a
// script for it is queued.
struct FakeBloodLead {
  // Queues the script before DoModal, because the fake factory plays it when the dialog window is
  // made. The lambda holds its own copy of the form, so the script does not depend on the caller's
  // argument. The result of DoModal is returned as it stands.
  int Run(const Form& f) {
    factory.QueueScript(CBloodLead::IDD, [this, f](plat::FakeDialogWindow& w) {
      FillList(w, CBloodLead::IDC_MEDIUM, g_szBloodLeadMedia, kBloodLeadMediumItems, f.medium);
      FillList(w, CBloodLead::IDC_AGE, g_szBloodLeadAges, kBloodLeadAgeItems, f.age);
      FillList(w, CBloodLead::IDC_OUTPUT, g_szBloodLeadOutputChoices, 2, f.output);
      w.Type(CBloodLead::IDC_START, f.start);
      w.Type(CBloodLead::IDC_END, f.end);
      w.Type(CBloodLead::IDC_RUNS, f.runs);
      w.Type(CBloodLead::IDC_RESULTNAME, f.name);
      w.At(CBloodLead::IDC_SPREADSHEET).check = f.spreadsheet;
      w.Click(CBloodLead::IDC_RUN);
      // True when pressing Run did not end the dialog. The refusal, cancelled-comment,
      // cancelled-age and failed-write tests expect this, together with IDCANCEL.
      stayedOpen = !w.Ended();
    });
    return dialog.DoModal();
  }
  // Member order matters. The factory is built first, the scope then installs it, and only then is
  // the dialog constructed, so the dialog finds the fake factory. Destruction runs in reverse.
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope{factory};
  CBloodLead dialog;
  bool stayedOpen = false;
};

// Counts only the service calls of kind PromptComment, adding each comparison's 0 or 1. Message
// boxes are not counted.
int Prompts(RunFolder& folder) {
  int n = 0;
  for (const auto& call : folder.Services().Calls()) n += call.kind == "PromptComment";
  return n;
}

// A dialog object set up as the golden sweep: soil 0 to 400 in 3 runs.
void GoldenSweep(CBloodLead& run) {
  // From 0 to 400 in 3 runs gives the points 0, 200 and 400, the soil values of kGoldenMeans.
  run.m_fStartValue = 0;
  run.m_fEndValue = 400;
  run.m_nRuns = 3;
  // Selects the dialog's own default medium and age range; each must report 1.
  ASSERT_EQ(run.SelectMedium(run.m_strMedium), 1);
  ASSERT_EQ(run.SelectAgeRange(run.m_strAgeRange), 1);
}

TEST(BloodLeadFiles, SoilSweepGivesTheGoldenFiles) {
  RunFolder folder;
  CBloodLead run;
  // Set so that the .tab file is written and the spreadsheet notice becomes the run's only
  // message.
  run.m_bSpreadsheet = 1;
  GoldenSweep(run);
  ASSERT_EQ(run.RunSweep(), 1);
  EXPECT_SAME_BYTES(folder.Read("Output/BloodPb.txt"), Golden("BloodPb.txt"));
  EXPECT_SAME_BYTES(folder.Read("Output/BloodPb.tab"), Golden("BloodPb.tab"));
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{g_szSpreadsheetNotice});
  // The swept medium is back at its own value and source.
  EXPECT_EQ(run.m_fSoilConc, 200.0f);
  EXPECT_EQ(run.m_nSoilSource, -1);
}

// The "%g" texts of float32 results may differ from the recalculation in the
// sixth digit, so the layout is compared exactly and blood lead with a tolerance.
TEST(BloodLeadFiles, LineGraphFileHasIndexesThenPairsAndNoFinalLineEnd) {
  // With 3 runs the file has 2 + 2×3 = 8 lines: two index lines, then a concentration line and a
  // blood lead line for each run.
  RunFolder folder;
  CBloodLead run;
  GoldenSweep(run);
  ASSERT_EQ(run.RunSweep(), 1);
  const std::string bytes = folder.Read("Output/BloodPb.lin");
  const auto lines = SplitCrLf(bytes);
  const auto golden = SplitCrLf(Golden("BloodPb.lin"));
  ASSERT_EQ(golden.size(), 8u);
  ASSERT_EQ(lines.size(), 8u);  // 8 lines, the last one without a line end
  EXPECT_FALSE(bytes.ends_with("\n"));
  // Equal counts of LF and CR mean that no line ends with a bare LF.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
  // The index lines and the concentration lines (0, 1, 2, 4, 6) must match the golden file
  // exactly.
  for (size_t i : {0u, 1u, 2u, 4u, 6u}) EXPECT_EQ(lines[i], golden[i]) << i;
  for (size_t i : {3u, 5u, 7u}) {
    // At most six digits, as "%g" gives six significant digits by default.
    EXPECT_LE(std::count_if(lines[i].begin(), lines[i].end(), ::isdigit), 6) << lines[i];
    // The tolerance is relative. For a golden value of 2.867917 it allows a difference of
    // 0.000574.
    EXPECT_NEAR(std::stod(lines[i]), std::stod(golden[i]), 2e-4 * std::stod(golden[i])) << i;
  }
}

// Each medium swept flat at its shipped value reproduces the shipped run.
TEST(BloodLeadSweep, EveryMediumAtItsOwnValueGivesTheShippedMean) {
  struct Case {
    const char* medium;
    float value;
    int index;
  } cases[] = {{g_szBloodLeadMedia[0], 200, 0}, {g_szBloodLeadMedia[1], 150, 1}, {g_szBloodLeadMedia[2], 4, 2},
               {g_szBloodLeadMedia[3], 0.1f, 3}};
  // Every medium gives the mean that soil gives at 200 (kGoldenMeans[1]). Sweeping one medium at
  // its shipped value therefore leaves the shipped run unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medium);
    RunFolder folder;
    CBloodLead run;
    run.m_strMedium = c.medium;
    run.m_fStartValue = run.m_fEndValue = c.value;
    run.m_nRuns = 8;  // start equal to end: eight identical points
    ASSERT_EQ(run.SelectMedium(run.m_strMedium), 1);
    ASSERT_EQ(run.SelectAgeRange(run.m_strAgeRange), 1);
    ASSERT_EQ(run.RunSweep(), 1);
    for (int i = 0; i < 8; ++i) {
      // The concentration must be exactly the swept value, and each point's blood lead must be
      // bit-for-bit the same as the first point's.
      EXPECT_EQ(run.m_SweepPoints[i].conc, c.value);
      EXPECT_NEAR(run.m_SweepPoints[i].pbb, kGoldenMeans[1], 2e-4);
      EXPECT_EQ(run.m_SweepPoints[i].pbb, run.m_SweepPoints[0].pbb);
    }
    EXPECT_EQ(SplitCrLf(folder.Read("Output/BloodPb.lin"))[0], std::to_string(c.index));
  }
}

TEST(BloodLeadSweep, TwoAndFifteenRunsSpanStartToEnd) {
  // 2 and 15 are the smallest and largest run counts the dialog accepts, as its refusal texts
  // show.
  for (int runs : {2, 15}) {
    SCOPED_TRACE(runs);
    RunFolder folder;
    CBloodLead run;
    run.m_fStartValue = 100;
    run.m_fEndValue = 800;
    run.m_nRuns = runs;
    ASSERT_EQ(run.SelectMedium(run.m_strMedium), 1);
    ASSERT_EQ(run.SelectAgeRange(run.m_strAgeRange), 1);
    ASSERT_EQ(run.RunSweep(), 1);
    // The first point is exactly the start value. The last is only within 1e-3 of the end, because
    // the float steps can add rounding.
    EXPECT_EQ(run.m_SweepPoints[0].conc, 100.0f);
    EXPECT_NEAR(run.m_SweepPoints[runs - 1].conc, 800.0f, 1e-3);
    // Blood lead must rise strictly with each higher soil value.
    for (int i = 1; i < runs; ++i) EXPECT_GT(run.m_SweepPoints[i].pbb, run.m_SweepPoints[i - 1].pbb);
    // For 15 runs this is 2 + 30 = 32 lines.
    EXPECT_EQ(SplitCrLf(folder.Read("Output/BloodPb.lin")).size(), static_cast<size_t>(2 + 2 * runs));
    // one table row per run, as in the golden 3-run text
    EXPECT_EQ(SplitCrLf(folder.Read("Output/BloodPb.txt")).size(), SplitCrLf(Golden("BloodPb.txt")).size() - 3 + runs);
  }
}

// Builds the expected warning: two blank-line pairs, the five warning lines each ended by CRLF,
// then two more blank-line pairs.
std::string PlainBlock() {
  const auto& l = AppValues().m_szHighPbBWarning;
  std::string s = "\r\n\r\n";
  for (int i = 0; i < 5; ++i) s += std::string(l[i]) + "\r\n";
  return s + "\r\n\r\n";
}

TEST(BloodLeadFiles, WarningOnlyAboveThirtyInTextAndSpreadsheet) {
  struct Case {
    float pbb;
    bool warned;
  } cases[] = {{30.0f, false}, {std::nextafter(30.0f, 31.0f), true}, {29.96f, false}, {52.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pbb);
    RunFolder folder;
    CBloodLead run;
    // The points on either side hold low values, so only the middle point's value can bring the
    // warning.
    run.m_SweepPoints[0] = {0, 2.0f};
    run.m_SweepPoints[1] = {10, c.pbb};
    run.m_SweepPoints[2] = {20, 3.0f};  // beyond the runs written: never counts
    ASSERT_EQ(run.WriteTextResults(2, 1), 1);
    ASSERT_EQ(run.WriteSpreadsheet(2), 1);
    const std::string text = folder.Read("Output/BloodPb.txt"), sheet = folder.Read("Output/BloodPb.tab");
    char row[64];
    // In the text file, the concentration is right-aligned in 18 columns and blood lead in 21,
    // ending with CRLF. The warning follows the last row written.
    std::snprintf(row, sizeof row, "%18s%21s\r\n", "10.000", CGenBase::FloatToTextPrec(c.pbb, 1).c_str());
    EXPECT_TRUE(text.ends_with(row + (c.warned ? PlainBlock() : ""))) << text.substr(text.size() - 120);
    // The spreadsheet has the same row as tab-separated values, followed by the same warning
    // block.
    const std::string sheetRow = "10.000\t" + CGenBase::FloatToTextPrec(c.pbb, 1) + "\r\n";
    EXPECT_TRUE(sheet.ends_with(sheetRow + (c.warned ? PlainBlock() : ""))) << sheet.substr(sheet.size() - 120);
  }
}

// The checks of a run, each through the dialog: its text under the entry
// error title, and nothing written.
TEST(BloodLeadDialog, RefusedInputsShowTheirTextAndWriteNothing) {
  // A single message is shared by every name that holds a path part, whether it climbs up, names a
  // subfolder, or is the current folder.
  const std::string folderRefused = g_szNameIsAPath;
  struct Case {
    Form form;
    std::string message;
  } cases[] = {
      {{.runs = "16"}, "The run number you entered is too large!\nThe valid range is between 2 and 15.\n"
                       "Please try a smaller number."},
      {{.runs = "1"}, "The run number you entered is too small!\nThe valid range is between 2 and 15.\n"
                      "Please try a larger number."},
      {{.name = std::string(129, 'n')}, "File name is too long"},
      {{.name = ""}, "Please enter the result file name"},
      {{.name = "*"}, "Please enter a valid result file name instead of '*'"},
      {{.name = "../evil"}, folderRefused},
      {{.name = "sub\\evil"}, folderRefused},
      {{.name = "."}, folderRefused},
      {{.start = "-1"}, "Negative start value.\nPlease try again!"},
      {{.end = "-0.5"}, "Negative end value.\nPlease try again!"},
      {{.start = "600", .end = "500"}, "Start value may not exceed end value.\nPlease try again!"},
  };
  // For each case, the dialog must stay open and return IDCANCEL after exactly one message under
  // the entry error title. The Output folder must be empty, and no file may appear beside it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    RunFolder folder;
    FakeBloodLead fake;
    EXPECT_EQ(fake.Run(c.form), CDialog::IDCANCEL);
    EXPECT_TRUE(fake.stayedOpen);
    const auto calls = folder.Services().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, c.message);
    EXPECT_EQ(calls[0].title, "Data Entry Error for Blood Pb vs. Media Pb");
    EXPECT_TRUE(fs::is_empty(folder.Path("Output")));
    // A name such as "../evil" resolved from Output would land in the run folder; this checks that
    // no such file appears.
    EXPECT_FALSE(fs::exists(folder.Path("evil.txt")));
    EXPECT_EQ(g_strMessage, "");
  }
}

// The limit cases pass: 128 characters, one fewer than the refused name, and a start equal to the
// end with the smallest run count. No message of any kind appears.
TEST(BloodLeadDialog, LongestNameAndEqualValuesAreAccepted) {
  RunFolder folder;
  FakeBloodLead fake;
  const std::string name(128, 'b');
  EXPECT_EQ(fake.Run({.start = "500", .end = "500", .runs = "2", .name = name}), CDialog::IDOK);
  EXPECT_TRUE(fs::exists(folder.Path("Output/" + name + ".lin")));
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
}

// In research mode, changes from the defaults bring no prompt. In site risk assessment mode, each
// single change brings exactly one prompt. A start of 0.0001 counts as a change but 0.000001 does
// not, so the comparison with the default start of 0 is not exact equality.
TEST(BloodLeadDialog, CommentOnlyInSiteRiskAssessmentAndOffTheDefaults) {
  struct Case {
    int mode;
    Form form;
    int prompts;
  } cases[] = {
      {kRunModeSiteRisk, {}, 0},
      {kRunModeResearch, {.medium = "Dust (mg/kg)", .runs = "3"}, 0},
      {kRunModeSiteRisk, {.medium = "Air (\xB5g/m\xB3)"}, 1},
      {kRunModeSiteRisk, {.runs = "9"}, 1},
      {kRunModeSiteRisk, {.start = "0.0001"}, 1},
      {kRunModeSiteRisk, {.start = "0.000001"}, 0},
      {kRunModeSiteRisk, {.end = "999"}, 1},
      {kRunModeSiteRisk, {.age = "0 to 84 months"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form.medium + " " + c.form.runs + " " + c.form.start + " " + c.form.end + " " + c.form.age);
    RunFolder folder;
    // The run mode is global and set anew for each case, so an earlier case's mode cannot carry
    // over.
    g_nRunMode = c.mode;
    // Answers the comment prompt if one comes. When one does, the comment file must hold the
    // sweep's heading.
    folder.Services().QueueCommentAnswer("a wider range for the site");
    FakeBloodLead fake;
    EXPECT_EQ(fake.Run(c.form), CDialog::IDOK);
    EXPECT_EQ(Prompts(folder), c.prompts);
    if (c.prompts) {
      EXPECT_NE(folder.Read("comment.tmp").find("# Blood lead vs. Media Concentration"), std::string::npos);
    }
  }
}

TEST(BloodLeadDialog, CancelledCommentWritesNothingAndStaysOpen) {
  RunFolder folder;
  g_nRunMode = kRunModeSiteRisk;
  // Queues an empty answer, which cancels the comment prompt. A run count of 4 differs from the
  // default 8, so the prompt is asked.
  folder.Services().QueueCommentAnswer(std::nullopt);
  FakeBloodLead fake;
  EXPECT_EQ(fake.Run({.runs = "4"}), CDialog::IDCANCEL);
  EXPECT_TRUE(fake.stayedOpen);
  EXPECT_TRUE(fs::is_empty(folder.Path("Output")));
}

TEST(BloodLeadDialog, OutputNoWritesTheScratchTextOnlyAndShowsIt) {
  RunFolder folder;
  FakeBloodLead fake;
  // Clicking OK on the result choice as it opens takes the text result. The shell opening
  // output.tmp shows this.
  fake.factory.QueueScript(CPbResult::IDD, [](plat::FakeDialogWindow& w) { w.Click(CDialog::IDOK); });
  // With output "No", only the line graph file and the scratch text are written. The spreadsheet
  // checkbox is ignored, and no notice appears.
  EXPECT_EQ(fake.Run({.output = "No", .name = "Scratch", .spreadsheet = true}), CDialog::IDOK);
  EXPECT_TRUE(fs::exists(folder.Path("Output/output.tmp")));
  EXPECT_TRUE(fs::exists(folder.Path("Output/Scratch.lin")));
  EXPECT_FALSE(fs::exists(folder.Path("Output/Scratch.txt")));
  EXPECT_FALSE(fs::exists(folder.Path("Output/Scratch.tab")));
  EXPECT_TRUE(folder.Services().MessageTexts().empty());  // no spreadsheet notice
  EXPECT_EQ(folder.shell.opened, std::vector<std::string>{AppValues().m_strOutputDir + "output.tmp"});
  // The scratch text holds the run's description lines, such as the medium.
  EXPECT_NE(folder.Read("Output/output.tmp").find("     The medium is: Soil (mg/kg)\r\n"), std::string::npos);
}

TEST(BloodLeadDialog, UserDesignatedRangeAsksTheMonthsAndNamesThem) {
  RunFolder folder;
  FakeBloodLead fake;
  // The month dialog is queued for user-designated ages and answers 24 to 36 months.
  fake.factory.QueueScript(CUserAge::IDD, [](plat::FakeDialogWindow& w) {
    w.Type(CUserAge::IDC_LOW, "24");
    w.Type(CUserAge::IDC_HIGH, "36");
    w.Click(CDialog::IDOK);
  });
  EXPECT_EQ(fake.Run({.start = "200", .end = "200", .runs = "2", .age = "User Designated"}), CDialog::IDOK);
  EXPECT_EQ(fake.dialog.m_nUserAgeStart, 24);
  EXPECT_EQ(fake.dialog.m_nUserAgeEnd, 36);
  EXPECT_NE(folder.Read("Output/BloodPb.txt").find("     The age range is: User Designated: Ages 24 - 36 months\r\n"),
            std::string::npos);
  const auto lin = SplitCrLf(folder.Read("Output/BloodPb.lin"));
  // The age index line of the line graph file must read "17" for the user-designated choice.
  EXPECT_EQ(lin[1], "17");
  // Months 25 to 36 are the age year 24-36 of a plain run.
  CBloodLead year;
  year.m_strAgeRange = "24 to 36 months";
  year.m_fStartValue = year.m_fEndValue = 200;
  year.m_nRuns = 2;
  ASSERT_EQ(year.SelectAgeRange(year.m_strAgeRange), 1);
  ASSERT_EQ(year.RunSweep(), 1);
  // The same soil of 200 must give blood lead within 1e-5 of the plain run over that age year.
  EXPECT_NEAR(fake.dialog.m_SweepPoints[0].pbb, year.m_SweepPoints[0].pbb, 1e-5);
}

TEST(BloodLeadDialog, CancelledAgeDialogEndsTheRunSilently) {
  RunFolder folder;
  // Without a queued script, the fake age dialog is cancelled. The run then ends with no message,
  // no file, and the main dialog still open.
  FakeBloodLead fake;  // no script for the age dialog: its user cancels
  EXPECT_EQ(fake.Run({.age = "User Designated"}), CDialog::IDCANCEL);
  EXPECT_TRUE(fake.stayedOpen);
  EXPECT_TRUE(folder.Services().Calls().empty());
  EXPECT_TRUE(fs::is_empty(folder.Path("Output")));
}

TEST(BloodLeadDialog, MediumChangeResetsTheEndValueAndMarksNonSoil) {
  struct Case {
    int index;
    int changed;
  } cases[] = {{0, 0}, {3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    RunFolder folder;
    plat::FakeWindowFactory factory;
    plat::ScopedWindowFactory scope(factory);
    std::string end, start;
    // No Run click is made, so DoModal's result is not checked. The script reads the controls
    // right after the medium is selected.
    factory.QueueScript(CBloodLead::IDD, [&](plat::FakeDialogWindow& w) {
      FillList(w, CBloodLead::IDC_MEDIUM, g_szBloodLeadMedia, kBloodLeadMediumItems, "Soil (mg/kg)");
      FillList(w, CBloodLead::IDC_AGE, g_szBloodLeadAges, kBloodLeadAgeItems, "12 to 72 months");
      FillList(w, CBloodLead::IDC_OUTPUT, g_szBloodLeadOutputChoices, 2, "Yes");
      w.Type(CBloodLead::IDC_START, "5");
      w.Type(CBloodLead::IDC_END, "250");
      w.Select(CBloodLead::IDC_MEDIUM, c.index);
      end = w.At(CBloodLead::IDC_END).text;
      start = w.At(CBloodLead::IDC_START).text;
    });
    CBloodLead dialog;
    dialog.DoModal();
    // Choosing a medium rewrites the end value as "1000.000", even after a different value was
    // typed. The typed start value stays.
    EXPECT_EQ(end, "1000.000");
    EXPECT_EQ(start, "5");
    EXPECT_EQ(dialog.m_nMedium, c.index);
    EXPECT_EQ(dialog.m_bChanged, c.changed);
  }
}

// The line graph file, the text and the spreadsheet each on a full device.
TEST(BloodLeadDialog, AFailedWriteOfAnyFileFailsTheRunAndRestoresTheMedium) {
  // The test needs the full device; it is skipped where that device does not exist.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  struct Case {
    const char* extension;
    const char* message;  // the first section that cannot be written
  } cases[] = {{".lin", "I/O Error: \n\tUnable Write to Blood vs. Media Graph File!"},
               {".txt", "I/O Error: Unable Write User Info to File!"},
               {".tab", "I/O Error: Unable Write User Info to Spreadsheet Format File"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    RunFolder folder;
    // A symlink at the output path makes every write to that file fail with no space left.
    fs::create_symlink("/dev/full", folder.Path(std::string("Output/BloodPb") + c.extension));
    FakeBloodLead fake;
    EXPECT_EQ(fake.Run({.spreadsheet = true}), CDialog::IDCANCEL);
    EXPECT_TRUE(fake.stayedOpen);
    const auto texts = folder.Services().MessageTexts();
    // Two messages appear: the section that could not be written, then the general write error
    // naming the output folder.
    EXPECT_EQ(texts, (std::vector<std::string>{c.message, kBloodIoError(AppValues().m_strOutputDir)}));
    // After the failure, the dialog's soil value and source are back at their shipped values.
    EXPECT_EQ(fake.dialog.m_fSoilConc, 200.0f);
    EXPECT_EQ(fake.dialog.m_nSoilSource, -1);
  }
}

// A sweep that fails at any of its files (a write lost part-way, a folder in
// the file's place, or the model failing at a later run) leaves the earlier
// sweep's files as they were, and no temporary file.
TEST(BloodLeadFiles, AFailureAtAnyFileLeavesTheEarlierSweepWhole) {
  struct Case {
    const char* file;  // nullptr: the model fails at a later run
    bool folderInPlace;
  } cases[] = {{"BloodPb.lin", false}, {"BloodPb.txt", false}, {"BloodPb.tab", false},
               {"BloodPb.lin", true},  {"BloodPb.txt", true},  {"BloodPb.tab", true},
               {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file ? c.file : "model") + (c.folderInPlace ? " folder" : ""));
    RunFolder folder;
    {
      // The earlier sweep uses the defaults with a spreadsheet, so its three files exist before
      // the failing sweep starts.
      CBloodLead earlier;
      earlier.m_bSpreadsheet = 1;
      ASSERT_EQ(earlier.RunSweep(), 1);
    }
    if (c.folderInPlace) {
      // Replaces the earlier file with an empty folder of the same name, so opening the file for
      // writing fails.
      fs::remove(folder.Path(std::string("Output/") + c.file));
      fs::create_directory(folder.Path(std::string("Output/") + c.file));
    }
    // A snapshot taken after any folder swap. Whatever the failing sweep adds, removes or changes
    // shows up as a changed entry.
    const auto before = FolderFiles(folder.Path("Output"));
    CBloodLead run;
    run.m_bSpreadsheet = 1;
    run.m_nRuns = 5;
    if (!c.file) {
      // Soil beyond anything the model can take from the second run on.
      run.m_fEndValue = 3e38f;
      run.m_bQuietModelErrors = true;
    }
    {
      // The fault is set only within this block, so the folder comparison after it runs with
      // writes behaving normally.
      ScopedWriteFailure fault(c.file && !c.folderInPlace ? 60 : -1, c.file ? c.file : "");
      EXPECT_EQ(run.RunSweep(), 0);
    }
    // An empty list means the earlier files are unchanged and no temporary file was left behind.
    EXPECT_EQ(ChangedEntries(before, FolderFiles(folder.Path("Output"))), std::vector<std::string>{});
    EXPECT_EQ(run.m_fSoilConc, 200.0f);
  }
}

// A sweep that writes no spreadsheet (none asked for, or no result file
// wanted) takes the earlier one of its name away with the rest of its files;
// a sweep that fails keeps it, and other results stay.
TEST(BloodLeadFiles, ASweepWithoutASpreadsheetLeavesNoEarlierOneOfItsName) {
  struct Case {
    const char* what;
    int spreadsheet;
    const char* toFile;
    std::vector<std::string> after;
  } cases[] = {
      {"no spreadsheet asked for", 0, "Yes", {"BloodPb.lin", "BloodPb.txt", "Other.tab"}},
      {"no result file wanted", 1, "No", {"BloodPb.lin", "BloodPb.txt", "Other.tab", "output.tmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunFolder folder;
    // An unrelated spreadsheet must survive both sweeps byte for byte.
    folder.Write("Output/Other.tab", "another result");
    {
      CBloodLead earlier;
      earlier.m_bSpreadsheet = 1;
      ASSERT_EQ(earlier.RunSweep(), 1);
    }
    const auto before = FolderFiles(folder.Path("Output"));
    {
      CBloodLead failing;
      failing.m_bSpreadsheet = c.spreadsheet;
      failing.m_strOutputToFile = c.toFile;
      // Writing the line graph file fails, so this sweep returns 0 and the earlier sweep's .tab
      // file is kept.
      ScopedWriteFailure fault(10, "BloodPb.lin");
      EXPECT_EQ(failing.RunSweep(), 0);
    }
    EXPECT_EQ(ChangedEntries(before, FolderFiles(folder.Path("Output"))), std::vector<std::string>{});
    CBloodLead run;
    run.m_bSpreadsheet = c.spreadsheet;
    run.m_strOutputToFile = c.toFile;
    ASSERT_EQ(run.RunSweep(), 1);
    // After the successful sweep, BloodPb.tab is gone in both cases. In the "No" case, the earlier
    // BloodPb.txt is still present beside output.tmp.
    EXPECT_EQ(FolderEntries(folder.Path("Output")), c.after);
    EXPECT_EQ(folder.Read("Output/Other.tab"), "another result");
  }
}

TEST(BloodLeadDialog, BloodLeadBeyondTheModelFailsTheRunAndRestoresTheMedium) {
  RunFolder folder;
  // A maternal input file whose third line holds 3e38. Per the test name, this drives blood lead
  // beyond what the model takes.
  folder.Write("Maternal.tmp", "\r\n\r\n3e38\r\n");
  FakeBloodLead fake;
  EXPECT_EQ(fake.Run({}), CDialog::IDCANCEL);
  EXPECT_TRUE(fake.stayedOpen);
  const auto calls = folder.Services().Calls();
  // The model's error is the only call. No write error follows, because nothing is written.
  ASSERT_EQ(calls.size(), 1u);  // the model's message alone
  EXPECT_EQ(calls[0].title, "Model Error");
  EXPECT_TRUE(fs::is_empty(folder.Path("Output")));
  EXPECT_EQ(fake.dialog.m_fSoilConc, 200.0f);
  EXPECT_EQ(fake.dialog.m_nSoilSource, -1);
}

TEST(BloodLeadSweep, BusyCursorEndsOnSuccessAndOnFailure) {
  // The busy cursor is turned on and then off exactly once, whether the sweep succeeds or fails at
  // its first file.
  for (bool writable : {true, false}) {
    SCOPED_TRACE(writable);
    RunFolder folder;
    // A folder in place of the line graph file makes the sweep fail there.
    if (!writable) fs::create_directory(folder.Path("Output/BloodPb.lin"));
    CBloodLead run;
    run.m_nRuns = 2;
    EXPECT_EQ(run.RunSweep(), writable ? 1 : 0);
    EXPECT_EQ(folder.Services().BusyCursorCalls(), (std::vector<bool>{true, false}));
  }
}

TEST(BloodLeadDialog, UncreatableFilesNameTheFileThatFailed) {
  struct Case {
    const char* blocked;
    const char* message;
  } cases[] = {{"Output/BloodPb.lin", "Cannot open the Blood vs. Media graph file!"},
               {"Output/BloodPb.txt", "Cannot open the output file!"},
               {"Output/BloodPb.tab", "Cannot open the output file for spreadsheet format!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    RunFolder folder;
    // Opening the blocked file fails, so the first message names which file could not be opened.
    fs::create_directory(folder.Path(c.blocked));  // a folder where the file goes
    FakeBloodLead fake;
    EXPECT_EQ(fake.Run({.spreadsheet = true}), CDialog::IDCANCEL);
    const auto texts = folder.Services().MessageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], c.message);
    // The usual words, and the file that failed with its reason.
    EXPECT_EQ(texts[1], kBloodIoError(AppValues().m_strOutputDir) + "\n\nThe file\n '" + folder.Path(c.blocked) +
                            "'\ncould not be replaced (Is a directory).");
  }
}

TEST(BloodLeadChoice, TextOpensTheResultOrTheScratchFile) {
  RunFolder folder;
  CBloodLead run;
  run.m_strResultName = "Choice";
  // A choice of 0 opens the text result and ignores the comment, so no comment file is written.
  run.ShowResult(0, "ignored");
  run.m_strOutputToFile = "No";
  // With output "No", the scratch file is opened instead of the result's text file.
  run.ShowResult(0, "");
  const std::string out = AppValues().m_strOutputDir;
  EXPECT_EQ(folder.shell.opened, (std::vector<std::string>{out + "Choice.txt", out + "output.tmp"}));
  EXPECT_EQ(folder.shell.graphs, 0);
  EXPECT_FALSE(fs::exists(folder.Path("Output/Choice.cmt")));
}

TEST(BloodLeadChoice, GraphWritesTheWholeCommentAndRequestsTheLineGraph) {
  RunFolder folder;
  CBloodLead run;
  run.m_strResultName = "Choice";
  // 31 characters, one more than the choice dialog accepts without a warning. ShowResult writes it
  // whole.
  const std::string comment(31, 'c');
  // Cleared first, so the value 1 after the call shows that ShowResult set the graph type.
  g_nGraphType = 0;
  run.ShowResult(1, comment);
  EXPECT_EQ(folder.Read("Output/Choice.cmt"), comment + "\r\n");
  EXPECT_EQ(g_strGraphComment, comment);
  EXPECT_EQ(g_nGraphType, 1);
  EXPECT_EQ(std::string(g_szGraphFile), AppValues().m_strOutputDir + "Choice.lin");
  EXPECT_EQ(folder.shell.graphs, 1);
  EXPECT_TRUE(folder.Services().Calls().empty());
  // The graph comment is global and is cleared so that it does not carry into later tests.
  g_strGraphComment.clear();
}

TEST(BloodLeadChoice, CommentFileFailureIsReportedAndTheGraphStillShown) {
  RunFolder folder;
  // A folder in place of the comment file makes that file impossible to open.
  fs::create_directory(folder.Path("Output/BloodPb.cmt"));
  CBloodLead run;
  run.ShowResult(1, "note");
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Cannot open the graph comment output file!");
  EXPECT_EQ(calls[0].title, "Comment");
  // The message must carry the warning icon; other flag bits are masked off before comparing.
  EXPECT_EQ(calls[0].flags & plat::MB_ICONMASK, unsigned(plat::MB_ICONWARNING));
  // The graph is still requested after the comment file fails.
  EXPECT_EQ(folder.shell.graphs, 1);
  g_strGraphComment.clear();
}

// The graph request holds 259 characters; a longer path is never cut to another file's.
TEST(BloodLeadChoice, GraphPathTooLongForTheRequestIsRefused) {
  RunFolder folder;
  CBloodLead run;
  // The room left for the name is the buffer size minus the terminator, the output folder and
  // ".lin". For example, a 260-byte buffer and a 30-character folder leave 225, so the full path
  // is exactly 259 characters.
  const size_t room = sizeof g_szGraphFile - 1 - AppValues().m_strOutputDir.size() - 4;
  run.m_strResultName = std::string(room, 'x');
  run.ShowResult(1, "");
  EXPECT_EQ(folder.shell.graphs, 1);
  EXPECT_EQ(std::string(g_szGraphFile), AppValues().m_strOutputDir + run.m_strResultName + ".lin");
  run.m_strResultName += "y";
  // Emptied so that the check below shows the too-long path was never copied in.
  g_szGraphFile[0] = '\0';
  run.ShowResult(1, "");
  // The graph count stays at 1, so no second graph was requested.
  EXPECT_EQ(folder.shell.graphs, 1);
  EXPECT_STREQ(g_szGraphFile, "");
  ASSERT_FALSE(folder.Services().MessageTexts().empty());
  // rfind from position 0 tests that the last message starts with this text.
  EXPECT_EQ(folder.Services().MessageTexts().back().rfind("The graph file path is too long", 0), 0u);
}

TEST(BloodLeadChoice, ChoiceDialogEnablesTheCommentWithTheGraphAndWarnsPastThirty) {
  plat::ScriptedServices services;
  plat::ScopedServices scope(services);
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory install(factory);
  std::vector<bool> enabled;
  factory.QueueScript(CPbResult::IDD, [&](plat::FakeDialogWindow& w) {
    // Checked before any click: with the text result chosen, the comment box starts out disabled.
    enabled.push_back(w.At(CPbResult::IDC_COMMENT).enabled);
    w.At(CPbResult::IDC_TEXT).check = 0;  // a fake radio does not check itself
    w.At(CPbResult::IDC_GRAPH).check = 1;
    // Choosing the graph enables the comment box, its label and the info text.
    w.Click(CPbResult::IDC_GRAPH);
    for (int id : {CPbResult::IDC_COMMENT, CPbResult::IDC_COMMENT_LABEL, CPbResult::IDC_INFO})
      enabled.push_back(w.At(id).enabled);
    w.Type(CPbResult::IDC_COMMENT, std::string(30, 'k'));
    // Thirty characters bring no warning.
    EXPECT_TRUE(services.MessageTexts().empty());
    w.Type(CPbResult::IDC_COMMENT, std::string(31, 'k'));
    w.Click(CDialog::IDOK);
  });
  CPbResult choice;
  EXPECT_EQ(choice.DoModal(), CDialog::IDOK);
  // The order is: the comment before the click, then the comment, label and info after it.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(choice.m_nShowAs, 1);
  // The dialog still ends with OK and keeps all 31 characters, after the single warning.
  EXPECT_EQ(choice.m_strComment, std::string(31, 'k'));
  const auto calls = services.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "A comment 30 characters or less is required.\n");
  EXPECT_EQ(calls[0].title, "Comment");
}

// The graph's comment goes into its comment file: a character that file
// cannot hold is refused and the dialog stays open; with the text result
// the comment is not used and nothing is refused.
TEST(BloodLeadChoice, AGraphCommentWithCharactersTheFileCannotHoldIsRefused) {
  // A character that CP1252 has no code for, passed through the conversion, follows "Mill" in the
  // comment.
  const std::string east = plat::Utf8ToCp1252("\u6771");
  for (const bool graph : {true, false}) {
    plat::ScriptedServices services;
    plat::ScopedServices scope(services);
    plat::FakeWindowFactory factory;
    plat::ScopedWindowFactory install(factory);
    bool endedAtFirst = true;
    factory.QueueScript(CPbResult::IDD, [&](plat::FakeDialogWindow& w) {
      w.At(CPbResult::IDC_TEXT).check = !graph;
      w.At(CPbResult::IDC_GRAPH).check = graph;
      w.Type(CPbResult::IDC_COMMENT, "Mill " + east);
      w.Click(CDialog::IDOK);
      endedAtFirst = w.Ended();
      // For the graph result, the first OK is refused and the typed text stays in place. A plain
      // "Mill" is then accepted.
      if (!endedAtFirst) {
        EXPECT_EQ(w.GetText(CPbResult::IDC_COMMENT), "Mill " + east);
        w.Type(CPbResult::IDC_COMMENT, "Mill");
        w.Click(CDialog::IDOK);
      }
    });
    CPbResult choice;
    EXPECT_EQ(choice.DoModal(), CDialog::IDOK);
    // The dialog ends at the first OK only when the text result is chosen.
    EXPECT_EQ(endedAtFirst, !graph);
    const auto calls = services.Calls();
    // One call, "Characters Not Allowed", for the graph result and none for the text result. The
    // comment kept is the retyped "Mill".
    ASSERT_EQ(calls.size(), graph ? 1u : 0u);
    if (graph) {
      EXPECT_EQ(calls[0].title, "Characters Not Allowed");
      EXPECT_EQ(choice.m_strComment, "Mill");
    }
  }
}

}  // namespace
