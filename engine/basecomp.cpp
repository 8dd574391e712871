/*
 * Computes one child's blood lead from exposure inputs. ComputeUptake turns yearly intakes into
 * monthly uptake and yearly uptake means. RunBiokinetics integrates the body's pools month by
 * month from that monthly uptake. ComputeYearlyPbB and AverageOverAgeRange then reduce the monthly
 * blood lead to yearly and age-range means, so the calls must follow that order because each reads
 * arrays the one before fills. SelectMedium and SelectAgeRange map dialog labels to the indices
 * that the sweep and the averaging use.
 */
#include "engine/basecomp.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/core/services.h"

// SelectMedium matches these labels by exact text, so a label's position is the medium number
// stored in m_nMedium.
const char* const g_szMediumLabels[kMediumCount] = {
    "Soil (mg/kg)", "Dust (mg/kg)", "Water (\xB5g/L)", "Air (\xB5g/m\xB3)", "Diet (\xB5g/day)"};

// The order fixes the numbers AverageOverAgeRange switches on: indices 8 to 14 are the single
// years and 17 is the user's own range.
const char* const g_szAgeRangeLabels[kAgeRangeCount] = {
    "0 to 6 months",   "0 to 12 months",  "0 to 24 months",  "0 to 36 months",  "0 to 48 months",
    "0 to 60 months",  "0 to 72 months",  "0 to 84 months",  "6 to 12 months",  "12 to 24 months",
    "24 to 36 months", "36 to 48 months", "48 to 60 months", "60 to 72 months", "72 to 84 months",
    "12 to 36 months", "12 to 84 months", "User Designated", "6 to 84 months",  "12 to 72 months"};

int SubStepsForCode(int code) {
  static constexpr int kSubSteps[12] = {180, 180, 30, 720, 2880, 2160, 360, 1440, 240, 120, 60, 1};
  // Codes 1 to 11 index the table; any other code, including 0 and negatives, gets 180 sub-steps,
  // the same as code 1. For example, code 3 gives 720 sub-steps, a step of 30/720, about 0.042
  // days.
  return code >= 1 && code <= 11 ? kSubSteps[code] : 180;
}

