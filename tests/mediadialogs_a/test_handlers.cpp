// What the handlers of the air, diet, drinking-water and GI dialogs do.
#include <QTest>

#include <cstring>
#include <filesystem>

#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/gibio.h"
#include "inputs/maternal.h"
#include "inputs/multi.h"
#include "inputs/other.h"
#include "inputs/water.h"
#include "tests/mediadialogs_a/driver.h"

namespace {

using namespace dlgtest;

const int kOutdoor[7] = {1027, 1028, 1029, 1030, 1031, 1032, 1033};

TEST(AirDialog, ConstantAndPerYearOutdoorValues) {
  QtFolder f;
  CAir air;
  WhenShown("Air Data", [](plat::QtDialogWindow& w) {
    EXPECT_TRUE(Checked(w, 1453));
    EXPECT_TRUE(Enabled(w, 1153));
    EXPECT_TRUE(LightYellow(w, 1153));
    EXPECT_FALSE(Enabled(w, 1027));
    EXPECT_FALSE(LightYellow(w, 1027));

    // Every keystroke reaches the seven years; the empty text on the way is no error.
    EditOf(w, 1153)->selectAll();
    QTest::keyClick(EditOf(w, 1153), Qt::Key_Delete);
    QTest::keyClicks(EditOf(w, 1153), "1234.5678");
    for (int id : kOutdoor) EXPECT_EQ(Text(w, id), "1234.57") << id;

    Click(w, 1454);
    EXPECT_FALSE(Enabled(w, 1153));
    EXPECT_FALSE(LightYellow(w, 1153));
    for (int id : kOutdoor) EXPECT_TRUE(Enabled(w, id) && LightYellow(w, id)) << id;
    Type(w, 1029, "0.3");
    EXPECT_EQ(Text(w, 1027), "1234.57");

    Click(w, 1453);  // the constant overwrites every year again
    EXPECT_TRUE(Enabled(w, 1153));
    for (int id : kOutdoor) EXPECT_EQ(Text(w, id), "1234.57") << id;
    Click(w, 2);
  });
  air.DoModal();
  EXPECT_TRUE(f.Services().MessageTexts().empty());
  for (float c : g_fOutdoorAirConc) EXPECT_EQ(c, 1234.5678f);
}

TEST(AirDialog, DifferingYearsOpenInPerYearMode) {
  QtFolder f;
  f.Write("Air.tmp", Lines(2, {"30", "32", "32", "32", "32", "32", "32", "32", "1", "2", "3", "4", "4", "4", "4",
                               "3.2159", "4.9704", "6.0857", "6.9538", "7.682", "8.3179", "8.8872", "0.1", "0.1",
                               "0.2", "0.1", "0.1", "0.1", "0.1"}));
  CAir air;
  WhenShown("Air Data", [](plat::QtDialogWindow& w) {
    EXPECT_TRUE(Checked(w, 1454));
    EXPECT_FALSE(Enabled(w, 1153));
    EXPECT_EQ(Text(w, 1153), "0.1");
    EXPECT_EQ(Text(w, 1029), "0.2");
    EXPECT_TRUE(Enabled(w, 1029));
    Click(w, 2);
  });
  air.DoModal();
}

std::string SoilFileWithDustFromSources() {
  return Lines(3, {"2", "0", "45", "150", "150", "150", "150", "150", "150", "150", "200", "200", "200", "200", "200",
                   "200", "200", "0.085", "0.135", "0.135", "0.135", "0.1", "0.09", "0.085", "200", "200", "150"});
}

TEST(AirDialog, OkRefreshesTheSoilAndMultipleSourceFilesWhenDustComesFromSources) {
  QtFolder f;
  f.Write("Soil.tmp", SoilFileWithDustFromSources());
  CAir air;
  WhenShown("Air Data", [](plat::QtDialogWindow& w) {
    Type(w, 1153, "0.5");
    Click(w, 1);
  });
  EXPECT_EQ(air.DoModal(), 1);
  // Household dust: 0.7 × 200 µg/g soil + 100 × 0.5 µg/m³ air = 190 µg/g.
  EXPECT_NE(f.Read("Soil.tmp").find("\r\n190\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(f.Path("Multi.tmp")));

  // Dust given directly: the soil file is left alone.
  QtFolder other;
  CAir again;
  WhenShown("Air Data", [](plat::QtDialogWindow& w) {
    Click(w, 1);
    if (w.isVisible()) w.reject();  // kept open by an unanswered comment prompt
  });
  EXPECT_EQ(again.DoModal(), 1);
  EXPECT_FALSE(std::filesystem::exists(other.Path("Soil.tmp")));
  EXPECT_FALSE(std::filesystem::exists(other.Path("Multi.tmp")));
}

// In Site Risk Assessment a change whose comment is cancelled does not stand:
// every working file the OK wrote (air refreshes soil and multiple source
// analysis) is as it was, and cancelling the dialog then leaves no trace but
// the comment's title.
TEST(AirDialog, ACancelledCommentPutsTheWorkingFilesBack) {
  QtFolder f;
  const std::string air = Lines(2, {"30", "32", "32", "32", "32", "32", "32", "32", "1", "2", "3", "4", "4", "4", "4",
                                    "3.2159", "4.9704", "6.0857", "6.9538", "7.682", "8.3179", "8.8872", "0.2", "0.2",
                                    "0.2", "0.2", "0.2", "0.2", "0.2"});
  f.Write("Air.tmp", air);
  f.Write("Soil.tmp", SoilFileWithDustFromSources());
  g_nRunMode = kRunModeSiteRisk;
  std::string airAfter, soilAfter;
  bool multiAfter = true, openAfter = false;
  CAir dialog;
  WhenShown("Air Data", [&](plat::QtDialogWindow& w) {
    Type(w, 1153, "0.5");
    Click(w, 1);  // no comment given
    openAfter = w.isVisible();
    airAfter = f.Read("Air.tmp");
    soilAfter = f.Read("Soil.tmp");
    multiAfter = std::filesystem::exists(f.Path("Multi.tmp"));
    Click(w, 2);
  });
  EXPECT_EQ(dialog.DoModal(), 2);
  EXPECT_TRUE(openAfter);
  EXPECT_EQ(airAfter, air);
  EXPECT_EQ(soilAfter, SoilFileWithDustFromSources());
  EXPECT_FALSE(multiAfter);
  EXPECT_EQ(f.Read("comment.tmp"), "\r\n# Air Data");
  for (const auto& entry : std::filesystem::directory_iterator(f.Path("")))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

// The ventilation edits are hidden; the opening runs "No" unless rates of their own are in use.
TEST(AirDialog, UserVentilationRatesAreCheckedByTheOk) {
  FakeFolder f;
  f.Write("Air.tmp", Lines(2, {"30", "32", "32", "32", "32", "32", "32", "32", "1", "2", "3", "4", "4", "4", "4",
                               "5", "4.9704", "6.0857", "6.9538", "7.682", "8.3179", "8.8872", "0.1", "0.1", "0.1",
                               "0.1", "0.1", "0.1", "0.1"}));
  CAir::SetBuiltInValues();
  g_bChangeVentilation = 1;
  CAir air;
  f.factory.QueueScript(CAir::IDD, [&](plat::FakeDialogWindow& w) {
    EXPECT_EQ(w.At(1282).check, 1);
    EXPECT_EQ(w.GetText(1009), "5.00");
    EXPECT_EQ(w.GetText(1011), "");  // the default rate shows as empty
    w.Click(1);
    EXPECT_FALSE(w.Ended());
    for (int id : {1011, 1013, 1015, 1017, 1019, 1021}) w.Type(id, "6");
    w.Click(1);
  });
  EXPECT_EQ(air.DoModal(), 1);
  EXPECT_EQ(f.Services().MessageTexts(),
            std::vector<std::string>{"The ventilation rate for age range\n\t1 to 2 year(s)\nmay not be less than 0.000"});
  EXPECT_EQ(Titles(f.Services().Calls()), std::vector<std::string>{"Air Data Entry Error"});
  EXPECT_NE(f.Read("Air.tmp").find("\r\n5\r\n6\r\n6\r\n6\r\n6\r\n6\r\n6\r\n0.1\r\n"), std::string::npos);

  // With the default rates in use the opening runs "No".
  g_bChangeVentilation = 0;
  std::filesystem::remove(f.Path("Air.tmp"));
  CAir plain;
  f.factory.QueueScript(CAir::IDD, [](plat::FakeDialogWindow& w) {
    EXPECT_EQ(w.At(1280).check, 1);
    EXPECT_FALSE(w.At(1009).enabled);
    EXPECT_EQ(w.GetText(1009), "");
  });
  plain.DoModal();
  EXPECT_EQ(g_fVentilationRate[0], g_fDefaultVentilationRate[0]);
}

// Rates of a loaded input set stay in use when the air dialog, which does not
// show them, is accepted; and they are a change to comment on.
TEST(AirDialog, AcceptingKeepsTheVentilationRatesInUse) {
  QtFolder f;
  const std::string loaded =
      Lines(2, {"30", "32", "32", "32", "32", "32", "32", "32", "1", "2", "3", "4", "4", "4", "4", "5", "6", "7.25",
                "8", "9", "10", "11.5", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1"});
  f.Write("Air.tmp", loaded);
  g_bChangeVentilation = 0;
  g_nRunMode = kRunModeSiteRisk;
  f.Services().QueueCommentAnswer("rates of the site");
  CAir air;
  WhenShown("Air Data", [](plat::QtDialogWindow& w) {
    Click(w, 1);
    if (w.isVisible()) w.reject();
  });
  EXPECT_EQ(air.DoModal(), 1);
  EXPECT_EQ(f.Read("Air.tmp"), loaded);
  EXPECT_EQ(f.Read("comment.tmp"), "\r\n# Air Data\r\nrates of the site");

  // The built-in rates, untouched, differ from the rates they are compared
  // with (2, 3, 5, 5, 5, 7, 7): a comment is asked all the same.
  QtFolder plain;
  g_nRunMode = kRunModeSiteRisk;
  plain.Services().QueueCommentAnswer("built-in rates");
  CAir again;
  WhenShown("Air Data", [](plat::QtDialogWindow& w) {
    Click(w, 1);
    if (w.isVisible()) w.reject();
  });
  EXPECT_EQ(again.DoModal(), 1);
  EXPECT_EQ(plain.Read("comment.tmp"), "\r\n# Air Data\r\nbuilt-in rates");
}

const int kDietAlternate[8] = {1047, 1048, 1049, 1059, 1050, 1060, 1051, 1061};

TEST(DietDialog, AlternateDietAndTheWarningAboutChangedIntakes) {
  QtFolder f;
  CDiet diet;
  WhenShown("Dietary Data", [&](plat::QtDialogWindow& w) {
    for (int id : kDietAlternate) EXPECT_FALSE(Enabled(w, id)) << id;
    Click(w, 1254);  // built-in intakes: no warning
    for (int id : kDietAlternate) EXPECT_TRUE(Enabled(w, id) && LightYellow(w, id)) << id;
    Click(w, 1255);
    for (int id : kDietAlternate) EXPECT_FALSE(Enabled(w, id) || LightYellow(w, id)) << id;

    // A half-typed intake says nothing; a changed one makes "Yes" ask.
    Type(w, 1044, "-");
    Type(w, 1044, "3");
    EXPECT_TRUE(f.Services().MessageTexts().empty());
    f.Services().QueueMessageBoxAnswer(plat::IDNO);
    Click(w, 1254);
    EXPECT_TRUE(Checked(w, 1255));
    EXPECT_FALSE(Checked(w, 1254));
    EXPECT_FALSE(Enabled(w, 1047));
    f.Services().QueueMessageBoxAnswer(plat::IDYES);
    Click(w, 1254);
    EXPECT_TRUE(Enabled(w, 1047));
    Type(w, 1050, "2");
    Type(w, 1060, "50");
    Click(w, 1);
  });
  EXPECT_EQ(diet.DoModal(), 1);
  const auto calls = f.Services().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].title, "Warning");
  EXPECT_EQ(calls[0].flags, plat::MB_YESNO | plat::MB_ICONWARNING);
  EXPECT_EQ(calls[0].text.rfind("In general, alternate dietary data should not be used in combination with changes "
                                "to default age-specific lead intake data.",
                                0),
            0u);
  EXPECT_EQ(f.Read("Diet.tmp"), Lines(3, {"1", "0", "0", "2", "0", "0.5", "0", "0", "0", "2.26", "1.96", "2.13",
                                          "2.04", "3", "2.05", "2.22"}));
}

const int kWaterAlternate[5] = {1077, 1076, 1078, 1079, 1080};

void LeaveEdit(plat::QtDialogWindow& w, int id) { emit EditOf(w, id)->editingFinished(); }

TEST(WaterDialog, AlternateValuesMixTheConcentration) {
  QtFolder f;
  CWater water;
  WhenShown("Drinking Water Data", [&](plat::QtDialogWindow& w) {
    EXPECT_TRUE(Enabled(w, 1154) && LightYellow(w, 1154));
    for (int id : kWaterAlternate) EXPECT_FALSE(Enabled(w, id)) << id;
    Click(w, 1254);
    EXPECT_FALSE(Enabled(w, 1154) || LightYellow(w, 1154));
    for (int id : kWaterAlternate) EXPECT_TRUE(Enabled(w, id) && LightYellow(w, id)) << id;
    EXPECT_EQ(Text(w, 1154), "3.85");  // 0.35 × 1 + 0.5 × 4 + 0.15 × 10

    Type(w, 1077, "60");
    LeaveEdit(w, 1077);
    EXPECT_EQ(Text(w, 1154), "4.15");  // 0.25 × 1 + 0.6 × 4 + 0.15 × 10
    // Leaving an edit with a text that is no number keeps the text and says nothing.
    Type(w, 1078, "1,5");
    LeaveEdit(w, 1078);
    EXPECT_EQ(Text(w, 1078), "1,5");
    EXPECT_EQ(Text(w, 1154), "4.15");
    Type(w, 1078, "1");

    // Back and forth: the mix follows the shares shown, not those last read.
    Click(w, 1255);
    EXPECT_TRUE(Enabled(w, 1154));
    Click(w, 1254);
    EXPECT_EQ(Text(w, 1154), "4.15");
    Click(w, 1);
  });
  EXPECT_EQ(water.DoModal(), 1);
  EXPECT_TRUE(f.Services().MessageTexts().empty());
  EXPECT_EQ(f.Read("Water.tmp"), Lines(2, {"1", "4.15", "4", "1", "10", "0.6", "0.15", "0.2", "0.5", "0.52", "0.53",
                                           "0.55", "0.58", "0.59"}));
}

// A refused number stops the OK, so the values typed after it are not lost
// and no partial set is written.
TEST(WaterDialog, RefusedNumberStopsTheOkAndKeepsWhatWasTyped) {
  QtFolder f;
  CWater water;
  WhenShown("Drinking Water Data", [&](plat::QtDialogWindow& w) {
    Type(w, 1066, "0.3.");
    Type(w, 1154, "7");
    Click(w, 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(std::filesystem::exists(f.Path("Water.tmp")));
    EXPECT_EQ(Text(w, 1154), "7");
    Type(w, 1066, "0.3");
    Click(w, 1);
  });
  EXPECT_EQ(water.DoModal(), 1);
  EXPECT_EQ(f.Services().MessageTexts(), std::vector<std::string>{"Please enter a number."});
  EXPECT_EQ(f.Read("Water.tmp"), Lines(2, {"0", "7", "4", "1", "10", "0.5", "0.15", "0.3", "0.5", "0.52", "0.53",
                                           "0.55", "0.58", "0.59"}));
}

const int kAdvanced[4] = {1150, 1151, 1399, 1400};

void ExpectAdvanced(plat::QtDialogWindow& w, bool enabled) {
  for (int id : kAdvanced) EXPECT_EQ(Enabled(w, id), enabled) << id;
}

// The advanced edits follow the radio chosen, also when it is clicked again.
TEST(GiBioDialog, AdvancedEditsFollowTheChoice) {
  QtFolder f;
  CGiBio gi;
  WhenShown("GI Values/Bioavailability", [](plat::QtDialogWindow& w) { Click(w, 1); });
  WhenShown("GI Values/Bioavailability Information", [](plat::QtDialogWindow& w) {
    EXPECT_TRUE(Checked(w, 1255));
    EXPECT_FALSE(Checked(w, 1254));
    ExpectAdvanced(w, false);
    Click(w, 1255);
    ExpectAdvanced(w, false);
    Click(w, 1254);
    ExpectAdvanced(w, true);
    Click(w, 1254);
    ExpectAdvanced(w, true);
    Type(w, 1150, "0.5");
    Type(w, 1151, "50");
    Click(w, 1255);
    ExpectAdvanced(w, false);
    EXPECT_EQ(Text(w, 1150), "0.2");
    EXPECT_EQ(Text(w, 1151), "100");
    Click(w, 1254);
    Type(w, 1150, "1");  // exactly 1 passes
    Click(w, 1);
  });
  EXPECT_EQ(gi.DoModal(), 1);
  EXPECT_EQ(f.Read("GiBio.tmp"), Lines(2, {"0", "50", "30", "1", "100", "30", "50"}));
}

// Every opening shows the information note first, from the dialog's own
// command and from the "GI / Bio" buttons of the diet and water dialogs.
TEST(GiBioDialog, InformationNoteComesFirstFromEveryOpening) {
  struct Case {
    const char* what;
    std::function<void()> open;
    std::vector<unsigned> built;
  };
  const Case cases[] = {
      {"GI", [] { CGiBio gi; gi.DoModal(); }, {108, 1197}},
      {"diet", [] { CDiet diet; diet.DoModal(); }, {103, 108, 1197}},
      {"water", [] { CWater water; water.DoModal(); }, {104, 108, 1197}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeFolder f;
    for (unsigned owner : {103u, 104u})
      f.factory.QueueScript(owner, [](plat::FakeDialogWindow& w) { w.Click(1055); });
    c.open();
    EXPECT_EQ(f.factory.Built(), c.built);
  }
}

TEST(AirDietWaterGi, HelpButtonsAndHelpKeyOpenTheHelpPage) {
  struct Case {
    unsigned templateId;
    int helpId;
    std::function<void()> open;
  };
  const Case cases[] = {
      {101, 1328, [] { CAir d; d.DoModal(); }},
      {103, 1329, [] { CDiet d; d.DoModal(); }},
      {104, 1343, [] { CWater d; d.DoModal(); }},
      {108, 1401, [] { CGiBio d; d.DoModal(); }},
      {158, 1377, [] { CMulti d; d.DoModal(); }},
      {105, 1382, [] { CMaternal d; d.DoModal(); }},
      {106, 1384, [] { COther d; d.DoModal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateId);
    FakeFolder f;
    f.factory.QueueScript(c.templateId, [&](plat::FakeDialogWindow& w) {
      w.Click(c.helpId);
      w.PressHelp(1000);
      w.PressHelp(0);  // over no control: nothing
    });
    c.open();
    int opened = 0;
    for (const auto& call : f.Services().Calls())
      if (call.kind == "StartProgram" && call.args.back() == "VARDOWinHelpExtraPages.pdf")  // to the viewer
        ++opened;
    EXPECT_EQ(opened, 2);
  }
}

TEST(AirDietWaterGi, InformationButtonsShowTheirTitles) {
  struct Case {
    unsigned templateId;
    std::function<void()> open;
    std::vector<std::pair<int, const char*>> buttons;
  };
  const Case cases[] = {
      {101, [] { CAir d; d.DoModal(); }, {{1035, "Time Spent Outdoors"}, {1038, "Ventilation Rate"}}},
      {103,
       [] { CDiet d; d.DoModal(); },
       {{1034, "Dietary Lead Intake"},
        {1054, "Use Alternate Dietary Values"},
        {1056, "Home Grown Fruits"},
        {1057, "Home Grown Vegetables"},
        {1058, "Fish from Fishing"},
        {1065, "Game Animals from Hunting"},
        {1067, "Ethnic Preferences"},
        {1069, "Regional Preferences"}}},
      {104,
       [] { CWater d; d.DoModal(); },
       {{1064, "Water Consumption"},
        {1081, "Use Alternate Water Values"},
        {1082, "Percent of Total Consumed as First Draw"},
        {1083, "Concentration of Lead in First Draw"},
        {1085, "Concentration of Lead in Flushed"},
        {1087, "Percentage of Total Consumed from Fountains"},
        {1088, "Concentration of Lead in Fountain Water"}}},
      {108, [] { CGiBio d; d.DoModal(); }, {{1139, "Media"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateId);
    FakeFolder f;
    f.factory.QueueScript(c.templateId, [&](plat::FakeDialogWindow& w) {
      for (const auto& b : c.buttons) w.Click(b.first);
    });
    c.open();
    std::vector<std::string> expected;
    for (const auto& b : c.buttons) expected.push_back(b.second);
    EXPECT_EQ(Titles(f.Services().Calls()), expected);
  }
  // The two preference rows are not offered.
  FakeFolder f;
  f.factory.QueueScript(103, [](plat::FakeDialogWindow& w) { w.Click(1069); });
  { CDiet d; d.DoModal(); }
  EXPECT_EQ(f.Services().MessageTexts(), std::vector<std::string>{"This option is not available at this time."});
}

}  // namespace
