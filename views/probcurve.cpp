/*
 * Computes the figures for a lognormal curve about a geometric mean. ComputeExtent gives the x
 * range and the step. ComputeDensity samples the density at that step, Accumulate sums it into a
 * cumulative curve, and ComputeCutoff with PercentAbove gives the share beyond a cutoff from
 * UpperTail.
 */
#include "views/probcurve.h"

#include <cmath>

namespace probcurve {

namespace {
float LogF(float v) { return static_cast<float>(std::log(static_cast<double>(v))); }
}  // namespace

// Example: gm 5 and gsd 1.6 give exp(3 ln 1.6 + ln 5) = 20.48, so xMax is 24.576 and step is
// 0.1536.
Extent ComputeExtent(float gm, float gsd) {
  const float mean = gm <= 0.0f ? 1.0f : gm;
  const float exponent = 3.0f * LogF(gsd) + LogF(mean);
  const float cube = static_cast<float>(std::exp(static_cast<double>(exponent)));
  const float xMax = static_cast<float>(1.2 * static_cast<double>(cube));
  const float step = static_cast<float>(static_cast<double>(xMax) * 1.25 / 200.0);
  return {xMax, step};
}

void ComputeDensity(float step, float& gm, float gsd, float x[kPoints], float density[kPoints],
                    void (*onNegative)()) {
  // Everything is zeroed first, so point 0, any point skipped for a bad GM, and the whole output
  // when step <= 0 all stay 0.
  for (int k = 0; k < kPoints; ++k) x[k] = density[k] = 0.0f;
  if (step <= 0.0f) return;
  const double lnGsd = std::log(static_cast<double>(gsd));
  const double scale = lnGsd * static_cast<double>(2.51f);
  float at = step;
  // Each x is reached by adding step again, so it carries float rounding rather than being exactly
  // k times step.
  for (int k = 1; k < kPoints; ++k) {
    x[k] = at;
    // gm is a reference, so the caller sees 1.0 afterwards. onNegative is called only once,
    // because gm is positive from then on.
    if (gm <= 0.0f) {
      if (onNegative) onNegative();
      gm = 1.0f;
    } else {
      const float d = static_cast<float>(
          (std::log(static_cast<double>(at)) - std::log(static_cast<double>(gm))) / lnGsd);
      const double dd = static_cast<double>(d);
      density[k] = static_cast<float>(std::exp(-0.5 * dd * dd) * (1.0 / (scale * static_cast<double>(at))));
    }
    at = at + step;
  }
}

void Accumulate(const float density[kPoints], float step, float cumulative[kPoints]) {
  float sum = 0.0f;
  for (int k = 0; k < kPoints; ++k) {
    // A rectangle-rule running integral: each point adds density times step. cumulative[0] is
    // density[0] times step, which is 0 after ComputeDensity.
    sum = density[k] * step + sum;
    cumulative[k] = sum;
  }
}

float UpperTail(float c) {
  constexpr float p = 0.2316419f, b1 = 0.319381530f, b2 = -0.356563782f, b3 = 1.781477937f,
                  b4 = -1.821255978f, b5 = 1.330274429f;
  // t falls from 1 at c = 0 towards 0 as |c| grows. The tail is the polynomial in t times the
  // exponential term z.
  const float t = 1.0f / (1.0f + p * std::fabs(c));
  const double td = static_cast<double>(t);
  const float t3 = static_cast<float>(std::pow(td, 3.0));
  const float t4 = static_cast<float>(std::pow(td, 4.0));
  const float t5 = static_cast<float>(std::pow(td, 5.0));
  const float poly = (b1 * t + b2 * (t * t)) + b3 * t3 + b4 * t4 + b5 * t5;
  const float e = static_cast<float>(std::exp(static_cast<double>(c * c * 0.5f * -1.0f)));
  const float z = static_cast<float>(static_cast<double>(e) * (1.0 / std::sqrt(6.283185307179586)));
  return poly * z;
}

CutoffShare ComputeCutoff(float cutoff, float gm, float gsd) {
  // c is the cutoff's distance from the GM in log-GSD units. Example: cutoff equal to gm gives c =
  // 0, t = 1, a polynomial sum of 1.2533 and a tail of about 0.5, so each share is 0.5.
  const float c = (LogF(cutoff) - LogF(gm)) / LogF(gsd);
  const float q = UpperTail(c);
  // A cutoff below the GM leaves most of the curve above it, so the tail is the share below.
  if (c < 0.0f) return {1.0f - q, q};
  return {q, 1.0f - q};
}

float PercentAbove(float above, float below) {
  const float sum = above + below;
  // Example: above 0.25 and below 0.75 give 25.
  return sum == 0.0f ? 0.0f : above * 100.0f / sum;
}

}  // namespace probcurve