namespace {

// Extreme inputs can drive the integration beyond what it can compute (a
// monthly step that overshoots, or an overflow). Such blood lead is never
// reported: the run fails with a message instead. The ceiling keeps every sum
// of the months, and so every mean, finite.
BOOL MonthlyPbBIsSound(const float* pbb, int months, bool quiet) {
  // With 85 months each at most max/128, their sum stays below about two thirds of the float
  // maximum, so later means cannot overflow. NaN fails both comparisons and is caught, and so is
  // any negative value.
  constexpr float kCeiling = std::numeric_limits<float>::max() / 128;
  for (int m = 0; m < months; ++m) {
    const float x = pbb[m];
    if (x >= 0 && x <= kCeiling) continue;
    // In quiet mode the first bad month fails the check without any message box.
    if (quiet) return 0;
    char value[64];
    if (std::isnan(x)) std::snprintf(value, sizeof value, "not a number");
    else if (std::isinf(x)) std::snprintf(value, sizeof value, "infinite");
    else std::snprintf(value, sizeof value, "%.6g \xB5g/dL", static_cast<double>(x));
    char text[256];
    std::snprintf(text, sizeof text,
                  "The model cannot compute blood lead for these inputs:\nin month %d it is %s.\n\n"
                  "Please check the input values.",
                  m, value);
    plat::MessageBox(text, "Model Error", plat::MB_OK);
    return 0;
  }
  return 1;
}

// Rising logistic A / (exp((a - c) / -w) + 1): the exponent's argument in
// single precision, the exponential in double, the rest single.
inline float Logistic(float a, float height, float mid, float width) {
  // At a = mid the exponential is 1, so the curve stands at half its height; for example,
  // Logistic(88.15, 21.86, 88.15, 26.73) is 10.93.
  const float x = (a - mid) / -width;
  return height / (static_cast<float>(std::exp(static_cast<double>(x))) + 1.0f);
}

inline float Ratio(float a, float rate, float scale, float base) {
  // With a negative rate the value is base at age 0 and approaches scale + base as age grows; Rk
  // runs from 0.777 toward 3.127.
  return (1.0f - static_cast<float>(std::exp(static_cast<double>(a * rate)))) * scale + base;
}

// Body sizes and tissue ratios at an age in months.
struct Sizes {
  float Vb, Vr, Vp, Ve, BW, Wl, Wk, Wc, Wt, Wo, Rk, Rl, Rb, Ro;
};

Sizes SizesAt(float a) {
  Sizes s;
  s.Vb = Logistic(a, 21.86f, 88.15f, 26.73f) + Logistic(a, 10.67f, 6.87f, 7.09f);
  s.Vr = Logistic(a, 26.47f, 129.61f, 25.98f) + Logistic(a, 4.31f, 6.45f, 10.0f);
  s.Vp = Logistic(a, 8.83f, 65.66f, 23.62f) + Logistic(a, 6.46f, 6.81f, 5.74f);
  s.Ve = 0.73f * s.Vb;
  s.BW = Logistic(a, 17.261f, 48.76f, 20.63f) + Logistic(a, 8.375f, 3.8f, 3.6f);
  s.Wl = Logistic(a, 0.584f, 55.65f, 37.64f) + Logistic(a, 0.261f, 9.82f, 3.67f);
  s.Wk = Logistic(a, 0.106f, 65.37f, 34.11f) + Logistic(a, 0.05f, 5.24f, 4.24f);
  // Ws is split 80:20 into Wc and Wt, which later seed the cort and trab pools.
  const float Ws = s.BW * 0.105f + 0.3f;
  s.Wc = Ws * 0.8f;
  s.Wt = Ws * 0.2f;
  // Wo is what remains of body weight after liver, kidney, both bone parts and two terms scaled
  // from Vb.
  s.Wo = s.BW - s.Wk - s.Wl - s.Wt - s.Wc - (s.Vb * 1.056f) / 10.0f - (s.Vb * 0.73f) / 10.0f;
  s.Rk = Ratio(a, -0.0468f, 2.35f, 0.777f);
  s.Rl = Ratio(a, -0.0462f, 3.5f, 1.1f);
  s.Rb = Ratio(a, -0.000942f, 215.0f, 6.0f);
  s.Ro = Ratio(a, -0.00749f, 0.437f, 0.931f);
  return s;
}

// Transfer times in days between the pools, from the sizes at one age.
struct Transfers {
  float plasmaLiver, plasmaKidney, plasmaOther, plasmaTrab, plasmaCort, plasmaOut;
  float kidneyPlasma, liverOut, liverPlasma, otherOut, otherPlasma, bonePlasma;
};

Transfers TransfersAt(const Sizes& z) {
  // Cube-root scaling to body weight: at BW = 12.3 kg, s is 1, so T20 and T10 are 20 and 10.
  const float s = static_cast<float>(std::pow(static_cast<double>(z.BW / 12.3f), 0.333));
  const float V = z.Vb / 10.0f;
  const float T20 = 20.0f * s;
  const float T10 = 10.0f * s;
  // T15 is 15s and T11 is 11.25s, so the liver divisor 1 - T10/T15 is 1/3 and the other-tissue
  // divisor 1 - T10/T11 is about 0.111.
  const float T15 = T20 * 0.75f;
  const float T11 = T15 * 0.75f;
  Transfers t;
  t.plasmaLiver = T10 / 100.0f;
  t.plasmaKidney = T10 / 100.0f;
  t.plasmaOther = T10 / 100.0f;
  t.plasmaTrab = s / 20.0f;
  t.plasmaCort = s / 80.0f;
  t.plasmaOut = T20 / 100.0f;
  t.kidneyPlasma = z.Wk / V * (z.Rk * T10);
  t.liverOut = z.Wl / V * z.Rl * T15;
  t.liverPlasma = (z.Rl * T10 * z.Wl) / ((1.0f - T10 / T15) * V);
  t.otherOut = z.Wo / V * z.Ro * T11;
  t.otherPlasma = (z.Ro * T10 * z.Wo) / ((1.0f - T10 / T11) * V);
  t.bonePlasma = (z.Wc + z.Wt) / V * z.Rb * s;
  return t;
}

constexpr float kRedCellToPlasma = 9.95703125f;

}  // namespace

