// The soil concentration search without a screen: the inverse normal function,
// the target mean, the input checks, the search on the shipped default inputs
// (expected figures from tests/findsoil/expected_search.py), its messages, and
// the dialog's flow through scripted windows.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <sstream>

#include "inputs/runinputs.h"
#include "inputs/userinfo.h"
#include "tests/support/fakewindow.h"
#include "runs/findsoilconc.h"
#include "tests/inputs/media_fixture.h"

namespace {

const char kTooLarge[] = "The Target Geometric Mean is too large.";
const char kOtherMedia[] =
    "The lead concentrations in other media are too high\nto calculate a concentration for the selected media.";
const char kTargetTitle[] = "Error in Target Geometric Mean";

// The shipped Soil.inp with every soil/dust ingestion rate set to 0 (lines 21 to 27).
std::string SoilWithoutIngestion() {
  std::istringstream in(ShippedDefault("Soil"));
  std::string out, line;
  for (int n = 1; std::getline(in, line); ++n) out += (n >= 21 && n <= 27 ? std::string("0\r") : line) + "\n";
  return out;
}

// --- inverse normal distribution function ---

TEST(InverseNormalCdf, RegionsAndLimits) {
  // Expected values: the published rational approximation evaluated separately
  // (central and tail formulas differ by about 4e-9 at the region bounds).
  struct Case {
    double p, expected;
  };
  for (const Case& c : {Case{0.5, 0.0}, Case{0.95, 1.644853625133699}, Case{0.02425, -1.9729610490848712},
                        Case{0.97575, 1.9729610490848712}, Case{0.01, -2.326347874388028},
                        Case{0.99, 2.326347874388028}}) {
    SCOPED_TRACE(c.p);
    errno = EDOM;
    EXPECT_NEAR(InverseNormalCdf(c.p), c.expected, 1e-13);
    EXPECT_EQ(errno, 0);
  }
  errno = 0;
  EXPECT_EQ(InverseNormalCdf(-0.1), 0.0);
  EXPECT_EQ(errno, EDOM);
  errno = 0;
  EXPECT_EQ(InverseNormalCdf(1.5), 0.0);
  EXPECT_EQ(errno, EDOM);
  EXPECT_EQ(InverseNormalCdf(0.0), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(errno, ERANGE);
  EXPECT_EQ(InverseNormalCdf(1.0), std::numeric_limits<double>::infinity());
  EXPECT_EQ(errno, ERANGE);
}

TEST(TargetGeometricMean, DefaultsMedianAndLimits) {
  // cutoff 5, GSD 1.6, PC 5: z = 1.6449, T = 5 / 1.6^1.644854 = 2.307929
  EXPECT_NEAR(InverseNormalCdf(1 - 5.0 / 100), 1.6449, 5e-5);
  EXPECT_NEAR(FindSoilConc::TargetGeometricMean(5, 1.6, 5), 2.307929, 1e-6);
  EXPECT_NEAR(FindSoilConc::TargetGeometricMean(10, 1.6, 5), 4.615859, 1e-6);
  // PC 50: the median is the cutoff itself.
  EXPECT_NEAR(FindSoilConc::TargetGeometricMean(7.5, 1.3, 50), 7.5, 1e-12);
  EXPECT_EQ(FindSoilConc::TargetGeometricMean(5, 1.6, 100), std::numeric_limits<double>::infinity());
  EXPECT_EQ(FindSoilConc::TargetGeometricMean(0, 1.6, 5), 0.0);
}

// --- input checks ---

TEST(FindSoilChecks, FirstFailingCheckGivesItsText) {
  ProgramFolder folder;
  struct Case {
    double percent, gsd, cutoff;
    const char* age;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {5, 1.6, 5, "12 to 72 months", nullptr},
      {0.5, 1.6, 5, "12 to 72 months", nullptr},
      {100, 1.6, 5, "12 to 72 months", nullptr},
      {0, 1.6, 5, "12 to 72 months", "PC entered must be between 1 and 100"},
      {100.001, 1.6, 5, "12 to 72 months", "PC entered must be between 1 and 100"},
      {-1, 0, -1, "bad", "PC entered must be between 1 and 100"},
      {5, 0, -1, "bad", "Negative/Zero GSD value"},
      {5, -2, 5, "12 to 72 months", "Negative/Zero GSD value"},
      {5, 1.8, 5, "12 to 72 months", nullptr},
      {5, 1.3, 5, "12 to 72 months", nullptr},
      {5, 1.80002, 5, "12 to 72 months", "The GSD value entered is larger than upper limit 1.800"},
      {5, 1.29998, 5, "12 to 72 months", "The GSD value entered is less than lower limit 1.300"},
      {5, 1.6, 0, "12 to 72 months", nullptr},
      {5, 1.6, -0.001, "bad", "Negative Cutoff value"},
      {5, 1.6, 30, "12 to 72 months", nullptr},
      {5, 1.6, 30.0001, "12 to 72 months", "The cutoff may not exceed maximum blood\nconcentration 30.000 \xB5g/L"},
      {5, 1.6, 5, "12 to 73 months", "No/Wrong age range has been selectd!"},
      {5, 1.6, 5, "", "No/Wrong age range has been selectd!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.age) + " " + std::to_string(c.percent) + " " + std::to_string(c.gsd) + " " +
                 std::to_string(c.cutoff));
    FindSoilConc dlg;
    dlg.m_dPercent = c.percent;
    dlg.m_dGsd = c.gsd;
    dlg.m_dCutoff = c.cutoff;
    dlg.m_strAgeGroup = c.age;
    g_strMessage.clear();
    EXPECT_EQ(dlg.ValidateInput(), c.message ? 0 : 1);
    EXPECT_EQ(g_strMessage, c.message ? c.message : "");
  }
  g_strMessage.clear();
}

TEST(FindSoilChecks, AgeGroupSetsTheRangeIndex) {
  ProgramFolder folder;
  FindSoilConc dlg;
  struct Case {
    const char* age;
    int index;
  };
  for (const Case& c : {Case{"0 to 84 months", 7}, Case{"6 to 12 months", 8}, Case{"User Designated", 17},
                        Case{"12 to 72 months", 19}, Case{"0 to 6 months", 0}}) {
    dlg.m_strAgeGroup = c.age;
    ASSERT_EQ(dlg.ValidateInput(), 1) << c.age;
    EXPECT_EQ(dlg.m_nAgeRange, c.index) << c.age;
  }
  // Every entry of the dialog's list is a known age range.
  for (const char* item : FindSoilConc::kAgeGroupItems) {
    dlg.m_strAgeGroup = item;
    EXPECT_EQ(dlg.ValidateInput(), 1) << item;
  }
}

// --- the search ---

// A checked dialog on the shipped inputs, ready to search.
struct Search : ::testing::Test {
  ShippedFolder folder;
  FindSoilConc dlg;
  int Run() {
    if (!dlg.ValidateInput()) return -1;
    return dlg.Search();
  }
};

TEST_F(Search, DefaultsFindTheLastConcentrationWithinTheTarget) {
  // Baseline 1.7939 µg/dL; the 12-72 month mean is 2.30529 at 94 mg/kg and
  // 2.31067 at 95, about T = 2.307929.
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(dlg.m_dResult, 94.0);
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
  // The model's own soil value and source are as before the search.
  EXPECT_EQ(dlg.m_nSoilSource, -1);
  EXPECT_EQ(dlg.m_fSoilConc, 200.0f);
}

TEST_F(Search, AnotherCutoffAndAgeRange) {
  dlg.m_dCutoff = 10;
  dlg.m_strAgeGroup = "0 to 84 months";
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(dlg.m_dResult, 601.0);
}

TEST_F(Search, ImpossibleTargetsGiveTheirMessageAndKeepTheResult) {
  struct Case {
    double cutoff, percent;
    const char* message;
  };
  EXPECT_GT(FindSoilConc::TargetGeometricMean(30, 1.6, 50), 30.0);
  for (const Case& c : {Case{5, 100, kTooLarge}, Case{30, 1e-9, kOtherMedia} /* T far below the cutoff */,
                        Case{0, 5, kOtherMedia}, Case{0, 50, kOtherMedia},
                        Case{0, 100, kTooLarge} /* 0 with an infinite z: no number */,
                        // exp(ln 30) is 30.000000000000004: the highest cutoff at PC 50 is just too large.
                        Case{30, 50, kTooLarge}}) {
    SCOPED_TRACE(std::to_string(c.cutoff) + " " + std::to_string(c.percent));
    folder.Services().Clear();
    dlg.m_dCutoff = c.cutoff;
    dlg.m_dPercent = c.percent;
    dlg.m_dResult = 7;
    EXPECT_EQ(Run(), 0);
    const auto calls = folder.Services().Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, c.message);
    EXPECT_EQ(calls[0].title, kTargetTitle);
    EXPECT_EQ(dlg.m_dResult, 7);
  }
}

TEST_F(Search, ResultIsZeroWhenOneMgPerKgAlreadyExceedsTheTarget) {
  // A target just above the baseline: 1 mg/kg of soil already passes it.
  dlg.m_nMedium = 0;
  ASSERT_EQ(dlg.ValidateInput(), 1);
  ASSERT_EQ(dlg.SaveSweepMedium() && dlg.SetSweepValue(0, 0, 0) && LoadInputs(dlg, 0) && dlg.ComputeUptake() &&
                dlg.RunBiokinetics(1) && dlg.ComputeYearlyPbB() && dlg.AverageOverAgeRange(),
            1);
  dlg.RestoreSweepMedium();
  const double baseline = dlg.m_fAgeRangePbB;
  dlg.m_dPercent = 50;
  dlg.m_dCutoff = baseline * (1 + 1e-7);  // between the baseline and the mean at 1 mg/kg (a few thousandths higher)
  dlg.m_dResult = 12;
  ASSERT_EQ(Run(), 1);
  EXPECT_EQ(dlg.m_dResult, 0.0);
}

TEST_F(Search, SoilWithoutEffectEndsWithAMessageInsteadOfSearchingForever) {
  // No soil or dust is eaten: the blood lead never rises with the soil.
  folder.Write("Input/Soil.inp", SoilWithoutIngestion());
  dlg.m_dResult = 3;
  EXPECT_EQ(Run(), 0);
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].text.find("pure lead"), std::string::npos) << calls[0].text;
  EXPECT_EQ(calls[0].title, kTargetTitle);
  EXPECT_EQ(dlg.m_dResult, 3);
}

