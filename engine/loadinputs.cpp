// The model's inputs as a value, and the sweep helpers of the model.
#include <cmath>
#include <cstring>

#include "engine/basecomp.h"

// Each copy is sized by its member array, so every member array and its ModelInputs array must
// both hold kYears floats. The lung absorption has no field of its own and lands in row 0 of
// m_fYearlyUptake.
void BaseComp::SetInputs(const ModelInputs& in) {
  std::memcpy(m_fAirIntake, in.airIntake, sizeof(m_fAirIntake));
  // ComputeUptake takes the lung absorption from row 0.
  std::memcpy(m_fYearlyUptake[0], in.lungAbsorption, sizeof(m_fYearlyUptake[0]));
  std::memcpy(m_fDietIntake, in.dietIntake, sizeof(m_fDietIntake));
  std::memcpy(m_fSoilIntake, in.soilIntake, sizeof(m_fSoilIntake));
  std::memcpy(m_fDustIntake, in.dustIntake, sizeof(m_fDustIntake));
  std::memcpy(m_fAltDustIntake, in.altDustIntake, sizeof(m_fAltDustIntake));
  std::memcpy(m_fSoilConcByYear, in.soilConcByYear, sizeof(m_fSoilConcByYear));
  std::memcpy(m_fDustConcByYear, in.dustConcByYear, sizeof(m_fDustConcByYear));
  std::memcpy(m_fWaterIntake, in.waterIntake, sizeof(m_fWaterIntake));
  std::memcpy(m_fAltSourceIntake, in.altSourceIntake, sizeof(m_fAltSourceIntake));
  m_fMaternalPbB = in.maternalPbB;
  m_gi = in.gi;
  m_fMsaAverage = in.msaAverage;
}

// The reverse of SetInputs, so SetInputs(Inputs()) changes none of these fields; the lung
// absorption comes from row 0 of m_fYearlyUptake as that row stands at the time of the call.
ModelInputs BaseComp::Inputs() const {
  ModelInputs in;
  std::memcpy(in.airIntake, m_fAirIntake, sizeof(in.airIntake));
  std::memcpy(in.lungAbsorption, m_fYearlyUptake[0], sizeof(in.lungAbsorption));
  std::memcpy(in.dietIntake, m_fDietIntake, sizeof(in.dietIntake));
  std::memcpy(in.soilIntake, m_fSoilIntake, sizeof(in.soilIntake));
  std::memcpy(in.dustIntake, m_fDustIntake, sizeof(in.dustIntake));
  std::memcpy(in.altDustIntake, m_fAltDustIntake, sizeof(in.altDustIntake));
  std::memcpy(in.soilConcByYear, m_fSoilConcByYear, sizeof(in.soilConcByYear));
  std::memcpy(in.dustConcByYear, m_fDustConcByYear, sizeof(in.dustConcByYear));
  std::memcpy(in.waterIntake, m_fWaterIntake, sizeof(in.waterIntake));
  std::memcpy(in.altSourceIntake, m_fAltSourceIntake, sizeof(in.altSourceIntake));
  in.maternalPbB = m_fMaternalPbB;
  in.gi = m_gi;
  in.msaAverage = m_fMsaAverage;
  return in;
}

// Keeps the current value and source of the medium m_nMedium names (0 soil, 1 dust, 2 water, 3 air
// by year, 4 diet by year) and sets that source to 0, so RestoreSweepMedium can put both back. Any
// other medium saves nothing. Returns 0 only when the diet's 6-7 year value is near zero.
BOOL BaseComp::SaveSweepMedium() {
  switch (m_nMedium) {
    case 0:
      m_fSavedConc = m_fSoilConc;
      m_nSavedSoilSource = m_nSoilSource;
      m_nSoilSource = 0;
      break;
    case 1:
      m_fSavedConc = m_fDustConc;
      m_nSavedDustSource = m_nDustSource;
      m_nDustSource = 0;
      break;
    case 2:
      m_fSavedConc = m_fWaterConc;
      m_nSavedWaterSource = m_nWaterSource;
      m_nWaterSource = 0;
      break;
    case 3:
      std::memcpy(m_fSavedAirConcByYear, m_fAirConcByYear, sizeof(m_fSavedAirConcByYear));
      m_nSavedAirSource = m_nAirSource;
      m_nAirSource = 0;
      break;
    case 4:
      // The sweep scales the profile by its 6-7 year value, which must not be zero.
      if (std::fabs(m_fDietByYear[6]) < 0.00001f) return 0;
      std::memcpy(m_fSavedDietByYear, m_fDietByYear, sizeof(m_fSavedDietByYear));
      // Each year's ratio to the 6-7 year diet, e.g. 4 against 8 gives 0.5, so a later sweep value
      // of 10 sets that year to 5 and year 6-7 to 10.
      for (int k = 0; k < kYears; ++k) m_fDietRatio[k] = m_fDietByYear[k] / m_fDietByYear[6];
      m_nSavedDietSource = m_nDietSource;
      m_nDietSource = 0;
      break;
    default:
      break;
  }
  return 1;
}

// The run-th value is start + run * m_fSweepStep, e.g. start 100, step 50, run 2 gives 200. end is
// not used, so the caller must keep run in range. An unknown medium returns 1 and leaves
// m_fSweepValue as it was.
BOOL BaseComp::SetSweepValue(float start, float /*end*/, int run) {
  const float v = static_cast<float>(run) * m_fSweepStep + start;
  switch (m_nMedium) {
    case 0: m_fSoilConc = v; break;
    case 1: m_fDustConc = v; break;
    case 2: m_fWaterConc = v; break;
    case 3:
      for (float& x : m_fAirConcByYear) x = v;
      break;
    case 4:
      for (int k = 0; k < kYears; ++k) m_fDietByYear[k] = v * m_fDietRatio[k];
      break;
    default:
      return 1;
  }
  m_fSweepValue = v;
  return 1;
}

// Must follow SaveSweepMedium with the same m_nMedium. Soil, dust and water share m_fSavedConc, so
// a medium changed in between would get another medium's saved value.
BOOL BaseComp::RestoreSweepMedium() {
  switch (m_nMedium) {
    case 0:
      m_fSoilConc = m_fSavedConc;
      m_nSoilSource = m_nSavedSoilSource;
      break;
    case 1:
      m_fDustConc = m_fSavedConc;
      m_nDustSource = m_nSavedDustSource;
      break;
    case 2:
      m_fWaterConc = m_fSavedConc;
      m_nWaterSource = m_nSavedWaterSource;
      break;
    case 3:
      std::memcpy(m_fAirConcByYear, m_fSavedAirConcByYear, sizeof(m_fAirConcByYear));
      m_nAirSource = m_nSavedAirSource;
      break;
    case 4:
      std::memcpy(m_fDietByYear, m_fSavedDietByYear, sizeof(m_fDietByYear));
      m_nDietSource = m_nSavedDietSource;
      break;
    default:
      break;
  }
  return 1;
}
