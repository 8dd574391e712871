// The known-media prediction without a screen: the text and spreadsheet
// results created on the first run and appended after, the shown mean, the
// run checks (a result name is never a path), the high-blood-lead warning,
// and viewing the text result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "inputs/userage.h"
#include "tests/support/fakewindow.h"
#include "runs/bloodlead.h"
#include "runs/predpb.h"
#include "runs/resultcommon.h"
#include "tests/bloodlead/bloodlead_fixture.h"
#include "tests/support/folderfiles.h"
#include "tests/support/writefault.h"

namespace fs = std::filesystem;

namespace {

// Form holds one dialog entry. Its defaults are a soil run at 400 for 12 to 72 months, named
// PredPb, with no spreadsheet, so each case sets only the fields it varies through designated
// initializers.
struct Form {
  std::string medium = "Soil (mg/kg)";
  std::string age = "12 to 72 months";
  std::string name = "PredPb";
  std::string conc = "400";
  bool spreadsheet = false;
};

// FillList loads a fake list with the given items and selects the entry equal to pick. If pick is
// absent, ASSERT_NE fails with pick in the message and returns from this helper before any
// selection is made.
void FillList(plat::FakeDialogWindow& w, int id, const char* const* items, int count, const std::string& pick) {
  auto& list = w.At(id);
  list.items.assign(items, items + count);
  const auto it = std::find(list.items.begin(), list.items.end(), pick);
  ASSERT_NE(it, list.items.end()) << pick;
  list.sel = static_cast<int>(it - list.items.begin());
}

// The dialog played by a fake window: each form is entered and run in turn,
// then "View Text File" is pressed when asked.
struct FakePredPb {
  // Run queues a script that the factory plays when the CPredPb dialog opens, then returns
  // DoModal's result. The script fills and runs each form in order, so shown and viewEnabled
  // describe only the last form's outcome.
  int Run(const std::vector<Form>& forms, bool view = false) {
    factory.QueueScript(CPredPb::IDD, [this, forms, view](plat::FakeDialogWindow& w) {
      // This is read before any form is run, so a test can see whether View starts disabled.
      viewEnabledAtStart = w.At(CPredPb::IDC_VIEW).enabled;
      for (const Form& f : forms) {
        FillList(w, CPredPb::IDC_MEDIUM, g_szBloodLeadMedia, kBloodLeadMediumItems, f.medium);
        FillList(w, CPredPb::IDC_AGE, g_szBloodLeadAges, kBloodLeadAgeItems, f.age);
        w.Type(CPredPb::IDC_CONC, f.conc);
        w.Type(CPredPb::IDC_RESULTNAME, f.name);
        w.At(CPredPb::IDC_SPREADSHEET).check = f.spreadsheet;
        w.Click(CPredPb::IDC_RUN);
      }
      // The mean is read after the loop, so a refused last form leaves whatever the dialog shows
      // for it, not an earlier run's value.
      shown = w.At(CPredPb::IDC_PBB).text;
      viewEnabled = w.At(CPredPb::IDC_VIEW).enabled;
      // Clicking View is the script's last step, after the results are recorded.
      if (view) w.Click(CPredPb::IDC_VIEW);
    });
    return dialog.DoModal();
  }
  // Members are built in declaration order: factory exists before scope takes it, and dialog is
  // built after both.
  plat::FakeWindowFactory factory;
  plat::ScopedWindowFactory scope{factory};
  CPredPb dialog;
  std::string shown;
  // viewEnabledAtStart starts true, so a script that never runs fails the EXPECT_FALSE check
  // instead of passing by default.
  bool viewEnabledAtStart = true, viewEnabled = false;
};

// The text result header and the spreadsheet header, cut from the hand-laid
// blood-lead golden files (same user, research mode).
std::string TextHeader() {
  // The header is everything before the last CRLF, five spaces and 82 '=' row of the golden text.
  // If no such row exists, rfind gives npos and the whole file is kept.
  const std::string g = Golden("BloodPb.txt");
  return g.substr(0, g.rfind("\r\n     " + std::string(82, '=')));
}
std::string SheetHeader() {
  const std::string g = Golden("BloodPb.tab");
  // This cuts at the first spreadsheet result line, unlike the text header, which cuts at the last
  // separator.
  return g.substr(0, g.find("\r\nThe result for Blood Media run"));
}

std::string TextBlock(const std::string& medium, const std::string& age, const std::string& conc,
                      const std::string& pbb) {
  // TextBlock builds one run's block exactly as it is appended, with CRLF line ends. conc and pbb
  // arrive already formatted, such as "400.000" and "3.9".
  return "\r\n     " + std::string(82, '=') +
         "\r\n     The result for finding blood lead concentration\r\n"
         "     under known medium lead concentration: \r\n"
         "     The medium is: " + medium + "\r\n     The age range is: " + age +
         "\r\n\r\n     Media Pb Concentration = " + conc + "\r\n     Geometric Mean Blood Pb = " + pbb + "\r\n";
}

std::string SheetBlock(const std::string& conc, const std::string& pbb) {
  // The medium and age are fixed to soil and 12 to 72 months, so this fits only default-form runs.
  return "\r\n\r\nThe result for finding blood lead concentration output under known medium lead concentration:\r\n"
         "The medium is: Soil (mg/kg)\r\nThe age range is: 12 to 72 months\r\nMedia Pb Concentration = " +
         conc + "\r\nGeometric Mean Blood Pb = " + pbb + "\r\n";
}

// The plain block: only the single run's text result indents it.
const std::string kPlainWarning() {
  // The expected tail is two CRLFs, then the first five lines of m_szHighPbBWarning each ended by
  // CRLF, then two more CRLFs.
  const auto& l = AppValues().m_szHighPbBWarning;
  std::string s = "\r\n\r\n";
  for (int i = 0; i < 5; ++i) s += std::string(l[i]) + "\r\n";
  return s + "\r\n\r\n";
}

}  // namespace