BaseComp::BaseComp() {
  std::memset(m_fSoilConcByYear, 0, sizeof(m_fSoilConcByYear));
  std::memset(m_fDustConcByYear, 0, sizeof(m_fDustConcByYear));
  // Air defaults to 0.1 per year and diet to the listed per-year values; everything the model
  // computes starts at zero until a run fills it.
  for (float& v : m_fAirConcByYear) v = 0.1f;
  const float diet[kYears] = {2.26f, 1.96f, 2.13f, 2.04f, 1.95f, 2.05f, 2.22f};
  std::memcpy(m_fDietByYear, diet, sizeof(diet));
  std::memset(m_fSavedAirConcByYear, 0, sizeof(m_fSavedAirConcByYear));
  std::memset(m_fSavedDietByYear, 0, sizeof(m_fSavedDietByYear));
  std::memset(m_fDietRatio, 0, sizeof(m_fDietRatio));
  for (float* row : {m_fAirIntake, m_fDietIntake, m_fWaterIntake, m_fDustIntake, m_fAltDustIntake,
                     m_fSoilIntake, m_fAltSourceIntake, m_fYearlyPbB})
    std::memset(row, 0, sizeof(float) * kYears);
  std::memset(m_fMonthlyUptake, 0, sizeof(m_fMonthlyUptake));
  std::memset(m_fBodyWeight, 0, sizeof(m_fBodyWeight));
  std::memset(m_fMonthlyPbB, 0, sizeof(m_fMonthlyPbB));
  std::memset(m_fYearlyUptake, 0, sizeof(m_fYearlyUptake));
  std::memset(m_SweepPoints, 0, sizeof(m_SweepPoints));
}

BaseComp::~BaseComp() = default;

