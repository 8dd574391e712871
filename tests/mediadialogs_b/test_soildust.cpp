// The soil/dust dialog's handlers (constant and per-year values, the dust from
// the multiple source analysis, "Set", the ingestion advice, the edit colour)
// and its two beginner pages.
#include <sstream>

#include "inputs/multi.h"
#include "inputs/soil2.h"
#include "inputs/userinfo.h"
#include "runs/runmodel.h"
#include "tests/support/fakewindow.h"
#include "tests/mediadialogs_b/dialog_fixture.h"

namespace {

constexpr const char* kCaption = "Site Specific Soil Dust Data";

std::vector<int> Years(int first) {
  std::vector<int> ids;
  for (int i = 0; i < 7; ++i) ids.push_back(first + i);
  return ids;
}

std::vector<std::string> Texts(Window& w, int first) {
  std::vector<std::string> texts;
  for (int id : Years(first)) texts.push_back(TextOf(w, id));
  return texts;
}

std::vector<std::string> Seven(const char* text) { return std::vector<std::string>(7, text); }

std::string Lines(std::initializer_list<std::string> blocks) {
  std::string s;
  for (const std::string& b : blocks) s += b;
  return s;
}

std::string Repeat(const char* value, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) (s += value) += "\r\n";
  return s;
}

const std::string kIngestion = "0.085\r\n0.135\r\n0.135\r\n0.135\r\n0.1\r\n0.09\r\n0.085\r\n";

int OpenSoil() { return CSoil2().DoModal(); }

TEST(SoilDustDialog, ConstantDustGoesIntoTheYearsAsItsFirstSevenCharacters) {
  DialogFolder f;
  WhenModal(kCaption, [&](Window& w) {
    Type(w, CSoil2::IDC_CONST_DUST, "1234.5678");
    EXPECT_EQ(Texts(w, CSoil2::IDC_DUST_FIRST), Seven("1234.56"));
    EXPECT_EQ(TextOf(w, CSoil2::IDC_CONST_DUST), "1234.5678");
    w.reject();
  });
  OpenSoil();
}

// The house dust of each year as a single run's text result prints it.
std::vector<std::string> RunDust(DialogFolder& f) {
  CUserInfo user;
  AppValues().m_pUserInfo = &user;
  CRunModel run;
  EXPECT_EQ(run.RunAndWrite(), 1);
  AppValues().m_pUserInfo = nullptr;
  const std::string text = f.Read("Output/RunModel.txt");
  size_t at = text.find("House Dust (\xB5g Pb/g)");
  at = text.find("-\r\n", at) + 3;
  std::vector<std::string> dust;
  std::istringstream rows(text.substr(at));
  std::string row;
  while (dust.size() < 7 && std::getline(rows, row)) {
    std::istringstream fields(row);
    std::string last;
    for (std::string word; fields >> word;) last = word;
    dust.push_back(last);
  }
  return dust;
}

// What the dialog shows selected for indoor dust is what a run uses, for the
// shipped file and for the built-in values a missing file falls back to.
TEST(SoilDustDialog, ShippedDefaultsShowTheDustARunUses) {
  for (bool withFile : {true, false}) {
    SCOPED_TRACE(withFile ? "shipped file" : "built-in values");
    DialogFolder f;
    if (!withFile) std::filesystem::remove(f.Path("Input/Soil.inp"));
    std::string shown;
    WhenModal(kCaption, [&](Window& w) {
      auto checked = [&](int id) { return qobject_cast<QAbstractButton*>(w.Control(id))->isChecked(); };
      ASSERT_TRUE(checked(CSoil2::IDC_DUST_CONSTANT));
      shown = TextOf(w, CSoil2::IDC_CONST_DUST);
      w.reject();
    });
    OpenSoil();
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.3f", std::atof(shown.c_str()));
    EXPECT_EQ(RunDust(f), Seven(expected)) << "shown " << shown;
  }
}

