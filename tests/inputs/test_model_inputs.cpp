// Loading the media into the model, the whole-input check, sweeps, and whole
// runs from the shipped default files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/basecomp.h"
#include "inputs/other.h"
#include "inputs/runinputs.h"
#include "inputs/soil2.h"
#include "tests/inputs/media_fixture.h"

namespace {

class Model : public BaseComp {};

std::string SoilFile(const char* dustOption, const char* weight, const char* soilOption = "0") {
  return Lines(3, {dustOption, soilOption, weight, "150", "150", "150", "150", "150", "150", "150", "200", "200", "200",
                   "200", "200", "200", "200", "0.085", "0.135", "0.135", "0.135", "0.1", "0.09", "0.085", "200",
                   "200", "150"});
}

TEST(CheckAllInputs, DefaultsPass) {
  ShippedFolder folder;
  EXPECT_EQ(CGenBase::CheckAllInputs(), 1);
  EXPECT_EQ(g_strMessage, "");
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
}

// Failures planted in several media: the check reports the first in its order
// air, diet, water, multiple source analysis (dust option 2 only), soil, maternal,
// GI, alternate source.
TEST(CheckAllInputs, FirstFailureInOrder) {
  ShippedFolder folder;
  const std::string badMulti =
      Lines(2, {"0", "1.5", "100", "150", "1", "1200", "0", "200", "0", "200", "0", "200", "0", "1200", "0"});
  const char* multiMessage = "The contribution of soil lead may not be\ngreater than 1.000 or less than 0.000\n";
  const char* soilMessage = "The soil/dust weight factor may not be\ngreater than 100.0 or less than 0";
  folder.Write("Multi.tmp", badMulti);
  folder.Write("Soil.tmp", SoilFile("0", "101"));
  folder.Write("Maternal.tmp", "-1");
  folder.Write("Other.tmp", "0 0 0 0 0 0 -1");
  EXPECT_EQ(CGenBase::CheckAllInputs(), 0);
  EXPECT_EQ(g_strMessage, soilMessage);  // dust option 0: the analysis is skipped

  folder.Write("Soil.tmp", SoilFile("2", "101"));
  EXPECT_EQ(CGenBase::CheckAllInputs(), 0);
  EXPECT_EQ(g_strMessage, multiMessage);

  folder.Write("Water.tmp", "0 -4 4 1 10 0.5 0.15 0.2 0.5 0.52 0.53 0.55 0.58 0.59");
  EXPECT_EQ(CGenBase::CheckAllInputs(), 0);
  EXPECT_EQ(g_strMessage, "The lead concentration in drinking water\nmay not be less than 0.000");

  // The option in the soil file decides, whatever an earlier read left in memory.
  folder.Write("Water.tmp", ShippedDefault("Water"));
  folder.Write("Soil.tmp", SoilFile("2", "45"));
  { CSoil2 soil; }
  folder.Write("Soil.tmp", ShippedDefault("Soil"));
  ASSERT_EQ(g_nDustOption, 2);
  EXPECT_EQ(CGenBase::CheckAllInputs(), 0);
  EXPECT_EQ(g_strMessage, "The maternal concentration may not be less than 0.000");
  folder.Write("Maternal.tmp", "1");
  EXPECT_EQ(CGenBase::CheckAllInputs(), 0);
  EXPECT_EQ(g_strMessage, "Alternate intake may not be less than 0.0\nfor age range 6 to 7 year(s)");
  g_strMessage.clear();
}

TEST(LoadInputs, CopiesIntakesAndBatchModeKeepsAlternateSource) {
  ShippedFolder folder;
  folder.Write("Other.tmp", "1 1 1 1 1 1 2");
  folder.Write("Maternal.tmp", "2.5");
  Model m;
  for (float& x : m.m_fAltSourceIntake) x = 9;
  ASSERT_EQ(LoadInputs(m, 1), 1);
  for (float x : m.m_fAltSourceIntake) EXPECT_EQ(x, 9.0f);
  EXPECT_FLOAT_EQ(m.m_fMaternalPbB, 2.5f);
  EXPECT_FLOAT_EQ(m.m_fYearlyUptake[0][3], 32);  // lung absorption for the uptake
  EXPECT_NEAR(m.m_fAirIntake[6], 0.3703, 0.00005);
  EXPECT_NEAR(m.m_fSoilIntake[0], 7.65, 1e-5);
  EXPECT_NEAR(m.m_fDustIntake[0], 7.0125, 1e-5);
  EXPECT_FLOAT_EQ(m.m_fSoilConcByYear[3], 200);
  EXPECT_FLOAT_EQ(m.m_fDustConcByYear[3], 150);
  for (int mode : {0, 2, 3, 4}) {
    for (float& x : m.m_fAltSourceIntake) x = 9;
    ASSERT_EQ(LoadInputs(m, mode), 1);
    EXPECT_FLOAT_EQ(m.m_fAltSourceIntake[0], 1) << mode;
    EXPECT_FLOAT_EQ(m.m_fAltSourceIntake[6], 2) << mode;
  }
}

TEST(LoadInputs, StopsAtTheFirstFailingMedium) {
  ShippedFolder folder;
  folder.Write("Soil.tmp", SoilFile("0", "45", "-1"));
  Model m;
  for (float& x : m.m_fWaterIntake) x = -3;
  EXPECT_EQ(LoadInputs(m, 0), 0);
  EXPECT_EQ(m.m_fWaterIntake[0], -3.0f);  // water comes after soil
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"No option has been chosen!"});
}