BOOL BaseComp::ComputeUptake() {
  const float aSoil = m_gi.soilPercent / 100.0f;
  const float aDust = m_gi.dustPercent / 100.0f;
  const float aDiet = m_gi.dietPercent / 100.0f;
  const float aWater = m_gi.waterPercent / 100.0f;
  const float aAlt = m_gi.altSourcePercent / 100.0f;
  const float f = m_gi.passiveFraction;
  const float S = m_gi.halfSaturation;
  // Saturable ((1 - f)·a) and passive (f·a) parts of each absorption fraction.
  const float satSoil = (1.0f - f) * aSoil, pasSoil = f * aSoil;
  const float satDust = (1.0f - f) * aDust, pasDust = f * aDust;
  const float satDiet = (1.0f - f) * aDiet, pasDiet = f * aDiet;
  const float satWater = (1.0f - f) * aWater, pasWater = f * aWater;
  const float satAlt = (1.0f - f) * aAlt, pasAlt = f * aAlt;
  // A zero or negative half-saturation would make D divide by zero, so the step fails before any
  // array is written.
  if (S <= 0) return 0;

  // Daily uptakes per month: air, soil+dust+alternate dust, diet, water, alternate source.
  float daily[5][kMonths];
  for (int m = 0; m < kMonths; ++m) {
    // Month 0 and months 1 to 12 use year 0's intakes, months 13 to 24 use year 1, and so on:
    // month 12 gives (12-1)/12 = 0 and month 13 gives 1.
    const int y = m == 0 ? 0 : (m - 1) / 12;
    const double dm = m;
    // Body weight is computed here in double precision; RunBiokinetics later overwrites it with
    // the single-precision size curve.
    const double bw = 17.261 / (std::exp((dm - 48.76) / -20.63) + 1.0) +
                      8.375 / (std::exp((dm - 3.8) / -3.6) + 1.0);
    m_fBodyWeight[m] = static_cast<float>(bw);
    const float BW = m_fBodyWeight[m];

    const float sum = m_fAltDustIntake[y] * aDust + m_fDustIntake[y] * aDust + m_fSoilIntake[y] * aSoil +
                      m_fDietIntake[y] * aDiet + m_fAltSourceIntake[y] * aAlt + m_fWaterIntake[y] * aWater;
    // This is the saturation divisor. When the absorbable sum equals (BW/12.3)·S, D is 2 and every
    // saturable part is halved, while the passive parts stay whole.
    const float D = 1.0f + sum / ((BW / 12.3f) * S);

    const float uDiet = m_fDietIntake[y] * satDiet / D + m_fDietIntake[y] * pasDiet;
    const float uWater = m_fWaterIntake[y] * satWater / D + m_fWaterIntake[y] * pasWater;
    const float uDust = m_fDustIntake[y] * satDust / D + m_fDustIntake[y] * pasDust;
    const float uAltDust = m_fAltDustIntake[y] * satDust / D + m_fAltDustIntake[y] * pasDust;
    const float uSoil = m_fSoilIntake[y] * satSoil / D + m_fSoilIntake[y] * pasSoil;
    const float uAlt = m_fAltSourceIntake[y] * satAlt / D + m_fAltSourceIntake[y] * pasAlt;
    // Air reads row 0 of m_fYearlyUptake as a lung absorption percent. That row is only replaced
    // by air means after this month loop, so every month still reads the input percents.
    const float uAir = m_fYearlyUptake[0][y] * 0.01f * m_fAirIntake[y];

    // Daily uptake is scaled to a 30-day month here; the five daily rows below feed the yearly
    // means.
    m_fMonthlyUptake[m] = 30.0f * (uWater + uDiet + uDust + uSoil + uAltDust + uAlt + uAir);
    daily[0][m] = uAir;
    daily[1][m] = uSoil + uDust + uAltDust;
    daily[2][m] = uDiet;
    daily[3][m] = uWater;
    daily[4][m] = uAlt;
  }

  for (int row = 0; row < 5; ++row) {
    float s = 0;
    // Year 0 averages months 6 to 12 only, seven months, so the first half-year is left out of the
    // yearly uptake means.
    for (int m = 6; m <= 12; ++m) s += daily[row][m];
    m_fYearlyUptake[row][0] = s / 7.0f;
    for (int k = 1; k < kYears; ++k) {
      s = 0;
      for (int m = 12 * k + 1; m <= 12 * k + 12; ++m) s += daily[row][m];
      m_fYearlyUptake[row][k] = s / 12.0f;
    }
  }
  // Row 5 is the sum of rows 0 to 4 for each year.
  for (int k = 0; k < kYears; ++k)
    m_fYearlyUptake[5][k] = m_fYearlyUptake[2][k] + m_fYearlyUptake[1][k] + m_fYearlyUptake[3][k] +
                            m_fYearlyUptake[4][k] + m_fYearlyUptake[0][k];
  return 1;
}