// Golden means: soil 400 gives 3.891518, soil 200 gives 2.867917 (12 to 72 months).
TEST(PredPbDialog, FirstRunCreatesLaterRunsAppendWithoutHeader) {
  RunFolder folder;
  FakePredPb fake;
  // Both runs ask for a spreadsheet: the first at the default 400, the second at 200.
  fake.Run({Form{.spreadsheet = true}, Form{.conc = "200", .spreadsheet = true}});
  EXPECT_FALSE(fake.viewEnabledAtStart);
  EXPECT_TRUE(fake.viewEnabled);
  // Only the second run's mean shows: 2.867917 rounded to one decimal is "2.9".
  EXPECT_EQ(fake.shown, "2.9");
  const std::string soil = "Soil (mg/kg)", age = "12 to 72 months";
  EXPECT_SAME_BYTES(folder.Read("Output/PredPb.txt"),
                    TextHeader() + TextBlock(soil, age, "400.000", "3.9") + TextBlock(soil, age, "200.000", "2.9"));
  EXPECT_SAME_BYTES(folder.Read("Output/PredPb.tab"),
                    SheetHeader() + SheetBlock("400.000", "3.9") + SheetBlock("200.000", "2.9"));
  // One spreadsheet notice is expected per run that asked for a spreadsheet.
  EXPECT_EQ(folder.Services().MessageTexts(), (std::vector<std::string>{g_szSpreadsheetNotice, g_szSpreadsheetNotice}));
  // The medium is back at its own value and source.
  EXPECT_EQ(fake.dialog.m_fSoilConc, 200.0f);
  EXPECT_EQ(fake.dialog.m_nSoilSource, -1);
}

TEST(PredPbDialog, OlderFilesAreReplacedByTheFirstRunAndRecreatedWhenMissing) {
  RunFolder folder;
  // A stale file left beforehand must not survive: the first run's file has to start with the
  // fresh header.
  folder.Write("Output/PredPb.txt", "from an earlier session\r\n");
  CPredPb run;
  // Without a window, the default medium and age are selected explicitly, and each must return 1
  // before RunPrediction is called.
  ASSERT_EQ(run.SelectMedium(run.m_strMedium), 1);
  ASSERT_EQ(run.SelectAgeRange(run.m_strAgeRange), 1);
  ASSERT_EQ(run.RunPrediction(), 1);
  EXPECT_TRUE(folder.Read("Output/PredPb.txt").starts_with(TextHeader()));
  // Deleting the file between runs checks that the next run writes a new header rather than only
  // appending a block.
  fs::remove(folder.Path("Output/PredPb.txt"));
  ASSERT_EQ(run.RunPrediction(), 1);
  EXPECT_SAME_BYTES(folder.Read("Output/PredPb.txt"),
                    TextHeader() + TextBlock("Soil (mg/kg)", "12 to 72 months", "400.000", "3.9"));
  // A spreadsheet asked for only now is created with its header.
  run.m_bSpreadsheet = 1;
  ASSERT_EQ(run.RunPrediction(), 1);
  EXPECT_SAME_BYTES(folder.Read("Output/PredPb.tab"), SheetHeader() + SheetBlock("400.000", "3.9"));
}

