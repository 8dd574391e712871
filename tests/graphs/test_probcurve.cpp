/*
 * Tests the probability-curve math: the plotting extent and step drawn from a geometric mean and a
 * GSD, the upper-tail approximation, how the probability splits at a cutoff, the sampled density
 * and its running sum, and what happens to a negative mean.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "views/probcurve.h"

namespace {

using namespace probcurve;

TEST(ProbCurve, ExtentStepAndFiftyPercentAtTheMean) {
  const Extent e = ComputeExtent(10.0f, 1.6f);
  EXPECT_NEAR(e.xMax, 49.152f, 1e-4f);
  EXPECT_NEAR(e.step, 0.3072f, 1e-6f);
  // A cutoff equal to the geometric mean splits the probability evenly, so half of it lies above.
  const CutoffShare s = ComputeCutoff(10.0f, 10.0f, 1.6f);
  EXPECT_NEAR(s.above, 0.5f, 1e-6f);
  EXPECT_NEAR(PercentAbove(s.above, s.below), 50.0f, 1e-4f);
  // A mean of zero or less spans the curve as for a mean of 1.
  EXPECT_FLOAT_EQ(ComputeExtent(0.0f, 1.6f).xMax, ComputeExtent(1.0f, 1.6f).xMax);
}

TEST(ProbCurve, TailApproximationMatchesTheNormalDistribution) {
  struct Case { float c; double q; };
  const Case cases[] = {{0.0f, 0.5},          {0.5f, 0.3085375387},  {-0.5f, 0.3085375387},
                        {1.0f, 0.1586552539}, {1.645f, 0.0499849055}, {1.96f, 0.0249978952},
                        {2.5f, 0.0062096653}, {3.0f, 0.0013498980}};
  // Each case passes when UpperTail is within 2e-6 of the listed value, and the streamed c.c names
  // any input that fails.
  for (const Case& c : cases) EXPECT_NEAR(UpperTail(c.c), c.q, 2e-6) << c.c;
  EXPECT_EQ(UpperTail(-INFINITY), 0.0f);
}

TEST(ProbCurve, ShareAboveFollowsTheCutoffSide) {
  struct Case { float cutoff; float minAbove, maxAbove; };
  // A cutoff above the mean of 10 leaves at most half above it, one below leaves at least half,
  // and a cutoff of zero puts all of it above.
  const Case cases[] = {{15.0f, 0.0f, 0.5f}, {5.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    const CutoffShare s = ComputeCutoff(c.cutoff, 10.0f, 1.6f);
    EXPECT_GE(s.above, c.minAbove) << c.cutoff;
    EXPECT_LE(s.above, c.maxAbove) << c.cutoff;
    EXPECT_NEAR(s.above + s.below, 1.0f, 1e-6f);
  }
  // With both shares zero, PercentAbove is expected to give 0.
  EXPECT_EQ(PercentAbove(0.0f, 0.0f), 0.0f);
}

TEST(ProbCurve, DensityPeaksNearTheModeAndSumsToAlmostOne) {
  float gm = 10.0f;
  const Extent e = ComputeExtent(gm, 1.6f);
  float x[kPoints], density[kPoints], cumulative[kPoints];
  ComputeDensity(e.step, gm, 1.6f, x, density);
  EXPECT_EQ(x[0], 0.0f);
  EXPECT_EQ(density[0], 0.0f);
  // Point k lies at the k-fold single-precision sum of the step.
  float at = 0;
  // Exact equality holds only if the points are built by adding the step again and again in float,
  // not by multiplying k by the step.
  for (int k = 1; k < kPoints; ++k) EXPECT_EQ(x[k], at = at + e.step);
  int peak = 0;
  for (int k = 1; k < kPoints; ++k)
    if (density[k] > density[peak]) peak = k;
  // The peak must sit within one step of the lognormal mode, the mean times exp(-(ln GSD)^2),
  // which is about 8.02 for 10 and 1.6.
  EXPECT_NEAR(x[peak], 10.0 * std::exp(-std::pow(std::log(1.6), 2)), e.step);
  Accumulate(density, e.step, cumulative);
  // The running sum stays short of 1 because the curve is cut off at xMax, but it still holds more
  // than 97 percent.
  EXPECT_LT(cumulative[kPoints - 1], 1.0f);
  EXPECT_GT(cumulative[kPoints - 1], 0.97f);
}

int g_negativeCalls = 0;
TEST(ProbCurve, NegativeMeanIsReportedAndReplacedByOne) {
  float gm = -2.0f;
  float x[kPoints], density[kPoints];
  g_negativeCalls = 0;
  // ComputeDensity takes the mean by reference: a negative value calls the callback once and is
  // overwritten with 1.
  ComputeDensity(0.1f, gm, 1.6f, x, density, [] { ++g_negativeCalls; });
  EXPECT_EQ(g_negativeCalls, 1);
  EXPECT_EQ(gm, 1.0f);
  EXPECT_EQ(density[1], 0.0f);
  EXPECT_GT(density[2], 0.0f);
}

}  // namespace