BOOL BaseComp::RunBiokinetics(int timeStepCode) {
  const int N = SubStepsForCode(timeStepCode);
  const float dt = static_cast<float>(30.0 / N);
  const float fN = static_cast<float>(N);
  const float k1 = 0.1f / dt;
  const float k2 = kRedCellToPlasma / dt;
  const float k2p1 = k2 + 1.0f;
  const float dR = dt / kRedCellToPlasma + 1.0f;

  Sizes at[kMonths];
  for (int a = 0; a < kMonths; ++a) {
    at[a] = SizesAt(static_cast<float>(a));
    // From here on, body weights come from the single-precision size curve, replacing those
    // ComputeUptake wrote.
    m_fBodyWeight[a] = at[a].BW;
  }

  const Sizes& z0 = at[0];
  // Month 0 blood lead is 0.85 of the maternal value and is never integrated; each pool starts in
  // proportion to it and to its tissue size at age 0.
  const float B0 = 0.85f * m_fMaternalPbB;
  m_fMonthlyPbB[0] = B0;
  const float M0 = (z0.Vp + z0.Vr) * B0;
  // The initial blood mass M0 is split between red cells and plasma in the ratio k2 : k1, and
  // plasma is then raised by a quarter.
  float Yr = k2 * M0 / (k1 + k2);
  float Yp = (k1 * M0 / (k1 + k2)) * 1.25f;
  float liver = B0 * 13.0f * z0.Wl;
  float kidney = B0 * 10.6f * z0.Wk;
  float other = B0 * 16.0f * z0.Wo;
  float trab = B0 * 51.2f * z0.Wt;
  float cort = B0 * 78.9f * z0.Wc;

  // Month j = i + 1 uses the sizes and transfer times at its end; month 84 is the last one
  // computed.
  for (int i = 0; i < kMonths - 1; ++i) {
    const int j = i + 1;
    const Sizes& z = at[j];
    const Transfers t = TransfersAt(z);
    const float VrStart = at[i].Vr;  // the saturation term uses the month's start

    // The two outflows of liver and of other tissue combine as parallel rates: 1/Tl = 1/liverOut +
    // 1/liverPlasma.
    const float Tl = 1.0f / (1.0f / t.liverOut + 1.0f / t.liverPlasma);
    const float To = 1.0f / (1.0f / t.otherOut + 1.0f / t.otherPlasma);
    const float cL = t.liverPlasma / dt + t.liverPlasma / Tl;
    const float cK = t.kidneyPlasma / dt + 1.0f;
    const float cO = t.otherPlasma / dt + t.otherPlasma / To;
    const float cB = t.bonePlasma / dt + 1.0f;
    const float dL = dt / Tl + 1.0f;
    const float dK = dt / t.kidneyPlasma + 1.0f;
    const float dO = dt / To + 1.0f;
    const float dB = dt / t.bonePlasma + 1.0f;
    // Each sub-step adds an equal share of the month's uptake to plasma; ComputeUptake must have
    // filled m_fMonthlyUptake first.
    const float u = m_fMonthlyUptake[j] / fN;
    const float Vpe = z.Ve + z.Vp;

    // Reciprocals that do not depend on the pools.
    const float rOut = 1.0f / t.plasmaOut;
    const float rPL = 1.0f / t.plasmaLiver;
    const float rPK = 1.0f / t.plasmaKidney;
    const float rPO = 1.0f / t.plasmaOther;
    const float rPT = 1.0f / t.plasmaTrab;
    const float rPC = 1.0f / t.plasmaCort;
    const float bL = 1.0f / (cL * t.plasmaLiver);
    const float bK = 1.0f / (cK * t.plasmaKidney);
    const float bO = 1.0f / (cO * t.plasmaOther);
    const float bT = 1.0f / (cB * t.plasmaTrab);
    const float bC = 1.0f / (cB * t.plasmaCort);

    float sum = 0;
    for (int n = 0; n < N; ++n) {
      // The red-cell transfer time grows as red-cell content per start volume nears 1200: at 600
      // it is 0.1/(1 - 0.5) = 0.2.
      const float tR = 0.1f / (1.0f - (Yr / VrStart) / 1200.0f);
      const float num = Yr / k2p1 + liver / cL + kidney / cK + other / cO + trab / cB + cort / cB + (u + Yp);
      const float den = (1.0f / tR + rOut + rPL + rPK + rPO + rPT + rPC) * dt + 1.0f -
                        (1.0f / (k2p1 * tR) + bL + bK + bO + bT + bC) * dt;
      // Each sub-step is implicit. The new plasma value is solved from all pools' old values at
      // once, and every pool is then advanced with that same plasma flow F.
      const float YpNew = num / den;
      const float F = dt * YpNew;
      Yr = (Yr + F / tR) / dR;
      liver = (F / t.plasmaLiver + liver) / dL;
      kidney = (F / t.plasmaKidney + kidney) / dK;
      other = (F / t.plasmaOther + other) / dO;
      trab = (F / t.plasmaTrab + trab) / dB;
      cort = (F / t.plasmaCort + cort) / dB;
      Yp = YpNew;
      // The sub-step's blood lead is plasma's Vp share of Vp + Ve, plus red-cell content, over
      // blood volume; the month's value is the mean over its N sub-steps.
      sum += (z.Vp * YpNew / Vpe + Yr) / z.Vb;
    }
    m_fMonthlyPbB[j] = sum / fN;
  }
  // Month 0 is checked too, so a negative or non-finite maternal value also fails the step.
  return MonthlyPbBIsSound(m_fMonthlyPbB, kMonths, m_bQuietModelErrors);
}