TEST(SoilDustDialog, DustRadiosSwitchTheEditsAndKeepValuesTypedForEachYear) {
  DialogFolder f;
  WhenModal(kCaption, [&](Window& w) {
    // The shipped file: constant dust 150, per-year dust 150, both disabled.
    EXPECT_EQ(Texts(w, CSoil2::IDC_DUST_FIRST), Seven("150"));
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_DUST_FIRST));
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_MSA_AVERAGE));

    Type(w, CSoil2::IDC_CONST_DUST, "200");
    Click(w, CSoil2::IDC_DUST_PER_YEAR);
    EXPECT_EQ(Texts(w, CSoil2::IDC_DUST_FIRST), Seven("200"));
    for (int id : Years(CSoil2::IDC_DUST_FIRST)) EXPECT_TRUE(EnabledOf(w, id));
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_CONST_DUST));
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_MSA_AVERAGE));

    Type(w, CSoil2::IDC_DUST_FIRST + 4, "333");
    Click(w, CSoil2::IDC_DUST_PER_YEAR);  // the choice already made
    EXPECT_EQ(TextOf(w, CSoil2::IDC_DUST_FIRST + 4), "333");

    Click(w, CSoil2::IDC_DUST_CONSTANT);
    EXPECT_EQ(Texts(w, CSoil2::IDC_DUST_FIRST), Seven("200"));
    EXPECT_TRUE(EnabledOf(w, CSoil2::IDC_CONST_DUST));
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_DUST_FIRST + 4));
    w.reject();
  });
  OpenSoil();
}

TEST(SoilDustDialog, SoilRadiosAndConstantSoilFillTheYearsInTheOptionColour) {
  DialogFolder f;
  WhenModal(kCaption, [&](Window& w) {
    EXPECT_TRUE(Yellow(w, CSoil2::IDC_CONST_SOIL));
    EXPECT_FALSE(Yellow(w, CSoil2::IDC_SOIL_FIRST));  // disabled: drawn as disabled
    Type(w, CSoil2::IDC_CONST_SOIL, "300");
    EXPECT_EQ(Texts(w, CSoil2::IDC_SOIL_FIRST), Seven("300"));

    Click(w, CSoil2::IDC_SOIL_PER_YEAR);
    EXPECT_EQ(f.LastMessage().second,
              "By selecting this option, you should\neither enter a site-specific dust concentration\n"
              "or choose Multiple Source Analysis!");
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_CONST_SOIL));
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_CONST_DUST));
    for (int id : Years(CSoil2::IDC_SOIL_FIRST)) EXPECT_TRUE(EnabledOf(w, id) && Yellow(w, id)) << id;
    EXPECT_FALSE(Yellow(w, CSoil2::IDC_CONST_SOIL));

    Click(w, CSoil2::IDC_SOIL_CONSTANT);
    EXPECT_TRUE(EnabledOf(w, CSoil2::IDC_CONST_SOIL) && Yellow(w, CSoil2::IDC_CONST_SOIL));
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_SOIL_FIRST));
    w.reject();
  });
  OpenSoil();
}