TEST(PredPbDialog, EveryMediumAtItsShippedValueGivesTheShippedMean) {
  const struct {
    int item;
    const char* conc;
  } cases[] = {{0, "200"}, {1, "150"}, {2, "4"}, {3, "0.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(g_szBloodLeadMedia[c.item]);
    RunFolder folder;
    FakePredPb fake;
    fake.Run({Form{.medium = g_szBloodLeadMedia[c.item], .conc = c.conc}});
    // Each case must match kGoldenMeans[1] within 2e-4 and display "2.9".
    EXPECT_NEAR(fake.dialog.m_fAgeRangePbB, kGoldenMeans[1], 2e-4);
    EXPECT_EQ(fake.shown, "2.9");
    EXPECT_NE(folder.Read("Output/PredPb.txt").find(std::string("     The medium is: ") + g_szBloodLeadMedia[c.item]),
              std::string::npos);
  }
}

// Each refused entry must give exactly one message with the entry-error title. It must leave
// Output empty, create no evil.txt beside it, keep View disabled and leave the mean blank.
TEST(PredPbDialog, RefusedInputsShowTheirTextAndWriteNothing) {
  const struct {
    Form form;
    std::string message;
  } cases[] = {
      {{.conc = "-0.001"}, "Negative media Pb concentration.\n\nPlease try again!"},
      {{.name = std::string(129, 'n')}, "File name is too long"},
      {{.name = ""}, "Please enter the result File name"},
      {{.name = "*"}, "Please enter a valid result file name instead of '*'"},
      {{.name = "../evil"}, g_szNameIsAPath},
      {{.name = "sub/evil"}, g_szNameIsAPath},
      {{.name = "sub\\evil"}, g_szNameIsAPath},
      {{.name = ".."}, g_szNameIsAPath},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form.name + " " + c.form.conc);
    RunFolder folder;
    FakePredPb fake;
    fake.Run({c.form});
    const auto calls = folder.Services().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, c.message);
    EXPECT_EQ(calls[0].title, "Data Entry Error for Finding Blood Pb");
    // A refused entry must leave Output empty, and the check on evil.txt shows that a path-like
    // name wrote nothing beside the folder.
    EXPECT_TRUE(fs::is_empty(folder.Path("Output")));
    EXPECT_FALSE(fs::exists(folder.Path("evil.txt")));
    EXPECT_FALSE(fake.viewEnabled);
    EXPECT_EQ(fake.shown, "");
  }
}