BOOL BaseComp::ComputeYearlyPbB() {
  float s = 0;
  // Year 0 averages months 7 to 12, six months, unlike the uptake's months 6 to 12; later years
  // take months 12k+1 to 12k+12, for example year 2 takes months 25 to 36.
  for (int m = 7; m <= 12; ++m) s += m_fMonthlyPbB[m];
  m_fYearlyPbB[0] = s / 6.0f;
  for (int k = 1; k < kYears; ++k) {
    s = 0;
    for (int m = 12 * k + 1; m <= 12 * k + 12; ++m) s += m_fMonthlyPbB[m];
    m_fYearlyPbB[k] = s / 12.0f;
  }
  return 1;
}

BOOL BaseComp::SelectMedium(const std::string& label) {
  for (int i = 0; i < kMediumCount; ++i) {
    if (label == g_szMediumLabels[i]) {
      m_nMedium = i;
      if (i != 0) m_bChanged = 1;  // soil is every sweep's default medium
      return 1;
    }
  }
  // No label matched, so m_nMedium keeps its previous value; the same holds for m_nAgeRange below.
  plat::MessageBox("No/Wrong medium selected!");
  return 0;
}

BOOL BaseComp::SelectAgeRange(const std::string& label) {
  for (int i = 0; i < kAgeRangeCount; ++i) {
    if (label == g_szAgeRangeLabels[i]) {
      m_nAgeRange = i;
      return 1;
    }
  }
  plat::MessageBox("No/Wrong age range selected!");
  return 0;
}

BOOL BaseComp::AverageOverAgeRange() {
  const int r = m_nAgeRange;
  // Ranges 8 to 14 take the yearly means directly: range 8, 6 to 12 months, gives m_fYearlyPbB[0],
  // the mean of months 7 to 12.
  if (r >= 8 && r <= 14) {
    m_fAgeRangePbB = m_fYearlyPbB[r - 8];
    return 1;
  }
  // First month (exclusive) and last month (inclusive) of each other range.
  int from = 0, to = 0;
  switch (r) {
    case 0: to = 6; break;
    case 1: to = 12; break;
    case 2: to = 24; break;
    case 3: to = 36; break;
    case 4: to = 48; break;
    case 5: to = 60; break;
    case 6: to = 72; break;
    case 7: to = 84; break;
    case 15: from = 12; to = 36; break;
    case 16: from = 12; to = 84; break;
    // User bounds are used as given and only clamped: a start below 0 becomes 0 and an end above
    // 84 becomes 84.
    case 17: from = m_nUserAgeStart; to = m_nUserAgeEnd; break;
    case 18: from = 6; to = 84; break;
    case 19: from = 12; to = 72; break;
    // Any other index, including out-of-range ones, leaves m_fAgeRangePbB unchanged and still
    // succeeds.
    default: return 1;
  }
  if (from < 0) from = 0;
  if (to > kMonths - 1) to = kMonths - 1;
  if (to <= from) return 1;  // an empty range leaves the mean as it was
  float s = 0;
  for (int m = from + 1; m <= to; ++m) s += m_fMonthlyPbB[m];
  // The mean runs over months from+1 to to, so 12 to 36 averages months 13 to 36 over 24; ranges
  // from 0 start at month 1 and never include month 0's value.
  m_fAgeRangePbB = s / static_cast<float>(to - from);
  return 1;
}