// A diet file that cannot be read stops the run with one message, not the
// same read error again and a second box after it.
TEST(LoadInputs, AnUnreadableDietFileIsShownOnce) {
  ShippedFolder folder;
  std::filesystem::create_directory(folder.Path("Diet.tmp"));
  Model m;
  EXPECT_EQ(LoadInputs(m, 0), 0);
  EXPECT_EQ(folder.Services().MessageTexts().size(), 1u);
}

TEST(Sweep, FiveSoilRunsThenRestore) {
  ShippedFolder folder;
  Model m;
  ASSERT_EQ(m.SelectMedium("Soil (mg/kg)"), 1);
  m.m_fSweepStep = (1000.0f - 0.0f) / (5 - 1);
  ASSERT_EQ(m.SaveSweepMedium(), 1);
  const float expected[5] = {0, 250, 500, 750, 1000};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(m.SetSweepValue(0, 1000, i), 1);
    EXPECT_EQ(m.m_fSoilConc, expected[i]);
    EXPECT_EQ(m.m_fSweepValue, expected[i]);
    EXPECT_EQ(m.m_nSoilSource, 0);
    ASSERT_EQ(LoadInputs(m, 3), 1);
    EXPECT_NEAR(m.m_fSoilIntake[0], 0.085 * expected[i] * 0.45, 1e-4) << i;
  }
  ASSERT_EQ(m.RestoreSweepMedium(), 1);
  EXPECT_EQ(m.m_nSoilSource, -1);
  EXPECT_EQ(m.m_fSoilConc, 200.0f);
}

TEST(Sweep, DietScalesTheProfileAndRefusesAZeroLastYear) {
  Model m;
  ASSERT_EQ(m.SelectMedium("Diet (\xB5g/day)"), 1);
  m.m_fSweepStep = 1;
  ASSERT_EQ(m.SaveSweepMedium(), 1);
  EXPECT_FLOAT_EQ(m.m_fDietRatio[6], 1);
  ASSERT_EQ(m.SetSweepValue(1, 3, 0), 1);
  EXPECT_FLOAT_EQ(m.m_fDietByYear[6], 1);
  EXPECT_NEAR(m.m_fDietByYear[0], 2.26 / 2.22, 1e-6);
  ASSERT_EQ(m.SetSweepValue(1, 3, 2), 1);
  EXPECT_FLOAT_EQ(m.m_fSweepValue, 3);
  EXPECT_NEAR(m.m_fDietByYear[1], 3 * 1.96 / 2.22, 1e-5);
  EXPECT_EQ(m.m_nDietSource, 0);
  ASSERT_EQ(m.RestoreSweepMedium(), 1);
  EXPECT_EQ(m.m_nDietSource, -1);
  EXPECT_FLOAT_EQ(m.m_fDietByYear[0], 2.26f);

  Model z;
  ASSERT_EQ(z.SelectMedium("Diet (\xB5g/day)"), 1);
  z.m_fDietByYear[6] = 0.000005f;
  EXPECT_EQ(z.SaveSweepMedium(), 0);
  EXPECT_EQ(z.m_nDietSource, -1);
  EXPECT_EQ(z.m_fDietRatio[0], 0.0f);
  EXPECT_EQ(z.m_fSavedDietByYear[0], 0.0f);
}

// Yearly blood lead from the shipped default files, as printed ("%.1f"). The
// figures come from an independent float32 re-calculation of the model
// (independent_run.py beside this file).
const char* const kDefaultYearlyPbB[7] = {"3.0", "3.4", "3.2", "3.0", "2.5", "2.2", "1.9"};