TEST_F(Search, FailingModelStepEndsWithTheReaderMessageOnlyAndNoResult) {
  folder.Write("Air.tmp", "\r\n\r\n30\r\n");  // a working file cut short
  dlg.m_dResult = 5;
  EXPECT_EQ(Run(), 0);
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "I/O Error:\n\tUnable to Read from Air Input File!\n\n" + folder.Path("Air.tmp") +
                               "\nThe file ends after 1 number; it must hold 29.");
  EXPECT_EQ(dlg.m_dResult, 5);
  EXPECT_TRUE(g_strMessage.empty());
}

TEST_F(Search, BloodLeadBeyondTheModelEndsWithTheModelsMessageOnlyAndNoResult) {
  folder.Write("Maternal.tmp", "\r\n\r\n3e38\r\n");
  dlg.m_dResult = 5;
  EXPECT_EQ(Run(), 0);
  const auto calls = folder.Services().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].title, "Model Error");
  EXPECT_EQ(dlg.m_dResult, 5);
}

// --- the dialog through scripted windows ---

struct DialogFlow : ::testing::Test {
  ShippedFolder folder;
  plat::FakeWindowFactory windows;
  plat::ScopedWindowFactory scope{windows};
  FindSoilConc dlg;
  // The list as the layout fills it, and a selection.
  static void FillAges(plat::FakeDialogWindow& w, const std::string& age) {
    auto& list = w.At(FindSoilConc::IDC_AGE_GROUP);
    list.items.assign(FindSoilConc::kAgeGroupItems, FindSoilConc::kAgeGroupItems + FindSoilConc::kAgeGroupCount);
    for (size_t i = 0; i < list.items.size(); ++i)
      if (list.items[i] == age) list.sel = static_cast<int>(i);
  }
};