TEST(SoilDustDialog, MultipleSourceDustFollowsTheSoilAndIsWrittenOnOk) {
  DialogFolder f;
  WhenModal(kCaption, [&](Window& w) {
    // Household dust = 0.7 x soil + 100 x 0.1 (outdoor air): 150 for soil 200.
    Click(w, CSoil2::IDC_DUST_MULTIPLE);
    EXPECT_EQ(Texts(w, CSoil2::IDC_DUST_FIRST), Seven("150"));
    EXPECT_EQ(TextOf(w, CSoil2::IDC_MSA_AVERAGE), "150");
    // The average's edit is left as the constant dust had it: disabled.
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_MSA_AVERAGE));
    EXPECT_FALSE(EnabledOf(w, CSoil2::IDC_CONST_DUST));
    for (int id : Years(CSoil2::IDC_DUST_FIRST)) EXPECT_FALSE(EnabledOf(w, id)) << id;
    EXPECT_TRUE(f.Exists("Multi.tmp"));

    Type(w, CSoil2::IDC_CONST_SOIL, "300");  // 0.7 x 300 + 10 = 220
    EXPECT_EQ(Texts(w, CSoil2::IDC_DUST_FIRST), Seven("220"));
    EXPECT_EQ(TextOf(w, CSoil2::IDC_MSA_AVERAGE), "220");
    Click(w, 1);
  });
  EXPECT_EQ(OpenSoil(), CDialog::IDOK);
  EXPECT_EQ(f.Read("Soil.tmp"), Lines({"\r\n\r\n\r\n2\r\n0\r\n45\r\n", Repeat("220", 7), Repeat("300", 7), kIngestion,
                                       "150\r\n300\r\n220\r\n"}));
  EXPECT_EQ(f.Read("Multi.tmp"),
            Lines({"\r\n\r\n0\r\n0.7\r\n100\r\n220\r\n1\r\n1200\r\n0\r\n200\r\n0\r\n200\r\n0\r\n200\r\n0\r\n1200\r\n0\r\n"}));
}

TEST(SoilDustDialog, PerYearSoilRecomputesTheMultipleSourceDustYearByYear) {
  DialogFolder f;
  WhenModal(kCaption, [&](Window& w) {
    Click(w, CSoil2::IDC_SOIL_PER_YEAR);
    Click(w, CSoil2::IDC_DUST_MULTIPLE);
    Type(w, CSoil2::IDC_SOIL_FIRST, "900");  // 0.7 x 900 + 10 = 640; mean (640 + 6 x 150) / 7 = 220
    EXPECT_EQ(TextOf(w, CSoil2::IDC_DUST_FIRST), "640");
    EXPECT_EQ(TextOf(w, CSoil2::IDC_DUST_FIRST + 1), "150");
    EXPECT_EQ(TextOf(w, CSoil2::IDC_MSA_AVERAGE), "220");
    // Each key recomputes the dust; the edit keeps "250." on the way to "250.5".
    Type(w, CSoil2::IDC_SOIL_FIRST, "250.5");  // 0.7 x 250.5 + 10 = 185.35; mean 155.05
    EXPECT_EQ(TextOf(w, CSoil2::IDC_SOIL_FIRST), "250.5");
    EXPECT_EQ(TextOf(w, CSoil2::IDC_DUST_FIRST), "185.35");
    EXPECT_EQ(TextOf(w, CSoil2::IDC_MSA_AVERAGE), "155.05");
    w.reject();
  });
  OpenSoil();
}

TEST(SoilDustDialog, SetTakesTheAnalysisAverageAndItsDustOnlyUnderItsOwnOption) {
  struct Case {
    int dustRadio;
    std::vector<std::string> dustAfter;
  };
  // 10% occupational dust at 1200: 150 x 0.9 + 120 = 255. Under the constant
  // option the years keep the constant 150.
  const Case cases[] = {{CSoil2::IDC_DUST_MULTIPLE, Seven("255")}, {CSoil2::IDC_DUST_CONSTANT, Seven("150")}};
  for (const Case& c : cases) {
    DialogFolder f;
    WhenModal(kCaption, [&](Window& w) {
      Click(w, c.dustRadio);
      WhenModal("Multiple Source Analysis", [](Window& m) {
        Click(m, CMulti::IDC_SOURCES_YES);
        Type(m, CMulti::IDC_OCCUPATIONAL_CONC + 7, "10");
        Click(m, 1);
      });
      Click(w, CSoil2::IDC_SET);
      EXPECT_EQ(TextOf(w, CSoil2::IDC_MSA_AVERAGE), "255") << c.dustRadio;
      EXPECT_EQ(Texts(w, CSoil2::IDC_DUST_FIRST), c.dustAfter) << c.dustRadio;
      w.reject();
    });
    OpenSoil();
  }
}