// A comment prompt appears only in site-risk mode, and only when an entry differs from the
// defaults. Defaults in site mode and a changed concentration in research mode both give none.
TEST(PredPbDialog, CommentOnlyInSiteRiskAssessmentWithChangedValues) {
  const struct {
    int mode;
    Form form;
    int prompts;
  } cases[] = {
      {kRunModeSiteRisk, {}, 0},
      {kRunModeResearch, {.conc = "10"}, 0},
      {kRunModeSiteRisk, {.conc = "10"}, 1},
      {kRunModeSiteRisk, {.age = "0 to 84 months"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form.conc + " " + c.form.age);
    RunFolder folder;
    // The global mode is set before the fake dialog is built, so the run sees it.
    g_nRunMode = c.mode;
    // An answer is queued in every case. Cases expecting no prompt simply leave it unused.
    folder.Services().QueueCommentAnswer("site value");
    FakePredPb fake;
    fake.Run({c.form});
    int prompts = 0;
    // Only calls of kind "PromptComment" are counted; message boxes are ignored.
    for (const auto& call : folder.Services().Calls()) prompts += call.kind == "PromptComment";
    EXPECT_EQ(prompts, c.prompts);
    if (c.prompts) {
      // Only the heading is checked in comment.tmp, not where the answer is placed.
      EXPECT_NE(folder.Read("comment.tmp").find("# Predicted Blood Pb"), std::string::npos);
    }
  }
}

TEST(PredPbDialog, UserDesignatedRangeIsNamedInTheResult) {
  RunFolder folder;
  FakePredPb fake;
  // This script is queued before Run, so when "User Designated" opens the age dialog it enters 24
  // to 36 months and presses OK.
  fake.factory.QueueScript(CUserAge::IDD, [](plat::FakeDialogWindow& w) {
    w.Type(CUserAge::IDC_LOW, "24");
    w.Type(CUserAge::IDC_HIGH, "36");
    w.Click(CDialog::IDOK);
  });
  fake.Run({Form{.age = "User Designated"}});
  EXPECT_NE(folder.Read("Output/PredPb.txt").find("     The age range is: User Designated: Ages 24 - 36 months\r\n"),
            std::string::npos);
}

TEST(PredPbFiles, WarningBlockAndNoticeOnlyAboveThirty) {
  const struct {
    float pbb;
    bool warned;
  } cases[] = {{30.0f, false}, {30.04f, true}, {52.5f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pbb);
    RunFolder folder;
    CPredPb run;
    // Setting the mean directly and calling WriteTextResult skips the model, so any value can be
    // written.
    run.m_fAgeRangePbB = c.pbb;
    ASSERT_EQ(run.WriteTextResult(), 1);
    const std::string text = folder.Read("Output/PredPb.txt");
    const std::string tail = "     Geometric Mean Blood Pb = " + CGenBase::FloatToTextPrec(c.pbb, 1) + "\r\n";
    // On failure the message shows the last 80 characters of the file.
    EXPECT_TRUE(text.ends_with(tail + (c.warned ? kPlainWarning() : ""))) << text.substr(text.size() - 80);
  }
}

TEST(PredPbDialog, HighMeanShowsTheNotValidatedNotice) {
  RunFolder folder;
  FakePredPb fake;
  // A concentration of 20000 pushes the mean above 30. The notice must then be the only message,
  // and the file must carry the warning's first line.
  fake.Run({Form{.conc = "20000"}});
  ASSERT_GT(fake.dialog.m_fAgeRangePbB, 30.0f);
  const auto texts = folder.Services().MessageTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0],
            "Under known media concentration, the VARDO Model has not\nbeen validated for blood Pb concentrations "
            "greater than 30.0.");
  EXPECT_NE(folder.Read("Output/PredPb.txt").find(AppValues().m_szHighPbBWarning[0]), std::string::npos);
}

TEST(PredPbDialog, ViewOpensTheTextResultAndEnds) {
  RunFolder folder;
  FakePredPb fake;
  // Pressing View ends the dialog with IDOK and opens the output folder's PredPb.txt.
  EXPECT_EQ(fake.Run({Form{}}, true), CDialog::IDOK);
  EXPECT_EQ(folder.shell.opened, std::vector<std::string>{AppValues().m_strOutputDir + "PredPb.txt"});
}

TEST(PredPbDialog, ViewWithoutTheTextResultOrWithARefusedNameOpensNothing) {
  {
    RunFolder folder;
    FakePredPb fake;
    fake.Run({Form{}});
    // The file is removed after a successful run, so View must check that the file exists rather
    // than rely on the earlier run.
    fs::remove(folder.Path("Output/PredPb.txt"));
    CPredPb& d = fake.dialog;
    d.OnViewText();  // windowless now
    EXPECT_TRUE(folder.shell.opened.empty());
    EXPECT_EQ(folder.Services().MessageTexts().back(), "A result text file is needed before display!");
  }
  {
    // A refused run leaves its name behind; the view must not follow it out of the Output folder.
    RunFolder folder;
    folder.Write("evil.txt", "outside\r\n");
    FakePredPb fake;
    // The second form is refused, so View does not end with IDOK. View stays enabled from the
    // first run, yet the refused "../evil" name is never opened.
    EXPECT_NE(fake.Run({Form{}, Form{.name = "../evil"}}, true), CDialog::IDOK);
    EXPECT_TRUE(fake.viewEnabled);
    EXPECT_TRUE(folder.shell.opened.empty());
    EXPECT_EQ(folder.Services().MessageTexts().back(), "A result text file is needed before display!");
  }
}