std::vector<std::string> RunFromDefaults() {
  Model m;
  std::vector<std::string> printed;
  if (!LoadInputs(m, 0) || !m.ComputeUptake() || !m.RunBiokinetics(1) || !m.ComputeYearlyPbB()) return printed;
  for (float x : m.m_fYearlyPbB) printed.push_back(CGenBase::FloatToTextPrec(x, 1));
  return printed;
}

TEST(WholeRun, FromTheShippedDefaults) {
  ShippedFolder folder;
  EXPECT_EQ(CGenBase::CheckAllInputs(), 1);
  const auto printed = RunFromDefaults();
  ASSERT_EQ(printed.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(printed[i], kDefaultYearlyPbB[i]) << "year " << i;
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
}

// Monthly blood lead to nine significant digits, so that a change anywhere
// below the printed digits (a transfer time, the order of a sum) is caught.
// independent_pbb.txt comes from independent_run.py ("table"), which spells
// out the same input files.
std::map<std::string, std::vector<std::string>> IndependentMonthlyPbB() {
  std::map<std::string, std::vector<std::string>> table;
  std::ifstream in(VARDO_INDEPENDENT_PBB);
  std::string name, value;
  size_t month;
  while (in >> name >> month >> value) {
    auto& months = table[name];
    if (months.size() == month) months.push_back(value);
  }
  return table;
}

TEST(WholeRun, MonthlyBloodLeadMatchesTheIndependentRecalculation) {
  const auto expected = IndependentMonthlyPbB();
  const char* const consumption[] = {"0.2", "0.5", "0.52", "0.53", "0.55", "0.58", "0.59"};
  const struct Case {
    const char* name;
    int code;
    std::vector<std::pair<const char*, std::string>> files;
  } cases[] = {
      {"code1", 1, {}},
      {"code4", 4, {}},
      {"code11", 11, {}},
      // Fruit 0.5 µg/g at 20 %, vegetables 0.8 at 30 %, fish 1.2 at 25 %, game 2 at 10 %.
      {"altdiet", 1,
       {{"Diet.tmp", Lines(3, {"1", "0.5", "0.8", "1.2", "2", "0.25", "0.3", "0.2", "0.1", "2.26", "1.96", "2.13",
                               "2.04", "1.95", "2.05", "2.22"})}}},
      // First draw 12 µg/L at 40 %, flushed 2, fountains 15 at 20 %.
      {"mixedwater", 1,
       {{"Water.tmp", Lines(2, {"1", "4", "12", "2", "15", "0.4", "0.2", consumption[0], consumption[1],
                                consumption[2], consumption[3], consumption[4], consumption[5], consumption[6]})}}},
      // Household dust from per-year soil and air, and five other dust sources.
      {"multisource", 1,
       {{"Soil.tmp", Lines(3, {"2", "0", "45", "150", "150", "150", "150", "150", "150", "150", "300", "280", "260",
                               "240", "220", "200", "180", "0.085", "0.135", "0.135", "0.135", "0.1", "0.09", "0.085",
                               "200", "200", "150"})},
        {"Multi.tmp", Lines(2, {"1", "0.7", "100", "150", "0.68", "1200", "0.1", "200", "0.05", "300", "0.1", "250",
                                "0.05", "1500", "0.02"})}}},
  };
  ASSERT_EQ(expected.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShippedFolder folder;
    for (const auto& [file, bytes] : c.files) folder.Write(file, bytes);
    ASSERT_EQ(CGenBase::CheckAllInputs(), 1) << g_strMessage;
    Model m;
    ASSERT_TRUE(LoadInputs(m, 0) && m.ComputeUptake() && m.RunBiokinetics(c.code));
    const auto& months = expected.at(c.name);
    ASSERT_EQ(months.size(), size_t(kMonths));
    int differing = 0;
    for (int i = 0; i < kMonths; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(m.m_fMonthlyPbB[i]));
      if (text != months[i] && ++differing <= 3) ADD_FAILURE() << "month " << i << ": " << text << " not " << months[i];
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(WholeRun, OnAWorkerThread) {
  ShippedFolder folder;
  std::vector<std::string> printed;
  std::thread worker([&] { printed = RunFromDefaults(); });
  worker.join();
  ASSERT_EQ(printed.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(printed[i], kDefaultYearlyPbB[i]) << "year " << i;
}

}  // namespace
