#include <gtest/gtest.h>

#include <cmath>

#include "engine/basecomp.h"
#include "inputs/gibio.h"
#include "inputs/runinputs.h"
#include "tests/support/programfolder.h"

namespace {

// As a run takes them: the gut absorption from the media, then the uptake.
class Model : public BaseComp {
public:
  BOOL ComputeUptake() { return ReadGiAbsorption(m_gi) && BaseComp::ComputeUptake(); }
};

// A model with the built-in GI values (no GI file in the fresh program folder)
// and the given daily intakes for every year.
struct ModelRun {
  ProgramFolder folder;
  Model model;
  void SetIntakes(float diet, float water, float soil, float dust, float lungPercent = 32, float air = 0) {
    for (int y = 0; y < kYears; ++y) {
      model.m_fDietIntake[y] = diet;
      model.m_fWaterIntake[y] = water;
      model.m_fSoilIntake[y] = soil;
      model.m_fDustIntake[y] = dust;
      model.m_fAirIntake[y] = air;
      model.m_fYearlyUptake[0][y] = lungPercent;
    }
  }
  void WriteGi(const std::string& values) { folder.Write("GiBio.tmp", "\r\n\r\n" + values); }
};

TEST(BaseComp, ConstructionSetsDefaults) {
  Model m;
  EXPECT_EQ(m.m_nAirSource, -1);
  EXPECT_EQ(m.m_nWaterSource, -1);
  EXPECT_FLOAT_EQ(m.m_fSoilConc, 200);
  EXPECT_FLOAT_EQ(m.m_fWaterConc, 4);
  EXPECT_FLOAT_EQ(m.m_fAirConcByYear[6], 0.1f);
  EXPECT_FLOAT_EQ(m.m_fDietByYear[0], 2.26f);
  EXPECT_FLOAT_EQ(m.m_fDietByYear[6], 2.22f);
  EXPECT_EQ(m.m_nUserAgeStart, 12);
  EXPECT_EQ(m.m_nUserAgeEnd, 48);
  EXPECT_EQ(m.m_fMonthlyPbB[84], 0.0f);
  EXPECT_EQ(m.m_bChanged, 0);
}

TEST(BaseComp, TimeStepCodes) {
  const int expected[] = {180, 180, 30, 720, 2880, 2160, 360, 1440, 240, 120, 60, 1, 180};
  for (int code = 0; code <= 12; ++code) EXPECT_EQ(SubStepsForCode(code), expected[code]) << code;
  EXPECT_EQ(SubStepsForCode(-5), 180);
  EXPECT_EQ(SubStepsForCode(1000), 180);
}

TEST(Uptake, BodyWeights) {
  ModelRun r;
  r.SetIntakes(5, 2, 7.65f, 7.0125f);
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  EXPECT_NEAR(r.model.m_fBodyWeight[0], 3.6464, 0.00005);
  EXPECT_NEAR(r.model.m_fBodyWeight[12], 10.0831, 0.00005);
  EXPECT_NEAR(r.model.m_fBodyWeight[84], 22.9882, 0.00005);
}

TEST(Uptake, ZeroIntakesGiveZeroUptake) {
  ModelRun r;
  r.SetIntakes(0, 0, 0, 0);
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  for (float u : r.model.m_fMonthlyUptake) EXPECT_EQ(u, 0.0f);
  for (auto& row : r.model.m_fYearlyUptake)
    for (float v : row) EXPECT_EQ(v, 0.0f);
}

TEST(Uptake, PassiveFractionOneIsLinear) {
  ModelRun r;
  r.WriteGi("0\r\n50\r\n30\r\n1\r\n100\r\n30\r\n50\r\n");
  r.SetIntakes(10, 4, 100, 100, 32, 2);
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  // water 2, diet 5, dust 30, soil 30, air 0.64 µg/day: no saturation at any intake.
  for (int m : {0, 6, 40, 84}) EXPECT_FLOAT_EQ(r.model.m_fMonthlyUptake[m], 30 * 67.64f) << m;
  EXPECT_FLOAT_EQ(r.model.m_fYearlyUptake[0][3], 0.64f);  // air
  EXPECT_FLOAT_EQ(r.model.m_fYearlyUptake[1][3], 60.0f);  // soil and dust
  EXPECT_FLOAT_EQ(r.model.m_fYearlyUptake[2][3], 5.0f);   // diet
  EXPECT_FLOAT_EQ(r.model.m_fYearlyUptake[3][3], 2.0f);   // water
  EXPECT_FLOAT_EQ(r.model.m_fYearlyUptake[5][3], 67.64f); // total
}

TEST(Uptake, SaturationMatchesIndependentFigures) {
  ModelRun r;  // built-in GI values: f = 0.2, S = 100, soil and dust 30 %, diet and water 50 %
  r.SetIntakes(5, 2, 40, 35);
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  // Worked in double precision from the saturable-absorption formula.
  auto expected = [](int m) {
    const double bw = 17.261 / (std::exp((m - 48.76) / -20.63) + 1) + 8.375 / (std::exp((m - 3.8) / -3.6) + 1);
    const double absorbable = 35 * 0.3 + 40 * 0.3 + 5 * 0.5 + 2 * 0.5;
    const double D = 1 + absorbable / ((bw / 12.3) * 100);
    return absorbable * 0.8 / D + absorbable * 0.2;
  };
  for (int m : {0, 7, 30, 84}) EXPECT_NEAR(r.model.m_fMonthlyUptake[m] / 30, expected(m), 1e-4) << m;
  double year0 = 0;  // months 6 to 12, seven values
  for (int m = 6; m <= 12; ++m) year0 += expected(m);
  EXPECT_NEAR(r.model.m_fYearlyUptake[5][0], year0 / 7, 1e-4);
  double year6 = 0;
  for (int m = 73; m <= 84; ++m) year6 += expected(m);
  EXPECT_NEAR(r.model.m_fYearlyUptake[5][6], year6 / 12, 1e-4);
}

TEST(Uptake, MonthsFallInTheirAgeYears) {
  ModelRun r;
  r.SetIntakes(0, 0, 0, 0);
  r.model.m_fDietIntake[0] = 10;  // only year 0 has an intake
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  EXPECT_GT(r.model.m_fMonthlyUptake[0], 0);
  EXPECT_GT(r.model.m_fMonthlyUptake[12], 0);
  EXPECT_EQ(r.model.m_fMonthlyUptake[13], 0);

  r.SetIntakes(0, 0, 0, 0);
  r.model.m_fDietIntake[6] = 10;  // only year 6
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  EXPECT_EQ(r.model.m_fMonthlyUptake[72], 0);
  EXPECT_GT(r.model.m_fMonthlyUptake[73], 0);
  EXPECT_GT(r.model.m_fMonthlyUptake[84], 0);
}

TEST(Uptake, NonPositiveHalfSaturationFailsAndKeepsUptake) {
  for (const char* s : {"0", "-5"}) {
    ModelRun r;
    r.WriteGi(std::string("0\r\n50\r\n30\r\n0.2\r\n") + s + "\r\n30\r\n50\r\n");
    r.SetIntakes(5, 2, 7, 7);
    r.model.m_fMonthlyUptake[10] = 123.0f;
    EXPECT_EQ(r.model.ComputeUptake(), 0) << s;
    EXPECT_EQ(r.model.m_fMonthlyUptake[10], 123.0f);
    EXPECT_TRUE(r.folder.Services().MessageTexts().empty());
  }
}

TEST(Uptake, UnreadableGiFileFailsTheStep) {
  ModelRun r;
  r.WriteGi("0\r\n50\r\n30\r\n");  // three of seven values
  r.SetIntakes(5, 2, 7, 7);
  EXPECT_EQ(r.model.ComputeUptake(), 0);
  EXPECT_EQ(r.folder.Services().MessageTexts(),
            std::vector<std::string>{"I/O Error:\n\tUnable to Read Input file for GiBio\n\n" +
                                     r.folder.Path("GiBio.tmp") + "\nThe file ends after 3 numbers; it must hold 7."});
}

TEST(Biokinetics, NoLeadGivesNoBloodLead) {
  ModelRun r;
  r.SetIntakes(0, 0, 0, 0);
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  r.model.m_fMaternalPbB = 0;
  for (int code : {1, 4, 11}) {
    ASSERT_EQ(r.model.RunBiokinetics(code), 1);
    for (float b : r.model.m_fMonthlyPbB) EXPECT_EQ(b, 0.0f);
  }
}

TEST(Biokinetics, BirthIsMaternalShare) {
  ModelRun r;
  r.SetIntakes(5, 2, 7.65f, 7.0125f);
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  r.model.m_fMaternalPbB = 1.0f;
  for (int code : {1, 2, 7, 11, 0}) {
    r.model.RunBiokinetics(code);
    EXPECT_EQ(r.model.m_fMonthlyPbB[0], 0.85f) << code;
  }
}

TEST(Biokinetics, ConvergesAndRespondsToExposure) {
  ModelRun r;
  r.SetIntakes(5, 2, 7.65f, 7.0125f);
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  r.model.m_fMaternalPbB = 1.0f;
  r.model.RunBiokinetics(1);
  r.model.ComputeYearlyPbB();
  float code1[kYears];
  std::copy(std::begin(r.model.m_fYearlyPbB), std::end(r.model.m_fYearlyPbB), code1);
  for (float b : r.model.m_fMonthlyPbB) EXPECT_TRUE(std::isfinite(b) && b > 0);

  // A finer step changes the yearly means very little; a monthly step a little more.
  r.model.RunBiokinetics(4);
  r.model.ComputeYearlyPbB();
  for (int y = 0; y < kYears; ++y) EXPECT_NEAR(r.model.m_fYearlyPbB[y], code1[y], code1[y] * 0.002) << y;
  r.model.RunBiokinetics(11);
  r.model.ComputeYearlyPbB();
  for (int y = 0; y < kYears; ++y) EXPECT_NEAR(r.model.m_fYearlyPbB[y], code1[y], code1[y] * 0.1) << y;

  // Twice the soil and dust intake raises the blood lead of every year.
  r.SetIntakes(5, 2, 15.3f, 14.025f);
  ASSERT_EQ(r.model.ComputeUptake(), 1);
  r.model.RunBiokinetics(1);
  r.model.ComputeYearlyPbB();
  for (int y = 0; y < kYears; ++y) EXPECT_GT(r.model.m_fYearlyPbB[y], code1[y] * 1.2f) << y;
}

// Blood lead the model cannot compute (a monthly step that overshoots, an
// overflow) fails the step with a message instead of reaching a result file.
TEST(Biokinetics, UnsoundBloodLeadFailsTheStepWithAMessage) {
  const struct {
    float uptake, maternal;
    int code;
    const char* shown;  // nullptr: the run succeeds
  } cases[] = {
      {3e4f, 1, 11, nullptr},
      {1e5f, 1, 1, nullptr},
      {1e6f, 1, 11, "in month 2 it is -849326 \xB5g/dL."},
      {3.4e38f, 1, 1, "in month 1 it is not a number."},
      {1e38f, 1, 4, "in month 1 it is infinite."},
      {0, 3e38f, 1, "in month 0 it is 2.55e+38 \xB5g/dL."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.uptake) + " " + std::to_string(c.code));
    ProgramFolder folder;
    Model m;
    m.m_fMaternalPbB = c.maternal;
    for (float& u : m.m_fMonthlyUptake) u = c.uptake;
    EXPECT_EQ(m.RunBiokinetics(c.code), c.shown ? 0 : 1);
    const auto calls = folder.Services().Calls();
    if (!c.shown) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].title, "Model Error");
    EXPECT_EQ(calls[0].text, std::string("The model cannot compute blood lead for these inputs:\n") + c.shown +
                                 "\n\nPlease check the input values.");
  }
}