TEST(PredPbDialog, BloodLeadBeyondTheModelFailsTheRun) {
  RunFolder folder;
  // The model reads this value from Maternal.tmp and rejects it with its own "Model Error"
  // message. No entry-error box is shown, no file is written and the run count stays 0.
  folder.Write("Maternal.tmp", "\r\n\r\n3e38\r\n");
  FakePredPb fake;
  fake.Run({Form{}});
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);  // the model's message alone
  EXPECT_EQ(calls[0].title, "Model Error");
  EXPECT_TRUE(fs::is_empty(folder.Path("Output")));
  EXPECT_FALSE(fake.viewEnabled);
  EXPECT_EQ(fake.shown, "");
  EXPECT_EQ(fake.dialog.m_nRuns, 0);
}

TEST(PredPbFiles, FailedWritesAreReportedWithTheFolderMessage) {
  RunFolder folder;
  // With Output removed, opening the file fails. Two messages follow in order: the open failure,
  // then the folder I/O message naming the path and the system error text.
  fs::remove_all(folder.Path("Output"));
  FakePredPb fake;
  fake.Run({Form{}});
  EXPECT_EQ(folder.Services().MessageTexts(),
            (std::vector<std::string>{"Cannot open the output file\nfor geometric mean PbB!",
                                      "I/O Error:\n\nUnable to write Finding Blood Pb results to folder " +
                                          AppValues().m_strOutputDir +
                                          "\n\nPlease check the folder permissions, or check with your System "
                                          "Administrator.\n\nThe file\n '" +
                                          folder.Path("Output/PredPb.txt") +
                                          "'\ncould not be written (No such file or directory)."}));
  EXPECT_FALSE(fake.viewEnabled);
  EXPECT_EQ(fake.shown, "");
  EXPECT_EQ(fake.dialog.m_nRuns, 0);
  // Even after the failed write, the soil concentration is back at 200.
  EXPECT_EQ(fake.dialog.m_fSoilConc, 200.0f);
}

// A later run that fails at either file (a write lost, or a folder in the
// file's place) appends to neither: both keep the earlier runs as they were.
TEST(PredPbFiles, AFailureAtEitherFileLeavesBothResultsAsTheyWere) {
  // Each case picks which result file fails and whether it fails by a lost write or because a
  // directory stands in its place.
  struct Case {
    const char* file;
    bool folderInPlace;
  } cases[] = {{"PredPb.txt", false}, {"PredPb.tab", false}, {"PredPb.txt", true}, {"PredPb.tab", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.folderInPlace ? " folder" : ""));
    RunFolder folder;
    CPredPb run;
    run.m_bSpreadsheet = 1;
    ASSERT_EQ(run.SelectMedium(run.m_strMedium), 1);
    ASSERT_EQ(run.SelectAgeRange(run.m_strAgeRange), 1);
    ASSERT_EQ(run.RunPrediction(), 1);
    if (c.folderInPlace) {
      // Replacing the file with a directory of the same name makes the later open fail.
      fs::remove(folder.Path(std::string("Output/") + c.file));
      fs::create_directory(folder.Path(std::string("Output/") + c.file));
    }
    const auto before = FolderFiles(folder.Path("Output"));
    // The second run differs from the first, so a partial append would show up as a changed file.
    run.m_fKnownConc = 200;
    {
      // The append starts from a copy of the earlier bytes: the fault hits the new run's.
      ScopedWriteFailure fault(c.folderInPlace ? -1 : static_cast<long long>(before.at(c.file).size()) + 20, c.file);
      EXPECT_EQ(run.RunPrediction(), 0);
    }
    // Neither file may change, including the one that did not fail.
    EXPECT_EQ(ChangedEntries(before, FolderFiles(folder.Path("Output"))), std::vector<std::string>{});
    // The failed run is not counted, so m_nRuns stays at 1.
    EXPECT_EQ(run.m_nRuns, 1);
  }
}