// In Site Risk Assessment an analysis whose comment is cancelled is undone
// whole: its file and the dust it derived in memory, which "Set" shows. The
// soil contribution 0.75 would make each year's dust 0.75 x 200 + 10 = 160.
TEST(SoilDustDialog, AnAnalysisWhoseCommentIsCancelledLeavesTheDustAsItWas) {
  DialogFolder f;
  g_nRunMode = kRunModeSiteRisk;
  f.Services().QueueCommentAnswer(std::nullopt);
  f.Services().QueueCommentAnswer(std::string("dust of the site"));
  bool keptOpen = false;
  WhenModal(kCaption, [&](Window& w) {
    Click(w, CSoil2::IDC_DUST_PER_YEAR);
    WhenModal("Multiple Source Analysis", [&](Window& m) {
      Type(m, CMulti::IDC_SOIL_CONTRIBUTION, "0.75");
      Click(m, 1);
      keptOpen = m.isVisible();
      m.reject();
    });
    Click(w, CSoil2::IDC_SET);
    EXPECT_EQ(Texts(w, CSoil2::IDC_DUST_FIRST), Seven("150"));
    EXPECT_FALSE(f.Exists("Multi.tmp"));
    Click(w, 1);
  });
  EXPECT_EQ(OpenSoil(), CDialog::IDOK);
  EXPECT_TRUE(keptOpen);
  EXPECT_EQ(f.Prompts(), 2);
  EXPECT_EQ(f.Read("Soil.tmp"), Lines({"\r\n\r\n\r\n1\r\n0\r\n45\r\n", Repeat("150", 7), Repeat("200", 7), kIngestion,
                                       "150\r\n200\r\n150\r\n"}));
}

TEST(SoilDustDialog, MultipleSourceChoiceThatCannotTakeTheValuesLeavesTheDustOptionAlone) {
  DialogFolder f;
  WhenModal(kCaption, [&](Window& w) {
    Type(w, CSoil2::IDC_WEIGHTING, "4x");
    Click(w, CSoil2::IDC_DUST_MULTIPLE);
    EXPECT_EQ(f.LastMessage().second, "Please enter a number.");
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(w.Control(CSoil2::IDC_DUST_CONSTANT))->isChecked());
    EXPECT_TRUE(EnabledOf(w, CSoil2::IDC_CONST_DUST));
    EXPECT_FALSE(f.Exists("Multi.tmp"));
    w.reject();
  });
  OpenSoil();
}

TEST(SoilDustDialog, IngestionAdviceComesOnTheFirstTypedChangeOnly) {
  DialogFolder f;
  WhenModal(kCaption, [&](Window& w) {
    EXPECT_TRUE(f.Services().MessageTexts().empty());
    Type(w, CSoil2::IDC_INGESTION_FIRST + 2, "0.2");
    Type(w, CSoil2::IDC_INGESTION_FIRST + 3, "0.2");
    ASSERT_EQ(f.Services().MessageTexts().size(), 1u);
    EXPECT_EQ(f.LastMessage().first, "Amount of Soil/Dust Ingested Daily");
    w.reject();
  });
  OpenSoil();
}

// The pages as the wizard makes them: children of a host, on scripted windows.
struct Pages : ShippedFolder {
  Pages() { host.Create(9999, nullptr); }
  plat::FakeWindowFactory fakes;
  plat::ScopedWindowFactory scope{fakes};
  CDialog host{9999};
};