// A model run on a worker thread fails the same way but shows nothing: its
// caller shows the failure on its own thread.
TEST(Biokinetics, QuietModelFailsWithoutAMessage) {
  ProgramFolder folder;
  Model m;
  m.m_bQuietModelErrors = true;
  for (float& u : m.m_fMonthlyUptake) u = 1e6f;
  EXPECT_EQ(m.RunBiokinetics(11), 0);
  EXPECT_TRUE(folder.Services().Calls().empty());
}

TEST(Means, YearlyAndAgeRanges) {
  Model m;
  for (int i = 0; i < kMonths; ++i) m.m_fMonthlyPbB[i] = static_cast<float>(i);
  ASSERT_EQ(m.ComputeYearlyPbB(), 1);
  EXPECT_FLOAT_EQ(m.m_fYearlyPbB[0], 9.5f);   // months 7 to 12
  EXPECT_FLOAT_EQ(m.m_fYearlyPbB[1], 18.5f);  // 13 to 24
  EXPECT_FLOAT_EQ(m.m_fYearlyPbB[6], 78.5f);  // 73 to 84

  // With month m holding m, a range from a (exclusive) to b has mean (a + 1 + b) / 2.
  const float expected[kAgeRangeCount] = {3.5f,  6.5f,  12.5f, 18.5f, 24.5f, 30.5f, 36.5f,
                                          42.5f, 9.5f,  18.5f, 30.5f, 42.5f, 54.5f, 66.5f,
                                          78.5f, 24.5f, 48.5f, 30.5f, 45.5f, 42.5f};
  for (int i = 0; i < kAgeRangeCount; ++i) {
    ASSERT_EQ(m.SelectAgeRange(g_szAgeRangeLabels[i]), 1);
    EXPECT_EQ(m.m_nAgeRange, i);
    ASSERT_EQ(m.AverageOverAgeRange(), 1);
    EXPECT_FLOAT_EQ(m.m_fAgeRangePbB, expected[i]) << g_szAgeRangeLabels[i];
  }
  m.m_nUserAgeStart = 0;
  m.m_nUserAgeEnd = 84;
  m.SelectAgeRange("User Designated");
  m.AverageOverAgeRange();
  EXPECT_FLOAT_EQ(m.m_fAgeRangePbB, 42.5f);
}

TEST(Labels, MatchExactlyAndReportOtherwise) {
  ProgramFolder folder;
  Model m;
  EXPECT_EQ(m.SelectMedium("Soil (mg/kg)"), 1);
  EXPECT_EQ(m.m_bChanged, 0);  // soil is the default medium
  EXPECT_EQ(m.SelectMedium("Air (\xB5g/m\xB3)"), 1);
  EXPECT_EQ(m.m_nMedium, 3);
  EXPECT_EQ(m.m_bChanged, 1);
  EXPECT_EQ(m.SelectMedium("Diet (\xB5g/day)"), 1);
  EXPECT_EQ(m.m_nMedium, 4);

  EXPECT_EQ(m.SelectMedium("soil (mg/kg)"), 0);
  EXPECT_EQ(m.m_nMedium, 4);
  EXPECT_EQ(m.SelectAgeRange("0 to 6 Months"), 0);
  EXPECT_EQ(m.SelectAgeRange("user designated"), 0);
  EXPECT_EQ(folder.Services().MessageTexts(),
            (std::vector<std::string>{"No/Wrong medium selected!", "No/Wrong age range selected!",
                                      "No/Wrong age range selected!"}));
}

}  // namespace
