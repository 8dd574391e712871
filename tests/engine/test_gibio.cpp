/*
 * Tests that CGiBio loads its seven global values from GiBio.tmp first, else Input/GiBio.inp, else
 * built-in values, writes them back in the same order, and validates them. Every test shares these
 * globals and g_strMessage, so each new CGiBio sets the values again before a test changes them.
 */
#include <gtest/gtest.h>

#include "inputs/gibio.h"
#include "tests/support/programfolder.h"

namespace {

// The array's order is the order the values stand in both files, so each expectation below reads
// like the file it came from.
void ExpectValues(const float (&v)[7]) {
  EXPECT_FLOAT_EQ(g_fAltSourceAbsPercent, v[0]);
  EXPECT_FLOAT_EQ(g_fDietAbsPercent, v[1]);
  EXPECT_FLOAT_EQ(g_fDustAbsPercent, v[2]);
  EXPECT_FLOAT_EQ(g_fPassiveFraction, v[3]);
  EXPECT_FLOAT_EQ(g_fHalfSaturation, v[4]);
  EXPECT_FLOAT_EQ(g_fSoilAbsPercent, v[5]);
  EXPECT_FLOAT_EQ(g_fWaterAbsPercent, v[6]);
}

TEST(GiBio, ReadsWorkingThenDefaultThenBuiltIn) {
  ProgramFolder folder;
  {
    CGiBio gi;  // neither file: built-in values, a successful read
    EXPECT_EQ(gi.m_bReadOk, 1);
    ExpectValues({0, 50, 30, 0.2f, 100, 30, 50});
  }
  // Any blank lines and any white space between values.
  folder.Write("Input/GiBio.inp", "\r\n\r\n\r\n1 40 20\r\n0.3\n90\r\n25\r\n45\r\n");
  {
    CGiBio gi;
    ExpectValues({1, 40, 20, 0.3f, 90, 25, 45});
  }
  // The working file now stands beside the default file; the read takes it over Input/GiBio.inp.
  folder.Write("GiBio.tmp", "\r\n\r\n2\r\n41\r\n21\r\n0.4\r\n80\r\n26\r\n46\r\n");
  {
    CGiBio gi;
    ExpectValues({2, 41, 21, 0.4f, 80, 26, 46});
  }
  EXPECT_TRUE(folder.Services().MessageTexts().empty());
  EXPECT_EQ(g_strMessage, "");
}

TEST(GiBio, WritesTheWorkingFileExactly) {
  ProgramFolder folder;
  CGiBio gi;
  g_fAltSourceAbsPercent = 0.5f;
  g_fSoilAbsPercent = 12.3456789f;
  g_fHalfSaturation = 1200;
  // Only the values set here differ from the built-in ones, so the rest of the expected text shows
  // those.
  ASSERT_EQ(gi.WriteTempFile(), 1);
  // Two blank lines come before the values, and each value is printed with six significant digits,
  // so 12.3456789 is written as 12.3457.
  EXPECT_EQ(folder.Read("GiBio.tmp"), "\r\n\r\n0.5\r\n50\r\n30\r\n0.2\r\n1200\r\n12.3457\r\n50\r\n");
}

TEST(GiBio, ValidationOrderAndChangedFlag) {
  ProgramFolder folder;
  struct Case {
    float* value;
    float bad;
    const char* message;
  };
  const Case cases[] = {
      {&g_fAltSourceAbsPercent, -0.1f,
       "Total percent accessible for Alternate\nmay not be greater than 100.000 or less than 0.000"},
      {&g_fDietAbsPercent, 100.1f,
       "Total percent accessible for Diet\nmay not be greater than 100.000 or less than 0.000"},
      {&g_fDustAbsPercent, 101, "Total percent accessible for Dust\nmay not be greater than 100.000 or less than 0.000"},
      {&g_fPassiveFraction, 1.01f,
       "Fraction passive/total accessible\nmay not be greater than 1.000 or less than 0.000"},
      {&g_fHalfSaturation, 0, "The half saturation level\nmay not be equal or less than 0.000"},
      {&g_fSoilAbsPercent, -1, "Total percent accessible for Soil\nmay not be greater than 100.000 or less than 0.000"},
      {&g_fWaterAbsPercent, 200,
       "Total percent accessible for Water\nmay not be greater than 100.000 or less than 0.000"},
  };
  for (const Case& c : cases) {
    // Each case builds a new object, which puts the earlier case's bad value back, so only one
    // value is out of range at a time.
    CGiBio gi;
    *c.value = c.bad;
    g_strMessage.clear();
    EXPECT_EQ(gi.ValidateData(), 0);
    EXPECT_EQ(g_strMessage, c.message);
  }
  // Two failures: the first in file order is reported.
  {
    CGiBio gi;
    g_fWaterAbsPercent = -1;
    g_fDietAbsPercent = -1;
    EXPECT_EQ(gi.ValidateData(), 0);
    // Diet comes before Water in the file, so Diet's message wins.
    EXPECT_EQ(g_strMessage, cases[1].message);
  }
  {
    CGiBio gi;  // boundaries pass; built-in values are not a change
    g_fPassiveFraction = 0.2f;
    EXPECT_EQ(gi.ValidateData(), 1);
    EXPECT_EQ(gi.m_bChanged, 0);
    // As a float this is 100.0, right on the upper bound, so it still passes.
    g_fDietAbsPercent = 100.000001f;
    g_fPassiveFraction = 1;
    EXPECT_EQ(gi.ValidateData(), 1);
    EXPECT_EQ(gi.m_bChanged, 1);
  }
  {
    CGiBio gi;
    g_fAltSourceAbsPercent = 0.5f;
    EXPECT_EQ(gi.ValidateData(), 1);
    EXPECT_EQ(gi.m_bChanged, 1);
  }
  {
    CGiBio gi;
    g_fAltSourceAbsPercent = 0.000005f;  // within the tolerance
    EXPECT_EQ(gi.ValidateData(), 1);
    EXPECT_EQ(gi.m_bChanged, 0);
  }
  // Test one expects this message to be empty, so nothing is left here for later tests.
  g_strMessage.clear();
}

}  // namespace