TEST(SoilDustBeginnerPage, EachModeDisablesTheOtherMediumsControlsAndFramesItsGroups) {
  const std::vector<int> always = {1, 2, 3, 1356, 1098, 1055, 1364};
  const std::vector<int> dust = {1295, 1166, 1296, 1281, 1313, 1365, 1297, 1361};
  const std::vector<int> soil = {1283, 1156, 1285};
  struct Case {
    int mode;
    std::vector<int> disabled, enabled;
    int group;
  };
  const Case cases[] = {{CSoil2Beginner::kOutdoorSoilPage, dust, soil, 1358},
                        {CSoil2Beginner::kIndoorDustPage, soil, {1295, 1296, 1281, 1313}, 1357}};
  for (const Case& c : cases) {
    Pages p;
    CSoil2Beginner page(&p.host, c.mode);
    ASSERT_TRUE(page.Create(CSoil2::IDD, &p.host));
    auto* w = dynamic_cast<plat::FakeDialogWindow*>(page.Window());
    ASSERT_NE(w, nullptr);
    for (const auto* ids : {&always, &c.disabled})
      for (int id : *ids) EXPECT_FALSE(w->At(id).enabled) << c.mode << " " << id;
    for (int id : c.enabled) EXPECT_TRUE(w->At(id).enabled) << c.mode << " " << id;
    EXPECT_EQ(w->m_customGroups, (std::map<int, bool>{{1352, true}, {c.group, true}})) << c.mode;
    EXPECT_FALSE(w->At(1352).enabled);
    EXPECT_FALSE(w->At(c.group).enabled);
    EXPECT_TRUE(p.Services().MessageTexts().empty());
  }
}

TEST(SoilDustBeginnerPage, ActivationReadsTheSoilFileAgain) {
  Pages p;
  CSoil2Beginner page(&p.host, CSoil2Beginner::kOutdoorSoilPage);
  ASSERT_TRUE(page.Create(CSoil2::IDD, &p.host));
  auto* w = dynamic_cast<plat::FakeDialogWindow*>(page.Window());
  EXPECT_EQ(w->At(CSoil2::IDC_CONST_SOIL).text, "200");
  p.Write("Soil.tmp", Lines({"\r\n\r\n\r\n0\r\n0\r\n45\r\n", Repeat("150", 7), Repeat("321", 7), kIngestion,
                             "200\r\n321\r\n150\r\n"}));
  page.OnSetActive();
  EXPECT_EQ(w->At(CSoil2::IDC_CONST_SOIL).text, "321");
  EXPECT_EQ(w->At(CSoil2::IDC_SOIL_FIRST + 6).text, "321");
  // Typing on the page comes from the user again: the edit's handler works.
  w->Type(CSoil2::IDC_CONST_SOIL, "400");
  EXPECT_EQ(w->At(CSoil2::IDC_SOIL_FIRST).text, "400");
}

// In Site Risk Assessment the wizard's soil and dust pages measure a change as
// the dialog does. With the shipped file the dust of 150 is off its comparison
// value 200 and nothing is remembered, so each page's Next asks; where no soil
// file was found the constant dust of 150 is off its remembered 200, so they ask too.
TEST(SoilDustBeginnerPage, NextAsksForACommentWhenAValueIsOffItsComparisonValue) {
  for (bool shipped : {true, false}) {
    DialogFolder f;
    if (!shipped) std::filesystem::remove(f.Path("Input/Soil.inp"));
    ForgetRememberedSoilDefaults();
    g_nRunMode = kRunModeSiteRisk;
    f.Services().QueueCommentAnswer(std::string("shipped dust"));
    f.Services().QueueCommentAnswer(std::string("shipped dust"));
    plat::FakeWindowFactory fakes;
    plat::ScopedWindowFactory scope{fakes};
    CDialog host{9999};
    host.Create(9999, nullptr);
    for (int mode : {CSoil2Beginner::kOutdoorSoilPage, CSoil2Beginner::kIndoorDustPage}) {
      CSoil2Beginner page(&host, mode);
      ASSERT_TRUE(page.Create(CSoil2::IDD, &host));
      page.OnSetActive();
      page.OnWizardNext();
    }
    EXPECT_EQ(f.Prompts(), 2) << shipped;
    EXPECT_TRUE(f.Exists("Soil.tmp")) << shipped;  // the pages were accepted
  }
}

}  // namespace