TEST_F(DialogFlow, FindShowsTheResultAndStaysOpenUntilCancel) {
  size_t notesAtOpen = 0;
  windows.QueueScript(FindSoilConc::IDD, [&](plat::FakeDialogWindow& w) {
    notesAtOpen = folder.Services().MessageTexts().size();
    EXPECT_EQ(w.At(FindSoilConc::IDC_CUTOFF).text, "5");
    EXPECT_EQ(w.At(FindSoilConc::IDC_GSD).text, "1.6");
    EXPECT_EQ(w.At(FindSoilConc::IDC_PERCENT).text, "5");
    EXPECT_EQ(w.At(FindSoilConc::IDC_RESULT).text, "");  // no answer before a search
    FillAges(w, "12 to 72 months");
    w.Click(1);
    EXPECT_FALSE(w.Ended());
    EXPECT_EQ(w.At(FindSoilConc::IDC_RESULT).text, "94");
    // The answer belongs to the inputs it was found for: a changed input
    // empties the field, and a refused one leaves it empty.
    const struct {
      int id;
      const char* text;
      const char* result;
    } steps[] = {{FindSoilConc::IDC_GSD, "1.9", ""},  {FindSoilConc::IDC_GSD, "1.6", "94"},
                 {FindSoilConc::IDC_GSD, "abc", ""},  {FindSoilConc::IDC_GSD, "1.6", "94"},
                 {FindSoilConc::IDC_CUTOFF, "31", ""}, {FindSoilConc::IDC_CUTOFF, "5", "94"},
                 {FindSoilConc::IDC_PERCENT, "0", ""}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.text);
      w.Type(step.id, step.text);
      EXPECT_EQ(w.At(FindSoilConc::IDC_RESULT).text, "");
      w.Click(1);
      EXPECT_EQ(w.At(FindSoilConc::IDC_RESULT).text, step.result);
    }
    w.Type(FindSoilConc::IDC_PERCENT, "5");
    w.Click(1);
    w.Select(FindSoilConc::IDC_AGE_GROUP, 0);
    EXPECT_EQ(w.At(FindSoilConc::IDC_RESULT).text, "");
    w.Click(2);
  });
  EXPECT_EQ(dlg.DoModal(), CDialog::IDCANCEL);
  // The busy cursor covers the five searches only, each ended.
  std::vector<bool> busy;
  for (int i = 0; i < 5; ++i) busy.insert(busy.end(), {true, false});
  EXPECT_EQ(folder.Services().BusyCursorCalls(), busy);
  // The GSD note comes once, with the dialog's own first display of the GSD,
  // before the user does anything.
  EXPECT_EQ(notesAtOpen, 1u);
  const auto texts = folder.Services().MessageTexts();
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].rfind("The GSD reflects the variability", 0), 0u);
  EXPECT_EQ(texts[1], "The GSD value entered is larger than upper limit 1.800");
  EXPECT_EQ(texts[2], "Please enter a number.");
  const auto all = folder.Services().Calls();
  EXPECT_EQ(all[0].title, "Change GSD");
  EXPECT_EQ(all[1].title, "GSD, Cutoff and Age Type");
}

