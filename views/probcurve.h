// Lognormal blood-lead curves about a geometric mean: extent, density on 200
// points, cumulative sum, and the share above a cutoff by a polynomial
// approximation of the normal tail. Single precision, in a fixed order of
// operations, so the figures shown are reproducible. No Qt.
#pragma once

namespace probcurve {

constexpr int kPoints = 200;

struct Extent {
  float xMax;
  float step;
};
// 1.2 x GM x GSD^3 and a 200th of 1.25 times that; a GM <= 0 counts as 1.
Extent ComputeExtent(float gm, float gsd);

// Point 0 is (0, 0); points 1 to 199 lie at k steps. A GM <= 0 calls
// onNegative (when given), becomes 1.0 for the rest, and leaves that point 0.
void ComputeDensity(float step, float& gm, float gsd, float x[kPoints], float density[kPoints],
                    void (*onNegative)() = nullptr);
void Accumulate(const float density[kPoints], float step, float cumulative[kPoints]);

// Probability that a standard normal value exceeds |c| (c finite or infinite).
float UpperTail(float c);

struct CutoffShare {
  float above;  // fractions 0-1
  float below;
};
CutoffShare ComputeCutoff(float cutoff, float gm, float gsd);
// above x 100 / (above + below), 0 when the sum is 0.
float PercentAbove(float above, float below);

}  // namespace probcurve
