// Loading the media into the model, the whole-input check, sweeps, and whole
// runs from the shipped default files.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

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

TEST(WholeRun, OnAWorkerThread) {
  ShippedFolder folder;
  std::vector<std::string> printed;
  std::thread worker([&] { printed = RunFromDefaults(); });
  worker.join();
  ASSERT_EQ(printed.size(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(printed[i], kDefaultYearlyPbB[i]) << "year " << i;
}

}  // namespace