TEST_F(DialogFlow, UserDesignatedAgeAsksForTheRangeAndUsesIt) {
  // Cancelled: nothing runs. Accepted 12 to 72: the result of the fixed 12-72 range.
  windows.QueueScript(FindSoilConc::IDD, [&](plat::FakeDialogWindow& w) {
    FillAges(w, "User Designated");
    w.Click(1);
    EXPECT_EQ(w.At(FindSoilConc::IDC_RESULT).text, "");
    w.Click(1);
    EXPECT_EQ(w.At(FindSoilConc::IDC_RESULT).text, "94");
    w.Click(2);
  });
  windows.QueueScript(153, [](plat::FakeDialogWindow& a) { a.Click(2); });
  windows.QueueScript(153, [](plat::FakeDialogWindow& a) {
    a.Type(1252, "12");
    a.Type(1164, "72");
    a.Click(1);
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.m_nAgeRange, 17);
  EXPECT_EQ(dlg.m_nUserAgeStart, 12);
  EXPECT_EQ(dlg.m_nUserAgeEnd, 72);
  EXPECT_EQ(dlg.m_strAgeGroup, "User Designated");  // the list keeps its text
}

TEST_F(DialogFlow, HelpButtonOpensTheHelp) {
  windows.QueueScript(FindSoilConc::IDD, [&](plat::FakeDialogWindow& w) { w.Click(FindSoilConc::IDC_HELP); });
  dlg.DoModal();
  const auto calls = folder.Services().Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().kind, "StartProgram");
}

TEST(FindSoilBeginner, CentredOnTheWizardRectangle) {
  ProgramFolder folder;
  plat::FakeWindowFactory windows;
  plat::ScopedWindowFactory scope(windows);
  plat::Rect placed;
  windows.QueueScript(FindSoilConc::IDD, [&](plat::FakeDialogWindow& w) { placed = w.GetWindowRect(); });
  FindSoilConcBeginner dlg(100, 100, 700, 500);  // the fake window is 400 x 300
  EXPECT_EQ(dlg.GetParent(), nullptr);
  dlg.DoModal();
  EXPECT_EQ(placed.left, 200);
  EXPECT_EQ(placed.top, 150);
  EXPECT_EQ(placed.Width(), 400);
  EXPECT_EQ(placed.Height(), 300);
}

}  // namespace
