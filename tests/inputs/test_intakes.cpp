// The yearly intakes each medium gives the model.
#include <gtest/gtest.h>

#include "inputs/air.h"
#include "inputs/diet.h"
#include "inputs/multi.h"
#include "inputs/soil2.h"
#include "inputs/water.h"
#include "tests/inputs/media_fixture.h"

namespace {

std::string SoilFile(const char* dustOption, const char* soilOption, const char* weight = "45") {
  return Lines(3, {dustOption, soilOption, weight, "150", "150", "150", "150", "150", "150", "150", "200", "200", "200",
                   "200", "200", "200", "200", "0.085", "0.135", "0.135", "0.135", "0.1", "0.09", "0.085", "200",
                   "200", "150"});
}

void ExpectYears(const float (&actual)[7], const std::vector<double>& expected, double tolerance, const char* what) {
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " year " << i;
}

TEST(AirIntake, BuiltInValuesAndCallerValues) {
  ProgramFolder folder;
  CAir air;
  float intake[7];
  ASSERT_EQ(air.GetAirIntake(-1, nullptr, intake), 1);
  ExpectYears(intake, {0.1059, 0.1781, 0.2358, 0.2897, 0.3201, 0.3466, 0.3703}, 0.00005, "built-in");
  // Without a file the caller's outdoor values give way to 0.1.
  const float caller[7] = {1, 1, 1, 1, 1, 1, 1};
  ASSERT_EQ(air.GetAirIntake(0, caller, intake), 1);
  EXPECT_NEAR(intake[0], 0.1059, 0.00005);
  // From a file they are used: ten times the concentration, ten times the intake.
  ASSERT_EQ(air.WriteTempFile(), 1);
  ASSERT_EQ(air.GetAirIntake(0, caller, intake), 1);
  EXPECT_NEAR(intake[6], 3.703, 0.0005);
}

TEST(DietIntake, FileIntakesAlternateDietAndCallerIntakes) {
  ProgramFolder folder;
  CDiet diet;
  float intake[7];
  const float caller[7] = {1, 2, 3, 4, 5, 6, 7};
  ASSERT_EQ(diet.GetDietIntake(-1, nullptr, intake), 1);
  ExpectYears(intake, {2.26, 1.96, 2.13, 2.04, 1.95, 2.05, 2.22}, 1e-6, "built-in");

  // Option Yes with all shares 0: the alternate diet, whatever the intakes say.
  folder.Write("Diet.tmp", Lines(3, {"1", "0", "0", "0", "0", "0", "0", "0", "0", "9", "9", "9", "9", "9", "9", "9"}));
  ASSERT_EQ(diet.GetDietIntake(-1, nullptr, intake), 1);
  ExpectYears(intake, {2.6574, 5.0303, 5.2127, 5.3804, 5.6442, 6.0371, 5.9530}, 0.00005, "alternate");
  // A caller's source other than 0 still gets the alternate diet; source 0 its own intakes.
  ASSERT_EQ(diet.GetDietIntake(2, caller, intake), 1);
  EXPECT_NEAR(intake[6], 5.9530, 0.00005);
  ASSERT_EQ(diet.GetDietIntake(0, caller, intake), 1);
  ExpectYears(intake, {1, 2, 3, 4, 5, 6, 7}, 0, "caller");

  // Half the meat fished at 2 µg/g, 30 % home-grown vegetables at 1 µg/g:
  // 0.5·K1 + K2 + 0.7·(K3 + K4) + K5 + K6 + 0.3·38.19294·1 + 0.5·34.823·2.
  folder.Write("Diet.tmp",
               Lines(3, {"1", "0", "1", "2", "0", "0.5", "0.3", "0", "0", "9", "9", "9", "9", "9", "9", "9"}));
  ASSERT_EQ(diet.GetDietIntake(-1, nullptr, intake), 1);
  EXPECT_NEAR(intake[0], 48.7595, 0.0005);
}

TEST(WaterIntake, OneConcentrationMixedAndCaller) {
  ProgramFolder folder;
  CWater water;
  float intake[7];
  ASSERT_EQ(water.ComputeWaterIntake(-1, 0, intake), 1);
  ExpectYears(intake, {0.8, 2.0, 2.08, 2.12, 2.2, 2.32, 2.36}, 1e-6, "built-in");

  // Option Yes: flushed share 0.35, 0.5·4 + 0.35·1 + 0.15·10 = 3.85 µg/L.
  folder.Write("Water.tmp", Lines(2, {"1", "4", "4", "1", "10", "0.5", "0.15", "0.2", "0.5", "0.52", "0.53", "0.55",
                                      "0.58", "0.59"}));
  ASSERT_EQ(water.ComputeWaterIntake(-1, 0, intake), 1);
  EXPECT_NEAR(intake[0], 0.77, 1e-6);
  EXPECT_FLOAT_EQ(CWater::MixedConcentration(0.5f, 0.15f), 3.85f);
  // Source 0 takes the caller's concentration even with option Yes.
  ASSERT_EQ(water.ComputeWaterIntake(0, 10, intake), 1);
  EXPECT_NEAR(intake[1], 5.0, 1e-6);
  // Another source replaces the concentration only with option No.
  ASSERT_EQ(water.ReadData(3, 10), 1);
  EXPECT_FLOAT_EQ(g_fWaterConc, 4);
}

TEST(SoilDustIntake, BuiltInValues) {
  ProgramFolder folder;
  CSoil2 soil;
  float s[7], d[7], o[7];
  const float air[7] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
  ASSERT_EQ(soil.ComputeSoilDustIntake(-1, 200, -1, 200, -1, air, s, d, o, 0), 1);
  // 0.085 × 200 × 0.45 and 0.085 × 150 × 0.55.
  ExpectYears(s, {7.65, 12.15, 12.15, 12.15, 9.0, 8.1, 7.65}, 1e-5, "soil");
  ExpectYears(d, {7.0125, 11.1375, 11.1375, 11.1375, 8.25, 7.425, 7.0125}, 1e-5, "dust");
  ExpectYears(o, {0, 0, 0, 0, 0, 0, 0}, 0, "other");
  ExpectYears(g_fModelDustByYear, {150, 150, 150, 150, 150, 150, 150}, 0, "model dust");
}

TEST(SoilDustIntake, CallerValues) {
  ProgramFolder folder;
  CSoil2 soil;
  float s[7], d[7], o[7];
  const float air[7] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
  // Dust source 0: the caller's dust every year, and the dust option becomes constant.
  folder.Write("Soil.tmp", SoilFile("1", "0"));
  ASSERT_EQ(soil.ComputeSoilDustIntake(-1, 200, 0, 400, -1, air, s, d, o, 0), 1);
  EXPECT_EQ(g_nDustOption, 0);
  EXPECT_NEAR(d[4], 0.1 * 400 * 0.55, 1e-5);
  // Soil source 0 with the air source not 0: the caller's soil every year.
  ASSERT_EQ(soil.ComputeSoilDustIntake(0, 1000, -1, 200, -1, air, s, d, o, 0), 1);
  EXPECT_NEAR(s[0], 0.085 * 1000 * 0.45, 1e-4);
  EXPECT_NEAR(s[6], 0.085 * 1000 * 0.45, 1e-4);
  // A weighting of 100: all soil, no dust.
  folder.Write("Soil.tmp", SoilFile("0", "0", "100"));
  ASSERT_EQ(soil.ComputeSoilDustIntake(-1, 200, -1, 200, -1, air, s, d, o, 0), 1);
  EXPECT_EQ(d[0], 0.0f);
  EXPECT_NEAR(s[0], 17.0, 1e-5);
}

// With no soil option chosen the intakes cannot be formed; the computation
// must fail rather than leave the previous intakes for the model.
TEST(SoilDustIntake, NoSoilOptionFailsInsteadOfKeepingOldIntakes) {
  ProgramFolder folder;
  folder.Write("Soil.tmp", SoilFile("0", "-1"));
  CSoil2 soil;
  EXPECT_EQ(soil.m_bReadOk, 1);  // the read itself does not test the soil option
  float s[7] = {-7, -7, -7, -7, -7, -7, -7}, d[7], o[7];
  EXPECT_EQ(soil.ComputeSoilDustIntake(-1, 200, -1, 200, -1, nullptr, s, d, o, 0), 0);
  EXPECT_EQ(folder.Services().MessageTexts(), std::vector<std::string>{"No option has been chosen!"});
  EXPECT_EQ(s[0], -7.0f);
}

TEST(MultipleSource, HouseholdDustFromSoilAndAir) {
  ProgramFolder folder;
  { CSoil2 soil; }  // the soil values the analysis takes: built-in, constant 200
  CMulti multi;
  ASSERT_EQ(multi.ComputeDustByYear(), 1);
  ExpectYears(g_fMsaDustByYear, {150, 150, 150, 150, 150, 150, 150}, 1e-4, "household");
  EXPECT_NEAR(multi.ComputeMultiSourceDust(), 150, 1e-4);
  ExpectYears(g_fIndoorDustConc, {150, 150, 150, 150, 150, 150, 150}, 1e-4, "indoor");

  // Other sources: 10 % occupational dust at 1200 µg/g.
  g_nAltDustSourceOption = 1;
  g_fOccupationalFraction = 0.1f;
  ASSERT_EQ(multi.ValidateData(), 1);
  EXPECT_NEAR(g_fHouseholdFraction, 0.9, 1e-6);
  EXPECT_NEAR(multi.ComputeMultiSourceDust(), 255, 1e-3);
  ExpectYears(g_fIndoorDustConc, {255, 255, 255, 255, 255, 255, 255}, 1e-3, "indoor with sources");
}

TEST(MultipleSource, DustIntakeWithOtherSources) {
  ProgramFolder folder;
  folder.Write("Soil.tmp", SoilFile("2", "0"));
  folder.Write("Multi.tmp", Lines(2, {"1", "0.7", "100", "150", "0.9", "1200", "0.1", "200", "0", "200", "0", "200",
                                      "0", "1200", "0"}));
  CSoil2 soil;
  float s[7], d[7], o[7];
  ASSERT_EQ(soil.ComputeSoilDustIntake(-1, 200, -1, 200, -1, nullptr, s, d, o, 0), 1);
  // w = 0.55 × 0.085: household 0.9 × w × 150, occupational 0.1 × w × 1200.
  EXPECT_NEAR(d[0], 0.9 * 0.55 * 0.085 * 150, 1e-5);
  EXPECT_NEAR(o[0], 0.1 * 0.55 * 0.085 * 1200, 1e-5);
  EXPECT_NEAR(s[0], 7.65, 1e-5);
  // All other shares 0: household share 1 and no other dust.
  folder.Write("Multi.tmp", Lines(2, {"1", "0.7", "100", "150", "1", "1200", "0", "200", "0", "200", "0", "200", "0",
                                      "1200", "0"}));
  ASSERT_EQ(soil.ComputeSoilDustIntake(-1, 200, -1, 200, -1, nullptr, s, d, o, 0), 1);
  EXPECT_FLOAT_EQ(g_fMsaHouseholdShare, 1);
  EXPECT_EQ(o[3], 0.0f);
  EXPECT_NEAR(d[0], 7.0125, 1e-5);
}

TEST(MultipleSource, NewAirValuesRewriteSoilAndMultiFiles) {
  ProgramFolder folder;
  folder.Write("Soil.tmp", SoilFile("2", "0"));
  folder.Write("Air.tmp", Lines(2, {"30", "32", "32", "32", "32", "32", "32", "32", "1", "2", "3", "4", "4", "4",
                                    "4", "3.2159", "4.9704", "6.0857", "6.9538", "7.682", "8.3179", "8.8872", "0.5",
                                    "0.5", "0.5", "0.5", "0.5", "0.5", "0.5"}));
  ASSERT_EQ(CAir::RefreshSoilDustFiles(), 1);
  ASSERT_FALSE(folder.Read("Multi.tmp").empty());
  // 0.7 × 200 + 100 × 0.5 = 190 µg/g in every year and as the average.
  CSoil2 soil;
  ExpectYears(g_fIndoorDustConc, {190, 190, 190, 190, 190, 190, 190}, 1e-3, "indoor dust");
  EXPECT_NEAR(g_fSoilMsaAverage, 190, 1e-3);
  // Without the multiple source analysis nothing is written.
  ProgramFolder other;
  ASSERT_EQ(CAir::RefreshSoilDustFiles(), 1);
  EXPECT_FALSE(std::filesystem::exists(other.Path("Soil.tmp")));
}

}  // namespace
